#pragma once

#include <QColor>
#include <QString>
#include <qcoro/qcorotask.h>

// The information dialog in full: a heading (hidden when empty), the message and the colours of
// its one button.
struct InfoDialogOptions
{
    QString title;
    QString note;
    QColor btnBackgroundColor = QColor::fromRgba(0xFFF7F8FAu);
    QColor btnTitleColor = QColor::fromRgba(0xFF00394Du);
};

// The yes/no question in full. Empty button titles are the translations of "yes" and "no"; an
// invalid yes colour is the theme's foreground colour.
struct YesNoDialogOptions
{
    QString title;
    QString note;
    QString yesBtnTitle;
    QString noBtnTitle;
    QColor yesBtnTitleColor;
    // A tap outside the dialog closes it with no answer.
    bool barrierDismissible = true;
};

// How a shared dialog closed: with the information dialog's button ("Болсон"), with the
// question's "yes" or "no", or with no answer (a tap outside it, Escape, or no window).
enum class DialogAnswer { none, done, yes, no };

// The dialogs that logic opens on the root of the window. The screens' kit implements them;
// tests install a recording fake. Callers decide on the typed answer.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // An information dialog with one button; answers done, or none when dismissed.
    virtual QCoro::Task<DialogAnswer> showInfoDialog(QString text) = 0;
    // A question with "yes" and "no"; answers yes, no, or none when dismissed.
    virtual QCoro::Task<DialogAnswer> showYesNoDialog(QString text) = 0;
    // The loading overlay with a text; closeLoading closes it.
    virtual void showLoading(QString text) = 0;
    virtual void closeLoading() = 0;

    // The same dialogs with a heading and the other options. Implementations that only know the
    // plain text get the heading and the note on two lines.
    virtual QCoro::Task<DialogAnswer> showInfo(InfoDialogOptions options);
    virtual QCoro::Task<DialogAnswer> showYesNo(YesNoDialogOptions options);

    // The installed implementation; one that answers "" at once when none is installed.
    static Dialogs &instance();
    // Installs an implementation (not owned); null goes back to the silent one.
    static void install(Dialogs *dialogs);

    // The words the dialogs' windows close with (the information dialog's button title, the
    // translation keys of the question's buttons), and their one reading.
    static inline const QString infoAnswer = QStringLiteral("Болсон");
    static inline const QString yes = QStringLiteral("yes");
    static inline const QString no = QStringLiteral("no");
    static DialogAnswer answerOf(const QString &word);
    static QString wordOf(DialogAnswer answer);
};
