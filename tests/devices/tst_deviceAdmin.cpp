#include "dataProvider.h"
#include "demoDevices.h"
#include "deviceDetailModel.h"
#include "devicesModel.h"
#include "devicesScreens.h"
#include "fakeMainService.h"
#include "kioskSettingsModel.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "sectionSettingsModel.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
// Decodes as UTF-8 because the expected texts in this file are Cyrillic literals.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The master is fixed to M1, the id the tests also pass to setMasterId, so a branch built here
// belongs to the master the models work with.
Branch branch(const QString &id, const QString &name)
{
    Branch b;
    b.id = id;
    b.name = name;
    b.masterId = QStringLiteral("M1");
    return b;
}

// The branch sheet answers from a script and records what it was shown.
class ScriptedBranchHost final : public DeviceAdminHost
{
public:
    // Unset means the sheet is dismissed without a choice; init() clears it so that a choice
    // cannot leak into the next test.
    std::optional<Branch> answer;
    QStringList chosenIds;
    QCoro::Task<std::optional<Branch>> chooseBranch(QString, QList<Branch>, QString chosenId) override
    {
        // Recorded before answering, so a dismissed sheet also leaves its entry.
        chosenIds << chosenId;
        // A copy: GCC 12 moves a member named in co_return.
        std::optional<Branch> given = answer;
        co_return given;
    }
    QUrl branchEditor() const override { return QUrl(QStringLiteral("qrc:/BranchEditor.qml")); }
};

// Stands in for the camera: it answers with the scripted code at once and counts how often it was
// asked.
class ScriptedScanner final : public DeviceScanner
{
public:
    // Unset plays a dismissed scan.
    std::optional<QString> code;
    // Keeps counting across tests, since init() resets only the code; compare it with a value
    // taken beforehand, not with a fixed number.
    int asked = 0;
    QCoro::Task<std::optional<QString>> scan() override
    {
        ++asked;
        std::optional<QString> given = code;
        co_return given;
    }
};

// One switch of the device detail and its settings, as a test drives it.
struct SwitchCase
{
    // Labels the data row and is also the expected "field" query value, with one exception:
    // "sectionPrint" sends "isPrint", which the kiosk case already uses as its label.
    const char *name;
    QByteArray method;
    QString path;
    DemoDevices::RoleType role;
    std::function<void(DeviceDetailModel &, bool)> set;
    // Reads through the detail rather than the settings model, which shows that a change made in a
    // settings model reaches the shared device.
    std::function<bool(DeviceDetailModel &)> get;
};

// Builds the table once and hands out the same list, so the data function and the test function
// agree on what an index means.
QList<SwitchCase> &switchCases()
{
    // The settings models outlive the setter call that creates them, because the save it starts is
    // still running when the setter returns. They are static, so the lambdas below share them
    // instead of capturing them.
    static KioskSettingsModel *kiosk = nullptr;
    static SectionSettingsModel *section = nullptr;
    // Replaces the model of the previous case with a new one bound to the given detail; the old
    // one is deleted only here, when the next kiosk case begins.
    const auto kioskOf = [](DeviceDetailModel &d) {
        delete kiosk;
        kiosk = new KioskSettingsModel;
        kiosk->setDetail(&d);
        return kiosk;
    };
    const auto sectionOf = [](DeviceDetailModel &d) {
        delete section;
        section = new SectionSettingsModel;
        section->setDetail(&d);
        return section;
    };
    // The lambdas with [=] take copies of the local helpers, which keeps them callable after this
    // function has returned.
    static QList<SwitchCase> cases = {
        {"hasSpeaker", "PUT", s("device"), DemoDevices::kiosk, [](DeviceDetailModel &d, bool v) { d.setHasSpeaker(v); },
         [](DeviceDetailModel &d) { return d.hasSpeaker(); }},
        {"newOrderSpeaker", "PUT", s("device"), DemoDevices::kiosk,
         [](DeviceDetailModel &d, bool v) { d.setNewOrderSpeaker(v); }, [](DeviceDetailModel &d) { return d.newOrderSpeaker(); }},
        {"useSearch", "PUT", s("device"), DemoDevices::kiosk, [=](DeviceDetailModel &d, bool v) { kioskOf(d)->setUseSearch(v); },
         [](DeviceDetailModel &d) { return d.device().useSearch; }},
        {"isPrint", "PUT", s("kiosk"), DemoDevices::kiosk, [=](DeviceDetailModel &d, bool v) { kioskOf(d)->setIsPrint(v); },
         [](DeviceDetailModel &d) { return d.device().kioskMember().kiosk.isPrint; }},
        {"isKass", "PUT", s("kiosk"), DemoDevices::kiosk, [=](DeviceDetailModel &d, bool v) { kioskOf(d)->setIsKass(v); },
         [](DeviceDetailModel &d) { return d.device().kioskMember().kiosk.isKass; }},
        {"hasPin", "PUT", s("branch/member"), DemoDevices::kiosk, [=](DeviceDetailModel &d, bool v) { kioskOf(d)->setHasPin(v); },
         [](DeviceDetailModel &d) { return d.device().kioskMember().hasPin; }},
        {"isNotified", "PUT", s("branch/member"), DemoDevices::chef,
         [=](DeviceDetailModel &d, bool v) { sectionOf(d)->setNotified(v); }, [](DeviceDetailModel &d) { return d.device().chef().isNotified; }},
        {"sectionPrint", "PUT", s("section"), DemoDevices::chef, [=](DeviceDetailModel &d, bool v) { sectionOf(d)->setPrint(v); },
         [](DeviceDetailModel &d) { return d.device().chef().section.isPrint; }},
    };
    return cases;
}
} // namespace

