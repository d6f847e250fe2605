// Opens the kiosk's menu screen on the 5,000-product benchmark menu in a window and prints the
// figures: the time from the menu reply to the first frame that shows its cards, and the frame
// times while the product area scrolls to its end. Needs a display (xvfb-run without one).
//
//   bench_menuScreen [--round N]   (only round N's figures: 0 the benchmark menu, 1 a category of
//   1,000 products, 2 the same with pictures)
#include "benchFrames.h"
#include "benchMenuData.h"
#include "dataProvider.h"
#include "fakeMainService.h"
#include "menuSeams.h"
#include "menuWidgetModel.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "utils.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

#include "vurnPlugins.h"

namespace {
const char *windowQml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Ui
import Vurn.Ordering

ApplicationWindow {
    id: window
    width: 1280
    height: 1000
    visible: true
    Material.background: Theme.screenBackground
    function showMenu() {
        stack.push(menuPage, {branchId: "", showBackButton: false, isKiosk: true}, StackView.Immediate)
    }
    StackView { id: stack; objectName: "stack"; anchors.fill: parent }
    Component { id: menuPage; MenuWidget {} }
    OverlayHost {}
}
)";

class KioskDevice final : public MenuDevice
{
public:
    MenuRole currentRole() const override
    {
        MenuRole role;
        role.branchId = QStringLiteral("B1");
        role.isKiosk = true;
        return role;
    }
};

class Bench : public ScreenHarness
{
    bool nextFrame() { return ::nextFrame(window); }

public:
    Bench()
        : ScreenHarness({.pictures = QStringLiteral("bench"), .overlayDialogs = true, .activate = false})
    {
    }

    // Only that round's figures (the first round still opens the menu); all rounds with -1.
    int onlyRound = -1;

