#include "dataBankService.h"
#include "dtbLinkSettings.h"
#include "dtbLinkStorage.h"
#include "fakeCardReader.h"
#include "methodChannelDtbLink.h"
#include "preferences.h"
#include "testSupport.h"

#include <QtTest>

namespace {
// The device hub's reader flag.
class FakeHub final : public ReaderFlag
{
public:
    bool flag = false;
    int asked = 0;
    bool refreshReaderFlag() override
    {
        ++asked;
        return flag;
    }
};

QJsonObject found(const QString &id, const QString &name)
{
    return FakeCardReader::event(QStringLiteral("bluetooth.device_found"),
                                 QJsonObject{{QStringLiteral("device_id"), id}, {QStringLiteral("device_name"), name}});
}
} // namespace

// The card reader's start-up against the fake reader plug-in.
class TestDataBankService : public QObject
{
    Q_OBJECT

    FakeCardReader *reader = nullptr;
    MethodChannelDtbLink *link = nullptr;
    FakeHub hub;

private slots:
    void init()
    {
        TestSupport::freshState();
        Preferences::useMemory();
        reader = new FakeCardReader(this);
        QVERIFY(!reader->start().isEmpty());
        reader->answerApprovedSale();
        link = new MethodChannelDtbLink(this);
        link->socket().setServerName(reader->name());
        DtbLinkPlatform::setInstance(link);
        hub = FakeHub();
    }

    void cleanup()
    {
        DtbLinkPlatform::setInstance(nullptr);
        delete link;
        delete reader;
    }

    void connectedHubSkipsTheSearch()
    {
        hub.flag = true;
        DataBankService service;
        service.searchWaitMs = 60000;
        const auto connected = TestSupport::await(service.init(&hub));
        QVERIFY(connected);
        QVERIFY(*connected);
        QCOMPARE(reader->count(QStringLiteral("bluetooth.start_search")), 0);
        QVERIFY(DtbLinkStorage::instance().dtbInitType());
        QTRY_COMPARE(reader->count(QStringLiteral("system.platform_version")), 1);
    }

    // The listener is there before the search: a reader found during the wait is connected;
    // a second found event of it connects nothing more; names without "D135" (case counts)
    // and events without a name are passed over.
    void searchConnectsTheFirstMatchingReader()
    {
        DataBankService service;
        service.searchWaitMs = 5000;
        reader->after.insert(QStringLiteral("bluetooth.start_search"), {});
        connect(reader, &FakeCardReader::commandReceived, this, [this](const QString &method) {
            if (method != QLatin1String("bluetooth.start_search"))
                return;
            reader->sendEvent(found(QStringLiteral("id-0"), QStringLiteral("d135 lower")));
            reader->sendEvent(FakeCardReader::event(QStringLiteral("bluetooth.device_found"), QJsonObject{{QStringLiteral("device_id"), QStringLiteral("id-x")}}));
            reader->sendEvent(found(QStringLiteral("id-1"), QStringLiteral("PAX-D135-7")));
        });
        const auto connected = TestSupport::await(service.init(&hub), 20000);
        QVERIFY(connected);
        QVERIFY(*connected);
        QCOMPARE(reader->count(QStringLiteral("bluetooth.connect_device")), 1);
        QCOMPARE(reader->last(QStringLiteral("bluetooth.connect_device"))->arguments.toObject().value(QStringLiteral("device_id")).toString(),
                 QStringLiteral("id-1"));
        QCOMPARE(service.deviceList().size(), 1);

        reader->sendEvent(found(QStringLiteral("id-1"), QStringLiteral("PAX-D135-7")));
        reader->answers.insert(QStringLiteral("bluetooth.battery_info"), 1);
        QVERIFY(TestSupport::await(link->call(MethodChannelDtbLink::readerSlot, QStringLiteral("bluetooth.battery_info"), QJsonValue(), 5000)));
        QCOMPARE(reader->count(QStringLiteral("bluetooth.connect_device")), 1);

        // A lost reader clears the flag.
        reader->sendEvent(FakeCardReader::event(QStringLiteral("bluetooth.device_disconnected"), QJsonValue()));
        QTRY_VERIFY(!service.connected());
    }

