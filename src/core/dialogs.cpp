#include "dialogs.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDialogs, "vurn.core.dialogs")

namespace {
class SilentDialogs final : public Dialogs
{
public:
    QCoro::Task<QString> showInfoDialog(QString text) override
    {
        qCInfo(lcDialogs).noquote() << "info:" << text;
        co_return QString();
    }
    QCoro::Task<QString> showYesNoDialog(QString text) override
    {
        qCInfo(lcDialogs).noquote() << "question:" << text;
        co_return QString();
    }
    void showLoading(QString) override {}
    void closeLoading() override {}
};

QString joined(const QString &title, const QString &note)
{
    if (title.isEmpty())
        return note;
    return note.isEmpty() ? title : title + QLatin1Char('\n') + note;
}

Dialogs *&installed()
{
    static Dialogs *d = nullptr;
    return d;
}
} // namespace

Dialogs &Dialogs::instance()
{
    static SilentDialogs silent;
    return installed() ? *installed() : silent;
}

void Dialogs::install(Dialogs *dialogs)
{
    installed() = dialogs;
}

QCoro::Task<QString> Dialogs::showInfo(InfoDialogOptions options)
{
    return showInfoDialog(joined(options.title, options.note));
}

QCoro::Task<QString> Dialogs::showYesNo(YesNoDialogOptions options)
{
    return showYesNoDialog(joined(options.title, options.note));
}
