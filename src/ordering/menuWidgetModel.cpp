/*
 * Drives the menu screen from shared state: the provider's menu and cart, the app state and the
 * device's roles signal draw(), which restarts the idle countdown, pushes size, style and lists
 * into the child models and emits drawn so that bound properties are read again. open() works
 * once; it settles the order type and, on a kiosk, waits for the role that names the branch before
 * the menu loads. Dialogs and sheets are awaited in coroutines that check the model is still alive
 * before touching it again. Those that pause the idle ticker leave its resuming to the way back to
 * the menu.
 */
#include "menuWidgetModel.h"

#include "branch.h"
#include "cartSheet.h"
#include "choiceSheets.h"
#include "dataProvider.h"
#include "dialogs.h"
#include "extensions.h"
#include "groupLayouts.h"
#include "lang.h"
#include "lifetime.h"
#include "menuFooter.h"
#include "navigator.h"
#include "overlayBridge.h"
#include "theme.h"
#include "utils.h"

using Enums::AppMode;
using Enums::OrderType;

namespace {
constexpr double wideScreen = 1200;
const QColor defaultPayColor = QColor::fromRgb(0x00, 0x39, 0x4D);

DataProvider *provider()
{
    return DataProvider::instance();
}
} // namespace

MenuWidgetModel::MenuWidgetModel(QObject *parent)
    : ViewModel(parent)
    , m_strip(new GroupStripModel(this))
    , m_categories(new GroupCategoryModel(this))
    , m_cards(new ProductGridModel(this))
    , m_idle(new IdleTicker(nullptr, this))
{
    // start() restarts a running timer, so keys typed at 0, 100 and 200 ms give one search at
    // about 500 ms.
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(searchDelayMs);
    connect(&m_searchTimer, &QTimer::timeout, this, &MenuWidgetModel::runSearch);
    connect(provider(), &DataProvider::changed, this, &MenuWidgetModel::draw);
    connect(&MenuDevice::instance(), &MenuDevice::changed, this, &MenuWidgetModel::draw);
    AppState &state = Utils::state();
    // The braced list compiles only while all these signals share one signature; a signal with
    // other arguments needs its own connect.
    for (auto signal : {&AppState::appModeChanged, &AppState::orderTypeChanged, &AppState::userTokenChanged,
                        &AppState::isFullScreenChanged, &AppState::langCodeChanged, &AppState::supportPhoneChanged})
        connect(&state, signal, this, &MenuWidgetModel::draw);
    connect(m_idle, &IdleTicker::questionRequested, this, &MenuWidgetModel::askQuestion);
    connect(m_idle, &IdleTicker::clearRequested, this, &MenuWidgetModel::clearByTimeout);
    m_menuBranchId = m_branchId;
    // Fills the child models without emitting drawn, as nothing can be connected to this object
    // yet.
    syncMenu();
}

MenuWidgetModel::~MenuWidgetModel()
{
    // The ticker is a child object, deleted only in QObject's destructor, after this class's own
    // members are gone, so it is stopped while the model is still whole.
    m_idle->stop();
}

OrderType MenuWidgetModel::orderTypeOnOpening(AppMode mode, OrderType selected)
{
    if (mode != AppMode::kiosk)
        return selected;
    if (selected == OrderType::pickup || selected == OrderType::vip)
        return selected;
    return OrderType::restaurant;
}

// Width is tested first: 1080 x 1920 gives 90 in either arrangement, and so does a width of
// exactly 1200. Above that, 1920 x 1080 gives 102 and 1440 x 2560 gives 120, or 60 when arranged
// vertically. vertical goes before portrait because vertical() is true only in a portrait window.
int MenuWidgetModel::columnsFor(bool vertical, bool portrait, double screenWidth)
{
    if (screenWidth <= wideScreen)
        return 90;
    if (vertical)
        return 60;
    return portrait ? 120 : 102;
}