// The device list, the device detail and its kiosk and kitchen settings against the demo
// device service: what each row sends, and what the screen shows after every outcome.
class TestDeviceAdmin : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    ScriptedBranchHost host;
    ScriptedScanner scanner;

    // A device registered to the service with a computer name and an owner name, and no roles.
    QString addDevice(const QString &code, const QString &name, const QString &userName = QString())
    {
        // A reference into the service's own collection, so the append below is what later
        // requests see.
        QJsonArray &devices = service->collection(s("devices"));
        // Numbered by position: with two devices stored, the next one is D3. This stays unique as
        // long as a test only appends.
        const QString id = QStringLiteral("D%1").arg(devices.size() + 1);
        devices.append(QJsonObject{{"id", id},           {"name", name},         {"userName", userName},
                                   {"branchName", ""},   {"auth", "123456"},     {"code", code},
                                   {"version", ""},      {"platform", 3},        {"hasSpeaker", false},
                                   {"useSearch", false}, {"newOrderSpeaker", false}});
        return id;
    }

    // The device with a role of the type, opened by its id; loaded.
    bool openWithRole(DeviceDetailModel &detail, DemoDevices::RoleType type)
    {
        const QString id = addDevice(s("code-1"), s("KIOSK-PC"));
        DemoDevices::addRole(*service, s("code-1"), type);
        detail.setDeviceId(id);
        detail.setMasterId(s("M1"));
        detail.start();
        // Both conditions are needed: an idle detail may not have loaded yet, and a detail with an
        // id may still be working.
        return QTest::qWaitFor([&] { return !detail.device().id.isEmpty() && !detail.busy(); }, 5000);
    }

    // The same path serves several methods, for example GET and PUT on "device", so a path alone
    // would mix loads with saves. The result keeps the order of the requests, which lets tests use
    // first() and last().
    static QList<RecordedRequest> calls(FakeMainService &fake, const QByteArray &method, const QString &path)
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : fake.requestsTo(path)) {
            if (r.method == method)
                out << r;
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        // Cuts the closing delay of the loading overlay to 1 ms so that the tests do not sit
        // through it.
        loadingTimings().closeDelayMs = 1;
        DeviceAdminHost::install(&host);
        DeviceScanner::install(&scanner);
    }

    void cleanupTestCase()
    {
        DeviceAdminHost::install(nullptr);
        DeviceScanner::install(nullptr);
    }

    // Gives each test function, and each data row, a new service state and the same three
    // branches. The demo devices are installed after the service has started and before a test
    // adds its own.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoDevices::install(*service);
        Master master;
        master.id = s("M1");
        master.name = s("Демо ресторан");
        // The order matters: B7 comes first and is therefore the branch expected when a detail is
        // told to select the first one.
        master.branches = {branch(s("B7"), s("Төв")), branch(s("B8"), s("Зайсан")), branch(s("B9"), s("Хан-Уул"))};
        DataProvider::instance()->setMasters({master});
        host.answer.reset();
        host.chosenIds.clear();
        scanner.code.reset();
    }

    void cleanup() { service.stop(); }

    void aScanThatMatchesNoDeviceClosesWithTheMessage()
    {
        RecordingDialogs dialogs;
        DeviceDetailModel detail;
        QSignalSpy closed(&detail, &DeviceDetailModel::closeRequested);
        detail.setCode(s("bm8tc3VjaC1kZXZpY2U="));
        detail.setMasterId(s("M1"));
        detail.start();
        QTRY_COMPARE(closed.count(), 1);
        QTRY_COMPARE(dialogs.infos, QStringList{s("Төхөөрөмж олдсонгүй")});
        // The scanned text goes out unchanged as the "qr" query value; the model does not decode
        // it before asking.
        QCOMPARE(service->requestsTo(s("device")).first().queryValue(s("qr")), s("bm8tc3VjaC1kZXZpY2U="));
    }

    // A pull while the device loads is read once that load ended, and its answer is the one
    // shown: a late answer of the older read never replaces it.
    void aPullDuringALoadShowsTheNewerDevice()
    {
        const QString id = addDevice(s("code-1"), s("KIOSK-PC"), s("Хуучин"));
        QJsonArray &devices = service->collection(s("devices"));
        QJsonObject former = devices.last().toObject();
        // The reply takes its copy of the device now, with the old owner name, so the later edit
        // of "former" does not alter it.
        FakeReply late = FakeReply::envelope(former);
        // Long enough to leave the first load open while the device is changed and refresh() is
        // called.
        late.delayMs = 400;
        service->script("GET", s("device"), late);
        DeviceDetailModel detail;
        detail.setDeviceId(id);
        detail.setMasterId(s("M1"));
        detail.start();
        // The first request must have reached the service before the data changes, or it would not
        // be the older read.
        QTRY_COMPARE(calls(*service, "GET", s("device")).size(), 1);
        former.insert("userName", s("Шинэ"));
        // JSON values are copies, so the edited object has to be written back into the collection.
        devices.replace(devices.size() - 1, former);
        detail.refresh();
        QVERIFY(detail.busy());
        // Still one request right after refresh(): the pull is held back, not sent alongside the
        // running load. The second request follows when that load ends.
        QCOMPARE(calls(*service, "GET", s("device")).size(), 1);
        QTRY_VERIFY(!detail.busy());
        QCOMPARE(calls(*service, "GET", s("device")).size(), 2);
        QCOMPARE(detail.ownerName(), s("Шинэ"));
    }

    void threeBranchesAndNoRolesCreateTheKioskInTheFirstBranch()
    {
        addDevice(s("new-code"), s("NEW-PC"));
        DeviceDetailModel detail;
        // The QR text is the Base64 form of the stored device code, which is how the service finds
        // this device.
        detail.setCode(QString::fromLatin1(QByteArray("new-code").toBase64()));
        detail.setMasterId(s("M1"));
        detail.setSelectFirstBranch(true);
        detail.start();
        // Checked without waiting: the first branch is selected inside start(), before the device
        // has arrived.
        QCOMPARE(detail.selectedBranch().id, s("B7"));
        QTRY_VERIFY(!detail.device().id.isEmpty() && !detail.busy());
        QCOMPARE(detail.branchName(), s("Төв"));
        QCOMPARE(detail.title(), s("NEW-PC"));
        QVERIFY(!detail.kioskPresent());

        detail.setRole(int(BranchMemberType::kiosk), true);
        QTRY_VERIFY(detail.kioskPresent());
        const QList<RecordedRequest> created = calls(*service, "POST", s("branch/member"));
        QCOMPARE(created.size(), 1);
        const QJsonObject body = created.first().json().toObject();
        QCOMPARE(body.value("branchId").toString(), s("B7"));
        QCOMPARE(body.value("deviceId").toString(), detail.device().id);
        // An empty id asks the service to create a record; the branch comes from the selection and
        // the device from the loaded detail.
        QCOMPARE(body.value("id").toString(), QString());
        QCOMPARE(body.value("memberType").toInt(), int(DemoDevices::kiosk));
        // The kiosk can appear while work is still going on, so the test waits for the detail to
        // settle before it is destroyed.
        QTRY_VERIFY(!detail.busy());
    }

    void aRoleSwitchedOffAndOnSendsANewRecord()
    {
        DeviceDetailModel detail;
        QVERIFY(openWithRole(detail, DemoDevices::kiosk));
        QVERIFY(detail.kioskPresent());
        // Remembered to prove that switching on again creates another record instead of attaching
        // the old one.
        const QString oldId = detail.device().kioskMember().id;
        // Opened from the list with several branches: the roles' branch is selected after the load.
        QCOMPARE(detail.selectedBranch().id, DemoDevices::demoBranchId);
        QCOMPARE(detail.branchName(), QString());

        detail.setRole(int(BranchMemberType::kiosk), false);
        QTRY_VERIFY(!detail.kioskPresent() && !detail.busy());
        const QList<RecordedRequest> detached = calls(*service, "PUT", s("branch/member"));
        QCOMPARE(detached.size(), 1);
        QCOMPARE(detached.first().queryValue(s("field")), s("deviceId"));
        QCOMPARE(detached.first().json().toObject().value("id").toString(), oldId);
        // Switching off does not delete the role: it updates only "deviceId", to an empty value,
        // on the existing record.
        QCOMPARE(detached.first().json().toObject().value("deviceId").toString(), QString());

        detail.setRole(int(BranchMemberType::kiosk), true);
        QTRY_VERIFY(detail.kioskPresent() && !detail.busy());
        const QList<RecordedRequest> created = calls(*service, "POST", s("branch/member"));
        QCOMPARE(created.size(), 1);
        QCOMPARE(created.first().json().toObject().value("id").toString(), QString());
        QVERIFY(detail.device().kioskMember().id != oldId);
        // Every outcome is followed by a reload of the device.
        QCOMPARE(calls(*service, "GET", s("device")).size(), 3);
    }

    void aFailedRoleChangeStillReloads()
    {
        DeviceDetailModel detail;
        QVERIFY(openWithRole(detail, DemoDevices::kiosk));
        service->script("PUT", s("branch/member"), FakeReply::envelope(QJsonValue::Null, false, s("Хадгалж чадсангүй")));
        detail.setRole(int(BranchMemberType::kiosk), false);
        // One load from opening and a second after the refusal. The reload brings back the role
        // that the service still holds, so the kiosk is present again.
        QTRY_COMPARE(calls(*service, "GET", s("device")).size(), 2);
        QTRY_VERIFY(!detail.busy());
        QVERIFY(detail.kioskPresent());
    }

    void movingABranchWithRolesAsksFirst()
    {
        RecordingDialogs dialogs;
        DeviceDetailModel detail;
        QVERIFY(openWithRole(detail, DemoDevices::chef));
        host.answer = branch(s("B8"), s("Зайсан"));

        // The first round declines the question: the selection must stay and no move may be sent.
        dialogs.yesNoAnswers = {DialogAnswer::no};
        detail.chooseBranch();
        QTRY_COMPARE(dialogs.questions.size(), 1);
        // The sheet marks the device's branch by its id.
        QCOMPARE(host.chosenIds, QStringList{DemoDevices::demoBranchId});
        QTRY_VERIFY(!detail.busy());
        QCOMPARE(detail.selectedBranch().id, DemoDevices::demoBranchId);
        QVERIFY(calls(*service, "PUT", s("device/members/branch")).isEmpty());

        // The second round accepts. One request moves the device's roles together, with both ids
        // in the query, and the reloaded chef role then carries B8.
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        detail.chooseBranch();
        QTRY_COMPARE(calls(*service, "PUT", s("device/members/branch")).size(), 1);
        QTRY_COMPARE(detail.branchName(), s("Зайсан"));
        const RecordedRequest move = calls(*service, "PUT", s("device/members/branch")).first();
        QCOMPARE(move.queryValue(s("deviceId")), detail.device().id);
        QCOMPARE(move.queryValue(s("branchId")), s("B8"));
        QTRY_VERIFY(!detail.busy());
        QCOMPARE(detail.device().chef().branchId, s("B8"));
    }

    // With no roles there is nothing to move on the service, so the choice is kept in the detail
    // without a question or a request.
    void withoutRolesABranchChoiceOnlySelects()
    {
        RecordingDialogs dialogs;
        addDevice(s("bare"), s("BARE-PC"));
        DeviceDetailModel detail;
        detail.setCode(QString::fromLatin1(QByteArray("bare").toBase64()));
        detail.setMasterId(s("M1"));
        detail.start();
        QTRY_VERIFY(!detail.device().id.isEmpty() && !detail.busy());
        host.answer = branch(s("B9"), s("Хан-Уул"));
        detail.chooseBranch();
        QTRY_COMPARE(detail.branchName(), s("Хан-Уул"));
        QVERIFY(dialogs.questions.isEmpty());
        QVERIFY(calls(*service, "PUT", s("device/members/branch")).isEmpty());
    }

    void switchesRevertWhenTheSaveFails_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("fails");
        // Passes an index because a SwitchCase is not a registered meta type. Each switch yields
        // two rows, such as "isKass saved" and "isKass refused".
        for (int i = 0; i < switchCases().size(); ++i) {
            QTest::addRow("%s saved", switchCases().at(i).name) << i << false;
            QTest::addRow("%s refused", switchCases().at(i).name) << i << true;
        }
    }

    void switchesRevertWhenTheSaveFails()
    {
        QFETCH(int, which);
        QFETCH(bool, fails);
        const SwitchCase &c = switchCases().at(which);
        DeviceDetailModel detail;
        QVERIFY(openWithRole(detail, c.role));
        // The switch must start off, otherwise turning it on would prove nothing.
        QVERIFY(!c.get(detail));
        if (fails)
            service->script(c.method, c.path, FakeReply::envelope(QJsonValue::Null, false, s("Хадгалж чадсангүй")));
        c.set(detail, true);
        // The new value shows at once, before the event loop has run and the service could answer.
        QVERIFY(c.get(detail));
        QTRY_COMPARE(calls(*service, c.method, c.path).size(), 1);
        QTRY_VERIFY(!detail.busy());
        // After a saved change the value stays true; after a refusal it falls back to false.
        QCOMPARE(c.get(detail), !fails);
        const RecordedRequest sent = calls(*service, c.method, c.path).first();
        const QString field = sent.queryValue(s("field"));
        // The comparison goes through QByteArray to compare the text; two plain char pointers
        // would compare addresses.
        QCOMPARE(field, c.name == QByteArray("sectionPrint") ? s("isPrint") : s(c.name));
        QCOMPARE(sent.json().toObject().value(field).toBool(), true);
    }

    // The switch is the inverse of the stored field: setVatCounted(false) must send "isNoVat" as
    // true, and the title follows the switch.
    void theVatSwitchSaysWhatItDoes()
    {
        DeviceDetailModel detail;
        QVERIFY(openWithRole(detail, DemoDevices::kiosk));
        KioskSettingsModel kiosk;
        kiosk.setDetail(&detail);
        // The demo kiosk counts VAT ("isNoVat" false).
        QVERIFY(kiosk.vatCounted());
        QCOMPARE(kiosk.vatTitle(), Lang::get(s("vat_counted")));
        QCOMPARE(kiosk.vatTitle(), s("Нөат тооцно"));
        kiosk.setVatCounted(false);
        QTRY_COMPARE(calls(*service, "PUT", s("kiosk")).size(), 1);
        QTRY_VERIFY(!detail.busy());
        QCOMPARE(calls(*service, "PUT", s("kiosk")).first().json().toObject().value("isNoVat").toBool(), true);
        QVERIFY(!kiosk.vatCounted());
        QCOMPARE(kiosk.vatTitle(), s("Нөат тооцохгүй"));
    }

    void thePinSwitchAndThePinChange()
    {
        RecordingDialogs dialogs;
        DeviceDetailModel detail;
        QVERIFY(openWithRole(detail, DemoDevices::kiosk));
        KioskSettingsModel kiosk;
        kiosk.setDetail(&detail);
        QVERIFY(!kiosk.hasPin());
        QCOMPARE(kiosk.pinTitle(), s("ПИН кодгүй"));
        kiosk.setHasPin(true);
        QTRY_VERIFY(!detail.busy() && calls(*service, "PUT", s("branch/member")).size() == 1);
        QVERIFY(kiosk.hasPin());
        QCOMPARE(kiosk.pinTitle(), s("ПИН кодтой"));

        // The demo role's PIN is 1234: typing it again sends nothing.
        QCOMPARE(await(kiosk.savePin(s("1234"))).value_or(true), false);
        // Shorter than four digits: refused with the message, nothing sent.
        QCOMPARE(await(kiosk.savePin(s("12"))).value_or(true), false);
        // Exactly one message: the unchanged PIN before it was turned down silently.
        QCOMPARE(dialogs.infos, QStringList{Lang::get(s("pin_four_digits"))});
        // The single request is still the one from the hasPin switch; the accepted PIN below makes
        // it two.
        QCOMPARE(calls(*service, "PUT", s("branch/member")).size(), 1);

        QCOMPARE(await(kiosk.savePin(s("5678"))).value_or(false), true);
        const QList<RecordedRequest> sent = calls(*service, "PUT", s("branch/member"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().queryValue(s("field")), s("pin"));
        QCOMPARE(sent.last().json().toObject().value("pin").toString(), s("5678"));
    }

    void pinShape_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("accepted");
        // A leading zero counts as a digit, so the PIN has to be handled as text and not as a
        // number.
        QTest::newRow("four digits") << s("0420") << true;
        QTest::newRow("three") << s("123") << false;
        QTest::newRow("five") << s("12345") << false;
        QTest::newRow("letters") << s("12a4") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void pinShape()
    {
        QFETCH(QString, pin);
        QFETCH(bool, accepted);
        QCOMPARE(KioskSettingsModel::isPinShape(pin), accepted);
    }

    void theSameSectionNameSendsNothing()
    {
        DeviceDetailModel detail;
        QVERIFY(openWithRole(detail, DemoDevices::chef));
        SectionSettingsModel section;
        section.setDetail(&detail);
        QCOMPARE(section.sectionName(), s("Гал тогоо"));
        QCOMPARE(await(section.saveText(s("name"), s("Гал тогоо"))).value_or(true), false);
        // The demo section has no printer name, so saving an empty one is no change either.
        QCOMPARE(await(section.saveText(s("printerName"), QString())).value_or(true), false);
        QVERIFY(calls(*service, "PUT", s("section")).isEmpty());

        QCOMPARE(await(section.saveText(s("name"), s("Шарах"))).value_or(false), true);
        const QList<RecordedRequest> sent = calls(*service, "PUT", s("section"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().queryValue(s("field")), s("name"));
        QCOMPARE(sent.first().json().toObject().value("name").toString(), s("Шарах"));
        QCOMPARE(section.sectionName(), s("Шарах"));

        // A refused text: the former one comes back.
        service->script("PUT", s("section"), FakeReply::envelope(QJsonValue::Null, false, s("Хадгалж чадсангүй")));
        // Created just before the refused save, so it counts only the signals of that save.
        QSignalSpy changed(&detail, &DeviceDetailModel::changed);
        QCOMPARE(await(section.saveText(s("name"), s("Хүйтэн"))).value_or(true), false);
        QCOMPARE(calls(*service, "PUT", s("section")).size(), 2);
        // The refused name did reach the service; it is the answer that makes the model restore
        // the former one.
        QCOMPARE(calls(*service, "PUT", s("section")).last().json().toObject().value("name").toString(), s("Хүйтэн"));
        QCOMPARE(section.sectionName(), s("Шарах"));
        QCOMPARE(detail.device().chef().section.name, s("Шарах"));
        // Without a signal a view would go on showing the refused text.
        QVERIFY(!changed.isEmpty());
        QVERIFY(!detail.busy());
    }

    void theListNamesItsRows_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::newRow("owner name") << s("Касс 1") << s("other") << s("Касс 1");
        // A name made only of spaces counts as missing, so the title falls back to the computer
        // name.
        QTest::newRow("blank owner name") << s("   ") << s("other") << s("KIOSK-PC");
        // The suffix appears because the device's code equals the second argument of titleOf,
        // "mine" in this test.
        QTest::newRow("this installation") << QString() << s("mine") << s("KIOSK-PC (Current)");
    }

    void theListNamesItsRows()
    {
        QFETCH(QString, userName);
        QFETCH(QString, code);
        QFETCH(QString, title);
        Device device;
        device.name = s("KIOSK-PC");
        device.userName = userName;
        device.code = code;
        QCOMPARE(DevicesModel::titleOf(device, s("mine")), title);
    }

    void theListLoadsAndFilters()
    {
        RecordingDialogs dialogs;
        addDevice(s("c1"), s("KIOSK-PC"), s("   "));
        DemoDevices::addRole(*service, s("c1"), DemoDevices::kiosk);
        DevicesModel list;
        QVERIFY(list.rows());
        // Attached before the first refresh, so it checks the row signals of both the filling and
        // the later emptying.
        QAbstractItemModelTester tester(list.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.setMasterId(s("M1"));
        list.refresh();
        QTRY_COMPARE(list.rows()->count(), 1);
        const DeviceRow row = list.rows()->get(0).value<DeviceRow>();
        QCOMPARE(row.deviceTitle, s("KIOSK-PC"));
        // addDevice() stores platform 3, which the row shows as Windows.
        QCOMPARE(row.platformName, s("Windows"));
        // With no branch filter set, the query carries the literal word null, not an empty value.
        QCOMPARE(service->last().queryValue(s("branchId")), s("null"));
        QCOMPARE(service->last().queryValue(s("masterId")), s("M1"));

        // A failed load shows the message and empties the list.
        service->script("GET", s("devices"), FakeReply::envelope(QJsonValue::Null, false, s("Алдаа гарлаа")));
        list.refresh();
        QTRY_VERIFY(list.empty());
        QTRY_COMPARE(dialogs.infos, QStringList{s("Алдаа гарлаа")});
    }

    void aScanOpensTheDetailToSelectTheFirstBranch()
    {
        DevicesModel list;
        list.setMasterId(s("M1"));
        QSignalSpy opened(&list, &DevicesModel::detailRequested);
        const int asked = scanner.asked;
        list.addDevice();
        // Waiting for the scan proves that it took place; otherwise the zero below could simply
        // mean that nothing had run yet.
        QTRY_COMPARE(scanner.asked, asked + 1);
        QCOMPARE(opened.count(), 0); // dismissed: nothing opens
        scanner.code = s("Y29kZQ==");
        list.addDevice();
        QTRY_COMPARE(opened.count(), 1);
        const QVariantMap properties = opened.first().first().toMap();
        QCOMPARE(properties.value("code").toString(), s("Y29kZQ=="));
        QCOMPARE(properties.value("masterId").toString(), s("M1"));
        QCOMPARE(properties.value("selectFirstBranch").toBool(), true);
    }

    void createBranchOpensTheEditorToCreateOne()
    {
        DeviceDetailModel detail;
        detail.setMasterId(s("M1"));
        QSignalSpy pushed(&detail, &DeviceDetailModel::pushRequested);
        detail.createBranch();
        // Checked without waiting: the request to open the editor is emitted inside
        // createBranch().
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(pushed.first().at(0).toUrl(), host.branchEditor());
        const QVariantMap properties = pushed.first().at(1).toMap();
        // The empty id together with isNew tells the editor to create a branch rather than load
        // one.
        QCOMPARE(properties.value("branchId").toString(), QString());
        QCOMPARE(properties.value("masterId").toString(), s("M1"));
        QCOMPARE(properties.value("isNew").toBool(), true);
    }

    void theBranchFilterAnswers_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("first");
        QTest::newRow("dismissed") << QString() << int(BranchFilterAnswer::Kind::none) << QString();
        QTest::newRow("cleared") << s("clear") << int(BranchFilterAnswer::Kind::clear) << QString();
        // The order of the answer wins over the order of the list: "B8,B7" gives B8 first although
        // B7 is listed first.
        QTest::newRow("chosen") << s("B8,B7") << int(BranchFilterAnswer::Kind::chosen) << s("B8");
        // An id that matches no branch counts as no answer, not as a choice of zero branches.
        QTest::newRow("unknown id") << s("B99") << int(BranchFilterAnswer::Kind::none) << QString();
    }

    void theBranchFilterAnswers()
    {
        QFETCH(QString, word);
        QFETCH(int, kind);
        QFETCH(QString, first);
        const BranchFilterAnswer answer =
            BranchFilterAnswer::of(word, {branch(s("B7"), s("Төв")), branch(s("B8"), s("Зайсан"))});
        QCOMPARE(int(answer.kind), kind);
        QCOMPARE(answer.branches.isEmpty() ? QString() : answer.branches.first().id, first);
    }
};

// Runs on a QCoreApplication, which provides the event loop these tests wait on without needing a
// display. The moc include after it is required because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(TestDeviceAdmin)
#include "tst_deviceAdmin.moc"
