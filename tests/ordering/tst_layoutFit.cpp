#include "branch.h"
#include "dataProvider.h"
#include "demoMenu.h"
#include "fakeMainService.h"
#include "homeFakes.h"
#include "layoutProbe.h"
#include "menuFakes.h"
#include "menuWindow.h"
#include "menuWidgetModel.h"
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
QString s(const char *text) { return QString::fromUtf8(text); }
} // namespace

// The kiosk's menu screen in the program's window sizes, measured: the category chips show whole,
// clear of the product area under them.
class TestLayoutFit : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestLayoutFit() : ScreenHarness({.pictures = s("layoutfit"), .activate = false}) {}

private:
    MainServiceFixture service;
    FakeMenuDevice device;

    MenuWidgetModel *showMenu()
    {
        QMetaObject::invokeMethod(window, "showMenu");
        QQuickItem *stack = find(s("stack"));
        QQuickItem *menu = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        if (!menu || menu->objectName() != QLatin1String("menuWidget"))
            return nullptr;
        auto *model = menu->property("model").value<MenuWidgetModel *>();
        if (model)
            model->setTickSource(new ManualTicker(model));
        return model;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoMenu::install(*service);
        device.role.branchId = s("B1");
        device.role.deviceId = s("D1");
        device.role.isKiosk = true;
        QVERIFY2(open(menuWindowQml(1024, 768), s("tst_layoutFit")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        TestSupport::freshState();
        Utils::state().setLangCode(s("mn"));
        Utils::state().setAppMode(AppMode::kiosk);
        Utils::state().setUserToken(s("kiosk-token"));
        Branch branch;
        branch.id = s("B1");
        branch.isPickup = false;
        Utils::state().setBranch(QVariant::fromValue(branch));
        DataProvider::instance()->initSale();
        Theme::instance()->setDark(false);
    }

    void categoryChipsShowWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1024x768") << 1024 << 768;
        QTest::newRow("1280x800") << 1280 << 800;
    }

    void categoryChipsShowWhole()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        window->resize(width, height);
        QTRY_COMPARE(window->width(), width);
        QTRY_COMPARE(window->height(), height);
        MenuWidgetModel *model = showMenu();
        QVERIFY(model);
        QTRY_VERIFY(!DataProvider::instance()->menu().products.isEmpty() && !model->busy());
        // The drinks have two categories.
        const QList<ProductGroup> groups = DataProvider::instance()->menu().groups;
        int drinks = -1;
        for (int i = 0; i < groups.size(); ++i)
            if (groups.at(i).id == s("G-DRINK"))
                drinks = i;
        QVERIFY(drinks >= 0);
        model->tapGroup(drinks);
        QTRY_COMPARE(Utils::state().selectedGroupId(), s("G-DRINK"));
        QQuickItem *bar = waitFor(s("menuCategories"));
        QVERIFY(bar);
        QTRY_VERIFY(findAll(s("menuCategory"), bar, true).size() == 2);
        QQuickItem *grid = shown(s("productGrid"));
        QVERIFY(grid);
        QTRY_VERIFY(shown(s("productTile")));
        QVERIFY(waitForFrame());
        QStringList faults;
        for (QQuickItem *chip : findAll(s("menuCategory"), bar, true)) {
            for (const QString &fault : {LayoutProbe::unclipped(chip), LayoutProbe::apart(chip, grid)})
                if (!fault.isEmpty())
                    faults << fault;
        }
        save(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestLayoutFit)
#include "tst_layoutFit.moc"
