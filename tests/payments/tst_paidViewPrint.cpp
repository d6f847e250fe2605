// The paid view's print icon against the local service program as this device reaches it: the
// receipt goes out in the loading overlay, and a receipt that could not be printed is said,
// in the screen's language, instead of failing silently.
#include "appState.h"
#include "dataProvider.h"
#include "fakeLocalService.h"
#include "lang.h"
#include "localService.h"
#include "localServiceProcess.h"
#include "paymentDeviceLink.h"
#include "paymentDoubles.h"
#include "paymentWidgetModel.h"
#include "preferences.h"
#include "testSupport.h"
#include "utils.h"

#include <QLoggingCategory>
#include <QtTest>

using namespace PaymentDoubles;
using TestSupport::await;

class TestPaidViewPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<PaymentDeviceLink> device;
    FakeLocalService *local = nullptr;
    LocalServiceProcess *process = nullptr;

private slots:
    void initTestCase()
    {
        // Isolation comes before the other steps, so that nothing below touches settings outside
        // the test.
        TestSupport::isolate();
        // The restarts here have no program to start; their complaints are expected.
        QLoggingCategory::setFilterRules(QStringLiteral("vurn.devices.localservice.warning=false"));
        Preferences::useMemory();
    }

    void init()
    {
        TestSupport::freshState();
        Utils::state().setAppMode(AppMode::waiter);
        local = new FakeLocalService(this);
        QVERIFY(local->start());
        local->useInSettings();
        process = new LocalServiceProcess(this); // no program: a restart is only counted
        process->setGraceMs(0);
        LocalService::setProcess(process);
        prompts = std::make_unique<ScriptedPrompts>();
        device = std::make_unique<PaymentDeviceLink>();
        // Only the raw pointer is handed over and the unique_ptr stays the owner, so cleanup has
        // to uninstall the device before it resets it.
        PaymentDevice::install(device.get());
        // Price and paid amount are equal here, while the unpaid case below uses 15000 and 0. The
        // status is set by hand as well.
        MemberSale paid = order(15000, 15000);
        paid.orderStatus = OrderStatus::paid;
        DataProvider::instance()->setMemberSale(paid);
    }

    void cleanup()
    {
        // Waits for the local service to come to rest before its parts are taken away. If the wait
        // runs out, the macro returns and the rest of the cleanup is skipped.
        QTRY_VERIFY(!LocalService::paymentInProgress());
        PaymentDevice::install(nullptr);
        device.reset();
        prompts.reset();
        // Uninstalled before the delete, otherwise LocalService would keep a pointer to a
        // destroyed object.
        LocalService::setProcess(nullptr);
        delete process;
        process = nullptr;
        // Deleting a child by hand also removes it from its parent, so the test object does not
        // delete it a second time.
        delete local;
        local = nullptr;
        DataProvider::instance()->setMemberSale(std::nullopt);
    }

    void printOutcome_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("said");
        // An empty text in the second column means that no error may be shown.
        QTest::newRow("printed") << QStringLiteral("prints") << QString();
        QTest::newRow("no local service program")
            << QStringLiteral("absent") << QStringLiteral("Баримт хэвлэгдсэнгүй: хэвлэх програм (локал сервис) ажиллахгүй байна.");
        QTest::newRow("the program fails") << QStringLiteral("fails") << QStringLiteral("Баримт хэвлэгдсэнгүй. Дахин оролдоно уу.");
    }

    void printOutcome()
    {
        QFETCH(QString, program);
        QFETCH(QString, said);
        // The "prints" row scripts nothing and relies on the fake's ordinary answer.
        if (program == QLatin1String("absent"))
            local->refuse();
        else if (program == QLatin1String("fails"))
            local->script(FakeLocalService::print, FakeReply::raw(500, "printer jammed"));
        PaymentWidgetModel vm;
        QVERIFY(vm.paid());
        QVERIFY(await(vm.printTask(), 20000));
        // The overlay is asked for once whatever the outcome, so a failed print went through it
        // too.
        QCOMPARE(prompts->requests, 1);
        QCOMPARE(prompts->errors, said.isEmpty() ? QStringList() : QStringList{said});
        // With the program absent nothing answers, so there is no recorded request to count. In
        // the failing row the count of one also shows that the print was not tried again.
        if (program != QLatin1String("absent"))
            QCOMPARE(local->requestsFor(FakeLocalService::print).size(), 1);
    }

    // Nothing is printed before the order is paid.
    void unpaidOrderPrintsNothing()
    {
        // Replaces the paid sale that init has set, before the model is built.
        MemberSale unpaid = order(15000, 0);
        unpaid.orderStatus = OrderStatus::under_payment;
        DataProvider::instance()->setMemberSale(unpaid);
        PaymentWidgetModel vm;
        QVERIFY(!vm.paid());
        QVERIFY(await(vm.printTask()));
        QCOMPARE(prompts->requests, 0);
        // Compares the total count, not just the print requests, so any other call to the local
        // service would fail this too.
        QCOMPARE(local->count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPaidViewPrint)
#include "tst_paidViewPrint.moc"
