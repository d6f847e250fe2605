/*
 * Edits one discount, either a new one or a copy of a record from the list. Each dialog runs in a
 * coroutine that waits for the answer and passes it to change(); a closed dialog changes nothing.
 * save() checks the form, sends a copy of the discount, and then either closes the form after a
 * create or writes the saved values into the list's record. m_source points to that record only
 * while it lives, and m_saved remembers an accepted update until back() reports it.
 */
#include "discountEditorModel.h"

#include "clock.h"
#include "dataProvider.h"
#include "extensions.h"
#include "lang.h"
#include "lifetime.h"
#include "loyaltyPrompts.h"
#include "loyaltyRules.h"

namespace {
// Both dates come from one reading of the clock, so a new discount starts with equal ends.
Discount newDiscount()
{
    Discount d;
    const QDateTime now = Clock::now();
    d.startDate = now;
    d.endDate = now;
    return d;
}
} // namespace

DiscountEditorModel::DiscountEditorModel(QObject *parent)
    : ViewModel(parent)
    , m_edited(newDiscount())
{
    // The product's name shows once the list's product request has arrived.
    connect(DataProvider::instance(), &DataProvider::productsChanged, this, &DiscountEditorModel::changed);
}

QString DiscountEditorModel::masterId() const
{
    return discount().masterId;
}

// Ignored while a record is edited, because an existing discount keeps the restaurant it came
// with.
void DiscountEditorModel::setMasterId(const QString &id)
{
    if (!isNew() || discount().masterId == id)
        return;
    change([&id](Discount &d) { d.masterId = id; });
}

void DiscountEditorModel::setRecord(DiscountRecord *record)
{
    // Setting the same record again is ignored, so it does not overwrite edits already made in the
    // form.
    if (!record || record == m_source)
        return;
    // Removes the destroyed handler of the earlier record. Left in place, the end of that record
    // would clear m_source although it already points to the new one.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = record;
    m_editing = true;
    m_edited = record->discount();
    // A list that reloads lets its records go; the form keeps its copy.
    connect(record, &QObject::destroyed, this, [this] { m_source = nullptr; });
    // The chosen lists start from the record.
    m_chosenBranches.clear();
    // The record knows only the id and name of a branch, so the other fields of these Branch
    // objects keep their defaults.
    for (const DiscountBranch &b : discount().branches) {
        Branch branch;
        branch.id = b.branchId;
        branch.name = b.branchName;
        m_chosenBranches << branch;
    }
    m_chosenProducts.clear();
    // The product is looked up among those loaded so far. If it is not there, the chosen list
    // stays empty while productId keeps its value.
    if (!discount().productId.isEmpty()) {
        for (const Product &p : DataProvider::instance()->products()) {
            if (p.id == discount().productId) {
                m_chosenProducts << p;
                break;
            }
        }
    }
    emit changed();
}

void DiscountEditorModel::recompute()
{
    // The preview of a new discount follows while both numbers are above 0; otherwise it keeps
    // what it showed.
    const Discount &d = discount();
    // A price of 20000 with 15 percent gives 20000 - 3000 = 17000.
    if (d.percent > 0 && d.productPrice > 0)
        m_preview = d.productPrice - d.productPrice * d.percent / 100;
    emit changed();
}

QString DiscountEditorModel::branchesText() const
{
    // An empty list reads differently by mode: nothing chosen yet for a new discount, all branches
    // for an existing one.
    if (discount().branches.isEmpty())
        return isNew() ? QString() : Lang::get(QStringLiteral("all_branches"));
    QStringList names;
    for (const DiscountBranch &b : discount().branches)
        names << b.branchName;
    return names.join(QLatin1Char('\n'));
}

QString DiscountEditorModel::startText() const
{
    return ExtendedDateTime::toyyyyMMdd(discount().startDate);
}

QString DiscountEditorModel::endText() const
{
    return ExtendedDateTime::toyyyyMMdd(discount().endDate);
}

QString DiscountEditorModel::weekdaysText() const
{
    return LoyaltyRules::weekdaysText(discount().weekdaysMask);
}

QString DiscountEditorModel::startHoursText() const
{
    return ExtendedDuration::toHHmm(discount().startHours);
}

QString DiscountEditorModel::endHoursText() const
{
    return ExtendedDuration::toHHmm(discount().endHours);
}

// Gives an empty text both without a product and for an id that is not among the loaded products.
QString DiscountEditorModel::productName() const
{
    const QString &id = discount().productId;
    if (id.isEmpty())
        return QString();
    for (const Product &p : DataProvider::instance()->products()) {
        if (p.id == id)
            return p.name;
    }
    return QString();
}

QString DiscountEditorModel::productPriceText() const
{
    return ExtendedDouble::toMoneyWithCurrency(discount().productPrice);
}

