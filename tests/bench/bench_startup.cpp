// Start-up time, process start to first drawn frame: the program (its shell against the demo
// service) beside a bare Material window (Qt Quick Controls' ApplicationWindow in the Material
// style, the program's size), each started as a fresh process several times. Both are measured
// the same way, from Qt's scene graph timing: the first frame that the renderer drew
// (qt.scenegraph.time.renderer writes "time in renderer" for it) and then swapped (the render
// loop's next "frame rendered" line). Under the threaded render loop the first "frame rendered"
// line is a pass that drew nothing, so it does not count. Prints the median and every run of both,
// and their ratio.
//
//   bench_startup [--runs N]        (needs a display: run it under xvfb-run without one)
#include <QCoreApplication>
#include <QElapsedTimer>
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

// Milliseconds from starting the program to its first drawn frame; nothing when it exited or
// drew nothing within the time-out.
std::optional<qint64> firstFrame(const QString &program, const QStringList &arguments, QProcessEnvironment env)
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
    std::optional<qint64> result;
    while (clock.elapsed() < 60000 && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(1000))
            continue;
        seen += process.readAll();
        const qsizetype drawn = seen.indexOf(drawnLine);
        if (drawn >= 0 && seen.indexOf(frameLine, drawn) >= 0) {
            result = clock.elapsed();
            break;
        }
    }
    process.kill();
    process.waitForFinished(5000);
    if (!result)
        QTextStream(stderr) << "bench_startup: no frame from " << program << "; its output:\n" << seen.right(2000) << "\n";
    return result;
}

// The demo service's addresses (its VURN_ lines) for the program's environment; the service
// runs until the returned process is deleted.
bool startDemoService(QProcess &service, QProcessEnvironment &env)
{
    service.start(QStringLiteral(VURN_DEMO_SERVICE));
    QByteArray seen;
    QElapsedTimer clock;
    clock.start();
    while (!seen.contains("READY\n") && clock.elapsed() < 10000) {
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
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < args.size())
        runs = std::max(1, args.at(at + 1).toInt());
    QTextStream out(stdout);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess service;
    if (!startDemoService(service, env)) {
        QTextStream(stderr) << "bench_startup: the demo service did not start\n";
        return 1;
    }
    // Each run of the program starts afresh: its own empty data folder.
    QTemporaryDir data;
    QList<qint64> program, bare;
    for (int run = 0; run < runs; ++run) {
        QProcessEnvironment programEnv = env;
        QTemporaryDir runData(data.path() + QStringLiteral("/run-XXXXXX"));
        programEnv.insert(QStringLiteral("VURN_DATA_DIR"), runData.path());
        const auto shell = firstFrame(QStringLiteral(VURN_PROGRAM), {}, programEnv);
        const auto window = firstFrame(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-window")}, env);
        if (!shell || !window)
            return 1;
        program << *shell;
        bare << *window;
    }
    out << "start-up, process start to first drawn frame (ms, median of " << runs << " runs):\n";
    out << "  program (shell, demo service) " << median(program) << "   runs: " << joined(program) << "\n";
    out << "  bare Material window          " << median(bare) << "   runs: " << joined(bare) << "\n";
    out << "  ratio " << QString::number(double(median(program)) / double(std::max<qint64>(1, median(bare))), 'f', 2)
        << "\n";
    return 0;
}
