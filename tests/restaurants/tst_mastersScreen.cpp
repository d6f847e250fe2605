#include "dataProvider.h"
#include "demoHome.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "loadingOverlay.h"
#include "mastersModel.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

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
import Vurn.Restaurants

ApplicationWindow {
    id: window
    width: 600
    height: 900
    visible: true
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.secondary
    Material.background: Theme.screenBackground
    Material.foreground: Theme.outline

    function showMasters() {
        stack.clear(StackView.Immediate)
        stack.push(masters, {}, StackView.Immediate)
    }

    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
    }
    Component {
        id: masters
        Masters {}
    }
    OverlayHost {
    }
}
)";
} // namespace

// The public restaurant list on screen against the demo service: its pages, the loading row,
// the search, and the roads of one and several branches.
class TestMastersScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestMastersScreen()
        : ScreenHarness({.pictures = QStringLiteral("masters")})
    {
    }

private:
    MainServiceFixture service;

    QQuickItem *page() const
    {
        QQuickItem *s = find(QStringLiteral("stack"));
        return s ? s->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    MastersModel *showMasters()
    {
        QMetaObject::invokeMethod(window, "showMasters");
        QQuickItem *p = page();
        return p ? p->property("model").value<MastersModel *>() : nullptr;
    }

    // The restaurant row with the title.
    QQuickItem *rowTitled(const QString &title) const
    {
        QQuickItem *list = shown(QStringLiteral("mastersList"));
        if (!list)
            return nullptr;
        QQuickItem *content = list->property("contentItem").value<QQuickItem *>();
        if (!content)
            return nullptr;
        const QList<QQuickItem *> rows = content->childItems();
        for (QQuickItem *row : rows)
            if (row->objectName() == QLatin1String("masterRow") && row->property("title").toString() == title)
                return row;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoHome::install(*service);
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, QStringLiteral("tst_mastersScreen")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        TestSupport::freshState();
        DataProvider::instance()->setPublicMasters({});
        Theme::instance()->setDark(false);
    }

    void cleanup() { QVERIFY(closeOverlays()); }

    void firstPageShowsWithItsLoadingRow()
    {
        MastersModel *model = showMasters();
        QVERIFY(model);
        QTRY_COMPARE(model->count(), 20);
        QQuickItem *list = waitFor(QStringLiteral("mastersList"));
        QVERIFY(list);
        QTRY_VERIFY(rowTitled(QStringLiteral("Демо ресторан")));
        QVERIFY(waitForFrame());
        save(QStringLiteral("list-light"));

        // Page 1 of 3: the loading row follows the restaurants (later pages: tst_masters).
        QVERIFY(model->hasLoadingRow());
    }

    void oneBranchOpensTheMenu()
    {
        MastersModel *model = showMasters();
        QVERIFY(model);
        QTRY_VERIFY(rowTitled(QStringLiteral("Кофе шоп")));

        // One branch: the menu of that branch, for pickup.
        click(rowTitled(QStringLiteral("Кофе шоп")));
        QTRY_COMPARE(page() ? page()->objectName() : QString(), QStringLiteral("menuWidget"));
        QCOMPARE(page()->property("branchId").toString(), DemoHome::singleBranchId);
        QCOMPARE(Utils::state().selectedOrderType(), OrderType::pickup);
        QVERIFY(waitNoOverlay());
        QTRY_VERIFY(!find(QStringLiteral("stack"))->property("busy").toBool());
        QQuickItem *back = waitFor(QStringLiteral("menuBackButton"));
        QVERIFY(back);
        click(back);
        QTRY_COMPARE(page() ? page()->objectName() : QString(), QStringLiteral("masters"));
    }
};

QTEST_MAIN(TestMastersScreen)
#include "tst_mastersScreen.moc"
