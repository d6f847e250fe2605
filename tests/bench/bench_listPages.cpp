// The growing lists of the program at a business's real size, each beside the same screen with a
// small list, in one window and alternating the two sizes round by round (medians printed):
//
// - the inventory's materials page with 5,000 materials in one category against 50: the time
//   from the materials reply to the first frame drawn after it, from the tap on the category to
//   the first frame that shows its rows, and the longest frame after one letter typed into the
//   search field (frames counted until the list has settled);
// - the owner's product list with 5,000 products against 50: from the products reply to the first
//   frame that shows the rows, and the longest frame after one letter typed into its search;
// - the kitchen grid holding 300 orders: a push of the same 300 orders with one line of one order
//   changed, against a push of 300 orders all new: the processor time of reading and applying the
//   push (the hub's list, the grid's tiles and the cards), and the frame that shows it.
//
// Needs a display (xvfb-run without one). Prints figures only: nothing here passes or fails on
// time.
#include "benchFrames.h"
#include "appSettings.h"
#include "chefHub.h"
#include "chefWidget.h"
#include "dataProvider.h"
#include "demoInventory.h"
#include "demoKitchen.h"
#include "fakeHubServer.h"
#include "fakeInventoryService.h"
#include "fakeMainService.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "loadingOverlay.h"
#include "materialsModel.h"
#include "productsModel.h"
#include "screenHarness.h"
#include "soundPlayer.h"
#include "testSupport.h"
#include "utils.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <functional>
#include <map>

#include "vurnPlugins.h"

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const QString materialsPage = QStringLiteral("qrc:/Vurn/Inventory/qml/MaterialsPage.qml");
const QString productsPage = QStringLiteral("qrc:/Vurn/Catalogue/qml/Products.qml");

const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 1280,
    .height = 1000,
    .imports = "import Vurn.Inventory\nimport Vurn.Catalogue\nimport Vurn.Devices",
    // The kitchen display's grid on a model of its own (no device, no sign-in).
    .items = R"(    Component {
        id: kitchenPage
        Item {
            objectName: "kitchenPage"
            readonly property alias model: chef
            ChefWidgetModel { id: chef }
            ChefGrid { anchors.fill: parent; grid: chef }
        }
    }
    function showKitchen() { return show(kitchenPage, {}) }
)",
    .initialItem = R"(Rectangle { color: Theme.screenBackground })",
});

// Words of the generated names; the letter typed into the searches is in about a third of them.
const QStringList words = {s("Beef"),   s("Flour"),  s("Sugar"),   s("Milk"),   s("Onion"),   s("Carrot"), s("Potato"),
                           s("Rice"),   s("Salt"),   s("Pepper"),  s("Butter"), s("Cream"),   s("Cheese"), s("Garlic"),
                           s("Tomato"), s("Lamb"),   s("Chicken"), s("Pork"),   s("Oil"),     s("Egg"),    s("Noodle"),
                           s("Tea"),    s("Juice"),  s("Yogurt"),  s("Honey"),  s("Apple"),   s("Lemon"),  s("Bread")};
constexpr char typedLetter = 'c';

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The restaurant's materials: all in the category "C1" of the group "G1", with a variant or two.
QJsonArray generatedMaterials(int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i) {
        const QString id = s("BM%1").arg(i + 1);
        QJsonArray items;
        for (int v = 0; v < 1 + i % 2; ++v) {
            items.append(QJsonObject{{s("oid"), s("%1-%2").arg(id).arg(v)}, {s("materialId"), id},
                                     {s("masterMaterialItemId"), QJsonValue::Null}, {s("name"), s("%1 kg").arg(v + 1)},
                                     {s("color"), QJsonValue::Null}, {s("size"), 1.0 + v}});
        }
        out.append(QJsonObject{{s("oid"), id}, {s("categoryId"), s("C1")},
                               {s("name"), s("%1 %2").arg(words.at(i % words.size())).arg(i + 1, 4, 10, QLatin1Char('0'))},
                               {s("code"), QJsonValue::Null}, {s("masterMaterialId"), QJsonValue::Null},
                               {s("measure"), 2}, {s("isGlobal"), false}, {s("items"), items}});
    }
    return out;
}

