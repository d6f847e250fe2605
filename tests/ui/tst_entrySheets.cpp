#include "fixedClock.h"
#include "datePicker.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "imageActions.h"
#include "lang.h"
#include "localZone.h"
#include "pagination.h"
#include "returnHistory.h"
#include "svgIcons.h"
#include "testSupport.h"
#include "textEntrySheets.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
// Answers every information dialog with a fixed answer (none is the dialog closed without its
// button) and records the texts.
class ScriptedDialogs final : public Dialogs
{
public:
    // Registers its own address, so the object has to outlive every dialog the code under test may
    // open. Tests keep it as a local declared before the entry that uses it.
    explicit ScriptedDialogs(DialogAnswer answer) : m_answer(answer) { Dialogs::install(this); }
    // Clears the registration instead of putting back an earlier one, so two of these must not be
    // nested: the inner one would leave the outer one uninstalled.
    ~ScriptedDialogs() override { Dialogs::install(nullptr); }
    QStringList infos;
    QCoro::Task<DialogAnswer> showInfoDialog(QString text) override
    {
        // The text is stored before the answer goes back, so whatever the caller does with the
        // answer, such as closing the sheet, happens with the text already in the list.
        infos << text;
        co_return m_answer;
    }
    // Not recorded, so the size of infos counts information dialogs alone.
    QCoro::Task<DialogAnswer> showYesNoDialog(QString) override { co_return DialogAnswer::none; }
    void showLoading(QString) override {}
    void closeLoading() override {}

private:
    DialogAnswer m_answer;
};

// Puts every line on the same day, so that only the time of day can decide an order. The time
// needs two-digit hours, as in 09:30.
MemberSaleItem returned(const QString &name, const QString &time)
{
    MemberSaleItem item;
    item.itemName = name;
    item.date = QDateTime(QDate(2025, 3, 14), QTime::fromString(time, QStringLiteral("HH:mm")));
    return item;
}

QJsonObject icon(const QString &name, const QString &url)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("url"), url}};
}

// Reduces icons to their labels so that one comparison checks both content and order. A label is
// the decoded last segment of the address: "svgs/Beer%20mug.svg" gives "Beer mug.svg", and an
// address ending in a slash gives an empty label.
QStringList labels(const QList<MyImage> &icons)
{
    QStringList out;
    for (const MyImage &i : icons)
        out << SvgIconsModel::iconLabel(i.url);
    return out;
}
} // namespace

