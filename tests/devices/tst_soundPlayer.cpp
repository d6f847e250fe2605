#include "appSettings.h"
#include "chefOrderCard.h"
#include "chefWidget.h"
#include "fakeMainService.h"
#include "logCapture.h"
#include "mediaSoundModule.h"
#include "processWaits.h"
#include "scopedEnvironment.h"
#include "soundPlayer.h"
#include "testSupport.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using TestSupport::await;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Set in the environment of the child process that runs on an unusable media back end.
constexpr char childMarker[] = "VURN_SOUND_TEST_CHILD";
// What the child prints when it made and played its players and is about to end normally.
constexpr char childDone[] = "sound child done";
// The program's line in the log when the sounds stay silent.
const QString silentLine = s("Sounds stay silent");

// A real WAV file: RIFF, 16-bit mono PCM at 8 kHz, a 440 Hz tone of the given length.
QByteArray wavFile(int milliseconds)
{
    const quint32 rate = 8000;
    const quint32 samples = rate * milliseconds / 1000;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
    return data;
}

// The audio goes to a null sink: every audio sink GStreamer's automatic sink could choose on a
// Debian machine is ranked out, so it falls back to its own fake sink, which takes the sound
// in real time and plays it nowhere (no sound card or sound server needed, none disturbed).
void useNullAudioSink()
{
    qputenv("GST_PLUGIN_FEATURE_RANK",
            "pulsesink:NONE,pipewiresink:NONE,alsasink:NONE,jackaudiosink:NONE,oss4sink:NONE,osssink:NONE,"
            "openalsink:NONE,sdlaudiosink:NONE");
}

// The folder of GStreamer's own plug-ins, beside its library.
QString gstreamerPluginFolder()
{
    QLibrary library(s("gstreamer-1.0"), 0);
    if (!library.load())
        return QString();
    Dl_info info{};
    const auto init = reinterpret_cast<void *>(library.resolve("gst_init"));
    if (!init || !dladdr(init, &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + s("/gstreamer-1.0");
}

// Whether the process has the shared library loaded (a path, or a library's own name).
bool isLoaded(const QString &library)
{
    void *handle = dlopen(library.toLocal8Bit().constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Qt Multimedia, as the dynamic loader names it.
const QString multimediaLibrary = s("libQt6Multimedia.so.6");

// The library that holds Qt Core's own functions (a library without the media module's entry
// point).
QString qtCoreLibrary()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&qVersion), &info) || !info.dli_fname)
        return QString();
    return QString::fromLocal8Bit(info.dli_fname);
}

// The child: makes players as the kitchen display and its cards do, and plays through them.
int unusableBackEndChild()
{
    TestSupport::isolate();
    ChefWidgetModel display;
    ChefOrderCard card;
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<SoundPlayer> player = SoundPlayer::make();
        const auto played = await(player->play(QUrl(s("http://127.0.0.1:9/audios/others/newOrder.wav")), i == 1));
        if (!played || !played->isEmpty())
            return 2;
    }
    // The back end's check comes first: the module and Qt Multimedia stay out of the process.
    if (isLoaded(multimediaLibrary) || isLoaded(SoundPlayer::mediaModulePath()))
        return 3;
    std::printf("%s\n", childDone);
    std::fflush(stdout);
    return 0;
}
} // namespace

// Lets go of whoever is held opening a FIFO for reading: from a thread of its own it opens the
// FIFO for writing and closes it at once, so that the reader goes on (and reads the end of the
// file), and does so again for every reader after it until it goes. It starts when told to, or by
// itself once the time given ran out, so that a test whose own thread is held there ends
// (failing) instead of hanging.
class FifoRelease
{
public:
    FifoRelease(const QString &path, std::chrono::milliseconds after)
        : m_path(QFile::encodeName(path))
        , m_thread([this, after] { run(after); })
    {
    }
    ~FifoRelease()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    FifoRelease(const FifoRelease &) = delete;
    FifoRelease &operator=(const FifoRelease &) = delete;

    // Starts now.
    void now()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_now = true;
        }
        m_wake.notify_all();
    }
    // Whether it let a reader go.
    bool released() const { return m_released; }

