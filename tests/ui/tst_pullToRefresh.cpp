#include "screenHarness.h"
#include "testSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
// An empty list and a full one, each with its pull to refresh; each counts the refreshes asked.
const char *items = R"(
    ListView {
        id: emptyList
        objectName: "emptyList"
        property int refreshes: 0
        x: 0
        width: 280
        height: 500
        model: 0
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
    }
    PullToRefresh {
        objectName: "emptyPull"
        flickable: emptyList
        onRefresh: emptyList.refreshes++
    }
    ListView {
        id: fullList
        objectName: "fullList"
        property int refreshes: 0
        x: 300
        width: 280
        height: 500
        model: 60
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        delegate: Rectangle {
            required property int index
            width: 280
            height: 48
            color: index % 2 ? Theme.onBackground : Theme.background
            Text { anchors.centerIn: parent; text: "Мөр " + index; color: Theme.outline }
        }
    }
    PullToRefresh {
        objectName: "fullPull"
        flickable: fullList
        onRefresh: fullList.refreshes++
    }
)";

QString s(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The pull to refresh over an empty and a full list: a pull past the threshold asks for one
// refresh, a shorter one for none, and none while a refresh runs.
class TestPullToRefresh : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestPullToRefresh()
        : ScreenHarness({.pictures = QStringLiteral("pullToRefresh")})
    {
    }

private:
    // Drags the list's content down by `distance` and lets go; true once the list is at rest.
    bool pull(QQuickItem *list, int distance, bool saveMidway = false)
    {
        const QPoint from = list->mapToScene(QPointF(list->width() / 2, 60)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        const int steps = 20;
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(window, from + QPoint(0, distance * step / steps));
            // The drag's pace, not a wait for a result.
            QTest::qWait(5);
        }
        if (saveMidway)
            save(s("pulled"));
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(0, distance));
        return QTest::qWaitFor([list] { return !list->property("moving").toBool(); }, 5000);
    }

    int refreshes(QQuickItem *list) const { return list->property("refreshes").toInt(); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY2(open(kitWindow(600, 560, items), s("tst_pullToRefresh")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void pulls_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("control");
        QTest::newRow("empty list") << s("emptyList") << s("emptyPull");
        QTest::newRow("full list") << s("fullList") << s("fullPull");
    }

    void pulls()
    {
        QFETCH(QString, list);
        QFETCH(QString, control);
        QQuickItem *view = find(list);
        QQuickItem *pullControl = find(control);
        QVERIFY(view);
        QVERIFY(pullControl);
        pullControl->setProperty("refreshing", false);
        const int before = refreshes(view);

        // A short pull asks for nothing.
        QVERIFY(pull(view, 40));
        QCOMPARE(refreshes(view), before);

        // A pull past the threshold asks once.
        QVERIFY(pull(view, 260, list == s("fullList")));
        QTRY_COMPARE(refreshes(view), before + 1);
        QTRY_COMPARE(view->property("contentY").toDouble(), view->property("originY").toDouble());
        QCOMPARE(refreshes(view), before + 1);

        // While the refresh runs, the spinner stays and a pull asks for nothing.
        pullControl->setProperty("refreshing", true);
        QQuickItem *indicator = find(s("pullIndicator"), pullControl);
        QVERIFY(indicator);
        QVERIFY(indicator->isVisible());
        QVERIFY(pull(view, 260));
        QCOMPARE(refreshes(view), before + 1);
        QVERIFY(waitForFrame());
        save(list + s("-refreshing"));

        // Done: the next pull asks again.
        pullControl->setProperty("refreshing", false);
        QTRY_VERIFY(!indicator->isVisible());
        QVERIFY(pull(view, 260));
        QTRY_COMPARE(refreshes(view), before + 2);
    }
};

QTEST_MAIN(TestPullToRefresh)
#include "tst_pullToRefresh.moc"