// The restaurant's products, newest first by their dates, in a few groups and categories.
QJsonArray generatedProducts(int count)
{
    const QStringList groups = {s("Main dishes"), s("Soups"), s("Drinks"), s("Desserts"), s("Salads")};
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    QJsonArray out;
    for (int i = 0; i < count; ++i) {
        out.append(QJsonObject{{s("id"), s("BP%1").arg(i + 1)},
                               {s("name"), s("%1 %2").arg(words.at(i % words.size())).arg(i + 1, 4, 10, QLatin1Char('0'))},
                               {s("groupName"), groups.at(i % groups.size())},
                               {s("categoryName"), s("Category %1").arg(i % 12 + 1)},
                               {s("price"), 1000.0 * (5 + i % 40)},
                               {s("subTitle"), QString()},
                               {s("note"), QString()},
                               {s("portion"), QString()},
                               {s("code"), s("C%1").arg(i + 1)},
                               {s("isActive"), true},
                               {s("packageQty"), 0},
                               {s("packageInQty"), 0},
                               {s("model"), 4},
                               {s("calories"), 0},
                               {s("ingreds"), QJsonArray()},
                               {s("modified"), start.addSecs(-60 * i).toString(Qt::ISODateWithMs)}});
    }
    return out;
}

class SilentPlayer final : public SoundPlayer
{
public:
    QCoro::Task<QString> play(QUrl, bool) override { co_return QString(); }
};

struct ListFigures
{
    QList<double> firstFrameMs;
    QList<double> rowsFrameMs; // materials only: from the category tap to its rows
    QList<double> keyWorstMs;
    // The same frames up to the swap: without the rasteriser's share, which a software
    // renderer (llvmpipe under Xvfb) does in the swap.
    QList<double> keyWorstBeforeSwapMs;
    // The processor time of the keystroke's own handling (the field, the model, the rows), which
    // a loaded machine stretches less than the frames.
    QList<double> keyCpuMs;
    int matches = 0;
};

struct PushFigures
{
    QList<double> cpuMs;
    QList<double> applyMs;
    QList<double> frameMs;
    QList<double> drawMs;
};

class Bench : public ScreenHarness
{
public:
    Bench()
        : ScreenHarness({.pictures = QStringLiteral("bench"), .overlayDialogs = true, .activate = true})
    {
    }

    int run()
    {
        if (!setUp())
            return 1;
        const QList<int> sizes = {5000, 50};
        const int rounds = 7;
        std::map<int, ListFigures> materials, products;
        // What a frame costs with nothing changed: the floor under every figure below.
        QList<double> idle;
        for (int i = 0; i < 30; ++i) {
            const qint64 asked = clock.nsecsElapsed();
            if (!nextFrame())
                return 1;
            idle << (frames.last() - asked) / 1e6;
        }
        out << QStringLiteral("a frame with nothing changed: median %1 ms\n").arg(median(idle), 0, 'f', 1) << Qt::flush;
        for (int round = 0; round < rounds; ++round) {
            for (int n : sizes) {
                if (!measureMaterials(n, materials[n]) || !measureProducts(n, products[n]))
                    return 1;
            }
            out << "." << Qt::flush;
        }
        out << "\n";
        for (int n : sizes) {
            const ListFigures &f = materials[n];
            out << QStringLiteral("materials %1: first frame after the reply %2 ms, category to its rows %3 ms, "
                                  "keystroke worst frame %4 ms (%5 ms before the swap; handling %6 ms of processor time)\n")
                       .arg(n, 4).arg(median(f.firstFrameMs), 0, 'f', 1).arg(median(f.rowsFrameMs), 0, 'f', 1)
                       .arg(median(f.keyWorstMs), 0, 'f', 1).arg(median(f.keyWorstBeforeSwapMs), 0, 'f', 1)
                       .arg(median(f.keyCpuMs), 0, 'f', 2);
        }
        for (int n : sizes) {
            const ListFigures &f = products[n];
            out << QStringLiteral("products  %1: first frame after the reply %2 ms, keystroke worst frame %3 ms "
                                  "(%4 ms before the swap; handling %5 ms of processor time; %6 rows match the letter)\n")
                       .arg(n, 4).arg(median(f.firstFrameMs), 0, 'f', 1).arg(median(f.keyWorstMs), 0, 'f', 1)
                       .arg(median(f.keyWorstBeforeSwapMs), 0, 'f', 1).arg(median(f.keyCpuMs), 0, 'f', 2).arg(f.matches);
        }
        out << Qt::flush;
        const int kitchen = measureKitchen(rounds);
        closeWindow();
        return kitchen;
    }

private:
    QTextStream out{stdout};
    QElapsedTimer clock;
    FakeInventoryService inventory;
    FakeMainService service;
    FakeHubServer hubs;
    SilentPlayer player;
    // The frames as they were swapped, and whether each showed what the probe looks for.
    QList<qint64> frames;
    QList<bool> framesShowing;
    // When the last frame's rendering was recorded (before its swap).
    qint64 renderedNs = -1;
    std::function<bool()> probe;
    // When the fake last answered the list being measured.
    qint64 repliedNs = -1;
    FakeReply materialsReply;
    FakeReply productsReply;

