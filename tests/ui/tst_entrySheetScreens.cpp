/*
 * Drives the entry sheets and list controls with simulated clicks and key presses and checks both
 * what the screen shows and what the caller gets back. One window, holding a date strip and two
 * pagers, is opened for the whole case, and the sheets appear over it. A test usually starts a
 * sheet, which returns a task at once, works its controls by object name, then awaits the task for
 * the answer. Network replies come from a fake service that the tests load before opening the
 * sheet that asks. State is reset before a test and overlays are closed after it, so a sheet left
 * open does not reach the next test.
 */
#include "fixedClock.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "imageActions.h"
#include "lang.h"
#include "returnHistory.h"
#include "screenHarness.h"
#include "svgIcons.h"
#include "testSupport.h"
#include "textEntrySheets.h"
#include "utils.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
// The handlers write to page.lastAction, which is how the C++ side learns what a control reported.
// They never change paging, so the first pager stays on page 7 however often it is clicked. The
// second pager covers an empty list, with 0 items and 0 pages.
const QByteArray windowQml = ScreenHarness::kitWindow(1000, 760, R"(
    Column {
        id: page
        objectName: "pagerPage"
        property string lastAction
        property var paging: ({ totalItems: 123, pageSize: 10, currentPage: 7, totalPages: 13 })
        x: 16
        y: 16
        width: 968
        spacing: 24

        DatePicker {
            objectName: "strip"
            width: parent.width
            startDate: DayStrip.today(3)
            initialSelectedDate: DayStrip.today(0)
            daysCount: 100
            onDateChange: day => page.lastAction = "day " + Qt.formatDate(day, "yyyy-MM-dd")
        }
        Pagination {
            width: parent.width
            paging: page.paging
            currentPage: page.paging.currentPage
            onPage: p => page.lastAction = "page " + p
            onPageSize: s => page.lastAction = "size " + s
        }
        Pagination {
            width: parent.width
            paging: ({ totalItems: 0, pageSize: 5, currentPage: 1, totalPages: 0 })
            currentPage: 1
        }
    }
)");

// The three icons share this picture, so the icon test tells them apart by object name and not by
// how they look.
const QByteArray svgPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24"><circle cx="12" cy="12" r="9" fill="#F4841A"/></svg>)";
} // namespace

// QObject has to be the first base, because moc expects that under multiple inheritance. QtTest
// runs the private slots as tests, apart from the four set-up and clean-up names, so helpers
// belong outside that section.
class TestEntrySheetsScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestEntrySheetsScreens()
        : ScreenHarness({.pictures = QStringLiteral("entry")})
    {
    }

private:
    // Served once in initTestCase and shared by the tests, which add their own replies to it.
    FakeMainService service;

    // Gives false both for an inactive button and for a missing one. A test that expects false
    // should therefore first wait for the sheet's field, so that the answer is about a sheet that
    // is open.
    bool saveActive() const
    {
        QQuickItem *button = find(QStringLiteral("sheetSave"));
        return button && button->property("isActive").toBool();
    }

    // The marker text makes a lost page show up in the QCOMPARE message instead of looking like an
    // action that was not reported.
    QString lastAction() const
    {
        QQuickItem *page = find(QStringLiteral("pagerPage"));
        return page ? page->property("lastAction").toString() : QStringLiteral("<missing page>");
    }

private:
    // The whole case runs at one instant; each test installs it again in its fresh state.
    std::unique_ptr<FixedClock> clock;

