#include "branchMemberModel.h"
#include "demoDevices.h"
#include "deviceHub.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "lang.h"
#include "preferences.h"
#include "roleSheet.h"
#include "testSupport.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using TestSupport::await;

// The roles of the installation as a list model: rows change one by one, and the model passes
// Qt's model checks while the list is filled, changed and cleared.
namespace {
BranchMember role(const char *id, BranchMemberType type)
{
    BranchMember r = BranchMember::onlyType(type);
    r.id = QString::fromLatin1(id);
    r.isSaved = true;
    return r;
}

QVariant roleValue(const QAbstractItemModel &model, int row, const char *name)
{
    return model.data(model.index(row, 0), model.roleNames().key(name, -1));
}
} // namespace

class TestBranchMemberModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        Preferences::useMemory();
    }

    void rowsChangeOneByOne()
    {
        Utils::state().setAppMode(AppMode::kiosk);
        BranchMemberModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&model, &RecordListModel::countChanged);

        // Filled.
        model.setMembers({role("R1", BranchMemberType::kiosk), role("R2", BranchMemberType::chef)});
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        QCOMPARE(inserted.first().at(2).toInt(), 1);
        QCOMPARE(count.size(), 1);
        QCOMPARE(roleValue(model, 0, "title").toString(), Lang::get(QStringLiteral("kiosk_app")));
        QCOMPARE(roleValue(model, 0, "icon").toString(), QStringLiteral("kiosk"));
        QCOMPARE(roleValue(model, 0, "active").toBool(), true);
        QCOMPARE(roleValue(model, 1, "active").toBool(), false);
        QCOMPARE(roleValue(model, 1, "id").toString(), QStringLiteral("R2"));

        // One row changed, one added: a change of that row and an insertion, no reset.
        model.setMembers({role("R1", BranchMemberType::kiosk), role("R2", BranchMemberType::waiter),
                          role("R3", BranchMemberType::manager)});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 1);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(inserted.last().at(1).toInt(), 2);
        QCOMPARE(roleValue(model, 1, "icon").toString(), QStringLiteral("waiter"));

        // The same list again: no signal at all.
        changed.clear();
        model.setMembers(model.members());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(inserted.size(), 2);

        // Shorter: the extra rows are removed.
        model.setMembers({role("R1", BranchMemberType::kiosk)});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 1);
        QCOMPARE(removed.first().at(2).toInt(), 2);

        // The mode changes: every row's mark is read again.
        changed.clear();
        Utils::state().setAppMode(AppMode::chef);
        model.refresh();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(roleValue(model, 0, "active").toBool(), false);

        // Cleared.
        model.setMembers({});
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.count(), 0);
        QCOMPARE(reset.size(), 0);
        QVERIFY(!model.data(model.index(0, 0), Qt::DisplayRole).isValid());
        Utils::state().setAppMode(AppMode::user);
    }

    // The hub's roles come from the service into its list model; the role sheet reads the same
    // model.
    void hubFillsItsModelFromTheService()
    {
        auto service = std::make_unique<FakeMainService>();
        QVERIFY(service->start());
        TestSupport::useBaseUrl(service->baseUrl());
        DemoDevices::install(*service, {DemoDevices::RoleType::kiosk, DemoDevices::RoleType::chef});
        FakeDeviceInfo info;
        Utils::state().setAppMode(AppMode::kiosk);

        DeviceHub hub(nullptr);
        QAbstractItemModelTester tester(hub.branchMemberModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto registered = await(hub.registerDevice());
        QVERIFY(registered && registered->status);
        const auto members = await(hub.reqMembers());
        QVERIFY(members && members->status);
        QCOMPARE(hub.branchMemberModel()->count(), 2);
        QCOMPARE(hub.branchMembers().size(), 2);
        QCOMPARE(roleValue(*hub.branchMemberModel(), 0, "active").toBool(), true);

        // QML reads the model through the hub's property.
        auto *fromProperty = hub.property("branchMembers").value<BranchMemberModel *>();
        QCOMPARE(fromProperty, hub.branchMemberModel());

        // A mode change through the hub moves the mark.
        QVERIFY(await(hub.changeAppMode(AppMode::chef)));
        QCOMPARE(roleValue(*hub.branchMemberModel(), 0, "active").toBool(), false);
        QCOMPARE(roleValue(*hub.branchMemberModel(), 1, "active").toBool(), true);

        // The service drops the roles: the rows go.
        service->collection(QStringLiteral("branchMembers")) = QJsonArray();
        QVERIFY(await(hub.reqMembers()));
        QCOMPARE(hub.branchMemberModel()->count(), 0);
        Utils::state().setAppMode(AppMode::user);
        Preferences::useMemory();
    }
};

QTEST_GUILESS_MAIN(TestBranchMemberModel)
#include "tst_branchMemberModel.moc"
