// The screens' network pictures keep the rules of every download: the picture size limit, the
// whole-call deadline and redirects only within the picture's own origin; a picture seen once
// comes from the disk cache. Checked on the loader's network manager and on QML Images.
#include "appSettings.h"
#include "fakeMainService.h"
#include "productPictures.h"
#include "testSupport.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

} // namespace

class TestPictureDownloads : public QObject
{
    Q_OBJECT

    FakeMainService *service = nullptr;
    // A second server that should stay untouched: downloadRules expects its request count to be 0
    // in each row.
    FakeMainService *elsewhere = nullptr;
    // The settings as they were before a test lowered the limits; cleanup writes them back.
    AppSettings saved;
    std::unique_ptr<QTemporaryDir> cacheDir;

    // The picture's bytes and the reply's error, as the loader's manager gives them.
    std::pair<QByteArray, QNetworkReply::NetworkError> load(QNetworkAccessManager &network, const QString &address)
    {
        // The reply is owned here and goes away before the caller's manager does.
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(address))));
        // A reply that is already finished will not signal again, so waiting for it would only run
        // into the timeout. If ten seconds pass, the result is an error with no bytes;
        // downloadRules still notices, because it allows less than five seconds.
        if (!reply->isFinished()) {
            QSignalSpy finished(reply.get(), &QNetworkReply::finished);
            if (!finished.wait(10000))
                return {QByteArray(), QNetworkReply::UnknownNetworkError};
        }
        return {reply->readAll(), reply->error()};
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        saved = AppSettings::instance();
        service = new FakeMainService(this);
        elsewhere = new FakeMainService(this);
        QVERIFY(service->start());
        QVERIFY(elsewhere->start());
        // A new directory for each data row, so a picture cached by one row cannot answer the
        // next.
        cacheDir = std::make_unique<QTemporaryDir>();
        QVERIFY(cacheDir->isValid());
    }

    void cleanup()
    {
        delete service;
        service = nullptr;
        delete elsewhere;
        elsewhere = nullptr;
        cacheDir.reset();
        AppSettings::instance() = saved;
    }

    void downloadRules_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("loads");
        QTest::newRow("a picture") << s("none") << true;
        QTest::newRow("a redirect within its origin") << s("same-origin redirect") << true;
        QTest::newRow("a redirect to another server") << s("redirect elsewhere") << false;
        QTest::newRow("over the picture size limit") << s("oversized") << false;
        QTest::newRow("over the size limit, not announced") << s("oversized, no length") << false;
        QTest::newRow("stalled past the deadline") << s("stalled") << false;
        QTest::newRow("not found") << s("404") << false;
    }

    void downloadRules()
    {
        QFETCH(QString, fault);
        QFETCH(bool, loads);
        const QByteArray png = TestSupport::pngBytes();
        // The limit is 65536 bytes and the oversized replies stream 8388608, which is 128 times as
        // much. The deadline is 600 ms while the receive timeout is 30 seconds, so a stalled call
        // that ends within the five seconds allowed below was not ended by the receive timeout.
        AppSettings::instance().maxPictureBytes = 64 * 1024;
        AppSettings::instance().callDeadlineMs = 600;
        AppSettings::instance().receiveTimeoutMs = 30000;
        if (fault == QLatin1String("none")) {
            service->script("GET", s("pic.png"), FakeReply::raw(200, png, "image/png"));
        } else if (fault == QLatin1String("same-origin redirect")) {
            service->script("GET", s("pic.png"), FakeReply::redirect(s("/moved.png")));
            service->script("GET", s("moved.png"), FakeReply::raw(200, png, "image/png"));
        } else if (fault == QLatin1String("redirect elsewhere")) {
            // The other server would answer with a good picture, so a followed redirect would show
            // up as a successful load and as a request counted there.
            service->script("GET", s("pic.png"), FakeReply::redirect(elsewhere->baseUrl() + s("pic.png")));
            elsewhere->script("GET", s("pic.png"), FakeReply::raw(200, png, "image/png"));
        } else if (fault.startsWith(QLatin1String("oversized"))) {
            FakeReply huge;
            huge.streamBytes = 8 * 1024 * 1024;
            // Without an announced length the size cannot be judged from the headers, so the limit
            // has to act on the bytes as they arrive. Both oversized rows share this branch, and
            // only the ending of the fault name tells them apart.
            huge.noLength = fault.endsWith(QLatin1String("no length"));
            service->script("GET", s("pic.png"), huge);
        } else if (fault == QLatin1String("stalled")) {
            FakeReply stall;
            stall.stall = true;
            service->script("GET", s("pic.png"), stall);
        } else {
            service->script("GET", s("pic.png"), FakeReply::raw(404, "no such picture"));
        }

        ProductPictures pictures(cacheDir->path());
        std::unique_ptr<QNetworkAccessManager> network(pictures.create(nullptr));
        QVERIFY(network);
        QElapsedTimer clock;
        clock.start();
        const auto [bytes, error] = load(*network, service->baseUrl() + s("pic.png"));
        if (loads) {
            QCOMPARE(error, QNetworkReply::NoError);
            QCOMPARE(bytes, png);
        } else {
            QVERIFY(error != QNetworkReply::NoError);
            // A refused download must give no part of its body, even if some bytes had already
            // arrived.
            QVERIFY(bytes.isEmpty());
        }
        // Nothing reached the other server, and the stalled picture ended at its deadline.
        QCOMPARE(elsewhere->count(), 0);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    // A picture seen once comes from the disk next time, also for a new manager (a restart);
    // one its server keeps from caches is asked for again.
    void seenPicturesComeFromTheDisk_data()
    {
        QTest::addColumn<QByteArray>("cacheControl");
        QTest::addColumn<int>("requests");
        QTest::newRow("no cache headers") << QByteArray() << 1;
        QTest::newRow("max-age of an hour") << QByteArray("max-age=3600") << 1;
        QTest::newRow("no-cache") << QByteArray("no-cache") << 2;
        QTest::newRow("no-store") << QByteArray("no-store") << 2;
    }

    void seenPicturesComeFromTheDisk()
    {
        QFETCH(QByteArray, cacheControl);
        QFETCH(int, requests);
        const QByteArray png = TestSupport::pngBytes();
        FakeReply picture = FakeReply::raw(200, png, "image/png");
        // An empty value means the header is left out altogether, not sent empty.
        if (!cacheControl.isEmpty())
            picture.headers.append({QByteArray("Cache-Control"), cacheControl});
        // Scripted twice so that a second request, expected for "no-cache" and "no-store", also
        // gets the picture. For the other rows the first reply is enough.
        service->script("GET", s("pic.png"), picture);
        service->script("GET", s("pic.png"), picture);
        const QString address = service->baseUrl() + s("pic.png");
        for (int run = 0; run < 2; ++run) {
            // The loader and its manager are made anew in each run and share only the directory,
            // so a picture that needs no second request must have come from the disk.
            ProductPictures pictures(cacheDir->path());
            std::unique_ptr<QNetworkAccessManager> network(pictures.create(nullptr));
            const auto [bytes, error] = load(*network, address);
            QCOMPARE(error, QNetworkReply::NoError);
            QCOMPARE(bytes, png);
        }
        QCOMPARE(service->requestsTo(s("pic.png")).size(), requests);
    }

    // An Image of an engine with the loader shows a picture within the rules, and an error for
    // one beyond them, on the loader's own thread.
    void imagesLoadThroughTheRules_data()
    {
        QTest::addColumn<bool>("oversized");
        QTest::newRow("a picture") << false;
        QTest::newRow("over the size limit") << true;
    }

    void imagesLoadThroughTheRules()
    {
        QFETCH(bool, oversized);
        AppSettings::instance().maxPictureBytes = 64 * 1024;
        if (oversized) {
            FakeReply huge;
            huge.streamBytes = 8 * 1024 * 1024;
            service->script("GET", s("pic.png"), huge);
        } else {
            service->script("GET", s("pic.png"), FakeReply::raw(200, TestSupport::pngBytes(QSize(12, 7)), "image/png"));
        }
        // Declared before the component and the image, so it is destroyed after them. The loader
        // is installed before the image is created, so the image's first request already goes
        // through it.
        QQmlEngine engine;
        ProductPictures::install(&engine, cacheDir->path());
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nImage { property string address; source: address; asynchronous: true }", QUrl());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The address is set as the object is created, so the source binding has its value when
        // the image starts to load.
        std::unique_ptr<QObject> image(component.createWithInitialProperties(
            {{s("address"), service->baseUrl() + s("pic.png")}}));
        QVERIFY(image);
        // Image.Ready is 1, Image.Error 3.
        const int expected = oversized ? 3 : 1;
        QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), expected, 10000);
        // The unequal sides show that this very picture was decoded, with width and height in the
        // right order.
        if (!oversized)
            QCOMPARE(image->property("sourceSize").toSize(), QSize(12, 7));
        // One request in both rows: the image that goes over the limit is not asked for again.
        QCOMPARE(service->requestsTo(s("pic.png")).size(), 1);
    }
};

QTEST_MAIN(TestPictureDownloads)
#include "tst_pictureDownloads.moc"
