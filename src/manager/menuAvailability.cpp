/*
 * Keeps the menu of one branch for two view models: a list with on/off switches and an editor for
 * a single product. The list holds the menu and, for a product whose switch was used, a record of
 * what the service holds and what is wanted; a sending loop works until the two agree. changed()
 * rebuilds the rows, so code that alters the menu emits it afterwards. The editor copies its
 * product out of the list and hands accepted values back through storeSaved and storeActive.
 */
#include "menuAvailability.h"

#include "dialogs.h"
#include "extensions.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "utils.h"

// ---- the list ----

ManagerProductsModel::ManagerProductsModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(GadgetListModel::of<AvailabilityRow>(this))
{
    // The rows follow every change, row by row.
    connect(this, &ManagerProductsModel::changed, this, [this] { m_rows->setRecords(rowList()); });
}

// Setting the id loads nothing: the menu already held stays until refresh() brings another.
void ManagerProductsModel::setBranchId(const QString &id)
{
    if (m_branchId == id)
        return;
    m_branchId = id;
    emit branchIdChanged();
}

QString ManagerProductsModel::title() const
{
    return Lang::get(QStringLiteral("products")).toUpper();
}

QString ManagerProductsModel::groupColor() const
{
    return m_menu ? m_menu->style.defaultColor : QString();
}

double ManagerProductsModel::groupRadius() const
{
    return m_menu ? m_menu->style.groupRadius : 8;
}

QString ManagerProductsModel::priceText(double price)
{
    return ExtendedDouble::to3digitsTopComma(price) + QStringLiteral("₮");
}

QVariantList ManagerProductsModel::groups() const
{
    QVariantList out;
    if (!m_menu)
        return out;
    for (const ProductGroup &g : m_menu->groups)
        out.append(QVariantMap{{QStringLiteral("id"), g.id},
                               {QStringLiteral("name"), g.name},
                               {QStringLiteral("svgUrl"), g.svgUrl},
                               {QStringLiteral("selected"), g.selected}});
    return out;
}

QVariantList ManagerProductsModel::categories() const
{
    QVariantList out;
    if (!m_menu)
        return out;
    for (const ProductCategory &c : m_menu->selectedGroupCategories())
        out.append(QVariantMap{{QStringLiteral("id"), c.id},
                               {QStringLiteral("name"), c.name},
                               {QStringLiteral("selected"), c.selected}});
    return out;
}

QList<AvailabilityRow> ManagerProductsModel::rowList() const
{
    QList<AvailabilityRow> out;
    if (!m_menu)
        return out;
    // The getter selects a first group and category when none is; the list shows that choice.
    Menu &menu = const_cast<Menu &>(*m_menu);
    for (const Product &p : menu.selectedCategoryItems())
        out.append({p.id, p.name, p.imageUrlText(), priceText(p.price), p.isActive});
    return out;
}

std::optional<Product> ManagerProductsModel::product(const QString &id) const
{
    if (!m_menu)
        return std::nullopt;
    for (const Product &p : m_menu->products) {
        if (p.id == id)
            return p;
    }
    return std::nullopt;
}

Product *ManagerProductsModel::productRef(const QString &id)
{
    if (!m_menu)
        return nullptr;
    for (Product &p : m_menu->products) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

void ManagerProductsModel::refresh()
{
    // The request carries its own copy of the id, so a later setBranchId does not alter a call
    // already set up.
    const QString branchId = m_branchId;
    load([branchId] { return Menu::requestMenu(branchId, 2); },
         [this](const Result<Menu> &result) {
             // Returning here leaves both the menu and the switch records untouched.
             if (!result)
                 return;
             m_menu = result.value();
             // The first group and its first category are the selected ones until the user picks.
             m_menu->selectedCategoryItems();
             // What the service now holds; changes still on their way keep their own account.
             QHash<QString, Switch> kept;
             // A record at rest can go, because setActive makes a new one from the fresh isActive.
             // A record in flight must stay: sendActive looks it up again when its reply comes,
             // and operator[] would otherwise create one with held and wanted both false.
             for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it) {
                 if (it->inFlight)
                     kept.insert(it.key(), *it);
             }
             m_switches = kept;
             emit changed();
         });
}

void ManagerProductsModel::chooseGroup(const QString &id)
{
    if (m_menu && m_menu->setGroupItemSelected(id))
        emit changed();
}

