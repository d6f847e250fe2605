/*
 * Holds the pointer to the process's state object and the setters that change its values. install
 * sets the pointer without taking ownership, current follows it or falls back to a built-in
 * instance, and create hands QML that same object. The setters compare first, then store, then
 * emit, so a slot that reads the property back already finds the new value.
 */
#include "appState.h"

#include "processLauncher.h"

#include <QQmlEngine>

namespace {
// Null while nothing is installed; current then uses the built-in instance.
AppState *installedState = nullptr;

// The instance of a process whose root installed none (tools, tests that ask for no state).
AppState &builtIn()
{
    // Made at first need and never deleted. It keeps its values while another state is installed,
    // so going back to it finds them as last left, not fresh.
    static AppState *state = [] {
        auto *s = new AppState(nullptr);
        QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
        return s;
    }();
    return *state;
}
} // namespace

AppState::AppState(QObject *parent)
    : QObject(parent)
{
}

AppState::~AppState()
{
    // Only the installed state clears the pointer: if B was installed after A, destroying A must
    // leave B in place.
    if (installedState == this)
        installedState = nullptr;
}

void AppState::install(AppState *state)
{
    if (state)
        QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    // The earlier state is neither deleted nor copied from, and no change signal is sent. An
    // engine keeps the singleton it first received, so install before QML asks for it.
    installedState = state;
}

AppState &AppState::current()
{
    // Decided anew at each call, so a reference kept across an install still points to the earlier
    // state.
    return installedState ? *installedState : builtIn();
}

AppState *AppState::create(QQmlEngine *, QJSEngine *)
{
    AppState *state = &current();
    // An engine deletes the singleton it gets from create unless it is marked as owned by C++;
    // this object belongs to the root or is the built-in one.
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    return state;
}

void AppState::setAppMode(AppMode value)
{
    // Returning before the signal also ends the loop in which a handler writes back the value it
    // was just told.
    if (m_appMode == value)
        return;
    m_appMode = value;
    emit appModeChanged();
}

void AppState::setSelectedOrderType(OrderType value)
{
    if (m_selectedOrderType == value)
        return;
    m_selectedOrderType = value;
    emit selectedOrderTypeChanged();
}

// Leaves the selected order type alone; a caller that wants both changed sets both.
void AppState::setOrderType(OrderType value)
{
    if (m_orderType == value)
        return;
    m_orderType = value;
    emit orderTypeChanged();
}

void AppState::setEbarimtBillType(EbarimtType value)
{
    if (m_ebarimtBillType == value)
        return;
    m_ebarimtBillType = value;
    emit ebarimtBillTypeChanged();
}

void AppState::setPosApiCustomerNo(const QString &value)
{
    if (m_posApiCustomerNo == value)
        return;
    m_posApiCustomerNo = value;
    emit posApiCustomerNoChanged();
}

// Number and name are set one after the other, so a slot on the first signal still reads the old
// value of the second.
void AppState::setPosApiCustomerName(const QString &value)
{
    if (m_posApiCustomerName == value)
        return;
    m_posApiCustomerName = value;
    emit posApiCustomerNameChanged();
}

void AppState::setArrivalTime(Duration value)
{
    if (m_arrivalTime == value)
        return;
    m_arrivalTime = value;
    emit arrivalTimeChanged();
}

void AppState::setOrderTableNo(const QString &value)
{
    if (m_orderTableNo == value)
        return;
    m_orderTableNo = value;
    emit orderTableNoChanged();
}

void AppState::setSelectedGroupId(const QString &value)
{
    if (m_selectedGroupId == value)
        return;
    m_selectedGroupId = value;
    emit selectedGroupIdChanged();
}

void AppState::setInitType(InitType value)
{
    if (m_initType == value)
        return;
    m_initType = value;
    emit initTypeChanged();
}

// An empty string is what makes tokenIsEmpty true; the token type is not reset with it.
void AppState::setUserToken(const QString &value)
{
    if (m_userToken == value)
        return;
    m_userToken = value;
    emit userTokenChanged();
}

void AppState::setTokenType(const QString &value)
{
    if (m_tokenType == value)
        return;
    m_tokenType = value;
    emit tokenTypeChanged();
}

void AppState::setLangCode(const QString &value)
{
    if (m_langCode == value)
        return;
    m_langCode = value;
    emit langCodeChanged();
}

void AppState::setTabIndex(int value)
{
    if (m_tabIndex == value)
        return;
    m_tabIndex = value;
    emit tabIndexChanged();
}

void AppState::setSupportPhone(const QString &value)
{
    if (m_supportPhone == value)
        return;
    m_supportPhone = value;
    emit supportPhoneChanged();
}

void AppState::setDriveFolderId(const QString &value)
{
    if (m_driveFolderId == value)
        return;
    m_driveFolderId = value;
    emit driveFolderIdChanged();
}

// Only records the state; the window itself is not switched here.
void AppState::setIsFullScreen(bool value)
{
    if (m_isFullScreen == value)
        return;
    m_isFullScreen = value;
    emit isFullScreenChanged();
}

void AppState::setLocalServiceVersion(const QString &value)
{
    if (m_localServiceVersion == value)
        return;
    m_localServiceVersion = value;
    emit localServiceVersionChanged();
}

void AppState::setBranch(const QVariant &value)
{
    if (m_branch == value)
        return;
    m_branch = value;
    emit branchChanged();
}

// The metrics are compared and replaced as a whole, so one write gives at most one signal.
void AppState::setScreenMetrics(const ScreenMetrics &value)
{
    if (m_screenMetrics == value)
        return;
    m_screenMetrics = value;
    emit screenMetricsChanged();
}

void AppState::setThemeColors(const ThemeColors &value)
{
    if (m_themeColors == value)
        return;
    m_themeColors = value;
    emit themeColorsChanged();
}

ProcessLauncher &AppState::processLauncher() const
{
    // The system's launcher holds nothing, so one serves every state.
    static SystemProcessLauncher system;
    // Callers get a reference and need no null test. The installed launcher is not owned, so it
    // has to be reset to null before it is destroyed.
    return m_processLauncher ? *m_processLauncher : system;
}