QList<Product> MenuWidgetModel::matching(const QList<Product> &products, const QString &text, int limit)
{
    QList<Product> out;
    // contains() is true for an empty text, so without this the first products of the menu would
    // all count as matches.
    if (text.isEmpty())
        return out;
    for (const Product &product : products) {
        if (out.size() >= limit)
            break;
        if (product.name.contains(text, Qt::CaseInsensitive) || product.code.contains(text, Qt::CaseInsensitive))
            out.append(product);
    }
    return out;
}

void MenuWidgetModel::setBranchId(const QString &id)
{
    if (m_branchId == id)
        return;
    m_branchId = id;
    // Until open() the menu's branch follows this parameter. Afterwards it stays as opened, or as
    // the kiosk's role set it, and a new id here loads nothing.
    if (!m_opened)
        m_menuBranchId = id;
    emit paramsChanged();
}

void MenuWidgetModel::setMemberSaleId(const QString &id)
{
    if (m_memberSaleId == id)
        return;
    m_memberSaleId = id;
    emit paramsChanged();
}

void MenuWidgetModel::setShowBackButton(bool show)
{
    if (m_showBackButton == show)
        return;
    m_showBackButton = show;
    emit paramsChanged();
}

void MenuWidgetModel::setKiosk(bool kiosk)
{
    if (m_kiosk == kiosk)
        return;
    m_kiosk = kiosk;
    emit paramsChanged();
    // kioskActions() and showModeSwitch() depend on m_kiosk but are notified through drawn. The
    // lists do not depend on it, so no syncMenu() is needed.
    emit drawn();
}

void MenuWidgetModel::setScreenWidth(double width)
{
    if (m_screenWidth == width)
        return;
    m_screenWidth = width;
    emit screenChanged();
    // Width and height arrive one at a time, each with its own redraw: going from 1280 x 800 to
    // 1080 x 1920 passes through 1080 x 800, still landscape, before the height makes it portrait.
    draw();
}

void MenuWidgetModel::setScreenHeight(double height)
{
    if (m_screenHeight == height)
        return;
    m_screenHeight = height;
    emit screenChanged();
    draw();
}

// The mode of the whole app, as opposed to m_kiosk, which the screen sets; kioskActions() asks for
// both.
bool MenuWidgetModel::kioskMode() const
{
    return Utils::state().appMode() == AppMode::kiosk;
}

// ---- drawing ----

void MenuWidgetModel::draw()
{
    m_idle->reset();
    drawKeepingIdle();
}

void MenuWidgetModel::drawKeepingIdle()
{
    // A pickup branch is asked even with an empty cart, because there a clear also leaves the
    // screen; elsewhere an empty cart has nothing to clear.
    m_idle->setWorthAsking(pickupBranch() || provider()->menu().totalQty() > 0);
    syncMenu();
    emit drawn();
}

void MenuWidgetModel::syncMenu()
{
    Menu menu = provider()->menu();
    const bool portraitNow = portrait();
    // Sizes go to the models on every call, ahead of the key test below, since a resize leaves the
    // key unchanged.
    m_strip->setSafeWidth(m_screenWidth);
    m_strip->setPortrait(portraitNow);
    m_cards->setScreenWidth(m_screenWidth);
    m_cards->setPortrait(portraitNow);
    m_cards->setColumns(columns());

    // The group, category and product lists are set again only when what they show changed
    // (the cart's changes reach them by themselves).
    const QList<ProductCategory> categories = menu.selectedGroupCategories();
    QList<Product> items = menu.selectedCategoryItems();
    // The key spells out what the lists show. Style "A" with groups g1 (selected) and g2, category
    // c1 (selected) and products p1 and p2 gives "A|2g1*g2,c1*p1,p2,stay", so a moved selection
    // changes it even if the products stay the same.
    QString key = menu.style.name + QLatin1Char('|') + QString::number(menu.groups.size());
    for (const ProductGroup &group : menu.groups)
        key += group.id + (group.selected ? QStringLiteral("*") : QStringLiteral(","));
    for (const ProductCategory &category : categories)
        key += category.id + (category.selected ? QStringLiteral("*") : QStringLiteral(","));
    for (const Product &product : items)
        key += product.id + QLatin1Char(',');
    // The order type belongs in the key because it decides the toTake marks written below; without
    // it a switch to pickup would keep the old cards.
    const bool pickup = Utils::state().selectedOrderType() == OrderType::pickup;
    key += pickup ? QStringLiteral("take") : QStringLiteral("stay");
    // Compared apart from the key, which holds only the style's name, so a new colour or padding
    // reaches the models while the lists stay.
    if (m_strip->style() != menu.style) {
        m_strip->setStyle(menu.style);
        m_categories->setStyle(menu.style);
        m_cards->setStyle(menu.style);
    }
    // A changed price or picture alone does not alter the key; refreshData() clears it to force
    // the lists through.
    if (key == m_shownKey)
        return;
    m_shownKey = key;
    // Picked up orders take every product away.
    if (pickup) {
        // items is a local list that detaches when written, so the marks reach the cards and not
        // the provider's menu.
        for (Product &product : items)
            product.toTake = true;
    }
    m_strip->setGroups(menu.groups);
    m_categories->setCategories(categories);
    m_cards->setProducts(items);
}

