#pragma once

#include "materialRecords.h"
#include "stockRecords.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The picker dialog's file (the materials screen over a MaterialsModel handed in).
QUrl materialsPickerDialog();

// Opens the materials screen as a picker over the screen (the overlay host) on the caller's
// groups and materials. With a product it is the technology card's picker, opening on the
// product's lines; without one it is the stock document's picker (isInvoice). A
// barrier-dismissible picker also closes, with nothing, on a tap beside it.
// Answers the picker's lines (saved and new) when it closes with them, else nothing.
QCoro::Task<std::optional<QList<IProductMaterial>>> openMaterialsPicker(QString masterId, std::optional<IProduct> product,
                                                                     QList<IGroup> groups, QList<IMaterial> materials,
                                                                     bool barrierDismissible);

// The picker dialog's side of the model's lifetime: openMaterialsPicker makes the model, the
// dialog releases it when it goes (the screen inside reads it until then).
class MaterialsPickerSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit MaterialsPickerSupport(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE static void release(QObject *model)
    {
        if (model)
            model->deleteLater();
    }
};
