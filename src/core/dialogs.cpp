/*
 * Routes dialog requests to the installed implementation, or to a silent one that logs the text
 * and answers none without waiting. The default showInfo and showYesNo reduce their options to one
 * text and pass it to the plain virtual methods.
 */
#include "dialogs.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDialogs, "vurn.core.dialogs")

namespace {
class SilentDialogs final : public Dialogs
{
public:
    QCoro::Task<DialogAnswer> showInfoDialog(QString text) override
    {
        qCInfo(lcDialogs).noquote() << "info:" << text;
        co_return DialogAnswer::none;
    }
    QCoro::Task<DialogAnswer> showYesNoDialog(QString text) override
    {
        qCInfo(lcDialogs).noquote() << "question:" << text;
        co_return DialogAnswer::none;
    }
    void showLoading(QString) override {}
    void closeLoading() override {}
};

// An empty part leaves no stray line break: "A" and "B" give "A\nB", "A" alone gives "A".
QString joined(const QString &title, const QString &note)
{
    if (title.isEmpty())
        return note;
    return note.isEmpty() ? title : title + QLatin1Char('\n') + note;
}

Dialogs *&installedDialogs()
{
    // Being local, the pointer is set up on first use, whatever the order of static initialisation
    // elsewhere.
    static Dialogs *d = nullptr;
    return d;
}
} // namespace

Dialogs &Dialogs::instance()
{
    static SilentDialogs silent;
    return installedDialogs() ? *installedDialogs() : silent;
}

void Dialogs::install(Dialogs *dialogs)
{
    installedDialogs() = dialogs;
}

QCoro::Task<DialogAnswer> Dialogs::showInfo(InfoDialogOptions options)
{
    return showInfoDialog(joined(options.title, options.note));
}

QCoro::Task<DialogAnswer> Dialogs::showYesNo(YesNoDialogOptions options)
{
    return showYesNoDialog(joined(options.title, options.note));
}

DialogAnswer Dialogs::answerOf(const QString &word)
{
    if (word == infoAnswer)
        return DialogAnswer::done;
    if (word == yes)
        return DialogAnswer::yes;
    if (word == no)
        return DialogAnswer::no;
    // The match is exact, so an unknown or empty word counts as no answer.
    return DialogAnswer::none;
}

QString Dialogs::wordOf(DialogAnswer answer)
{
    switch (answer) {
    case DialogAnswer::done: return infoAnswer;
    case DialogAnswer::yes: return yes;
    case DialogAnswer::no: return no;
    case DialogAnswer::none: break;
    }
    return QString();
}
