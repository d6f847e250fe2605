#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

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

    // The installed implementation; one that answers "" at once when none is installed.
    static Dialogs &instance();
    // Installs an implementation (not owned); null goes back to the silent one.
    static void install(Dialogs *dialogs);

    static inline const QString infoAnswer = QStringLiteral("Болсон");
    static inline const QString yes = QStringLiteral("yes");
    static inline const QString no = QStringLiteral("no");
};
