#pragma once

#include "branch.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The branch editor's state: one branch of a restaurant, created here (creation mode: the name,
// the table range, take-away and the pager range, sent in one request) or changed setting by
// setting (edit mode). Each change goes into the held branch and shows at once, then goes to the
// service inside the loading overlay (the whole branch by PUT "branch?field=", the table range
// and floors by the floor calls); a failure puts the previous values back. A branch that could
// not be loaded cannot be edited until a load succeeds. Loads and sends go through the base
// (busy holds while one runs); an edit's road returns once its change is applied or sent.
class BranchWidgetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // How the page was opened: the branch to edit, its restaurant and whether it creates one.
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY paramsChanged)
    Q_PROPERTY(QString masterId READ masterId WRITE setMasterId NOTIFY paramsChanged)
    Q_PROPERTY(bool openedAsNew READ openedAsNew WRITE setOpenedAsNew NOTIFY paramsChanged)

    // Creation mode (turns off once the branch was created here).
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    // The rows take taps: in creation mode, or once a load succeeded.
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    // The message of a failed load that leaves nothing to edit; empty otherwise.
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)
    // The floor settings show only for a branch opened for editing.
    Q_PROPERTY(bool showFloorSettings READ showFloorSettings NOTIFY changed)
    Q_PROPERTY(bool hasFloors READ hasFloors NOTIFY changed)
    Q_PROPERTY(QString tableRangeText READ tableRangeText NOTIFY changed)
    Q_PROPERTY(QString hoursText READ hoursText NOTIFY changed)
    Q_PROPERTY(bool isPickup READ isPickup NOTIFY changed)
    Q_PROPERTY(QString pickupHoursText READ pickupHoursText NOTIFY changed)
    Q_PROPERTY(bool locationSet READ locationSet NOTIFY changed)
    Q_PROPERTY(QString locationText READ locationText NOTIFY changed)
    Q_PROPERTY(bool isDelivery READ isDelivery NOTIFY changed)
    Q_PROPERTY(QString deliveryHoursText READ deliveryHoursText NOTIFY changed)
    Q_PROPERTY(QString basePriceText READ basePriceText NOTIFY changed)
    Q_PROPERTY(QString unitPriceText READ unitPriceText NOTIFY changed)
    Q_PROPERTY(QString pagerText READ pagerText NOTIFY changed)
    // The two collapsible sections, collapsed at opening.
    Q_PROPERTY(bool timeCollapsed MEMBER m_timeCollapsed NOTIFY collapsedChanged)
    Q_PROPERTY(bool deliveryCollapsed MEMBER m_deliveryCollapsed NOTIFY collapsedChanged)

