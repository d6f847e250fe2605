#pragma once

#include "enums.h"
#include "initType.h"
#include "screenMetrics.h"
#include "themeColors.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <chrono>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;
class ProcessLauncher;
class TimeSource;
class TokenRepairer;

// A span of time with microsecond precision (arrival times, branch hours, discount hours).
using Duration = std::chrono::microseconds;

// The values that live for the whole process: the mode, the current order's choices, the
// sign-in token, the language, the home tab, the window's metrics, the theme's colours and a few
// values learnt from peers. One instance, owned by the program's root, is installed for the process and is QML's
// AppState singleton; code reads it through Utils::state(). Each value has a property, a setter
// that notifies only on a real change, and a change signal. Nothing here is stored; the owners
// of each value store it themselves. Beside the values it holds the interfaces installed from
// above (token repairer, process launcher, time source), so that a fresh state (every test's)
// starts with none: no token repair, the system's launcher and the system clock.
class AppState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Enums::AppMode appMode READ appMode WRITE setAppMode NOTIFY appModeChanged)
    Q_PROPERTY(Enums::OrderType selectedOrderType READ selectedOrderType WRITE setSelectedOrderType NOTIFY selectedOrderTypeChanged)
    Q_PROPERTY(Enums::OrderType orderType READ orderType WRITE setOrderType NOTIFY orderTypeChanged)
    Q_PROPERTY(Enums::EbarimtType ebarimtBillType READ ebarimtBillType WRITE setEbarimtBillType NOTIFY ebarimtBillTypeChanged)
    Q_PROPERTY(QString posApiCustomerNo READ posApiCustomerNo WRITE setPosApiCustomerNo NOTIFY posApiCustomerNoChanged)
    Q_PROPERTY(QString posApiCustomerName READ posApiCustomerName WRITE setPosApiCustomerName NOTIFY posApiCustomerNameChanged)
    Q_PROPERTY(Duration arrivalTime READ arrivalTime WRITE setArrivalTime NOTIFY arrivalTimeChanged)
    Q_PROPERTY(QString orderTableNo READ orderTableNo WRITE setOrderTableNo NOTIFY orderTableNoChanged)
    Q_PROPERTY(QString selectedGroupId READ selectedGroupId WRITE setSelectedGroupId NOTIFY selectedGroupIdChanged)
    Q_PROPERTY(InitType initType READ initType WRITE setInitType NOTIFY initTypeChanged)
    Q_PROPERTY(QString userToken READ userToken WRITE setUserToken NOTIFY userTokenChanged)
    Q_PROPERTY(QString tokenType READ tokenType WRITE setTokenType NOTIFY tokenTypeChanged)
    Q_PROPERTY(QString langCode READ langCode WRITE setLangCode NOTIFY langCodeChanged)
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged)
    Q_PROPERTY(QString supportPhone READ supportPhone WRITE setSupportPhone NOTIFY supportPhoneChanged)
    Q_PROPERTY(QString driveFolderId READ driveFolderId WRITE setDriveFolderId NOTIFY driveFolderIdChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen WRITE setIsFullScreen NOTIFY isFullScreenChanged)
    Q_PROPERTY(QString localServiceVersion READ localServiceVersion WRITE setLocalServiceVersion NOTIFY localServiceVersionChanged)
    Q_PROPERTY(QVariant branch READ branch WRITE setBranch NOTIFY branchChanged)
    Q_PROPERTY(ScreenMetrics screenMetrics READ screenMetrics WRITE setScreenMetrics NOTIFY screenMetricsChanged)
    Q_PROPERTY(ThemeColors themeColors READ themeColors WRITE setThemeColors NOTIFY themeColorsChanged)

