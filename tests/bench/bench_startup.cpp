// Start-up time, process start to first drawn frame: the program (its shell against the demo
// service) beside a bare Material window (Qt Quick Controls' ApplicationWindow in the Material
// style, the program's size), each started as a fresh process several times. Both are measured
// the same way, from Qt's scene graph timing: the first frame that the renderer drew
// (qt.scenegraph.time.renderer writes "time in renderer" for it) and then swapped (the render
// loop's next "frame rendered" line). Under the threaded render loop the first "frame rendered"
// line is a pass that drew nothing, so it does not count. Prints the median and every run of both,
// and their ratio.
//
// Then the peak memory of both once they are idle (the program on the kiosk's home): each process
// runs on after its first frame until it has drawn nothing for a while, and its peak resident
// size (VmHWM) is read then. With --products N the demo service's menu holds N products.
//
// --program PATH measures another build of the program (an earlier one, to compare) instead.
//
//   bench_startup [--runs N] [--products N] [--program PATH]   (needs a display: run it under
//   xvfb-run without one)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <algorithm>
#include <optional>

namespace {
// The renderer drew a frame; the render loop's next line that says a frame was rendered is its swap.
const QByteArray drawnLine = "time in renderer";
const QByteArray frameLine = "rendered";

// The bare window: a QML engine loading a Material ApplicationWindow of the program's size with
// one rectangle, nothing else.
int bareWindow(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
ApplicationWindow {
    width: 1024
    height: 768
    visible: true
    Rectangle { anchors.fill: parent; color: "#00394D" }
}
)");
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}

// The process's peak resident size in kilobytes (VmHWM of /proc/<pid>/status); -1 when unknown.
qint64 peakKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// A drawn frame's swap is seen when the renderer's line is followed by the render loop's.
bool sawFrame(const QByteArray &seen)
{
    const qsizetype drawn = seen.indexOf(drawnLine);
    return drawn >= 0 && seen.indexOf(frameLine, drawn) >= 0;
}

struct Run
{
    qint64 firstFrameMs = -1;
    qint64 peakKb = -1;
};

// The time from starting the program to its first drawn frame, and its peak memory once it has
// drawn nothing for `quietMs` (at most `settleMs` after the first frame); nothing when it exited
// or drew nothing within the time-out.
std::optional<Run> firstFrame(const QString &program, const QStringList &arguments, QProcessEnvironment env,
                              int quietMs, int settleMs)
{
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("qt.scenegraph.time.renderloop.debug=true\nqt.scenegraph.time.renderer.debug=true"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray seen;
    Run run;
    while (clock.elapsed() < 60000 && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(1000))
            continue;
        seen += process.readAll();
        if (sawFrame(seen)) {
            run.firstFrameMs = clock.elapsed();
            break;
        }
    }
    if (run.firstFrameMs >= 0) {
        // Idle: no frame drawn for quietMs.
        const qint64 settleEnd = clock.elapsed() + settleMs;
        QElapsedTimer quiet;
        quiet.start();
        while (clock.elapsed() < settleEnd && process.state() == QProcess::Running && quiet.elapsed() < quietMs) {
            if (!process.waitForReadyRead(50))
                continue;
            const QByteArray more = process.readAll();
            if (more.contains(frameLine))
                quiet.restart();
        }
        run.peakKb = peakKilobytes(process.processId());
    }
    process.kill();
    process.waitForFinished(5000);
    if (run.firstFrameMs < 0) {
        QTextStream(stderr) << "bench_startup: no frame from " << program << "; its output:\n" << seen.right(2000) << "\n";
        return std::nullopt;
    }
    return run;
}

// The demo service's addresses (its VURN_ lines) for the program's environment; the service
// runs until the returned process is deleted.
bool startDemoService(QProcess &service, QProcessEnvironment &env, int products)
{
    if (products > 0) {
        QProcessEnvironment serviceEnv = QProcessEnvironment::systemEnvironment();
        serviceEnv.insert(QStringLiteral("VURN_DEMO_MENU_PRODUCTS"), QString::number(products));
        service.setProcessEnvironment(serviceEnv);
    }
    service.start(QStringLiteral(VURN_DEMO_SERVICE));
    QByteArray seen;
    QElapsedTimer clock;
    clock.start();
    // The service makes its demo data before it listens: a minute, for a busy machine.
    while (!seen.contains("READY\n") && clock.elapsed() < 60000) {
        if (service.state() == QProcess::NotRunning)
            return false;
        service.waitForReadyRead(200);
        seen += service.readAllStandardOutput();
    }
    for (const QByteArray &line : seen.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (line.startsWith("VURN_") && eq > 0)
            env.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return seen.contains("READY\n");
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

QString ratio(qint64 a, qint64 b)
{
    return QString::number(double(a) / double(std::max<qint64>(1, b)), 'f', 2);
}

QString joined(const QList<qint64> &values)
{
    QStringList parts;
    for (qint64 v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(' '));
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv);

    QCoreApplication app(argc, argv);
    int runs = 5;
    int products = 0;
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < args.size())
        runs = std::max(1, args.at(at + 1).toInt());
    if (const qsizetype at = args.indexOf(QStringLiteral("--products")); at > 0 && at + 1 < args.size())
        products = std::max(0, args.at(at + 1).toInt());
    QString programPath = QStringLiteral(VURN_PROGRAM);
    if (const qsizetype at = args.indexOf(QStringLiteral("--program")); at > 0 && at + 1 < args.size())
        programPath = args.at(at + 1);
    QTextStream out(stdout);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess service;
    if (!startDemoService(service, env, products)) {
        QTextStream(stderr) << "bench_startup: the demo service did not start\n";
        return 1;
    }
    // Idle: nothing drawn for 1.5 s; the program has up to 20 s to reach its home and settle.
    const int quietMs = 1500;
    const int settleMs = 20000;
    // Each run of the program starts afresh: its own empty data folder.
    QTemporaryDir data;
    QList<qint64> program, bare, programPeak, barePeak;
    for (int run = 0; run < runs; ++run) {
        QProcessEnvironment programEnv = env;
        QTemporaryDir runData(data.path() + QStringLiteral("/run-XXXXXX"));
        programEnv.insert(QStringLiteral("VURN_DATA_DIR"), runData.path());
        const auto shell = firstFrame(programPath, {}, programEnv, quietMs, settleMs);
        const auto window =
            firstFrame(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-window")}, env, quietMs, settleMs);
        if (!shell || !window)
            return 1;
        program << shell->firstFrameMs;
        bare << window->firstFrameMs;
        programPeak << shell->peakKb / 1024;
        barePeak << window->peakKb / 1024;
    }
    out << "start-up, process start to first drawn frame (ms, median of " << runs << " runs):\n";
    out << "  program (shell, demo service) " << median(program) << "   runs: " << joined(program) << "\n";
    out << "  bare Material window          " << median(bare) << "   runs: " << joined(bare) << "\n";
    out << "  ratio " << ratio(median(program), median(bare)) << "\n";
    out << "peak memory once idle (MB, VmHWM, median of " << runs << " runs"
        << (products > 0 ? QStringLiteral("; the menu holds %1 products").arg(products) : QString()) << "):\n";
    out << "  program on the kiosk's home   " << median(programPeak) << "   runs: " << joined(programPeak) << "\n";
    out << "  bare Material window          " << median(barePeak) << "   runs: " << joined(barePeak) << "\n";
    out << "  ratio " << ratio(median(programPeak), median(barePeak)) << "\n";
    service.terminate();
    service.waitForFinished(5000);
    return 0;
}
