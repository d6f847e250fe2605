/*
 * Drives the shared UpdateProgress state and OverlayBridge from C++ and checks the dialog through
 * the real item tree of a window, looking items up by object name. initTestCase builds one engine
 * and one window for the whole run, and cleanupTestCase takes the window down. The two dialog
 * tests use the same state object, so each starts with show() and finishes with the dialog gone
 * and the state closed. Changes are tested in both directions: from the state to the dialog, and
 * from the overlay bridge back to the state. The cell arithmetic is tested apart, without the
 * window.
 */
#include "overlayBridge.h"
#include "svgColorMapper.h"
#include "testSupport.h"
#include "updateProgress.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
const char *windowQml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Ui

ApplicationWindow {
    width: 800
    height: 600
    visible: true
    color: "#FFEFEFEF"
    OverlayHost {
    }
}
)";
} // namespace

// The update's progress dialog as the overlay host shows it from the shared state.
class TestUpdateDialog : public QObject
{
    Q_OBJECT

private:
    // Parented to the test object, so it outlives the window, which cleanupTestCase deletes by
    // hand because component.create() hands over a root without an owner.
    QQmlApplicationEngine *engine = nullptr;
    QQuickWindow *window = nullptr;
    QString outputDir;

    // Searches breadth first and returns the nearest visible match, or null. isVisible() also
    // counts hidden ancestors, so an item inside a hidden parent is no match. Look an item up
    // again after the dialog closes instead of keeping its pointer.
    QQuickItem *find(const QString &name) const
    {
        QList<QQuickItem *> queue{window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                                      : window->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            if (item->objectName() == name && item->isVisible())
                return item;
            queue.append(item->childItems());
        }
        return nullptr;
    }

    int filledCells() const
    {
        int filled = 0;
        for (int i = 0; i < UpdateProgress::cellCount; ++i) {
            QQuickItem *cell = find(QStringLiteral("updateCell%1").arg(i));
            // The fill colour is what tells a filled cell. A cell that is not found counts as
            // unfilled, so a result of 0 alone does not prove that the dialog is there.
            if (cell && cell->property("color").value<QColor>() == QColor::fromRgba(0xFF00394D))
                ++filled;
        }
        return filled;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        outputDir = qEnvironmentVariable("VURN_TEST_OUTPUT");
        if (outputDir.isEmpty())
            outputDir = QDir::tempPath() + QStringLiteral("/vurn-test-output");
        QDir().mkpath(outputDir);
        // The style has to be chosen before any QML that imports Qt Quick Controls is loaded; a
        // later call has no effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        engine = new QQmlApplicationEngine(this);
        engine->addImportPath(QStringLiteral("qrc:/"));
        SvgAssets::install(engine);
        QQmlComponent component(engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/tst_updateDialog/Window.qml")));
        QObject *root = component.create();
        QVERIFY2(root, qPrintable(component.errorString()));
        window = qobject_cast<QQuickWindow *>(root);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanupTestCase()
    {
        UpdateProgress::instance()->close();
        delete window;
        window = nullptr;
    }

    void cellRule_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("filled");
        QTest::newRow("nothing yet") << 0 << 0;
        QTest::newRow("one percent") << 1 << 1;
        // Cells start at 0, 2.5, 5 and so on: at 3 the first two are below the progress. At 50
        // cell 20 starts exactly at 50 and stays empty, which leaves 20; at 99 the last cell, at
        // 97.5, is already filled.
        QTest::newRow("a cell's width") << 3 << 2;
        QTest::newRow("half") << 50 << 20;
        QTest::newRow("almost") << 99 << 40;
        QTest::newRow("done") << 100 << 40;
    }

    // Cell i is filled while i x 2.5 is below the progress.
    void cellRule()
    {
        QFETCH(int, progress);
        QFETCH(int, filled);
        int count = 0;
        for (int i = 0; i < UpdateProgress::cellCount; ++i)
            count += UpdateProgress::cellFilled(i, progress) ? 1 : 0;
        QCOMPARE(count, filled);
    }

    void dialogFollowsTheProgressAndStaysOnTop()
    {
        UpdateProgress *state = UpdateProgress::instance();
        state->show();
        QQuickItem *dialog = nullptr;
        // The assignment sits inside the retried condition, so dialog holds the item from the
        // attempt that succeeded.
        QTRY_VERIFY((dialog = find(QStringLiteral("updateDialog"))) != nullptr);
        QCOMPARE(dialog->width(), 360.0);
        QCOMPARE(dialog->height(), 240.0);
        QCOMPARE(dialog->property("color").value<QColor>(), QColor::fromRgba(0xFFF7F8FA));
        QCOMPARE(find(QStringLiteral("updateTitle"))->property("text").toString(),
                 QStringLiteral("Системийн шинэчлэлт хийж байна."));
        QQuickItem *logo = find(QStringLiteral("updateLogo"));
        QVERIFY(logo);
        QCOMPARE(logo->height(), 48.0);
        QTRY_COMPARE(logo->property("status").toInt(), 1); // Image.Ready
        QQuickItem *cell = find(QStringLiteral("updateCell0"));
        QVERIFY(cell);
        QCOMPARE(cell->height(), 20.0);

        for (int progress : {0, 50, 100}) {
            state->setProgress(progress);
            // This plain percentage agrees with the cell rule at 0, 50 and 100 (0, 20 and 40
            // cells). It would not at 3, where it gives 1 and the rule gives 2.
            QTRY_COMPARE(filledCells(), progress * 40 / 100);
            // filledCells() reads properties, not pixels; the wait gives the window time to paint
            // them before the picture is taken.
            QTest::qWait(250);
            const QImage image = window->grabWindow();
            QVERIFY(image.save(outputDir + QStringLiteral("/update-dialog-%1.png").arg(progress)));
        }

        // A tap outside or Escape does not close it.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::keyClick(window, Qt::Key_Escape);
        // A retrying check would pass at once here, so a fixed wait gives an unwanted close the
        // time to happen.
        QTest::qWait(100);
        QVERIFY(state->isOpen());
        QVERIFY(find(QStringLiteral("updateDialog")));
        QCOMPARE(OverlayBridge::instance()->openIds().size(), 1);

        // Closing the state closes the dialog.
        state->close();
        QTRY_VERIFY(!find(QStringLiteral("updateDialog")));
        QVERIFY(OverlayBridge::instance()->openIds().isEmpty());
    }

    void closingTheDialogEndsTheState()
    {
        UpdateProgress *state = UpdateProgress::instance();
        state->show();
        QTRY_VERIFY(find(QStringLiteral("updateDialog")));
        QCOMPARE(OverlayBridge::instance()->openIds().size(), 1);
        // Created after show(), so it counts just the signals of this close. The state must have
        // ended by the time the bridge's close() returns, as the next check does not retry.
        QSignalSpy closed(state, &UpdateProgress::closed);
        OverlayBridge::instance()->close(OverlayBridge::instance()->openIds().first());
        QVERIFY(!state->isOpen());
        QCOMPARE(closed.size(), 1);
        QTRY_VERIFY(!find(QStringLiteral("updateDialog")));
    }
};

QTEST_MAIN(TestUpdateDialog)
#include "tst_updateDialog.moc"
