/*
 * Checks the application's shared state object: its list of properties, their change signals, the
 * installed instance that everyone reaches through Utils::state(), and the reset between tests.
 * The property tests go through Qt's meta-object system, so one body serves a table of names and
 * values. They use an AppState of their own, while the last two tests work on the installed one.
 * The test that installs another must put the former back, since later tests read it.
 */
#include "appState.h"
#include "branch.h"
#include "fixedClock.h"
#include "processLauncher.h"
#include "recordingLauncher.h"
#include "request.h"
#include "testSupport.h"
#include "utils.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Sets isPickup explicitly, because a test reads it back after the branch has passed through the
// state.
Branch branchB1()
{
    Branch b;
    b.id = QStringLiteral("B1");
    b.isPickup = false;
    return b;
}
// Differs from a default ScreenMetrics, which both the change test and the reset test rely on.
ScreenMetrics narrowWindow()
{
    ScreenMetrics m;
    m.width = 600;
    m.height = 1024;
    m.insetTop = 24;
    return m;
}

// A repairer that is only installed, never asked.
class SilentRepair final : public TokenRepairer
{
public:
    // The co_return is what makes this a coroutine; it finishes with success and uses none of its
    // arguments.
    QCoro::Task<MyResult> repair(QUrl, RequestOptions, QString) override { co_return MyResult::success(); }
};
} // namespace

class TestAppState : public QObject
{
    Q_OBJECT

private slots:
    // Resets the installed state before each row; tests that build their own AppState start from
    // its constructor's values instead.
    void init() { TestSupport::freshState(); }

    // The values, in order; every one but initType (which has one value only) has a row in the
    // table below.
    void everyValueHasARow()
    {
        AppState state(nullptr);
        const QMetaObject *meta = state.metaObject();
        QStringList names;
        // Starts at propertyOffset(), which skips the properties inherited from QObject, such as
        // objectName.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            names << QString::fromLatin1(meta->property(i).name());
        const QStringList expected = {
            QStringLiteral("appMode"), QStringLiteral("selectedOrderType"), QStringLiteral("orderType"),
            QStringLiteral("ebarimtBillType"), QStringLiteral("posApiCustomerNo"), QStringLiteral("posApiCustomerName"),
            QStringLiteral("arrivalTime"), QStringLiteral("orderTableNo"), QStringLiteral("selectedGroupId"),
            QStringLiteral("initType"), QStringLiteral("userToken"), QStringLiteral("tokenType"),
            QStringLiteral("langCode"), QStringLiteral("tabIndex"), QStringLiteral("supportPhone"),
            QStringLiteral("driveFolderId"), QStringLiteral("isFullScreen"), QStringLiteral("localServiceVersion"),
            QStringLiteral("branch"), QStringLiteral("screenMetrics"), QStringLiteral("themeColors")};
        // Compares names and order. A property added to AppState fails here until it is listed,
        // which is the reminder to give it a row below as well.
        QCOMPARE(names, expected);
    }