    int run()
    {
        QTextStream out(stdout);
        int groups = 200;
        const int products = 5000;
        QByteArray bytes = BenchMenu::generatedMenu(groups, products);
        FakeMainService service;
        service.start();
        TestSupport::useBaseUrl(service.baseUrl());
        QElapsedTimer clock;
        qint64 repliedNs = -1;
        service.on("GET", QStringLiteral("branch/menu"), [&bytes](const RecordedRequest &) {
            return FakeReply::raw(200, bytes, "application/json");
        });
        // A product picture, 600 x 400.
        QImage dish(600, 400, QImage::Format_RGB32);
        dish.fill(QColor(0xC0, 0x39, 0x2B));
        QByteArray dishPng;
        QBuffer dishBuffer(&dishPng);
        dishBuffer.open(QIODevice::WriteOnly);
        dish.save(&dishBuffer, "PNG");
        service.on("GET", QStringLiteral("pictures/dish.png"), [&dishPng](const RecordedRequest &) {
            FakeReply reply = FakeReply::raw(200, dishPng, "image/png");
            return reply;
        });
        const QString pictureUrl = service.baseUrl() + QStringLiteral("pictures/dish.png");
        Utils::state().setAppMode(AppMode::kiosk);
        Utils::state().setUserToken(QStringLiteral("bench"));
        KioskDevice device;
        MenuDevice::install(&device);
        if (!open(windowQml, QStringLiteral("bench_menuScreen"))) {
            out << "no window: " << failure() << "\n";
            return 1;
        }

        // The program's engine loads its window and so incubates asynchronous items between frames
        // through the window's controller; the harness creates its window from a component.
        if (QQmlEngine *engine = qmlEngine(window); engine && !engine->incubationController())
            engine->setIncubationController(window->incubationController());
        // Frames are stamped as they are swapped.
        QList<qint64> frames;
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { frames.append(clock.nsecsElapsed()); },
                         Qt::DirectConnection);
        // The reply has been read into the shared menu.
        QObject::connect(DataProvider::instance(), &DataProvider::menuChanged, window, [&] {
            if (!DataProvider::instance()->menu().products.isEmpty() && repliedNs < 0)
                repliedNs = clock.nsecsElapsed();
        });
        clock.start();
        QMetaObject::invokeMethod(window, "showMenu");
        for (int round = 0; round < 3; ++round) {
        if (round >= 1 && onlyRound >= 0 && round != onlyRound)
            continue;
        if (round >= 1) {
            // One category of 1,000 products (staggered cards, as a kiosk shows every product),
            // for a long scroll; in the last round each with a picture.
            groups = 5;
            bytes = BenchMenu::generatedMenu(groups, products, round == 2 ? pictureUrl : QString());
            repliedNs = -1;
            frames.clear();
            QQuickItem *page = find(QStringLiteral("menuWidget"));
            auto *model = page ? page->property("model").value<MenuWidgetModel *>() : nullptr;
            if (!model) {
                out << "no menu model\n";
                return 1;
            }
            model->refreshData();
        }
        QQuickItem *grid = nullptr;
        const bool loaded = QTest::qWaitFor([&] {
            grid = find(QStringLiteral("productGrid"));
            return repliedNs >= 0 && grid && !frames.isEmpty() && frames.last() > repliedNs
                   && grid->property("contentHeight").toDouble() > 0
                   && (find(QStringLiteral("productTile")) || find(QStringLiteral("productList")));
        }, 60000);
        if (!loaded) {
            out << "the menu did not show\n";
            return 1;
        }
        const auto firstFrame = std::find_if(frames.cbegin(), frames.cend(), [&](qint64 t) { return t > repliedNs; });
        out << QStringLiteral("%1 products in %2 groups%3: from the menu reply to the first frame %4 ms\n")
                   .arg(products).arg(groups).arg(round == 2 ? QStringLiteral(" with pictures") : QString())
                   .arg((*firstFrame - repliedNs) / 1e6, 0, 'f', 1);
        out.flush();
        if (onlyRound >= 0 && round != onlyRound)
            continue;
        // Scroll the product area from its top to its end, one step per frame. The area may still
        // be where the round before left it: it goes back to the top before the clock starts.
        grid->setProperty("contentY", 0.0);
        (void)nextFrame();
        (void)nextFrame();
        // The end as the area knows it at each step: a list measures its rows as it makes them.
        const auto endNow = [grid] {
            return std::max(0.0, grid->property("contentHeight").toDouble() - grid->height());
        };
        const double end = endNow();
        // About 300 steps of at least 24 pixels.
        const double step = std::max(24.0, end / 300);
        frames.clear();
        const qint64 scrollStart = clock.nsecsElapsed();
        for (double y = 0; frames.size() < 3000; y += step) {
            grid->setProperty("contentY", std::min(y, endNow()));
            if (!nextFrame() || y >= endNow())
                break;
        }
        QList<double> gaps;
        qint64 before = scrollStart;
        for (qint64 t : frames) {
            gaps.append((t - before) / 1e6);
            before = t;
        }
        // Which frame of the scroll was the longest (1 is the first).
        const auto longest = std::max_element(gaps.cbegin(), gaps.cend());
        const qsizetype longestFrame = longest == gaps.cend() ? 0 : longest - gaps.cbegin() + 1;
        std::sort(gaps.begin(), gaps.end());
        if (gaps.isEmpty()) {
            out << "no frames while scrolling\n";
            return 1;
        }
        out << QStringLiteral("scrolling %1 px in %2 frames: median frame %3 ms, 95th percentile %4 ms, worst %5 ms, "
                              "frames over 33 ms: %6; the longest was frame %7\n")
                   .arg(endNow(), 0, 'f', 0).arg(gaps.size()).arg(gaps.at(gaps.size() / 2), 0, 'f', 1)
                   .arg(gaps.at(std::min<qsizetype>(gaps.size() - 1, gaps.size() * 95 / 100)), 0, 'f', 1)
                   .arg(gaps.last(), 0, 'f', 1)
                   .arg(std::count_if(gaps.cbegin(), gaps.cend(), [](double g) { return g > 33; }))
                   .arg(longestFrame);
        out.flush();
        save(QStringLiteral("end-%1").arg(round));
        }
        closeWindow();
        MenuDevice::install(nullptr);
        return 0;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    // Frames are drawn on the user-interface thread, so a frame stamped after the reply shows
    // what the reply built.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    TestSupport::isolate();
    // The benchmark menu as it is (25 products a category), then one whose first category holds
    // 1,000 products.
    // --round N: only that round's figures (0 the benchmark menu, 1 the long category, 2 the long
    // category with pictures).
    Bench bench;
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--round")); at > 0 && at + 1 < args.size())
        bench.onlyRound = args.at(at + 1).toInt();
    return bench.run();
}