QString DiscountEditorModel::percentText() const
{
    return ExtendedDouble::toMoneyWithPercent(discount().percent);
}

QString DiscountEditorModel::discountedText() const
{
    // A new discount shows the stored preview, which outlasts a moment when the percent or price
    // is 0; an existing one is computed from its own values each time.
    return ExtendedDouble::toMoneyWithCurrency(isNew() ? m_preview : discount().discountedPrice());
}

void DiscountEditorModel::editName()
{
    editNameTask();
}

QCoro::Task<> DiscountEditorModel::editNameTask()
{
    const QString label = Lang::get(QStringLiteral("name"));
    // The discount's name lives in the field requirment, which save() also checks for a new
    // discount.
    auto asked = LoyaltyPrompts::instance().text({.hint = label, .title = label, .text = discount().requirment});
    const std::optional<std::optional<QString>> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return;
    const QString name = **answer;
    change([&name](Discount &d) { d.requirment = name; });
}

void DiscountEditorModel::chooseBranches()
{
    chooseBranchesTask();
}

QCoro::Task<> DiscountEditorModel::chooseBranchesTask()
{
    // The branches of the discount's own restaurant, whichever restaurant is the default one.
    auto asked = LoyaltyPrompts::instance().branches(discount().masterId, m_chosenBranches);
    const std::optional<std::optional<QList<Branch>>> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return;
    m_chosenBranches = **answer;
    // Each branch line carries the id of its discount; a new discount has none yet, so its lines
    // get an empty text.
    const QString discountId = isNew() ? QString() : discount().id.value_or(QString());
    const QList<Branch> chosen = m_chosenBranches;
    change([&](Discount &d) {
        d.branches.clear();
        for (const Branch &branch : chosen)
            d.branches << DiscountBranch{discountId, branch.id, branch.name};
    });
}

void DiscountEditorModel::pickDate(int target)
{
    if (target != startTarget && target != endTarget)
        return;
    pickDateTask(target);
}

QCoro::Task<> DiscountEditorModel::pickDateTask(int target)
{
    // Set before the dialog opens, because takeDay() receives only the day and reads here which
    // end it is for.
    m_dateTarget = target;
    const QDate marked = (target == startTarget ? discount().startDate : discount().endDate).date();
    auto asked = LoyaltyPrompts::instance().day(marked, Lifetime::bound(this, [this](QDate day) { takeDay(day); }));
    co_await Lifetime::whileAlive(this, std::move(asked));
}

// The start becomes the first moment of the day and the end the last one, so both days count in
// full. With no target set, the day is ignored.
void DiscountEditorModel::takeDay(QDate day)
{
    if (m_dateTarget == startTarget) {
        const QDateTime start = LoyaltyRules::firstMoment(day);
        change([&start](Discount &d) { d.startDate = start; });
    } else if (m_dateTarget == endTarget) {
        const QDateTime end = LoyaltyRules::lastMoment(day);
        change([&end](Discount &d) { d.endDate = end; });
    }
}

void DiscountEditorModel::chooseWeekdays()
{
    chooseWeekdaysTask();
}

QCoro::Task<> DiscountEditorModel::chooseWeekdaysTask()
{
    // A discount without a mask opens the dialog with 0, that is, with no day marked.
    auto asked = LoyaltyPrompts::instance().weekdays(discount().weekdaysMask.value_or(0));
    const std::optional<std::optional<int>> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return;
    const int mask = LoyaltyRules::storedMask(**answer);
    change([mask](Discount &d) { d.weekdaysMask = mask; });
}

void DiscountEditorModel::chooseTimes()
{
    chooseTimesTask();
}

QCoro::Task<> DiscountEditorModel::chooseTimesTask()
{
    auto first = LoyaltyPrompts::instance().timeOfDay(LoyaltyRules::timeOf(discount().startHours));
    const std::optional<std::optional<QTime>> start = co_await Lifetime::whileAlive(this, std::move(first));
    // Only an empty outer optional stops here. In the other dialogs an empty answer stops the task
    // too, but here it just leaves the start hours as they are.
    if (!start)
        co_return;
    if (*start) {
        const Duration chosen = LoyaltyRules::durationOf(**start);
        change([chosen](Discount &d) { d.startHours = chosen; });
    }
    // The end picker opens whether or not a start was chosen.
    auto second = LoyaltyPrompts::instance().timeOfDay(LoyaltyRules::timeOf(discount().endHours));
    const std::optional<std::optional<QTime>> end = co_await Lifetime::whileAlive(this, std::move(second));
    if (!end || !*end)
        co_return;
    // The end is judged against the start hours held now, including one chosen a moment ago. If it
    // is refused, the earlier end stays and the new start remains, which is why save() checks the
    // order of the hours again.
    const std::optional<Duration> accepted = LoyaltyRules::acceptedEnd(discount().startHours, **end);
    if (accepted)
        change([accepted](Discount &d) { d.endHours = *accepted; });
}