    void eachValueNotifiesOnceOnARealChange_data()
    {
        QTest::addColumn<QByteArray>("name");
        // Must differ from the value a new AppState starts with; the test checks this before it
        // relies on it.
        QTest::addColumn<QVariant>("other");
        QTest::newRow("appMode") << QByteArray("appMode") << QVariant::fromValue(AppMode::kiosk);
        QTest::newRow("selectedOrderType") << QByteArray("selectedOrderType") << QVariant::fromValue(OrderType::pickup);
        QTest::newRow("orderType") << QByteArray("orderType") << QVariant::fromValue(OrderType::vip);
        QTest::newRow("ebarimtBillType") << QByteArray("ebarimtBillType") << QVariant::fromValue(EbarimtType::company);
        QTest::newRow("posApiCustomerNo") << QByteArray("posApiCustomerNo") << QVariant(QStringLiteral("5317878"));
        QTest::newRow("posApiCustomerName") << QByteArray("posApiCustomerName") << QVariant(QStringLiteral("Demo LLC"));
        // Enums and the project's own types go in through fromValue(), so that the variant holds
        // exactly the property's type.
        QTest::newRow("arrivalTime") << QByteArray("arrivalTime")
                                     << QVariant::fromValue(Duration(std::chrono::minutes(30)));
        QTest::newRow("orderTableNo") << QByteArray("orderTableNo") << QVariant(QStringLiteral("12"));
        QTest::newRow("selectedGroupId") << QByteArray("selectedGroupId") << QVariant(QStringLiteral("G-FOOD"));
        QTest::newRow("userToken") << QByteArray("userToken") << QVariant(QStringLiteral("t0ken"));
        QTest::newRow("tokenType") << QByteArray("tokenType") << QVariant(QStringLiteral("MAC"));
        QTest::newRow("langCode") << QByteArray("langCode") << QVariant(QStringLiteral("en"));
        QTest::newRow("tabIndex") << QByteArray("tabIndex") << QVariant(2);
        QTest::newRow("supportPhone") << QByteArray("supportPhone") << QVariant(QStringLiteral("77007700"));
        QTest::newRow("driveFolderId") << QByteArray("driveFolderId") << QVariant(QStringLiteral("folder-1"));
        QTest::newRow("isFullScreen") << QByteArray("isFullScreen") << QVariant(true);
        QTest::newRow("localServiceVersion") << QByteArray("localServiceVersion") << QVariant(QStringLiteral("2.4.1"));
        QTest::newRow("branch") << QByteArray("branch") << QVariant::fromValue(branchB1());
        QTest::newRow("screenMetrics") << QByteArray("screenMetrics") << QVariant::fromValue(narrowWindow());
        QTest::newRow("themeColors") << QByteArray("themeColors") << QVariant::fromValue(ThemeColors::dark());
    }

