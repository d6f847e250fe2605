// Reads a large generated menu and runs many cart operations with their totals, and prints the
// figures: menu conversion against the bare JSON parse of the same bytes, and the time of one
// cart operation with its totals.
#include "dataProvider.h"
#include "fakeMainService.h"
#include "menu.h"
#include "testSupport.h"
#include "utils.h"
#include "benchMenuData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <algorithm>

using BenchMenu::s;
using BenchMenu::generatedMenu;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestSupport::isolate();
    QTextStream out(stdout);
    const QByteArray bytes = generatedMenu(200, 5000);
    out << "menu reply: " << bytes.size() / 1024 << " KiB, 5000 products in 200 groups\n";

    // Parse and conversion rounds alternate, so that a change in the machine's load touches both
    // alike; the best round of each is the figure least disturbed by other work, the median the
    // typical one.
    constexpr int rounds = 30;
    const QJsonObject data = QJsonDocument::fromJson(bytes).object().value(s("data")).toObject();
    QList<double> parseMs, convertMs;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        clock.start();
        (void)QJsonDocument::fromJson(bytes);
        parseMs.append(clock.nsecsElapsed() / 1e6);
        clock.start();
        (void)Menu::fromJson(data);
        convertMs.append(clock.nsecsElapsed() / 1e6);
    }
    std::sort(parseMs.begin(), parseMs.end());
    std::sort(convertMs.begin(), convertMs.end());
    const auto line = [&out](const char *what, double parse, double convert) {
        out << QStringLiteral("%1: bare JSON parse %2 ms; conversion to Menu %3 ms (%4 x the parse)\n")
                   .arg(QLatin1String(what)).arg(parse, 0, 'f', 2).arg(convert, 0, 'f', 2).arg(convert / parse, 0, 'f', 2);
    };
    line("best of 30", parseMs.first(), convertMs.first());
    line("median of 30", parseMs.at(rounds / 2), convertMs.at(rounds / 2));

    // The first cart figure after a load builds the menu's product index.
    {
        const Menu fresh = *Menu::fromJson(data);
        MemberSaleItem one;
        one.productId = s("P1");
        one.qty = 1;
        clock.start();
        const int qty = fresh.totalQty(QList<MemberSaleItem>{one});
        out << QStringLiteral("first cart figure on a new menu (builds its index): %1 ms (%2)\n")
                   .arg(clock.nsecsElapsed() / 1e6, 0, 'f', 2).arg(qty);
    }

    // The menu arrives the way the program loads it, through the fake service.
    FakeMainService service;
    service.start();
    TestSupport::useBaseUrl(service.baseUrl());
    service.on("GET", s("branch/menu"), [&bytes](const RecordedRequest &) { return FakeReply::raw(200, bytes, "application/json"); });
    DataProvider *provider = DataProvider::instance();
    Utils::state().setOrderType(OrderType::pickup);
    const auto loaded = TestSupport::await(provider->reqMenu(s("B1")), 60000);
    if (!loaded || !loaded->status) {
        out << "the menu did not load\n";
        return 1;
    }
    const QList<Product> products = provider->menu().products;
    // Timed in batches; the best batch is the figure least disturbed by other work.
    constexpr int operations = 10000;
    constexpr int batch = 1000;
    double sink = 0;
    double bestBatchUs = 0;
    QElapsedTimer whole;
    whole.start();
    for (int i = 0; i < operations; ++i) {
        if (i % batch == 0)
            clock.start();
        const Product &p = products.at((i * 37) % 60); // a cart of up to 60 different lines
        if (i % 3 == 2)
            provider->removeMemberSaleItem(p);
        else
            provider->addMemberSaleItem(p);
        sink += provider->menu().totalPrice() + provider->menu().totalQty();
        if (i % batch == batch - 1) {
            const double us = clock.nsecsElapsed() / 1e3 / batch;
            bestBatchUs = bestBatchUs == 0 ? us : std::min(bestBatchUs, us);
        }
    }
    const double perOperationUs = whole.nsecsElapsed() / 1e3 / operations;
    out << QStringLiteral("%1 cart operations with totals: %2 us each on average, %3 us in the best batch of %4 "
                          "(cart of %5 lines, checksum %6)\n")
               .arg(operations).arg(perOperationUs, 0, 'f', 2).arg(bestBatchUs, 0, 'f', 2).arg(batch)
               .arg(provider->memberSaleItems().size()).arg(sink, 0, 'g', 6);
    return 0;
}
