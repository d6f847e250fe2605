/*
 * Each test drives the real MethodChannelDtbLink over a local socket, while a fake reader in the
 * same process records the commands it receives and plays back scripted answers and events.
 * Commands enter either directly through link->call or through the DtbLink facade, which reaches
 * the same link because init installs it as the platform instance. The tests then compare what
 * came back with what the fake saw on the wire. All of this runs on one event loop, so a test has
 * to await or poll before it checks a result. Link, reader, settings and stored state are set up
 * anew before each test and each data row.
 */
#include "dtbLink.h"
#include "dtbLinkSettings.h"
#include "dtbLinkStorage.h"
#include "fakeCardReader.h"
#include "methodChannel.h"
#include "methodChannelDtbLink.h"
#include "preferences.h"
#include "testSupport.h"

#include <QElapsedTimer>
#include <QtTest>

// The reader channel and the card link's facade against a fake card-reader plug-in on a local
// socket.
class TestDtbLink : public QObject
{
    Q_OBJECT

    FakeCardReader *reader = nullptr;
    // Also installed as the platform instance, so facade calls and direct calls share one socket
    // and one reader slot.
    MethodChannelDtbLink *link = nullptr;

    // Runs one command in the reader slot and blocks until it ends. If the await itself gives up,
    // the empty optional becomes a busy answer with its own text, so callers can read the outcome
    // without a null check.
    ReaderAnswer callReader(const QString &command, int timeoutMs = 5000)
    {
        auto answer = TestSupport::await(link->call(MethodChannelDtbLink::readerSlot, command, QJsonValue(), timeoutMs));
        return answer.value_or(ReaderAnswer{ReaderAnswer::Outcome::busy, {}, QStringLiteral("the test gave up")});
    }

private slots:
    void init()
    {
        // Stored state is reset and preferences are kept in memory before the link exists, so a
        // device or environment saved by one test is not seen by the next.
        TestSupport::freshState();
        Preferences::useMemory();
        // A short delay keeps the retry row of cardReadRetry quick.
        DtbLinkSettings::instance().cardReadRetryDelayMs = 50;
        DtbLinkSettings::instance().cardReadTimeoutMs = 5000;
        reader = new FakeCardReader(this);
        // The fake has to be listening before its name is handed to the link below.
        QVERIFY(!reader->start().isEmpty());
        reader->answerApprovedSale();
        link = new MethodChannelDtbLink(this);
        link->socket().setServerName(reader->name());
        DtbLinkPlatform::setInstance(link);
    }

    void cleanup()
    {
        // The platform pointer is cleared before the link is deleted; otherwise the facade would
        // still reach a dead object.
        DtbLinkPlatform::setInstance(nullptr);
        delete link;
        // Deleting a QObject takes it out of its parent's child list, so the test object does not
        // delete it a second time.
        delete reader;
    }

    void withoutAPlugInEveryCommandIsRefusedAtOnce()
    {
        link->socket().setServerName(QStringLiteral("vurn-no-such-reader"));
        QElapsedTimer clock;
        clock.start();
        // The 60 s timeout is far above the 10 s limit checked below, so a pass shows that the
        // refusal came from the failed connection and not from the timer.
        const ReaderAnswer answer = callReader(QStringLiteral("bluetooth.isConnected"), 60000);
        QCOMPARE(answer.outcome, ReaderAnswer::Outcome::unavailable);
        QCOMPARE(answer.failureMsg().value(QStringLiteral("code")).toString(), QStringLiteral("300"));
        QVERIFY(clock.elapsed() < 10000);
        // The facade's view: no answer, so no flag.
        const auto connected = TestSupport::await(DtbLink().bluetoothIsConnected());
        // Two optionals are nested here: the outer one says the await finished, the inner one is
        // the facade's own result.
        QVERIFY(connected);
        QVERIFY(!connected->has_value());
    }

