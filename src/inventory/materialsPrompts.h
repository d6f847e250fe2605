#pragma once

#include "loadingOverlay.h"
#include "materialRecords.h"
#include "myResult.h"

#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class MaterialSheetModel;
class MaterialItemDialogModel;
class MaterialItemsSheetModel;

// The dialogs and sheets the material screens open. The program's opens them on the window's
// overlay host; tests install scripted ones.
class MaterialsPrompts
{
public:
    virtual ~MaterialsPrompts() = default;

    // A call under the loading overlay, which tells a failure with the service's message: the
    // envelope when it succeeded, none otherwise.
    virtual QCoro::Task<std::optional<MyResult>> withLoading(RequestCall call) = 0;
    // The delete question (default "inventory_sure_to_delete"): true only on "yes".
    virtual QCoro::Task<bool> askDelete() = 0;
    // The info dialog with a title and a note.
    virtual QCoro::Task<> info(QString title, QString note) = 0;
    // The material sheet over its model; done when it has closed.
    virtual QCoro::Task<> materialSheet(MaterialSheetModel *model) = 0;
    // The variant dialog over its model: the variant it answered, none when dismissed.
    virtual QCoro::Task<std::optional<Imaterialitem>> variantDialog(MaterialItemDialogModel *model) = 0;
    // The variants sheet over its model: the chosen variants, none when dismissed.
    virtual QCoro::Task<std::optional<QList<Imaterialitem>>> variantsSheet(MaterialItemsSheetModel *model) = 0;

    // The installed prompts; the program's when none is installed.
    static MaterialsPrompts &instance();
    // Installs prompts (not owned); null goes back to the program's.
    static void install(MaterialsPrompts *prompts);
};

// A call under the installed prompts' loading overlay as a view model sends it (ViewModel::run):
// the envelope, failed or not. The overlay tells a failure; the failed envelope (or, when the
// overlay kept it, "error_occurred") becomes the view model's error.
QCoro::Task<MyResult> sendUnderLoading(RequestCall call);