    // Writes first value, other value, other value again and first value once more, counting
    // signals on the way: 0, 1, 1, 2.
    void eachValueNotifiesOnceOnARealChange()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, other);
        AppState state(nullptr);
        const QMetaObject *meta = state.metaObject();
        const int index = meta->indexOfProperty(name.constData());
        // indexOfProperty() gives -1 for an unknown name, so a misspelt row stops here.
        QVERIFY(index >= 0);
        const QMetaProperty property = meta->property(index);
        QVERIFY(property.hasNotifySignal());
        // Holds the naming rule that the signal is the property's name followed by "Changed".
        QCOMPARE(property.notifySignal().name(), name + QByteArray("Changed"));
        QSignalSpy changed(&state, property.notifySignal());
        QVERIFY(changed.isValid());

        const QVariant first = property.read(&state);
        // If the two were equal, the expected signal could not come and the counts below would
        // mean nothing.
        QVERIFY(first != other);
        // The value it already holds: no signal.
        QVERIFY(property.write(&state, first));
        QCOMPARE(changed.count(), 0);
        // Another value: one signal, and the value reads back.
        QVERIFY(property.write(&state, other));
        QCOMPARE(changed.count(), 1);
        // Compares the variants by value, so a property of a custom type needs an equality
        // operator for this check.
        QCOMPARE(property.read(&state), other);
        QVERIFY(property.write(&state, other));
        // The count stays at 1: the setter compares before it signals, also for a value set a
        // moment ago.
        QCOMPARE(changed.count(), 1);
        // Back to the first: one more.
        QVERIFY(property.write(&state, first));
        QCOMPARE(changed.count(), 2);
    }

    // Checks that the C++ setters act on the same values and signals as the properties, including
    // the silence when the token is set to what it already is.
    void typedSettersMatchTheProperties()
    {
        AppState state(nullptr);
        QSignalSpy token(&state, &AppState::userTokenChanged);
        QVERIFY(state.tokenIsEmpty());
        state.setUserToken(QStringLiteral("t0ken"));
        QVERIFY(!state.tokenIsEmpty());
        state.setUserToken(QStringLiteral("t0ken"));
        QCOMPARE(token.count(), 1);
        state.setBranch(QVariant::fromValue(branchB1()));
        // The state holds the branch as a QVariant, so callers have to unpack it to the type they
        // expect.
        QCOMPARE(state.branch().value<Branch>().id, QStringLiteral("B1"));
        QVERIFY(!state.branch().value<Branch>().isPickup);
    }

    // Installs a state with a shorter life than the program and checks that both ways of reaching
    // the shared one follow it, then that they let go of it when it is destroyed.
    void theInstalledStateIsTheOneEveryoneReads()
    {
        // Kept so that it can be installed again at the end.
        AppState &before = Utils::state();
        // Just the address, as a plain pointer: it is compared after the object is gone and never
        // followed.
        const void *gone = nullptr;
        {
            AppState mine(nullptr);
            gone = &mine;
            AppState::install(&mine);
            QCOMPARE(&Utils::state(), &mine);
            // Takes the two engine pointers of a QML singleton factory. It hands out the installed
            // object, so QML and C++ see the same values.
            QCOMPARE(AppState::create(nullptr, nullptr), &mine);
            mine.setTabIndex(3);
            QCOMPARE(Utils::state().tabIndex(), 3);
        }
        // A state that goes away is never read again.
        QVERIFY(static_cast<const void *>(&Utils::state()) != gone);
        AppState::install(&before);
        QCOMPARE(&Utils::state(), &before);
    }

    // Changes values, theme, repairer, launcher and clock, calls freshState() once and checks that
    // all of it is back to the start.
    void aFreshStateForgetsTheLastTest()
    {
        Utils::state().setAppMode(AppMode::chef);
        Utils::state().setOrderTableNo(QStringLiteral("7"));
        Utils::state().setBranch(QVariant::fromValue(branchB1()));
        Utils::state().setScreenMetrics(narrowWindow());
        ThemeColors::setCurrent(ThemeColors::dark());
        SilentRepair repair;
        Utils::state().setTokenRepairer(&repair);
        RecordingLauncher launcher;
        // A date far in the past, so that a clock left in place is easy to tell from the real time
        // at the end.
        FixedClock clock(QDateTime(QDate(2020, 1, 2), QTime(3, 4)));
        AppState *installed = &Utils::state();
        // The repairer, launcher and clock are still in scope here, so the checks below see what
        // the reset did and not what their destructors do.
        TestSupport::freshState();
        // The reset works on the installed object in place; references taken to it earlier stay
        // valid.
        QCOMPARE(&Utils::state(), installed);
        QCOMPARE(Utils::state().appMode(), AppMode::user);
        QVERIFY(Utils::state().orderTableNo().isEmpty());
        // No branch means an invalid QVariant, not a Branch with empty fields.
        QVERIFY(!Utils::state().branch().isValid());
        QCOMPARE(Utils::state().langCode(), QStringLiteral("mn"));
        QCOMPARE(Utils::state().screenMetrics(), ScreenMetrics());
        // Compares addresses: current() must refer to the very object inside the state, not to an
        // equal copy. The same is checked for the theme colours.
        QCOMPARE(&ScreenMetrics::current(), &Utils::state().screenMetrics());
        QVERIFY(!Utils::state().tokenRepairer());
        QCOMPARE(ThemeColors::current(), ThemeColors::light());
        QCOMPARE(&ThemeColors::current(), &Utils::state().themeColors());
        // A pointer cast, so a launcher of another type gives null and fails the check instead of
        // throwing.
        QVERIFY(dynamic_cast<SystemProcessLauncher *>(&Utils::state().processLauncher()));
        QVERIFY(!Utils::state().timeSource());
        // Allows 5 seconds for a slow machine; the fixed clock of 2020 would be years off.
        QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 5);
    }
};

// Needs no GUI application, as no window is opened here.
QTEST_GUILESS_MAIN(TestAppState)
#include "tst_appState.moc"
