/*
 * Keeps the wallet movements and the restaurants they name, and derives the page's rows and
 * balance from the chosen restaurant. refresh() hands a readable reply to take(), and choose()
 * leads to setChosen(); both take() and a successful setChosen() end in rebuild(), which refills
 * the row model and emits changed(). shown() is the filter that the rows and the balance share, so
 * both cover the same movements.
 */
#include "walletHistoryModel.h"

#include "choiceSheets.h"
#include "converters.h"
#include "gadgetListModel.h"
#include "lang.h"
#include "textFormat.h"

#include <QLoggingCategory>

#include <algorithm>

namespace {
Q_LOGGING_CATEGORY(lcWallet, "vurn.account.wallet")
}

WalletRow WalletRow::of(const WalletModel &movement)
{
    WalletRow row;
    row.title = Lang::get(movement.typeKey()).toUpper();
    row.dateText = TextFormat::dateTimeyyyyMMddHHmmss(movement.date);
    row.amountText = TextFormat::moneyWithCurrency(movement.value());
    row.incoming = movement.isIncoming();
    return row;
}

WalletHistoryModel::WalletHistoryModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(GadgetListModel::of<WalletRow>(this))
{
    // The rows hold text that is already translated, so a language change has to build them again
    // from the stored movements.
    connect(LangObject::instance(), &LangObject::languageChanged, this, &WalletHistoryModel::rebuild);
}

std::optional<Master> WalletHistoryModel::chosen() const
{
    // The index starts at -1, so there is no chosen restaurant until a load brings the first one.
    if (m_chosen < 0 || m_chosen >= m_restaurants.size())
        return std::nullopt;
    return m_restaurants.at(m_chosen);
}

QString WalletHistoryModel::chosenName() const
{
    const auto master = chosen();
    return master ? shortName(master->name) : QString();
}

QList<WalletModel> WalletHistoryModel::shown() const
{
    QList<WalletModel> out;
    const auto master = chosen();
    if (!master)
        return out;
    // A movement belongs to a restaurant whose id is its own, never to one whose id only
    // contains it.
    for (const WalletModel &movement : m_movements)
        if (movement.masterId == master->id)
            out.append(movement);
    return out;
}

double WalletHistoryModel::balance() const
{
    double sum = 0;
    for (const WalletModel &movement : shown())
        sum += movement.value();
    return sum;
}

QString WalletHistoryModel::balanceText() const
{
    return balanceTextOf(balance());
}

QString WalletHistoryModel::shortName(const QString &name)
{
    // A name of 10 characters stays whole; one of 11 becomes its first 10 and three dots.
    if (name.size() > 10)
        return name.left(10) + QStringLiteral("...");
    return name;
}

QString WalletHistoryModel::balanceTextOf(double balance)
{
    return TextFormat::moneyWithCurrency(balance);
}

void WalletHistoryModel::refresh()
{
    run(WalletModel::request(), [this](const MyResult &result) {
        if (!result.status)
            return;
        QString why;
        const auto movements = dataToWallets(result, &why);
        if (!movements) {
            qCWarning(lcWallet) << "wallet history unreadable:" << why;
            return;
        }
        take(*movements);
    });
}

void WalletHistoryModel::take(const QList<WalletModel> &movements)
{
    m_movements = movements;
    for (const WalletModel &movement : movements) {
        // The search covers the list as it grows, so a restaurant with several movements in one
        // reply is added once, under the name its first movement gives.
        const bool known = std::any_of(m_restaurants.cbegin(), m_restaurants.cend(),
                                       [&movement](const Master &m) { return m.id == movement.masterId; });
        if (known)
            continue;
        Master master;
        master.id = movement.masterId;
        master.name = movement.masterName;
        m_restaurants.append(master);
    }
    // An earlier choice survives a reload: restaurants are only appended, so the index keeps
    // pointing at the same one.
    if (m_chosen < 0 && !m_restaurants.isEmpty())
        m_chosen = 0;
    rebuild();
}

void WalletHistoryModel::setChosen(const QString &masterId)
{
    // An id that is not in the list keeps the present choice and emits nothing.
    for (int i = 0; i < m_restaurants.size(); ++i) {
        if (m_restaurants.at(i).id == masterId) {
            m_chosen = i;
            rebuild();
            return;
        }
    }
}

void WalletHistoryModel::choose()
{
    Lifetime::deliver(runChoose(), this, [] {});
}

QCoro::Task<> WalletHistoryModel::runChoose()
{
    const auto current = chosen();
    auto asking = masterModal(current.value_or(Master()), m_restaurants);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    // Both levels of the answer must hold a value; otherwise the choice stays as it was.
    if (!answer || !*answer)
        co_return;
    setChosen((*answer)->id);
}

void WalletHistoryModel::rebuild()
{
    QList<WalletRow> rows;
    for (const WalletModel &movement : shown())
        rows.append(WalletRow::of(movement));
    m_rows->setRecords(rows);
    emit changed();
}