private:
    void run(std::chrono::milliseconds after)
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, after, [this] { return m_stop || m_now; }) && !m_now)
            return;
        // Without a reader the open fails at once (ENXIO): tried again until it goes.
        while (!m_stop) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                m_released = true;
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; });
        }
    }

    const QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_now = false;
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

// For a test whose sound the fake service never answers: the fetch gets a short deadline, and
// the test waits until it ran out, so that no call is left in flight (its connection closing
// while the process ends) once the test is over.
class LeftNothingInFlight
{
public:
    explicit LeftNothingInFlight(int deadlineMs = 5000)
        : m_deadline(AppSettings::instance().soundDeadlineMs)
    {
        AppSettings::instance().soundDeadlineMs = deadlineMs;
    }
    ~LeftNothingInFlight() { AppSettings::instance().soundDeadlineMs = m_deadline; }
    LeftNothingInFlight(const LeftNothingInFlight &) = delete;
    LeftNothingInFlight &operator=(const LeftNothingInFlight &) = delete;

    // Whether the fetch of the path ended (the log tells why it was not fetched).
    [[nodiscard]] bool fetchEnded(const QString &path) const
    {
        const QString line = QLatin1Char('/') + path + s(" was not fetched");
        return QTest::qWaitFor([&] { return m_log.contains(line); }, 20000);
    }
    // What was logged while it lives.
    const LogCapture &log() const { return m_log; }

private:
    const int m_deadline;
    LogCapture m_log;
};

// A server on 127.0.0.1 that accepts every connection and never answers; it counts them.
class MuteServer
{
public:
    MuteServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                ++m_connections;
            }
        });
    }
    bool start() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    int m_connections = 0;
};

// The program's own sound player: a real WAV file served on 127.0.0.1 plays through GStreamer
// (the media module, loaded at the first sound) to a null audio sink; a machine whose GStreamer
// lacks the plug-ins the player is made of, or whose media module cannot be loaded, stays silent
// and says so once in the log, without crashing.
class TestSoundPlayer : public QObject
{
    Q_OBJECT

    FakeMainService audio;
    const QByteArray wav = wavFile(300);

    void serve(const QString &path, const FakeReply &reply)
    {
        audio.on("GET", path, [reply](const RecordedRequest &) { return reply; });
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        useNullAudioSink();
        SoundPlayer::setFactory({});
        QVERIFY(audio.start());
        AppSettings::instance().audioBaseUrl = audio.baseUrl();
    }

    void init() { audio.clearRequests(); }

    void theBackEndCanPlayHere() { QCOMPARE(SoundPlayer::backEndProblem(), QString()); }

    // The media module is loaded by the first sound (this is the first sound of the process):
    // not by the program's start, nor by a player being made. Qt Multimedia is never loaded.
    void theFirstSoundLoadsTheMediaModule()
    {
        const QString module = SoundPlayer::mediaModulePath();
        QVERIFY2(!module.isEmpty(), "the media module was not found beside the test or in a lib folder above it");
        QVERIFY2(!isLoaded(module), qPrintable(module));

        const QString path = s("audios/others/first.wav");
        serve(path, FakeReply::raw(200, wav, "audio/x-wav"));
        std::unique_ptr<SoundPlayer> player = SoundPlayer::make();
        QVERIFY(player);
        QVERIFY(!isLoaded(module));

        const auto played = await(player->play(SoundPlayer::audioUrl(path), false), 20000);
        QVERIFY2(played, "the play call did not end");
        QCOMPARE(*played, QString());
        QVERIFY(isLoaded(module));
        QVERIFY(!isLoaded(multimediaLibrary));
        QCOMPARE(audio.requestsTo(path).size(), 1);
    }