    bool setUp()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 10;
        SoundPlayer::setFactory([] { return std::make_unique<SilentPlayer>(); });
        if (inventory.start() == 0 || service.start() == 0 || !hubs.start()) {
            out << "the fakes cannot listen\n";
            return false;
        }
        DemoInventory::install(inventory);
        AppSettings::instance().inventoryUrl = inventory.baseUrl();
        const auto pair = inventory.issuePair();
        Inventory::Core::setPair(pair.first, pair.second);
        IMaster master;
        master.oid = FakeInventoryService::fixtureMasterId;
        master.name = s("Bench");
        master.code = FakeInventoryService::fixtureMasterCode;
        InventoryProvider::instance()->setMaster(master);
        // The replies are made before they are asked for, so that the fake's own work is not
        // counted in the client's.
        inventory.onGuarded("GET", s("materials"), [this](const RecordedRequest &) {
            repliedNs = clock.nsecsElapsed();
            return materialsReply;
        });
        TestSupport::useBaseUrl(service.baseUrl());
        Utils::state().setUserToken(s("bench"));
        service.on("GET", s("products"), [this](const RecordedRequest &) {
            repliedNs = clock.nsecsElapsed();
            return productsReply;
        });
        AppSettings::instance().hubUrl = hubs.baseUrl();