    // Once a reader was connected, another reader whose name matches is not taken.
    void onlyTheStoredReaderIsConnectedAgain()
    {
        DtbLinkStorage::instance().saveLastConnectedDevice(BluetoothDevice{QStringLiteral("id-2"), QStringLiteral("D135 shop")});
        DataBankService service;
        service.searchWaitMs = 5000;
        connect(reader, &FakeCardReader::commandReceived, this, [this](const QString &method) {
            if (method != QLatin1String("bluetooth.start_search"))
                return;
            reader->sendEvent(found(QStringLiteral("id-3"), QStringLiteral("D135 neighbour")));
            reader->sendEvent(found(QStringLiteral("id-2"), QStringLiteral("D135 shop")));
        });
        const auto connected = TestSupport::await(service.init(&hub), 20000);
        QVERIFY(connected && *connected);
        QCOMPARE(reader->count(QStringLiteral("bluetooth.connect_device")), 1);
        QCOMPARE(reader->last(QStringLiteral("bluetooth.connect_device"))->arguments.toObject().value(QStringLiteral("device_id")).toString(),
                 QStringLiteral("id-2"));
    }

    // A reader already connected in this run is not connected again when it is found again:
    // a later event, handled after the repeat, shows the chance to reconnect has passed.
    void aKnownReaderIsNotReconnected()
    {
        DataBankService service;
        service.searchWaitMs = 5000;
        connect(reader, &FakeCardReader::commandReceived, this, [this](const QString &method) {
            if (method == QLatin1String("bluetooth.start_search"))
                reader->sendEvent(found(QStringLiteral("id-1"), QStringLiteral("PAX-D135-7")));
        });
        const auto connected = TestSupport::await(service.init(&hub), 20000);
        QVERIFY(connected && *connected);
        QCOMPARE(reader->count(QStringLiteral("bluetooth.connect_device")), 1);
        QTRY_COMPARE(reader->count(QStringLiteral("system.platform_version")), 1);
        // The stored reader is found again, then lost.
        reader->sendEvent(found(QStringLiteral("id-1"), QStringLiteral("PAX-D135-7")));
        reader->sendEvent(FakeCardReader::event(QStringLiteral("bluetooth.device_disconnected"), QJsonValue()));
        QTRY_VERIFY(!service.connected());
        // A command of its own slot: the plug-in reads commands in order, so any reconnect
        // started by the repeat has reached it before this answer comes.
        const auto version = TestSupport::await(link->getPlatformVersion());
        QVERIFY(version && version->answered());
        QCOMPARE(reader->count(QStringLiteral("bluetooth.connect_device")), 1);
    }

    // A second init installs no second listener: a found reader is handled once.
    void secondInitAddsNoListener()
    {
        hub.flag = true;
        DataBankService first;
        QVERIFY(TestSupport::await(first.init(&hub)));
        QTRY_COMPARE(reader->count(QStringLiteral("system.platform_version")), 1);
        QCOMPARE(link->listenerCount(), 1);
        DataBankService second;
        QVERIFY(TestSupport::await(second.init(&hub)));
        QCOMPARE(link->listenerCount(), 1);
        // The second version query reaches the plug-in only when the first one was answered
        // already (one query waits at a time); either way both inits have ended.
        QVERIFY(reader->count(QStringLiteral("system.platform_version")) >= 1);
        reader->sendEvent(found(QStringLiteral("id-5"), QStringLiteral("D135")));
        QTRY_COMPARE(reader->count(QStringLiteral("bluetooth.connect_device")), 1);
        reader->answers.insert(QStringLiteral("bluetooth.battery_info"), 1);
        QTRY_COMPARE(reader->count(QStringLiteral("bluetooth.isConnected")), 1);
        QVERIFY(TestSupport::await(link->call(MethodChannelDtbLink::readerSlot, QStringLiteral("bluetooth.battery_info"), QJsonValue(), 5000)));
        QCOMPARE(reader->count(QStringLiteral("bluetooth.connect_device")), 1);
        QCOMPARE(first.deviceList().size(), 0);
        QCOMPARE(second.deviceList().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDataBankService)
#include "tst_dataBankService.moc"
