#pragma once

#include "branch.h"
#include "branchMember.h"
#include "enums.h"
#include "gadgetListModel.h"
#include "viewModel.h"

#include <QColor>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>
#include <utility>

// The rows of the manager's home and which of them a device shows: the mode, the role's type
// and the branch's flags decide. Groups ("human_resources", "order", "settings", "report") are
// rows of their own; their rows follow them only while they are open.
namespace ManagerRows {
// What decides the rows.
struct Facts
{
    AppMode mode = AppMode::manager;
    BranchMemberType roleType = BranchMemberType::manager;
    bool isCalcBalance = false;
    bool isFoodPlan = false;
    bool isPickup = false;
    bool isDelivery = false;
};

// The row keys, top to bottom, with the groups in `open` opened. The fixed texts of the theme
// and detach rows have the keys "dark_mode" and "detach"; the version footer is "footer".
QStringList keys(const Facts &facts, const QSet<QString> &open);
// The row keys with every group open.
QStringList allKeys(const Facts &facts);
// The group a row belongs to ("" for a row outside the groups, and for a group itself).
QString groupOf(const QString &key);
bool isGroup(const QString &key);
} // namespace ManagerRows

// An hours sheet's answer "HH:mm---HH:mm" read into the opening and closing times: exactly two
// parts, each hours 0 to 23 and minutes 0 to 59 written with one or two digits for the hours and
// two for the minutes; anything else is none (and nothing is sent).
std::optional<std::pair<Duration, Duration>> readHoursAnswer(const QString &answer);

// One shown row of the home: its key, its kind ("link", "group", "switch", "hours", "theme",
// "language", "danger", "footer"), the text at its end, a switch's position, whether a group is
// open, and the group it belongs to ("" for none).
struct HomeRow
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString trailing MEMBER trailing)
    Q_PROPERTY(bool checked MEMBER checked)
    Q_PROPERTY(bool open MEMBER open)
    Q_PROPERTY(QString group MEMBER group)

public:
    QString key;
    QString kind;
    QString trailing;
    bool checked = false;
    bool open = false;
    QString group;

    bool operator==(const HomeRow &) const = default;
};

// The manager's and waiter's home: the branch of the device's role with the entries into the
// sales, staff, kitchen and inventory screens, the branch's hours and intake switches, and the
// device's actions (full screen, role sheet, theme, language, detach, sign-out). The screen
// calls open() once after its first frame.
class ManagerHomeModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasBranch READ hasBranch NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY changed)
    // One row per shown row (HomeRow's properties as roles); rows change in place.
    Q_PROPERTY(GadgetListModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool roleSwitch READ roleSwitch NOTIFY changed)
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY changed)
    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)

public:
    // The red of the destructive rows and of their questions' yes buttons.
    static constexpr QRgb dangerRgba = 0xDDD10606;
    static inline const QString detachTitle = QStringLiteral("АНХААР");
    static inline const QString detachNote = QStringLiteral(
        "Санамж: САЛГАХ товчийг дарсанаар энэ төхөөрөмж дээр бүртгэлтэй бүх эрхээс салгана. Та итгэлтэй байна уу?");
    static inline const QString detachYes = QStringLiteral("Салгах");
    static inline const QString detachRowText = QStringLiteral("Төхөөрөмжийг салгах");
    static inline const QString darkModeText = QStringLiteral("Dark mode");

    enum class Hours { open, pickup, delivery };
    Q_ENUM(Hours)

    explicit ManagerHomeModel(QObject *parent = nullptr);

    bool hasBranch() const { return m_branch.has_value(); }
    std::optional<Branch> branch() const { return m_branch; }
    BranchMember role() const { return m_role; }
    // The branch's name in upper case; empty without a branch.
    QString title() const;
    // "<restaurant> | <role> "; empty without a branch.
    QString subtitle() const;
    QString logoUrl() const;
    GadgetListModel *rows() const { return m_rows; }
    QList<HomeRow> rowList() const;
    QStringList rowKeys() const;
    bool roleSwitch() const;
    bool fullScreen() const { return m_fullScreen; }
    bool refreshing() const { return busy(); }
    ManagerRows::Facts facts() const;

    // Start-up, once after the first frame: the stored full-screen preference, the device's
    // current role, the first load of its branch (the spinner shows), the role's sign-in and the
    // device hub.
    Q_INVOKABLE void open();
    QCoro::Task<> openTask();
    // Loads the branch of the role (the base's load: a load asked while one runs runs once more
    // after it); a failure changes nothing on the page.
    Q_INVOKABLE void refresh();

    // A tap on a row.
    Q_INVOKABLE void tap(const QString &key);
    // The switches of the intake rows.
    Q_INVOKABLE void setPickup(bool on);
    Q_INVOKABLE void setDelivery(bool on);
    QCoro::Task<bool> changeIntake(QString field, bool on);
    QCoro::Task<bool> changeHours(Hours which);
    Q_INVOKABLE void toggleFullScreen();
    Q_INVOKABLE void openRoleSheet();
    QCoro::Task<bool> detachTask();
    QCoro::Task<bool> logoutTask();

signals:
    void changed();

private:
    void openGroup(const QString &key);
    void openScreen(const QString &key);

    BranchMember m_role = BranchMember::onlyType(BranchMemberType::none);
    std::optional<Branch> m_branch;
    QSet<QString> m_open;
    bool m_fullScreen = false;
    bool m_opened = false;
    GadgetListModel *m_rows;
};