void ManagerProductsModel::chooseCategory(const QString &id)
{
    if (m_menu && m_menu->setCategoryItemSelected(id))
        emit changed();
}

bool ManagerProductsModel::sending(const QString &productId) const
{
    // value() gives a default record for an unknown product, so asking adds nothing to the hash.
    return m_switches.value(productId).inFlight;
}

void ManagerProductsModel::setActive(const QString &productId, bool value)
{
    Product *p = productRef(productId);
    if (!p)
        return;
    // The first use of a switch takes the held value from isActive, so this has to come before
    // isActive is overwritten below.
    if (!m_switches.contains(productId))
        m_switches.insert(productId, Switch{p->isActive, p->isActive, false});
    Switch &s = m_switches[productId];
    s.wanted = value;
    p->isActive = value;
    emit changed();
    // A loop already running reads the new wish itself after its reply; starting a second one
    // would put two changes of one product on the way together.
    if (!s.inFlight)
        sendActive(productId);
}

// Sends until wanted equals held. Example: held is true and the switch goes off, so false is sent;
// if it goes on again meanwhile, the reply sets held to false, wanted is true, and a second round
// sends true. If it goes on and off again during the first call, both end as false and nothing
// more is sent.
QCoro::Task<> ManagerProductsModel::sendActive(QString productId)
{
    for (;;) {
        Switch &s = m_switches[productId];
        if (s.wanted == s.held) {
            s.inFlight = false;
            co_return;
        }
        s.inFlight = true;
        const bool value = s.wanted;
        auto sending = Menu::requestItemVisible(productId, value);
        const std::optional<MyResult> reply = co_await Lifetime::whileAlive(this, std::move(sending));
        // No value means the model has gone while waiting, so no member may be touched from here.
        if (!reply)
            co_return;
        const MyResult &result = *reply;
        // The record is looked up afresh, since refresh() may have replaced the whole hash during
        // the wait and left the earlier reference dangling.
        Switch &now = m_switches[productId];
        if (!result.status) {
            now.inFlight = false;
            // A wish made while the refused call was out is dropped as well, so the loop ends with
            // all three values agreeing.
            now.wanted = now.held;
            if (Product *p = productRef(productId))
                p->isActive = now.held;
            emit changed();
            tell(result.messageWS());
            co_return;
        }
        // The value that was sent is recorded, not the current wish, which may have moved on; the
        // next round compares the two.
        now.held = value;
        emit changed();
    }
}

void ManagerProductsModel::tell(const QString &message)
{
    setError(message);
    Dialogs::instance().showInfoDialog(message);
}

void ManagerProductsModel::askGroup(const QString &groupId)
{
    Lifetime::deliver(askGroupTask(groupId), this, [](bool) {});
}

QCoro::Task<bool> ManagerProductsModel::askGroupTask(QString groupId)
{
    if (!m_menu)
        co_return false;
    QString name;
    bool found = false;
    for (const ProductGroup &g : m_menu->groups) {
        if (g.id == groupId) {
            name = g.name;
            found = true;
            break;
        }
    }
    if (!found)
        co_return false;
    YesNoDialogOptions question;
    question.note = name;
    question.yesBtnTitle = Lang::get(QStringLiteral("open"));
    question.noBtnTitle = Lang::get(QStringLiteral("closed"));
    auto asked = Dialogs::instance().showYesNo(question);
    const std::optional<DialogAnswer> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    // A dialog left without a choice sends nothing. Past this point yes opens the group and the
    // remaining answer closes it.
    if (!answer || *answer == DialogAnswer::none || *answer == DialogAnswer::done)
        co_return false;
    const bool value = *answer == DialogAnswer::yes;
    // Groups and products share this request; here the id is that of the group.
    auto sending = Menu::requestItemVisible(groupId, value);
    const std::optional<MyResult> result = co_await Lifetime::whileAlive(this, std::move(sending));
    if (!result)
        co_return false;
    if (!result->status) {
        tell(result->messageWS());
        co_return false;
    }
    // The products are walked only now, because a reload during the dialog or the call may have
    // put another menu in place.
    if (m_menu) {
        for (Product &p : m_menu->products) {
            if (p.groupIdText() == groupId) {
                p.isActive = value;
                // A resting record still has the value from before the group's change. With held
                // left at true after the group was closed, switching a product on would look
                // already done and send nothing.
                if (m_switches.contains(p.id) && !m_switches[p.id].inFlight)
                    m_switches.remove(p.id);
            }
        }
    }
    emit changed();
    co_return true;
}

