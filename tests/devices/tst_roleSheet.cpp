/*
 * Loads roles from a fake main service into the process-wide device hub and checks what a role
 * sheet model makes of them: its rows, what a tap leads to and whether the modal opens. Roles take
 * the same path in the tests: a reply is scripted, the hub requests it, and the model reads the
 * hub. Mode changes come back through a hub signal that the fixture records. The hub and the app
 * mode are shared by the tests, so both are put back to a known state before each one.
 */
#include "branchMember.h"
#include "deviceHub.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "lang.h"
#include "overlayBridge.h"
#include "roleSheet.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
// The name is null in each role, so the titles the tests expect have to come from the member type.
// The number n only keeps the ids apart.
QJsonObject roleJson(BranchMemberType type, int n)
{
    return {{"id", QStringLiteral("role-%1").arg(n)}, {"branchId", "branch-1"}, {"memberId", "member-1"},
            {"deviceId", "device-1"}, {"name", QJsonValue::Null}, {"memberType", enumIndex(type)},
            {"lang", "mn"}, {"pin", "1234"}, {"hasPin", false}};
}
} // namespace

// The role sheet's rows follow the device hub, and a tap switches the mode only after a "yes".
class TestRoleSheet : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    // Filled by the connection made in initTestCase() and cleared in init(), so it holds the
    // switches of the running test alone.
    QList<AppMode> switchedTo;

    void loadRoles(const QList<BranchMemberType> &types)
    {
        QJsonArray roles;
        // The size is read before the append, so the ids count up from role-0.
        for (BranchMemberType type : types)
            roles.append(roleJson(type, roles.size()));
        // The reply has to be scripted before the hub sends its request.
        service->script("POST", QStringLiteral("device/members"), FakeReply::envelope(roles));
        const auto r = await(DeviceHub::instance()->reqMembers());
        // A failure here returns from this helper only. The calling test is marked as failed but
        // still runs on.
        QVERIFY(r && r->status);
    }

    // A value of the role sheet's row.
    static QVariant rowValue(const RoleSheetModel &model, int row, BranchMemberModel::Role role)
    {
        return model.rows()->data(model.rows()->index(row, 0), role);
    }

