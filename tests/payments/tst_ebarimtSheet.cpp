/*
 * Drives the e-receipt sheet's model without a window, against a fake main service that answers
 * the taxpayer look-up. A test opens the model with a type and number, then changes it by keys,
 * typed text or a segment choice. A number that becomes complete this way starts a request, and
 * the lookedUp signal marks its end. Confirming then writes the bill type, customer number and
 * customer name into the shared Utils state, which is where the tests read the outcome. That state
 * is reset before each test row, so a value left at "before" shows that nothing was written.
 */
#include "ebarimtSheet.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "lang.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

// A column of the current row as a value.
#define FETCHED(Type, name) (*static_cast<Type *>(QTest::qData(#name, ::qMetaTypeId<Type>())))

namespace {
// The literals hold Cyrillic text as UTF-8, so they are decoded here; the length and position
// checks then count letters, not bytes.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds the data part of a look-up answer. Just the found flag and the name vary between tests;
// the two payer flags stay fixed.
QJsonObject merchant(bool found, const QString &name)
{
    return QJsonObject{{s("found"), found}, {s("vatpayer"), true}, {s("citypayer"), false}, {s("name"), name}};
}

// The label that stands in the name line while no name is known. It is read at the call, so it
// follows the language set at that moment.
QString registerText()
{
    return Lang::get(s("register"));
}
} // namespace

// Types are passed as plain numbers in the data tables: 0 none, 1 person, 2 company, 3 individual
// (vatPerson), 4 foreign. The numbers 1 to 4 are also the segments.
class TestEbarimtSheet : public QObject
{
    Q_OBJECT

private:
    // Started and stopped around each test row. The tests compare absolute request counts, so
    // requests of one row must not carry over into the next.
    MainServiceFixture service;

    // Presses each character of the text as a key of the keypad.
    static void press(EbarimtSheetModel &model, const QString &keys)
    {
        // Splits the text into single characters, so a named key such as "backspace" can't be sent
        // this way; the tests call backspace() for that.
        for (const QChar c : keys)
            model.pressKey(QString(c));
    }

    // Waits for the reply to the look-up of a number; false when none came.
    static bool waitForReply(QSignalSpy &spy, int count = 1)
    {
        // The count is the total since the spy was made, not the number of new replies: a test
        // that looks up twice waits for 2 the second time. Each wait ends after five seconds.
        return spy.count() >= count || QTest::qWaitFor([&] { return spy.count() >= count; }, 5000);
    }

    QList<RecordedRequest> lookups() const { return service->requestsTo(s("merchant/info")); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
    }

