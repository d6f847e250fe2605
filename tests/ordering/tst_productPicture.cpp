#include "screenHarness.h"
#include "testSupport.h"

#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// Two pictures side by side on white: one with its corners rounded at the top only, one with
// all four; each 100 x 100.
const char *windowQml = R"(
import QtQuick
import QtQuick.Controls
import Vurn.Ordering

ApplicationWindow {
    width: 240
    height: 120
    visible: true
    color: "white"
    property string picture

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