void ManagerProductsModel::storeSaved(const QString &productId, double price, double refundAmount)
{
    if (Product *p = productRef(productId)) {
        p->price = price;
        p->refundAmount = refundAmount;
        emit changed();
    }
}

void ManagerProductsModel::storeActive(const QString &productId, bool value)
{
    if (Product *p = productRef(productId)) {
        p->isActive = value;
        // Without the old record, the next setActive starts from the value just written.
        m_switches.remove(productId);
        emit changed();
    }
}

void ManagerProductsModel::openEditor(const QString &productId)
{
    if (productRef(productId))
        emit editorRequested(productId);
}

// ---- the editor ----

ManagerProductDetailModel::ManagerProductDetailModel(QObject *parent)
    : ViewModel(parent)
{
}

// QML may set the list and the product id in either order, so both setters call load(), which does
// nothing until there is a list.
void ManagerProductDetailModel::setList(ManagerProductsModel *list)
{
    if (m_list == list)
        return;
    m_list = list;
    load();
}

void ManagerProductDetailModel::setProductId(const QString &id)
{
    if (m_productId == id)
        return;
    m_productId = id;
    load();
}

// Copies from the list and asks the service for nothing; it hides the base's load of the same
// name. An id the menu does not have leaves m_product as it was.
void ManagerProductDetailModel::load()
{
    if (!m_list)
        return;
    m_branchId = m_list->branchId();
    if (std::optional<Product> p = m_list->product(m_productId))
        m_product = *p;
    emit changed();
}

QString ManagerProductDetailModel::fieldText(double value)
{
    return value == 0 ? QString() : ExtendedDouble::toMoney(value);
}

// The typed text is read into a number and written out again, so the field shows the value that
// save() would send. A result of 0 empties the field.
QString ManagerProductDetailModel::editPrice(const QString &typed)
{
    m_product.price = ExtendedString::toDouble(typed);
    emit changed();
    return fieldText(m_product.price);
}

QString ManagerProductDetailModel::editBonus(const QString &typed)
{
    m_product.refundAmount = ExtendedString::toDouble(typed);
    emit changed();
    return fieldText(m_product.refundAmount);
}

void ManagerProductDetailModel::setActive(bool value)
{
    Lifetime::deliver(setActiveTask(value), this, [](bool) {});
}

QCoro::Task<bool> ManagerProductDetailModel::setActiveTask(bool value)
{
    // One change at a time: the editor is busy while one is on its way, and the switch does not
    // move meanwhile.
    if (busy() || m_product.id.isEmpty() || value == m_product.isActive)
        co_return false;
    const std::optional<MyResult> result = co_await whileBusy(Menu::requestItemVisible(m_product.id, value));
    if (!result)
        co_return false;
    if (!result->status) {
        setError(result->messageWS());
        emit changed();
        Dialogs::instance().showInfoDialog(result->messageWS());
        co_return false;
    }
    // Unlike the list's switch, this one moves after the service has agreed, so a refusal has
    // nothing to put back.
    m_product.isActive = value;
    if (m_list)
        m_list->storeActive(m_product.id, value);
    emit changed();
    co_return true;
}

void ManagerProductDetailModel::save()
{
    Lifetime::deliver(saveTask(), this, [](bool) {});
}

QCoro::Task<bool> ManagerProductDetailModel::saveTask()
{
    if (m_product.id.isEmpty())
        co_return false;
    const QString branchId = m_branchId;
    // A frozen copy: typing during the call changes m_product, while the request and the list's
    // record both use the values that were sent.
    const Product sent = m_product;
    RequestCall call = [branchId, sent]() { return Menu::requestItemUpdate(branchId, sent); };
    auto saving = showLoadingWithRequest(call);
    const auto saved = co_await Lifetime::whileAlive(this, std::move(saving));
    if (!saved)
        co_return false;
    if (!*saved) {
        // Refused: the fields go back to what the list (and the service) holds.
        if (m_list) {
            if (std::optional<Product> held = m_list->product(m_product.id)) {
                // Just the two saved fields are restored; the on/off value has its own request and
                // is left alone.
                m_product.price = held->price;
                m_product.refundAmount = held->refundAmount;
            }
        }
        emit changed();
        co_return false;
    }
    if (m_list)
        m_list->storeSaved(sent.id, sent.price, sent.refundAmount);
    co_return true;
}
