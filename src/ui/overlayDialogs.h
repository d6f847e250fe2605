#pragma once

#include "dialogs.h"

// The dialogs of the program, shown on the window's overlay host (OverlayBridge): the information
// dialog answers done (none when its barrier closes it), the question yes, no or none. The
// windows close with the dialogs' words, read back here by Dialogs::answerOf.
class OverlayDialogs final : public Dialogs
{
public:
    static OverlayDialogs &instance();
    // Makes these the dialogs that Dialogs::instance() gives.
    static void install();

    QCoro::Task<DialogAnswer> showInfoDialog(QString text) override;
    QCoro::Task<DialogAnswer> showYesNoDialog(QString text) override;
    void showLoading(QString text) override;
    void closeLoading() override;
    QCoro::Task<DialogAnswer> showInfo(InfoDialogOptions options) override;
    QCoro::Task<DialogAnswer> showYesNo(YesNoDialogOptions options) override;
};
