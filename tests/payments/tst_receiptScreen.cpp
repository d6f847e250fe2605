/*
 * Drives the receipt, status, sale, sort and date sheets in a real window and checks what each one
 * answers. A test calls the sheet's function, which returns a task, then waits for the sheet to
 * open, taps or types as a user would, and awaits the task for the outcome. The receipt sheet is
 * judged by the bill type and customer values left in the shared Utils state, the filter sheets by
 * the value their task yields. One window and one fake service serve the whole run, so state and
 * recorded requests are reset before each test.
 */
#include "ebarimtSheet.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "filterSheets.h"
#include "lang.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
// The size matters to later checks: the share is measured against the height of 900, and a centred
// 600 column starts at x = (1000 - 600) / 2 = 200.
const QByteArray windowQml = ScreenHarness::kitWindow(1000, 900, "");

// Decodes as UTF-8, which the Cyrillic names and key labels below need.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QJsonObject merchant(const QString &name)
{
    return QJsonObject{{s("found"), true}, {s("vatpayer"), true}, {s("citypayer"), false}, {s("name"), name}};
}
} // namespace

class TestReceipt : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestReceipt()
        : ScreenHarness({.pictures = s("receipt")})
    {
    }

private:
    MainServiceFixture service;

    // The tap area is looked up inside its row, because the rows share the object name tileTap.
    void tapRow(int index)
    {
        click(find(s("tileTap"), find(s("filterRow_%1").arg(index))));
    }

    QString fieldText() const { return textOf(s("registerField")); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        QVERIFY2(open(windowQml, s("tst_receipt")), qPrintable(failure()));
    }

    void cleanupTestCase()
    {
        closeWindow();
    }

    // The "before" values let a test tell a customer left untouched from one that was cleared to
    // empty.
    void init()
    {
        TestSupport::freshState();
        Utils::state().setEbarimtBillType(EbarimtType::person);
        Utils::state().setPosApiCustomerNo(s("before"));
        Utils::state().setPosApiCustomerName(s("before"));
        // Without this, requests of an earlier test would count towards the exact number checked
        // in the company test.
        service->clearRequests();
    }

    void cleanup()
    {
        QVERIFY(closeOverlays());
    }

    void ebarimtCompanyIsLookedUpAndConfirmed()
    {
        service->script("GET", s("merchant/info"), FakeReply::envelope(merchant(s("Ачит Тех ХХК"))));
        auto task = ebarimtModal(EbarimtType::company, s("99"));
        QVERIFY(waitOpened(s("ebarimtSheet")));
        QCOMPARE(fieldText(), s("99"));
        QVERIFY(find(s("ebarimtKeys")));
        QCOMPARE(find(s("ebarimtKeys"))->width(), 300.0);
        // Choosing the company segment again starts an empty number.
        click(find(s("segment_2")));
        QCOMPARE(fieldText(), s(""));
        press(s("1234567"));
        QCOMPARE(fieldText(), s("1234567"));
        QQuickItem *name = find(s("nameLine"));
        QVERIFY(name);
        QTRY_COMPARE(name->property("text").toString(), s("Ачит Тех ХХК"));
        QCOMPARE(name->property("fontWeight").toInt(), 700);
        // One request in all: neither the opening 99 nor the shorter beginnings of 1234567 may
        // have asked the service.
        QCOMPARE(service->requestsTo(s("merchant/info")).size(), 1);
        save(s("ebarimt-company"));
        click(find(s("ebarimtDone")));
        // The state is read only after the task has ended, since the sheet's caller finishes
        // asynchronously after the tap.
        QVERIFY(await(std::move(task), 3000));
        QCOMPARE(Utils::state().ebarimtBillType(), EbarimtType::company);
        QCOMPARE(Utils::state().posApiCustomerNo(), s("1234567"));
        QCOMPARE(Utils::state().posApiCustomerName(), s("Ачит Тех ХХК"));
    }

    void ebarimtIndividualTakesLettersThenDigits()
    {
        service->script("GET", s("merchant/info"), FakeReply::envelope(merchant(s("Дорж Бат"))));
        auto task = ebarimtModal(EbarimtType::vatPerson, std::nullopt);
        QVERIFY(waitOpened(s("ebarimtSheet")));
        QVERIFY(find(s("key_я")));
        QVERIFY(find(s("ebarimtKeys")));
        QCOMPARE(find(s("ebarimtKeys"))->width(), 600.0);
        QVERIFY(!find(s("key_backspace")));
        save(s("ebarimt-letters"));
        press(s("ав"));
        QCOMPARE(fieldText(), s("АВ"));
        // Two letters complete the prefix, so the letter keys give way to a keypad with a
        // backspace.
        QVERIFY(waitFor(s("key_backspace")));
        QVERIFY(!find(s("key_я")));
        // The rest typed with the keyboard into the focused field.
        for (const char c : QByteArray("12345x678"))
            QTest::keyClick(window, c);
        // The x is refused in the digit part, so 12345x678 leaves eight digits after the two
        // letters.
        QCOMPARE(fieldText(), s("АВ12345678"));
        QTRY_VERIFY(find(s("nameLine")));
        QTRY_COMPARE(find(s("nameLine"))->property("text").toString(), s("Дорж Бат"));
        QCOMPARE(service->requestsTo(s("merchant/info")).first().queryValue(s("regno")), s("АВ12345678"));
        save(s("ebarimt-individual"));

        // Dismissed: the values stay as they were.
        QVERIFY(closeOverlays());
        QVERIFY(await(std::move(task), 3000));
        QCOMPARE(Utils::state().posApiCustomerNo(), s("before"));
        QCOMPARE(Utils::state().posApiCustomerName(), s("before"));
    }

    void ebarimtCitizenConfirmsWithoutNumber()
    {
        // Opens with a company number already filled in, so the empty values at the end come from
        // switching to the citizen segment and confirming.
        auto task = ebarimtModal(EbarimtType::company, s("1234567"));
        QVERIFY(waitOpened(s("ebarimtSheet")));
        click(find(s("segment_1")));
        QVERIFY(!find(s("registerBlock")));
        save(s("ebarimt-citizen"));
        click(find(s("ebarimtDone")));
        QVERIFY(await(std::move(task), 3000));
        QCOMPARE(Utils::state().ebarimtBillType(), EbarimtType::person);
        QCOMPARE(Utils::state().posApiCustomerNo(), s(""));
        QCOMPARE(Utils::state().posApiCustomerName(), s(""));
    }

    void statusSheetMarksAndAnswers()
    {
        auto task = orderStatusFilterModal(5);
        QVERIFY(waitOpened(s("orderStatusFilterSheet")));
        QVERIFY(find(s("radioOn"), find(s("filterRow_5"))));
        QVERIFY(find(s("radioOff"), find(s("filterRow_3"))));
        QVERIFY(find(s("filterRow_4")));
        QVERIFY(find(s("tileTitle"), find(s("filterRow_4"))));
        QCOMPARE(find(s("tileTitle"), find(s("filterRow_4")))->property("text").toString(), Lang::get(s("under_payment")));
        // Eight rows of 60 under a 20 header: (480 + 20 + 16) / 900; a 600 column in the middle.
        QVERIFY(popupOf(s("orderStatusFilterSheet")));
        QVERIFY(qAbs(popupOf(s("orderStatusFilterSheet"))->property("share").toDouble() - 516.0 / 900.0) < 1e-9);
        QVERIFY(find(s("filterList")));
        QCOMPARE(find(s("filterList"))->x(), 200.0);
        save(s("status"));
        tapRow(3);
        // The outer optional is empty if the task timed out, the inner one if the sheet was
        // dismissed; both become -1, which is no row's position.
        QCOMPARE(await(std::move(task), 3000).value_or(std::nullopt).value_or(-1), 3);
    }

    void saleSheetAnswersAndDismisses()
    {
        auto task = saleFilterModal(2);
        QVERIFY(waitOpened(s("saleFilterSheet")));
        QVERIFY(find(s("radioOn"), find(s("filterRow_2"))));
        QVERIFY(find(s("tileLeading"), find(s("filterRow_0"))));
        save(s("sale"));
        tapRow(0);
        // Position 0 is a real answer and must not be confused with none, hence the fallback of
        // -1.
        QCOMPARE(await(std::move(task), 3000).value_or(std::nullopt).value_or(-1), 0);

        // The first sheet must be gone before the next opens, or a lookup by name could still find
        // its items.
        QVERIFY(waitNoOverlay());
        auto sort = productFilterModal(1);
        QVERIFY(waitOpened(s("productFilterSheet")));
        QVERIFY(find(s("modalTitle")));
        QCOMPARE(find(s("modalTitle"))->property("text").toString(), s("ЭРЭМБЛЭХ"));
        save(s("sort"));
        // A tap outside the sheet answers none.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(500, 40));
        const auto none = await(std::move(sort), 3000);
        // Both halves count: the task has to end, and its answer has to be empty. A time-out alone
        // would fail the first half.
        QVERIFY(none.has_value() && !none->has_value());
    }

    void dateSheetAnswersThePosition()
    {
        auto task = dateFilterModal(1);
        QVERIFY(waitOpened(s("dateFilterSheet")));
        QVERIFY(find(s("radioOn"), find(s("filterRow_1"))));
        QVERIFY(find(s("filterRow_8")));
        QVERIFY(find(s("tileTitle"), find(s("filterRow_8"))));
        QCOMPARE(find(s("tileTitle"), find(s("filterRow_8")))->property("text").toString(), Lang::get(s("prev_year")));
        save(s("date"));
        // Tapping the row that is already marked still answers its position and closes the task.
        tapRow(1);
        QCOMPARE(await(std::move(task), 3000).value_or(std::nullopt).value_or(-1), 1);
    }
};

// The Q_OBJECT class is declared in this source, so its generated moc code has to be included
// below the class.
QTEST_MAIN(TestReceipt)
#include "tst_receiptScreen.moc"
