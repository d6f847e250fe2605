// A kitchen push of 300 paid orders with 5 lines each, from the hub server's socket to the
// kitchen hub's held list with its change signal, against the bare JSON parse of the same bytes.
#include "chefHub.h"
#include "demoKitchen.h"
#include "fakeHubServer.h"
#include "testSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

namespace {
// Takes the list by value, so sorting leaves the caller's samples in order. With an even count it
// picks the upper of the two middle values: for 30 samples that is index 15, the 16th smallest. An
// empty list gives 0.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestSupport::isolate();
    QTextStream out(stdout);

    QJsonArray rows;
    // 300 orders of 5 lines make the 1500 rows that the checks below count on; change these
    // numbers together.
    for (int no = 1; no <= 300; ++no) {
        const QJsonArray order = DemoKitchen::orderRows(no, 5, QString::number(no % 40), 1 + no % 4);
        for (const QJsonValue &row : order)
            rows.append(row);
    }
    const QByteArray json = QJsonDocument(rows).toJson(QJsonDocument::Compact);
    // Base64 is plain ASCII, so Latin-1 loses nothing; it turns every 3 bytes into 4 characters,
    // which is why the sent size printed below is about a third larger.
    const QString payload = QString::fromLatin1(json.toBase64());
    out << "kitchen push: 300 orders, 1500 rows, " << json.size() / 1024 << " KiB of JSON, " << payload.size() / 1024
        << " KiB as sent\n";

    FakeHubServer server;
    if (!server.start()) {
        out << "cannot listen\n";
        return 1;
    }
    ChefHub hub(server.hubUrl(QStringLiteral("chefHub")));
    // Both conditions matter: the start has to finish in time and also leave the hub connected, or
    // the pushes below would have no receiver.
    if (!TestSupport::await(hub.start()) || hub.state() != ChefHub::State::Connected) {
        out << "the kitchen hub did not connect\n";
        return 1;
    }

    const int rounds = 30;
    QList<double> pushMs;
    for (int i = 0; i < rounds; ++i) {
        // Alternate between the full list and an empty one so that every push changes the list.
        for (const bool full : {false, true}) {
            // The loop is the context of both the signal connection and the timeout, so both end
            // with it and a late timeout cannot stop a later round.
            QEventLoop loop;
            QObject::connect(&hub, &ChefHub::ordersChanged, &loop, &QEventLoop::quit);
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            const QString sent = full ? payload : QString::fromLatin1(QByteArray("[]").toBase64());
            QElapsedTimer timer;
            // The clock starts before the server sends, so the server's own share of the work is
            // part of the figure.
            timer.start();
            server.push(ChefHub::onOrderChanged, QJsonArray{sent}, QStringLiteral("chefHub"));
            loop.exec();
            const double ms = timer.nsecsElapsed() / 1e6;
            if (full) {
                // A wait that ended by the timeout with the list still empty stops the run here,
                // so its 10 seconds never become a sample. Pushes of the empty list are not
                // recorded.
                if (hub.orders().size() != 300) {
                    out << "the push did not arrive whole: " << hub.orders().size() << " orders\n";
                    return 1;
                }
                pushMs << ms;
            }
        }
    }

    QList<double> parseMs;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        // The time is taken before the row count is checked, so the check costs the sample
        // nothing.
        parseMs << timer.nsecsElapsed() / 1e6;
        if (doc.array().size() != 1500)
            return 1;
    }

    // The parts of the client's work: reading the push, and replacing the held list.
    QList<double> readMs, replaceMs;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The same Base64 payload as in the push, handed over directly, so no socket time is
        // included. The result is tested before it is dereferenced.
        const auto orders = ChefHub::ordersOfPush(QJsonArray{payload});
        readMs << timer.nsecsElapsed() / 1e6;
        if (!orders)
            return 1;
        // Emptied before the timer restarts, so each sample measures filling an empty list, as the
        // full pushes above do.
        hub.setOrders({});
        timer.restart();
        hub.setOrders(*orders);
        replaceMs << timer.nsecsElapsed() / 1e6;
    }

    out << QStringLiteral("of which reading the push (Base64, JSON, rows, grouping): median %1 ms\n")
               .arg(median(readMs), 0, 'f', 2);
    out << QStringLiteral("of which replacing the held list and its model:        median %1 ms\n")
               .arg(median(replaceMs), 0, 'f', 2);
    // max_element is dereferenced directly, which needs at least one sample; reaching this point
    // means all 30 full pushes were recorded.
    out << QStringLiteral("socket to held list with its change signal: median %1 ms, worst %2 ms\n")
               .arg(median(pushMs), 0, 'f', 2)
               .arg(*std::max_element(pushMs.begin(), pushMs.end()), 0, 'f', 2);
    out << QStringLiteral("bare JSON parse of the same rows:          median %1 ms\n").arg(median(parseMs), 0, 'f', 2);
    return 0;
}
