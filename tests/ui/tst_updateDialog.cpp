/*
 * Checks that the update dialog and the shared UpdateProgress state follow each other in both
 * directions. One QML window holding an OverlayHost is opened for the whole run, and the tests
 * find the dialog's items in it by object name. Showing the state or setting its progress must
 * change what is on screen, and closing either side must end the other. The rule for filled cells
 * is also checked alone, without the dialog.
 */
#include "overlayBridge.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "updateProgress.h"

#include <QQuickItem>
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
class TestUpdateDialog : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestUpdateDialog()
        : ScreenHarness({.pictures = QStringLiteral("update-dialog"), .overlayDialogs = false,
                         .activate = false})
    {
    }

private:
    // Counts by the painted colour, not by the state, so it proves what the QML shows. A cell that
    // is not found, or has any other colour, counts as unfilled.
    int filledCells() const
    {
        int filled = 0;
        for (int i = 0; i < UpdateProgress::cellCount; ++i) {
            QQuickItem *cell = find(QStringLiteral("updateCell%1").arg(i));
            if (cell && cell->property("color").value<QColor>() == QColor::fromRgba(0xFF00394D))
                ++filled;
        }
        return filled;
    }

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // Qt Test runs this once, before the first init(), so the isolation is in place before any
    // state is made fresh.
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY2(open(windowQml, QStringLiteral("tst_updateDialog")), qPrintable(failure()));
    }

    void cleanupTestCase()
    {
        // A failed check returns from its test at once and skips that test's own close, so the
        // state may still be open here.
        UpdateProgress::instance()->close();
        closeWindow();
    }

    void cellRule_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("filled");
        QTest::newRow("nothing yet") << 0 << 0;
        QTest::newRow("one percent") << 1 << 1;
        // Cell 1 starts at 2.5 and cell 2 at 5, so a progress of 3 fills cells 0 and 1.
        QTest::newRow("a cell's width") << 3 << 2;
        QTest::newRow("half") << 50 << 20;
        // The last cell, 39, starts at 97.5, so the row is already full before the progress
        // reaches 100.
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
        // The assignment is repeated on each try, so dialog keeps the item found by the last one.
        QTRY_VERIFY((dialog = find(QStringLiteral("updateDialog"))) != nullptr);
        QCOMPARE(dialog->width(), 360.0);
        QCOMPARE(dialog->height(), 240.0);
        QCOMPARE(dialog->property("color").value<QColor>(), QColor::fromRgba(0xFFF7F8FA));
        QVERIFY(find(QStringLiteral("updateTitle")));
        QCOMPARE(find(QStringLiteral("updateTitle"))->property("text").toString(),
                 QStringLiteral("Системийн шинэчлэлт хийж байна."));
        QQuickItem *logo = find(QStringLiteral("updateLogo"));
        QVERIFY(logo);
        QCOMPARE(logo->height(), 48.0);
        QTRY_COMPARE(logo->property("status").toInt(), 1); // Image.Ready
        QQuickItem *cell = find(QStringLiteral("updateCell0"));
        QCOMPARE(cell->height(), 20.0);

        // The expected count is 0, 20 and 40 here. This shortcut rounds down and does not hold for
        // every progress: 99 would give 39, where the cell rule gives 40.
        for (int progress : {0, 50, 100}) {
            state->setProgress(progress);
            QTRY_COMPARE(filledCells(), progress * 40 / 100);
            save(QString::number(progress));
        }

        // A tap outside or Escape does not close it.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::keyClick(window, Qt::Key_Escape);
        // It must NOT close. The tap and the key are handled before they return, and a closing
        // popup leaves its opened state at once: a frame later nothing is on its way out.
        QVERIFY(waitForFrame());
        QVERIFY(overlaysSettled());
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
        // Created after show(), so it counts only signals from the close below.
        QSignalSpy closed(state, &UpdateProgress::closed);
        OverlayBridge::instance()->close(OverlayBridge::instance()->openIds().first());
        // Checked without waiting: the state has to end within the bridge's close call, while the
        // item may leave the window later.
        QVERIFY(!state->isOpen());
        QCOMPARE(closed.size(), 1);
        QTRY_VERIFY(!find(QStringLiteral("updateDialog")));
    }
};

QTEST_MAIN(TestUpdateDialog)
#include "tst_updateDialog.moc"
