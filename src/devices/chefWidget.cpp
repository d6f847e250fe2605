/*
 * Places kitchen orders as tiles and runs the two grids that show them, the kitchen display and
 * the managers' list. The display has two sources: its paid list is read from the live ChefHub,
 * the other states from m_orders, which refresh() fills. Both end in build(), which lays out the
 * shown orders and hands them to the tile model. openTask() must sign in and start the device hub
 * before the first refresh. Sign-out, detaching and switching roles pass the role's PIN first, and
 * what concerns the whole program goes out as a KitchenNews signal.
 */
#include "chefWidget.h"

#include "appState.h"
#include "chefHub.h"
#include "chefOrderCss.h"
#include "choiceSheets.h"
#include "deviceHub.h"
#include "devicesLogging.h"
#include "dialogs.h"
#include "kitchenDeviceCalls.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "recordCall.h"
#include "roleSheet.h"
#include "soundPlayer.h"
#include "windowControl.h"

#include <QPointer>
#include <QVariantMap>
#include <algorithm>
#include <memory>
#include <vector>

// Made at the first call and not deleted here, so senders and receivers can rely on the one object
// from then on.
KitchenNews *KitchenNews::instance()
{
    static KitchenNews *news = new KitchenNews;
    return news;
}

// Each order goes to the column that is shortest so far, the leftmost on a tie. At width 1000
// there are 3 columns; orders of 1, 2, 1 and 1 lines are 156, 214, 156 and 156 tall. The first
// three start at y = 8 and leave the columns at 172, 230 and 172, so the fourth goes to the first
// column at y = 172.
QList<ChefTile> layOutChefTiles(const QList<ChefOrder> &orders, double width, double *contentHeight)
{
    const int columns = ChefOrderCss::crossAxisCount(width);
    const double tileWidth = ChefOrderCss::width(width);
    const double gap = ChefOrderCss::gap;
    // There is at least one column at any width, so the searches for the smallest and largest
    // bottom always find one.
    QList<double> bottoms(columns, gap);
    QList<ChefTile> tiles;
    tiles.reserve(orders.size());
    for (const ChefOrder &order : orders) {
        const auto shortest = std::min_element(bottoms.begin(), bottoms.end());
        const int column = int(shortest - bottoms.begin());
        ChefTile tile;
        tile.order = order;
        tile.x = gap + column * (tileWidth + gap);
        tile.y = *shortest;
        tile.width = tileWidth;
        tile.height = ChefOrderCss::tileHeight(int(order.items.size()));
        *shortest += tile.height + gap;
        tiles.append(tile);
    }
    // The height includes the gap under the lowest tile; without orders it is that one gap, 8.
    if (contentHeight)
        *contentHeight = *std::max_element(bottoms.begin(), bottoms.end());
    return tiles;
}

// ---- the grid ----

ChefGridModel::ChefGridModel(QObject *parent)
    : ViewModel(parent)
    , m_tileModel(new ChefTileModel(this))
{
}

QString ChefGridModel::statusName() const
{
    return Lang::get(enumName(m_status));
}

void ChefGridModel::setWidth(double width)
{
    // qFuzzyCompare() compares relative to the values and does not work against zero, so both
    // sides are shifted by 1. A width that is practically the same causes no new layout.
    if (qFuzzyCompare(width + 1, m_width + 1))
        return;
    m_width = width;
    build();
}

void ChefGridModel::build()
{
    // The layout is computed before setTiles() runs, so the content height is already new when the
    // row signals and tilesChanged go out.
    m_tileModel->setTiles(layOutChefTiles(shownOrders(), m_width, &m_contentHeight));
    emit tilesChanged();
}