QColor MenuWidgetModel::backgroundColor() const
{
    return GroupLayouts::colorOr(provider()->menu().style.backgroundColor, Theme::instance()->screenBackground());
}

double MenuWidgetModel::productPadding() const { return provider()->menu().style.productPadding; }
double MenuWidgetModel::productRadius() const { return provider()->menu().style.productRadius; }
double MenuWidgetModel::groupPadding() const { return provider()->menu().style.groupPadding; }
QString MenuWidgetModel::title() const { return provider()->menu().style.name.toUpper(); }
QString MenuWidgetModel::subtitle() const { return provider()->menu().style.branchName; }
QString MenuWidgetModel::logoUrl() const { return provider()->menu().style.logoUrl; }

double MenuWidgetModel::titleWidth() const
{
    // A width of 800 leaves 300 on a kiosk and 588 elsewhere; a 400 wide kiosk would give -100 and
    // is held at 0.
    return std::max(0.0, m_screenWidth - (kioskMode() ? 500 : 212));
}

QColor MenuWidgetModel::payColor() const
{
    return GroupLayouts::colorOr(provider()->menu().style.defaultColor, defaultPayColor);
}

bool MenuWidgetModel::vertical() const
{
    // Both must hold: in a landscape window the device's vertical setting has no effect.
    return portrait() && MenuDevice::instance().isVertical();
}

bool MenuWidgetModel::hasGroups() const
{
    return !provider()->menu().groups.isEmpty();
}

bool MenuWidgetModel::hasCategories() const
{
    return !provider()->menu().selectedGroupCategories().isEmpty();
}

double MenuWidgetModel::headerHeight() const
{
    // Each part counts only while it is shown: search, a strip 100 high and categories give 64 +
    // 100 + 48 = 212. The strip's height comes from its model, so syncMenu() has to run before
    // drawn is emitted.
    return (searchVisible() ? 64 : 0) + (hasGroups() ? m_strip->menuHeight() : 0) + (hasCategories() ? 48 : 0);
}

bool MenuWidgetModel::groupLongPress() const
{
    return provider()->isMyMaster();
}

QString MenuWidgetModel::supportPhone() const
{
    return Utils::state().supportPhone();
}

QString MenuWidgetModel::flagSource() const
{
    const QString code = Utils::state().langCode();
    // An empty code gives an empty source instead of the path of a flag that has no name; "en"
    // gives qrc:/icons/flag-en.svg.
    return code.isEmpty() ? QString() : QStringLiteral("qrc:/icons/flag-") + code + QStringLiteral(".svg");
}

bool MenuWidgetModel::showVip() const
{
    return kioskActions() && MenuDevice::instance().firstRoleIsCashDesk();
}

bool MenuWidgetModel::isFullScreen() const
{
    return Utils::state().isFullScreen();
}

bool MenuWidgetModel::showModeSwitch() const
{
    // Asks only for the screen's own kiosk parameter, not the app's kiosk mode, and for a second
    // role to switch to.
    return m_kiosk && MenuDevice::instance().roleCount() >= 2;
}

