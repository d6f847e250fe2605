/*
 * Shows the program's information and yes/no dialogs through the overlay bridge and turns the word
 * a dialog closes with into a DialogAnswer. The two text-only calls wrap their text as the note of
 * an options struct and go through the full versions, which build a property map, ask the bridge
 * and suspend until it answers. Loading takes another road, through the Loading object and the
 * loading dialog functions, and gives no answer.
 */
#include "overlayDialogs.h"

#include "lang.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "overlayBridge.h"
#include "theme.h"

#include <QVariantMap>

OverlayDialogs &OverlayDialogs::instance()
{
    // Built on the first call and alive until the program ends, so the pointer that install()
    // hands over stays valid.
    static OverlayDialogs dialogs;
    return dialogs;
}

void OverlayDialogs::install()
{
    Dialogs::install(&instance());
}

QCoro::Task<DialogAnswer> OverlayDialogs::showInfoDialog(QString text)
{
    return showInfo({.note = text});
}

QCoro::Task<DialogAnswer> OverlayDialogs::showYesNoDialog(QString text)
{
    return showYesNo({.note = text});
}

void OverlayDialogs::showLoading(QString text)
{
    Loading::instance()->setCloseButton();
    showLoadingDialog(false, text);
}

void OverlayDialogs::closeLoading()
{
    closeLoadingDialog();
}

QCoro::Task<DialogAnswer> OverlayDialogs::showInfo(InfoDialogOptions options)
{
    const QVariantMap properties{
        {QStringLiteral("title"), options.title},
        {QStringLiteral("note"), options.note},
        {QStringLiteral("buttonTitle"), Dialogs::infoAnswer},
        {QStringLiteral("answer"), Dialogs::infoAnswer},
        {QStringLiteral("btnBackgroundColor"), options.btnBackgroundColor},
        {QStringLiteral("btnTitleColor"), options.btnTitleColor},
    };
    // A tap outside the information dialog always closes it.
    auto asked = OverlayBridge::instance()->ask(OverlayBridge::Kind::Info, properties, true);
    // The word is empty when the barrier or close() ended the dialog, or when no overlay host was
    // connected.
    const QString word = co_await std::move(asked);
    co_return Dialogs::answerOf(word);
}

QCoro::Task<DialogAnswer> OverlayDialogs::showYesNo(YesNoDialogOptions options)
{
    // Captions fall back to the translated words, but the answers sent below stay Dialogs::yes and
    // Dialogs::no, so answerOf() reads the same words whatever the buttons show.
    const QString yesTitle = options.yesBtnTitle.isEmpty() ? Lang::get(Dialogs::yes) : options.yesBtnTitle;
    const QString noTitle = options.noBtnTitle.isEmpty() ? Lang::get(Dialogs::no) : options.noBtnTitle;
    const QVariantMap properties{
        {QStringLiteral("title"), options.title},
        {QStringLiteral("note"), options.note},
        {QStringLiteral("yesBtnTitle"), yesTitle},
        {QStringLiteral("noBtnTitle"), noTitle},
        // An invalid colour leaves the dialog's default, the theme's foreground colour.
        {QStringLiteral("yesBtnTitleColor"), options.yesBtnTitleColor.isValid() ? QVariant(options.yesBtnTitleColor) : QVariant()},
        {QStringLiteral("yesAnswer"), Dialogs::yes},
        {QStringLiteral("noAnswer"), Dialogs::no},
    };
    auto asked = OverlayBridge::instance()->ask(OverlayBridge::Kind::YesNo, properties, options.barrierDismissible);
    const QString word = co_await std::move(asked);
    co_return Dialogs::answerOf(word);
}
