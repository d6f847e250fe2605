/*
 * Holds the cards of one batch and turns them into rows, with a search, a state filter, marks and
 * a bulk change of state. Cards flow from loaded() into m_cards, through the state filter into
 * m_shown, and through the search into the rows. Row numbers are positions in the searched list,
 * so taps go through cardAt() to reach the right card. Marks are set on the copies in m_shown and
 * are lost when that list is built again. Setting a batch does not read its cards; refresh() has
 * to follow.
 */
#include "couponCardsModel.h"

#include "converters.h"
#include "extensions.h"
#include "lang.h"
#include "lifetime.h"
#include "loyaltyPrompts.h"
#include "loyaltyRules.h"

CouponCardRowsModel::CouponCardRowsModel(QObject *parent)
    : FieldRows({{"title", [](const Row &r) { return QVariant(r.title); }},
                 {"stateText", [](const Row &r) { return QVariant(r.stateText); }},
                 {"stateColor", [](const Row &r) { return QVariant(r.stateColor); }},
                 {"amount", [](const Row &r) { return QVariant(r.amount); }},
                 {"marked", [](const Row &r) { return QVariant(r.marked); }},
                 {"expired", [](const Row &r) { return QVariant(r.expired); }}},
                parent)
{
}

CouponCardsModel::CouponCardsModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(new CouponCardRowsModel(this))
{
}

// Stores the batch and redraws whatever cards are already held; they stay until refresh() has
// answered. A variant without a GiftCardGroup gives a default one.
void CouponCardsModel::setGroup(const QVariant &group)
{
    m_group = group.value<GiftCardGroup>();
    update();
}

QList<Giftcard> CouponCardsModel::visible() const
{
    QList<Giftcard> list;
    // matchingCards gives positions in m_shown, and their order is the row order that cardAt()
    // relies on.
    for (int i : LoyaltyRules::matchingCards(m_shown, m_search))
        list << m_shown.at(i);
    return list;
}

void CouponCardsModel::update()
{
    QList<CouponCardRow> rows;
    for (const Giftcard &card : visible()) {
        rows << CouponCardRow{Lang::get(QStringLiteral("promo_code")) + QStringLiteral(": ") + card.promoCode,
                              card.statusText(),
                              card.statusColor(m_outline),
                              ExtendedDouble::toMoneyWithCurrency(card.amount),
                              card.selected,
                              card.status == Giftcard::invalid};
    }
    m_rows->setRows(rows);
    emit changed();
}

void CouponCardsModel::setOutline(const QColor &colour)
{
    if (colour == m_outline)
        return;
    m_outline = colour;
    update();
}

QString CouponCardsModel::countText() const
{
    return QStringLiteral("нийт илэрц: ") + QString::number(visible().size());
}

QString CouponCardsModel::validity() const
{
    return LoyaltyRules::validityText(m_group.date, m_group.endDate);
}

void CouponCardsModel::setSearchText(const QString &text)
{
    if (m_search == text)
        return;
    m_search = text;
    update();
}

// Derived from the marks rather than stored. A marked card that the search hides does not count,
// but it keeps its mark and counts again once the search lets it through.
bool CouponCardsModel::selecting() const
{
    for (const Giftcard &card : visible()) {
        if (card.selected)
            return true;
    }
    return false;
}

// Invalid cards are left out because they cannot be marked. Otherwise a list with one of them
// would stay true for good and toggleAll() could never clear. An empty list gives false.
bool CouponCardsModel::canSelectAll() const
{
    for (const Giftcard &card : visible()) {
        if (!card.selected && card.status != Giftcard::invalid)
            return true;
    }
    return false;
}

// Translates a visible row into its card: if the search matches positions 2 and 5, row 1 gives
// m_shown[5]. The pointer goes into the list itself, so use it before m_shown is replaced.
Giftcard *CouponCardsModel::cardAt(int row)
{
    const QList<int> rows = LoyaltyRules::matchingCards(m_shown, m_search);
    if (row < 0 || row >= rows.size())
        return nullptr;
    return &m_shown[rows.at(row)];
}

void CouponCardsModel::refresh()
{
    ViewModel::load([groupId = m_group.id] { return Giftcard::request(groupId); },
                    [this](const MyResult &result) { loaded(result); });
}