public:
    // No default argument: QML must take the installed instance through create().
    explicit AppState(QObject *parent);
    ~AppState() override;

    // Installs the process's instance (not owned); null goes back to a built-in one. The root
    // installs its own before anything reads the state; tests install a fresh one.
    static void install(AppState *state);
    // The installed instance.
    static AppState &current();
    // QML takes the installed instance.
    static AppState *create(QQmlEngine *, QJSEngine *);

    // The installation's mode.
    AppMode appMode() const { return m_appMode; }
    void setAppMode(AppMode value);
    // The order type chosen for the next order.
    OrderType selectedOrderType() const { return m_selectedOrderType; }
    void setSelectedOrderType(OrderType value);
    // The order type in effect on the menu.
    OrderType orderType() const { return m_orderType; }
    void setOrderType(OrderType value);
    // Whom the e-receipt of the current order is for, and the customer's register number and name.
    EbarimtType ebarimtBillType() const { return m_ebarimtBillType; }
    void setEbarimtBillType(EbarimtType value);
    QString posApiCustomerNo() const { return m_posApiCustomerNo; }
    void setPosApiCustomerNo(const QString &value);
    QString posApiCustomerName() const { return m_posApiCustomerName; }
    void setPosApiCustomerName(const QString &value);
    // The pickup arrival time of the current order, since midnight.
    Duration arrivalTime() const { return m_arrivalTime; }
    void setArrivalTime(Duration value);
    // The table (or pager) number of the current order.
    QString orderTableNo() const { return m_orderTableNo; }
    void setOrderTableNo(const QString &value);
    // The menu group last selected.
    QString selectedGroupId() const { return m_selectedGroupId; }
    void setSelectedGroupId(const QString &value);
    // The card processor's environment.
    InitType initType() const { return m_initType; }
    void setInitType(InitType value);
    // The access token, empty when signed out, and the word put before it.
    QString userToken() const { return m_userToken; }
    void setUserToken(const QString &value);
    QString tokenType() const { return m_tokenType; }
    void setTokenType(const QString &value);
    // The language of the texts on screen ("mn", "en", ...).
    QString langCode() const { return m_langCode; }
    void setLangCode(const QString &value);
    // The home shell's tab.
    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int value);
    // The support telephone and the gallery folder, from the service's version list.
    QString supportPhone() const { return m_supportPhone; }
    void setSupportPhone(const QString &value);
    QString driveFolderId() const { return m_driveFolderId; }
    void setDriveFolderId(const QString &value);
    // The window's full-screen state as last read, set or seen on the window (false until then).
    bool isFullScreen() const { return m_isFullScreen; }
    void setIsFullScreen(bool value);
    // The local service program's version from its last successful answer; empty until known.
    QString localServiceVersion() const { return m_localServiceVersion; }
    void setLocalServiceVersion(const QString &value);
    // The kiosk's own branch (a Branch record); empty until the splash loads it.
    QVariant branch() const { return m_branch; }
    void setBranch(const QVariant &value);
    // The window's size and safe area (ScreenMetrics::current()); the root window writes them
    // as it resizes.
    const ScreenMetrics &screenMetrics() const { return m_screenMetrics; }
    void setScreenMetrics(const ScreenMetrics &value);
    // The current theme's colour roles that records use (ThemeColors::current()); the light
    // scheme until the root follows the theme.
    const ThemeColors &themeColors() const { return m_themeColors; }
    void setThemeColors(const ThemeColors &value);

    // The answer to a request of the main service refused with 401 (not owned): the root
    // installs the member's token repair; none answers with the refusal itself.
    TokenRepairer *tokenRepairer() const { return m_tokenRepairer; }
    void setTokenRepairer(TokenRepairer *repairer) { m_tokenRepairer = repairer; }
    // What starts programs that outlive this one (the update step): the installed launcher (not
    // owned), or the system's when none is.
    ProcessLauncher &processLauncher() const;
    void setProcessLauncher(ProcessLauncher *launcher) { m_processLauncher = launcher; }
    // The source of "now" that Clock::now() reads (not owned); none: the system clock.
    TimeSource *timeSource() const { return m_timeSource; }
    void setTimeSource(TimeSource *source) { m_timeSource = source; }

    // No access token: signed out.
    bool tokenIsEmpty() const { return m_userToken.isEmpty(); }

signals:
    void appModeChanged();
    void selectedOrderTypeChanged();
    void orderTypeChanged();
    void ebarimtBillTypeChanged();
    void posApiCustomerNoChanged();
    void posApiCustomerNameChanged();
    void arrivalTimeChanged();
    void orderTableNoChanged();
    void selectedGroupIdChanged();
    void initTypeChanged();
    void userTokenChanged();
    void tokenTypeChanged();
    void langCodeChanged();
    void tabIndexChanged();
    void supportPhoneChanged();
    void driveFolderIdChanged();
    void isFullScreenChanged();
    void localServiceVersionChanged();
    void branchChanged();
    void screenMetricsChanged();
    void themeColorsChanged();

private:
    AppMode m_appMode = AppMode::user;
    OrderType m_selectedOrderType = OrderType::none;
    OrderType m_orderType = OrderType::none;
    EbarimtType m_ebarimtBillType = EbarimtType::person;
    QString m_posApiCustomerNo;
    QString m_posApiCustomerName;
    Duration m_arrivalTime = Duration(0);
    QString m_orderTableNo;
    QString m_selectedGroupId;
    InitType m_initType = InitType::production;
    QString m_userToken;
    QString m_tokenType = QStringLiteral("Bearer");
    QString m_langCode;
    int m_tabIndex = 0;
    QString m_supportPhone;
    QString m_driveFolderId;
    bool m_isFullScreen = false;
    QString m_localServiceVersion;
    QVariant m_branch;
    ScreenMetrics m_screenMetrics;
    ThemeColors m_themeColors = ThemeColors::light();
    TokenRepairer *m_tokenRepairer = nullptr;
    ProcessLauncher *m_processLauncher = nullptr;
    TimeSource *m_timeSource = nullptr;
};