// ---- footer ----

bool MenuWidgetModel::showFooter() const
{
    return provider()->menu().totalQty() >= 1;
}

bool MenuWidgetModel::loggedIn() const
{
    return !Utils::state().userToken().isEmpty();
}

bool MenuWidgetModel::footerIsRow() const
{
    return MenuFooter::isRow(m_screenWidth);
}

double MenuWidgetModel::footerScale() const
{
    return MenuFooter::scale(kioskMode(), portrait(), m_screenWidth);
}

double MenuWidgetModel::footerProductsHeight() const
{
    return MenuFooter::productsHeight(kioskMode(), portrait(), m_screenWidth);
}

double MenuWidgetModel::footerPayHeight() const
{
    return MenuFooter::payHeight(footerScale(), portrait());
}

double MenuWidgetModel::footerHeight() const
{
    // A hidden footer takes no height, while the other footer measures keep their values with an
    // empty cart.
    if (!showFooter())
        return 0;
    return MenuFooter::height(footerIsRow(), loggedIn(), footerPayHeight(), footerProductsHeight());
}

double MenuWidgetModel::tileFactor() const
{
    return MenuFooter::tileFactor(kioskMode(), portrait(), m_screenWidth);
}

double MenuWidgetModel::tileWidth() const
{
    return MenuFooter::tileWidth(footerScale());
}

QVariantList MenuWidgetModel::cartProducts() const
{
    QVariantList out;
    for (const Product &product : provider()->menu().selectedProducts())
        out.append(QVariant::fromValue(product));
    return out;
}

QString MenuWidgetModel::totalText() const
{
    return ExtendedDouble::toMoneyWithCurrency(provider()->menu().totalPrice());
}

QString MenuWidgetModel::payText() const
{
    return Lang::get(Utils::state().orderType() == OrderType::vip ? QStringLiteral("to_order") : QStringLiteral("pay1"));
}

// ---- search ----

void MenuWidgetModel::setSearchText(const QString &text)
{
    // Writing the same text again, as a two-way binding may do, must not restart the delay.
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchChanged();
    m_searchTimer.start();
}

void MenuWidgetModel::runSearch()
{
    // Until this runs, searchText is already the new text while the results still belong to the
    // previous one. An erased text also ends here and closes the offers.
    m_searchedText = m_searchText;
    m_searchResults = matching(provider()->menu().products, m_searchedText, searchLimit);
    m_searchOpen = !m_searchedText.isEmpty();
    emit searchChanged();
}

QVariantList MenuWidgetModel::searchResults() const
{
    QVariantList out;
    // Keeps the order of m_searchResults, because chooseSearchResult() takes a row of this list as
    // an index into that one.
    for (const Product &product : m_searchResults)
        out.append(QVariantMap{{QStringLiteral("name"), product.name}, {QStringLiteral("imageUrl"), product.imageUrlText()}});
    return out;
}

void MenuWidgetModel::submitSearch()
{
    // Searches anew instead of taking m_searchResults, which lag behind the field until the delay
    // has passed. Without a match nothing is added.
    const QList<Product> first = matching(provider()->menu().products, m_searchText, 1);
    if (!first.isEmpty())
        provider()->addMemberSaleItem(first.first());
}

void MenuWidgetModel::chooseSearchResult(int index)
{
    if (index >= 0 && index < m_searchResults.size())
        provider()->addMemberSaleItem(m_searchResults.at(index));
}

bool MenuWidgetModel::clearSearch()
{
    if (m_searchText.isEmpty())
        return false;
    // A run still pending would otherwise fire on the cleared text and emit searchChanged once
    // more.
    m_searchTimer.stop();
    m_searchText.clear();
    m_searchedText.clear();
    m_searchResults.clear();
    m_searchOpen = false;
    emit searchChanged();
    return true;
}

// ---- opening and loading ----