// Only stores and signals the state; laying out and loading are left to the callers.
void ChefGridModel::setStatus(OrderStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

// ---- the kitchen display ----

ChefWidgetModel::ChefWidgetModel(QObject *parent)
    : ChefGridModel(parent)
    , m_deviceMember(BranchMember::onlyType(BranchMemberType::none))
    , m_player(SoundPlayer::make())
{
    setHub(ChefHub::instance());
    // roleSwitch() counts the roles this hub holds, so its changes are passed on as header
    // changes.
    connect(DeviceHub::instance(), &DeviceHub::changed, this, &ChefWidgetModel::headerChanged);
}

ChefWidgetModel::~ChefWidgetModel() = default;

// The old hub is disconnected first; otherwise its pushes would go on redrawing this grid, and
// setting the same hub twice would redraw it twice for each push. A null hub is allowed and gives
// an empty paid list.
void ChefWidgetModel::setHub(ChefHub *hub)
{
    if (m_hub)
        disconnect(m_hub, nullptr, this, nullptr);
    m_hub = hub;
    if (hub) {
        connect(hub, &ChefHub::changed, this, &ChefWidgetModel::headerChanged);
        // Every change of the live list reaches the paid grid.
        connect(hub, &ChefHub::ordersChanged, this, [this] {
            if (m_status == OrderStatus::paid)
                build();
        });
    }
    build();
}

ChefHub *ChefWidgetModel::hub() const
{
    return m_hub;
}

QList<ChefOrder> ChefWidgetModel::shownOrders() const
{
    if (m_status == OrderStatus::paid)
        return m_hub ? m_hub->orders() : QList<ChefOrder>();
    return m_orders;
}

QString ChefWidgetModel::subtitle() const
{
    // A role without a name is called by its app; the role of no type before the screen opens
    // is not called at all. The hub's state is said in the language of the screen.
    QString role = m_deviceMember.name.value_or(QString()).trimmed();
    if (role.isEmpty() && m_deviceMember.memberType != BranchMemberType::none)
        role = m_deviceMember.deviceTypeName();
    const QString state = m_hub ? Lang::get(m_hub->stateName().toLower()) : QString();
    // The colon is put only between two texts; when one is empty the other stands alone.
    if (role.isEmpty() || state.isEmpty())
        return role + state;
    return role + QStringLiteral(": ") + state;
}

bool ChefWidgetModel::roleSwitch() const
{
    return DeviceHub::instance()->branchMembers().size() >= 2;
}

// The new-order sound needs a paid list longer than the one counted at the last build: 3 orders
// and then 4 sound, while 4 and then 3, or one order replaced by another, do not. The comparison
// must come before the count is renewed below.
void ChefWidgetModel::build()
{
    const QList<ChefOrder> list = shownOrders();
    if (speaker() && m_status == OrderStatus::paid && m_counted && m_lastCount < list.size()) {
        ++m_sounds;
        auto playing = m_player->play(SoundPlayer::audioUrl(newOrderSound), false);
        Lifetime::deliver(std::move(playing), this, [](const QString &error) {
            if (!error.isEmpty())
                qCWarning(lcChefHub).noquote() << QStringLiteral("Error playing audio: ") + error;
        });
    }
    ChefGridModel::build();
    // Nothing is counted until a list has been loaded, so the orders already waiting when the
    // screen opens make no sound.
    if (m_listLoaded) {
        m_lastCount = int(list.size());
        m_counted = true;
    }
}

void ChefWidgetModel::open()
{
    openTask();
}

QCoro::Task<> ChefWidgetModel::openTask()
{
    Device::getFullScreen();
    // The role is read first because both the sign-in and the subtitle use it.
    m_deviceMember = DeviceHub::instance()->currentDeviceMember();
    emit headerChanged();
    // Awaited into variables first: GCC 12 destroys the temporaries of a co_await inside an if
    // condition too early.
    QCoro::Task<bool> signingIn = Lifetime::whileAlive(this, KitchenDeviceCalls::instance().signIn(m_deviceMember));
    const bool signedIn = co_await std::move(signingIn);
    // False from this step or the next ends the opening, so m_opened is not set and no list is
    // asked for.
    if (!signedIn)
        co_return;
    QCoro::Task<bool> starting = Lifetime::whileAlive(this, KitchenDeviceCalls::instance().startDeviceHub());
    const bool started = co_await std::move(starting);
    if (!started)
        co_return;
    m_opened = true;
    emit headerChanged();
    refresh();
}

namespace {
// What one refresh of the kitchen display reads: the device's record and the shown list (the
// paid list is the hub's: loaded into it, nothing here).
struct KitchenLoad
{
    std::optional<Device> device;
    std::optional<QList<ChefOrder>> orders;
};

// Works on copies and a guarded hub pointer, not on the model. The hub can go during any wait, so
// the pointer is tested again before each call on it.
QCoro::Task<Result<KitchenLoad>> loadKitchen(QString deviceId, OrderStatus status, QPointer<ChefHub> hub)
{
    KitchenLoad out;
    Result<Device> device = co_await KitchenDeviceCalls::instance().deviceDetail(deviceId);
    // A failed device reply does not stop the load: the record stays empty here and refresh()
    // keeps the one it has.
    if (device.ok())
        out.device = device.value();
    if (status == OrderStatus::paid) {
        if (hub)
            co_await hub->start();
        if (hub)
            co_await hub->reqOrders(OrderStatus::paid);
        co_return Result<KitchenLoad>(out);
    }
    // The reply, when one comes, is kept beside the overlay's envelope (which shows a failure).
    auto loaded = std::make_shared<std::optional<Result<QList<ChefOrder>>>>();
    auto task = showLoadingWithRequest([status, loaded]() -> QCoro::Task<MyResult> {
        Result<QList<ChefOrder>> r = co_await ChefOrder::requestOrders(status);
        // The envelope has to be taken before the reply is moved away in the next step.
        const MyResult envelope = Utils::envelopeOf(r);
        *loaded = std::move(r);
        co_return envelope;
    });
    co_await std::move(task);
    if (*loaded && (*loaded)->ok())
        out.orders = (*loaded)->value();
    // A list that failed to load is reported as a good result without orders, so refresh() leaves
    // the previous list standing.
    co_return Result<KitchenLoad>(out);
}
} // namespace

void ChefWidgetModel::refresh()
{
    // The newest state chosen wins: a list that arrives after another state was chosen is not
    // shown (the base drops it).
    const QString deviceId = m_deviceMember.deviceId;
    // The state is copied so that the reply is handled by the state it was asked for.
    const OrderStatus status = m_status;
    load([deviceId, status, hub = m_hub] { return loadKitchen(deviceId, status, hub); },
         [this, status](const Result<KitchenLoad> &loaded) {
             if (!loaded.ok())
                 return;
             if (loaded.value().device) {
                 m_device = loaded.value().device;
                 emit headerChanged();
             }
             if (status == OrderStatus::paid) {
                 // The hub's list redraws the grid itself; the first load starts the count.
                 if (!m_listLoaded) {
                     // Pushes that came during this first load were drawn but not counted, since
                     // the flag was not set yet. This build takes the count that later pushes are
                     // compared with.
                     m_listLoaded = true;
                     build();
                 }
             } else if (loaded.value().orders) {
                 m_orders = *loaded.value().orders;
                 m_listLoaded = true;
                 build();
             }
         });
}

void ChefWidgetModel::chooseStatus(int statusIndex)
{
    const auto status = enumFromIndex<OrderStatus>(statusIndex);
    if (!status)
        return;
    setStatus(*status);
    // Building before loading shows the hub's paid list at once instead of after the reply.
    // Choosing the state already shown still loads it again.
    build();
    refresh();
}

QCoro::Task<bool> ChefWidgetModel::pinAccepted()
{
    // A role without a PIN passes without a dialog.
    if (!m_deviceMember.hasPin)
        co_return true;
    const bool matched = co_await showPinDialog(m_deviceMember.pin);
    co_return matched;
}

void ChefWidgetModel::signOut()
{
    signOutTask();
}

QCoro::Task<bool> ChefWidgetModel::signOutTask()
{
    QCoro::Task<Lifetime::Awaited<bool>> asking = Lifetime::awaitFor(this, pinAccepted());
    const Lifetime::Awaited<bool> pin = co_await std::move(asking);
    if (!pin.alive || !pin.value)
        co_return false;
    YesNoDialogOptions options;
    options.note = Lang::get(QStringLiteral("answer_logout"));
    options.noBtnTitle = Lang::get(QStringLiteral("cancel"));
    options.yesBtnTitle = Lang::get(QStringLiteral("logout"));
    options.yesBtnTitleColor = dangerColor;
    // No member is used after this question, so its answer is awaited without another life check.
    const DialogAnswer answer = co_await Dialogs::instance().showYesNo(options);
    if (answer != DialogAnswer::yes)
        co_return false;
    // The shell is asked to start over only after this wait, so it does not meet the session that
    // is being closed.
    co_await KitchenDeviceCalls::instance().logout();
    // The kitchen's session ended: the home shell starts over from the device's roles, so
    // nothing of this kitchen stays on screen (a device whose only role is the kitchen opens a
    // fresh kitchen display, which signs in with its role's login again; a device with another
    // role shows that role's screens).
    emit KitchenNews::instance()->homeShellRequested();
    co_return true;
}

void ChefWidgetModel::detach()
{
    detachTask();
}

QCoro::Task<bool> ChefWidgetModel::detachTask()
{
    QCoro::Task<Lifetime::Awaited<bool>> asking = Lifetime::awaitFor(this, pinAccepted());
    const Lifetime::Awaited<bool> pin = co_await std::move(asking);
    if (!pin.alive || !pin.value)
        co_return false;
    YesNoDialogOptions options;
    options.title = detachTitle;
    options.note = detachNote;
    options.noBtnTitle = Lang::get(QStringLiteral("cancel"));
    options.yesBtnTitle = detachYes;
    options.yesBtnTitleColor = dangerColor;
    const DialogAnswer answer = co_await Dialogs::instance().showYesNo(options);
    if (answer != DialogAnswer::yes)
        co_return false;

    // Every role's update is sent at once; sign-out waits for all of their answers.
    const QList<BranchMember> roles = DeviceHub::instance()->branchMembers();
    std::vector<QCoro::Task<MyResult>> updates;
    for (const BranchMember &role : roles)
        updates.push_back(KitchenDeviceCalls::instance().detach(role));
    QStringList failures;
    // A QCoro task starts when it is called, so this loop only collects answers. An early failure
    // does not keep the later ones from being awaited.
    for (QCoro::Task<MyResult> &update : updates) {
        const MyResult result = co_await std::move(update);
        if (!result.status)
            failures << result.messageWS();
    }
    if (!failures.isEmpty()) {
        // Several roles often fail for the same reason; each message is shown once.
        failures.removeDuplicates();
        InfoDialogOptions info;
        info.title = detachTitle;
        info.note = failures.join(QLatin1Char('\n'));
        co_await Dialogs::instance().showInfo(info);
    }
    // The device signs out even when some updates failed; the returned value tells whether all of
    // them went through.
    co_await KitchenDeviceCalls::instance().logout();
    emit KitchenNews::instance()->homeShellRequested();
    co_return failures.isEmpty();
}

void ChefWidgetModel::toggleFullScreen()
{
    // The present state is asked of the window itself, and its opposite is what gets saved.
    Device::saveFullScreen(!WindowControl::instance().isFullScreen());
}

void ChefWidgetModel::restart()
{
    Lifetime::deliver(Dialogs::instance().showYesNoDialog(Lang::get(QStringLiteral("reboot_the_system"))), this,
                      [](DialogAnswer answer) {
                          if (answer == DialogAnswer::yes)
                              emit KitchenNews::instance()->restartRequested();
                      });
}

void ChefWidgetModel::toggleTheme()
{
    emit KitchenNews::instance()->themeToggleRequested();
}

void ChefWidgetModel::switchRole()
{
    switchRoleTask();
}

QCoro::Task<bool> ChefWidgetModel::switchRoleTask()
{
    QCoro::Task<Lifetime::Awaited<bool>> asking = Lifetime::awaitFor(this, pinAccepted());
    const Lifetime::Awaited<bool> pin = co_await std::move(asking);
    if (!pin.alive || !pin.value)
        co_return false;
    co_await deviceMembersModal();
    // True says that the sheet was shown, not that another role was chosen.
    co_return true;
}

// ---- the managers' list ----

AllChefOrdersModel::AllChefOrdersModel(QObject *parent)
    : ChefGridModel(parent)
{
}

// Loads nothing: the new state takes effect in the list with the next refresh().
void AllChefOrdersModel::setListStatus(int statusIndex)
{
    if (const auto status = enumFromIndex<OrderStatus>(statusIndex))
        setStatus(*status);
}

void AllChefOrdersModel::refresh()
{
    const OrderStatus status = m_status;
    // The second argument asks for the orders of all the branch's kitchens, not just those of the
    // signed-in member.
    load([status] { return ChefOrder::requestOrders(status, true); },
         [this](const Result<QList<ChefOrder>> &loaded) {
             // A failed load empties the list, without a message of its own.
             m_orders = loaded.ok() ? loaded.value() : QList<ChefOrder>();
             // Clears the error the load may have left, so a failure appears as an empty grid
             // only.
             setError(QString());
             build();
         });
}
