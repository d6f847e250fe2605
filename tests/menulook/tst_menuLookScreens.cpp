/*
 * Sends mouse and key events to the menu appearance pages in one window that stays open for the
 * whole run, and checks what comes of them: the items on screen, the PUT requests the demo service
 * recorded, and the master or product order held in C++. State and demo data are set anew before
 * each test. The tests that start from the settings hub go on by clicking a row there, and read
 * the stack's depth to know when a page change is over. Requests arrive some time after the click,
 * so the tests poll for them before reading their contents.
 */
#include "dataProvider.h"
#include "demoMenu.h"
#include "demoCatalogue.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "master.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "menulookScreens.h"
#include "productOrderModel.h"
#include "restaurantRoads.h"
#include "restaurantScreens.h"
#include "routePages.h"
#include "testSupport.h"
#include "theme.h"

#include <QHash>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// openPage clears the stack before pushing, so a page opened by a test lies at depth 1 whatever
// the test before it left. depth answers -1 while the stack is busy, so a wait for 1, 2 or 3
// cannot end in the middle of a transition.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 1000,
    .imports = "import Vurn.Menulook",
    .items = R"(    function openPage(url, properties) {
        stack.clear()
        return stack.push(url, properties)
    }
    function depth() { return stack.busy ? -1 : stack.depth }
)",
    .overlayFollowsStack = false,
});

// Decodes as UTF-8, which the Cyrillic product names further down need.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Filters the requests to one path by method, so that the page's own reads of the same path are
// not counted with its writes. The order of requestsTo is kept, and the test of the long list
// relies on it.
QList<RecordedRequest> calls(FakeMainService &service, const QByteArray &method, const QString &path)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : service.requestsTo(path))
        if (r.method == method)
            out << r;
    return out;
}
} // namespace

// The menu appearance pages on a window against the demo service: each page drawn, a layout
// chosen by a tap and a yes, a slider dragged, a colour picked on the wheel and the product
// order rearranged by dragging a row.
class TestMenuLookScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestMenuLookScreens() : ScreenHarness({.pictures = QStringLiteral("menuLook")}) {}

private:
    MainServiceFixture service;

    // Reads the masters out of the service's collection and also puts them in DataProvider, where
    // later checks look for the saved value. It therefore has to run after init has installed the
    // demo data. Records that do not parse are skipped, and with none left the result is a default
    // Master rather than a crash.
    Master demoMaster()
    {
        QList<Master> masters;
        for (const QJsonValue &v : service->collection(s("masters"))) {
            const auto m = Master::fromJson(v.toObject());
            if (m)
                masters << *m;
        }
        DataProvider::instance()->setMasters(masters);
        return masters.value(0);
    }

    // True only if the QML function could be called and also gave back a page object; a file that
    // fails to load leaves the result null. The arguments travel as QVariant because that is how
    // untyped QML function parameters appear to invokeMethod.
    bool openPage(const QString &file, const QVariantMap &properties)
    {
        QVariant page;
        return QMetaObject::invokeMethod(window, "openPage", Q_RETURN_ARG(QVariant, page),
                                         Q_ARG(QVariant, s("qrc:/Vurn/Menulook/qml/") + file),
                                         Q_ARG(QVariant, properties)) &&
               page.value<QObject *>() != nullptr;
    }

    // A failed call leaves the variant empty, which converts to 0. Neither that nor the -1 of a
    // busy stack equals a depth the tests wait for.
    int depth()
    {
        QVariant d;
        QMetaObject::invokeMethod(window, "depth", Q_RETURN_ARG(QVariant, d));
        return d.toInt();
    }

    // Waits for the item to appear before clicking, but not for what the click brings about;
    // callers wait for that themselves.
    bool clickOn(const QString &name)
    {
        QQuickItem *item = waitFor(name);
        if (!item)
            return false;
        click(item);
        return true;
    }

    // Ends only when the stack rests at depth 1, so the first click of a test does not fall into
    // the opening transition.
    bool openHub()
    {
        return openPage(s("MenuSettings.qml"), {{s("master"), QVariant::fromValue(demoMaster())}}) &&
               QTest::qWaitFor([this] { return depth() == 1; });
    }

    // Drags from one point of an item to another in steps, as a finger would.
    void drag(QQuickItem *item, QPointF from, QPointF to)
    {
        // Both points are turned into window positions before the press, because a dragged row may
        // move and would take its own coordinate system along.
        const QPoint start = item->mapToScene(from).toPoint();
        const QPoint end = item->mapToScene(to).toPoint();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        // Step i lies i tenths of the way along, so step 10 falls exactly on the end and the
        // release adds no jump. The short waits let the event loop handle each move; without them
        // the page could see a single leap instead of a drag.
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(window, start + (end - start) * i / 10);
            QTest::qWait(16);
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);
    }