void MenuWidgetModel::open()
{
    if (m_opened)
        return;
    // Set before the task starts, so a second call is ignored even while the kiosk's opening is
    // still awaited.
    m_opened = true;
    AppState &state = Utils::state();
    state.setOrderType(orderTypeOnOpening(state.appMode(), state.selectedOrderType()));
    // A QCoro task starts at once and runs on after its Task object is dropped, so the result need
    // not be kept.
    openTask();
}

QCoro::Task<> MenuWidgetModel::openTask()
{
    m_menuBranchId = m_branchId;
    if (kioskMode()) {
        auto opening = MenuDevice::instance().openKiosk();
        // The screen may be gone by the time the device answers; after a false result no member
        // may be used.
        const bool alive = co_await Lifetime::whileAlive(this, std::move(opening));
        if (!alive)
            co_return;
        // The role has to be taken before the load, since its branch replaces the screen's. The
        // draw() that follows publishes menuBranchId and showCancel, which change with it.
        m_role = MenuDevice::instance().currentRole();
        m_menuBranchId = m_role.branchId;
        m_idle->start();
        draw();
    }
    refreshData();
}

void MenuWidgetModel::refreshData()
{
    // A pull during a load is loaded after it; only the newest reply is taken.
    const QString branchId = m_menuBranchId;
    load(
        [this, branchId]() {
            // A fresh menu: the cards take its records even where the same products stand in the
            // same places (a price, a name or a picture may have changed).
            m_shownKey.clear();
            return provider()->reqMenu(branchId);
        },
        [this](const MyResult &reply) { tookMenu(reply); });
}

void MenuWidgetModel::tookMenu(const MyResult &reply)
{
    if (!reply.status) {
        // The message is the load's error; the screen closes once it was read.
        Lifetime::deliver(Dialogs::instance().showInfoDialog(reply.messageWS()), this,
                          [this](DialogAnswer) { emit closeRequested(QString()); });
        return;
    }
    // Handed over only once a menu has arrived; an empty id leaves the provider's sale alone.
    if (!m_memberSaleId.isEmpty())
        provider()->setMemberSaleId(m_memberSaleId);
    if (kioskMode()) {
        Lifetime::deliver(MenuDevice::instance().useSearch(m_role.deviceId), this, [this](const std::optional<bool> &useSearch) {
            // Without an answer the search stays as it was, shown or hidden.
            if (!useSearch)
                return;
            m_useSearch = *useSearch;
            // The device's answer arrives when the network gives it: it shows the search without
            // giving the customer's idle countdown its whole period again.
            drawKeepingIdle();
        });
    }
}

// ---- touches and selection ----

void MenuWidgetModel::touch()
{
    m_idle->reset();
}

void MenuWidgetModel::shownAgain()
{
    // Only openVip() and openSettings() set m_covered, so the return from another page, such as
    // the login, ends here.
    if (m_covered == Covered::none)
        return;
    const Covered was = m_covered;
    // Cleared before the steps below, so a repeated call cannot start a second new sale.
    m_covered = Covered::none;
    m_idle->resume();
    // Back from the table-service board the order starts afresh; back from the settings the
    // menu is drawn again (its orientation or language may have changed).
    if (was == Covered::vip)
        provider()->initSale();
    draw();
}

void MenuWidgetModel::tapGroup(int row)
{
    const QList<ProductGroup> &groups = m_strip->groups();
    if (row < 0 || row >= groups.size())
        return;
    // Passes the id and not the row, because the groups may change while the PIN dialog is open.
    tapGroupTask(groups.at(row).id);
}

// groupId is taken by value: it is copied into the coroutine's frame, whereas a reference could
// dangle after the first wait.
QCoro::Task<> MenuWidgetModel::tapGroupTask(QString groupId)
{
    const QList<ProductGroup> &groups = provider()->menu().groups;
    const auto found = std::find_if(groups.cbegin(), groups.cend(), [&](const ProductGroup &g) { return g.id == groupId; });
    if (found == groups.cend())
        co_return;
    const MenuRole role = MenuDevice::instance().currentRole();
    // The PIN is asked only when the group is marked and the role has one. An unreadable PIN
    // leaves nothing to compare with, so a marked group then stays closed without a dialog.
    if (found->hasPin && (role.hasPin || role.pinUnreadable)) {
        if (role.pinUnreadable)
            co_return;
        auto asking = showPinDialog(role.pin);
        auto opened = co_await Lifetime::awaitFor(this, std::move(asking));
        if (!opened.alive || !opened.value)
            co_return;
    }
    // Uses the id, since found may point into an outdated list after the wait.
    provider()->setMenuGroupItemSelected(groupId);
}

