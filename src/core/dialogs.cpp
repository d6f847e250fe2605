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
