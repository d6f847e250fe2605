/*
 * Collects the data of a new batch in m_group through dialogs and sends it with one create call.
 * Each edit starts a coroutine that waits for its dialog, writes the answer into m_group and emits
 * changed(); a closed dialog leaves the batch as it was. The restaurant id must be set before
 * branches are chosen, because the branch dialog asks by it. save() checks the date range first
 * and reports finished only after a successful reply.
 */
#include "couponCreateModel.h"

#include "clock.h"
#include "extensions.h"
#include "lang.h"
#include "lifetime.h"
#include "loyaltyPrompts.h"
#include "loyaltyRules.h"

CouponCreateModel::CouponCreateModel(QObject *parent)
    : ViewModel(parent)
{
    // One reading of the clock serves both ends, so an untouched form starts with two equal
    // moments.
    const QDateTime now = Clock::now();
    m_group.date = now;
    m_group.endDate = now;
}

void CouponCreateModel::setMasterId(const QString &id)
{
    if (m_group.masterId == id)
        return;
    m_group.masterId = id;
    emit changed();
}

QString CouponCreateModel::branchesText() const
{
    // An empty choice stands for all branches, and m_group.branches is then empty too.
    if (m_chosen.isEmpty())
        return Lang::get(QStringLiteral("all_branches"));
    QStringList names;
    for (const Branch &branch : m_chosen)
        names << branch.name;
    return names.join(QLatin1Char('\n'));
}

QString CouponCreateModel::startText() const
{
    return ExtendedDateTime::toyyyyMMdd(m_group.date);
}

QString CouponCreateModel::endText() const
{
    return ExtendedDateTime::toyyyyMMdd(m_group.endDate);
}

QString CouponCreateModel::amountText() const
{
    return ExtendedDouble::toMoneyWithCurrency(m_group.amount);
}

QString CouponCreateModel::qtyText() const
{
    return QString::number(m_group.qty);
}

void CouponCreateModel::chooseBranches()
{
    chooseBranchesTask();
}

QCoro::Task<> CouponCreateModel::chooseBranchesTask()
{
    // The branches of this batch's restaurant, whichever restaurant is the default one.
    auto asked = LoyaltyPrompts::instance().branches(m_group.masterId, m_chosen);
    const std::optional<std::optional<QList<Branch>>> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return;
    m_chosen = **answer;
    // Both lists change together: m_chosen feeds the text and the next opening of the dialog,
    // while m_group.branches travels with the create call.
    m_group.branches.clear();
    for (const Branch &branch : m_chosen)
        m_group.branches << GiftCardGroupBranch{QString(), branch.id, QString()};
    emit changed();
}

void CouponCreateModel::pickDate(int target)
{
    if (target != startTarget && target != endTarget)
        return;
    pickDateTask(target);
}

QCoro::Task<> CouponCreateModel::pickDateTask(int target)
{
    // The dialog's callback receives only a day, so the end it belongs to must be remembered
    // before the dialog opens.
    m_dateTarget = target;
    const QDate marked = (target == startTarget ? m_group.date : m_group.endDate).date();
    auto asked = LoyaltyPrompts::instance().day(marked, Lifetime::bound(this, [this](QDate day) { takeDay(day); }));
    co_await Lifetime::whileAlive(this, std::move(asked));
}

// The first day takes its first moment and the last day its last one, so both count in full and
// one day can be picked for both ends. Before any pickDate() the target is 0 and nothing changes.
void CouponCreateModel::takeDay(QDate day)
{
    if (m_dateTarget == startTarget)
        m_group.date = LoyaltyRules::firstMoment(day);
    else if (m_dateTarget == endTarget)
        m_group.endDate = LoyaltyRules::lastMoment(day);
    else
        return;
    emit changed();
}

void CouponCreateModel::editAmount()
{
    editAmountTask();
}

QCoro::Task<> CouponCreateModel::editAmountTask()
{
    LoyaltyEntry entry{.hint = QStringLiteral("0"),
                       .title = QStringLiteral("Үнэ"),
                       .text = LoyaltyRules::entryText(m_group.amount),
                       .numeric = true,
                       .isNotZero = true};
    auto asked = LoyaltyPrompts::instance().text(entry);
    const std::optional<std::optional<QString>> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return;
    const std::optional<double> amount = LoyaltyRules::readAmount(**answer);
    // A text that readAmount refuses is answered with a message and the earlier amount stays. That
    // message is awaited without whileAlive because no member is used after it.
    if (!amount) {
        auto told = LoyaltyPrompts::instance().info(Lang::get(QStringLiteral("amount_not_negative")));
        co_await std::move(told);
        co_return;
    }
    m_group.amount = *amount;
    emit changed();
}

void CouponCreateModel::editQty()
{
    editQtyTask();
}

QCoro::Task<> CouponCreateModel::editQtyTask()
{
    // A count below 1 opens an empty field with the hint 0 instead of a typed zero; a count of 12
    // opens as "12". The length limit of 5 keeps the count to 99999 at most.
    LoyaltyEntry entry{.hint = QStringLiteral("0"),
                       .title = Lang::get(QStringLiteral("qty")),
                       .text = m_group.qty >= 1 ? QString::number(m_group.qty) : QString(),
                       .numeric = true,
                       .isNotZero = true,
                       .maxLength = qtyLength};
    auto asked = LoyaltyPrompts::instance().text(entry);
    const std::optional<std::optional<QString>> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return;
    const std::optional<int> qty = LoyaltyRules::readCount(**answer);
    // Unlike the amount, an unreadable count is dropped without a message.
    if (!qty)
        co_return;
    m_group.qty = *qty;
    emit changed();
}

void CouponCreateModel::save()
{
    // A press while the model is busy is ignored, so a double tap does not issue the batch twice.
    if (busy())
        return;
    if (!LoyaltyRules::rangeInOrder(m_group.date, m_group.endDate)) {
        Lifetime::deliver(LoyaltyPrompts::instance().info(Lang::get(QStringLiteral("start_after_end"))), this,
                          [](DialogAnswer) {});
        return;
    }
    // The call works on a copy, so edits made while it runs do not alter what is sent. After a
    // failed reply the form stays open with its data.
    const GiftCardGroup group = m_group;
    run(LoyaltyPrompts::send([group] { return group.requestCreate(); }), [this](const MyResult &result) {
        if (result.status)
            emit finished(QStringLiteral("refresh"));
    });
}