void DiscountEditorModel::chooseProduct()
{
    chooseProductTask();
}

QCoro::Task<> DiscountEditorModel::chooseProductTask()
{
    auto asked = LoyaltyPrompts::instance().product(DataProvider::instance()->products(), m_chosenProducts);
    const std::optional<std::optional<QList<Product>>> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return;
    m_chosenProducts = **answer;
    // Cleared before the change because recompute() leaves the preview alone unless price and
    // percent are both above 0. Without this, removing the product would leave the old product's
    // discounted price on the page.
    m_preview = 0;
    const QList<Product> chosen = m_chosenProducts;
    change([&chosen](Discount &d) {
        // Only the first chosen product counts. An empty choice clears the id and sets the price
        // to 0, and save() then refuses a new discount.
        d.productId = chosen.isEmpty() ? QString() : chosen.first().id;
        d.productPrice = chosen.isEmpty() ? 0 : chosen.first().price;
    });
}

void DiscountEditorModel::editPercent()
{
    editPercentTask();
}

QCoro::Task<> DiscountEditorModel::editPercentTask()
{
    // The wording of the prompt depends on the mode, and isNotZero is set only for a new discount.
    LoyaltyEntry entry{.hint = isNew() ? QStringLiteral("0") : Lang::get(QStringLiteral("percent")),
                       .title = isNew() ? QStringLiteral("Хувь") : Lang::get(QStringLiteral("percent")),
                       .text = LoyaltyRules::entryText(discount().percent),
                       .numeric = true,
                       .isNotZero = isNew(),
                       .maxLength = percentLength};
    auto asked = LoyaltyPrompts::instance().text(entry);
    const std::optional<std::optional<QString>> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return;
    const std::optional<double> percent = LoyaltyRules::readPercent(**answer);
    // Text that is not a number ends the edit silently, while a number out of range, such as 120,
    // gets the message below.
    if (!percent)
        co_return;
    // A percent outside 0..100 is refused with the record's message; the record keeps its own.
    if (!Discount::isValidPercent(*percent)) {
        Discount probe;
        // setPercent returns the refusal as text, and the probe lets it be asked for without
        // touching the edited discount. The wait needs no whileAlive, since no member is used
        // after it.
        auto told = LoyaltyPrompts::instance().info(probe.setPercent(*percent));
        co_await std::move(told);
        co_return;
    }
    const double value = *percent;
    change([value](Discount &d) { d.setPercent(value); });
}

void DiscountEditorModel::setActive(bool value)
{
    if (discount().isActive == value)
        return;
    change([value](Discount &d) { d.isActive = value; });
}

void DiscountEditorModel::save()
{
    if (busy())
        return;
    const Discount d = discount();
    // Holds a language key, not the text; the first failed check wins, so one message is shown at
    // a time. Product and name are demanded only of a new discount, the order of dates and hours
    // of both kinds.
    QString refusal;
    if (isNew() && d.productId.isEmpty())
        refusal = QStringLiteral("choose_a_product");
    else if (isNew() && d.requirment.isEmpty())
        refusal = QStringLiteral("please_enter_a_name");
    else if (!LoyaltyRules::rangeInOrder(d.startDate, d.endDate) || !LoyaltyRules::hoursInOrder(d.startHours, d.endHours))
        refusal = QStringLiteral("start_after_end");
    if (!refusal.isEmpty()) {
        Lifetime::deliver(LoyaltyPrompts::instance().info(Lang::get(refusal)), this, [](DialogAnswer) {});
        return;
    }
    // Fixed before the call, so the reply is handled as the request that was sent, even if the
    // form's mode changes meanwhile.
    const bool creating = isNew();
    run(LoyaltyPrompts::send([d, creating] { return creating ? d.requestCreate() : d.requestUpdate(); }),
        [this, d, creating](const MyResult &result) {
            // After a failed reply the form stays open with its edits, and the list's record is
            // left as it was.
            if (!result.status)
                return;
            // A create closes the form at once, while an update keeps it open. The record receives
            // d, the copy that was sent, so later edits do not appear in the list as saved. If the
            // list has let the record go, only m_saved notes the success.
            if (creating) {
                emit finished(QStringLiteral("refresh"));
                return;
            }
            // Accepted: the list's record shows what was saved.
            if (m_source)
                m_source->change([&d](Discount &listed) { listed = d; });
            m_saved = true;
            emit changed();
        });
}

// Asks the list to reload only if an update was accepted since the form opened; otherwise the
// result is empty.
void DiscountEditorModel::back()
{
    emit finished(m_saved ? QStringLiteral("refresh") : QString());
}
