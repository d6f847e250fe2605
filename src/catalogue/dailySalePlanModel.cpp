/*
 * Keeps one branch's plan for one day and turns it into the groups, categories and rows that QML
 * shows. reload() fetches the plan into m_plan, and changed() then rebuilds the rows and tells QML
 * to read the rest again. Getters select on a copy of the plan, while taps and quantity changes
 * alter m_plan itself. Creating and deleting a plan are coroutines that report a refused call in a
 * dialog and reload after success; changing a quantity updates the held plan without a reload.
 */
#include "dailySalePlanModel.h"

#include "catalogueLogging.h"
#include "clock.h"
#include "converters.h"
#include "lifetime.h"
#include "menu.h"
#include "dialogs.h"
#include "extensions.h"
#include "lang.h"
#include "overlayBridge.h"
#include "smallUtils.h"

#include <QVariantMap>

PlanRowsModel::PlanRowsModel(QObject *parent)
    : FieldRows({{"name", [](const PlanRow &r) { return QVariant(r.name); }},
                 {"row", [](const PlanRow &r) { return QVariant(r.row); }},
                 {"image", [](const PlanRow &r) { return QVariant(r.image); }},
                 {"subTitle", [](const PlanRow &r) { return QVariant(r.subTitle); }},
                 {"note", [](const PlanRow &r) { return QVariant(r.note); }},
                 {"remaining", [](const PlanRow &r) { return QVariant(r.remaining); }},
                 {"remainingColour", [](const PlanRow &r) { return QVariant(r.remainingColour); }}},
                parent)
{
}

DailySalePlanModel::DailySalePlanModel(QObject *parent)
    : ViewModel(parent)
    , m_day(Clock::now())
    , m_rows(new PlanRowsModel(this))
{
    // This is connected before any outside listener can be, and direct connections run in that
    // order, so the rows are already rebuilt when a QML handler of changed() runs.
    connect(this, &DailySalePlanModel::changed, this, &DailySalePlanModel::updateRows);
}

// Only stores the id and announces it; the branch's plan is fetched by reload().
void DailySalePlanModel::setBranchId(const QString &id)
{
    if (m_branchId == id)
        return;
    m_branchId = id;
    emit branchIdChanged();
}

