#include "appSettings.h"
#include "clock.h"
#include "enums.h"
#include "fixedClock.h"
#include "jsonReader.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test finds the private slots through the meta-object. A slot ending in _data supplies rows to
// the slot of the same name without the ending, which then runs once for each row.
class TestFoundation : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // Holds only on a renewed state, since earlier tests in the same process may have changed it.
    // Not every starting value is a "none": the mode, the bill type and the init type begin with a
    // real choice.
    void processWideValuesStartUnset()
    {
        QCOMPARE(Utils::state().appMode(), AppMode::user);
        QCOMPARE(Utils::state().orderType(), OrderType::none);
        QCOMPARE(Utils::state().selectedOrderType(), OrderType::none);
        QCOMPARE(Utils::state().ebarimtBillType(), EbarimtType::person);
        QCOMPARE(Utils::state().arrivalTime(), Duration{0});
        QCOMPARE(Utils::state().initType(), InitType::production);
        QVERIFY(Utils::state().tokenIsEmpty());
        QCOMPARE(Utils::state().tabIndex(), 0);
    }

    // The numbers matter outside the code, because JsonReader::index turns a JSON number into an
    // enumerator. An enumerator inserted ahead of AppMode::kiosk would move it from 4 to 5 and
    // fail its row.
    void enumerationsKeepTheirOrderAndTextForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("AppMode.kiosk") << enumText(AppMode::kiosk) << enumIndex(AppMode::kiosk) << QStringLiteral("AppMode.kiosk@4");
        QTest::newRow("AppMode.waiter") << enumText(AppMode::waiter) << enumIndex(AppMode::waiter) << QStringLiteral("AppMode.waiter@5");
        QTest::newRow("OrderType.pickup") << enumText(OrderType::pickup) << enumIndex(OrderType::pickup) << QStringLiteral("OrderType.pickup@3");
        QTest::newRow("OrderStatus.under_payment") << enumText(OrderStatus::under_payment) << enumIndex(OrderStatus::under_payment) << QStringLiteral("OrderStatus.under_payment@4");
        QTest::newRow("OrderStatus.completed") << enumText(OrderStatus::completed) << enumIndex(OrderStatus::completed) << QStringLiteral("OrderStatus.completed@7");
        QTest::newRow("EbarimtType.foreign") << enumText(EbarimtType::foreign) << enumIndex(EbarimtType::foreign) << QStringLiteral("EbarimtType.foreign@4");
        QTest::newRow("MenuModel.staggered") << enumText(MenuModel::staggered) << enumIndex(MenuModel::staggered) << QStringLiteral("MenuModel.staggered@12");
        QTest::newRow("MenuModel.list") << enumText(MenuModel::list) << enumIndex(MenuModel::list) << QStringLiteral("MenuModel.list@13");
        QTest::newRow("MenuGroupModel.list") << enumText(MenuGroupModel::list) << enumIndex(MenuGroupModel::list) << QStringLiteral("MenuGroupModel.list@6");
        QTest::newRow("MenuFillType.fill") << enumText(MenuFillType::fill) << enumIndex(MenuFillType::fill) << QStringLiteral("MenuFillType.fill@1");
    }

    void enumerationsKeepTheirOrderAndTextForms()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(QString, expected);
        // Text and number are joined so that one comparison shows both: "OrderType.pickup" and 3
        // give "OrderType.pickup@3".
        QCOMPARE(text + QLatin1Char('@') + QString::number(index), expected);
    }

    void indexesOutOfRangeAreRefused()
    {
        // AppMode has six values, so 5 is the last valid index and 6 the first refused one. A
        // negative index is refused as well.
        QCOMPARE(enumFromIndex<AppMode>(5), std::optional<AppMode>(AppMode::waiter));
        QVERIFY(!enumFromIndex<AppMode>(6));
        QVERIFY(!enumFromIndex<AppMode>(-1));
        // One more than the index of the last enumerator: MenuModel::list is 13. A value appended
        // at the end changes the count, though it moves none of the indexes checked above.
        QCOMPARE(enumCount<MenuModel>(), 14);
        QCOMPARE(enumCount<MenuGroupModel>(), 7);
    }

    void readerFollowsTheConventions()
    {
        const QJsonObject json{{QStringLiteral("name"), QStringLiteral("Цуйван")},
                               {QStringLiteral("count"), 3},
                               {QStringLiteral("price"), 12.5},
                               {QStringLiteral("mode"), 4},
                               {QStringLiteral("note"), QJsonValue::Null}};
        JsonReader r(json);
        QCOMPARE(r.text(QStringLiteral("name")), QStringLiteral("Цуйван"));
        QCOMPARE(r.integer(QStringLiteral("count")), 3);
        QCOMPARE(r.real(QStringLiteral("price")), 12.5);
        QCOMPARE(r.index<AppMode>(QStringLiteral("mode")), AppMode::kiosk);
        // For an optional field null counts as absent and gives the default, just as a missing key
        // does in the next line.
        QCOMPARE(r.optText(QStringLiteral("note"), QStringLiteral("-")), QStringLiteral("-"));
        QCOMPARE(r.optInt(QStringLiteral("missing"), 7), 7);
        QVERIFY(r.optArray(QStringLiteral("missing")).isEmpty());
        // Defaults used for absent optional fields must leave no error behind.
        QVERIFY(r.ok());
    }

    // Each later row supplies valid values for the fields read earlier, so that the failure moves
    // on to the next read in readerFailures.
    void readerFailures_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing") << QJsonObject{} << QStringLiteral("\"id\" is missing");
        // A required field that is null gives the same message as one that isn't there.
        QTest::newRow("null") << QJsonObject{{QStringLiteral("id"), QJsonValue::Null}} << QStringLiteral("\"id\" is missing");
        QTest::newRow("wrong type") << QJsonObject{{QStringLiteral("id"), 5}} << QStringLiteral("\"id\" is not text");
        QTest::newRow("fraction") << QJsonObject{{QStringLiteral("id"), QStringLiteral("a")}, {QStringLiteral("n"), 1.5}}
                                  << QStringLiteral("\"n\" is not an integer");
        // 9 is an integer, so the integer check passes, but AppMode ends at 5.
        QTest::newRow("index out of range") << QJsonObject{{QStringLiteral("id"), QStringLiteral("a")}, {QStringLiteral("n"), 1}, {QStringLiteral("m"), 9}}
                                            << QStringLiteral("m: index 9 is out of range");
        // Optional means that the field may be absent, not that it may have another type.
        QTest::newRow("optional of wrong type") << QJsonObject{{QStringLiteral("id"), QStringLiteral("a")}, {QStringLiteral("n"), 1}, {QStringLiteral("m"), 0}, {QStringLiteral("o"), true}}
                                                << QStringLiteral("\"o\" is not text");
    }

    void readerFailures()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, error);
        // The second argument names the record and is put before the error text.
        JsonReader r(json, QStringLiteral("record"));
        // The order of the four reads matters, because the first failure is kept. The empty object
        // lacks "n" and "m" too, yet the error names only "id". Reading goes on after a failure,
        // so callers needn't check after each field.
        r.text(QStringLiteral("id"));
        r.integer(QStringLiteral("n"));
        r.index<AppMode>(QStringLiteral("m"));
        r.optText(QStringLiteral("o"));
        QVERIFY(!r.ok());
        QCOMPARE(r.error(), QStringLiteral("record: ") + error);
        QString reported;
        // report() gives false after a failure and copies the error to the caller's text, so it
        // can end a parsing function directly.
        QVERIFY(!r.report(&reported));
        QCOMPARE(reported, r.error());
    }

    void listsReadElementByElement()
    {
        // The form that list() expects of an element reader: the value, or nothing together with
        // an error text.
        auto readItem = [](const QJsonObject &o, QString *error) -> std::optional<QString> {
            JsonReader r(o);
            const QString id = r.text(QStringLiteral("id"));
            if (!r.report(error))
                return std::nullopt;
            return id;
        };
        JsonReader good(QJsonObject{{QStringLiteral("items"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("a")}},
                                                                          QJsonObject{{QStringLiteral("id"), QStringLiteral("b")}}}}});
        QCOMPARE(good.list<QString>(QStringLiteral("items"), readItem), (QList<QString>{QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(good.ok());
        // A null list reads as an empty one and isn't an error.
        JsonReader none(QJsonObject{{QStringLiteral("items"), QJsonValue::Null}});
        QVERIFY(none.list<QString>(QStringLiteral("items"), readItem).isEmpty());
        QVERIFY(none.ok());
        // Both elements are wrong, the first without an id and the second no object. Only the
        // first is reported, with its position in front of the element's own message.
        JsonReader bad(QJsonObject{{QStringLiteral("items"), QJsonArray{QJsonObject{}, 3}}});
        bad.list<QString>(QStringLiteral("items"), readItem);
        QCOMPARE(bad.error(), QStringLiteral("items[0]: \"id\" is missing"));
    }

    void settingsComeFromFileThenEnvironment()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vurn.conf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three cases in one file: an address without its closing slash, a port that the
        // environment will override, and a timeout that isn't a number.
        file.write("baseUrl=http://file.example/api\nlocalServicePort=9999\nreceiveTimeoutMs=abc\n");
        // Closing writes out the buffered text; load() opens the file by its path and must find it
        // complete.
        file.close();
        qputenv("VURN_CONFIG", path.toUtf8());
        qputenv("VURN_LOCAL_SERVICE_PORT", "7777");
        const AppSettings s = AppSettings::load();
        // Unset before the first comparison, because a failing QCOMPARE leaves the function at
        // once and the variables would reach later tests.
        qunsetenv("VURN_CONFIG");
        qunsetenv("VURN_LOCAL_SERVICE_PORT");
        QCOMPARE(s.baseUrl, QStringLiteral("http://file.example/api/")); // paths are appended as they stand
        QCOMPARE(s.localServicePort, 7777);
        QCOMPARE(s.receiveTimeoutMs, 30000); // not a number: the default stays
        // Given in neither the file nor the environment, so this is the default.
        QCOMPARE(s.connectTimeoutMs, 60000);
        // The default keys must have the lengths the ciphers need: 32 bytes for AES-256, 16 for an
        // IV and 16 for AES-128.
        QCOMPARE(s.storageKey.size(), 32);
        QCOMPARE(s.storageIv.size(), 16);
        QCOMPARE(s.passwordKey.size(), 16);
    }

    void clockReadsTheStatesTimeSource()
    {
        // The two times are read one after the other, so a few seconds of difference are allowed.
        QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 5);
        const QDateTime instant(QDate(2026, 12, 16), QTime(10, 30));
        {
            // Takes effect on construction and lasts until the end of the block. The braces are
            // therefore part of the test.
            FixedClock clock(instant);
            QCOMPARE(Clock::now(), instant);
            // 90 seconds on, 10:30:00 becomes 10:31:30; the clock stands still between calls of
            // fix().
            clock.fix(instant.addSecs(90));
            QCOMPARE(Clock::now(), instant.addSecs(90));
        }
        // The clock that goes away leaves the system clock.
        QVERIFY(!Utils::state().timeSource());
        QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    void recordingDialogsAnswerFromTheirScript()
    {
        // While it lives, this object is what answers behind Dialogs::instance(), so the code
        // under test needs no change.
        TestSupport::RecordingDialogs dialogs;
        // One answer for two questions: the first takes it, the second finds the script used up
        // and gets none.
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        QVERIFY(*TestSupport::await(Dialogs::instance().showYesNoDialog(QStringLiteral("q1"))) == DialogAnswer::yes);
        QVERIFY(*TestSupport::await(Dialogs::instance().showYesNoDialog(QStringLiteral("q2"))) == DialogAnswer::none);
        QVERIFY(*TestSupport::await(Dialogs::instance().showInfoDialog(QStringLiteral("i"))) == DialogAnswer::done);
        // Yes/no questions are recorded in the order asked, and the info dialog's text isn't among
        // them.
        QCOMPARE(dialogs.questions, (QStringList{QStringLiteral("q1"), QStringLiteral("q2")}));
    }
};

QTEST_GUILESS_MAIN(TestFoundation)
#include "tst_foundation.moc"