    void facadeAsksTheReaderAndConnects()
    {
        DtbLink facade;
        const auto connected = TestSupport::await(facade.bluetoothIsConnected());
        QVERIFY(connected && connected->has_value());
        QCOMPARE(**connected, true);
        const auto version = TestSupport::await(facade.getPlatformVersion());
        QVERIFY(version);
        QCOMPARE(*version, std::optional<QString>(QStringLiteral("fake-reader 1.0")));

        BluetoothDevice device{QStringLiteral("AA:BB"), QStringLiteral("PAX D135 01")};
        const auto answer = TestSupport::await(facade.connectDevice(device));
        QVERIFY(answer && answer->answered());
        // A successful connect also stores the device as the last connected one.
        QCOMPARE(DtbLinkStorage::instance().lastConnectedDevice(), std::optional<BluetoothDevice>(device));
        const auto sent = reader->last(QStringLiteral("bluetooth.connect_device"));
        QVERIFY(sent);
        QCOMPARE(sent->arguments.toObject(),
                 (QJsonObject{{QStringLiteral("device_id"), QStringLiteral("AA:BB")}, {QStringLiteral("device_name"), QStringLiteral("PAX D135 01")}}));
    }

    // An answer goes only to the command that asked for it; a second command for the same
    // slot is refused instead of taking the first one's answer; a silent plug-in times out.
    void answersAreMatchedToTheirCommands()
    {
        // A silent command is still received and counted by the fake, but gets no automatic
        // answer.
        reader->silent.insert(QStringLiteral("bluetooth.isConnected"));
        std::optional<ReaderAnswer> first;
        QCoro::Task<ReaderAnswer> task = link->call(MethodChannelDtbLink::readerSlot, QStringLiteral("bluetooth.isConnected"), QJsonValue(), 5000);
        // The task is connected to a callback instead of awaited, because awaiting would block
        // here and the second command could never overlap the first. The callback writes through a
        // reference, so the variable must outlive the wait.
        QCoro::connect(std::move(task), this, [&first](const ReaderAnswer &a) { first = a; });
        // Wait until the command has reached the fake, so the first call is surely pending when
        // the next one is made.
        QTRY_COMPARE(reader->count(QStringLiteral("bluetooth.isConnected")), 1);

        // A second reader command while the first waits.
        const ReaderAnswer second = callReader(QStringLiteral("bluetooth.connect_device"));
        QCOMPARE(second.outcome, ReaderAnswer::Outcome::busy);
        // The refusal happens on the link's side: the second command never reaches the reader.
        QCOMPARE(reader->count(QStringLiteral("bluetooth.connect_device")), 0);

        // Stray answers of other commands do not end the wait.
        reader->answer(QStringLiteral("bluetooth.card_read"), QJsonObject{{QStringLiteral("code"), 0}});
        reader->answer(QStringLiteral("bluetooth.connect_device"), true);
        reader->sendRaw("not json at all");
        // The value false tells this answer from the strays: taking the connect_device one would
        // have left true in first, and the card_read one an object.
        reader->answer(QStringLiteral("bluetooth.isConnected"), false);
        QTRY_VERIFY(first.has_value());
        QVERIFY(first->answered());
        QCOMPARE(first->value, QJsonValue(false));
    }

    void aSilentReaderTimesOut()
    {
        reader->silent.insert(QStringLiteral("bluetooth.isConnected"));
        const ReaderAnswer answer = callReader(QStringLiteral("bluetooth.isConnected"), 200);
        QCOMPARE(answer.outcome, ReaderAnswer::Outcome::timedOut);
        // The failure result nests code and body under msg, and the code is text, not a number.
        const QJsonObject msg = answer.failureResult().value(QStringLiteral("msg")).toObject();
        QCOMPARE(msg.value(QStringLiteral("code")).toString(), QStringLiteral("396"));
        QCOMPARE(msg.value(QStringLiteral("body")).toString(), QStringLiteral("Картын уншигч хариу өгсөнгүй."));
        // A late answer changes nothing, and the slot is free again.
        reader->answer(QStringLiteral("bluetooth.isConnected"), true);
        // Without this the next command would go unanswered as well and time out.
        reader->silent.clear();
        const ReaderAnswer next = callReader(QStringLiteral("bluetooth.isConnected"));
        QVERIFY(next.answered());
        QCOMPARE(next.value, QJsonValue(true));
    }

    // Every command goes out with an id of its own; only an answer that carries the id of the
    // command waiting is taken, so a late copy of an earlier answer is dropped.
    void answersMustNameTheirCommand_data()
    {
        // The column holds a keyword that picks the id put on the stale event; the real ids are
        // known only once the commands have been sent.
        QTest::addColumn<QString>("stale");
        QTest::newRow("an earlier command's id") << QStringLiteral("earlier");
        QTest::newRow("no id") << QStringLiteral("none");
        QTest::newRow("the id as text") << QStringLiteral("text");
        QTest::newRow("a later id") << QStringLiteral("later");
    }

