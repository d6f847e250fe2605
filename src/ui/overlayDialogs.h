#pragma once

#include "dialogs.h"

// The dialogs of the program, shown on the window's overlay host (OverlayBridge): the information
// dialog answers "Болсон" (none when its barrier closes it), the question "yes", "no" or none.
class OverlayDialogs final : public Dialogs
{
public:
    static OverlayDialogs &instance();
    // Makes these the dialogs that Dialogs::instance() gives.
    static void install();

    QCoro::Task<QString> showInfoDialog(QString text) override;
    QCoro::Task<QString> showYesNoDialog(QString text) override;
    void showLoading(QString text) override;
    void closeLoading() override;
    QCoro::Task<QString> showInfo(InfoDialogOptions options) override;
    QCoro::Task<QString> showYesNo(YesNoDialogOptions options) override;
};