void MenuWidgetModel::tapGroupLongPress(int row)
{
    const QList<ProductGroup> &groups = m_strip->groups();
    // Repeats the test behind groupLongPress, as that property is read again only with the next
    // drawn.
    if (row < 0 || row >= groups.size() || !provider()->isMyMaster())
        return;
    Navigator::instance().open(Routes::productSketches, {{QStringLiteral("master"), QVariant::fromValue(provider()->defaultMaster())},
                                                         {QStringLiteral("group"), QVariant::fromValue(groups.at(row))}});
}

void MenuWidgetModel::tapCategory(int row)
{
    const QVariant category = m_categories->data(m_categories->index(row), GroupCategoryModel::CategoryRole);
    // The row has no bounds test of its own; one for which the model has no category comes back as
    // an invalid value and ends here.
    if (!category.isValid())
        return;
    provider()->setMenuCategoryItemSelected(category.value<ProductCategory>().id);
}

// ---- app bar ----

void MenuWidgetModel::back()
{
    emit closeRequested(QStringLiteral("refresh"));
}

void MenuWidgetModel::openLanguage()
{
    // The lambda captures nothing and takes the model as a parameter: parameters live in the
    // coroutine's frame, while captures would vanish with the temporary lambda at the first wait.
    [](MenuWidgetModel *self) -> QCoro::Task<> {
        self->m_idle->pause();
        auto sheet = languageModal();
        const bool alive = co_await Lifetime::whileAlive(self, std::move(sheet));
        if (!alive)
            co_return;
        self->m_idle->resume();
        self->draw();
    }(this);
}

void MenuWidgetModel::openVip()
{
    m_idle->pause();
    // Nothing is awaited here. This mark makes shownAgain() resume the ticker and begin a new
    // order.
    m_covered = Covered::vip;
    Navigator::instance().open(Routes::managerVipSales, {{QStringLiteral("branchId"), m_role.branchId}});
}

void MenuWidgetModel::openSettings()
{
    [](MenuWidgetModel *self) -> QCoro::Task<> {
        self->m_idle->pause();
        const MenuRole role = MenuDevice::instance().currentRole();
        if (role.pinUnreadable) {
            // Each early way out with the model alive must undo the pause above, or the countdown
            // would stand still on an open menu.
            self->m_idle->resume();
            co_return;
        }
        auto asking = showPinDialog(role.pin);
        auto opened = co_await Lifetime::awaitFor(self, std::move(asking));
        if (!opened.alive)
            co_return;
        if (!opened.value) {
            self->m_idle->resume();
            co_return;
        }
        // The settings page comes back here through its back button (shownAgain).
        self->m_covered = Covered::settings;
        // The ticker stays paused on this road; shownAgain() resumes it, which works because
        // m_covered was set before the page opened.
        Navigator::instance().open(Routes::settings, {{QStringLiteral("showBackButton"), true},
                                                      {QStringLiteral("branchId"), self->m_menuBranchId},
                                                      {QStringLiteral("text"), QString()}});
    }(this);
}

void MenuWidgetModel::toggleFullScreen()
{
    MenuDevice::instance().toggleFullScreen();
    draw();
}

void MenuWidgetModel::openModeSwitch()
{
    m_idle->pause();
    MenuDevice::instance().roleSheet();
}

// ---- footer ----

void MenuWidgetModel::signIn()
{
    Navigator::instance().open(Routes::login, {{QStringLiteral("showBackButton"), true}});
}