    void answersMustNameTheirCommand()
    {
        QFETCH(QString, stale);
        // This answered command uses up an id, which gives the earlier row a real past id to
        // replay.
        QVERIFY(callReader(QStringLiteral("bluetooth.isConnected")).answered());
        reader->silent.insert(QStringLiteral("bluetooth.isConnected"));
        std::optional<ReaderAnswer> answer;
        QCoro::Task<ReaderAnswer> task =
            link->call(MethodChannelDtbLink::readerSlot, QStringLiteral("bluetooth.isConnected"), QJsonValue(), 5000);
        QCoro::connect(std::move(task), this, [&answer](const ReaderAnswer &a) { answer = a; });
        // The count is 2 because the answered command above is counted too.
        QTRY_COMPARE(reader->count(QStringLiteral("bluetooth.isConnected")), 2);
        const std::optional<qint64> first = reader->commands().first().id;
        const std::optional<qint64> waiting = reader->commands().last().id;
        QVERIFY(first && waiting);
        // Ids must grow from one command to the next.
        QVERIFY(*waiting > *first);
        // The text stale differs from the real answer's true, so the final comparison fails if
        // this event is taken.
        QJsonObject copy = FakeCardReader::event(QStringLiteral("bluetooth.isConnected"), QStringLiteral("stale"));
        // With ids 1 and 2, for example, earlier sends 1, text sends the string 2 and later sends
        // 3. The text row has the right digits but the wrong JSON type. The none row matches no
        // branch, so the event goes out as built.
        if (stale == QLatin1String("earlier"))
            copy.insert(QStringLiteral("id"), *first);
        else if (stale == QLatin1String("text"))
            copy.insert(QStringLiteral("id"), QString::number(*waiting));
        else if (stale == QLatin1String("later"))
            copy.insert(QStringLiteral("id"), *waiting + 1);
        // The stale event goes first, so it arrives while the command is still waiting; the real
        // answer follows with the right id.
        reader->sendEvent(copy);
        reader->sendEvent(FakeCardReader::event(QStringLiteral("bluetooth.isConnected"), true, waiting));
        QTRY_VERIFY(answer.has_value());
        QVERIFY(answer->answered());
        QCOMPARE(answer->value, QJsonValue(true));
    }

    // Half a line, then silence: the command times out and the next command's answer is read
    // whole, not glued to the half line.
    void anUnfinishedLineIsNotGluedToTheNextAnswer()
    {
        reader->silent.insert(QStringLiteral("bluetooth.isConnected"));
        std::optional<ReaderAnswer> first;
        QCoro::Task<ReaderAnswer> task =
            link->call(MethodChannelDtbLink::readerSlot, QStringLiteral("bluetooth.isConnected"), QJsonValue(), 300);
        QCoro::connect(std::move(task), this, [&first](const ReaderAnswer &a) { first = a; });
        QTRY_COMPARE(reader->count(QStringLiteral("bluetooth.isConnected")), 1);
        // The fragment stops in the middle of true and has no line end. If it stayed buffered past
        // the timeout, the next answer would be appended to it and the joined line would not parse
        // as JSON.
        reader->sendPartial(R"({"command":"bluetooth.isConnected","ret":tr)");
        QTRY_VERIFY(first.has_value());
        QCOMPARE(first->outcome, ReaderAnswer::Outcome::timedOut);
        reader->silent.clear();
        const ReaderAnswer next = callReader(QStringLiteral("bluetooth.isConnected"));
        QVERIFY(next.answered());
        QCOMPARE(next.value, QJsonValue(true));
    }

    // The command may wait 60 s, but QTRY_VERIFY polls for only 5 s by default, so the test passes
    // only if the dropped connection itself ends the wait. The outcome is then unavailable, not
    // timedOut.
    void aReaderThatGoesAwayEndsTheWaitAtOnce()
    {
        reader->silent.insert(QStringLiteral("bluetooth.isConnected"));
        std::optional<ReaderAnswer> answer;
        QCoro::Task<ReaderAnswer> task = link->call(MethodChannelDtbLink::readerSlot, QStringLiteral("bluetooth.isConnected"), QJsonValue(), 60000);
        QCoro::connect(std::move(task), this, [&answer](const ReaderAnswer &a) { answer = a; });
        QTRY_COMPARE(reader->count(QStringLiteral("bluetooth.isConnected")), 1);
        reader->dropClients();
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(answer->outcome, ReaderAnswer::Outcome::unavailable);
    }