public:
    explicit BranchWidgetModel(QObject *parent = nullptr);

    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &v) { m_branchId = v; emit paramsChanged(); }
    QString masterId() const { return m_masterId; }
    void setMasterId(const QString &v) { m_masterId = v; emit paramsChanged(); }
    bool openedAsNew() const { return m_openedAsNew; }
    // Taken when the page opens (start()); the page's own mode follows it from then on.
    void setOpenedAsNew(bool v) { m_openedAsNew = v; emit paramsChanged(); }

    bool isNew() const { return m_isNew; }
    bool editable() const { return m_isNew || m_loaded; }
    QString loadError() const { return m_loaded || m_isNew ? QString() : m_loadError; }
    QString title() const;
    QString name() const { return m_branch.name; }
    bool canCreate() const { return m_isNew && !m_branch.name.trimmed().isEmpty(); }
    bool showFloorSettings() const { return !m_openedAsNew; }
    bool hasFloors() const { return m_hasFloors; }
    QString tableRangeText() const;
    QString hoursText() const;
    bool isPickup() const { return m_branch.isPickup; }
    QString pickupHoursText() const;
    bool locationSet() const;
    QString locationText() const;
    bool isDelivery() const { return m_branch.isDelivery; }
    QString deliveryHoursText() const;
    QString basePriceText() const;
    QString unitPriceText() const;
    QString pagerText() const;

    // The branch as it stands (tests and the sheets).
    const Branch &branch() const { return m_branch; }

    // The page opens: takes the opener's mode and loads.
    Q_INVOKABLE void start();
    // The load (also pulling the page down, and the retry button of a failed load); a load asked
    // for while one runs follows it.
    Q_INVOKABLE void refresh();

    // The rows' edits; each asks its sheet and saves the answer. A road answers true once its
    // change is applied (creation mode) or sent, false when nothing changed.
    Q_INVOKABLE void editName();
    // Runs one edit's road, unless a request runs or the branch cannot be edited.
    void runEdit(const std::function<QCoro::Task<bool>()> &change);
    QCoro::Task<bool> changeName();
    Q_INVOKABLE void editTableRange();
    QCoro::Task<bool> changeTableRange();
    Q_INVOKABLE void editHours();
    Q_INVOKABLE void editPickupHours();
    Q_INVOKABLE void editDeliveryHours();
    enum class Hours { open, pickup, delivery };
    QCoro::Task<bool> changeHours(Hours which);
    Q_INVOKABLE void setPickup(bool on);
    Q_INVOKABLE void setDelivery(bool on);
    Q_INVOKABLE void editBasePrice();
    Q_INVOKABLE void editUnitPrice();
    QCoro::Task<bool> changePrice(QString field);
    Q_INVOKABLE void editPager();
    QCoro::Task<bool> changePager();
    // The location row: asks the page to push the map picker at the branch's place; what the
    // picker answers comes back through locationChosen ({latitude, longitude}; anything else
    // changes nothing).
    Q_INVOKABLE void chooseLocation();
    Q_INVOKABLE void locationChosen(const QVariant &result);

    // The floor switch: on shows the floors row; off with several floors asks, then merges them
    // into one floor (every floor deleted, floor 1 with tables 1 to 99 created, the branch
    // loaded again); the merge stops at the first failure.
    Q_INVOKABLE void setFloorsSwitch(bool on);
    QCoro::Task<bool> changeFloorsSwitch(bool on);
    Q_INVOKABLE void openFloors();
    QCoro::Task<> editFloors();
    // The app bar's action: the actions sheet; a deleted branch closes the page with "refresh".
    Q_INVOKABLE void openMore();
    QCoro::Task<> showMore();
    // The create button: the branch as it stands, in one request.
    Q_INVOKABLE void create();
    // What the back button answers: nothing in creation mode, "refresh" otherwise.
    Q_INVOKABLE QString backResult() const { return m_isNew ? QString() : QStringLiteral("refresh"); }

    // A price text: a plain decimal number (sign and point, no grouping); none otherwise.
    static std::optional<double> readPrice(const QString &text);
    // A price as its sheet offers it: plain digits, a point and at most two decimals.
    static QString priceText(double value);

signals:
    void paramsChanged();
    void changed();
    void collapsedChanged();
    void closeRequested(const QString &result);
    void pushRequested(const QUrl &page, const QVariantMap &properties);

private:
    // Copies a setting's fields from one branch to another.
    using Fields = std::function<void(Branch &to, const Branch &from)>;
    // The one save of a setting: the wanted values go into the branch and show; in creation mode
    // that is all; otherwise the update of `field` runs in the loading overlay, a failure puts
    // the former values back, and with readBack set a success takes the fields from the reply's
    // branch (when it reads); `stored` runs after a success.
    void saveField(const QString &field, const Branch &wanted, const Fields &fields, bool readBack = false,
                   const std::function<void()> &stored = {});
    void setFlag(const QString &field, bool on);
    void mergeFloors();
    // An answer that cannot be read: the information dialog with the text.
    QCoro::Task<> tell(QString text);
    void applyLoaded(const Branch &loaded);

    QString m_branchId;
    QString m_masterId;
    bool m_openedAsNew = false;

    Branch m_branch;
    bool m_isNew = false;
    bool m_hasFloors = false;
    bool m_loaded = false;
    QString m_loadError;
    bool m_timeCollapsed = true;
    bool m_deliveryCollapsed = true;
};