    // Runs before each data row, not just once per test function.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        // Known starting values: a confirm that works replaces them, and one that is refused must
        // leave person and "before" in place.
        Utils::state().setEbarimtBillType(EbarimtType::person);
        Utils::state().setPosApiCustomerNo(s("before"));
        Utils::state().setPosApiCustomerName(s("before"));
    }

    void cleanup()
    {
        service.stop();
    }

    void opening_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("registerVisible");
        QTest::addColumn<bool>("companyField");
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<bool>("letterKeys");
        QTest::addColumn<bool>("confirmEnabled");

        // A person or a foreign customer needs no number, so the given one is not shown and
        // confirming is possible at once.
        QTest::newRow("person with a number") << 1 << s("1234567") << false << false << s("") << false << true;
        QTest::newRow("foreign") << 4 << s("") << false << false << s("") << false << true;
        // A complete number given at opening fills the field but has not been looked up, so it
        // can't be confirmed yet.
        QTest::newRow("complete company number") << 2 << s("1234567") << true << true << s("1234567") << false << false;
        // The individual's number is two letters and eight digits. The letter keys show until both
        // letters are there: an empty field and "А" get letters, "АБ12345678" gets digits.
        QTest::newRow("individual without number") << 3 << s("") << true << false << s("") << true << false;
        QTest::newRow("individual with one letter") << 3 << s("А") << true << false << s("А") << true << false;
        QTest::newRow("individual with number") << 3 << s("АБ12345678") << true << false << s("АБ12345678") << false << false;
        // With no type the field is visible but the given number is dropped, and the digit keys
        // show although the field is empty.
        QTest::newRow("none") << 0 << s("1234567") << true << false << s("") << false << false;
    }

    void opening()
    {
        QFETCH(int, type);
        QFETCH(QString, number);
        EbarimtSheetModel model;
        model.open(type, number);
        QCOMPARE(model.type(), static_cast<EbarimtType>(type));
        QCOMPARE(model.segment(), type);
        QCOMPARE(model.registerVisible(), FETCHED(bool, registerVisible));
        QCOMPARE(model.companyField(), FETCHED(bool, companyField));
        QCOMPARE(model.fieldText(), FETCHED(QString, fieldText));
        QCOMPARE(model.keys(), FETCHED(bool, letterKeys) ? EbarimtSheetModel::letterKeys() : EbarimtSheetModel::digitKeys());
        // The letter keypad is twice as wide as the digit keypad, so the width has to change
        // together with the key list.
        QCOMPARE(model.keypadWidth(), FETCHED(bool, letterKeys) ? 600.0 : 300.0);
        QCOMPARE(model.confirmEnabled(), FETCHED(bool, confirmEnabled));
        // The line starts from a constant of its own; the translated label takes its place after a
        // segment choice or a cleared field.
        QCOMPARE(model.nameLine(), EbarimtSheetModel::initialNameLine);
        // Nothing is looked up at opening, not even a complete number (a bounded wait: the check
        // is that nothing happens).
        QTest::qWait(50);
        QCOMPARE(lookups().size(), 0);
    }

    void keyLists()
    {
        const QStringList digits = EbarimtSheetModel::digitKeys();
        QCOMPARE(digits.size(), 12);
        QCOMPARE(digits.join(QLatin1Char(' ')), s("1 2 3 4 5 6 7 8 9 . 0 backspace"));
        const QStringList letters = EbarimtSheetModel::letterKeys();
        // The 35 letters of the Mongolian Cyrillic alphabet: ө stands after о at index 16 and ү
        // after у at index 22, so a plain Russian list would fail here.
        QCOMPARE(letters.size(), 35);
        QCOMPARE(letters.first(), s("а"));
        QCOMPARE(letters.at(16), s("ө"));
        QCOMPARE(letters.at(22), s("ү"));
        QCOMPARE(letters.last(), s("я"));
        QVERIFY(!letters.contains(s("backspace")));
    }

    void segments_data()
    {
        QTest::addColumn<int>("openType");
        QTest::addColumn<QString>("openNumber");
        // Segments chosen one after another once the sheet is open; the remaining columns describe
        // the state after the last choice.
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("companyText");
        QTest::addColumn<bool>("letterKeys");
        QTest::addColumn<bool>("confirmEnabled");

        // Leaving the company segment loses its number: coming back shows an empty field, not
        // "1234567".
        QTest::newRow("company to citizen and back empties the field")
            << 2 << s("1234567") << QList<int>{1, 2} << 2 << s("") << false << false;
        // Choosing the segment that is already active still counts as a choice and empties the
        // field.
        QTest::newRow("company chosen again empties the field")
            << 2 << s("1234567") << QList<int>{2} << 2 << s("") << false << false;
        QTest::newRow("citizen to individual shows the letters")
            << 1 << s("") << QList<int>{3} << 3 << s("") << true << false;
        QTest::newRow("individual to foreign enables confirming")
            << 3 << s("АБ12345678") << QList<int>{4} << 4 << s("") << false << true;
        // 0 is accepted as a type at opening but is no segment to choose, so it is ignored just
        // like 5 and -1, and the number stays.
        QTest::newRow("values outside the segments do nothing")
            << 2 << s("1234567") << QList<int>{0, 5, -1} << 2 << s("1234567") << false << false;
    }

    void segments()
    {
        QFETCH(int, openType);
        QFETCH(QList<int>, choices);
        EbarimtSheetModel model;
        model.open(openType, FETCHED(QString, openNumber));
        for (int v : choices)
            model.chooseSegment(v);
        QFETCH(int, type);
        QCOMPARE(model.typeIndex(), type);
        QCOMPARE(model.segment(), type);
        QCOMPARE(model.companyText(), FETCHED(QString, companyText));
        QCOMPARE(model.keys() == EbarimtSheetModel::letterKeys(), FETCHED(bool, letterKeys));
        QCOMPARE(model.confirmEnabled(), FETCHED(bool, confirmEnabled));
        // A valid choice puts the translated label in the name line. The first choice can stand
        // for the whole row because no row mixes valid and invalid values.
        if (choices.first() >= 1 && choices.first() <= 4)
            QCOMPARE(model.nameLine(), registerText());
    }

    void companyNumberIsLookedUpAndConfirmed()
    {
        // The reply is queued before any key is pressed, because the seventh digit sends the
        // request by itself.
        service->script("GET", s("merchant/info"), FakeReply::envelope(merchant(true, s("Ачит ХХК"))));
        EbarimtSheetModel model;
        model.open(EbarimtType::company, std::nullopt);
        QSignalSpy replies(&model, &EbarimtSheetModel::lookedUp);

        // The keypad has a dot key, but the field takes digits only: "12.3456" leaves "123456",
        // one digit short of a look-up.
        press(model, s("12.3456"));
        QCOMPARE(model.companyText(), s("123456"));
        QCOMPARE(lookups().size(), 0);
        model.pressKey(s("7"));
        QCOMPARE(model.companyText(), s("1234567"));
        // A complete number is not enough to confirm; it takes the service's answer that the
        // taxpayer was found.
        QVERIFY(!model.confirmEnabled());
        QVERIFY(waitForReply(replies));
        // The signal carries the number looked up and a flag, true here because the reply was
        // applied; staleReplies sees false for a reply that came too late.
        QCOMPARE(replies.first().at(1).toBool(), true);
        QCOMPARE(lookups().size(), 1);
        const RecordedRequest request = lookups().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.queryValue(s("regno")), s("1234567"));
        QCOMPARE(model.nameLine(), s("Ачит ХХК"));
        QVERIFY(model.nameShown());
        QVERIFY(model.confirmEnabled());

        // An eighth key changes nothing and asks nothing.
        model.pressKey(s("8"));
        // A bounded wait: the check is that nothing happens.
        QTest::qWait(50);
        QCOMPARE(model.companyText(), s("1234567"));
        QCOMPARE(lookups().size(), 1);

        // Confirming hands over three values together: the type, the number as typed and the name
        // as the service gave it.
        QVERIFY(model.confirm());
        QCOMPARE(Utils::state().ebarimtBillType(), EbarimtType::company);
        QCOMPARE(Utils::state().posApiCustomerNo(), s("1234567"));
        QCOMPARE(Utils::state().posApiCustomerName(), s("Ачит ХХК"));
    }

    void lookupOutcomes_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("confirmEnabled");
        QTest::addColumn<QString>("nameLine");
        // The look-up failed: its message is the view model's error, shown on the sheet.
        QTest::addColumn<bool>("failed");

        QTest::newRow("found") << FakeReply::envelope(merchant(true, s("Бат"))) << true << s("Бат") << false;
        QTest::newRow("not found") << FakeReply::envelope(merchant(false, s(""))) << false << registerText() << false;
        // A name that comes with a "not found" answer is ignored, and the label stays in the line.
        QTest::newRow("not found with a name") << FakeReply::envelope(merchant(false, s("Хуучин"))) << false << registerText() << false;
        // A successful envelope without data means the taxpayer was not found. It is not a
        // failure, so no error shows.
        QTest::newRow("no data") << FakeReply::envelope() << false << registerText() << false;
        // An answer that does not read is told as such, not taken for a taxpayer not found.
        QTest::newRow("data of another shape") << FakeReply::envelope(QJsonObject{{s("name"), s("X")}}) << false << registerText() << true;
        // The envelope itself reports failure, and its message is expected in the model's error
        // word for word.
        QTest::newRow("refused") << FakeReply::envelope(QJsonValue(), false, s("Алдаа")) << false << registerText() << true;
        QTest::newRow("server error") << FakeReply::raw(500, "boom") << false << registerText() << true;
        // A success status with a body that is not JSON still counts as a failed look-up.
        QTest::newRow("not JSON") << FakeReply::raw(200, "<html>", "text/html") << false << registerText() << true;
        // The service closes the connection without answering, so the model has to end the look-up
        // on a network error alone.
        FakeReply dropped;
        dropped.drop = true;
        QTest::newRow("connection dropped") << dropped << false << registerText() << true;
    }

    void lookupOutcomes()
    {
        QFETCH(FakeReply, reply);
        service->script("GET", s("merchant/info"), reply);
        EbarimtSheetModel model;
        model.open(EbarimtType::vatPerson, std::nullopt);
        QSignalSpy replies(&model, &EbarimtSheetModel::lookedUp);
        // Typed in lower case but looked up in upper case. The request starts inside this call,
        // which is why the model is busy on the next line, before the event loop has run.
        model.typeText(s("аб12345678"));
        QVERIFY(model.busy());
        QVERIFY(waitForReply(replies));
        QVERIFY(!model.busy());
        // (The network layer itself sends a GET again once when a reused connection drops.)
        QVERIFY(!lookups().isEmpty());
        // The first request is checked instead of the exact count, since a repeated GET may add a
        // second one.
        QCOMPARE(lookups().first().queryValue(s("regno")), s("АБ12345678"));
        QCOMPARE(model.confirmEnabled(), FETCHED(bool, confirmEnabled));
        QCOMPARE(model.nameLine(), FETCHED(QString, nameLine));
        QCOMPARE(model.fieldText(), s("АБ12345678"));
        QFETCH(bool, failed);
        // "Not found" and "failed" leave the same name line and the same disabled confirm; the
        // error text is what tells them apart.
        QCOMPARE(!model.error().isEmpty(), failed);
        if (QTest::currentDataTag() == QByteArrayLiteral("refused"))
            QCOMPARE(model.error(), s("Алдаа"));
        if (QTest::currentDataTag() == QByteArrayLiteral("data of another shape"))
            QVERIFY(model.error().startsWith(Lang::get(s("server_reply_unreadable"))));
        // The next look-up starts without the old message.
        if (failed) {
            // Taking the last digit off and pressing 8 again makes "АБ12345678" complete a second
            // time, which starts a new look-up of the same number.
            model.backspace();
            service->script("GET", s("merchant/info"), FakeReply::envelope(merchant(true, s("Бат"))));
            model.pressKey(s("8"));
            // Checked before the reply comes as well as after it: the old message must go when the
            // look-up starts, not when it succeeds.
            QVERIFY(model.error().isEmpty());
            QVERIFY(waitForReply(replies, 2));
            QVERIFY(model.error().isEmpty());
            QVERIFY(model.confirmEnabled());
            return;
        }
        QCOMPARE(model.confirm(), model.confirmEnabled());
        // A refused confirm leaves the number set in init.
        QCOMPARE(Utils::state().posApiCustomerNo(), model.confirmEnabled() ? s("АБ12345678") : s("before"));
    }

    // A reply is applied only while its number is still in the field.
    void staleReplies_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("backspace") << s("backspace");
        QTest::newRow("cleared") << s("clear");
        QTest::newRow("other segment") << s("segment");
        QTest::newRow("typed over") << s("typed");
    }

    void staleReplies()
    {
        QFETCH(QString, change);
        FakeReply slow = FakeReply::envelope(merchant(true, s("Хуучин ХХК")));
        // The delay leaves time to change the field while the request is still under way.
        slow.delayMs = 200;
        service->script("GET", s("merchant/info"), slow);
        EbarimtSheetModel model;
        model.open(EbarimtType::company, std::nullopt);
        QSignalSpy replies(&model, &EbarimtSheetModel::lookedUp);
        press(model, s("1111111"));
        QVERIFY(model.busy());

        // Each branch leaves something other than "1111111" in the visible field. The typed text
        // "111111" has six digits, so it replaces the number without starting a second look-up
        // that would confuse the reply count.
        if (change == QLatin1String("backspace"))
            model.backspace();
        else if (change == QLatin1String("clear"))
            model.clearField();
        else if (change == QLatin1String("segment"))
            model.chooseSegment(3);
        else
            model.typeText(s("111111"));
        // Kept so that the check after the reply can show the late answer did not touch the field.
        const QString textAfter = model.fieldText();

        // A stale reply is still signalled, with its number and false, so the test can wait for it
        // instead of guessing a time.
        QVERIFY(waitForReply(replies));
        QCOMPARE(replies.first().at(0).toString(), s("1111111"));
        QCOMPARE(replies.first().at(1).toBool(), false);
        QVERIFY(!model.confirmEnabled());
        QVERIFY(model.nameLine() != s("Хуучин ХХК"));
        QCOMPARE(model.fieldText(), textAfter);
        QVERIFY(!model.confirm());
        QCOMPARE(Utils::state().posApiCustomerNo(), s("before"));
    }

    void replyAfterTheSheetClosedIsDropped()
    {
        FakeReply slow = FakeReply::envelope(merchant(true, s("Бат")));
        slow.delayMs = 100;
        service->script("GET", s("merchant/info"), slow);
        // Made on the heap so that it can be deleted while its request is still under way, as
        // happens when the sheet closes.
        QPointer<EbarimtSheetModel> model = new EbarimtSheetModel;
        model->open(EbarimtType::company, std::nullopt);
        press(*model, s("7654321"));
        delete model;
        // The request has to arrive even though the model is gone; without this check the test
        // would also pass if no look-up had been made.
        QVERIFY(QTest::qWaitFor([&] { return lookups().size() == 1; }, 3000));
        // The late answer must NOT reach the closed sheet: the bounded wait outlasts its delay.
        QTest::qWait(250);
        QCOMPARE(Utils::state().posApiCustomerName(), s("before"));
    }

    void individualKeys()
    {
        // A standing handler instead of one scripted reply, because this test looks the number up
        // twice.
        service->on("GET", s("merchant/info"), [](const RecordedRequest &) {
            return FakeReply::envelope(merchant(true, s("Дорж Бат")));
        });
        EbarimtSheetModel model;
        model.open(EbarimtType::vatPerson, std::nullopt);
        QSignalSpy replies(&model, &EbarimtSheetModel::lookedUp);

        // The first two keys are letters, upper-cased; a digit is not a letter.
        model.pressKey(s("5"));
        QCOMPARE(model.individualText(), s(""));
        model.pressKey(s("ө"));
        QCOMPARE(model.individualText(), s("Ө"));
        QCOMPARE(model.keys(), EbarimtSheetModel::letterKeys());
        model.pressKey(s("ү"));
        QCOMPARE(model.individualText(), s("ӨҮ"));
        // The second letter switches the keypad to digits, as the next eight places take digits.
        QCOMPARE(model.keys(), EbarimtSheetModel::digitKeys());
        QCOMPARE(model.keypadWidth(), 300.0);

        // One backspace on the two letters takes both and brings the letters back.
        model.backspace();
        QCOMPARE(model.individualText(), s(""));
        QCOMPARE(model.keys(), EbarimtSheetModel::letterKeys());

        // The dot is dropped again: two letters and seven digits remain, one short of a look-up,
        // so the next key sends it.
        press(model, s("аб123.4567"));
        QCOMPARE(model.individualText(), s("АБ1234567"));
        QCOMPARE(lookups().size(), 0);
        model.pressKey(s("8"));
        QVERIFY(waitForReply(replies));
        QCOMPARE(lookups().size(), 1);
        QCOMPARE(lookups().first().queryValue(s("regno")), s("АБ12345678"));
        QVERIFY(model.confirmEnabled());
        // A ninth digit is dropped and the found taxpayer stays valid.
        model.pressKey(s("9"));
        QCOMPARE(model.individualText(), s("АБ12345678"));

        // A backspace leaves the name but no longer lets confirm; the digits stay at three.
        model.backspace();
        QVERIFY(!model.confirmEnabled());
        QCOMPARE(model.nameLine(), s("Дорж Бат"));
        model.pressKey(s("8"));
        // The restored number is asked for again and not taken from the earlier answer, hence a
        // second reply.
        QVERIFY(waitForReply(replies, 2));
        QVERIFY(model.confirmEnabled());

        QVERIFY(model.confirm());
        QCOMPARE(Utils::state().ebarimtBillType(), EbarimtType::vatPerson);
        QCOMPARE(Utils::state().posApiCustomerNo(), s("АБ12345678"));
        QCOMPARE(Utils::state().posApiCustomerName(), s("Дорж Бат"));
    }

    void typing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<bool>("letterKeys");
        QTest::addColumn<int>("lookups");

        // Typed text is filtered character by character: "12a3-4" loses the letter and the dash
        // and leaves "1234".
        QTest::newRow("company digits only") << 2 << s("12a3-4") << s("1234") << false << 0;
        QTest::newRow("company complete") << 2 << s("7654321") << s("7654321") << false << 1;
        // The surplus digits are cut, "765432199" to "7654321", and the cut number is looked up
        // once.
        QTest::newRow("company too long") << 2 << s("765432199") << s("7654321") << false << 1;
        QTest::newRow("individual upper-cased") << 3 << s("аб12") << s("АБ12") << false << 0;
        QTest::newRow("individual one letter keeps the letters") << 3 << s("ё") << s("Ё") << true << 0;
        // The leading digit is skipped, not the whole text: "1аб" gives "АБ", and two letters
        // bring the digit keys.
        QTest::newRow("individual digit first is dropped") << 3 << s("1аб") << s("АБ") << false << 0;
        // Only Cyrillic letters count, so "ab" leaves the field empty and the letter keys in
        // place.
        QTest::newRow("individual latin letters are dropped") << 3 << s("ab") << s("") << true << 0;
        QTest::newRow("individual complete") << 3 << s("үө12345678") << s("ҮӨ12345678") << false << 1;
        QTest::newRow("none uses the individual's field") << 0 << s("ая00000001") << s("АЯ00000001") << false << 1;
    }

    void typing()
    {
        service->on("GET", s("merchant/info"), [](const RecordedRequest &) {
            return FakeReply::envelope(merchant(true, s("Нэр")));
        });
        QFETCH(int, type);
        QFETCH(int, lookups);
        EbarimtSheetModel model;
        model.open(type, QString());
        QSignalSpy replies(&model, &EbarimtSheetModel::lookedUp);
        model.typeText(FETCHED(QString, typed));
        QCOMPARE(model.fieldText(), FETCHED(QString, fieldText));
        QCOMPARE(model.keys() == EbarimtSheetModel::letterKeys(), FETCHED(bool, letterKeys));
        if (lookups)
            QVERIFY(waitForReply(replies));
        else
            QVERIFY(!model.busy()); // a lookup makes the sheet busy the moment it starts: none did
        // The fetched column hides the method of the same name, so this-> is needed to reach the
        // list of requests.
        QCOMPARE(this->lookups().size(), lookups);
        // The handler finds every number, so confirming is possible exactly in the rows that made
        // a look-up.
        QCOMPARE(model.confirmEnabled(), lookups > 0);
    }

    void clearIcon()
    {
        EbarimtSheetModel model;
        // Opened with a full number so that clearing has something to undo: digit keys go back to
        // letter keys, and the name line gets the label.
        model.open(EbarimtType::vatPerson, s("АБ12345678"));
        QCOMPARE(model.keys(), EbarimtSheetModel::digitKeys());
        model.clearField();
        QCOMPARE(model.individualText(), s(""));
        QCOMPARE(model.nameLine(), registerText());
        QCOMPARE(model.keys(), EbarimtSheetModel::letterKeys());
        QVERIFY(!model.confirmEnabled());
    }

    // Only a taxpayer found by number hands on a number and a name.
    void confirming_data()
    {
        QTest::addColumn<int>("openType");
        QTest::addColumn<QString>("number");
        // 0 in this column means that no segment is chosen, and an empty text in the next one that
        // nothing is typed.
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("billType");
        QTest::addColumn<QString>("customerNo");
        QTest::addColumn<QString>("customerName");

        // The number given at opening is not handed on for a person: the confirm overwrites
        // "before" with empty texts.
        QTest::newRow("person with a number") << 1 << s("1234567") << 0 << s("") << 1 << s("") << s("");
        QTest::newRow("foreign as opened") << 4 << s("") << 0 << s("") << 4 << s("") << s("");
        QTest::newRow("foreign after a segment change") << 2 << s("1234567") << 4 << s("") << 4 << s("") << s("");
        QTest::newRow("citizen after company") << 2 << s("") << 1 << s("") << 1 << s("") << s("");
        // The look-up succeeds and allows the confirm, but without a type neither the number nor
        // the name is passed on.
        QTest::newRow("no customer found by number") << 0 << s("") << 0 << s("АБ12345678") << 0 << s("") << s("");
        QTest::newRow("company") << 2 << s("") << 0 << s("1234567") << 2 << s("1234567") << s("Нэр");
    }

    void confirming()
    {
        service->on("GET", s("merchant/info"), [](const RecordedRequest &) {
            return FakeReply::envelope(merchant(true, s("Нэр")));
        });
        LangObject::instance()->setLanguage(s("en"));
        EbarimtSheetModel model;
        QSignalSpy confirmed(&model, &EbarimtSheetModel::confirmed);
        model.open(FETCHED(int, openType), FETCHED(QString, number));
        QFETCH(int, segment);
        if (segment)
            model.chooseSegment(segment);
        QFETCH(QString, typed);
        if (!typed.isEmpty()) {
            // This spy is made just before typing, which completes the number and starts the
            // look-up; the reply must be in before confirm() can succeed.
            QSignalSpy replies(&model, &EbarimtSheetModel::lookedUp);
            model.typeText(typed);
            QVERIFY(waitForReply(replies));
        }
        QVERIFY(model.confirm());
        QCOMPARE(confirmed.count(), 1);
        QCOMPARE(enumIndex(Utils::state().ebarimtBillType()), FETCHED(int, billType));
        QCOMPARE(Utils::state().posApiCustomerNo(), FETCHED(QString, customerNo));
        QCOMPARE(Utils::state().posApiCustomerName(), FETCHED(QString, customerName));
        // The language object is shared by the whole program, so it is set back for the tests that
        // follow.
        LangObject::instance()->setLanguage(s("mn"));
    }

    // The name line is drawn as a name only once a look-up found one, whatever the language:
    // the shown text is never compared with a translation.
    void nameLineInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &code : Lang::languages())
            QTest::newRow(code.toUtf8().constData()) << code;
    }

    void nameLineInEveryLanguage()
    {
        QFETCH(QString, language);
        service->script("GET", s("merchant/info"), FakeReply::envelope(merchant(true, s("Бат"))));
        LangObject::instance()->setLanguage(language);
        EbarimtSheetModel model;
        // The three types whose number field is visible. Opening again resets the line each time,
        // so one model serves for all of them.
        for (const int type : {0, 2, 3}) {
            model.open(type, QString());
            QCOMPARE(model.nameLine(), EbarimtSheetModel::initialNameLine);
            QVERIFY2(!model.nameShown(), qPrintable(language));
        }
        model.chooseSegment(2);
        // The line now holds a translated word, yet nameShown stays false: whether it is a name
        // has to be remembered, not read off the text.
        QCOMPARE(model.nameLine(), registerText());
        QVERIFY(!model.nameShown());

        QSignalSpy replies(&model, &EbarimtSheetModel::lookedUp);
        model.typeText(s("1234567"));
        QVERIFY(waitForReply(replies));
        QCOMPARE(model.nameLine(), s("Бат"));
        QVERIFY(model.nameShown());
        // A removed digit keeps the name; a cleared field brings the label back.
        model.backspace();
        QVERIFY(model.nameShown());
        model.clearField();
        QCOMPARE(model.nameLine(), registerText());
        QVERIFY(!model.nameShown());
        LangObject::instance()->setLanguage(s("mn"));
    }

    void confirmingDisabledWritesNothing()
    {
        EbarimtSheetModel model;
        // Seven digits look complete, but a number given at opening was never looked up, so
        // confirm() returns false, sends no signal and leaves the values from init.
        model.open(EbarimtType::company, s("1234567"));
        QSignalSpy confirmed(&model, &EbarimtSheetModel::confirmed);
        QVERIFY(!model.confirm());
        QCOMPARE(confirmed.count(), 0);
        QCOMPARE(Utils::state().ebarimtBillType(), EbarimtType::person);
        QCOMPARE(Utils::state().posApiCustomerNo(), s("before"));
        QCOMPARE(Utils::state().posApiCustomerName(), s("before"));
    }
};

// The model needs an event loop for its network replies but no window, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestEbarimtSheet)
#include "tst_ebarimtSheet.moc"
