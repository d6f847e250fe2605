/*
 * Follows a self-update from the version list to the restarted program, against a local fake
 * service. The first tests cover which versions are accepted, when the user is asked and what is
 * downloaded; the last one runs the real update script on a temporary folder with small zip
 * archives built here. In between, a recording launcher takes the place of starting the script,
 * and recording dialogs answer and note the questions. Update::update() ends after a successful
 * start only when the shared UpdateProgress closes, so the launcher's hook normally closes it.
 * init() resets the static and shared state that would otherwise pass from test to test.
 */
#include "appSettings.h"
#include "appVersion.h"
#include "fakeMainService.h"
#include "processWaits.h"
#include "serviceFixture.h"
#include "lang.h"
#include "recordingLauncher.h"
#include "testSupport.h"
#include "update.h"
#include "updateProgress.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using TestSupport::await;

// An entry of a small zip archive with stored (uncompressed) entries; a link entry holds its target.
struct ZipEntry
{
    // Written into the archive unchanged, so a test can use "../" or an absolute path here.
    QByteArray name;
    QByteArray data;
    bool link = false;
};
// Lets QList<ZipEntry> be a column of test data. The macro specialises a Qt template, so it stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(ZipEntry)

namespace {

// The CRC-32 that zip uses, worked out bit by bit without a table. In each step 0u - (crc & 1u) is
// all ones if the lowest bit is set and zero if not, so the polynomial is applied only for a set
// bit. Empty data gives 0, the inverse of the start value.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        // The cast keeps a byte above 0x7F from being sign-extended into the upper bits.
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Zip numbers are little-endian: 0x0021 is written as 21 00. Bits above the lower 16 are dropped.
void put16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &out, quint32 v)
{
    // Low half first, so 0x04034b50 becomes the bytes 50 4b 03 04, which begin with "PK".
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Writes each entry's local header, name and data to out and collects the matching directory
// records in central, since the directory has to follow all the entries. The end record then says
// where the directory is. An empty list gives just the end record of 22 bytes. Names and sizes are
// not checked against the format's 16 and 32 bit limits.
QByteArray makeZip(const QList<ZipEntry> &entries)
{
    QByteArray out;
    QByteArray central;
    for (const ZipEntry &e : entries) {
        // Taken before the header is written, so the directory record points to the header's first
        // byte.
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32(e.data);
        const quint32 size = quint32(e.data.size());
        put32(out, 0x04034b50);
        put16(out, 10);
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        // Zip date field: day 1 plus month 1 shifted left by five bits is 0x21. A zero would hold
        // neither a valid day nor a valid month.
        put16(out, 0x21);
        put32(out, crc);
        // Packed and unpacked size are the same because the data is stored as it is.
        put32(out, size);
        put32(out, size);
        put16(out, quint32(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.data;

        put32(central, 0x02014b50);
        put16(central, (3u << 8) | 20u); // made on Unix: the upper attribute half is the file mode
        put16(central, 10);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, size);
        put32(central, size);
        put16(central, quint32(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        // The mode goes into the upper 16 bits: octal 0120777 is a symbolic link, 0100644 an
        // ordinary file. This is what makes an unpacking program create a link from the entry's
        // data.
        put32(central, (e.link ? 0120777u : 0100644u) << 16);
        put32(central, offset);
        central += e.name;
    }
    // Must be read before the directory is appended, or it would point to the directory's end.
    const quint32 centralOffset = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The count is written twice: the entries on this disk and the entries in total, equal in an
    // archive of one part.
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

// The running program's version (the project's), and versions around it for the check's table.
const QString running = QStringLiteral(VURN_APP_VERSION);
const QString older = QStringLiteral("0.0.1");
// Raises the last part of the running version by step: "1.3.21" with 1 gives "1.3.22". The last
// part has to be a plain number, as toInt() gives 0 for other text.
QString newer(int step)
{
    QStringList parts = running.split(QLatin1Char('.'));
    parts.last() = QString::number(parts.last().toInt() + step);
    return parts.join(QLatin1Char('.'));
}

// Builds one element of the version list; without force, the check has to ask the user before
// updating.
QJsonObject entry(const QString &platform, const QString &version, bool force = false)
{
    return QJsonObject{{QStringLiteral("platform"), platform},
                       {QStringLiteral("version"), version},
                       {QStringLiteral("force"), force},
                       {QStringLiteral("trackViewUrl"), QJsonValue(QJsonValue::Null)}};
}

// The step is taken by value, so the coroutine's frame has its own copy. The list is only pointed
// to and must outlive the task.
QCoro::Task<> recordCall(QStringList *steps, QString step)
{
    steps->append(step);
    co_return;
}
} // namespace

// QtTest runs init() and cleanup() around each data row too, so scripted replies and recorded
// steps do not pass from one row to the next.
class TestUpdate : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    std::unique_ptr<TestSupport::RecordingDialogs> dialogs;
    // Records the update step's start; a start that succeeds also ends the program (closes the
    // dialog) as the update step would.
    std::unique_ptr<RecordingLauncher> launcher;
    // The stop of the local service program the root hands the update.
    Update::StopLocalService stopLocalService;
    // Holds "stop" and "start" in the order they happen, so a test can check that the local
    // service is stopped before the script starts.
    QStringList steps;
    // The folder inside is always app-1.3.21, whatever version it is served for; that does no
    // harm, as the tests that download it do not unpack it.
    const QByteArray archive = makeZip({{"app-1.3.21/vurn.txt", "new version"}});

    // Has to match updateRepoUrl from init(), which ends in "updates/".
    QString archiveRoute(const QString &version) const { return QStringLiteral("updates/app-%1.zip").arg(version); }

    void serveArchive(const QString &version)
    {
        service->script("GET", archiveRoute(version), FakeReply::raw(200, archive, "application/zip"));
    }

    // The recording dialogs note title and text joined by a line break, so the expected text is
    // put together the same way.
    QString errorText() const { return Update::errorTitle + QLatin1Char('\n') + Update::errorNote; }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
    }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        AppSettings::instance().updateRepoUrl = service->baseUrl() + QStringLiteral("updates/");
        // Set again for each test because the stalled download lowers it to 200 ms.
        AppSettings::instance().receiveTimeoutMs = 30000;
        dialogs = std::make_unique<TestSupport::RecordingDialogs>();
        steps.clear();
        Update::installingVersion.clear();
        launcher = std::make_unique<RecordingLauncher>();
        launcher->whenStarted = [this] {
            steps << QStringLiteral("start");
            // The zero timer closes the dialog in a later turn of the event loop, after the start
            // call has returned to the update. A failed start leaves the dialog open, so the
            // update has to close it itself.
            if (launcher->succeeds)
                QTimer::singleShot(0, UpdateProgress::instance(), &UpdateProgress::close);
        };
        // A plain function that hands its values to recordCall(). If the lambda were itself a
        // coroutine, its capture would be gone once the lambda is.
        stopLocalService = [this] { return recordCall(&steps, QStringLiteral("stop")); };
        Utils::state().setSupportPhone({});
        Utils::state().setDriveFolderId({});
        // The dialog is one shared object and may still be open from a test that stopped early.
        UpdateProgress::instance()->close();
    }

    void cleanup()
    {
        launcher.reset();
        stopLocalService = {};
        dialogs.reset();
        service.stop();
    }

    void onlyDigitsAndDotsAreSafe_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("safe");
        QTest::newRow("three parts") << QStringLiteral("1.3.21") << true;
        QTest::newRow("one number") << QStringLiteral("10") << true;
        // An empty version has no digits at all, so a check that only looks for forbidden
        // characters would let it through.
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("command") << QStringLiteral("1.3.21; rm -rf ~") << false;
        QTest::newRow("path") << QStringLiteral("../x") << false;
        // A regular expression ending in "$" can match before a last line break, so this row needs
        // a check of the whole text.
        QTest::newRow("trailing newline") << QStringLiteral("1.3.21\n") << false;
        QTest::newRow("space") << QStringLiteral("1.3.21 ") << false;
        QTest::newRow("double dot") << QStringLiteral("1..3") << false;
        QTest::newRow("leading dot") << QStringLiteral(".1") << false;
        QTest::newRow("trailing dot") << QStringLiteral("1.") << false;
        // Qt counts these characters as digits too; only 0 to 9 may pass.
        QTest::newRow("other digits") << QStringLiteral("١.٢") << false;
        // The version becomes part of the download address, where "?" would begin a query.
        QTest::newRow("query") << QStringLiteral("1.3?x=1") << false;
    }

    void onlyDigitsAndDotsAreSafe()
    {
        QFETCH(QString, version);
        QFETCH(bool, safe);
        QCOMPARE(Update::isSafeVersion(version), safe);
    }

    void checkOutcomes_data()
    {
        QTest::addColumn<QJsonArray>("versions");
        // Replies waiting for the yes/no question. An empty list together with asked means that
        // the question is closed without an answer.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("installed");   // the version downloaded and started; empty: none
        // The version text is turned down: the user sees a message, and nothing is asked or
        // downloaded.
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("drive");

        const QString w = QStringLiteral("windows");
        // Force has no effect when the versions are equal.
        QTest::newRow("same version does nothing")
            << QJsonArray{entry(w, running, true)} << QStringList() << false << QString() << false << QString() << QString();
        // A lower version is installed as well, so the check looks for a different version, not
        // for a higher one.
        QTest::newRow("older forced updates at once")
            << QJsonArray{entry(w, older, true)} << QStringList() << false << older << false << QString() << QString();
        QTest::newRow("newer answered yes")
            << QJsonArray{entry(w, newer(1))} << QStringList{QStringLiteral("yes")} << true << newer(1) << false << QString() << QString();
        QTest::newRow("newer answered no")
            << QJsonArray{entry(w, newer(1))} << QStringList{QStringLiteral("no")} << true << QString() << false << QString() << QString();
        QTest::newRow("question dismissed")
            << QJsonArray{entry(w, newer(1))} << QStringList() << true << QString() << false << QString() << QString();
        QTest::newRow("platform in capitals counts")
            << QJsonArray{entry(QStringLiteral("Windows"), newer(1), true)} << QStringList() << false << newer(1) << false << QString() << QString();
        QTest::newRow("phone and drive without windows")
            << QJsonArray{entry(QStringLiteral("phone"), QStringLiteral("77001122")), entry(QStringLiteral("Drive"), QStringLiteral("folder-9"))}
            << QStringList() << false << QString() << false << QStringLiteral("77001122") << QStringLiteral("folder-9");
        // The first windows entry names the running version, so the forced newer(2) after it is
        // not considered. In the same way the phone is "1" and not "2".
        QTest::newRow("first entry of each platform wins")
            << QJsonArray{entry(QStringLiteral("phone"), QStringLiteral("1")), entry(w, running),
                          entry(QStringLiteral("WINDOWS"), newer(2), true), entry(QStringLiteral("phone"), QStringLiteral("2"))}
            << QStringList() << false << QString() << false << QStringLiteral("1") << QString();
        QTest::newRow("other platforms are ignored")
            << QJsonArray{entry(QStringLiteral("android"), QStringLiteral("9.9.9"), true)} << QStringList() << false << QString() << false << QString() << QString();
        // One unreadable entry is skipped; the others still count.
        const QJsonObject noForce{{QStringLiteral("platform"), w}, {QStringLiteral("version"), QStringLiteral("1.3.21")}};
        QTest::newRow("entry without force is skipped")
            << QJsonArray{entry(QStringLiteral("phone"), QStringLiteral("77001122")), noForce, entry(QStringLiteral("drive"), QStringLiteral("folder-9"))}
            << QStringList() << false << QString() << false << QStringLiteral("77001122") << QStringLiteral("folder-9");
        // The entry without force and the bare number 7 are passed over, so 1.3.22 is the first
        // windows entry that counts. Its archive is served only if checkOutcomes() reaches that
        // version as newer(1) or newer(2), as it does from 1.3.21.
        QTest::newRow("skipped entry leaves the next windows entry")
            << QJsonArray{noForce, QJsonValue(7), entry(w, QStringLiteral("1.3.22"), true), entry(QStringLiteral("phone"), QStringLiteral("5"))}
            << QStringList() << false << QStringLiteral("1.3.22") << false << QStringLiteral("5") << QString();
        // The "yes" is ready but must stay unused: the version is turned down before any question,
        // even when the update is forced.
        QTest::newRow("command in the version is refused")
            << QJsonArray{entry(w, QStringLiteral("1.3.21; rm -rf ~"), true)} << QStringList{QStringLiteral("yes")} << false << QString() << true << QString() << QString();
        QTest::newRow("path in the version is refused")
            << QJsonArray{entry(w, QStringLiteral("../x"))} << QStringList{QStringLiteral("yes")} << false << QString() << true << QString() << QString();
    }

    void checkOutcomes()
    {
        QFETCH(QJsonArray, versions);
        QFETCH(QStringList, answers);
        QFETCH(bool, asked);
        QFETCH(QString, installed);
        QFETCH(bool, refused);
        QFETCH(QString, phone);
        QFETCH(QString, drive);

        service->script("GET", QStringLiteral("version"), FakeReply::envelope(versions));
        // Archives for several versions are on offer, so a wrong choice shows up as a finished
        // download of the wrong file and not as a 404.
        for (const QString &v : {older, newer(1), newer(2)})
            serveArchive(v);
        for (const QString &answer : answers)
            dialogs->yesNoAnswers << Dialogs::answerOf(answer);

        // This only proves that the check came to its end in time; what it did is read from the
        // recorders below.
        QVERIFY(TestSupport::await(AppVersion::checkForUpdate(stopLocalService)));

        // value(0) gives an empty record if no request came, so the comparison fails without
        // reading past the end of the list.
        const RecordedRequest list = service->requestsTo(QStringLiteral("version")).value(0);
        QCOMPARE(list.method, QByteArray("GET"));
        QCOMPARE(list.rawQuery, QString());
        QCOMPARE(Utils::state().supportPhone(), phone);
        QCOMPARE(Utils::state().driveFolderId(), drive);
        QCOMPARE(dialogs->questions, asked ? QStringList{Lang::get(QStringLiteral("new_version_info"))} : QStringList());

        // Counts every request below updates/, so an extra download of another version is noticed
        // too.
        int downloads = 0;
        for (const RecordedRequest &r : service->requests())
            downloads += r.path.startsWith(QStringLiteral("updates/")) ? 1 : 0;
        if (installed.isEmpty()) {
            QCOMPARE(downloads, 0);
            QVERIFY(launcher->starts.isEmpty());
            QVERIFY(steps.isEmpty());
        } else {
            QCOMPARE(service->requestsTo(archiveRoute(installed)).size(), 1);
            QCOMPARE(downloads, 1);
            QCOMPARE(launcher->starts.size(), 1);
            // The second argument names the folder in the archive that holds the new version.
            QCOMPARE(launcher->starts.first().arguments.value(1), QStringLiteral("app-") + installed);
            // The local service program is stopped before anything else.
            QCOMPARE(steps, (QStringList{QStringLiteral("stop"), QStringLiteral("start")}));
        }
        if (refused) {
            QCOMPARE(dialogs->infos, QStringList{Update::errorTitle + QLatin1Char('\n') + Lang::get(QStringLiteral("update_version_invalid"))});
        } else if (installed.isEmpty()) {
            QVERIFY(dialogs->infos.isEmpty());
        }
    }

    void failedListEndsQuietly_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("service error") << FakeReply::failure(QStringLiteral("down"));
        QTest::newRow("status 500") << FakeReply::raw(500, "oops");
        FakeReply dropped;
        dropped.drop = true;
        QTest::newRow("connection dropped") << dropped;
        QTest::newRow("no data") << FakeReply::envelope();
        QTest::newRow("empty list") << FakeReply::envelope(QJsonArray{});
        // The envelope is in order here but holds a text where the list should be.
        QTest::newRow("not a list") << FakeReply::envelope(QStringLiteral("1.3.21"));
    }

    void failedListEndsQuietly()
    {
        QFETCH(FakeReply, reply);
        // Put in after init() emptied it, to show that a failed list does not wipe a phone number
        // that is already known.
        Utils::state().setSupportPhone(QStringLiteral("kept"));
        service->script("GET", QStringLiteral("version"), reply);
        QVERIFY(TestSupport::await(AppVersion::checkForUpdate(stopLocalService)));
        // Looks at the path of each request and not at their number, so a second try for the list
        // is allowed but a download is not.
        for (const RecordedRequest &r : service->requests())
            QCOMPARE(r.path, QStringLiteral("version"));
        QVERIFY(dialogs->infos.isEmpty());
        QVERIFY(dialogs->questions.isEmpty());
        QVERIFY(launcher->starts.isEmpty());
        QCOMPARE(Utils::state().supportPhone(), QStringLiteral("kept"));
    }

    void downloadFillsTheArchiveAndTheBar()
    {
        Update::installingVersion = QStringLiteral("1.3.21");
        QCOMPARE(Update::url().toString(), service->baseUrl() + QStringLiteral("updates/app-1.3.21.zip"));
        // 800 bytes in pieces of 300: 37 % (floor of 37.5), 75 %, 100 %.
        FakeReply slow = FakeReply::raw(200, QByteArray(800, 'z'), "application/zip");
        // Slow pieces give the progress bar something to show between 0 and 100.
        slow.dripBytes = 300;
        slow.dripIntervalMs = 30;
        service->script("GET", archiveRoute(QStringLiteral("1.3.21")), slow);

        UpdateProgress progress(nullptr);
        // A left-over value: the download has to go back to 0 first, which is the first change
        // recorded.
        progress.setProgress(64);
        QList<int> seen;
        connect(&progress, &UpdateProgress::changed, this, [&] { seen << progress.progress(); });
        const auto ok = await(Update::downloadUpdate(&progress));
        QVERIFY(ok.has_value());
        QVERIFY(*ok);
        QCOMPARE(seen.first(), 0);
        QCOMPARE(seen.last(), 100);
        // Pieces may arrive together, so a step may be missing, but no value other than these four
        // may appear.
        for (int value : seen)
            QVERIFY2(QList<int>({0, 37, 75, 100}).contains(value), qPrintable(QString::number(value)));
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));

        // Our own private folder, not a shared temporary one.
        const QString path = Update::archivePath();
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("update.zip"));
        QVERIFY(!path.startsWith(QDir::tempPath() + QStringLiteral("/update")));
        // The mask picks out the rights of group and others; none of them may be set on the
        // folder, so only its owner gets in.
        QCOMPARE(QFileInfo(QFileInfo(path).path()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther
                                                                     | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup),
                 QFile::Permissions());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(800, 'z'));
    }

    void downloadWithoutLengthFillsNoCells()
    {
        Update::installingVersion = QStringLiteral("1.3.21");
        FakeReply unknown = FakeReply::raw(200, archive, "application/zip");
        // Without a length there is no total to work out a percentage from, so the bar has to stay
        // at 0 even when the file is complete.
        unknown.noLength = true;
        unknown.dripBytes = 16;
        unknown.dripIntervalMs = 5;
        service->script("GET", archiveRoute(QStringLiteral("1.3.21")), unknown);
        UpdateProgress progress(nullptr);
        // Starts at 0, so the test also passes if the bar does not report any change.
        int highest = 0;
        connect(&progress, &UpdateProgress::changed, this, [&] { highest = qMax(highest, progress.progress()); });
        const auto ok = await(Update::downloadUpdate(&progress));
        QVERIFY(ok.has_value() && *ok);
        QCOMPARE(highest, 0);
        QFile file(Update::archivePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), archive);
    }

    void failedDownloadLeavesNoArchive_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("receiveTimeoutMs");
        QTest::newRow("not found") << FakeReply::raw(404, "missing") << 30000;
        FakeReply cut = FakeReply::raw(200, QByteArray(4000, 'x'), "application/zip");
        // The reply is 4000 bytes long but the connection is reset after 1000, so a part of the
        // file has already arrived when it fails.
        cut.resetAfterBytes = 1000;
        QTest::newRow("cut short") << cut << 30000;
        FakeReply stalled;
        stalled.stall = true;
        // Nothing comes from the service, so only the receive timeout can end this download; 200
        // ms keeps the test short.
        QTest::newRow("stalled") << stalled << 200;
    }

    void failedDownloadLeavesNoArchive()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, receiveTimeoutMs);
        AppSettings::instance().receiveTimeoutMs = receiveTimeoutMs;
        Update::installingVersion = QStringLiteral("1.3.21");
        // The path is the same for all tests, so an archive from an earlier one could be taken for
        // a left-over of this download.
        QFile::remove(Update::archivePath());
        service->script("GET", archiveRoute(QStringLiteral("1.3.21")), reply);
        UpdateProgress progress(nullptr);
        // The limit of 5000 ms is well above the 200 ms of the stalled row, so that row ends by
        // the download's own timeout.
        const auto ok = await(Update::downloadUpdate(&progress), 5000);
        QVERIFY(ok.has_value());
        QVERIFY(!*ok);
        QVERIFY(!QFile::exists(Update::archivePath()));
        // The wildcard also finds a partly written file whose name only begins with update.zip.
        QVERIFY(QDir(QFileInfo(Update::archivePath()).path()).entryList({QStringLiteral("update.zip*")}, QDir::Files).isEmpty());
    }

    void failedDownloadClosesTheDialogAndTellsSo()
    {
        // No archive on the repository: 404.
        QList<bool> openStates;
        // The dialog is closed again by the end, so its state is noted at each change to prove
        // that it was open in between.
        connect(UpdateProgress::instance(), &UpdateProgress::changed, this,
                [&] { openStates << UpdateProgress::instance()->isOpen(); });
        QVERIFY(await(Update::update(QStringLiteral("1.3.21"), stopLocalService)));
        // The lambda refers to the local openStates, while the shared dialog lives on; a later
        // change would write to a list that is gone.
        disconnect(UpdateProgress::instance(), nullptr, this, nullptr);
        QCOMPARE(Update::installingVersion, QStringLiteral("1.3.21"));
        QCOMPARE(service->requestsTo(archiveRoute(QStringLiteral("1.3.21"))).size(), 1);
        QVERIFY(openStates.contains(true));
        QVERIFY(!UpdateProgress::instance()->isOpen());
        QVERIFY(launcher->starts.isEmpty());
        QCOMPARE(dialogs->infos, QStringList{errorText()});
    }

    void theStepStartsByAbsolutePathAndTheDialogStays()
    {
        serveArchive(QStringLiteral("1.3.21"));
        // The step starts and the program goes on: nothing closes the dialog.
        launcher->whenStarted = {};
        bool finished = false;
        // update() does not end until the dialog closes, so it runs beside the test and is not
        // awaited. The lambda captures nothing: the coroutine keeps its parameters, but not what a
        // lambda captured.
        auto run = [](bool *done, Update::StopLocalService stop) -> QCoro::Task<> {
            co_await Update::update(QStringLiteral("1.3.21"), std::move(stop));
            *done = true;
        };
        auto task = run(&finished, stopLocalService);
        QTRY_COMPARE(launcher->starts.size(), 1);

        const RecordingLauncher::Start &start = launcher->starts.first();
        QVERIFY(QFileInfo(start.program).isAbsolute());
        QCOMPARE(QFileInfo(start.program).fileName(), QStringLiteral("update.sh"));
        // The script lies in the same private folder as the archive.
        QCOMPARE(QFileInfo(start.program).path(), QFileInfo(Update::archivePath()).path());
        QVERIFY(QFileInfo(start.program).isExecutable());
        QFile shipped(QStringLiteral(":/commands/update.sh"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QFile copy(start.program);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), shipped.readAll());
        // The order is what the script expects: folder to install into, folder in the archive,
        // archive, program to start again, process to end. theLinuxStepInstallsAndRestarts()
        // passes the same five.
        QCOMPARE(start.arguments,
                 (QStringList{QDir::currentPath(), QStringLiteral("app-1.3.21"), Update::archivePath(),
                              QCoreApplication::applicationFilePath(), QString::number(QCoreApplication::applicationPid())}));
        QCOMPARE(start.workingDirectory, QDir::currentPath());

        // The dialog stays on top until the update step ends the program.
        QCoreApplication::processEvents();
        // The events were handled just before, so a close that was waiting in the queue would have
        // shown by now.
        QVERIFY(UpdateProgress::instance()->isOpen());
        QCOMPARE(UpdateProgress::instance()->progress(), 100);
        QVERIFY(!finished);
        QVERIFY(dialogs->infos.isEmpty());

        // Plays the part of the program's end; closing the dialog is what lets update() finish.
        UpdateProgress::instance()->close();
        QTRY_VERIFY(finished);
    }

    void aStepThatCannotStartClosesTheDialog()
    {
        serveArchive(QStringLiteral("1.3.21"));
        // The hook from init() closes nothing in this case, so a closed dialog below is the work
        // of update() itself.
        launcher->succeeds = false;
        QVERIFY(await(Update::update(QStringLiteral("1.3.21"), stopLocalService)));
        QCOMPARE(launcher->starts.size(), 1);
        QVERIFY(!UpdateProgress::instance()->isOpen());
        QCOMPARE(dialogs->infos, QStringList{errorText()});

        // The real start refuses what is not a file at an absolute path, without a shell.
        SystemProcessLauncher system;
        // A bare name is refused even if such a program could be found through the search path.
        QVERIFY(!system.startDetached(QStringLiteral("update.sh"), {}, QDir::currentPath()));
        QVERIFY(!system.startDetached(QStringLiteral("/nonexistent/update.sh"), {}, QDir::currentPath()));
    }

    void commandsAreCopiedOutByPlainName()
    {
        // Takes away an earlier copy, so that getBatchPath() has to write the file anew.
        QFile::remove(Update::commandFolder() + QStringLiteral("/update.bat"));
        const auto batch = await(Update::getBatchPath());
        QVERIFY(batch && !batch->isEmpty());
        const auto vbs = await(Update::getVbsPath());
        QVERIFY(vbs && !vbs->isEmpty());
        QFile shipped(QStringLiteral(":/commands/runcmd.vbs"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QFile copy(*vbs);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), shipped.readAll());
        // A path, an unknown name and an empty name all give an empty result. The "?" stands for a
        // call that did not finish, which would otherwise look the same.
        for (const QString &bad : {QStringLiteral("../update.sh"), QStringLiteral("nothing.sh"), QString()})
            QCOMPARE(await(Update::getCommandPath(bad)).value_or(QStringLiteral("?")), QString());
    }

    void theLinuxStepInstallsAndRestarts_data()
    {
        QTest::addColumn<QList<ZipEntry>>("entries");
        QTest::addColumn<bool>("installs");
        QTest::newRow("version folder") << QList<ZipEntry>{{"app-1.3.21/vurn.txt", "new"}, {"app-1.3.21/lib/a.txt", "lib"}} << true;
        // A single bad entry turns down the whole archive, so the good vurn.txt beside it is not
        // installed either.
        QTest::newRow("entry above the folder") << QList<ZipEntry>{{"app-1.3.21/vurn.txt", "new"}, {"../escaped.txt", "bad"}} << false;
        QTest::newRow("absolute entry") << QList<ZipEntry>{{"/tmp/escaped.txt", "bad"}} << false;
        // A link named lib that points to /etc would send later files under lib out of the working
        // folder.
        QTest::newRow("link entry") << QList<ZipEntry>{{"app-1.3.21/vurn.txt", "new"}, {"app-1.3.21/lib", "/etc", true}} << false;
    }

    void theLinuxStepInstallsAndRestarts()
    {
        QFETCH(QList<ZipEntry>, entries);
        QFETCH(bool, installs);
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString work = root.filePath(QStringLiteral("work"));
        const QString inbox = root.filePath(QStringLiteral("inbox"));
        QVERIFY(QDir().mkpath(work) && QDir().mkpath(inbox));
        // The old file shows afterwards whether anything was replaced.
        QFile old(work + QStringLiteral("/vurn.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        const QString archivePath = inbox + QStringLiteral("/update.zip");
        QFile zip(archivePath);
        QVERIFY(zip.open(QIODevice::WriteOnly));
        zip.write(makeZip(entries));
        zip.close();
        // The program that is started again notes the folder it runs in.
        const QString program = root.filePath(QStringLiteral("vurn"));
        QFile programFile(program);
        QVERIFY(programFile.open(QIODevice::WriteOnly));
        // The script writes its current folder to a file beside itself, in root, so that the
        // working folder holds only what was installed.
        programFile.write("#!/bin/sh\npwd > \"$(dirname \"$0\")/restarted\"\n");
        programFile.close();
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // The running program, which the step ends first.
        QProcess running;
        // A harmless process whose id is given to the script as the program to end. Inside this
        // test the name hides the version constant.
        running.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        QVERIFY(TestSupport::waitForStart(running));

        const auto script = await(Update::getScriptPath());
        QVERIFY(script && !script->isEmpty());
        QProcess step;
        step.start(*script, {work, QStringLiteral("app-1.3.21"), archivePath, program, QString::number(running.processId())});
        // The event loop turns meanwhile, so the ended program is reaped and the step sees it gone.
        QTRY_VERIFY_WITH_TIMEOUT(step.state() == QProcess::NotRunning, 10000);
        // The sleep lasts 30 seconds and the wait above at most 10, so it was the script that
        // ended it.
        QCOMPARE(running.state(), QProcess::NotRunning);
        QCOMPARE(step.exitCode() == 0, installs);

        QFile result(work + QStringLiteral("/vurn.txt"));
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), installs ? QByteArray("new") : QByteArray("old"));
        QCOMPARE(QFile::exists(work + QStringLiteral("/lib/a.txt")), installs);
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("escaped.txt"))));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/escaped.txt")));
        QVERIFY(!QFileInfo(work + QStringLiteral("/lib")).isSymLink());
        // The archive is deleted after an installation and left in place when it was turned down.
        QCOMPARE(QFile::exists(archivePath), !installs);
        // The folder used for unpacking has to be gone in both cases.
        QVERIFY(QDir(inbox).entryList({QStringLiteral("unpack.*")}, QDir::Dirs).isEmpty());

        // Started again in its working folder either way.
        auto restartedIn = [&] {
            QFile restarted(root.filePath(QStringLiteral("restarted")));
            return restarted.open(QIODevice::ReadOnly) ? QString::fromUtf8(restarted.readAll()).trimmed() : QString();
        };
        // The program may write its file after the script has ended, so the lambda reads it anew
        // at each try and gives an empty text until it is there.
        QTRY_COMPARE(restartedIn(), QDir(work).canonicalPath());
    }
};

// Runs with a QCoreApplication and no display; its event loop drives the timers, the network and
// the QTRY macros.
QTEST_GUILESS_MAIN(TestUpdate)
#include "tst_update.moc"
