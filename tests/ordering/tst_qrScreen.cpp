/*
 * Drives QrScreenModel from outside, with no window: a scripted service plays the main service,
 * FakeDeviceInfo supplies the device code, and a PairingHost double stands for the rest of the
 * program. Replies are queued by method and path before the call that uses them, and the QTRY
 * macros then run the event loop until the model has settled. A host is installed before the
 * screen is built, and cleanup takes it out again. The last test puts DevicePairingHost in the
 * double's place, so the way from the service's roles through DeviceHub to AppRoot is run as well.
 */
#include "appRoot.h"
#include "devicePairingHost.h"
#include "deviceHub.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "qrScreenCode.h"
#include "qrScreenModel.h"
#include "request.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"
#include "wireCheck.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>
#include <ZXing/ReadBarcode.h>

using TestSupport::await;

namespace {
// A host that records the opening steps and answers the roles it is given.
class FakePairingHost final : public PairingHost
{
public:
    // The opening steps in the order they were called. The whole list is compared, so a swapped,
    // missing or repeated step fails.
    QStringList steps;
    QList<AppMode> modes;
    // A count rather than a flag, so that a second push of the home shell shows as 2.
    int homes = 0;

    // Ends without suspending, so the opening goes on to its next step at once.
    QCoro::Task<> growWindow() override
    {
        steps << QStringLiteral("grow");
        co_return;
    }
    QCoro::Task<> startHub() override
    {
        steps << QStringLiteral("hub");
        co_return;
    }
    QList<AppMode> roleModes() const override { return modes; }
    void openHome() override { ++homes; }
    // Counted apart from steps, so a reload does not disturb the comparison of the opening's
    // order.
    int reloads = 0;
    QCoro::Task<> reloadRoles() override
    {
        ++reloads;
        co_return;
    }

    // The modes are stored before the signal goes out: a slot that reads roleModes() while it
    // handles rolesChanged must find the new list.
    void rolesArrive(QList<AppMode> arrived)
    {
        modes = std::move(arrived);
        emit rolesChanged();
    }
};

// The text a QR picture reads back as.
QString readBack(const QImage &picture)
{
    // One byte per pixel, the layout ImageFormat::Lum announces to the reader. The view only
    // borrows these pixels, so gray has to live until ReadBarcode is done.
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    // QImage pads each row to a multiple of 4 bytes, so the real row length is passed on: a
    // picture 174 pixels wide has rows of 176 bytes, and reading it as 174 would skew the code.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdWString(result.text()) : QStringLiteral("<unreadable>");
}

// One entry of the "device/members" reply. Only the member type differs between calls; it travels
// as the enum's index, not as its name.
QJsonObject roleJson(BranchMemberType type)
{
    return {{"id", "role-1"}, {"branchId", "branch-1"}, {"memberId", "member-1"}, {"deviceId", "device-1"},
            {"name", QJsonValue::Null}, {"memberType", enumIndex(type)}, {"lang", "mn"}, {"pin", "1234"},
            {"hasPin", false}};
}
} // namespace