private slots:
    // The connection is made once for the whole class. Made in init(), it would be added again for
    // each test, and one switch would be recorded several times.
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        // The switch is told to the root (here: recorded).
        connect(DeviceHub::instance(), &DeviceHub::appModeSwitched, this, [this](AppMode mode) { switchedTo << mode; });
    }

    // Qt Test also runs this before each data row, so a switch recorded by one row does not count
    // in the next.
    void init()
    {
        TestSupport::freshState();
        switchedTo.clear();
        Utils::state().setAppMode(AppMode::waiter);
    }

    void rowsShowEveryRoleWithTheCurrentModeMarked()
    {
        loadRoles({BranchMemberType::kiosk, BranchMemberType::waiter, BranchMemberType::none});
        Utils::state().setAppMode(AppMode::waiter);
        RoleSheetModel model;
        const BranchMemberModel *rows = model.rows();
        QVERIFY(rows);
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rowValue(model, 0, BranchMemberModel::TitleRole).toString(), Lang::get(QStringLiteral("kiosk_app")));
        QCOMPARE(rowValue(model, 0, BranchMemberModel::IconRole).toString(), QStringLiteral("kiosk"));
        QCOMPARE(rowValue(model, 2, BranchMemberModel::IconRole).toString(), QStringLiteral("phone"));
        QCOMPARE(rowValue(model, 2, BranchMemberModel::TitleRole).toString(), Lang::get(QStringLiteral("none")));
        QList<bool> active;
        for (int row = 0; row < rows->rowCount(); ++row)
            active << rowValue(model, row, BranchMemberModel::ActiveRole).toBool();
        // With roles kiosk, waiter, none and the mode waiter, only row 1 is marked.
        QCOMPARE(active, (QList<bool>{false, true, false}));
        QVERIFY(!model.empty());
    }

    // The answers are queued for the dialogs, and an empty list stands for a dismissed question.
    // Rows that expect no question still queue a "yes", so a question asked by mistake would go on
    // to a switch and be noticed.
    void tapSwitchesOnlyAfterYes_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QList<AppMode>>("switched");
        // Roles: kiosk, waiter (the current mode), none.
        QTest::newRow("current role: nothing") << 1 << QStringList{"yes"} << 0 << QList<AppMode>{};
        QTest::newRow("kiosk, no") << 0 << QStringList{"no"} << 1 << QList<AppMode>{};
        QTest::newRow("kiosk, dismissed") << 0 << QStringList{} << 1 << QList<AppMode>{};
        QTest::newRow("kiosk, yes") << 0 << QStringList{"yes"} << 1 << QList<AppMode>{AppMode::kiosk};
        // The role none has no mode of its own name here: accepting it leads to the user mode.
        QTest::newRow("none role, yes: user mode") << 2 << QStringList{"yes"} << 1 << QList<AppMode>{AppMode::user};
        QTest::newRow("out of range") << 7 << QStringList{"yes"} << 0 << QList<AppMode>{};
    }

    void tapSwitchesOnlyAfterYes()
    {
        QFETCH(int, row);
        QFETCH(QStringList, answers);
        QFETCH(int, questions);
        QFETCH(QList<AppMode>, switched);
        loadRoles({BranchMemberType::kiosk, BranchMemberType::waiter, BranchMemberType::none});
        // The record is not cleared after this call, so the counts below also require that setting
        // the mode init() already set records no switch.
        DeviceHub::instance()->changeAppMode(AppMode::waiter);
        QCOMPARE(Utils::state().appMode(), AppMode::waiter);
        // Declared before the model, so it is in place when choose() asks and is destroyed only
        // after the model.
        RecordingDialogs dialogs;
        for (const QString &answer : answers)
            dialogs.yesNoAnswers << Dialogs::answerOf(answer);
        RoleSheetModel model;
        QSignalSpy done(&model, &RoleSheetModel::switched);
        model.choose(row);
        QTRY_COMPARE(dialogs.questions.size(), questions);
        // Without a question there is no first entry to read, and row 7 has no title to look for.
        if (questions) {
            // The question names the role upper-cased, then asks.
            const QString expected = rowValue(model, row, BranchMemberModel::TitleRole).toString().toUpper();
            QVERIFY2(dialogs.questions.first().contains(expected), qPrintable(dialogs.questions.first()));
            QVERIFY(dialogs.questions.first().contains(Lang::get(QStringLiteral("answer_switch_system_mode"))));
        }
        // (Compared by size first: Qt's list comparison hands a null pointer to memcmp for two
        // empty lists of enums.)
        QTRY_COMPARE(switchedTo.size(), switched.size());
        for (qsizetype i = 0; i < switched.size(); ++i)
            QCOMPARE(switchedTo.at(i), switched.at(i));
        // The model's own signal comes once after a "yes" and not at all after a refusal. In each
        // case the model must be free again for the next tap.
        QTRY_COMPARE(done.size(), switched.isEmpty() ? 0 : 1);
        QCOMPARE(model.busy(), false);
        if (!switched.isEmpty())
            QCOMPARE(Utils::state().appMode(), switched.first());
    }

    void losingTheLastRoleEmptiesTheSheet()
    {
        loadRoles({BranchMemberType::chef});
        RoleSheetModel model;
        // Created after the first load, so it counts only what the second load causes. The model
        // is told nothing directly and has to follow the hub.
        QSignalSpy rows(&model, &RoleSheetModel::rowsChanged);
        QVERIFY(!model.empty());
        loadRoles({});
        QVERIFY(rows.size() >= 1);
        QVERIFY(model.empty());
        QCOMPARE(model.rows()->rowCount(), 0);
    }

    void modalDoesNotOpenWithoutRoles()
    {
        // Stands in for the window's overlay host: records what is opened and closes it.
        QStringList opened;
        auto *bridge = OverlayBridge::instance();
        const auto host = connect(bridge, &OverlayBridge::openRequested, this,
                                  [&opened, bridge](int id, const QString &kind) {
                                      opened << kind;
                                      // The answer is queued, so it reaches the bridge only after
                                      // the signal's emission has returned, not in the middle of
                                      // the opening.
                                      QMetaObject::invokeMethod(bridge, [bridge, id] { bridge->answer(id, QString()); },
                                                                Qt::QueuedConnection);
                                  });
        loadRoles({});
        // No sheet is opened here, so the host answers nothing and the modal has to end by itself
        // within the second.
        QVERIFY(await(deviceMembersModal(), 1000));
        QVERIFY(opened.isEmpty());
        loadRoles({BranchMemberType::kiosk});
        QVERIFY(await(deviceMembersModal(), 1000));
        // The lambda holds a reference to the local list, while the bridge outlives this test.
        // Left connected, a later request would write to a list that is gone.
        disconnect(host);
        QCOMPARE(opened, QStringList{QStringLiteral("qrc:/Vurn/Devices/qml/DeviceMembersSheet.qml")});
    }
};

QTEST_GUILESS_MAIN(TestRoleSheet)
#include "tst_roleSheet.moc"
