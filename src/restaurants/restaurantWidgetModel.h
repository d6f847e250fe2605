#pragma once

#include "master.h"
#include "restaurantRoads.h"
#include "viewModel.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class DevicesEntry;

// The owner's restaurant screen: the member's default restaurant, its review status, logo and
// name, and the rows that reach everything that belongs to it.
//
// The screen keeps no restaurant of its own: every rebuild reads DataProvider's default
// restaurant, and the name, the review status and the picked logo file are changed in that
// record in place (found by id), so every screen that reads the list sees them. Every
// notification of the restaurant list rebuilds the screen.
class RestaurantWidgetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString masterId READ masterId NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // The name as the app bar shows it (upper case).
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY changed)
    // The picture picked on this device, as a file address; empty when there is none.
    Q_PROPERTY(QString logoFile READ logoFile NOTIFY changed)
    Q_PROPERTY(QString statusNote READ statusNote NOTIFY changed)
    // The translation of the status value's name.
    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    // The status's own icon (an asset name).
    Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY changed)
    // A tap on the status pill submits the restaurant for review.
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    // The red cancel button, which takes the review request back, shows.
    Q_PROPERTY(bool canWithdraw READ canWithdraw NOTIFY changed)
    Q_PROPERTY(bool hasBranches READ hasBranches NOTIFY changed)
    // The rows under the status row, in order: {"key", "title", "subTitle", "trailingText",
    // "icon"}; "key" "create_branch" is the main button, the others are list rows.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // A reload of the restaurants is under way (the pull-to-refresh spinner shows).
    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)

public:
    // The rows under the status row.
    enum class Row { branches, createBranch, products, device, inventory, loyalty, salary, menuSettings, bank, vat, remove };
    Q_ENUM(Row)

    // What the status row shows for a restaurant's review status.
    struct StatusLook
    {
        QColor color;
        QString icon;
        bool submits = false;
        bool withdraws = false;
    };

    static inline const QColor red = QColor::fromRgba(0xDDD10606u);

    explicit RestaurantWidgetModel(QObject *parent = nullptr);

    // The rows of a restaurant, in the screen's order: with branches the branch list and the
    // rows of its devices, inventory, loyalty, salaries and menu; without, the create button.
    static QList<Row> rowsOf(const Master &master);
    // The row's key: its translation key and the name the screen gives it.
    static QString keyOf(Row row);
    static std::optional<Row> rowOf(const QString &key);
    // The bank row's line: empty while no bank is chosen, otherwise "name (account)".
    static QString bankSubtitle(const Master &master);
    static StatusLook statusLook(const Master &master);

    QString masterId() const { return m_master.id; }
    QString name() const { return m_master.name; }
    QString title() const { return m_master.name.toUpper(); }
    QString logoUrl() const { return m_master.logoUrl; }
    QString logoFile() const;
    QString statusNote() const { return m_master.statusNoteText(); }
    QString statusTitle() const { return m_master.statusName(); }
    QColor statusColor() const { return statusLook(m_master).color; }
    QString statusIcon() const { return statusLook(m_master).icon; }
    bool canSubmit() const { return statusLook(m_master).submits; }
    bool canWithdraw() const { return statusLook(m_master).withdraws; }
    bool hasBranches() const { return !m_master.branches.isEmpty(); }
    QVariantList rows() const;
    const Master &master() const { return m_master; }

    // Reads the default restaurant again and redraws.
    Q_INVOKABLE void rebuild();
    // Reloads the member's restaurants without the overlay: success replaces DataProvider's list
    // (which redraws the screen), a failure changes nothing and says nothing. A pull during a
    // reload is loaded after it.
    Q_INVOKABLE void refresh();

    // A tap on the name: the name sheet, then "master/name" in the overlay.
    Q_INVOKABLE void editName();
    QCoro::Task<> changeName();
    // A tap on the logo: the image action sheet, the picker, then the upload (no overlay).
    Q_INVOKABLE void editLogo();
    QCoro::Task<> changeLogo();
    // A tap on the status pill: submits for review when the status allows it.
    Q_INVOKABLE void statusTapped();
    QCoro::Task<> submitForReview();
    // The cancel button: takes the review request back.
    Q_INVOKABLE void withdraw();
    QCoro::Task<> withdrawRequest();
    // A tap on a row, by its key.
    Q_INVOKABLE void openRow(const QString &key);
    QCoro::Task<> openBranches();
    QCoro::Task<> openBank();
    QCoro::Task<> openVat();
    QCoro::Task<> deleteRestaurant();
    // The scan icon of the device row: a device's code opens its settings.
    Q_INVOKABLE void scanDevice();
    // The app bar's button: the restaurant list, then a reload.
    Q_INVOKABLE void openRestaurants();
    QCoro::Task<> switchRestaurant();
    // A page pushed with refreshOnClose left the stack.
    Q_INVOKABLE void pageClosed() { refresh(); }

signals:
    void changed();
    // The screen pushes the page with its properties on its stack; when refreshOnClose, it calls
    // pageClosed() once the page has left the stack.
    void pushRequested(const QUrl &page, const QVariantMap &properties, bool refreshOnClose);

private:
    void push(RestaurantRoads::Page page, const QVariantMap &properties, bool refreshOnClose = false);
    QCoro::Task<> changeStatus(bool submit);
    // The status of the restaurant record in a status reply, put into the held record.
    void takeStatus(const QString &id, const MyResult &reply);

    Master m_master;
    DevicesEntry *m_devices;
};