    // The fake answers with the boolean true, yet the caller gets the string true. The two are
    // different JSON values, so code that expects a bool from disconnect would not match.
    void disconnectAnswersAsText()
    {
        reader->answers.insert(QStringLiteral("bluetooth.disconnect"), true);
        const ReaderAnswer answer = callReader(QStringLiteral("bluetooth.disconnect"));
        QVERIFY(answer.answered());
        QCOMPARE(answer.value, QJsonValue(QStringLiteral("true")));
    }

    // Events in before are sent ahead of the card_read answer and those in after behind it; reads
    // is the number of card_read commands expected. Only an error that carries a value and comes
    // before the answer causes a second read. One without a value is ignored, and one after the
    // answer finds the read already finished.
    void cardReadRetry_data()
    {
        QTest::addColumn<QList<QJsonObject>>("before");
        QTest::addColumn<QList<QJsonObject>>("after");
        QTest::addColumn<int>("reads");
        const QJsonObject error = FakeCardReader::event(QStringLiteral("card_read_error"), 5);
        const QJsonObject noValue = FakeCardReader::event(QStringLiteral("card_read_error"), QJsonValue());
        QTest::newRow("no error") << QList<QJsonObject>{} << QList<QJsonObject>{} << 1;
        QTest::newRow("error before the answer") << QList<QJsonObject>{error} << QList<QJsonObject>{} << 2;
        QTest::newRow("error without a value") << QList<QJsonObject>{noValue} << QList<QJsonObject>{} << 1;
        QTest::newRow("error after the answer") << QList<QJsonObject>{} << QList<QJsonObject>{error} << 1;
    }

    void cardReadRetry()
    {
        QFETCH(QList<QJsonObject>, before);
        QFETCH(QList<QJsonObject>, after);
        QFETCH(int, reads);
        reader->before.insert(QStringLiteral("bluetooth.card_read"), before);
        reader->after.insert(QStringLiteral("bluetooth.card_read"), after);
        const auto answer = TestSupport::await(link->cardRead(QStringLiteral("1500.00"), QStringLiteral("000042")));
        QVERIFY(answer && answer->answered());
        QCOMPARE(reader->count(QStringLiteral("bluetooth.card_read")), reads);
        // The reader is new for each row, so its first recorded command is the initial read.
        const auto firstRead = reader->commands().first().arguments.toObject();
        // The types matter as much as the values: tran_type is a number, while amount, trace_no
        // and read_type are text.
        QCOMPARE(firstRead, (QJsonObject{{QStringLiteral("amount"), QStringLiteral("1500.00")},
                                         {QStringLiteral("tran_type"), 1},
                                         {QStringLiteral("trace_no"), QStringLiteral("000042")},
                                         {QStringLiteral("read_type"), QStringLiteral("4")}}));
        // The retry is not a plain repeat: its read_type is 2 where the first read sent 4.
        if (reads == 2) {
            const auto retry = reader->last(QStringLiteral("bluetooth.card_read"));
            QVERIFY(retry);
            QCOMPARE(retry->arguments.toObject().value(QStringLiteral("read_type")).toString(), QStringLiteral("2"));
        }
    }

    void eventsForwardedToListeners_data()
    {
        QTest::addColumn<QJsonObject>("event");
        QTest::addColumn<bool>("forwarded");
        // A found device is forwarded only when it has both an id and a name, hence one row for
        // each missing half.
        const auto found = [](QJsonObject ret) { return FakeCardReader::event(QStringLiteral("bluetooth.device_found"), ret); };
        QTest::newRow("found reader") << found({{QStringLiteral("device_id"), QStringLiteral("1")}, {QStringLiteral("device_name"), QStringLiteral("D135")}}) << true;
        QTest::newRow("found without a name") << found({{QStringLiteral("device_id"), QStringLiteral("1")}}) << false;
        QTest::newRow("found without an id") << found({{QStringLiteral("device_name"), QStringLiteral("D135")}}) << false;
        QTest::newRow("disconnected") << FakeCardReader::event(QStringLiteral("bluetooth.device_disconnected"), QJsonValue()) << true;
        QTest::newRow("download progress") << FakeCardReader::event(QStringLiteral("bluetooth.download_file.pregress"), QJsonObject{{QStringLiteral("current"), 1}}) << true;
        // No command is waiting for this answer when it arrives, and even so it must not reach the
        // listeners.
        QTest::newRow("an answer") << FakeCardReader::event(QStringLiteral("bluetooth.isConnected"), true) << false;
    }