// A failed or unreadable reply leaves the card list empty, so old cards do not stay on the page
// under an error. The rows are updated before the message is shown.
void CouponCardsModel::loaded(const MyResult &result)
{
    QList<Giftcard> cards;
    QString message;
    if (result.status) {
        QString error;
        const std::optional<QList<Giftcard>> read = dataToGiftCards(result, &error);
        if (read)
            cards = *read;
        else
            message = LoyaltyRules::unreadable(error);
    } else {
        message = result.messageWS();
    }
    // Fresh records, every mark cleared; the list keeps showing the state the filter names.
    m_cards = cards;
    m_shown = LoyaltyRules::cardsInState(m_cards, m_filter);
    update();
    if (!message.isEmpty())
        LoyaltyPrompts::instance().info(message);
}

void CouponCardsModel::longPress(int row)
{
    Giftcard *card = cardAt(row);
    if (!card)
        return;
    if (card->status == Giftcard::invalid) {
        emit notice(expiredNotice);
        return;
    }
    card->selected = true;
    update();
}

// Works only once a long press or toggleAll() has marked a visible card. Unmarking the last one
// ends the selection by itself, since selecting() reads the marks.
void CouponCardsModel::tap(int row)
{
    if (!selecting())
        return;
    Giftcard *card = cardAt(row);
    if (!card)
        return;
    if (card->status == Giftcard::invalid) {
        emit notice(expiredNotice);
        return;
    }
    card->selected = !card->selected;
    update();
}

void CouponCardsModel::toggleAll()
{
    // Decided once before the loop, because canSelectAll() reads the very marks the loop changes.
    // With one marked, one unmarked and one invalid card, the first call marks the second card and
    // the next call clears both.
    const bool mark = canSelectAll();
    for (int i : LoyaltyRules::matchingCards(m_shown, m_search)) {
        Giftcard &card = m_shown[i];
        if (!mark)
            card.selected = false;
        else if (card.status != Giftcard::invalid)
            card.selected = true;
    }
    update();
}

void CouponCardsModel::applyFilter(int state)
{
    // A value outside the states, such as noFilter (10), shows the whole batch. Either way m_shown
    // is copied from m_cards again, so the marks made in it are dropped.
    if (state < Giftcard::active || state > Giftcard::cancelled) {
        m_filter = noFilter;
        m_shown = m_cards;
    } else {
        m_filter = state;
        m_shown = LoyaltyRules::cardsInState(m_cards, state);
    }
    update();
}

void CouponCardsModel::chooseFilter()
{
    chooseFilterTask();
}

QCoro::Task<> CouponCardsModel::chooseFilterTask()
{
    auto asked = LoyaltyPrompts::instance().cardState(m_filter, true);
    const std::optional<std::optional<CardStateAnswer>> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    // The outer optional comes from whileAlive and the inner one from the dialog; if either is
    // empty, the task ends before it touches a member.
    if (!answer || !*answer)
        co_return;
    applyFilter((*answer)->clear ? noFilter : (*answer)->state);
}

void CouponCardsModel::changeState()
{
    changeStateTask();
}

QCoro::Task<> CouponCardsModel::changeStateTask()
{
    auto asked = LoyaltyPrompts::instance().cardState(m_filter, false);
    const std::optional<std::optional<CardStateAnswer>> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    // A clear answer names no state to move the cards to, so it ends the task like a closed
    // dialog.
    if (!answer || !*answer || (*answer)->clear)
        co_return;
    const int state = (*answer)->state;
    // A throwaway card, made only so that statusText() words the chosen state for the question.
    Giftcard named;
    named.status = state;
    auto confirmed = LoyaltyPrompts::instance().confirm(named.statusText()
                                                        + QStringLiteral(" төлөврүү шилжүүлэхдээ итгэлтэй байна уу?"));
    const std::optional<DialogAnswer> yes = co_await Lifetime::whileAlive(this, std::move(confirmed));
    if (!yes || *yes != DialogAnswer::yes)
        co_return;
    // Collected after the confirmation and from the visible cards only: a marked card hidden by
    // the search is not sent.
    QList<Giftcard> marked;
    for (const Giftcard &card : visible()) {
        if (card.selected)
            marked << card;
    }
    auto run = LoyaltyPrompts::instance().withLoading([marked, state] { return Giftcard::requestUpdate(marked, state); });
    const std::optional<std::optional<MyResult>> result = co_await Lifetime::whileAlive(this, std::move(run));
    if (!result || !*result)
        co_return;
    // Read again at once.
    refresh();
}
