/*
 * Feeds key names to the entry objects behind the number, table and PIN keypads and checks the
 * text, error flag and answer they end up with, with no window. The press() helper calls addKey
 * through Qt's meta-object system, and the tests read the result back through C++ getters.
 * Table-driven cases come in pairs, where a function ending in _data fills the rows that its
 * namesake fetches. ConusEntry also writes to the shared Utils::state(), which is why init()
 * replaces that state before each test.
 */
#include "keypads.h"
#include "testSupport.h"
#include "utils.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Looks addKey up by name and argument type at run time, so renaming the method still compiles and
// shows up only as failing comparisons. The entry lives in the test's own thread, so each call
// runs directly and one key is fully handled before the next is sent.
void press(QObject *entry, const QStringList &keys)
{
    for (const QString &key : keys)
        QMetaObject::invokeMethod(entry, "addKey", Q_ARG(QString, key));
}
} // namespace

class TestKeypads : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void keyLists()
    {
        // The lists are compared element by element, so the order of the keys is fixed here as
        // well as their presence.
        QCOMPARE(Keypads::sharedKeys(), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "backspace"}));
        QVERIFY(!Keypads::numberDialogKeys().contains(QStringLiteral(".")));
        // The shared list has 12 keys; without the dot, 11 remain.
        QCOMPARE(Keypads::numberDialogKeys().size(), 11);
        // These two values sit on either side of a step: 20 still gives 100, 21 already gives 80.
        QCOMPARE(Keypads::keyCellExtent(20), 100.0);
        QCOMPARE(Keypads::keyCellExtent(21), 80.0);
        // 300 is a quarter of 1200 and 400 is two fifths of 1000, so the narrower window gets the
        // wider dialog.
        QCOMPARE(Keypads::numberDialogWidth(1200), 300.0);
        QCOMPARE(Keypads::numberDialogWidth(1000), 400.0);
    }

    void numberEntry_data()
    {
        QTest::addColumn<bool>("allowLeadingZero");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("value");
        // Both zeros arrive while the entry is still empty and are dropped, so only the 5 remains.
        QTest::newRow("leading zero refused") << false << 10 << "" << QStringList{"0", "0", "5"} << "5";
        // With the flag on, both zeros stay and the value is 007, which works only because the
        // value is text and not an integer.
        QTest::newRow("leading zero allowed once") << true << 12 << "" << QStringList{"0", "0", "7"} << "007";
        QTest::newRow("zero after a digit") << false << 10 << "" << QStringList{"1", "0"} << "10";
        QTest::newRow("sixth digit over 5 ignored") << false << 5 << "" << QStringList{"1", "2", "3", "4", "5", "6"} << "12345";
        // 123 fills the limit of 3, backspace leaves 12, and the 9 then fits again.
        QTest::newRow("backspace, then room again") << false << 3 << "" << QStringList{"1", "2", "3", "backspace", "9"} << "129";
        QTest::newRow("backspace on empty") << false << 3 << "" << QStringList{"backspace"} << "";
        // The start value counts as typed text: 5 is appended to 2 instead of replacing it.
        QTest::newRow("opens with a quantity") << false << 4 << "2" << QStringList{"5"} << "25";
    }

    void numberEntry()
    {
        QFETCH(bool, allowLeadingZero);
        QFETCH(int, maxLength);
        QFETCH(QString, start);
        QFETCH(QStringList, keys);
        QFETCH(QString, value);
        NumberEntry e;
        // setProperty takes the name as a string. For a name the class doesn't declare, Qt just
        // adds a dynamic property, and the entry would run with its default settings.
        e.setProperty("allowLeadingZero", allowLeadingZero);
        e.setProperty("maxLength", maxLength);
        e.setValue(start);
        press(&e, keys);
        QCOMPARE(e.value(), value);
    }

    // Separates two outcomes that look alike: Done on an empty entry is a number with no digits,
    // while closing gives no number at all. The result of enteredNumber() therefore has to be
    // tested before it is dereferenced.
    void numberDoneWithNothingIsEmptyNotCancel()
    {
        NumberEntry e;
        QVERIFY(Keypads::enteredNumber(e.doneAnswer()));
        QCOMPARE(*Keypads::enteredNumber(e.doneAnswer()), QString());
        e.setValue(QStringLiteral("25"));
        QCOMPARE(Keypads::enteredNumber(e.doneAnswer()).value_or(QString()), QStringLiteral("25"));
        // "close" and a dismissal give no number.
        QVERIFY(!Keypads::enteredNumber(Keypads::cancelAnswer));
        // A null string gives no number although Done on an empty entry does, so doneAnswer() must
        // never return a null string.
        QVERIFY(!Keypads::enteredNumber(QString()));
    }

    // The rows give the digit count of the end number, but 9 gives 2 and not 1, so a one-digit
    // range still takes two digits.
    void conusLength_data()
    {
        QTest::addColumn<int>("endNo");
        QTest::addColumn<int>("length");
        QTest::newRow("9") << 9 << 2;
        QTest::newRow("99") << 99 << 2;
        QTest::newRow("150") << 150 << 3;
        QTest::newRow("1000") << 1000 << 4;
    }

    void conusLength()
    {
        QFETCH(int, endNo);
        QFETCH(int, length);
        QCOMPARE(ConusEntry::conusLength(endNo), length);
    }

    void conusKeys_data()
    {
        QTest::addColumn<int>("startNo");
        QTest::addColumn<int>("endNo");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("error");
        QTest::newRow("12 checked at once, in range") << 1 << 150 << QStringList{"1", "2"} << "12" << false;
        QTest::newRow("three digits in 1..150") << 1 << 150 << QStringList{"1", "4", "9"} << "149" << false;
        QTest::newRow("fourth digit ignored") << 1 << 150 << QStringList{"1", "4", "9", "9"} << "149" << false;
        // The range 1..9 has a length of 2, so 12 is checked on the second key and flagged without
        // done() being called.
        QTest::newRow("out of range at two digits") << 1 << 9 << QStringList{"1", "2"} << "12" << true;
        QTest::newRow("dot ignored") << 1 << 99 << QStringList{".", "5"} << "5" << false;
        QTest::newRow("zero first ignored") << 1 << 99 << QStringList{"0", "7"} << "7" << false;
        QTest::newRow("backspace clears the error") << 1 << 9 << QStringList{"1", "2", "backspace"} << "1" << false;
        // 19 is below 20 and raises the error; two backspaces empty the entry, and 25 then lies
        // within 20..30.
        QTest::newRow("later in-range check clears") << 20 << 30 << QStringList{"1", "9", "backspace", "backspace", "2", "5"} << "25" << false;
        // 5 alone is below 10, but it is still incomplete; the final 50 is above 20 and raises the
        // error.
        QTest::newRow("range 10..20, 5 then 0") << 10 << 20 << QStringList{"5", "0"} << "50" << true;
    }

    void conusKeys()
    {
        QFETCH(int, startNo);
        QFETCH(int, endNo);
        QFETCH(QStringList, keys);
        QFETCH(QString, entry);
        QFETCH(bool, error);
        ConusEntry e;
        // The range has to be set before the keys, since digits are checked while they are typed.
        e.setProperty("startNo", startNo);
        e.setProperty("endNo", endNo);
        press(&e, keys);
        QCOMPARE(e.entry(), entry);
        QCOMPARE(e.error(), error);
    }

    void conusDoneStoresOnlyAValidNumber()
    {
        // The 7 is a marker: if a refused done() wrote anything, the comparison below would no
        // longer find it.
        Utils::state().setOrderTableNo(QStringLiteral("7"));
        ConusEntry e;
        e.setProperty("startNo", 1);
        e.setProperty("endNo", 150);
        // Nothing entered counts as -1: error, nothing stored.
        QVERIFY(!e.done());
        QVERIFY(e.error());
        QCOMPARE(Utils::state().orderTableNo(), QStringLiteral("7"));

        // The same entry goes on after a refused done(), so an error does not lock it. 120 lies in
        // 1..150 and is stored.
        press(&e, {"1", "2", "0"});
        QVERIFY(e.done());
        QCOMPARE(Utils::state().orderTableNo(), QStringLiteral("120"));

        // 199 has the allowed three digits but exceeds 150, so done() refuses it and the stored
        // 120 stays.
        ConusEntry over;
        over.setProperty("startNo", 1);
        over.setProperty("endNo", 150);
        press(&over, {"1", "9", "9"});
        QVERIFY(!over.done());
        QVERIFY(over.error());
        QCOMPARE(Utils::state().orderTableNo(), QStringLiteral("120"));
        Utils::state().setOrderTableNo({});
        QCOMPARE(Keypads::successAnswer, QStringLiteral("success"));
    }

    void conusKioskPictureOnlyOffTheCashDesk()
    {
        // isKiosk() needs both the kiosk mode and no cash desk. The first check passes without
        // setting cashDesk, so that property must default to false.
        ConusEntry e;
        e.setProperty("mode", QVariant::fromValue(AppMode::kiosk));
        QVERIFY(e.isKiosk());
        e.setProperty("cashDesk", true);
        QVERIFY(!e.isKiosk());
        e.setProperty("cashDesk", false);
        e.setProperty("mode", QVariant::fromValue(AppMode::waiter));
        QVERIFY(!e.isKiosk());

        Utils::state().setAppMode(AppMode::kiosk);
        QVERIFY(ConusEntry().isKiosk()); // the mode is read when the dialog opens
        Utils::state().setAppMode(AppMode::user);
    }

    void pinMatchesOnTheFourthCharacter()
    {
        PinEntry e;
        e.setProperty("pin", QStringLiteral("4321"));
        // A spy counts only signals sent after it is created, so it has to exist before the first
        // key.
        QSignalSpy matched(&e, &PinEntry::matched);
        press(&e, {"4", "3", "2"});
        QCOMPARE(matched.count(), 0);
        QCOMPARE(e.fields()->text(), QStringLiteral("432"));
        press(&e, {"1"});
        QCOMPARE(matched.count(), 1);
        QVERIFY(!e.error());
    }

    void pinWrongCodeShowsErrorUntilTheNextKey()
    {
        PinEntry e;
        e.setProperty("pin", QStringLiteral("4321"));
        QSignalSpy matched(&e, &PinEntry::matched);
        // The dot counts as a character here, so the entry reaches four characters, is compared
        // with 4321 and fails.
        press(&e, {"4", "3", "2", "."});
        QVERIFY(e.error());
        QCOMPARE(e.fields()->text(), QStringLiteral("432.")); // the entry stays
        // The next key makes it five long: the fields empty it and the error goes.
        press(&e, {"9"});
        // The 9 itself is lost too. If it stayed as the first character, the four keys below could
        // not spell 4321.
        QCOMPARE(e.fields()->text(), QString());
        QVERIFY(!e.error());
        QCOMPARE(matched.count(), 0);
        // Then a fresh entry can match.
        press(&e, {"4", "3", "2", "1"});
        QCOMPARE(matched.count(), 1);
    }

    void pinBackspaceClearsTheError()
    {
        PinEntry e;
        e.setProperty("pin", QStringLiteral("1111"));
        press(&e, {"1", "2", "3", "4"});
        QVERIFY(e.error());
        // Calls the method directly instead of sending a "backspace" key through press().
        e.backspace();
        QCOMPARE(e.fields()->text(), QStringLiteral("123"));
        QVERIFY(!e.error());
        // A keyboard typing into the fields has the same effect as the keys.
        e.fields()->setText(QStringLiteral("1111"));
        QVERIFY(!e.error());
    }

    // The text is set in one step with no addKey call, so the match must hang on the change of the
    // fields. PIN 0007 also shows that codes are compared as text, with their leading zeros.
    void pinKeyboardTypingMatches()
    {
        PinEntry e;
        e.setProperty("pin", QStringLiteral("0007"));
        QSignalSpy matched(&e, &PinEntry::matched);
        e.fields()->setText(QStringLiteral("0007"));
        QCOMPARE(matched.count(), 1);
    }
};

// Runs on a QCoreApplication without a GUI, so the entry classes must not come to need a window or
// a screen. The moc include below is required because a Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestKeypads)
#include "tst_keypads.moc"