        if (!open(windowQml, QStringLiteral("bench_listPages"))) {
            out << "no window: " << failure() << "\n";
            return false;
        }
        // The program's engine incubates asynchronous items between frames through the window.
        if (QQmlEngine *engine = qmlEngine(window); engine && !engine->incubationController())
            engine->setIncubationController(window->incubationController());
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            frames.append(clock.nsecsElapsed());
            framesShowing.append(probe && probe());
        }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::afterRendering, window, [this] { renderedNs = clock.nsecsElapsed(); },
                         Qt::DirectConnection);
        clock.start();
        return true;
    }

    bool nextFrame() { return ::nextFrame(window); }

    // Runs the event loop until `done` holds (checked every millisecond and at every frame), without
    // the pauses of QTest's waits, which would hold back the events being timed.
    bool spin(const std::function<bool()> &done, int timeoutMs = 20000)
    {
        if (done())
            return true;
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        tick.start();
        loop.exec();
        return done();
    }

    // The first frame after `since` that showed what the probe looks for, in ms after `since`;
    // waits for it (up to 60 s), -1 when none came.
    double firstShowingAfter(qint64 since)
    {
        double found = -1;
        spin([&] {
            for (qsizetype i = 0; i < frames.size(); ++i) {
                if (frames.at(i) > since && framesShowing.at(i)) {
                    found = (frames.at(i) - since) / 1e6;
                    return true;
                }
            }
            return false;
        }, 60000);
        return found;
    }

    // Types the letter into the focused field and draws frames until `settled` has held for five
    // frames: the longest time from the keystroke, or from asking for a frame, to its swap.
    std::pair<double, double> keystrokeWorstFrame(const std::function<bool()> &settled, QList<double> &cpuMs)
    {
        (void)nextFrame();
        qint64 asked = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        QTest::keyClick(window, typedLetter);
        cpuMs << (threadCpuNs() - cpu) / 1e6;
        double worst = 0, worstBeforeSwap = 0;
        int calm = 0;
        for (int i = 0; i < 200 && calm < 5; ++i) {
            if (!nextFrame())
                return {-1, -1};
            worst = std::max(worst, (frames.last() - asked) / 1e6);
            worstBeforeSwap = std::max(worstBeforeSwap, (renderedNs - asked) / 1e6);
            calm = settled() ? calm + 1 : 0;
            asked = clock.nsecsElapsed();
        }
        return calm >= 5 ? std::pair{worst, worstBeforeSwap} : std::pair{-1.0, -1.0};
    }

    QQuickItem *showPage(const QString &url)
    {
        QVariant page;
        QMetaObject::invokeMethod(window, "show", Q_RETURN_ARG(QVariant, page), Q_ARG(QVariant, url),
                                  Q_ARG(QVariant, QVariantMap()));
        return page.value<QQuickItem *>();
    }

    bool fail(const QString &why)
    {
        out << "\n" << why << "\n" << Qt::flush;
        return false;
    }

    bool measureMaterials(int n, ListFigures &figures)
    {
        const QJsonArray list = generatedMaterials(n);
        inventory.collection(s("materials")) = list;
        materialsReply = FakeReply::envelope(list);
        probe = {};
        repliedNs = -1;
        const qint64 opened = clock.nsecsElapsed();
        QQuickItem *page = showPage(materialsPage);
        auto *model = page ? page->property("model").value<MaterialsModel *>() : nullptr;
        if (!model)
            return fail(s("no materials page"));
        // The page's load: the groups, the catalogue's groups, then the materials. The first frame
        // after the reply shows the group chips.
        probe = [this] {
            QQuickItem *chip = find(s("groupChip_0"));
            return chip && chip->isVisible();
        };
        if (!spin([&] { return repliedNs > opened; }))
            return fail(s("the materials were not asked for"));
        const double first = firstShowingAfter(repliedNs);
        if (first < 0)
            return fail(s("the materials page did not show"));
        figures.firstFrameMs << first;

        // The group, then the category: its rows.
        QQuickItem *chip = waitFor(s("groupChip_0"), 5000);
        if (!chip)
            return fail(s("no group chip"));
        click(chip);
        QQuickItem *tile = waitFor(s("categoryTile_0"), 5000);
        if (!tile || !waitForFrame())
            return fail(s("no category tile"));
        probe = [this] {
            QQuickItem *row = find(s("materialRow_0"));
            return row && row->isVisible();
        };
        const qint64 tapped = clock.nsecsElapsed();
        click(tile);
        const double rows = firstShowingAfter(tapped);
        if (rows < 0 || model->rowModel()->count() != n)
            return fail(s("the category's materials did not show"));
        figures.rowsFrameMs << rows;
        probe = {};

        // One letter in the search field: the suggestions open over the list.
        QQuickItem *field = waitFor(s("materialSearch"), 5000);
        if (!field)
            return fail(s("no material search"));
        click(field);
        if (!QTest::qWaitFor([field] { return field->hasActiveFocus(); }, 3000)) {
            QQuickItem *input = nullptr;
            for (QQuickItem *child : field->findChildren<QQuickItem *>())
                if (!input && child->inherits("QQuickTextInput"))
                    input = child;
            if (input)
                input->forceActiveFocus();
        }
        const auto [worst, beforeSwap] = keystrokeWorstFrame([this, model] {
            return model->searchText() == QString(QLatin1Char(typedLetter)) && shown(s("suggestion_0"));
        }, figures.keyCpuMs);
        if (worst < 0)
            return fail(s("the materials search did not settle"));
        figures.keyWorstMs << worst;
        figures.keyWorstBeforeSwapMs << beforeSwap;
        return true;
    }

    bool measureProducts(int n, ListFigures &figures)
    {
        const QJsonArray list = generatedProducts(n);
        productsReply = FakeReply::envelope(list);
        DataProvider::instance()->clearProducts();
        probe = {};
        repliedNs = -1;
        const qint64 opened = clock.nsecsElapsed();
        QQuickItem *page = showPage(productsPage);
        auto *model = page ? page->property("model").value<ProductsModel *>() : nullptr;
        if (!model)
            return fail(s("no product list"));
        probe = [this] {
            QQuickItem *row = find(s("productRow_0"));
            return row && row->isVisible();
        };
        if (!spin([&] { return repliedNs > opened; }))
            return fail(s("the products were not asked for"));
        const double first = firstShowingAfter(repliedNs);
        if (first < 0 || model->count() != n)
            return fail(s("the product list did not show"));
        figures.firstFrameMs << first;
        probe = {};
        if (!QTest::qWaitFor([model] { return !model->busy(); }, 5000))
            return fail(s("the product list stayed busy"));

        QQuickItem *bar = find(s("productsSearch"));
        QQuickItem *field = bar ? find(s("searchField"), bar) : nullptr;
        if (!field)
            return fail(s("no product search"));
        click(field);
        (void)QTest::qWaitFor([field] { return field->hasActiveFocus(); }, 3000);
        const int expected = int(ProductsModel::matching(DataProvider::instance()->products(),
                                                          QString(QLatin1Char(typedLetter))).size());
        figures.matches = expected;
        const auto [worst, beforeSwap] = keystrokeWorstFrame([model, expected] {
            return model->searchText() == QString(QLatin1Char(typedLetter)) && model->count() == expected;
        }, figures.keyCpuMs);
        if (worst < 0)
            return fail(s("the product search did not settle"));
        figures.keyWorstMs << worst;
        figures.keyWorstBeforeSwapMs << beforeSwap;
        return true;
    }

    // The kitchen: a grid of 300 orders, 1 to 4 lines each.
    int measureKitchen(int rounds)
    {
        QJsonArray held, fresh;
        for (int no = 1; no <= 300; ++no) {
            const int type = 1 + no % 4;
            for (const QJsonValue &row : DemoKitchen::orderRows(no, 1 + no % 4, QString::number(no % 40), type))
                held.append(row);
            for (const QJsonValue &row : DemoKitchen::orderRows(1000 + no, 1 + no % 4, QString::number(no % 40), type))
                fresh.append(row);
        }
        // The same list with one line of one order ready.
        QJsonArray oneChanged = held;
        for (qsizetype i = 0; i < oneChanged.size(); ++i) {
            QJsonObject row = oneChanged.at(i).toObject();
            if (row.value(s("no")).toString() == s("K150")) {
                row.insert(s("orderStatus"), int(DemoKitchen::ready));
                oneChanged.replace(i, row);
                break;
            }
        }
        const auto payload = [](const QJsonArray &rows) {
            return QString::fromLatin1(QJsonDocument(rows).toJson(QJsonDocument::Compact).toBase64());
        };
        const QString heldPayload = payload(held), changedPayload = payload(oneChanged), freshPayload = payload(fresh);

        ChefHub hub(hubs.hubUrl(s("chefHub")));
        if (!TestSupport::await(hub.start()) || hub.state() != ChefHub::State::Connected) {
            out << "the kitchen hub did not connect\n";
            return 1;
        }
        QVariant shown;
        QMetaObject::invokeMethod(window, "showKitchen", Q_RETURN_ARG(QVariant, shown));
        auto *page = shown.value<QQuickItem *>();
        auto *model = page ? page->property("model").value<ChefWidgetModel *>() : nullptr;
        if (!model) {
            out << "no kitchen grid\n";
            return 1;
        }
        // Stamps around the grid's handling of the hub's news: the first runs before the model's
        // own, the last after it.
        qint64 startNs = -1, endNs = -1, endCpu = 0;
        QObject::connect(&hub, &ChefHub::ordersChanged, window, [&] { startNs = clock.nsecsElapsed(); },
                         Qt::DirectConnection);
        model->setHub(&hub);
        QObject::connect(&hub, &ChefHub::ordersChanged, window, [&] {
            endNs = clock.nsecsElapsed();
            endCpu = threadCpuNs();
            window->update();
        }, Qt::DirectConnection);

        // Pushes the payload and waits for the frame that shows it.
        struct Push
        {
            double cpuMs = -1, applyMs = -1, frameMs = -1, drawMs = -1;
        };
        const auto push = [&](const QString &sent, int expectedTiles) {
            Push p;
            (void)nextFrame();
            endNs = -1;
            qint64 shownNs = -1;
            QEventLoop loop;
            QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
                if (endNs >= 0 && shownNs < 0) {
                    shownNs = frames.last();
                    loop.quit();
                }
            });
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            const qint64 sentNs = clock.nsecsElapsed();
            hubs.push(ChefHub::onOrderChanged, QJsonArray{sent}, s("chefHub"));
            // From here the thread reads the push off the socket and applies it (the fake, in the
            // same thread, only has its buffered frame to write).
            const qint64 cpuBefore = threadCpuNs();
            loop.exec();
            if (shownNs < 0 || model->count() != expectedTiles)
                return p;
            p.cpuMs = (endCpu - cpuBefore) / 1e6;
            p.applyMs = (endNs - startNs) / 1e6;
            p.frameMs = (shownNs - sentNs) / 1e6;
            p.drawMs = (shownNs - endNs) / 1e6;
            return p;
        };
        // The grid starts with the held list.
        if (push(heldPayload, 300).cpuMs < 0) {
            out << "the kitchen grid did not fill\n";
            return 1;
        }
        std::map<bool, PushFigures> figures;
        for (int round = 0; round < rounds; ++round) {
            const Push one = push(changedPayload, 300);
            const Push all = push(freshPayload, 300);
            if (one.cpuMs < 0 || all.cpuMs < 0 || push(heldPayload, 300).cpuMs < 0) {
                out << "a kitchen push did not show\n";
                return 1;
            }
            for (const auto &[key, p] : {std::pair{true, one}, std::pair{false, all}}) {
                figures[key].cpuMs << p.cpuMs;
                figures[key].applyMs << p.applyMs;
                figures[key].frameMs << p.frameMs;
                figures[key].drawMs << p.drawMs;
            }
        }
        save(s("kitchen"));
        int cards = 0;
        QList<QQuickItem *> items{page};
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeLast();
            cards += item->objectName().startsWith(s("chefTile_")) ? 1 : 0;
            items << item->childItems();
        }
        out << QStringLiteral("kitchen grid of 300 orders: %1 cards made\n").arg(cards);
        for (const bool one : {true, false}) {
            const PushFigures &f = figures[one];
            out << QStringLiteral("kitchen push of 300 orders, %1: reading and applying %2 ms of processor time "
                                  "(the grid's model and cards %3 ms), the frame that shows it %4 ms after the "
                                  "push (drawing %5 ms)\n")
                       .arg(one ? s("one changed") : s("all new    "))
                       .arg(median(f.cpuMs), 0, 'f', 1).arg(median(f.applyMs), 0, 'f', 1)
                       .arg(median(f.frameMs), 0, 'f', 1).arg(median(f.drawMs), 0, 'f', 1);
        }
        model->setHub(nullptr);
        return 0;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    // Frames are drawn on the user-interface thread, so a frame stamped after a change shows it.
    qputenv("QSG_RENDER_LOOP", "basic");
    // A frame asked for is drawn as soon as the thread is free, not after the platform's idle
    // pause: the time between asking and the swap is the work of the frame.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QGuiApplication app(argc, argv);
    Bench bench;
    return bench.run();
}