void MenuWidgetModel::cancelOrder()
{
    [](MenuWidgetModel *self) -> QCoro::Task<> {
        auto asking = Dialogs::instance().showYesNoDialog(Lang::get(QStringLiteral("cancel_sale")));
        auto answer = co_await Lifetime::awaitFor(self, std::move(asking));
        // Only an explicit yes empties the order; any other answer keeps the cart.
        if (answer.alive && answer.value == DialogAnswer::yes)
            provider()->initSale();
    }(this);
}

void MenuWidgetModel::pay()
{
    payTask();
}

QCoro::Task<> MenuWidgetModel::payTask()
{
    // Read once before the wait, so that the resume below matches this pause even if the app's
    // mode changes while the sheet is open.
    const bool kiosk = kioskMode();
    if (kiosk)
        m_idle->pause();
    auto sheet = CartSheet::cartModal(m_menuBranchId, int(provider()->memberSaleItems().size()));
    auto answer = co_await Lifetime::awaitFor(this, std::move(sheet));
    if (!answer.alive)
        co_return;
    // The whole screen closes on this answer, so the ticker is not resumed.
    if (answer.value == QStringLiteral("back")) {
        emit closeRequested(QStringLiteral("refreshData"));
        co_return;
    }
    // The customer gets the whole idle period again after the sheet: one second would ask to
    // cancel the sale at once and, unanswered, clear a cart still being filled.
    m_idle->setCountdown(IdleTicker::periodMs);
    if (kiosk)
        m_idle->resume(true);
}

// ---- the idle question ----

bool MenuWidgetModel::pickupBranch() const
{
    const QVariant branch = Utils::state().branch();
    // The branch is held as a QVariant; when none is set or it holds something else, this is
    // false.
    return branch.canConvert<Branch>() && branch.value<Branch>().isPickup;
}

void MenuWidgetModel::askQuestion()
{
    questionTask();
}

QCoro::Task<> MenuWidgetModel::questionTask()
{
    // Drops a mark that clearByTimeout() may have left while no question was open.
    m_clearedByTimeout = false;
    const QVariantMap properties{
        {QStringLiteral("title"), QString()},
        {QStringLiteral("note"), Lang::get(QStringLiteral("cancel_sale"))},
        {QStringLiteral("yesBtnTitle"), Lang::get(Dialogs::yes)},
        {QStringLiteral("noBtnTitle"), Lang::get(Dialogs::no)},
        {QStringLiteral("yesBtnTitleColor"), QVariant()},
        {QStringLiteral("yesAnswer"), Dialogs::yes},
        {QStringLiteral("noAnswer"), Dialogs::no},
    };
    OverlayBridge *bridge = OverlayBridge::instance();
    const int id = bridge->openKind(OverlayBridge::Kind::YesNo, properties, true);
    // Kept so that clearByTimeout() can close this very question; -1 stands for none open.
    m_questionId = id;
    auto waiting = bridge->result(id);
    auto answer = co_await Lifetime::awaitFor(this, std::move(waiting));
    if (!answer.alive)
        co_return;
    m_questionId = -1;
    const bool yes = Dialogs::answerOf(answer.value) == DialogAnswer::yes;
    // Copied before the reset, as it tells a question closed by the timeout from one answered no:
    // no with the mark set still clears the order, no without it returns below.
    const bool cleared = m_clearedByTimeout;
    m_clearedByTimeout = false;
    m_idle->questionClosed();
    if (!yes && !cleared)
        co_return;
    // A new empty order (which draws the screen again: the whole period); a pickup kiosk goes
    // back to its home tab.
    const bool leave = pickupBranch();
    // Paused ahead of initSale(), so the countdown does not run on for a screen that is about to
    // close.
    if (leave)
        m_idle->pause();
    provider()->initSale();
    if (leave)
        emit closeRequested(QString());
}

void MenuWidgetModel::clearByTimeout()
{
    // Set before the close, so the mark is in place whenever the waiting questionTask() resumes.
    m_clearedByTimeout = true;
    if (m_questionId >= 0)
        OverlayBridge::instance()->close(m_questionId);
}
