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

// The dialogs that logic opens on the root of the window. The screens' kit implements them;
// tests install a recording fake. Answers are the short words that callers compare.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // An information dialog with one button; answers "Болсон", or "" when dismissed.
    virtual QCoro::Task<QString> showInfoDialog(QString text) = 0;
    // A question with "yes" and "no"; answers "yes", "no", or "" when dismissed.
    virtual QCoro::Task<QString> showYesNoDialog(QString text) = 0;
    // The loading overlay with a text; closeLoading closes it.
    virtual void showLoading(QString text) = 0;
    virtual void closeLoading() = 0;

    // The same dialogs with a heading and the other options. Implementations that only know the
    // plain text get the heading and the note on two lines.
    virtual QCoro::Task<QString> showInfo(InfoDialogOptions options);
    virtual QCoro::Task<QString> showYesNo(YesNoDialogOptions options);

    // The installed implementation; one that answers "" at once when none is installed.
    static Dialogs &instance();
    // Installs an implementation (not owned); null goes back to the silent one.
    static void install(Dialogs *dialogs);

    static inline const QString infoAnswer = QStringLiteral("Болсон");
    static inline const QString yes = QStringLiteral("yes");
    static inline const QString no = QStringLiteral("no");
};