    // A media module that is not there or cannot be loaded leaves the sounds silent, plays end at
    // once without fetching anything, and the log says why once.
    void aModuleThatCannotLoadLeavesTheSoundsSilent_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("why");
        QTest::newRow("none found") << QString() << s("is neither beside the program nor in a lib folder");
        QTest::newRow("a missing file") << s("missing/libvurn_mediasound.so") << s("cannot be loaded");
        QTest::newRow("not a library") << s("text/libvurn_mediasound.so") << s("cannot be loaded");
        QTest::newRow("a library without the entry point") << s("qtcore") << s("lacks its entry point");
    }

    void aModuleThatCannotLoadLeavesTheSoundsSilent()
    {
        QFETCH(QString, file);
        QFETCH(QString, why);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QString module;
        if (file == s("qtcore")) {
            module = qtCoreLibrary();
            QVERIFY2(QFileInfo(module).isFile(), qPrintable(module));
        } else if (!file.isEmpty()) {
            module = folder.filePath(file);
            if (file.startsWith(s("text/"))) {
                QVERIFY(QDir(folder.path()).mkpath(s("text")));
                QFile text(module);
                QVERIFY(text.open(QIODevice::WriteOnly));
                QVERIFY(text.write("not a library\n") > 0);
            }
        }
        const QString path = s("audios/others/silent.wav");
        serve(path, FakeReply::raw(200, wav, "audio/x-wav"));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(s("^Sounds stay silent: .*") + QRegularExpression::escape(why)));
        std::unique_ptr<SoundPlayer> player = SoundPlayer::makeFromModule(module);
        QVERIFY(player);
        const auto played = await(player->play(SoundPlayer::audioUrl(path), false), 5000);
        QVERIFY2(played, "the play call did not end");
        QCOMPARE(*played, QString());

        // Told once: another player and another sound say nothing more.
        QTest::failOnWarning(QRegularExpression(s("Sounds stay silent")));
        std::unique_ptr<SoundPlayer> another = SoundPlayer::makeFromModule(module);
        QVERIFY(another);
        for (int i = 0; i < 2; ++i) {
            const auto again = await(another->play(SoundPlayer::audioUrl(path), true), 5000);
            QVERIFY2(again, "the play call did not end");
            QCOMPARE(*again, QString());
        }
        QVERIFY(audio.requestsTo(path).isEmpty());
    }

    void aServedFilePlaysOrSaysWhyNot_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("lowLatency");
        QTest::addColumn<bool>("plays");
        QTest::newRow("new-order sound") << s("audios/others/newOrder.wav") << 200 << wav << false << true;
        QTest::newRow("call-out number") << s("audios/numbers/table12.wav") << 200 << wav << true << true;
        QTest::newRow("missing file") << s("audios/numbers/77.wav") << 404 << QByteArray("Not Found") << true << false;
        QTest::newRow("not a sound") << s("audios/numbers/78.wav") << 200 << QByteArray("<html>moved</html>") << true
                                     << false;
    }

    void aServedFilePlaysOrSaysWhyNot()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, lowLatency);
        QFETCH(bool, plays);
        serve(path, FakeReply::raw(status, body, "audio/x-wav"));
        std::unique_ptr<SoundPlayer> player = SoundPlayer::make();
        QVERIFY(player);
        const auto played = await(player->play(SoundPlayer::audioUrl(path), lowLatency), 20000);
        QVERIFY2(played, "the play call did not end");
        if (plays)
            QCOMPARE(*played, QString());
        else
            QVERIFY2(!played->isEmpty(), "a file that cannot play was reported as playing");
        const QList<RecordedRequest> requests = audio.requestsTo(path);
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.first().method, QByteArray("GET"));
    }

    void theSameSoundPlaysAgain()
    {
        const QString path = s("audios/others/newOrder.wav");
        serve(path, FakeReply::raw(200, wav, "audio/x-wav"));
        std::unique_ptr<SoundPlayer> player = SoundPlayer::make();
        QVERIFY(player);
        for (int i = 0; i < 3; ++i) {
            const auto played = await(player->play(SoundPlayer::audioUrl(path), false), 20000);
            QVERIFY2(played, "the play call did not end");
            QCOMPARE(*played, QString());
        }
        QVERIFY(!audio.requestsTo(path).isEmpty());
    }

    // Sounds in quick succession, each one given while the one before still starts or already
    // plays: every call ends, the newest sound plays, the one it replaced says why it did not.
    void soundsInQuickSuccessionAllEnd()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QList<QUrl> files;
        for (const QString &name : {s("a.wav"), s("b.wav")}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(wav), qint64(wav.size()));
            files << QUrl::fromLocalFile(file.fileName());
        }
        std::unique_ptr<SoundPlayer> player = SoundPlayer::make();
        QVERIFY(player);
        for (int round = 0; round < 40; ++round) {
            QCoro::Task<QString> first = player->play(files[0], false);
            // Every other round the first sound plays before the second is given.
            std::optional<QString> firstEnded;
            if (round % 2 == 1) {
                firstEnded = await(std::move(first), 20000);
                QVERIFY2(firstEnded, "the first play call did not end");
                QCOMPARE(*firstEnded, QString());
            }
            const auto played = await(player->play(files[1], true), 20000);
            QVERIFY2(played, qPrintable(s("the second play call of round %1 did not end").arg(round)));
            QCOMPARE(*played, QString());
            if (round % 2 == 0) {
                firstEnded = await(std::move(first), 1000);
                QVERIFY2(firstEnded, "the replaced play call did not end");
                QCOMPARE(*firstEnded, s("another sound took its place"));
            }
        }
    }

    void aNewSoundEndsAStartStillWaiting()
    {
        const LeftNothingInFlight ends;
        const QString stalled = s("audios/numbers/5.wav");
        FakeReply never;
        never.stall = true;
        serve(stalled, never);
        const QString second = s("audios/others/second-2.wav");
        serve(second, FakeReply::raw(200, wav, "audio/x-wav"));
        std::unique_ptr<SoundPlayer> player = SoundPlayer::make();
        QVERIFY(player);
        QCoro::Task<QString> first = player->play(SoundPlayer::audioUrl(stalled), true);
        QTRY_VERIFY_WITH_TIMEOUT(!audio.requestsTo(stalled).isEmpty(), 10000);
        const auto played = await(player->play(SoundPlayer::audioUrl(second), true), 20000);
        QVERIFY2(played, "the second play call did not end");
        QCOMPARE(*played, QString());
        const auto ended = await(std::move(first), 1000);
        QVERIFY2(ended, "the first play call did not end");
        QVERIFY(!ended->isEmpty());
        QVERIFY(ends.fetchEnded(stalled));
    }

    // A player closed while a play still waits (its sound not yet fetched) ends that play.
    void aPlayEndsWhenItsPlayerIsClosed()
    {
        const LeftNothingInFlight ends;
        const QString stalled = s("audios/numbers/6.wav");
        FakeReply never;
        never.stall = true;
        serve(stalled, never);
        std::unique_ptr<SoundPlayer> player = SoundPlayer::make();
        QVERIFY(player);
        QCoro::Task<QString> waiting = player->play(SoundPlayer::audioUrl(stalled), false);
        QTRY_VERIFY_WITH_TIMEOUT(!audio.requestsTo(stalled).isEmpty(), 10000);
        player.reset();
        const auto ended = await(std::move(waiting), 1000);
        QVERIFY2(ended, "the play call did not end");
        QCOMPARE(*ended, s("the player was closed"));
        QVERIFY(ends.fetchEnded(stalled));
    }

    // A sound server that sends too much is cut at the sound limit: nothing is kept past it and
    // nothing plays.
    void anOversizedSoundIsCutAndNotPlayed_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("an endless body") << false;
        QTest::newRow("1 GB announced") << true;
    }

    void anOversizedSoundIsCutAndNotPlayed()
    {
        QFETCH(bool, announced);
        const int limit = 256 * 1024;
        AppSettings::instance().maxSoundBytes = limit;
        const QString path = s("audios/numbers/42.wav");
        FakeReply endless;
        endless.streamBytes = qint64(1024) * 1024 * 1024;
        endless.noLength = !announced;
        endless.headers << qMakePair(QByteArray("Content-Type"), QByteArray("audio/x-wav"));
        serve(path, endless);

        const auto fetched = await(SoundPlayer::fetch(SoundPlayer::audioUrl(path)), 20000);
        QVERIFY2(fetched, "the fetch did not end");
        QVERIFY(!fetched->error.isEmpty());
        QVERIFY(fetched->bytes.isEmpty());
        QVERIFY2(fetched->peakBuffered <= 2 * limit, qPrintable(QString::number(fetched->peakBuffered)));

        std::unique_ptr<SoundPlayer> player = SoundPlayer::make();
        QVERIFY(player);
        const auto played = await(player->play(SoundPlayer::audioUrl(path), true), 20000);
        QVERIFY2(played, "the play call did not end");
        // The fetch's own failure: the media player was never given the address.
        QCOMPARE(*played, fetched->error);
        QCOMPARE(audio.requestsTo(path).size(), 2);
        AppSettings::instance().maxSoundBytes = 2 * 1024 * 1024;
    }

    // Sounds come through the download client, not the media player's own fetching: the
    // program's User-Agent and one request per sound.
    void soundsComeThroughTheDownloadClient()
    {
        const QString path = s("audios/others/second-2.wav");
        serve(path, FakeReply::raw(200, wav, "audio/x-wav"));
        const auto fetched = await(SoundPlayer::fetch(SoundPlayer::audioUrl(path)), 20000);
        QVERIFY(fetched);
        QCOMPARE(fetched->error, QString());
        QCOMPARE(fetched->bytes, wav);
        std::unique_ptr<SoundPlayer> player = SoundPlayer::make();
        QVERIFY(player);
        audio.clearRequests();
        const auto played = await(player->play(SoundPlayer::audioUrl(path), true), 20000);
        QVERIFY(played);
        QCOMPARE(*played, QString());
        const QList<RecordedRequest> requests = audio.requestsTo(path);
        QCOMPARE(requests.size(), 1);
        QVERIFY2(!requests.first().header("User-Agent").startsWith("GStreamer")
                     && !requests.first().header("User-Agent").contains("souphttpsrc"),
                 requests.first().header("User-Agent").constData());
    }

    // Only sounds the program fetches itself (http, https) and local files reach the media
    // player: GStreamer would fetch an address of any other scheme on its own, past the sound's
    // size limit and deadline. A refused address is answered at once and logged.
    void onlyFetchedSoundsAndLocalFilesArePlayed_data()
    {
        QTest::addColumn<QString>("address");  // {port}: the mute server's, {wav}: a WAV file's path
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("plays");
        QTest::newRow("icy") << s("icy://127.0.0.1:{port}/audios/numbers/1.wav") << false << false;
        QTest::newRow("ftp") << s("ftp://127.0.0.1:{port}/audios/numbers/1.wav") << false << false;
        QTest::newRow("rtsp") << s("rtsp://127.0.0.1:{port}/audios/numbers/1.wav") << false << false;
        QTest::newRow("data")
            << s("data:audio/x-wav;base64,") + QString::fromLatin1(wavFile(300).toBase64()) << false << false;
        QTest::newRow("a file on another host") << s("file://127.0.0.1{wav}") << false << false;
        QTest::newRow("a path without a scheme") << s("{wav}") << false << false;
        QTest::newRow("a local file") << s("file://{wav}") << true << true;
        QTest::newRow("http") << QString() << true << true;
        // Fetched from the mute server: taken, and failed once the sound's deadline ran out.
        QTest::newRow("https") << s("https://127.0.0.1:{port}/audios/numbers/2.wav") << true << false;
    }

    void onlyFetchedSoundsAndLocalFilesArePlayed()
    {
        QFETCH(QString, address);
        QFETCH(bool, taken);
        QFETCH(bool, plays);
        const LeftNothingInFlight ends(1000);
        MuteServer mute;
        QVERIFY(mute.start());
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(s("call.wav")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(wav), qint64(wav.size()));
        file.close();
        const QString served = s("audios/numbers/3.wav");
        serve(served, FakeReply::raw(200, wav, "audio/x-wav"));
        const QUrl url = address.isEmpty() ? SoundPlayer::audioUrl(served)
                                           : QUrl(QString(address)
                                                      .replace(s("{port}"), QString::number(mute.port()))
                                                      .replace(s("{wav}"), file.fileName()));
        QVERIFY2(url.isValid(), qPrintable(url.errorString()));

        std::unique_ptr<SoundPlayer> player = SoundPlayer::make();
        QVERIFY(player);
        const auto played = await(player->play(url, true), 20000);
        QVERIFY2(played, "the play call did not end");
        const QString refused = s("the sound's address is neither http(s) nor a local file");
        const QString logged = ends.log().messages().join(QLatin1Char('\n'));
        if (!taken) {
            // Answered by the program, not by GStreamer, which was never given the address.
            QCOMPARE(*played, refused);
            QVERIFY2(logged.contains(s("Sound refused (address scheme \"%1\")").arg(url.scheme())), qPrintable(logged));
            QCOMPARE(mute.connections(), 0);
            return;
        }
        QVERIFY2(!logged.contains(s("Sound refused")), qPrintable(logged));
        if (plays) {
            QCOMPARE(*played, QString());
        } else {
            QVERIFY(!played->isEmpty());
            QVERIFY(*played != refused);
            QCOMPARE(mute.connections(), 1);
            QVERIFY(ends.fetchEnded(url.path().mid(1)));
        }
    }

    // A sound server that takes the request and never answers: the play ends as failed once the
    // sound's own deadline ran out (a call-out heard later is worth nothing). A deadline set to 0
    // does not turn it off: the setting keeps its default.
    void aSoundNeverAnsweredFailsAtItsDeadline_data()
    {
        QTest::addColumn<QByteArray>("setting");  // VURN_SOUND_DEADLINE_MS
        QTest::addColumn<int>("deadlineMs");
        QTest::newRow("its own deadline") << QByteArray("1000") << 1000;
        QTest::newRow("set to 0: the default") << QByteArray("0") << 5000;
    }

    void aSoundNeverAnsweredFailsAtItsDeadline()
    {
        QFETCH(QByteArray, setting);
        QFETCH(int, deadlineMs);
        // Five seconds unless the settings say otherwise.
        QCOMPARE(AppSettings().soundDeadlineMs, 5000);
        AppSettings read;
        {
            ScopedEnvironment environment;
            environment.set("VURN_SOUND_DEADLINE_MS", QString::fromLatin1(setting));
            if (setting == "0")
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(s("^The setting soundDeadlineMs .*default 5000 holds")));
            read.readEnvironment();
        }
        const LeftNothingInFlight ends(read.soundDeadlineMs);
        const QString stalled = s("audios/numbers/9.wav");
        FakeReply never;
        never.stall = true;
        serve(stalled, never);
        std::unique_ptr<SoundPlayer> player = SoundPlayer::make();
        QVERIFY(player);
        QElapsedTimer clock;
        clock.start();
        const auto played = await(player->play(SoundPlayer::audioUrl(stalled), true), 4 * deadlineMs);
        QVERIFY2(played, "the play call did not end within four times the sound's deadline");
        QVERIFY(!played->isEmpty());
        QVERIFY2(clock.elapsed() >= deadlineMs - 50, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(clock.elapsed() < deadlineMs + 2500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(audio.requestsTo(stalled).size(), 1);
        QVERIFY(ends.fetchEnded(stalled));
    }

    // A local sound that is not a regular file is refused at once, before anything opens it: a
    // FIFO would hold the open until something writes to it, a device feed the player without end.
    void aLocalSoundThatIsNoRegularFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        const QString notRegular = s("the sound's file is not a regular file");
        QTest::newRow("a FIFO") << s("fifo") << notRegular;
        QTest::newRow("a link to a FIFO") << s("link") << notRegular;
        QTest::newRow("a folder") << s("folder") << notRegular;
        QTest::newRow("a device") << s("device") << notRegular;
        QTest::newRow("a missing file") << s("missing") << s("the sound's file is missing");
    }

    void aLocalSoundThatIsNoRegularFileIsRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString fifo = folder.filePath(s("call.wav"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Should the player open the FIFO after all, it is let go after a while: the test fails
        // instead of hanging.
        FifoRelease release(fifo, std::chrono::seconds(3));
        QString path = fifo;
        if (kind == s("link")) {
            path = folder.filePath(s("link.wav"));
            QVERIFY(QFile::link(fifo, path));
        } else if (kind == s("folder")) {
            path = folder.filePath(s("sounds.wav"));
            QVERIFY(QDir(folder.path()).mkdir(s("sounds.wav")));
        } else if (kind == s("device")) {
            path = s("/dev/zero");
        } else if (kind == s("missing")) {
            path = folder.filePath(s("gone.wav"));
        }

        const LogCapture log;
        std::unique_ptr<SoundPlayer> player = SoundPlayer::make();
        QVERIFY(player);
        TestSupport::LoopTicker gaps;
        QElapsedTimer clock;
        clock.start();
        const auto played = await(player->play(QUrl::fromLocalFile(path), true), 20000);
        QVERIFY2(played, "the play call did not end");
        QCOMPARE(*played, why);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(gaps.longestGapMs() < 1000, qPrintable(QString::number(gaps.longestGapMs())));
        QVERIFY2(log.contains(s("Sound refused (%1)").arg(why)), qPrintable(log.messages().join(QLatin1Char('\n'))));
        QVERIFY(!release.released());
    }

    // The media module's player starts a file on a thread of its own: a start held in the file's
    // open (here a FIFO nobody writes to, as a file on a network mount that hangs would) fails at
    // the start limit while the caller's event loop keeps turning.
    void aStartHeldInItsOpenFailsAtTheStartLimit()
    {
        QLibrary module(SoundPlayer::mediaModulePath());
        module.setLoadHints(QLibrary::PreventUnloadHint);
        QVERIFY2(module.load(), qPrintable(module.errorString()));
        const auto make = reinterpret_cast<MediaSoundModule::MakePlayer>(module.resolve(MediaSoundModule::entryPoint));
        QVERIFY(make);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString fifo = folder.filePath(s("held.wav"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // A start that holds this thread is let go after a while: the test fails instead of hanging.
        FifoRelease release(fifo, std::chrono::seconds(8));

        std::unique_ptr<SoundPlayer> player(make());
        QVERIFY(player);
        TestSupport::LoopTicker gaps;
        QElapsedTimer clock;
        clock.start();
        const auto played = await(player->play(QUrl::fromLocalFile(fifo), true), 20000);
        QVERIFY2(played, "the play call did not end");
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(gaps.longestGapMs() < 1000, qPrintable(QString::number(gaps.longestGapMs())));
        QCOMPARE(*played, s("the sound did not start in time"));
        QVERIFY2(elapsed >= 4500 && elapsed < 7000, qPrintable(QString::number(elapsed)));
        QVERIFY2(!release.released(), "the FIFO was let go before the start limit");

        // The open returns once something writes; the player then goes without waiting long.
        release.now();
        QTRY_VERIFY_WITH_TIMEOUT(release.released(), 10000);
        QTest::failOnWarning(QRegularExpression(s("still opening a file")));
        clock.restart();
        player.reset();
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void anUnusableBackEndStaysSilent_data()
    {
        QTest::addColumn<bool>("coreElements");
        // No plug-in at all, and GStreamer's core elements alone (a machine without the base and
        // good plug-ins).
        QTest::newRow("no plug-ins") << false;
        QTest::newRow("core elements only") << true;
    }

    void anUnusableBackEndStaysSilent()
    {
        QFETCH(bool, coreElements);
        QTemporaryDir plugins;
        QVERIFY(plugins.isValid());
        if (coreElements) {
            const QString core = gstreamerPluginFolder() + s("/libgstcoreelements.so");
            QVERIFY2(QFileInfo::exists(core), qPrintable(core));
            QVERIFY(QFile::link(core, plugins.filePath(s("libgstcoreelements.so"))));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *suffix : {"", "_1_0"}) {
            environment.insert(s("GST_PLUGIN_SYSTEM_PATH") + s(suffix), QString());
            environment.insert(s("GST_PLUGIN_PATH") + s(suffix), plugins.path());
            environment.insert(s("GST_REGISTRY") + s(suffix), plugins.filePath(s("registry.bin")));
        }
        environment.insert(s(childMarker), s("1"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(TestSupport::waitForStart(child, 10000));
        QVERIFY(TestSupport::waitForEnd(child, 60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(output));
        QVERIFY2(child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(s(childDone)), qPrintable(output));
        QVERIFY2(output.count(silentLine) == 1, qPrintable(output));
        QVERIFY2(output.contains(s("uridecodebin")), qPrintable(output));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(childMarker))
        return unusableBackEndChild();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSoundPlayer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soundPlayer.moc"
