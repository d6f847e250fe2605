#include "screenHarness.h"
#include "testSupport.h"

#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "vurnPlugins.h"

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// Two pictures side by side on white: one with its corners rounded at the top only, one with
// all four; each 100 x 100. Below them, on the menu's grey, a card's picture zone drawn twice:
// as separate layers (the white box, the picture, the shade over it) and as the one picture that
// paints its white and shade itself; a picture whose corners are square at the bottom sits on a
// card that goes on below it.
const char *windowQml = R"(
import QtQuick
import QtQuick.Controls
import Vurn.Ordering

ApplicationWindow {
    id: window
    width: 240
    height: 280
    visible: true
    color: "white"
    property string picture
    property string cardPicture
    property bool roundBottom: true
    property real strength: 0.45
    property bool fromLeft: false
    property bool shadeRounded: true
    readonly property real cardHeight: roundBottom ? 100 : 130

    Rectangle {
        y: 130; width: parent.width; height: 150
        color: "#E6E8EC"

        Item {
            objectName: "layered"
            x: 10; y: 10; width: 100; height: cardHeight
            Rectangle { anchors.fill: parent; radius: 20; color: "white" }
            ProductPicture {
                width: 100; height: 100
                radius: 20
                roundBottom: window.roundBottom
                source: window.cardPicture
            }
            ProductShade {
                width: 100; height: 100
                radius: window.shadeRounded ? 20 : 0
                strength: window.strength
                fromLeft: window.fromLeft
            }
        }
        Item {
            objectName: "painted"
            x: 130; y: 10; width: 100; height: cardHeight
            Rectangle {
                visible: !folded.painted || !window.roundBottom
                y: folded.painted ? 80 : 0
                width: 100; height: parent.height - y
                radius: 20; color: "white"
            }
            ProductPicture {
                id: folded
                objectName: "paintedPicture"
                width: 100; height: 100
                radius: 20
                roundBottom: window.roundBottom
                source: window.cardPicture
                backed: true
                shade: window.strength
                shadeFromLeft: window.fromLeft
                shadeRadius: window.shadeRounded ? 20 : 0
            }
        }
    }

    ProductPicture {
        objectName: "topOnly"
        x: 10; y: 10; width: 100; height: 100
        radius: 20
        roundBottom: false
        source: picture
    }
    ProductPicture {
        objectName: "allCorners"
        x: 130; y: 10; width: 100; height: 100
        radius: 20
        source: picture
    }
}
)";
} // namespace

// A product's picture covers its area (the middle of a wider picture shows) and is cut to its
// rounded corners, the top or bottom ones square when asked.
class TestProductPicture : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestProductPicture()
        : ScreenHarness({.pictures = s("product-picture"), .findHidden = true, .activate = false})
    {
    }