    void eventsForwardedToListeners()
    {
        QFETCH(QJsonObject, event);
        QFETCH(bool, forwarded);
        QStringList seen;
        // The facade is a temporary, but the listener stays registered after it is gone. It writes
        // to seen by reference.
        DtbLink().onEvent([&seen](const QString &text) { seen << text; });
        // The socket is opened by a first command; its answer marks the end of the events.
        QVERIFY(callReader(QStringLiteral("bluetooth.isConnected")).answered());
        reader->sendEvent(event);
        // The battery answer travels behind the event on the same connection, so once it has
        // arrived the event has been handled and seen can be checked without polling, even for
        // rows that expect nothing.
        reader->answers.insert(QStringLiteral("bluetooth.battery_info"), 90);
        QVERIFY(callReader(QStringLiteral("bluetooth.battery_info")).answered());
        // A count of 0 also shows that the answers to the two commands of this test were not
        // forwarded.
        QCOMPARE(seen.size(), forwarded ? 1 : 0);
        // Listeners get the whole event as JSON text, including its command name, not just the ret
        // part.
        if (forwarded)
            QCOMPARE(QJsonDocument::fromJson(seen.first().toUtf8()).object(), event);
    }

    void cancelAnswersAtOnceAndTellsTheReader()
    {
        // The call returns its result directly, with no task to await, so the reply cannot depend
        // on the reader. The command itself goes out through the event loop, which is why its
        // arrival is polled for below.
        const QJsonObject answer = DtbLink().doCancelCardRead();
        QCOMPARE(answer, (QJsonObject{{QStringLiteral("status_code"), QStringLiteral("ok")}, {QStringLiteral("ret"), QString()}}));
        QTRY_COMPARE(reader->count(QStringLiteral("bluetooth.card_read_cancel")), 1);
        // The arguments are an empty object, not null.
        QCOMPARE(reader->last(QStringLiteral("bluetooth.card_read_cancel"))->arguments, QJsonValue(QJsonObject{}));
    }

    // Code that invokes the call channel by name (the device hub's reader query) reaches the
    // built-in platform and gets the reader's answer as the invocation's value.
    void callChannelByNameWaitsForTheAnswer()
    {
        // With the test's own link taken out, instance() falls back to the built-in platform. That
        // object has a socket of its own, which must be pointed at the fake separately.
        DtbLinkPlatform::setInstance(nullptr);
        auto *builtIn = dynamic_cast<MethodChannelDtbLink *>(&DtbLinkPlatform::instance());
        QVERIFY(builtIn);
        builtIn->socket().setServerName(reader->name());
        QVERIFY(MethodChannel::isRegistered(DtbLink::methodChannelName));
        const auto answer = TestSupport::await(
            MethodChannel::get(DtbLink::methodChannelName).invokeMethod(QStringLiteral("bluetooth.isConnected"), QJsonValue()));
        QVERIFY(answer);
        QVERIFY(answer->ok);
        QCOMPARE(answer->value, QJsonValue(true));
        // The new name must take effect even though a command has already gone through this
        // socket.
        builtIn->socket().setServerName(QStringLiteral("vurn-no-such-reader"));
        const auto missing = TestSupport::await(
            MethodChannel::get(DtbLink::methodChannelName).invokeMethod(QStringLiteral("bluetooth.isConnected"), QJsonValue()));
        QVERIFY(missing);
        // A reader that cannot be reached ends the invocation with ok set to false instead of
        // leaving the caller waiting.
        QVERIFY(!missing->ok);
    }

    void facadeLooksUpMessagesAndKeepsTheEnvironment()
    {
        DtbLink facade;
        QCOMPARE(facade.tranErrorMsg(QStringLiteral("000")), std::optional<QString>(QStringLiteral("Гүйлгээ зөвшөөрөгдсөн.")));
        // An unknown code gives no value rather than a default message, so callers must handle the
        // empty case.
        QCOMPARE(facade.tranErrorMsg(QStringLiteral("zz9")), std::nullopt);
        // Holds only because init resets the stored state; a leftover environment would fail here.
        QVERIFY(!DtbLinkStorage::instance().dtbInitType());
        facade.dtbLibInit(InitType::production);
        QVERIFY(DtbLinkStorage::instance().dtbInitType());
    }
};

// The guiless main creates a QCoreApplication, which supplies the event loop the sockets need
// without a display. The moc output is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestDtbLink)
#include "tst_dtbLink.moc"