private slots:
    void initTestCase()
    {
        // Isolation comes before the window is opened, so that nothing the window loads at start
        // can touch state outside the test.
        TestSupport::isolate();
        // A short delay keeps the many waits for overlays to disappear from slowing the run.
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, QStringLiteral("tst_menuLookScreens")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    // Each route of the menu appearance pages finds its page, in C++ and through the QML singleton's
    // constant, and the page compiles; another route finds none.
    void routesFindTheirPages_data()
    {
        // The route is what C++ looks up, the constant is the name of the same route on the QML
        // singleton, and the file is the page both must lead to.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("constant");
        QTest::addColumn<QString>("file");
        QTest::newRow("product sketches") << MenulookScreens::Route::productSketches << QStringLiteral("productSketches") << QStringLiteral("ProductSketches.qml");
        QTest::newRow("category sketches") << MenulookScreens::Route::categorySketches << QStringLiteral("categorySketches") << QStringLiteral("CategorySketches.qml");
        QTest::newRow("colours") << MenulookScreens::Route::colours << QStringLiteral("colours") << QStringLiteral("MenuColorSettings.qml");
        QTest::newRow("paddings") << MenulookScreens::Route::paddings << QStringLiteral("paddings") << QStringLiteral("MenuPaddingSettings.qml");
        QTest::newRow("radii") << MenulookScreens::Route::radii << QStringLiteral("radii") << QStringLiteral("MenuRadiusSettings.qml");
        QTest::newRow("colour picker") << MenulookScreens::Route::colourPicker << QStringLiteral("colourPicker") << QStringLiteral("MenuColorPicker.qml");
        QTest::newRow("sketch view") << MenulookScreens::Route::sketchView << QStringLiteral("sketchView") << QStringLiteral("SketchViewDialog.qml");
        QTest::newRow("settings") << MenulookScreens::Route::settings << QStringLiteral("settings") << QStringLiteral("MenuSettings.qml");
        QTest::newRow("product order") << MenulookScreens::Route::productOrder << QStringLiteral("productOrder") << QStringLiteral("MenuSortSettings.qml");
        // The restaurant screens open the settings and a branch's product order by their routes.
        QTest::newRow("restaurant's settings") << RestaurantRoads::route(RestaurantRoads::Page::menuSettings)
                                               << QStringLiteral("settings") << QStringLiteral("MenuSettings.qml");
        QTest::newRow("branch's product order") << RestaurantScreens::menuSortSettingsRoute << QStringLiteral("productOrder")
                                                << QStringLiteral("MenuSortSettings.qml");
        QTest::newRow("elsewhere") << QStringLiteral("Elsewhere") << QString() << QString();
    }

    void routesFindTheirPages()
    {
        QFETCH(QString, route);
        QFETCH(QString, constant);
        QFETCH(QString, file);
        // The helper answers with a description of what went wrong, or with an empty string when
        // route, constant and page agree, so the text doubles as the failure message.
        const QString fault = RoutePages::fault(qmlEngine(window), &MenulookScreens::forRoute, QStringLiteral("Vurn.Menulook"),
                                                QStringLiteral("MenulookScreens"), route, constant, file);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Runs before each test and each data row. Tests that wait for exactly one PUT count on a
    // service that has recorded none yet, and those that expect a padding of 8 or the first layout
    // marked count on the demo data being put back.
    void init()
    {
        TestSupport::freshState();
        Theme::instance()->setDark(false);
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoMenu::install(*service);
        DemoCatalogue::install(*service);
    }

    // The window outlives the test, so a dialog left open, such as the enlarged miniature at the
    // end of the layout test, would cover the next test's page.
    void cleanup() { QVERIFY(closeOverlays()); }

    void theHubOpensEachPage()
    {
        QVERIFY(openHub());
        QVERIFY(waitFor(s("menuSettingsRow_sort")));
        QVERIFY(waitForFrame());
        save(s("hub"));
        // The two lists run in parallel: the row at an index opens the page at the same index, so
        // "color" leads to "menuColorSettings". An entry added to one needs its partner in the
        // other.
        const QStringList rows{s("category_sketches"), s("color"), s("padding"), s("border_radius")};
        const QStringList pages{s("categorySketches"), s("menuColorSettings"), s("menuPaddingSettings"),
                                s("menuRadiusSettings")};
        for (int i = 0; i < rows.size(); ++i) {
            QVERIFY(clickOn(s("menuSettingsRow_") + rows.at(i)));
            QQuickItem *page = waitFor(pages.at(i));
            QVERIFY(page);
            // The picture is taken only once the stack is at rest and the hub has gone from view,
            // or it would show two pages sliding past each other.
            QTRY_COMPARE(depth(), 2);
            QTRY_VERIFY(!shown(s("menuSettings")));
            QVERIFY(waitForFrame());
            save(pages.at(i));
            // The search is kept inside the opened page, since the hub still lies below it on the
            // stack and an arrow there must not be taken for this one.
            QQuickItem *back = shown(s("appBarLeading"), page);
            QVERIFY(back);
            click(back);
            // The next turn of the loop clicks a hub row, so the hub has to be back and at rest
            // first.
            QTRY_COMPARE(depth(), 1);
            QVERIFY(waitFor(s("menuSettingsRow_sort")));
        }
    }

    // Escape leaves each appearance page as its back arrow does, and the page's title is its
    // translated name in capitals, as on every other page.
    void escapeGoesBackLikeTheArrow_data()
    {
        // The row is the ending of the hub row's object name, the page is the object name of what
        // opens, and the title is a translation key rather than the text itself.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("product layouts") << s("product_sketches") << s("productSketches") << s("product_sketches");
        QTest::newRow("group layouts") << s("category_sketches") << s("categorySketches") << s("category_sketches");
        QTest::newRow("colours") << s("color") << s("menuColorSettings") << s("color");
        QTest::newRow("paddings") << s("padding") << s("menuPaddingSettings") << s("padding");
        QTest::newRow("corner radii") << s("border_radius") << s("menuRadiusSettings") << s("border_radius");
    }
    void escapeGoesBackLikeTheArrow()
    {
        QFETCH(QString, row);
        QFETCH(QString, page);
        QFETCH(QString, title);
        QVERIFY(openHub());
        QVERIFY(clickOn(s("menuSettingsRow_") + row));
        QQuickItem *shownPage = waitFor(page);
        QVERIFY(shownPage);
        QTRY_COMPARE(depth(), 2);
        QQuickItem *titleText = shown(s("appBarTitleText"), shownPage);
        QVERIFY(titleText);
        // The expected title is looked up through Lang as well, so the check holds in whichever
        // language is active.
        QCOMPARE(titleText->property("text").toString(), Lang::get(title).toUpper());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(depth(), 1);
        QVERIFY(waitFor(s("menuSettingsRow_sort")));
    }

    // On the colour wheel Escape answers the colour, as the arrow does; with the question open,
    // Escape closes the question and stays on the page.
    void escapeOnTheWheelAnswersTheColour()
    {
        QVERIFY(openHub());
        QVERIFY(clickOn(s("menuSettingsRow_color")));
        QTRY_COMPARE(depth(), 2);
        QVERIFY(clickOn(s("colorRow_defaultColor")));
        QTRY_COMPARE(depth(), 3);
        QVERIFY(waitFor(s("colorWheel")));
        QQuickItem *wheel = waitFor(s("colorWheel"));
        QVERIFY(wheel);
        QVERIFY(waitForFrame());
        // On a square wheel this point is 0.25 of a side left of the centre and 0.43 below it. The
        // distance is √(0.0625 + 0.1849) ≈ 0.497, just inside the rim at 0.5, so the click gives a
        // strongly saturated colour.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          wheel->mapToScene(QPointF(wheel->width() * 0.25, wheel->height() * 0.93)).toPoint());
        // Waits until the click has changed the code; an Escape sent earlier could leave the page
        // with the old colour and nothing to ask about.
        QTRY_VERIFY(textOf(s("colorCode")) != s("#f4841a"));
        QTest::keyClick(window, Qt::Key_Escape);
        // The first Escape has already left the wheel: the question is asked over the colours
        // page, at depth 2.
        QTRY_COMPARE(depth(), 2);
        QVERIFY(waitFor(s("yesButton")));
        // The second Escape is meant for the question, so it is held back until the question has
        // finished opening.
        QVERIFY(waitSettled());
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(waitNoOverlay());
        QCOMPARE(depth(), 2);
        // Closing the question counts as a no, so nothing may have been sent.
        QVERIFY(calls(*service, "PUT", s("master")).isEmpty());
    }

    void aProductLayoutIsChosenByATapAndAYes()
    {
        QVERIFY(openHub());
        QVERIFY(clickOn(s("menuSettingsRow_product_sketches")));
        QTRY_COMPARE(depth(), 2);
        QQuickItem *tile = waitFor(s("productSketch_3"));
        QVERIFY(tile);
        QQuickItem *first = waitFor(s("productSketch_0"));
        QVERIFY(first);
        // The demo master starts with the layout of tile 0, so the mark has to begin there for its
        // later move to prove anything.
        QVERIFY(shown(s("sketchSelected"), first));
        QVERIFY(waitForFrame());
        save(s("product-sketches"));

        click(tile);
        QVERIFY(waitFor(s("yesButton")));
        QVERIFY(waitSettled());
        save(s("product-sketches-question"));
        QVERIFY(clickOn(s("yesButton")));
        // The request goes out after the yes, not within the click, hence the polling; first() on
        // the next line needs the list to be filled.
        QTRY_COMPARE(calls(*service, "PUT", s("master")).size(), 1);
        const RecordedRequest put = calls(*service, "PUT", s("master")).first();
        // The changed field is named twice, in the query and as the key in the body. The value
        // sent is the number of the layout's enumerator, not a tile index.
        QCOMPARE(put.queryValue(s("field")), s("productModel"));
        QCOMPARE(put.json().toObject().value(s("productModel")).toInt(), int(MenuModel::r1W1H1));
        QTRY_VERIFY(shown(s("sketchSelected"), tile));
        QVERIFY(!shown(s("sketchSelected"), first));
        QVERIFY(waitNoOverlay());

        // A long press enlarges a miniature instead of choosing it. It comes after the question
        // has gone, as an open overlay would take the press.
        longPress(first);
        QVERIFY(waitOpened(s("sketchViewDialog")));
        save(s("product-sketch-enlarged"));
    }

    void aSliderDragSavesOnceWhenLetGo()
    {
        QVERIFY(openHub());
        QVERIFY(clickOn(s("menuSettingsRow_padding")));
        QTRY_COMPARE(depth(), 2);
        QQuickItem *slider = waitFor(s("groupPaddingSlider"));
        QVERIFY(slider);
        QVERIFY(waitForFrame());
        // The drag below starts where the handle stands for the stored value, and the final 16
        // proves a change only if the start was something else.
        const double before = DataProvider::instance()->masters().first().groupPadding;
        QCOMPARE(before, 8.0);
        // From the handle at 8 (of 2 to 16) to the right end.
        const qreal handle = slider->property("leftPadding").toReal() +
                             slider->property("visualPosition").toReal() * slider->property("availableWidth").toReal();
        // The value 8 on a scale from 2 to 16 gives a visualPosition of 6 / 14 ≈ 0.43, so the
        // press falls that share of the available width past the left padding. The end stays 2
        // pixels inside the right edge, and the value is expected to reach the maximum there.
        drag(slider, QPointF(handle, slider->height() / 2), QPointF(slider->width() - 2, slider->height() / 2));
        // The ten moves of the drag pass through values between 8 and 16. If each were saved, the
        // count would already be above 1 when this line is reached.
        QTRY_COMPARE(calls(*service, "PUT", s("master")).size(), 1);
        const RecordedRequest put = calls(*service, "PUT", s("master")).first();
        QCOMPARE(put.queryValue(s("field")), s("groupPadding"));
        QCOMPARE(put.json().toObject().value(s("groupPadding")).toDouble(), 16.0);
        QCOMPARE(textOf(s("groupPaddingValue")), s("16"));
        // The neighbouring slider keeps its value, so the drag changed the group padding alone.
        QCOMPARE(textOf(s("productPaddingValue")), s("8"));
        QCOMPARE(DataProvider::instance()->masters().first().groupPadding, 16.0);
        QVERIFY(waitForFrame());
        save(s("padding-dragged"));
    }

    void aColourIsPickedOnTheWheel()
    {
        QVERIFY(openHub());
        QVERIFY(clickOn(s("menuSettingsRow_color")));
        QTRY_COMPARE(depth(), 2);
        QVERIFY(clickOn(s("colorRow_defaultColor")));
        QTRY_COMPARE(depth(), 3);
        QQuickItem *wheel = waitFor(s("colorWheel"));
        QVERIFY(wheel);
        QVERIFY(waitForFrame());
        // The blue side of the wheel, at the rim.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          wheel->mapToScene(QPointF(wheel->width() * 0.25, wheel->height() * 0.93)).toPoint());
        QTRY_VERIFY(textOf(s("colorCode")) != s("#f4841a"));
        // The code shown is kept as the expected value, because the exact colour under the click
        // depends on the wheel's size in pixels.
        const QString picked = textOf(s("colorCode"));
        QVERIFY(waitForFrame());
        save(s("colour-wheel"));
        QVERIFY(clickOn(s("colorPickerBackButton")));
        QTRY_COMPARE(depth(), 2);
        QVERIFY(waitFor(s("yesButton")));
        QVERIFY(waitSettled());
        QVERIFY(clickOn(s("yesButton")));
        QTRY_COMPARE(calls(*service, "PUT", s("master")).size(), 1);
        QCOMPARE(calls(*service, "PUT", s("master")).first().json().toObject().value(s("defaultColor")).toString(), picked);
        QVERIFY(waitNoOverlay());
        // The local master follows the answer to the request, so this is polled even though the
        // request has been recorded.
        QTRY_COMPARE(DataProvider::instance()->masters().first().defaultColor, picked);
        QVERIFY(waitForFrame());
        save(s("colours-saved"));
    }

    void theProductOrderIsRearrangedByDragging()
    {
        QVERIFY(openPage(s("MenuSortSettings.qml"), {{s("branchId"), s("B1")}}));
        // The rows appear only after the page has loaded the branch's products, so this wait gets
        // a longer limit.
        QQuickItem *firstRow = waitFor(s("sortRow_0"), 5000);
        QVERIFY(firstRow);
        QVERIFY(waitFor(s("sortRow_2")));
        QVERIFY(waitForFrame());
        save(s("product-order"));
        QQuickItem *name = shown(s("productName"), firstRow);
        QVERIFY(name);
        // A row's text is its place and its name. Taking all sections from the first ". " onwards
        // turns "1. Tea" into "Tea" and leaves a name that itself contains ". " whole.
        const QString moved = name->property("text").toString().section(s(". "), 1);
        // The drop point is reckoned from the first row's top. With touching rows 60 high, it is
        // 120 + 45 = 165, three quarters down the third row and so past its middle.
        QQuickItem *third = waitFor(s("sortRow_2"));
        QVERIFY(third);
        // The first row dropped below the third.
        drag(firstRow, QPointF(firstRow->width() / 2, firstRow->height() / 2),
             QPointF(firstRow->width() / 2, third->y() - firstRow->y() + third->height() * 0.75));
        QTRY_VERIFY(!calls(*service, "PUT", s("product")).isEmpty());
        // Looked up again by name, since after the move another item may stand in third place.
        QQuickItem *nowThird = waitFor(s("sortRow_2"));
        QVERIFY(nowThird);
        QQuickItem *thirdName = shown(s("productName"), nowThird);
        QVERIFY(thirdName);
        QTRY_COMPARE(thirdName->property("text").toString(), s("3. ") + moved);
        // The page works on a product list of its own; arranging it must not fill the list
        // DataProvider keeps for sales.
        QVERIFY(DataProvider::instance()->memberSaleItems().isEmpty());
        QVERIFY(waitForFrame());
        save(s("product-order-dragged"));
        // The batch ends here, not in the next test's service.
        QQuickItem *pageItem = page();
        QVERIFY(pageItem);
        // The cast gives null if the page's model is of another type, so the check below also
        // guards the use of saving().
        auto *order = qobject_cast<ProductOrderModel *>(pageItem->property("model").value<QObject *>());
        QVERIFY(order);
        QTRY_VERIFY(!order->saving());
    }

    // A category of hundreds of products: only the rows in view are made, and a row dragged
    // onto another place moves there and sends the places that changed, as a short list does.
    void aRowOfALongListIsDraggedToAnotherPlace()
    {
        // The first category's products in places 0, 1, 2, ..., followed by 300 more of its kind.
        QJsonArray &products = service->collection(s("menu.products"));
        // The products are split into the category under test and the rest, so the first can be
        // lengthened and renumbered while the others stay as they are.
        QJsonArray listed;
        QJsonArray others;
        for (const QJsonValue &v : std::as_const(products))
            (v.toObject().value(s("categoryId")).toString() == s("K-MN") ? listed : others).append(v);
        QVERIFY(!listed.isEmpty());
        const QJsonObject model = listed.first().toObject();
        // The copies keep the category and other fields of the first product; only id and name
        // differ, and the id must be unique because places are looked up by it later.
        for (int i = 0; i < 300; ++i) {
            QJsonObject copy = model;
            copy.insert(s("id"), s("P-LONG-%1").arg(i));
            copy.insert(s("name"), s("Хуурга %1").arg(i));
            listed.append(copy);
        }
        // Remembers the place the service holds for each id, from which the test works out which
        // places a move changes.
        QHash<QString, int> stored;
        for (int i = 0; i < listed.size(); ++i) {
            QJsonObject p = listed.at(i).toObject();
            p.insert(s("order"), i);
            stored.insert(p.value(s("id")).toString(), i);
            listed.replace(i, p);
        }
        for (const QJsonValue &v : std::as_const(listed))
            others.append(v);
        // products is a reference to the service's own array, so this assignment changes what the
        // service serves. It has to come before the page is opened and loads its list.
        products = others;

        QVERIFY(openPage(s("MenuSortSettings.qml"), {{s("branchId"), s("B1")}}));
        // The rows of this page, not of one a test before left behind.
        QQuickItem *pageItem = page();
        QVERIFY(pageItem);
        QTRY_VERIFY_WITH_TIMEOUT(find(s("sortRow_0"), pageItem) && find(s("sortRow_2"), pageItem), 5000);
        QQuickItem *firstRow = find(s("sortRow_0"), pageItem);
        QVERIFY(firstRow);
        QQuickItem *third = find(s("sortRow_2"), pageItem);
        QVERIFY(third);
        auto *order = qobject_cast<ProductOrderModel *>(pageItem->property("model").value<QObject *>());
        QVERIFY(order);
        QTRY_VERIFY(!order->busy());
        QCOMPARE(order->listKey(), s("K-MN"));
        // The ids in the order the model lists them, taken before the drag as the base for the
        // expected order.
        QStringList before;
        for (const Product &p : order->productList())
            before << p.id;
        QCOMPARE(before.size(), listed.size());
        // Kept now, because after the drag the first place belongs to another product.
        const QString movedName = order->productList().first().name;

        // The list knows every product but made only the rows near the view.
        QQuickItem *body = waitFor(s("sortBody"));
        QVERIFY(body);
        // count is the length of the list the view knows about, while the children of its content
        // item are the rows really created; the checks below set one against the other.
        QCOMPARE(body->property("count").toInt(), int(listed.size()));
        auto *rows = body->property("contentItem").value<QQuickItem *>();
        QVERIFY(rows);
        // Counts by object name, since the content item may hold children that are not rows. It is
        // a function because the count is taken again after the drag.
        const auto madeRows = [rows] {
            int made = 0;
            for (QQuickItem *child : rows->childItems())
                made += child->objectName().startsWith(QLatin1String("sortRow_")) ? 1 : 0;
            return made;
        };
        // The limit of 60 leaves room for rows kept ready outside the view, yet lies far below the
        // more than 300 products listed.
        QVERIFY2(madeRows() < 60, qPrintable(QString::number(madeRows())));
        QVERIFY(!find(s("sortRow_%1").arg(listed.size() - 1)));

        // The first row dropped below the third.
        drag(firstRow, QPointF(firstRow->width() / 2, firstRow->height() / 2),
             QPointF(firstRow->width() / 2, third->y() - firstRow->y() + third->height() * 0.75));
        // Moving index 0 to 2 turns a, b, c, d into b, c, a, d. Against the stored places 0, 1, 2,
        // 3 only the first three differ, which gives b=0, c=1, a=2, while d keeps 3 and is not
        // sent.
        QStringList after = before;
        after.move(0, 2);
        QStringList sent;
        for (int i = 0; i < after.size(); ++i)
            if (stored.value(after.at(i)) != i)
                sent << after.at(i) + s("=") + QString::number(i);
        // Checks the expectation itself: it holds only if the model listed the products in their
        // stored order to begin with.
        QCOMPARE(sent, (QStringList{before.at(1) + s("=0"), before.at(2) + s("=1"), before.at(0) + s("=2")}));
        QStringList updates;
        QTRY_COMPARE(calls(*service, "PUT", s("product")).size(), int(sent.size()));
        for (const RecordedRequest &r : calls(*service, "PUT", s("product"))) {
            QCOMPARE(r.queryValue(s("field")), s("order"));
            const QJsonObject update = r.json().toObject();
            updates << update.value(s("id")).toString() + s("=") + QString::number(update.value(s("order")).toInteger());
        }
        // Compared as lists, so the updates must also arrive in ascending order of place.
        QCOMPARE(updates, sent);
        // The model's order is read only after the batch is finished, when no answer can still
        // change it.
        QTRY_VERIFY(!order->saving());
        QStringList shownNow;
        for (const Product &p : order->productList())
            shownNow << p.id;
        QCOMPARE(shownNow, after);
        QQuickItem *nowThird = waitFor(s("sortRow_2"));
        QVERIFY(nowThird);
        QQuickItem *thirdName = shown(s("productName"), nowThird);
        QVERIFY(thirdName);
        QTRY_COMPARE(thirdName->property("text").toString(), s("3. ") + movedName);
        // Dragging must not have made the view create the rest of the rows.
        QVERIFY(madeRows() < 60);
        QVERIFY(waitForFrame());
        save(s("product-order-long"));
    }
};

// Runs with a GUI application object, which the window needs. The moc include after it is required
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestMenuLookScreens)
#include "tst_menuLookScreens.moc"
