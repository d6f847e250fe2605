/*
 * Checks the return of a sold item at three depths: the parsing of a typed quantity, the dialog
 * model with its code check, and the whole run from the overlay request to the POST. The dialog
 * hands its result over as one string, which ItemReturnAnswer encodes and decodes, so the tests
 * can play the dialog by answering the overlay bridge with such a string. Settings and the bridge
 * are process-wide, so state is reset and the fake service restarted before each test row.
 */
#include "appSettings.h"
#include "dialogs.h"
#include "itemReturn.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "managerScreens.h"
#include "overlayBridge.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// A line of 3 with 1 already returned: 2 are left.
MemberSaleItem line()
{
    MemberSaleItem item;
    item.id = s("I1");
    item.memberSaleId = s("S1");
    item.itemName = s("Бууз");
    item.qty = 3;
    // Returned pieces are kept as a negative number, so what is left is the sum 3 + (-1) = 2, the
    // value returnRoad expects under "left".
    item.returnedQty = -1;
    return item;
}
} // namespace

class TestItemReturn : public QObject
{
    Q_OBJECT

    MainServiceFixture service;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 0;
    }

    // QtTest runs this before every data row, not just once per function; if the service fails to
    // start, the row's body is skipped.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
    }

    void cleanup() { service.stop(); }

    // A quantity is a whole number from 1 to what is left on the line.
    void quantityRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("left");
        // Zero is free to mean refusal because the least valid quantity is 1; the empty result is
        // turned into 0 before the comparison.
        QTest::addColumn<int>("qty"); // 0: refused
        QTest::newRow("one") << s("1") << 2.0 << 1;
        QTest::newRow("all that is left") << s("2") << 2.0 << 2;
        QTest::newRow("spaces around") << s(" 2 ") << 2.0 << 2;
        QTest::newRow("more than left") << s("3") << 2.0 << 0;
        QTest::newRow("zero") << s("0") << 2.0 << 0;
        QTest::newRow("negative") << s("-1") << 2.0 << 0;
        QTest::newRow("fraction") << s("1.5") << 2.0 << 0;
        QTest::newRow("empty") << s("") << 2.0 << 0;
        QTest::newRow("letters") << s("two") << 2.0 << 0;
        QTest::newRow("nothing left") << s("1") << 0.0 << 0;
        // What is left can be fractional: with 0.5 left even the smallest whole quantity, 1, is
        // too many.
        QTest::newRow("part of one left") << s("1") << 0.5 << 0;
    }

    void quantityRule()
    {
        QFETCH(QString, text);
        QFETCH(double, left);
        QFETCH(int, qty);
        const std::optional<qint64> read = ItemReturnEntry::readQty(text, left);
        QCOMPARE(read.value_or(0), qint64(qty));
    }

    void dialogStartsFresh()
    {
        ItemReturnEntry entry;
        QCOMPARE(entry.qty(), s("1"));
        QCOMPARE(entry.note(), QString());
        QCOMPARE(entry.code(), QString());
    }

    // A wrong code is told and the dialog stays with what was typed; the right code closes it
    // with the answer.
    void wrongCodeKeepsTheDialogOpen()
    {
        RecordingDialogs dialogs;
        ItemReturnEntry entry;
        // The properties are set by name, with the same "pin" and "left" keys that ItemReturn::run
        // passes when it opens the dialog.
        entry.setProperty("pin", s("4321"));
        entry.setProperty("left", 2.0);
        QSignalSpy finished(&entry, &ItemReturnEntry::finished);
        entry.setQty(s("2"));
        entry.setNote(s("Хүйтэн байсан"));
        entry.setCode(s("1234"));
        const auto first = await(entry.confirmTask());
        // The outer check says that the task ended, the inner one is its result: false means the
        // dialog was not confirmed.
        QVERIFY(first && !*first);
        QVERIFY(finished.isEmpty());
        QCOMPARE(dialogs.infos, QStringList{Lang::get(s("verification_code_incorrect"))});
        QCOMPARE(entry.qty(), s("2"));
        QCOMPARE(entry.note(), s("Хүйтэн байсан"));
        QCOMPARE(entry.code(), s("1234"));

        // Only the code is typed again, so the quantity and note in the final answer must be those
        // kept from the first attempt.
        entry.setCode(s("4321"));
        const auto second = await(entry.confirmTask());
        QVERIFY(second && *second);
        QCOMPARE(finished.size(), 1);
        // The signal carries the encoded string. Decoding gives an optional, so a string that
        // can't be read fails the comparison instead of passing as some default answer.
        QCOMPARE(ItemReturnAnswer::answerOf(finished.first().first().toString()),
                 std::optional<ItemReturnAnswer>(ItemReturnAnswer{2, s("Хүйтэн байсан")}));
    }

    // A refused quantity is told with its range and nothing closes the dialog.
    void refusedQuantityKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QString>("qty");
        // 2.7 must not be cut down to 2, which would fit what is left; the fraction itself is the
        // reason to refuse.
        QTest::newRow("fraction") << s("2.7");
        QTest::newRow("too many") << s("3");
        QTest::newRow("zero") << s("0");
        QTest::newRow("empty") << s("");
    }

    void refusedQuantityKeepsTheDialogOpen()
    {
        QFETCH(QString, qty);
        RecordingDialogs dialogs;
        ItemReturnEntry entry;
        entry.setProperty("pin", s("4321"));
        entry.setProperty("left", 2.0);
        QSignalSpy finished(&entry, &ItemReturnEntry::finished);
        entry.setQty(qty);
        // The code is the right one, which leaves the quantity as the only cause of the refusal.
        entry.setCode(s("4321"));
        const auto confirmed = await(entry.confirmTask());
        QVERIFY(confirmed && !*confirmed);
        QVERIFY(finished.isEmpty());
        // The upper bound 2.0 appears in the message as "2", without decimals.
        QCOMPARE(dialogs.infos, QStringList{Lang::getDynamic(s("return_qty_range"), s("2"))});
    }

    void closeAnswersNothing()
    {
        ItemReturnEntry entry;
        QSignalSpy finished(&entry, &ItemReturnEntry::finished);
        entry.close();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toString(), QString());
        // Closing also clears the quantity, so the "1" of a fresh dialog is gone.
        QCOMPARE(entry.qty(), QString());
    }

    // The whole road: the dialog gets the line's name, the installation's code and what is left;
    // its answer is sent for the line; a dismissal or an answer past the line's rules sends
    // nothing.
    void returnRoad_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("sent");
        QTest::newRow("two with a note") << ItemReturnAnswer{2, s("Хүйтэн")}.toAnswer() << true;
        QTest::newRow("one, no note") << ItemReturnAnswer{1, QString()}.toAnswer() << true;
        QTest::newRow("dismissed") << QString() << false;
        // The dialog would refuse 3 by itself; answering the bridge directly gets past it and
        // reaches the check that run makes against the 2 left.
        QTest::newRow("more than left") << ItemReturnAnswer{3, QString()}.toAnswer() << false;
        QTest::newRow("not an answer") << s("refresh") << false;
    }

    void returnRoad()
    {
        QFETCH(QString, answer);
        QFETCH(bool, sent);
        AppSettings::instance().itemReturnCode = s("7788");
        auto *bridge = OverlayBridge::instance();
        QVariantMap asked;
        QString kind;
        const auto watch = connect(bridge, &OverlayBridge::openRequested, this,
                                   [&](int id, const QString &k, const QVariantMap &properties, bool) {
                                       // The loading overlay of the request comes and goes by itself.
                                       if (k == OverlayBridge::kindName(OverlayBridge::Kind::Loading))
                                           return;
                                       kind = k;
                                       asked = properties;
                                       // The answer is queued so that it arrives after
                                       // openRequested has returned, as a user's would. The values
                                       // are captured by copy because the outer lambda has ended
                                       // by then.
                                       QMetaObject::invokeMethod(this, [bridge, id, answer] { bridge->answer(id, answer); },
                                                                 Qt::QueuedConnection);
                                   });
        // The route is answered for the refused rows too, so their count of zero means that
        // nothing was sent.
        service->on("POST", s("member/sale/item/return"), [](const RecordedRequest &) { return FakeReply::envelope(); });
        const auto went = await(ItemReturn::run(line()));
        // The watcher holds references to locals, so it is cut off before the first check that
        // could leave the function.
        disconnect(watch);
        QVERIFY(went);
        QCOMPARE(*went, sent);
        QCOMPARE(kind, ManagerScreens::itemReturnDialog().toString());
        QCOMPARE(asked.value("name").toString(), s("Бууз"));
        QCOMPARE(asked.value("pin").toString(), s("7788"));
        QCOMPARE(asked.value("left").toDouble(), 2.0);
        const QList<RecordedRequest> posts = service->requestsTo(s("member/sale/item/return"));
        QCOMPARE(posts.size(), sent ? 1 : 0);
        if (sent) {
            const auto expected = ItemReturnAnswer::answerOf(answer);
            QVERIFY(expected);
            // Both ids come from the line, while the quantity and note come from the dialog's
            // answer.
            QCOMPARE(posts.first().json().toObject(),
                     (QJsonObject{{"saleId", "S1"}, {"saleItemId", "I1"}, {"qty", expected->qty}, {"note", expected->note}}));
        }
    }

    // A refused return still counts as sent (the detail reloads); the overlay tells why.
    void refusedReturnStillEnds()
    {
        service->script("POST", s("member/sale/item/return"), FakeReply::failure(s("Буцаах боломжгүй")));
        const auto took = await(ItemReturn::send(line(), ItemReturnAnswer{1, QString()}));
        // The task ends with false instead of staying unfinished, and the count below shows that
        // the refused request isn't repeated.
        QVERIFY(took && !*took);
        QCOMPARE(service->requestsTo(s("member/sale/item/return")).size(), 1);
    }
};

int main(int argc, char **argv)
{
    // The platform plugin is chosen while QGuiApplication is constructed, so the default must be
    // set before it. A platform already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestItemReturn test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_itemReturn.moc"