private slots:
    // Every test starts from a new application state.
    void init()
    {
        TestSupport::freshState();
        // QtTest calls initTestCase before the first init and skips the tests if it fails, so the
        // clock exists here.
        clock->install();
    }

    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(TestSupport::serve(service));
        // Made before the window opens, because the strip works out its start and selected dates
        // while the QML loads. The dates expected in pagerAndDayStrip follow from 1 March 2025.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2025, 3, 1), QTime(15, 30)));
        QVERIFY2(open(windowQml, QStringLiteral("tst_entrySheets")), qPrintable(failure()));
    }

    void cleanupTestCase()
    {
        // The window goes first so that nothing on screen outlives the fixed clock.
        closeWindow();
        clock.reset();
    }

    void cleanup()
    {
        // QtTest runs this after a failed test too. Some tests also call it themselves to dismiss
        // a sheet; a failure is then recorded, but QVERIFY returns from cleanup alone and the test
        // carries on.
        QVERIFY(closeOverlays());
    }

    void pagerAndDayStrip()
    {
        QVERIFY(waitFor(QStringLiteral("pagerPage_7")));
        // Page 7 of 13: pages 5 to 9, the highlight on 7.
        QVERIFY(find(QStringLiteral("pagerPage_5")));
        QVERIFY(find(QStringLiteral("pagerPage_9")));
        QVERIFY(!find(QStringLiteral("pagerPage_4")));
        QVERIFY(find(QStringLiteral("pagerPage_7")));
        // border is a grouped QML property with an object of its own, so its width takes two
        // reads.
        QCOMPARE(find(QStringLiteral("pagerPage_7"))->property("border").value<QObject *>()->property("width").toDouble(), 0.8);
        QVERIFY(find(QStringLiteral("pagerSummary")));
        QCOMPARE(find(QStringLiteral("pagerSummary"))->property("text").toString(), QStringLiteral("Page 7 of 13 (123 items)"));
        click(find(QStringLiteral("pagerPage_9")));
        QCOMPARE(lastAction(), QStringLiteral("page 9"));
        // The arrows use the same signal as the numbered pages but send codes: -1 for previous and
        // -2 for next, not 6 and 8. A handler has to turn them into a page itself.
        click(find(QStringLiteral("pagerPrevious")));
        QCOMPARE(lastAction(), QStringLiteral("page -1"));
        click(find(QStringLiteral("pagerNext")));
        QCOMPARE(lastAction(), QStringLiteral("page -2"));
        click(find(QStringLiteral("pagerSize")));
        QQuickItem *fifty = waitFor(QStringLiteral("pagerSizeChoice_50"));
        QVERIFY(fifty);
        save(QStringLiteral("pager-sizes"));
        click(fifty);
        QCOMPARE(lastAction(), QStringLiteral("size 50"));

        // The strip starts three days ahead at the right end: today (selected) is the fourth cell.
        QQuickItem *today = find(QStringLiteral("dateCell_3"));
        QVERIFY(today);
        QVERIFY(today->property("isSelected").toBool());
        QVERIFY(find(QStringLiteral("dateCell_0")));
        QVERIFY(find(QStringLiteral("dateCell_0"))->x() > today->x());
        click(find(QStringLiteral("dateCell_5")));
        // Cells count backwards from the start date: cell 0 is 4 March, cell 3 is 1 March, and
        // cell 5 is 27 February.
        QCOMPARE(lastAction(), QStringLiteral("day 2025-02-27"));
        QVERIFY(find(QStringLiteral("dateCell_5")));
        QVERIFY(find(QStringLiteral("dateCell_5"))->property("isSelected").toBool());
        QVERIFY(!today->property("isSelected").toBool());
        save(QStringLiteral("pager-strip"));
    }

    void textFieldSheetSavesTheText()
    {
        TextFieldModalOptions options;
        // With this option a leading zero is refused, so the 0 key below leaves the field empty,
        // while the zeros inside 1500 are accepted.
        options.isNotZero = true;
        options.subTitle = QStringLiteral("Бүтээгдэхүүний үнэ");
        auto task = textFieldModal(QStringLiteral("Үнэ"), QStringLiteral("Үнэ"), options);
        QQuickItem *field = waitFor(QStringLiteral("textFieldSheetField"));
        QVERIFY(field);
        QVERIFY(waitSettled());
        // Key events go to the window and from there to the focused item, so typing before the
        // field has focus would be lost.
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(!saveActive());
        QTest::keyClick(window, Qt::Key_0);
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(!saveActive());
        type(QStringLiteral("1500"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("1500"));
        QVERIFY(saveActive());
        QVERIFY(find(QStringLiteral("sheetSave")));
        QCOMPARE(find(QStringLiteral("sheetSave"))->property("title").toString(), Lang::get(QStringLiteral("save")).toUpper());
        save(QStringLiteral("text-field"));
        click(find(QStringLiteral("textFieldClear")));
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(!saveActive());
        type(QStringLiteral("2500"));
        click(find(QStringLiteral("sheetSave")));
        // The result has two layers: the outer one is empty if the task did not finish within 3000
        // ms, the inner one if the sheet gave no text.
        const auto text = await(std::move(task), 3000);
        QVERIFY(text.has_value());
        QCOMPARE(text->value_or(QString()), QStringLiteral("2500"));
    }

    void textFieldSheetHidesAPassword()
    {
        TextFieldModalOptions options;
        options.secure = true;
        options.buttonText = QStringLiteral("ХАДГАЛАХ");
        auto task = textFieldModal(QStringLiteral("Нууц үг"), QStringLiteral("Нууц үг"), options);
        QQuickItem *field = waitFor(QStringLiteral("textFieldSheetField"));
        QVERIFY(field);
        QVERIFY(waitSettled());
        type(QStringLiteral("s3cret"));
        QCOMPARE(field->property("echoMode").toInt(), 2); // TextInput.Password
        // displayText is what the field draws, while text still holds the typed characters.
        QVERIFY(field->property("displayText").toString() != QStringLiteral("s3cret"));
        QVERIFY(find(QStringLiteral("sheetSave")));
        QCOMPARE(find(QStringLiteral("sheetSave"))->property("title").toString(), QStringLiteral("ХАДГАЛАХ"));
        save(QStringLiteral("text-secure"));
        // Return submits the sheet just as the save button does.
        QTest::keyClick(window, Qt::Key_Return);
        // Both layers collapse to an empty string here, so a timeout and a dismissal each fail the
        // comparison.
        QCOMPARE(await(std::move(task), 3000).value_or(std::nullopt).value_or(QString()), QStringLiteral("s3cret"));

        // Dismissed: none.
        task = textFieldModal(QStringLiteral("Нэр"), QStringLiteral("Нэр"));
        QVERIFY(waitFor(QStringLiteral("textFieldSheetField")));
        // Closing the overlays counts as dismissing the sheet, so the task finishes with an empty
        // answer instead of timing out.
        cleanup();
        const auto none = await(std::move(task), 3000);
        QVERIFY(none.has_value() && !none->has_value());
    }

    void emailSheetWaitsForAChange()
    {
        auto task = textFieldEmailModal(QStringLiteral("И-мэйл"), QStringLiteral("bat@vurn.mn"), QStringLiteral("И-мэйл хаяг"));
        QQuickItem *field = waitFor(QStringLiteral("emailField"));
        QVERIFY(field);
        QVERIFY(waitSettled());
        // A valid address opens with save disabled; a cursor move enables it.
        QVERIFY(!saveActive());
        QTest::keyClick(window, Qt::Key_Home);
        QVERIFY(saveActive());
        // Home left the cursor at the start, where Backspace deletes nothing. From the end, two
        // presses leave "bat@vurn.", which is not a valid address.
        QTest::keyClick(window, Qt::Key_End);
        QTest::keyClick(window, Qt::Key_Backspace);
        QTest::keyClick(window, Qt::Key_Backspace);
        QVERIFY(!saveActive());
        save(QStringLiteral("email-invalid"));
        type(QStringLiteral("mn"));
        // The text equals the original address again, yet save is active: once the field has been
        // touched, validity decides.
        QVERIFY(saveActive());
        click(find(QStringLiteral("sheetSave")));
        QCOMPARE(await(std::move(task), 3000).value_or(std::nullopt).value_or(QString()), QStringLiteral("bat@vurn.mn"));
    }

    void tableNoSheetChangesTheTable()
    {
        // Replies queued for one path are used in order, so the first save fails and the second
        // succeeds.
        service.script("GET", QStringLiteral("member/sale/update/tableNo"), FakeReply::failure(QStringLiteral("Ширээ завгүй")));
        service.script("GET", QStringLiteral("member/sale/update/tableNo"), FakeReply::envelope());
        auto task = saleNoChange(QStringLiteral("4"), QStringLiteral("sale-1"));
        QQuickItem *field = waitFor(QStringLiteral("tableNoField"));
        QVERIFY(field);
        QVERIFY(waitSettled());
        QCOMPARE(field->property("text").toString(), QStringLiteral("4"));
        QVERIFY(!saveActive());
        QTest::keyClick(window, Qt::Key_Backspace);
        QVERIFY(!saveActive());
        type(QStringLiteral("123"));
        // The field holds at most two characters, so the 3 is dropped.
        QCOMPARE(field->property("text").toString(), QStringLiteral("12"));
        QVERIFY(saveActive());
        save(QStringLiteral("table-no"));

        // A failure shows the message and keeps the sheet.
        click(find(QStringLiteral("sheetSave")));
        QQuickItem *info = waitFor(QStringLiteral("infoButton"));
        QVERIFY(info);
        save(QStringLiteral("table-no-failure"));
        click(info);
        // Both dialogs use the same button name. The first must be gone before the second save, or
        // the later wait could find the old button.
        QTRY_VERIFY(!shown(QStringLiteral("infoButton")));
        QVERIFY(waitSettled());
        QVERIFY(find(QStringLiteral("tableNoField")));

        // Success: the info dialog's button closes the sheet with "refresh".
        click(find(QStringLiteral("sheetSave")));
        // The count includes the failed request, so 2 means that the second save has reached the
        // service.
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(QStringLiteral("member/sale/update/tableNo")).size(), 2, 3000);
        QVERIFY(waitFor(QStringLiteral("infoButton")));
        QVERIFY(waitSettled());
        click(waitFor(QStringLiteral("infoButton")));
        const auto closed = await(std::move(task), 3000);
        QVERIFY(closed && *closed);
        QVERIFY((*closed)->changedOnService);
        // last() is the latest request, so this holds as long as closing the sheet sends nothing
        // further.
        QCOMPARE(service.last().queryValue(QStringLiteral("tableNo")), QStringLiteral("12"));
    }

    void returnHistoryShowsTheLines()
    {
        QList<MemberSaleItem> items;
        // The times are deliberately out of order: the second line, at 09:30, has to come out as
        // the first row, with quantity 2 and 7500 × 2 = 15,000.
        const QStringList times{QStringLiteral("10:05"), QStringLiteral("09:30"), QStringLiteral("11:00")};
        for (int i = 0; i < times.size(); ++i) {
            MemberSaleItem item;
            item.itemName = QStringLiteral("Бууз %1").arg(i + 1);
            item.date = QDateTime(QDate(2025, 3, 1), QTime::fromString(times.at(i), QStringLiteral("HH:mm")));
            item.qty = i + 1;
            item.priceTotal = 7500.0 * (i + 1);
            items << item;
        }
        auto task = returnItemDetail(items);
        QQuickItem *first = waitFor(QStringLiteral("returnRow_0"));
        QVERIFY(first);
        QVERIFY(find(QStringLiteral("tileSubTitle"), first));
        QCOMPARE(find(QStringLiteral("tileSubTitle"), first)->property("text").toString(), QStringLiteral("2025-03-01 09:30"));
        QVERIFY(find(QStringLiteral("returnRowEnd"), first));
        QCOMPARE(find(QStringLiteral("returnRowEnd"), first)->property("text").toString(), QStringLiteral("2ш | 15,000₮"));
        // The sheet sorts the caller's own list: "Бууз 1" was added first, but "Бууз 2" now leads
        // it.
        QCOMPARE(items.first().itemName, QStringLiteral("Бууз 2"));
        save(QStringLiteral("return-history"));
        cleanup();
        QVERIFY(await(std::move(task), 3000));
    }

    void imageActionSheetAnswers()
    {
        auto task = showImageActionSheet();
        QVERIFY(waitFor(QStringLiteral("imageAction_delete")));
        save(QStringLiteral("image-actions"));
        click(find(QStringLiteral("imageAction_delete")));
        const auto chosen = await(std::move(task), 3000);
        QVERIFY(chosen.has_value() && *chosen == ImageAction::remove);

        // A tap outside: none.
        QVERIFY(waitNoOverlay());
        task = showImageActionSheet();
        QVERIFY(waitFor(QStringLiteral("imageAction_camera")));
        QVERIFY(waitSettled());
        // The point is near the window's top left corner, clear of the sheet once it has stopped
        // moving.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 20));
        const auto none = await(std::move(task), 3000);
        QVERIFY(none.has_value() && !none->has_value());
    }

    void iconPickerSearchesAndPicks()
    {
        // These handlers answer whenever a picture is asked for. They are set before the picker
        // opens, since the list it receives points back to these paths.
        service.on("GET", QStringLiteral("pictures/pizza.svg"), [](const RecordedRequest &) { return FakeReply::raw(200, svgPicture, "image/svg+xml"); });
        service.on("GET", QStringLiteral("pictures/apple.svg"), [](const RecordedRequest &) { return FakeReply::raw(200, svgPicture, "image/svg+xml"); });
        service.on("GET", QStringLiteral("pictures/cake.svg"), [](const RecordedRequest &) { return FakeReply::raw(200, svgPicture, "image/svg+xml"); });
        QJsonArray icons;
        for (const QString &name : {QStringLiteral("pizza"), QStringLiteral("apple"), QStringLiteral("cake")})
            icons.append(QJsonObject{{QStringLiteral("name"), name},
                                     {QStringLiteral("url"), service.baseUrl() + QStringLiteral("pictures/") + name + QStringLiteral(".svg")}});
        service.script("GET", QStringLiteral("svgs"), FakeReply::envelope(icons));

        auto task = svgIconsPicker();
        QVERIFY(waitFor(QStringLiteral("svgIcon_pizza.svg"), 5000));
        QVERIFY(find(QStringLiteral("svgIcon_apple.svg")));
        save(QStringLiteral("icons"));
        click(find(QStringLiteral("svgIconsSearch")));
        type(QStringLiteral("xq"));
        QVERIFY(waitFor(QStringLiteral("svgIconsEmpty")));
        save(QStringLiteral("icons-none"));
        // Removes the two letters of "xq" so that the next search starts from an empty field.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(window, Qt::Key_Backspace);
        // Capitals still find "pizza", so the search ignores case.
        type(QStringLiteral("PIZ"));
        QVERIFY(waitFor(QStringLiteral("svgIcon_pizza.svg")));
        QVERIFY(!find(QStringLiteral("svgIcon_apple.svg")));
        click(find(QStringLiteral("svgIcon_pizza.svg")));
        const auto picked = await(std::move(task), 3000);
        QVERIFY(picked.has_value() && picked->has_value());
        QCOMPARE((*picked)->name, QStringLiteral("pizza"));
    }
};

// Supplies main() with an application object. The moc file comes after the class because Q_OBJECT
// is used in a source file and the generated code needs the full definition.
QTEST_MAIN(TestEntrySheetsScreens)
#include "tst_entrySheetScreens.moc"