QString DailySalePlanModel::dayText(const QDateTime &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QColor DailySalePlanModel::remainingColour(qint64 remaining)
{
    // The colours are read as 0xAARRGGBB, so the red is slightly see-through and the accent is
    // opaque. 10 pieces left give red, 11 the accent.
    return remaining <= 10 ? QColor::fromRgba(0xDDD10606u) : QColor::fromRgba(0xFFF4841Au);
}

std::optional<qint64> DailySalePlanModel::quantityOf(const QString &text)
{
    bool ok = false;
    // Spaces around the number are accepted, so " 12 " gives 12. Empty text, "1.5" and a number
    // too large for 64 bits clear ok, and "0" or "-3" fail the range test.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

QString DailySalePlanModel::deleteNote(const QDateTime &day)
{
    return QStringLiteral("Та ") + day.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral("-ны төлөвлөгөөг устгах уу?");
}

QList<Product> DailySalePlanModel::shownProducts() const
{
    if (!m_plan)
        return {};
    // The selection is worked out on a copy, so reading the products leaves the marks in m_plan as
    // they are.
    Menu copy = *m_plan;
    return copy.selectedCategoryItems();
}

QVariantList DailySalePlanModel::groups() const
{
    QVariantList out;
    if (!m_plan)
        return out;
    Menu copy = *m_plan;
    copy.selectedGroupItems(); // marks the first group when none is
    for (const ProductGroup &g : copy.groups)
        out << QVariantMap{{QStringLiteral("id"), g.id}, {QStringLiteral("name"), g.name},
                           {QStringLiteral("svgUrl"), g.svgUrl}, {QStringLiteral("selected"), g.selected}};
    return out;
}

QVariantList DailySalePlanModel::categories() const
{
    QVariantList out;
    if (!m_plan)
        return out;
    Menu copy = *m_plan;
    // Called for the marks it leaves on the copy, since its result is dropped; the categories are
    // read from the copy afterwards.
    copy.selectedCategoryItems();
    for (const ProductCategory &c : copy.selectedGroupCategories())
        out << QVariantMap{{QStringLiteral("id"), c.id}, {QStringLiteral("name"), c.name},
                           {QStringLiteral("selected"), c.selected}};
    return out;
}

void DailySalePlanModel::updateRows()
{
    QList<PlanRow> rows;
    const QList<Product> products = shownProducts();
    for (qsizetype i = 0; i < products.size(); ++i) {
        const Product &p = products.at(i);
        // With 20 planned and 12 sold this is 8, written in red. More sold than planned gives a
        // negative number, which is shown as it is.
        const qint64 left = remaining(p.saleQty, p.soldQty);
        // The index is the product's place in shownProducts(). openProduct() takes the same number
        // back, so both must use the same list and order.
        rows << PlanRow{int(i),
                        p.name,
                        p.isNoImage() ? QString() : p.imageUrlText(),
                        Lang::get(QStringLiteral("sale_qty")) + QStringLiteral(": ") + QString::number(p.saleQty),
                        Lang::get(QStringLiteral("sold_qty")) + QStringLiteral(": ") + QString::number(p.soldQty),
                        QString::number(left) + QStringLiteral("ш"),
                        remainingColour(left)};
    }
    m_rows->setRows(rows);
}

bool DailySalePlanModel::hasProducts() const
{
    return !shownProducts().isEmpty();
}

QColor DailySalePlanModel::chipColor() const
{
    if (!m_plan)
        return QColor::fromRgba(0xFFF4841Au);
    // A plan whose colour cannot be read falls back to the same accent as having no plan.
    return HexColor::fromHex(m_plan->style.defaultColor).value_or(QColor::fromRgba(0xFFF4841Au));
}

void DailySalePlanModel::reload()
{
    // The plan of the branch and day as they stand now; a day chosen during the load is loaded
    // after it, and the older day's reply is dropped.
    load([branchId = m_branchId, day = dayText(m_day)] { return Menu::requestPlan(branchId, day); },
         [this](const MyResult &reply) {
             // A failed reply returns before m_plan is touched and without changed(), so whatever
             // was shown stays, and loading stays true if no plan has arrived yet.
             if (!reply.status)
                 return;
             QString why;
             const std::optional<Menu> plan = dataToMenu(reply, &why);
             if (!plan) {
                 qCWarning(lcCatalogue).noquote() << "the day's plan does not read:" << why;
                 return;
             }
             // The whole plan is replaced, including the group and category marked in the old one.
             m_plan = plan;
             emit changed();
         });
}

void DailySalePlanModel::chooseDay(const QString &key)
{
    const QDate date = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
    // A key in another format, or a day that does not exist such as 30 February, leaves the
    // current day alone.
    if (!date.isValid())
        return;
    m_day = date.startOfDay();
    // Lets the calendar show the chosen day at once, without waiting for the reply to the load.
    emit changed();
    reload();
}

void DailySalePlanModel::create()
{
    // The result is ignored because createTask() itself shows the failure and starts the reload.
    Lifetime::deliver(createTask(), this, [](bool) {});
}

QCoro::Task<bool> DailySalePlanModel::createTask()
{
    // The branch and day are read here, before the wait, so the request is for the values held
    // when create was called.
    auto creating = Menu::requestPlanCreate(m_branchId, dayText(m_day));
    const auto reply = co_await Lifetime::whileAlive(this, std::move(creating));
    // An empty result ends the coroutine before any member is used again.
    if (!reply)
        co_return false;
    if (!reply->status) {
        Lifetime::deliver(Dialogs::instance().showInfoDialog(reply->messageWS()), this, [](DialogAnswer) {});
        co_return false;
    }
    reload();
    co_return true;
}

void DailySalePlanModel::remove()
{
    Lifetime::deliver(removeTask(), this, [](bool) {});
}

QCoro::Task<bool> DailySalePlanModel::removeTask()
{
    YesNoDialogOptions question;
    question.title = Lang::get(QStringLiteral("delete"));
    question.note = deleteNote(m_day);
    auto asking = Dialogs::instance().showYesNo(question);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    // Any answer but yes, or none at all, ends here before a delete request is made.
    if (!answer || *answer != DialogAnswer::yes)
        co_return false;
    auto deleting = Menu::requestPlanDelete(m_branchId, dayText(m_day));
    const auto reply = co_await Lifetime::whileAlive(this, std::move(deleting));
    if (!reply)
        co_return false;
    if (!reply->status) {
        Lifetime::deliver(Dialogs::instance().showInfoDialog(reply->messageWS()), this, [](DialogAnswer) {});
        co_return false;
    }
    reload();
    co_return true;
}

void DailySalePlanModel::tapGroup(const QString &groupId)
{
    // This marks the group in m_plan itself, so the choice lasts until the next load. changed()
    // follows only when the call returns true.
    if (m_plan && m_plan->setGroupItemSelected(groupId))
        emit changed();
}

void DailySalePlanModel::tapCategory(const QString &categoryId)
{
    if (m_plan && m_plan->setCategoryItemSelected(categoryId))
        emit changed();
}

void DailySalePlanModel::openProduct(int row)
{
    Lifetime::deliver(openProductTask(row), this, [](bool) {});
}

QCoro::Task<bool> DailySalePlanModel::openProductTask(int row)
{
    // The list is the coroutine's own copy, so the product taken from it stays valid while the
    // sheet is open, even if m_plan is replaced.
    const QList<Product> products = shownProducts();
    if (row < 0 || row >= products.size())
        co_return false;
    const Product &p = products.at(row);
    const QVariantMap properties{{QStringLiteral("productName"), p.name},
                                 {QStringLiteral("saleQty"), p.saleQty},
                                 {QStringLiteral("soldQty"), p.soldQty}};
    auto asking = OverlayBridge::instance()->ask(sheetUrl, properties, true);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    if (!answer)
        co_return false;
    // Text that is not a whole number above 0 ends here, with no request sent and no message
    // shown.
    const std::optional<qint64> quantity = quantityOf(*answer);
    if (!quantity)
        co_return false;
    auto changing = changeQuantity(row, *quantity);
    co_return co_await std::move(changing);
}

QCoro::Task<bool> DailySalePlanModel::changeQuantity(int row, qint64 quantity)
{
    const QList<Product> products = shownProducts();
    if (row < 0 || row >= products.size() || quantity <= 0)
        co_return false;
    // Both ids are taken before the wait, as they identify the product after the reply, when its
    // row may have moved.
    const QString productId = products.at(row).id;
    const QString planItemId = products.at(row).planItemId.value_or(QString());
    auto updating = Menu::requestPlanItemUpdate(planItemId, quantity);
    const auto reply = co_await Lifetime::whileAlive(this, std::move(updating));
    if (!reply)
        co_return false;
    if (!reply->status) {
        Lifetime::deliver(Dialogs::instance().showInfoDialog(reply->messageWS()), this, [](DialogAnswer) {});
        co_return false;
    }
    // The plan may have been read again meanwhile: the product is found again by its id.
    if (m_plan) {
        // Both ids must match. If another day's plan was loaded meanwhile, the same product under
        // a different plan item keeps its own quantity.
        for (Product &p : m_plan->products)
            if (p.id == productId && p.planItemId.value_or(QString()) == planItemId)
                p.saleQty = quantity;
        // Rebuilds the rows from the held plan, so the new number appears without a reload and the
        // chosen group and category stay.
        emit changed();
    }
    co_return true;
}
