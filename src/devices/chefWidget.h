#pragma once

#include "branchMember.h"
#include "chefOrder.h"
#include "chefTileModel.h"
#include "device.h"
#include "viewModel.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class ChefHub;
class SoundPlayer;

// What the kitchen screens ask of the program above them: start over from the splash, show a
// new home shell after the device was detached, or switch the theme. The application root
// connects them.
class KitchenNews : public QObject
{
    Q_OBJECT

public:
    static KitchenNews *instance();

signals:
    void restartRequested();
    void homeShellRequested();
    void themeToggleRequested();
};

// The tiles of a staggered grid of `columns` columns inside `width`: each tile one column wide
// and 98 + 58 per line tall, put under the column that is shortest so far (the leftmost of
// equals), 8 pixels apart and from the edges. The grid's height goes to contentHeight.
QList<ChefTile> layOutChefTiles(const QList<ChefOrder> &orders, double width, double *contentHeight = nullptr);

// The shared state of the kitchen grids: the shown state, its list, the tiles, the app bar's
// title and the new-order sound rule. The tiles are a list model changed row by row: a push
// redraws only the cards whose order or place changed.
class ChefGridModel : public ViewModel
{
    Q_OBJECT
    Q_PROPERTY(int status READ statusIndex NOTIFY statusChanged)
    Q_PROPERTY(QString statusName READ statusName NOTIFY statusChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY tilesChanged)
    // One row per tile: order, orderNo, tileX, tileY, tileWidth, tileHeight.
    Q_PROPERTY(ChefTileModel *tiles READ tileModel CONSTANT)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY tilesChanged)
    Q_PROPERTY(int count READ count NOTIFY tilesChanged)

public:
    explicit ChefGridModel(QObject *parent = nullptr);

    OrderStatus status() const { return m_status; }
    int statusIndex() const { return enumIndex(m_status); }
    // The translation of the state's name: "paid", "ready" or "completed".
    QString statusName() const;
    double width() const { return m_width; }
    void setWidth(double width);
    ChefTileModel *tileModel() const { return m_tileModel; }
    QList<ChefTile> tileList() const { return m_tileModel->tiles(); }
    double contentHeight() const { return m_contentHeight; }
    int count() const { return m_tileModel->count(); }

    // The list the grid shows.
    virtual QList<ChefOrder> shownOrders() const { return m_orders; }

    Q_INVOKABLE virtual void refresh() = 0;

signals:
    void statusChanged();
    void tilesChanged();

protected:
    // Lays the shown list out again (a build of the grid).
    virtual void build();
    void setStatus(OrderStatus status);

    OrderStatus m_status = OrderStatus::paid;
    QList<ChefOrder> m_orders;
    double m_width = 0;
    ChefTileModel *m_tileModel;
    double m_contentHeight = 0;
};

// The kitchen display: the kitchen's orders of one state (paid at start) in a grid of cards.
// The paid list is the kitchen hub's live list; the ready and completed lists are loaded on
// demand. The app bar signs out, detaches the device from its roles, switches full screen,
// restarts, switches the theme and the role; the role's PIN is asked first when it has one.
//
// A new paid order is announced with a sound when the device's record asks for it: at a build
// of the paid grid that holds more orders than the build before (never at the first build).
class ChefWidgetModel : public ChefGridModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY headerChanged)
    Q_PROPERTY(bool roleSwitch READ roleSwitch NOTIFY headerChanged)
    Q_PROPERTY(bool speaker READ speaker NOTIFY headerChanged)
    Q_PROPERTY(bool opened READ opened NOTIFY headerChanged)

public:
    // Red of the destructive answers.
    static inline const QColor dangerColor = QColor(0xE1, 0x00, 0x00);
    static inline const QString detachTitle = QStringLiteral("АНХААР");
    static inline const QString detachNote = QStringLiteral(
        "Санамж: САЛГАХ товчийг дарсанаар энэ төхөөрөмж дээр бүртгэлтэй бүх эрхээс салгана. Та итгэлтэй байна уу?");
    static inline const QString detachYes = QStringLiteral("Салгах");
    static inline const QString newOrderSound = QStringLiteral("audios/others/newOrder.wav");

    explicit ChefWidgetModel(QObject *parent = nullptr);
    ~ChefWidgetModel() override;

    // The hub whose paid list is shown (the shared one unless a test hands in its own).
    void setHub(ChefHub *hub);
    ChefHub *hub() const;

    QList<ChefOrder> shownOrders() const override;
    // The role's name (its app's name when it has none), ": " and the kitchen hub's connection
    // state translated ("Гал тогоо 1: холбогдсон").
    QString subtitle() const;
    bool roleSwitch() const;
    // The device's record asks for the new-order sound (and the cards' re-announcement).
    bool speaker() const { return m_device && m_device->newOrderSpeaker; }
    bool opened() const { return m_opened; }
    BranchMember deviceMember() const { return m_deviceMember; }
    std::optional<Device> device() const { return m_device; }
    int soundsPlayed() const { return m_sounds; }

    // The opening sequence, after the first frame: the stored full-screen preference, the
    // device's current role, sign-in with its login, the device hub, then refresh() (the task
    // ends once the reload started).
    Q_INVOKABLE void open();
    QCoro::Task<> openTask();
    // Reloads the device's record and the shown list.
    // Reloads through the base's load: the newest state chosen wins.
    Q_INVOKABLE void refresh() override;
    // The floating button: shows that state's list at once, then reloads it.
    Q_INVOKABLE void chooseStatus(int statusIndex);

    // The app bar.
    Q_INVOKABLE void signOut();
    QCoro::Task<bool> signOutTask();
    Q_INVOKABLE void detach();
    QCoro::Task<bool> detachTask();
    Q_INVOKABLE void toggleFullScreen();
    Q_INVOKABLE void restart();
    Q_INVOKABLE void toggleTheme();
    Q_INVOKABLE void switchRole();
    QCoro::Task<bool> switchRoleTask();

signals:
    void headerChanged();

protected:
    void build() override;

private:
    // The role's PIN, when it has one: true when it was entered (or none is needed).
    QCoro::Task<bool> pinAccepted();

    QPointer<ChefHub> m_hub;
    BranchMember m_deviceMember;
    std::optional<Device> m_device;
    int m_lastCount = 0;
    bool m_counted = false;
    // A list has been loaded: builds before it (the empty grid of a screen just opened) do not
    // count, so the first load is never announced.
    bool m_listLoaded = false;
    int m_sounds = 0;
    bool m_opened = false;
    std::unique_ptr<SoundPlayer> m_player;
};

// The managers' kitchen orders of one state, of every kitchen of the branch ("isAll" true), in
// the same grid; no sound, no device.
class AllChefOrdersModel : public ChefGridModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int listStatus READ statusIndex WRITE setListStatus NOTIFY statusChanged)

public:
    explicit AllChefOrdersModel(QObject *parent = nullptr);

    void setListStatus(int statusIndex);
    Q_INVOKABLE void refresh() override;
};