// Qt Test finds the private slots by itself: a slot with the suffix _data fills the table for the
// slot of the same name, which then runs once per row. A slot added here becomes a test without
// any registration, so helpers belong in the namespace above.
class TestEntrySheets : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // Qt Test picks this slot by its name and runs it once, before the first init(), wherever it
    // stands in the class.
    void initTestCase() { TestSupport::isolate(); }

    // One-line text ---------------------------------------------------------------------------

    void textEntry_data()
    {
        QTest::addColumn<bool>("isNotZero");
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<bool>("initialSave");
        // Each edit is the whole text of the field after a change, not a single key. The column
        // "kept" is what must remain after the last edit.
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("empty opens disabled, a letter enables") << false << "" << "" << false << QStringList{"a"} << "a" << true;
        QTest::newRow("a text opens enabled") << false << "" << "Burger" << true << QStringList() << "Burger" << true;
        QTest::newRow("deleting everything disables") << false << "" << "ab" << true << QStringList{"a", ""} << "" << false;
        QTest::newRow("not zero: 0 is emptied") << true << "" << "" << false << QStringList{"0"} << "" << false;
        // The rule looks at the whole text, not at its first character: "0" alone is emptied,
        // while the next edit "05" is kept with its leading zero.
        QTest::newRow("not zero: 05 stays") << true << "" << "" << false << QStringList{"0", "05"} << "05" << true;
        QTest::newRow("not zero: 10 stays") << true << "" << "1" << true << QStringList{"10"} << "10" << true;
        QTest::newRow("zero allowed without the rule") << false << "" << "" << false << QStringList{"0"} << "0" << true;
        QTest::newRow("spaces are kept as typed") << false << "" << "" << false << QStringList{" x "} << " x " << true;
        // The allowed set is written as a character class. Characters outside it are dropped one
        // by one and the rest survives, so "1a2" becomes "12"; if nothing survives, save is
        // disabled as for an empty field.
        QTest::newRow("digits only") << false << "[0-9]" << "" << false << QStringList{"1a2"} << "12" << true;
        QTest::newRow("digits only, nothing left") << false << "[0-9]" << "" << false << QStringList{"ab"} << "" << false;
    }

    void textEntry()
    {
        QFETCH(bool, isNotZero);
        QFETCH(QString, allowed);
        QFETCH(QString, initial);
        QFETCH(bool, initialSave);
        QFETCH(QStringList, edits);
        QFETCH(QString, kept);
        QFETCH(bool, canSave);
        TextEntry entry;
        // The rules are set before open() and by property name. A renamed property has to be
        // renamed here too, because setProperty() with an unknown name only creates a dynamic
        // property and the rule would silently not apply.
        entry.setProperty("isNotZero", isNotZero);
        entry.setProperty("allowedCharacters", allowed);
        entry.open(initial);
        QCOMPARE(entry.canSave(), initialSave);
        // Starts from the opening text so that a row without edits still has something to compare.
        // For the row that deletes everything it goes from "ab" to "a" to the empty text.
        QString shown = initial;
        for (const QString &edit : edits)
            shown = entry.edited(edit);
        QCOMPARE(shown, kept);
        // The returned text is what the field should show and text() is what would be saved; the
        // two must not drift apart.
        QCOMPARE(entry.text(), kept);
        QCOMPARE(entry.canSave(), canSave);
        entry.clear();
        QCOMPARE(entry.text(), QString());
        QVERIFY(!entry.canSave());
    }

    void textFieldSheetProperties()
    {
        // The default button is the upper-cased "save"; a given title, colour and mask travel.
        QVariantMap p = TextEntrySheets::textFieldProperties(QStringLiteral("Нэр"), QStringLiteral("Бүлэг"), {});
        QCOMPARE(p.value(QStringLiteral("buttonText")).toString(), Lang::get(QStringLiteral("save")).toUpper());
        // Without a colour in the options the key is left out altogether, so the receiver can tell
        // "not given" from a colour.
        QVERIFY(!p.contains(QStringLiteral("buttonColor")));
        QVERIFY(!p.value(QStringLiteral("secure")).toBool());

        TextFieldModalOptions options;
        options.buttonText = QStringLiteral("Нэмэх");
        options.buttonColor = QColor(Qt::red);
        options.secure = true;
        options.mask = Utils::inputPhoneMask();
        p = TextEntrySheets::textFieldProperties(QStringLiteral("Нууц үг"), QStringLiteral("Нууц үг"), options);
        QCOMPARE(p.value(QStringLiteral("buttonText")).toString(), QStringLiteral("Нэмэх"));
        QCOMPARE(p.value(QStringLiteral("buttonColor")).value<QColor>(), QColor(Qt::red));
        QVERIFY(p.value(QStringLiteral("secure")).toBool());

        // The mask, carried to QML as text, masks the field exactly as the mask object itself does.
        TextEntry entry;
        // The mask travels as two texts, a pattern and a filter, and both are needed to rebuild
        // it. The expected value is computed with the mask object instead of being written out, so
        // the test still holds if the phone mask changes; the letter in the typed text gives the
        // filter something to act on.
        entry.setProperty("maskPattern", p.value(QStringLiteral("maskPattern")));
        entry.setProperty("maskFilter", p.value(QStringLiteral("maskFilter")));
        entry.open(QString());
        const QString typed = QStringLiteral("99a112233");
        QCOMPARE(entry.edited(typed), Utils::inputPhoneMask().apply(typed));
    }

    // E-mail ---------------------------------------------------------------------------------

    void email_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "bat@vurn.mn" << true;
        QTest::newRow("dotted local part and sub-domain") << "bat.dorj@mail.vurn.mn" << true;
        QTest::newRow("hyphen and digits in a label") << "a1@my-shop2.com" << true;
        // Quotes make the space legal in the local part; the same address without them is refused
        // further down.
        QTest::newRow("quoted local part") << "\"bat dorj\"@vurn.mn" << true;
        // An address in brackets needs exactly four groups of at most three digits: the rows below
        // refuse a fifth group and a group of four digits.
        QTest::newRow("bracketed address") << "bat@[192.168.1.10]" << true;
        QTest::newRow("no dot in the domain") << "bat@localhost" << false;
        // The last label needs at least two characters and, as the next row shows, no digits,
        // although digits and hyphens are fine in the labels before it.
        QTest::newRow("one-letter last label") << "bat@vurn.m" << false;
        QTest::newRow("digits in the last label") << "bat@vurn.m2" << false;
        QTest::newRow("no at sign") << "vurn.mn" << false;
        QTest::newRow("two at signs") << "a@b@vurn.mn" << false;
        QTest::newRow("space") << "bat dorj@vurn.mn" << false;
        QTest::newRow("leading dot") << ".bat@vurn.mn" << false;
        QTest::newRow("double dot") << "bat..dorj@vurn.mn" << false;
        QTest::newRow("five groups in brackets") << "bat@[1.2.3.4.5]" << false;
        QTest::newRow("four-digit group") << "bat@[1.2.3.1000]" << false;
        // In many pattern dialects a closing $ also matches just before a final line break. This
        // row demands that the check covers the text to its very end.
        QTest::newRow("trailing line break") << "bat@vurn.mn\n" << false;
        QTest::newRow("non-ASCII domain") << "bat@вурн.мн" << false;
        QTest::newRow("empty") << "" << false;
    }

    void email()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(EmailEntry::isEmail(text), valid);
    }

    void emailSaveFollowsTheField()
    {
        EmailEntry entry;
        // A valid address still opens with save disabled; the first change (a cursor move
        // reports the same text) enables it.
        entry.open(QStringLiteral("bat@vurn.mn"));
        QVERIFY(!entry.canSave());
        entry.fieldChanged(QStringLiteral("bat@vurn.mn"));
        QVERIFY(entry.canSave());
        entry.fieldChanged(QStringLiteral("bat@vurn"));
        QVERIFY(!entry.canSave());
        // Makes the field valid again first, so that clear() has an enabled save to switch off.
        entry.fieldChanged(QStringLiteral("bat@vurn.mn"));
        entry.clear();
        QVERIFY(!entry.canSave());
        QCOMPARE(entry.text(), QString());
    }

    // Table number ---------------------------------------------------------------------------

    void tableNoField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("one digit") << "7" << "7";
        QTest::newRow("two digits") << "12" << "12";
        // Only the surplus digit is lost, not the whole edit: "123" leaves "12", the first two
        // digits.
        QTest::newRow("a third is refused") << "123" << "12";
        QTest::newRow("letters are dropped") << "a5" << "5";
        QTest::newRow("emptied") << "" << "";
    }

    void tableNoField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TableNoEntry entry;
        entry.open(QStringLiteral("4"));
        // Opening with a number is not enough to save in the default mode; it takes an edit that
        // leaves at least one digit.
        QVERIFY(!entry.canSave());
        QCOMPARE(entry.edited(typed), kept);
        QCOMPARE(entry.canSave(), !kept.isEmpty());
    }

    void tableNoReturnsTheTextWithoutARequest()
    {
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        // Covers the two modes that hand the number back. With onlyReturn the opening text "4" can
        // be saved untouched; with changeTable save starts disabled, so the number is first edited
        // to "9".
        for (const bool onlyReturn : {true, false}) {
            TableNoEntry entry;
            entry.setProperty("orderId", QStringLiteral("sale-1"));
            entry.setProperty(onlyReturn ? "onlyReturn" : "changeTable", true);
            entry.open(QStringLiteral("4"));
            // Only a sheet that hands the number back starts enabled.
            QCOMPARE(entry.canSave(), onlyReturn);
            QSignalSpy finished(&entry, &TableNoEntry::finished);
            if (!onlyReturn)
                entry.edited(QStringLiteral("9"));
            entry.save();
            // Checked without running the event loop: in these modes save() has to emit the result
            // before it returns.
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.at(0).at(0).toString(), onlyReturn ? QStringLiteral("4") : QStringLiteral("9"));
        }
        // The fake service is set up only for this check, which proves that neither mode sent
        // anything.
        QCOMPARE(service.count(), 0);
    }

    void tableNoChangesTheOrder()
    {
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        // The reply is queued by method and path before save() asks for it. An envelope without
        // arguments plays the successful answer.
        service.script("GET", QStringLiteral("member/sale/update/tableNo"), FakeReply::envelope());
        ScriptedDialogs dialogs(DialogAnswer::done);
        TableNoEntry entry;
        entry.setProperty("orderId", QStringLiteral("sale-1"));
        entry.open(QStringLiteral("4"));
        entry.edited(QStringLiteral("12"));
        // A spy records only what is emitted after its creation, so it has to exist before save().
        QSignalSpy finished(&entry, &TableNoEntry::finished);
        entry.save();
        // The reply needs the event loop, which has not run yet, so the request is still open here
        // and the entry must say so.
        QVERIFY(entry.busy());
        QVERIFY(finished.wait(3000));
        // After a change made through the service the result is the word "refresh", not the table
        // number that the other two modes return.
        QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("refresh"));
        QCOMPARE(dialogs.infos, QStringList{Lang::get(QStringLiteral("success"))});
        const RecordedRequest request = service.last();
        QCOMPARE(request.path, QStringLiteral("member/sale/update/tableNo"));
        // A list of pairs, so the order of the parameters is checked along with their values: id
        // first, then tableNo.
        const QList<QPair<QString, QString>> query{{QStringLiteral("id"), QStringLiteral("sale-1")},
                                                   {QStringLiteral("tableNo"), QStringLiteral("12")}};
        QCOMPARE(request.query, query);
        QVERIFY(!entry.busy());
    }

    void tableNoSuccessClosedWithoutTheButtonKeepsTheSheet()
    {
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        service.script("GET", QStringLiteral("member/sale/update/tableNo"), FakeReply::envelope());
        // The request succeeds, but the success dialog is closed without its button. Only the
        // answer "done" may finish the sheet.
        ScriptedDialogs dialogs(DialogAnswer::none);
        TableNoEntry entry;
        entry.open(QString());
        entry.edited(QStringLiteral("3"));
        QSignalSpy finished(&entry, &TableNoEntry::finished);
        entry.save();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.infos.size(), 1, 3000);
        // The dialog text is recorded before the rest of the save has dealt with the answer.
        // Running the pending events gives a wrong finished signal the chance to appear before it
        // is counted.
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0);
    }

    void tableNoFailureShowsTheMessageAndStaysOpen()
    {
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        // Two replies for the same path are used up in order: the first save gets a refusal with a
        // message of its own, the second a bare server error whose body is not an envelope.
        service.script("GET", QStringLiteral("member/sale/update/tableNo"), FakeReply::failure(QStringLiteral("Ширээ завгүй")));
        service.script("GET", QStringLiteral("member/sale/update/tableNo"), FakeReply::raw(500, "oops"));
        ScriptedDialogs dialogs(DialogAnswer::done);
        TableNoEntry entry;
        entry.setProperty("orderId", QStringLiteral("sale-1"));
        entry.open(QStringLiteral("4"));
        entry.edited(QStringLiteral("5"));
        QSignalSpy finished(&entry, &TableNoEntry::finished);
        entry.save();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.infos.size(), 1, 3000);
        QCOMPARE(dialogs.infos.at(0), QStringLiteral("Ширээ завгүй"));
        // The text is kept and save can be pressed again.
        QVERIFY(!entry.busy());
        // Save has to be enabled again without a new edit, otherwise the second save() below could
        // not retry with the same number.
        QVERIFY(entry.canSave());
        QCOMPARE(entry.text(), QStringLiteral("5"));
        entry.save();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.infos.size(), 2, 3000);
        // A bare server error brings no message from the service, so the test asks only that some
        // text is shown.
        QVERIFY(!dialogs.infos.at(1).isEmpty());
        QCOMPARE(service.requestsTo(QStringLiteral("member/sale/update/tableNo")).size(), 2);
        // Both dialogs were answered with "done", so this also shows that the button closes the
        // sheet after a success alone.
        QCOMPARE(finished.size(), 0);
    }

    void tableNoDropsAReplyAfterTheSheetClosed()
    {
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        FakeReply slow = FakeReply::envelope();
        // Long enough for the entry to be deleted before the answer arrives. The wait at the end
        // of the test has to stay longer than this delay, or the late answer would come after the
        // check.
        slow.delayMs = 100;
        service.script("GET", QStringLiteral("member/sale/update/tableNo"), slow);
        ScriptedDialogs dialogs(DialogAnswer::done);
        // Created on the heap so that the test can destroy it in the middle of a request, as
        // closing the sheet does.
        auto *entry = new TableNoEntry;
        entry->setProperty("orderId", QStringLiteral("S8"));
        entry->open(QString());
        entry->edited(QStringLiteral("8"));
        entry->save();
        delete entry;
        // The request still reaches the service after the entry is gone; waiting for it makes sure
        // that there is a late answer to drop.
        QTRY_COMPARE_WITH_TIMEOUT(service.count(), 1, 3000);
        // No dialog may follow the late answer: the bounded wait gives one the time to show.
        QTest::qWait(200);
        QCOMPARE(dialogs.infos.size(), 0);
    }

    // Pager ----------------------------------------------------------------------------------

    void pageButtonWidth_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("width");
        // Up to three digits the width stays at 40, then each further digit adds 8: 1000 gives 48
        // and 10000 gives 56. The rows sit on both sides of each step.
        QTest::newRow("1") << 1 << 40.0;
        QTest::newRow("999") << 999 << 40.0;
        QTest::newRow("1000") << 1000 << 48.0;
        QTest::newRow("9999") << 9999 << 48.0;
        QTest::newRow("10000") << 10000 << 56.0;
    }

    void pageButtonWidth()
    {
        QFETCH(int, page);
        QFETCH(double, width);
        QCOMPARE(Pager::pageButtonWidth(page), width);
    }

    void pagerWindowAndSummary()
    {
        // No pages at all still yields one button, for page 1.
        QCOMPARE(Pager::pages(1, 0), QVariantList{1});
        // A current page beyond the end is pulled back into range: page 12 of 3 shows 1 to 3.
        QCOMPARE(Pager::pages(12, 3), (QVariantList{1, 2, 3}));
        // Away from the ends the window is five pages with the current one in the middle, so page
        // 7 gives 5 to 9.
        QCOMPARE(Pager::pages(7, 20), (QVariantList{5, 6, 7, 8, 9}));
        QCOMPARE(Pager::summary(2, 5, 23), QStringLiteral("Page 2 of 5 (23 items)"));
        // Unlike the row of buttons, the summary does not round zero pages up to one.
        QCOMPARE(Pager::summary(1, 0, 0), QStringLiteral("Page 1 of 0 (0 items)"));
        QCOMPARE(Pager::defaultPageSizes(), (QStringList{"5", "10", "20", "50", "100"}));
    }

    void pagerOwner_data()
    {
        // The answer is a page number when positive, -1 for the previous page and -2 for the next
        // one.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("page"); // 0: nothing to reload
        QTest::newRow("previous on page 1") << -1 << 1 << 5 << 0;
        QTest::newRow("previous") << -1 << 3 << 5 << 2;
        QTest::newRow("next on the last page") << -2 << 5 << 5 << 0;
        QTest::newRow("next") << -2 << 3 << 5 << 4;
        QTest::newRow("next without pages") << -2 << 1 << 0 << 0;
        QTest::newRow("the current page") << 3 << 3 << 5 << 0;
        QTest::newRow("another page") << 5 << 3 << 5 << 5;
    }

    void pagerOwner()
    {
        QFETCH(int, answer);
        QFETCH(int, current);
        QFETCH(int, total);
        QFETCH(int, page);
        Paging paging;
        paging.currentPage = current;
        paging.totalPages = total;
        // The return value tells the owner whether to reload. It is false for a step past either
        // end and for the page already shown, and then the current page must stay as it was.
        QCOMPARE(Pager::applyPage(paging, answer), page != 0);
        QCOMPARE(paging.currentPage, page != 0 ? page : current);
    }

    void pagerPageSize()
    {
        Paging paging;
        paging.pageSize = 10;
        paging.currentPage = 4;
        // Choosing the size already in use changes nothing, so the reader stays on page 4.
        QVERIFY(!Pager::applyPageSize(paging, QStringLiteral("10")));
        QCOMPARE(paging.currentPage, 4);
        QVERIFY(Pager::applyPageSize(paging, QStringLiteral("50")));
        QCOMPARE(paging.pageSize, 50);
        // A new size goes back to the first page because page numbers change their meaning: page 4
        // holds items 31 to 40 at ten a page, but 151 to 200 at fifty.
        QCOMPARE(paging.currentPage, 1);
        // The size arrives as text, so a text that is no number has to be refused.
        QVERIFY(!Pager::applyPageSize(paging, QStringLiteral("x")));
    }

    // Day strip ------------------------------------------------------------------------------

    void dayStripOrderAndSelection()
    {
        // Has to come before today() is called, which counts from this clock: three days on from 1
        // March is 4 March.
        FixedClock clock(QDateTime(QDate(2025, 3, 1), QTime(15, 30)));
        DateStripModel strip;
        // Watches the model's signals from here on and fails the test if a change breaks the rules
        // of Qt's item models. It is declared after the strip so that it is destroyed first.
        QAbstractItemModelTester tester(&strip, QAbstractItemModelTester::FailureReportingMode::QtTest);
        strip.setStartDate(DateStripModel::today(3));
        strip.setDaysCount(100);
        // Selected at another time of today: the calendar day decides.
        strip.setSelectedDate(QDateTime(QDate(2025, 3, 1), QTime(0, 1)));
        QCOMPARE(strip.rowCount(), 100);
        // Cell 0 is the start (the right end); today is the fourth cell from the right, and
        // the days run back over the month's end.
        QCOMPARE(strip.data(strip.index(0), DateStripModel::DateRole).toDateTime().date(), QDate(2025, 3, 4));
        QCOMPARE(strip.data(strip.index(3), DateStripModel::DateRole).toDateTime().date(), QDate(2025, 3, 1));
        QCOMPARE(strip.data(strip.index(4), DateStripModel::DateRole).toDateTime().date(), QDate(2025, 2, 28));
        // Ninety-nine days back from 4 March 2025, which crosses the turn of the year as well.
        QCOMPARE(strip.data(strip.index(99), DateStripModel::DateRole).toDateTime().date(), QDate(2024, 11, 25));
        QCOMPARE(strip.selectedIndex(), 3);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(strip.data(strip.index(i), DateStripModel::SelectedRole).toBool(), i == 3);
        QCOMPARE(strip.data(strip.index(3), DateStripModel::DayRole).toString(), QStringLiteral("1"));

        // A tap tells the owner the day at midnight, then selects it; the selected day again too.
        QSignalSpy chosen(&strip, &DateStripModel::dateChosen);
        strip.choose(5);
        strip.choose(5);
        QCOMPARE(chosen.size(), 2);
        // Five days back from 4 March. The second signal is read, the one for the tap on a day
        // that was already selected.
        QCOMPARE(chosen.at(1).at(0).toDateTime(), QDateTime(QDate(2025, 2, 27), QTime(0, 0)));
        QCOMPARE(strip.selectedIndex(), 5);
        QVERIFY(!strip.data(strip.index(3), DateStripModel::SelectedRole).toBool());
        QVERIFY(strip.data(strip.index(5), DateStripModel::SelectedRole).toBool());
    }

    // Chile moves its clocks from 00:00 to 01:00 on 2027-09-05: that cell and a tap on it give the
    // day's first moment.
    void dayStripDayWithoutMidnight()
    {
        // Set before any local time is built, because the dates below are read in the local zone.
        const LocalZone santiago("America/Santiago");
        FixedClock clock(QDateTime(QDate(2027, 9, 6), QTime(12, 0)));
        DateStripModel strip;
        strip.setStartDate(DateStripModel::today(0));
        strip.setDaysCount(3);
        // Cell 1 is one day back from 6 September. Midnight does not exist on that day, so 01:00
        // is the earliest time the cell can carry.
        const QDateTime first(QDate(2027, 9, 5), QTime(1, 0));
        QCOMPARE(strip.data(strip.index(1), DateStripModel::DateRole).toDateTime(), first);
        QSignalSpy chosen(&strip, &DateStripModel::dateChosen);
        strip.choose(1);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toDateTime(), first);
        QCOMPARE(strip.selectedIndex(), 1);
    }

    void dayStripSameDay_data()
    {
        QTest::addColumn<QDateTime>("a");
        QTest::addColumn<QDateTime>("b");
        QTest::addColumn<bool>("same");
        const QDate day(2025, 3, 1);
        QTest::newRow("midnight and evening") << QDateTime(day, QTime(0, 0)) << QDateTime(day, QTime(23, 59)) << true;
        // Closeness in time does not count: one minute apart, yet two calendar days.
        QTest::newRow("a minute apart over midnight") << QDateTime(day, QTime(23, 59)) << QDateTime(day.addDays(1), QTime(0, 0)) << false;
        // Guards against comparing only the day and the month.
        QTest::newRow("same day a year apart") << QDateTime(day, QTime(9, 0)) << QDateTime(day.addYears(1), QTime(9, 0)) << false;
        // An invalid date has no day and matches nothing.
        QTest::newRow("invalid") << QDateTime() << QDateTime(day, QTime(9, 0)) << false;
    }

    void dayStripSameDay()
    {
        QFETCH(QDateTime, a);
        QFETCH(QDateTime, b);
        QFETCH(bool, same);
        QCOMPARE(DateStripModel::sameDay(a, b), same);
    }

    void dayStripNamesFollowTheLanguage()
    {
        DateStripModel strip;
        strip.setStartDate(QDateTime(QDate(2025, 1, 6), QTime(12, 0))); // a Monday
        strip.setDaysCount(1);
        const QString saved = Utils::state().langCode();
        // The strip is neither rebuilt nor given a new date between the two languages, so the
        // names have to be looked up on each read and not stored with the cells.
        Utils::state().setLangCode(QStringLiteral("en"));
        QCOMPARE(strip.data(strip.index(0), DateStripModel::MonthRole).toString(), QStringLiteral("JAN"));
        QCOMPARE(strip.data(strip.index(0), DateStripModel::WeekdayRole).toString(), QStringLiteral("MON"));
        Utils::state().setLangCode(QStringLiteral("mn"));
        QCOMPARE(strip.data(strip.index(0), DateStripModel::WeekdayRole).toString(), QStringLiteral("ДА"));
        QVERIFY(strip.data(strip.index(0), DateStripModel::MonthRole).toString() != QStringLiteral("JAN"));
        // The language belongs to the shared application state, so the earlier code is put back.
        Utils::state().setLangCode(saved);
    }

    // Return history -------------------------------------------------------------------------

    void returnHistorySortsTheCallersLines()
    {
        QList<MemberSaleItem> items{returned(QStringLiteral("Цай"), QStringLiteral("10:05")),
                                    returned(QStringLiteral("Бууз"), QStringLiteral("09:30")),
                                    returned(QStringLiteral("Хуушуур"), QStringLiteral("11:00"))};
        // Without a window the sheet closes at once; the caller's list is sorted.
        QVERIFY(await(returnItemDetail(items), 3000));
        QStringList names;
        for (const MemberSaleItem &i : items)
            names << i.itemName;
        // The order by time, 09:30, 10:05 and 11:00. Sorting by name would put Хуушуур before Цай,
        // so the two orders cannot be confused.
        QCOMPARE(names, (QStringList{"Бууз", "Цай", "Хуушуур"}));
        const QVariantList rows = ReturnHistory::rows(items);
        QCOMPARE(rows.at(0).toMap().value(QStringLiteral("subTitle")).toString(), QStringLiteral("2025-03-14 09:30"));
    }

    void returnHistoryRow()
    {
        MemberSaleItem item = returned(QStringLiteral("Бууз"), QStringLiteral("09:30"));
        item.qty = 2;
        item.priceTotal = 15000;
        // Whole numbers are shown without decimals and thousands get a comma; a fraction, as in
        // the second case, is kept.
        QCOMPARE(ReturnHistory::trailingText(item), QStringLiteral("2ш | 15,000₮"));
        item.qty = 1.5;
        item.priceTotal = 1234.5;
        QCOMPARE(ReturnHistory::trailingText(item), QStringLiteral("1.5ш | 1,234.5₮"));
        // The two results are 60% and about 84% of the given width, so no single ratio can stand
        // in for the calculation.
        QCOMPARE(ReturnHistory::rowWidth(1000), 600.0);
        QCOMPARE(ReturnHistory::rowWidth(600), 506.0);
    }

    // Image actions --------------------------------------------------------------------------

    void imageActions()
    {
        const QVariantList actions = ImageActions::actions();
        QStringList titles, answers;
        for (const QVariant &a : actions) {
            titles << a.toMap().value(QStringLiteral("title")).toString();
            answers << a.toMap().value(QStringLiteral("answer")).toString();
        }
        // Titles and answers are compared by position, so a new action has to be added at the same
        // place in both lists.
        QCOMPARE(titles, (QStringList{Lang::get(QStringLiteral("take_picture")), Lang::get(QStringLiteral("choose_picture")),
                                      QStringLiteral("Drive сонгох"), QStringLiteral("Зураг устгах")}));
        QCOMPARE(answers, (QStringList{"camera", "gallery", "drive", "delete"}));
        // The answer "delete" maps to an enumerator of another name, since delete is a keyword in
        // C++.
        QVERIFY(ImageActions::fromAnswer(QStringLiteral("delete")) == ImageAction::remove);
        QVERIFY(!ImageActions::fromAnswer(QString()));
        QVERIFY(ImageActions::sourceOf(ImageAction::camera) == ImageSource::camera);
        QVERIFY(ImageActions::sourceOf(ImageAction::gallery) == ImageSource::gallery);
        // Drive is an action without an image source, so a caller has to handle the empty result.
        QVERIFY(!ImageActions::sourceOf(ImageAction::drive));
        // Dismissed (no window): none.
        const auto none = await(showImageActionSheet(), 3000);
        // The outer optional tells whether the sheet finished in time, the inner one whether an
        // action was chosen. Both are checked so that a timeout cannot pass for a dismissal.
        QVERIFY(none.has_value() && !none->has_value());
    }

    // Icon picker ----------------------------------------------------------------------------

    void iconSortAndFilter()
    {
        // The folders would give another order than the file names, and the list holds capitals,
        // an escaped space and an address without a file name.
        QList<MyImage> icons;
        for (const QString &url : {QStringLiteral("https://cdn.test/svgs/Pizza.svg"), QStringLiteral("https://cdn.test/a/burger.svg"),
                                   QStringLiteral("https://cdn.test/z/apple.svg"), QStringLiteral("https://cdn.test/svgs/Beer%20mug.svg"),
                                   QStringLiteral("https://cdn.test/svgs/")}) {
            MyImage i;
            i.url = url;
            icons << i;
        }
        const QList<MyImage> sorted = SvgIconsModel::sorted(icons);
        // By the lower-cased last segment only, whatever the folders.
        QCOMPARE(labels(sorted), (QStringList{"", "apple.svg", "Beer mug.svg", "burger.svg", "Pizza.svg"}));
        QCOMPARE(labels(SvgIconsModel::filtered(sorted, QStringLiteral("B"))), (QStringList{"Beer mug.svg", "burger.svg"}));
        QCOMPARE(labels(SvgIconsModel::filtered(sorted, QStringLiteral("PIZ"))), QStringList{"Pizza.svg"});
        // An empty search keeps every icon, the one with the empty label included.
        QCOMPARE(SvgIconsModel::filtered(sorted, QString()).size(), 5);
        QVERIFY(SvgIconsModel::filtered(sorted, QStringLiteral("sushi")).isEmpty());
    }

    void iconPickerLoadsSearchesAndKeepsItsListOnFailure()
    {
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        // Sent out of alphabetical order, so that the sorted result below can only come from the
        // picker.
        const QJsonArray data{icon(QStringLiteral("Pizza"), QStringLiteral("https://cdn.test/Pizza.svg")),
                              icon(QStringLiteral("Apple"), QStringLiteral("https://cdn.test/apple.svg")),
                              icon(QStringLiteral("Cake"), QStringLiteral("https://cdn.test/cake.svg"))};
        service.script("GET", QStringLiteral("svgs"), FakeReply::envelope(data));
        service.script("GET", QStringLiteral("svgs"), FakeReply::failure(QStringLiteral("down")));

        SvgIconsModel picker;
        picker.setSearchText(QStringLiteral("a"));
        picker.refresh();
        QTRY_COMPARE(service.requestsTo(QStringLiteral("svgs")).size(), 1);
        // The request reaching the service is not the end of the load; the list is ready once busy
        // has dropped.
        QTRY_VERIFY(!picker.busy());
        QVERIFY(picker.error().isEmpty());
        QCOMPARE(service.last().path, QStringLiteral("svgs"));
        // The load ignores the search text until it changes.
        QCOMPARE(labels(picker.shownIcons()), (QStringList{"apple.svg", "cake.svg", "Pizza.svg"}));
        picker.setSearchText(QStringLiteral("XQ"));
        QVERIFY(picker.icons().isEmpty());
        picker.setSearchText(QStringLiteral("p"));
        // The search matches anywhere in the label: "p" finds apple.svg in its middle and
        // Pizza.svg at its start.
        QCOMPARE(labels(picker.shownIcons()), (QStringList{"apple.svg", "Pizza.svg"}));
        picker.setSearchText(QString());
        QCOMPARE(picker.shownIcons().size(), 3);

        // A failed load keeps the list.
        picker.refresh();
        QVERIFY(picker.busy());
        QTRY_VERIFY(!picker.busy());
        QCOMPARE(picker.shownIcons().size(), 3);
        QCOMPARE(picker.error(), QStringLiteral("down"));

        // The answer carries the icon.
        const auto chosen = svgIconFromAnswer(picker.answerFor(2));
        // The index counts in the sorted list on show, so 2 is Pizza although the service sent it
        // first.
        QVERIFY(chosen);
        QCOMPARE(chosen->name, QStringLiteral("Pizza"));
        QCOMPARE(chosen->url, QStringLiteral("https://cdn.test/Pizza.svg"));
        // One past the last icon gives an empty answer, which the next check turns into "no icon".
        QCOMPARE(picker.answerFor(3), QString());
        QVERIFY(!svgIconFromAnswer(QString()));
    }
};

// Runs on a core application without a GUI, so there is no window and the sheets opened above
// close at once. The moc file has to be included below because the class with Q_OBJECT is declared
// in a source file.
QTEST_GUILESS_MAIN(TestEntrySheets)
#include "tst_entrySheets.moc"