// The pairing screen: the QR code carries the Base64 of the device code, the pairing request
// sends it percent-encoded, the code cells show the reply's "auth", and the screen leaves once a
// role of the current mode arrives.
class TestQrScreen : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Runs before each data row too. When a check fails here, QtTest skips the test function
    // instead of running it without a service.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
    }

    // QtTest calls this even after a failed check has left the test early. The hosts live on the
    // tests' stacks and are gone by now, so the installed pointer must not stay.
    void cleanup() { PairingHost::install(nullptr); }

    void qrTextIsBase64OfTheCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("qr");
        QTest::newRow("machine id") << "0f1e2d3c4b5a69788796a5b4c3d2e1f0" << "MGYxZTJkM2M0YjVhNjk3ODg3OTZhNWI0YzNkMmUxZjA=";
        // The bytes 61 3E 3E 3F split into the 6-bit values 24, 19, 56, 62, 15 and 48, which are
        // Y, T, 4, +, P and w; two '=' fill the last group. The '+' and '=' matter for the
        // request's encoding below.
        QTest::newRow("plus and slash") << "a>>?" << "YT4+Pw==";
        // Nine Cyrillic letters of two UTF-8 bytes each make 18 bytes, so 24 Base64 characters
        // without padding. A conversion through Latin-1 would lose the letters.
        QTest::newRow("UTF-8") << "Төхөөрөмж" << QString::fromLatin1(QStringLiteral("Төхөөрөмж").toUtf8().toBase64());
        // No code gives no QR text, and the drawing check is passed over for this row.
        QTest::newRow("empty") << "" << "";
    }

    void qrTextIsBase64OfTheCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, qr);
        QCOMPARE(QrScreenModel::qrOf(code), qr);
        // The drawn code reads back as that text.
        if (!qr.isEmpty())
            QCOMPARE(readBack(QrCodeItem::pictureOf(qr, 6)), qr);
    }

    void pairingRequestSendsTheQrTextEncoded()
    {
        FakeDeviceInfo device(QStringLiteral("a>>?"));
        QVERIFY(TestSupport::verifyCall(
            *service, [] { return Utils::request(QrScreenModel::pairingUrl(QrScreenModel::qrOf(QStringLiteral("a>>?")))); },
            "GET", QStringLiteral("device"), {{QStringLiteral("qr"), QStringLiteral("YT4+Pw==")}}, QJsonValue(QJsonValue::Undefined)));
        // The decoded query looks the same whether or not '+' was escaped, so the raw text is
        // compared: '+' must go as %2B and '=' as %3D. Many servers read a bare '+' in a query as
        // a space, which would change the code.
        QCOMPARE(service->last().rawQuery, QStringLiteral("qr=YT4%2BPw%3D%3D"));
    }

    void codeCellsShowTheReplysAuth_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("error");
        // The extra "code" key shows that the cells take "auth" and nothing else.
        QTest::newRow("device") << FakeReply::envelope(QJsonObject{{"auth", "482913"}, {"code", "x"}}) << "482913" << false;
        QTest::newRow("no data") << FakeReply::envelope(QJsonValue(QJsonValue::Null)) << "" << false;
        QTest::newRow("data not a device") << FakeReply::envelope(QJsonArray{1, 2}) << "" << false;
        // A number is not turned into text: 482913 without quotes leaves the cells empty, and like
        // the other odd but accepted replies it raises no error.
        QTest::newRow("auth not a text") << FakeReply::envelope(QJsonObject{{"auth", 482913}}) << "" << false;
        QTest::newRow("refused") << FakeReply::failure(QStringLiteral("Төхөөрөмж олдсонгүй")) << "" << true;
        QTest::newRow("server error") << FakeReply::raw(500, "oops") << "" << true;
    }

    void codeCellsShowTheReplysAuth()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, code);
        QFETCH(bool, error);
        FakeDeviceInfo device;
        service->script("GET", QStringLiteral("device"), reply);
        QrScreenModel screen;
        screen.refresh();
        // Read before any waiting: the device code and its QR text are there as soon as refresh()
        // returns and do not depend on the reply.
        QCOMPARE(screen.deviceCode(), device.code);
        QCOMPARE(screen.qrText(), QrScreenModel::qrOf(device.code));
        QTRY_VERIFY(!screen.busy());
        QCOMPARE(screen.pairingCode(), code);
        QCOMPARE(!screen.error().isEmpty(), error);
    }

    void pullToRefreshShowsANewCode()
    {
        FakeDeviceInfo device;
        // Replies for the same path are handed out in the order they were scripted, one per
        // request.
        service->script("GET", QStringLiteral("device"), FakeReply::envelope(QJsonObject{{"auth", "111111"}}));
        service->script("GET", QStringLiteral("device"), FakeReply::envelope(QJsonObject{{"auth", "222222"}}));
        QrScreenModel screen;
        screen.refresh();
        QTRY_COMPARE(screen.pairingCode(), QStringLiteral("111111"));
        screen.refresh();
        QTRY_COMPARE(screen.pairingCode(), QStringLiteral("222222"));
    }

    // A refresh while the code is asked for is asked once the first answer came, and only its
    // code shows: the late answer of the first never replaces it.
    void aRefreshDuringASlowAnswerShowsTheNewerCode()
    {
        FakeDeviceInfo device;
        FakeReply late = FakeReply::envelope(QJsonObject{{"auth", "111111"}});
        // Long enough for the second refresh to fall inside the first request.
        late.delayMs = 400;
        service->script("GET", QStringLiteral("device"), late);
        service->script("GET", QStringLiteral("device"), FakeReply::envelope(QJsonObject{{"auth", "222222"}}));
        QrScreenModel screen;
        screen.refresh();
        // The first request must have reached the service before the second refresh, or there
        // would be no answer under way to overtake.
        QTRY_COMPARE(service->requestsTo(QStringLiteral("device")).size(), 1);
        screen.refresh();
        QVERIFY(screen.busy());
        // busy() has to hold across both rounds. If it dropped between the first answer and the
        // second request, this wait could end early, with one request counted and the old code
        // showing.
        QTRY_VERIFY(!screen.busy());
        QCOMPARE(service->requestsTo(QStringLiteral("device")).size(), 2);
        QCOMPARE(screen.pairingCode(), QStringLiteral("222222"));
    }

    // A refresh asks for the roles again too (the opening does not: they were just asked).
    void refreshAsksForTheRolesAgain()
    {
        FakeDeviceInfo device;
        FakePairingHost host;
        PairingHost::install(&host);
        QrScreenModel screen;
        screen.open();
        QTRY_VERIFY(!screen.busy());
        QCOMPARE(host.reloads, 0);
        screen.refresh();
        // No waiting here: refresh() asks the host before it returns.
        QCOMPARE(host.reloads, 1);
    }

    // While the service cannot be reached the screen refreshes by itself, after a pause; once
    // it answers, the code shows and the roles were asked again.
    void unreachableServiceRefreshesByItself()
    {
        FakeDeviceInfo device;
        FakePairingHost host;
        PairingHost::install(&host);
        service.stopListening();
        QrScreenModel screen;
        screen.refresh();
        QTRY_VERIFY(!screen.error().isEmpty());
        // Read as soon as the error shows, while the pause still runs, so only the reload of the
        // first refresh is counted.
        QCOMPARE(host.reloads, 1);
        QVERIFY(service.listenAgain());
        service->script("GET", QStringLiteral("device"), FakeReply::envelope(QJsonObject{{"auth", "654321"}}));
        // The macro's usual limit is 5 seconds; the longer one leaves room for the pause before
        // the screen tries again.
        QTRY_COMPARE_WITH_TIMEOUT(screen.pairingCode(), QStringLiteral("654321"), 10000);
        QVERIFY(screen.error().isEmpty());
        QCOMPARE(host.reloads, 2);
        // The attempt made while nobody listened never arrived, so only the second one is on
        // record.
        QCOMPARE(service->requestsTo(QStringLiteral("device")).size(), 1);
    }

    void openingGrowsStartsThenRefreshes()
    {
        FakeDeviceInfo device;
        FakePairingHost host;
        PairingHost::install(&host);
        service->script("GET", QStringLiteral("device"), FakeReply::envelope(QJsonObject{{"auth", "123456"}}));
        QrScreenModel screen;
        screen.open();
        QTRY_COMPARE(screen.pairingCode(), QStringLiteral("123456"));
        QCOMPARE(host.steps, (QStringList{"grow", "hub"}));
        QCOMPARE(service->requestsTo(QStringLiteral("device")).size(), 1);
    }

    void leavesWhenARoleOfTheModeArrives_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<QList<AppMode>>("roles");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("kiosk role in kiosk mode") << AppMode::kiosk << QList<AppMode>{AppMode::kiosk} << true;
        QTest::newRow("waiter role in kiosk mode") << AppMode::kiosk << QList<AppMode>{AppMode::waiter} << false;
        QTest::newRow("chef among others") << AppMode::chef << QList<AppMode>{AppMode::waiter, AppMode::chef} << true;
        QTest::newRow("no roles") << AppMode::manager << QList<AppMode>{} << false;
    }

    void leavesWhenARoleOfTheModeArrives()
    {
        QFETCH(AppMode, mode);
        QFETCH(QList<AppMode>, roles);
        QFETCH(bool, leaves);
        Utils::state().setAppMode(mode);
        FakePairingHost host;
        PairingHost::install(&host);
        // Neither open() nor refresh() follows: a built model already listens to the host, which
        // is why the host is installed first.
        QrScreenModel screen;
        QSignalSpy home(&screen, &QrScreenModel::homeRequested);
        host.rolesArrive(roles);
        // rolesArrive() emits directly, so the screen has already decided when it returns.
        QCOMPARE(screen.left(), leaves);
        QCOMPARE(host.homes, leaves ? 1 : 0);
        // A later change never pushes the home shell a second time.
        host.rolesArrive(roles);
        QCOMPARE(host.homes, leaves ? 1 : 0);
        QCOMPARE(home.size(), leaves ? 1 : 0);
    }

    void deviceHubRolesReachTheScreen()
    {
        // The program's host over the device hub: the roles the service gives for this device
        // arrive as the hub's news, and a kiosk role in kiosk mode pushes the home shell.
        FakeDeviceInfo device;
        DeviceHub::instance()->changeAppMode(AppMode::kiosk);
        DevicePairingHost host;
        PairingHost::install(&host);
        QrScreenModel screen;
        QSignalSpy pushed(AppRoot::instance(), &AppRoot::pushRequested);
        // The waiter role goes first as the counter-check: news from the hub alone must not make
        // the screen leave in kiosk mode.
        service->script("POST", QStringLiteral("device/members"), FakeReply::envelope(QJsonArray{roleJson(BranchMemberType::waiter)}));
        auto first = DeviceHub::instance()->reqMembers();
        QVERIFY(await(std::move(first)));
        QVERIFY(!screen.left());
        service->script("POST", QStringLiteral("device/members"), FakeReply::envelope(QJsonArray{roleJson(BranchMemberType::kiosk)}));
        auto second = DeviceHub::instance()->reqMembers();
        QVERIFY(await(std::move(second)));
        QTRY_VERIFY(screen.left());
        QCOMPARE(pushed.size(), 1);
        QCOMPARE(pushed.first().first().toUrl().fileName(), QStringLiteral("MyApp.qml"));
    }
};

// A QCoreApplication is enough: the model has no window, and QImage works without a GUI
// application.
QTEST_GUILESS_MAIN(TestQrScreen)
#include "tst_qrScreen.moc"
