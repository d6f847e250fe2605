/*
 * Runs the load and delete cycle of a loyalty list and leaves the calls and the parsing to the
 * subclass's virtual methods. refresh hands the reply to loaded, which lets take fill the rows or
 * shows a message; both ways lead to markLoaded. remove asks first, deletes by id and then
 * refreshes.
 */
#include "loyaltyListModel.h"

#include "lifetime.h"
#include "loyaltyPrompts.h"
#include "loyaltyRules.h"

#include <QTimer>

LoyaltyRowsModel::LoyaltyRowsModel(QObject *parent)
    : FieldRows({{"title", [](const Row &r) { return QVariant(r.title); }},
                 {"subTitle", [](const Row &r) { return QVariant(r.subTitle); }},
                 {"value", [](const Row &r) { return QVariant(r.value); }}},
                parent)
{
}

LoyaltyListModel::LoyaltyListModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(new LoyaltyRowsModel(this))
{
}

void LoyaltyListModel::setMasterId(const QString &id)
{
    if (id == m_masterId)
        return;
    m_masterId = id;
    emit masterIdChanged();
}

void LoyaltyListModel::refresh()
{
    // The id is copied into the call, so a load that has to wait still reads the restaurant that
    // was set when refresh was called.
    load([this, masterId = m_masterId] { return request(masterId); },
         [this](const MyResult &reply) { loaded(reply); });
}

void LoyaltyListModel::loaded(const MyResult &reply)
{
    QString message;
    QString why;
    if (!reply.status)
        message = reply.messageWS();
    else if (!take(reply, &why))
        message = LoyaltyRules::unreadable(why);
    if (message.isEmpty()) {
        markLoaded();
        return;
    }
    // The rows on screen stay.
    auto told = LoyaltyPrompts::instance().info(message);
    // A QCoro task starts at once and runs on when its handle is dropped, so the message shows
    // although nothing waits for it here.
    if (!loadWaitsForMessage()) {
        markLoaded();
        return;
    }
    Lifetime::deliver(std::move(told), this, [this](DialogAnswer) { markLoaded(); });
}

void LoyaltyListModel::markLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    emit loadingChanged();
}

void LoyaltyListModel::pageClosed(const QString &result)
{
    // The timer runs refresh from the event loop, after the closing page's handler has returned;
    // with this as its context it does nothing once the list is gone.
    if (result == QLatin1String("refresh"))
        QTimer::singleShot(0, this, &LoyaltyListModel::refresh);
}

void LoyaltyListModel::remove(int row)
{
    if (row < 0 || row >= rows().size())
        return;
    // The record asked about, whatever the list holds once the question is answered.
    Lifetime::deliver(removeTask(idAt(row)), this, [] {});
}

QCoro::Task<> LoyaltyListModel::removeTask(std::optional<QString> id)
{
    auto asked = LoyaltyPrompts::instance().confirmDelete();
    const std::optional<DialogAnswer> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    // A record without an id is never sent.
    if (!answer || *answer != DialogAnswer::yes || !id)
        co_return;
    // Without a result the coroutine ends before it touches the list again. A refused delete keeps
    // the rows and shows the service's message.
    const std::optional<MyResult> result = co_await Lifetime::whileAlive(this, deleteCall(*id));
    if (!result)
        co_return;
    if (result->status) {
        refresh();
        co_return;
    }
    auto told = LoyaltyPrompts::instance().info(result->messageWS());
    co_await std::move(told);
}