private:
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(dir.isValid());
        // 300 x 100: red, green and blue thirds. Cropped to a square, only the green third shows.
        QImage picture(300, 100, QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.fillRect(0, 0, 100, 100, Qt::red);
        painter.fillRect(100, 0, 100, 100, Qt::green);
        painter.fillRect(200, 0, 100, 100, Qt::blue);
        painter.end();
        const QString path = dir.filePath(s("thirds.png"));
        QVERIFY(picture.save(path));
        QVERIFY2(open(windowQml, s("tst_productPicture")), qPrintable(failure()));
        window->setProperty("picture", QUrl::fromLocalFile(path).toString());
    }

    void cleanupTestCase() { closeWindow(); }

    // A card's picture that paints the card's white under it and the shade over it in its one
    // pass draws what the three layers drew: the same pixels but for the smoothed edge of a
    // rounded corner, which blends with the ground a little differently.
    void paintsWhatTheLayersDrew_data()
    {
        QTest::addColumn<bool>("roundBottom");
        QTest::addColumn<double>("strength");
        QTest::addColumn<bool>("fromLeft");
        QTest::addColumn<bool>("shadeRounded");
        QTest::addColumn<bool>("seeThrough");
        // As the staggered card, the full cards and the strip shade their pictures.
        QTest::newRow("staggered") << false << 0.38 << false << false << false;
        QTest::newRow("full card") << true << 0.45 << false << true << false;
        QTest::newRow("shaded from the left") << true << 0.87 << true << true << false;
        QTest::newRow("picture with a see-through part") << false << 0.38 << false << false << true;
        QTest::newRow("see-through, full card") << true << 0.45 << false << true << true;
    }

    void paintsWhatTheLayersDrew()
    {
        QFETCH(bool, roundBottom);
        QFETCH(double, strength);
        QFETCH(bool, fromLeft);
        QFETCH(bool, shadeRounded);
        QFETCH(bool, seeThrough);
        // A picture of four colours; the see-through one is clear in its left half.
        QImage picture(120, 100, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.fillRect(seeThrough ? 60 : 0, 0, seeThrough ? 60 : 120, 50, QColor(0xC0, 0x39, 0x2B));
        painter.fillRect(seeThrough ? 60 : 0, 50, seeThrough ? 60 : 120, 50, QColor(0x27, 0xAE, 0x60));
        painter.fillRect(90, 25, 30, 50, QColor(0xF1, 0xC4, 0x0F));
        painter.end();
        const QString path = dir.filePath(QStringLiteral("card-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
        QVERIFY(picture.save(path));
        window->setProperty("roundBottom", roundBottom);
        window->setProperty("strength", strength);
        window->setProperty("fromLeft", fromLeft);
        window->setProperty("shadeRounded", shadeRounded);
        window->setProperty("cardPicture", QUrl::fromLocalFile(path).toString());
        QVERIFY(picturesSettled());
        QQuickItem *painted = find(s("paintedPicture"));
        QVERIFY(painted);
        QTRY_VERIFY(painted->property("painted").toBool());
        QVERIFY(waitForFrame());
        save(s("card-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        const QImage shot = window->grabWindow().convertToFormat(QImage::Format_RGB32);
        QQuickItem *layered = find(s("layered"));
        QQuickItem *paintedCard = find(s("painted"));
        QVERIFY(layered && paintedCard);
        const qreal ratio = shot.devicePixelRatio();
        const QPoint a = (layered->mapToScene(QPointF(0, 0)) * ratio).toPoint();
        const QPoint b = (paintedCard->mapToScene(QPointF(0, 0)) * ratio).toPoint();
        const QSize size = (QSizeF(layered->width(), layered->height()) * ratio).toSize();
        // Every pixel of the card and one around it.
        int edgePixels = 0;
        for (int y = -1; y <= size.height(); ++y) {
            for (int x = -1; x <= size.width(); ++x) {
                const QColor p = shot.pixelColor(a + QPoint(x, y));
                const QColor q = shot.pixelColor(b + QPoint(x, y));
                const int d = std::max({qAbs(p.red() - q.red()), qAbs(p.green() - q.green()), qAbs(p.blue() - q.blue())});
                if (d <= 3)
                    continue;
                // Only a corner's smoothed edge may differ, and only slightly.
                const int cx = std::min(x, int(size.width()) - 1 - x);
                const int cy = std::min(y, int(size.height()) - 1 - y);
                const bool corner = cx < 20 * ratio && cy < 20 * ratio;
                QVERIFY2(corner && d <= 40, qPrintable(QStringLiteral("at %1,%2: %3 instead of %4")
                                                           .arg(x).arg(y).arg(q.name(), p.name())));
                ++edgePixels;
            }
        }
        // About two pixels along each of the four rounded corners' arcs at most.
        QVERIFY2(edgePixels <= 4 * 2 * 32 * ratio, qPrintable(QString::number(edgePixels)));
    }

    void coversAndRoundsItsCorners()
    {
        QVERIFY(picturesSettled());
        QVERIFY(waitForFrame());
        save(s("corners"));
        const QImage shot = window->grabWindow();
        const qreal ratio = shot.devicePixelRatio();
        const auto at = [&](int x, int y) { return shot.pixelColor(QPoint(int(x * ratio), int(y * ratio))); };
        const auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
        };
        const QColor white(Qt::white), green(Qt::green);
        for (int left : {10, 130}) {
            // The middle of the picture covers the area.
            QVERIFY2(near(at(left + 50, 60), green), qPrintable(at(left + 50, 60).name()));
            QVERIFY2(near(at(left + 5, 60), green), qPrintable(at(left + 5, 60).name()));
            QVERIFY2(near(at(left + 95, 60), green), qPrintable(at(left + 95, 60).name()));
            // Rounded top corners show what is behind.
            QVERIFY2(near(at(left + 1, 11), white), qPrintable(at(left + 1, 11).name()));
            QVERIFY2(near(at(left + 98, 11), white), qPrintable(at(left + 98, 11).name()));
            // Inside the curve, the picture.
            QVERIFY2(near(at(left + 8, 18), green), qPrintable(at(left + 8, 18).name()));
        }
        // Square bottom corners on the first (the picture's edge there blends the thirds),
        // rounded ones on the second.
        QVERIFY2(!near(at(11, 108), white), qPrintable(at(11, 108).name()));
        QVERIFY2(!near(at(108, 108), white), qPrintable(at(108, 108).name()));
        QVERIFY2(near(at(131, 108), white), qPrintable(at(131, 108).name()));
        QVERIFY2(near(at(228, 108), white), qPrintable(at(228, 108).name()));
    }
};

QTEST_MAIN(TestProductPicture)
#include "tst_productPicture.moc"
