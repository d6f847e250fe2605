#include "branchMember.h"
#include "converters.h"
#include "dataProvider.h"
#include "chefOrder.h"
#include "chefOrderCard.h"
#include "chefWidget.h"
#include "demoKitchen.h"
#include "demoMembers.h"
#include "demoMenu.h"
#include "demoService.h"
#include "device.h"
#include "deviceHub.h"
#include "fakePlatform.h"
#include "homeShell.h"
#include "member.h"
#include "kiosk.h"
#include "processWaits.h"
#include "section.h"
#include "soundPlayer.h"
#include "appSettings.h"
#include "preferences.h"
#include "request.h"
#include "scopedEnvironment.h"
#include "testSupport.h"
#include "utils.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocalServer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

using TestSupport::await;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

const char *const addressVariables[] = {"VURN_DEMO_PORT", "VURN_DEMO_HUB_PORT", "VURN_DEMO_PROCESSOR_PORT",
                                        "VURN_DEMO_READER_SOCKET", "VURN_DEMO_PROCESSOR_SILENT"};

// A port of 127.0.0.1 that was free a moment ago. It is taken below the system's range of
// ephemeral ports (32768 and up on Linux), where the outgoing connections of the tests running
// beside this one could take it before the service listens on it.
quint16 freePort()
{
    for (int attempt = 0; attempt < 500; ++attempt) {
        QTcpServer probe;
        const auto port = quint16(QRandomGenerator::global()->bounded(20000, 32000));
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    return 0;
}

QString uniqueSocketName()
{
    return s("vurn-demo-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// The file of a local socket name, as a local server on this system places it.
QString socketFile(const QString &name)
{
    return QDir(QDir::tempPath()).filePath(name);
}

// The demo service on addresses of its own (never the defaults, which a running demo may hold).
DemoServiceSettings privateSettings()
{
    DemoServiceSettings settings;
    settings.port = 0;
    settings.hubPort = 0;
    settings.processorPort = 0;
    settings.tilePort = 0;
    settings.inventoryPort = 0;
    settings.localServicePort = 0;
    settings.readerSocket = uniqueSocketName();
    return settings;
}

// True once the process no longer runs (gone, or a zombie nobody reaps).
bool processGone(qint64 pid)
{
    QFile stat(s("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

// Kills the processes still running when it goes (the children of a failed check).
struct KillLeftovers
{
    QList<qint64> pids;
    ~KillLeftovers()
    {
        for (const qint64 pid : pids) {
            if (pid > 0 && !processGone(pid))
                ::kill(pid_t(pid), SIGKILL);
        }
    }
};

qint64 pidIn(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().trimmed().toLongLong();
}
} // namespace

// The demo service as scripts/run starts it: its settings, its roles signing in as staff members
// of their own, its kiosk and kitchen data agreeing with its menu and orders, the stable
// addresses of the running service and its stop on a signal.
class TestDemoService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        Preferences::useMemory();
        Utils::state().setAppMode(AppMode::user);
        DataProvider::instance()->setMember(Member());
    }

    // ---- settings ----

    void settingsFromTheEnvironment_data()
    {
        QTest::addColumn<QStringList>("environment"); // NAME=value; the others unset
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("hubPort");
        QTest::addColumn<int>("processorPort");
        QTest::addColumn<QString>("socket");
        QTest::addColumn<bool>("silent");

        QTest::newRow("defaults") << QStringList() << true << 47880 << 47881 << 47882 << s("vurn-demo-card-reader") << false;
        QTest::newRow("every one set")
            << QStringList{s("VURN_DEMO_PORT=5100"), s("VURN_DEMO_HUB_PORT=5101"), s("VURN_DEMO_PROCESSOR_PORT=5102"),
                           s("VURN_DEMO_READER_SOCKET=my-reader"), s("VURN_DEMO_PROCESSOR_SILENT=1")}
            << true << 5100 << 5101 << 5102 << s("my-reader") << true;
        QTest::newRow("0: any free port") << QStringList{s("VURN_DEMO_HUB_PORT=0")} << true << 47880 << 0 << 47882
                                          << s("vurn-demo-card-reader") << false;
        QTest::newRow("processor answers") << QStringList{s("VURN_DEMO_PROCESSOR_SILENT=0")} << true << 47880 << 47881
                                           << 47882 << s("vurn-demo-card-reader") << false;
        QTest::newRow("not a number") << QStringList{s("VURN_DEMO_PORT=http")} << false << 0 << 0 << 0 << QString() << false;
        QTest::newRow("beyond the ports") << QStringList{s("VURN_DEMO_HUB_PORT=70000")} << false << 0 << 0 << 0 << QString()
                                          << false;
        QTest::newRow("negative") << QStringList{s("VURN_DEMO_PROCESSOR_PORT=-1")} << false << 0 << 0 << 0 << QString()
                                  << false;
        QTest::newRow("empty socket name") << QStringList{s("VURN_DEMO_READER_SOCKET=")} << false << 0 << 0 << 0 << QString()
                                           << false;
        QTest::newRow("silence neither on nor off") << QStringList{s("VURN_DEMO_PROCESSOR_SILENT=yes")} << false << 0 << 0
                                                    << 0 << QString() << false;
    }

    void settingsFromTheEnvironment()
    {
        QFETCH(QStringList, environment);
        QFETCH(bool, accepted);
        ScopedEnvironment scope;
        for (const char *name : addressVariables)
            scope.unset(name);
        for (const QString &line : environment)
            scope.set(line.section(QLatin1Char('='), 0, 0).toLatin1().constData(), line.section(QLatin1Char('='), 1));

        QString error;
        const std::optional<DemoServiceSettings> settings = DemoServiceSettings::fromEnvironment(&error);
        QCOMPARE(settings.has_value(), accepted);
        if (!accepted) {
            QVERIFY2(error.contains(environment.first().section(QLatin1Char('='), 0, 0)), qPrintable(error));
            return;
        }
        QFETCH(int, port);
        QFETCH(int, hubPort);
        QFETCH(int, processorPort);
        QFETCH(QString, socket);
        QCOMPARE(int(settings->port), port);
        QCOMPARE(int(settings->hubPort), hubPort);
        QCOMPARE(int(settings->processorPort), processorPort);
        QCOMPARE(settings->readerSocket, socket);
        QFETCH(bool, silent);
        QCOMPARE(settings->processorSilent, silent);
    }

    // ---- the roles' members ----

    void rolesSignInAsTheirOwnMembers_data()
    {
        QTest::addColumn<QString>("roleName");
        QTest::addColumn<int>("memberRole");
        QTest::addColumn<HomeShell::Screen>("screen");

        QTest::newRow("chef") << s("chef") << 1 << HomeShell::Screen::ChefWidget;
        QTest::newRow("manager") << s("manager") << 2 << HomeShell::Screen::ManagerWidget;
        QTest::newRow("kiosk") << s("kiosk") << 3 << HomeShell::Screen::MenuWidget;
        QTest::newRow("waiter") << s("waiter") << 4 << HomeShell::Screen::ManagerWidget;
    }

    // A new demo device with one role signs in with the role's login, as the role's own staff
    // member: not the owner, so the shell shows the role's screen rather than the owner's tabs.
    void rolesSignInAsTheirOwnMembers()
    {
        QFETCH(QString, roleName);
        QFETCH(int, memberRole);
        QFETCH(HomeShell::Screen, screen);

        ScopedEnvironment scope;
        scope.set("VURN_DEMO_ROLES", roleName);
        DemoService demo;
        QString error;
        QVERIFY2(demo.start(privateSettings(), &error), qPrintable(error));
        TestSupport::useBaseUrl(demo.service().baseUrl());

        FakeDeviceInfo info(s("device-") + roleName);
        DeviceHub hub(nullptr);
        QVERIFY(await(hub.setDevice()));
        const auto loaded = await(hub.reqMembers());
        QVERIFY(loaded && loaded->status);
        QCOMPARE(hub.branchMembers().size(), 1);
        const BranchMember role = hub.branchMembers().first();
        QVERIFY(role.canSignIn());
        QVERIFY(role.username != DemoMembers::owner().phone);
        QVERIFY(role.memberId != DemoMembers::owner().memberId);

        QVERIFY(await(role.setMember()));
        QCOMPARE(demo.service().requestsTo(s("token")).size(), 1);
        const Member &member = DataProvider::instance()->member();
        QCOMPARE(member.id, role.memberId);
        QCOMPARE(member.phone, role.username);
        QVERIFY(!member.hasMaster);
        QCOMPARE(int(member.role), memberRole);
        QVERIFY(!Utils::state().userToken().isEmpty());

        const HomeShell::Tabs tabs = HomeShell::mainWidgets(member.hasMaster, role.appMode(), false);
        QCOMPARE(tabs.screens, QList<HomeShell::Screen>{screen});

        // The next start keeps the member its token belongs to, without a new grant.
        QVERIFY(await(role.setMember()));
        QCOMPARE(demo.service().requestsTo(s("token")).size(), 1);
        QCOMPARE(DataProvider::instance()->member().id, role.memberId);
    }

    // The owner's account still signs in as the owner; a token that this run never granted (one
    // kept from an earlier run) reads no member.
    void ownerAndForeignTokens()
    {
        DemoService demo;
        QString error;
        QVERIFY2(demo.start(privateSettings(), &error), qPrintable(error));
        TestSupport::useBaseUrl(demo.service().baseUrl());

        Utils::state().setUserToken(s("token-1"));
        const auto foreign = await(Member::request(true));
        QVERIFY(foreign);
        QVERIFY(!foreign->status);

        const auto grant = await(Member::requestToken(DemoMembers::owner().phone, DemoMembers::owner().password));
        QVERIFY(grant && grant->status);
        const auto reply = await(Member::request(true));
        QVERIFY(reply && reply->status);
        const std::optional<Member> owner = dataToMember(*reply);
        QVERIFY(owner);
        QCOMPARE(owner->id, DemoMembers::owner().memberId);
        QVERIFY(owner->hasMaster);
    }

    // ---- one source for the kiosk's payment methods and the kitchen's products ----

    void kioskAndKitchenAgreeWithOrdersAndMenu()
    {
        ScopedEnvironment scope;
        scope.set("VURN_DEMO_ROLES", s("kiosk,chef"));
        DemoService demo;
        QString error;
        QVERIFY2(demo.start(privateSettings(), &error), qPrintable(error));
        TestSupport::useBaseUrl(demo.service().baseUrl());

        FakeDeviceInfo info(s("device-kiosk-chef"));
        DeviceHub hub(nullptr);
        QVERIFY(await(hub.setDevice()));
        const auto loaded = await(hub.reqMembers());
        QVERIFY(loaded && loaded->status);
        QCOMPARE(hub.branchMembers().size(), 2);
        const BranchMember kiosk = hub.branchMembers().at(0);
        const BranchMember chef = hub.branchMembers().at(1);
        QCOMPARE(kiosk.memberType, BranchMemberType::kiosk);
        QCOMPARE(chef.memberType, BranchMemberType::chef);

        // An order of the kiosk's branch, as the payment screen gets it.
        RequestOptions create;
        create.requestType = HttpRequestType::post;
        create.data = QJsonObject{{s("branchId"), kiosk.branchId}, {s("orderType"), 1}, {s("items"), QJsonArray()}};
        const auto created = await(Utils::request(myUrl(s("member/sale/create")), create));
        QVERIFY(created && created->status);
        const QJsonArray offered = created->data.toObject().value(s("paymentMethods")).toArray();
        QVERIFY(offered.size() > 2);
        // The kiosk's methods as the service sent them (the record keeps no payment type).
        QJsonArray sent;
        for (const QJsonValue &stored : demo.service().collection(s("branchMembers"))) {
            if (stored.toObject().value(s("id")).toString() == kiosk.id)
                sent = stored.toObject().value(s("kiosk")).toObject().value(s("paymentMethods")).toArray();
        }
        QCOMPARE(kiosk.kiosk.paymentMethods.size(), offered.size());
        QCOMPARE(sent.size(), offered.size());
        for (qsizetype i = 0; i < offered.size(); ++i) {
            const QJsonObject order = offered.at(i).toObject();
            const PaymentMethod &sheet = kiosk.kiosk.paymentMethods.at(i);
            QCOMPARE(sheet.id, order.value(s("id")).toString());
            QCOMPARE(sheet.name, order.value(s("name")).toString());
            QVERIFY(sheet.isMatched);
            QCOMPARE(sent.at(i).toObject().value(s("paymentType")).toInt(-1), order.value(s("paymentType")).toInt(-2));
        }

        // The branch menu, as the kiosk's menu shows it: every product in the kitchen's section
        // at its menu price.
        const auto menu = await(Utils::request(myUrl(s("branch/menu"), queryOf({{s("branchId"), kiosk.branchId}, {s("role"), s("2")}}))));
        QVERIFY(menu && menu->status);
        const QJsonArray products = menu->data.toObject().value(s("products")).toArray();
        QVERIFY(!products.isEmpty());
        QCOMPARE(chef.section.products.size(), products.size());
        for (const QJsonValue &value : products) {
            const QJsonObject product = value.toObject();
            const auto inSection = std::find_if(chef.section.products.cbegin(), chef.section.products.cend(),
                                                [&](const SectionProduct &p) { return p.productId == product.value(s("id")).toString(); });
            QVERIFY2(inSection != chef.section.products.cend(), qPrintable(product.value(s("name")).toString()));
            QCOMPARE(inSection->name, product.value(s("name")).toString());
            QCOMPARE(inSection->price, product.value(s("price")).toDouble());
        }
    }

    // The kitchen's orders are made of the menu's products, and every sound the kitchen plays
    // for them is served where the demo tells the program to look.
    void kitchenOrdersAndSoundsComeFromTheDemo()
    {
        DemoService demo;
        QString error;
        QVERIFY2(demo.start(privateSettings(), &error), qPrintable(error));
        QString audioBase;
        for (const QString &line : demo.environment()) {
            if (line.startsWith(s("VURN_AUDIO_URL=")))
                audioBase = line.mid(int(qstrlen("VURN_AUDIO_URL=")));
        }
        QCOMPARE(audioBase, demo.service().baseUrl());
        AppSettings::instance().audioBaseUrl = audioBase;

        QStringList menu;
        for (const QJsonValue &product : DemoMenu::products(demo.service()))
            menu << product.toObject().value(s("name")).toString();
        QStringList paths{ChefWidgetModel::newOrderSound, ChefOrderCard::secondWord};
        for (int status : {int(DemoKitchen::paid), int(DemoKitchen::ready), int(DemoKitchen::completed)}) {
            MyResult rows = MyResult::success();
            rows.data = DemoKitchen::rowsIn(demo.service(), status);
            const auto orders = dataToChefOrders(rows);
            QVERIFY(orders && !orders->isEmpty());
            for (const ChefOrder &order : *orders) {
                for (const ChefOrderItem &item : order.items)
                    QVERIFY2(menu.contains(item.name), qPrintable(item.name));
                if (const auto path = ChefOrderCard::numberSoundPath(order))
                    paths << *path;
            }
        }
        // A vip order at a table of 30 or less is called from the table words.
        QVERIFY(std::any_of(paths.cbegin(), paths.cend(), [](const QString &p) { return p.contains(s("/numbers/table")); }));
        for (const QString &path : std::as_const(paths)) {
            const auto fetched = await(SoundPlayer::fetch(SoundPlayer::audioUrl(path)), 10000);
            QVERIFY2(fetched && fetched->error.isEmpty(), qPrintable(path + s(": ") + (fetched ? fetched->error : s("no end"))));
            QVERIFY2(fetched->bytes.startsWith("RIFF"), qPrintable(path));
        }
        AppSettings::instance().audioBaseUrl.clear();
    }

    // ---- the running service ----

    // Started twice with the same settings, the service answers at the same addresses; stopped
    // by a signal it ends normally and leaves no socket file; a stale socket file of its name
    // does not keep it from starting.
    void stableAddressesAndACleanStop()
    {
        const QString program = QStringLiteral(VURN_DEMO_SERVICE_PROGRAM);
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        const QString socket = uniqueSocketName();
        const quint16 port = freePort();
        const quint16 hubPort = freePort();
        const quint16 processorPort = freePort();
        // Every other peer's port too: on a default port another test's demo may be listening,
        // and the service then fails to start or, for the Drive and its sign-in, moves them to
        // any free port, run by run.
        QList<std::pair<const char *, quint16>> otherPorts;
        for (const char *name : {"VURN_DEMO_TILE_PORT", "VURN_DEMO_INVENTORY_PORT", "VURN_LOCAL_SERVICE_PORT",
                                 "VURN_DEMO_DRIVE_PORT", "VURN_DEMO_GOOGLE_AUTH_PORT"}) {
            otherPorts.append({name, freePort()});
            QVERIFY(otherPorts.constLast().second);
        }
        QVERIFY(port && hubPort && processorPort);
        QTemporaryDir data;
        QVERIFY(data.isValid());

        // A socket file left by a service that was killed.
        QFile stale(socketFile(socket));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(s("VURN_DEMO_PORT"), QString::number(port));
        environment.insert(s("VURN_DEMO_HUB_PORT"), QString::number(hubPort));
        environment.insert(s("VURN_DEMO_PROCESSOR_PORT"), QString::number(processorPort));
        environment.insert(s("VURN_DEMO_READER_SOCKET"), socket);
        for (const auto &[name, otherPort] : std::as_const(otherPorts))
            environment.insert(QString::fromLatin1(name), QString::number(otherPort));
        environment.remove(s("VURN_DEMO_ROLES"));

        QStringList firstRun;
        for (int run = 0; run < 2; ++run) {
            QProcess service;
            service.setProcessEnvironment(environment);
            service.setProcessChannelMode(QProcess::SeparateChannels);
            service.start(program, {s("--data-dir"), data.path()});
            QVERIFY(TestSupport::waitForStart(service));
            QByteArray out;
            QTRY_VERIFY_WITH_TIMEOUT((out += service.readAllStandardOutput()).contains("READY\n")
                                         || service.state() == QProcess::NotRunning,
                                     20000);
            QVERIFY2(out.contains("READY\n"), service.readAllStandardError().constData());
            const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QVERIFY(lines.contains(s("VURN_BASE_URL=http://127.0.0.1:%1/").arg(port)));
            QVERIFY(lines.contains(s("VURN_HUB_URL=http://127.0.0.1:%1/").arg(hubPort)));
            QVERIFY(lines.contains(s("VURN_DTB_PRODUCTION_HOST=127.0.0.1:%1").arg(processorPort)));
            QVERIFY(lines.contains(s("VURN_DTB_READER_SOCKET=") + socket));
            if (run == 0)
                firstRun = lines;
            else
                QCOMPARE(lines, firstRun);
            QVERIFY(QFileInfo(socketFile(socket)).exists());

            service.terminate(); // SIGTERM, as scripts/run and kill send it
            QVERIFY(TestSupport::waitForEnd(service, 20000));
            QCOMPARE(service.exitStatus(), QProcess::NormalExit);
            QCOMPARE(service.exitCode(), 0);
            QVERIFY2(!QFileInfo(socketFile(socket)).exists(), qPrintable(socketFile(socket)));
        }
    }

    // scripts/run stopped by a signal stops the program it started as well as the service.
    void runScriptStopsItsChildren_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("TERM") << int(SIGTERM);
        QTest::newRow("HUP") << int(SIGHUP);
        QTest::newRow("INT") << int(SIGINT);
    }

    void runScriptStopsItsChildren()
    {
        QFETCH(int, signal);
        const QString source = qEnvironmentVariable("VURN_SOURCE_DIR", QStringLiteral(VURN_PROJECT_SOURCE_DIR));
        QVERIFY2(QFileInfo(source + s("/scripts/run")).isFile(), qPrintable(source));

        // A build folder whose program and service only note their process ids and wait.
        QTemporaryDir build;
        QVERIFY(build.isValid());
        const auto script = [&](const QString &path, const QString &text) {
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
            file.close();
            QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        };
        const QString servicePid = build.filePath(s("service.pid"));
        const QString programPid = build.filePath(s("program.pid"));
        script(build.filePath(s("tools/demo-service/vurn-demo-service")),
               s("#!/bin/sh\necho $$ > '%1'\necho VURN_BASE_URL=http://127.0.0.1:1/\necho READY\nexec sleep 600\n").arg(servicePid));
        script(build.filePath(s("app/vurn")), s("#!/bin/sh\necho $$ > '%1'\nexec sleep 600\n").arg(programPid));

        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(s("VURN_BUILD_DIR"), build.path());
        environment.insert(s("VURN_RUN_NO_BUILD"), s("1"));
        environment.insert(s("VURN_DATA_DIR"), build.filePath(s("data")));
        environment.insert(s("DISPLAY"), s(":none"));
        run.setProcessEnvironment(environment);
        run.setWorkingDirectory(source);
        run.start(s("bash"), {source + s("/scripts/run")});
        QVERIFY(TestSupport::waitForStart(run));
        QTRY_VERIFY_WITH_TIMEOUT(pidIn(programPid) > 0 || run.state() == QProcess::NotRunning, 20000);
        const qint64 service = pidIn(servicePid);
        const qint64 program = pidIn(programPid);
        KillLeftovers leftovers{{service, program}};
        QVERIFY2(service > 0 && program > 0, run.readAllStandardError().constData());

        QCOMPARE(::kill(pid_t(run.processId()), signal), 0);
        QVERIFY(TestSupport::waitForEnd(run, 20000));
        QTRY_VERIFY_WITH_TIMEOUT(processGone(program), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(service), 10000);
        QVERIFY(run.exitCode() != 0);
    }

};

QTEST_GUILESS_MAIN(TestDemoService)
#include "tst_demoService.moc"
