/*
 * Drives the branch editor in a real window with simulated clicks and key presses, against a fake
 * main service and a fake tile server. Each scenario calls showEditor(), which puts an editor page
 * on the window's stack and hands back that page's model. It then acts on items found by object
 * name and checks the model, the visible items and the requests the service recorded. Service,
 * tile server and window are started once and shared by the scenarios, while init() renews the
 * state, the navigator and the light theme before each one.
 */
#include "branchWidgetModel.h"
#include "dataProvider.h"
#include "floorSheets.h"
#include "demoBranches.h"
#include "demoOrders.h"
#include "appSettings.h"
#include "fakeTileServer.h"
#include "mapPickerModel.h"
#include "shellScreens.h"
#include "tileMap.h"
#include "fakeMainService.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "navigator.h"
#include "restaurantScreens.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
// The C++ side calls showEditor and pushPage by name through invokeMethod, so a renamed function
// or a changed argument list fails when the test runs, not when it is built. The object keys in
// showEditor must match properties of BranchWidget.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 900,
    .imports = "import Vurn.Restaurants",
    .items = R"(    function showEditor(branchId, masterId, isNew) {
        show(editor, {branchId: branchId, masterId: masterId, isNew: isNew})
    }

    function pushPage(url, properties) {
        stack.push(url, properties, StackView.Immediate)
    }

    Component {
        id: editor
        BranchWidget {}
    }
)",
});

// Reads the literal as UTF-8, which keeps the Cyrillic names and messages in these tests intact.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Opens the restaurant screens' routes on the window's stack.
class StackNavigator final : public Navigator
{
public:
    // Null until initTestCase() has opened the window; open() does nothing before that.
    QObject *window = nullptr;
    using Navigator::open;
    // Turns the route into a page address and pushes it with the arguments as the page's initial
    // properties. The transition is ignored, since pushPage shows pages at once. A route with no
    // page pushes nothing, so a test waiting for that page fails at its wait.
    void open(const QString &route, const QVariantMap &arguments, Transition) override
    {
        const QUrl page = ShellScreens::pageOf(route);
        if (window && !page.isEmpty())
            QMetaObject::invokeMethod(window, "pushPage", Q_ARG(QVariant, page), Q_ARG(QVariant, arguments));
    }
};
} // namespace

// The branch editor on screen against the demo branch service: a branch is created with its
// name and table numbers, its opening hours are set, then it is opened again and given a second
// floor through the floors and floor sheets.
class TestBranchEditorScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestBranchEditorScreen()
        : ScreenHarness({.pictures = QStringLiteral("branchEditor")})
    {
    }

private:
    MainServiceFixture service;
    FakeTileServer tiles;
    StackNavigator navigator;

    // Shows an editor and returns the model of the page now on top of the stack, or null when the
    // stack, the page or its model is missing, which callers check with QVERIFY. The call into QML
    // has finished before currentItem is read. Each call must use its own result: a model from an
    // earlier call belongs to the earlier page.
    BranchWidgetModel *showEditor(const QString &branchId, const QString &masterId, bool isNew)
    {
        QMetaObject::invokeMethod(window, "showEditor", Q_ARG(QVariant, branchId), Q_ARG(QVariant, masterId),
                                  Q_ARG(QVariant, isNew));
        QQuickItem *stack = find(QStringLiteral("stack"));
        QQuickItem *page = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        return page ? page->property("model").value<BranchWidgetModel *>() : nullptr;
    }

    // Clears a field by its clear icon and types the text; the field then shows `shows` (the
    // text itself when empty).
    bool retype(const QString &clear, const QString &field, const QString &text, const QString &shows = QString())
    {
        // A missing item gives false here instead of a crash in click(), so the caller's QVERIFY
        // reports the failure at its own line.
        QQuickItem *cross = find(clear);
        QQuickItem *input = find(field);
        if (!cross || !input)
            return false;
        click(cross);
        // Typing starts only after the field has the focus and is empty. Earlier key presses could
        // go to another item or be added to the old text, turning "1" and "40" into "140".
        if (!QTest::qWaitFor([&] { return input->hasActiveFocus() && input->property("text").toString().isEmpty(); }, 2000))
            return false;
        type(text);
        // `shows` is for fields that reformat their input: "0900" typed into a time field reads
        // "09:00".
        return input->property("text").toString() == (shows.isEmpty() ? text : shows);
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoBranches::install(*service);
        QVERIFY(tiles.start());
        // The template is taken after the tile server has started, and set before any map page is
        // opened, so the map draws its tiles from the fake server.
        AppSettings::instance().mapTileUrl = tiles.tileTemplate();
        // Shortens the loading overlay's closing delay to 10 ms, so the many waits for overlays to
        // go stay short.
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, QStringLiteral("tst_branchEditorScreen")), qPrintable(failure()));
        // The window exists only after open() has succeeded, so the navigator receives it last.
        navigator.window = window;
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        TestSupport::freshState();
        Navigator::install(&navigator);
        Theme::instance()->setDark(false);
    }

    void cleanup()
    {
        // Taken out first, because a failing QVERIFY returns at once: the navigator is removed
        // even when an overlay refuses to close.
        Navigator::install(nullptr);
        QVERIFY(closeOverlays());
    }

    void aBranchIsCreatedGivenHoursAndASecondFloor()
    {
        // An empty branch id with isNew set starts a new branch under restaurant M1.
        BranchWidgetModel *model = showEditor(QString(), s("M1"), true);
        QVERIFY(model);
        QQuickItem *create = waitFor(s("createBranchButton"));
        QVERIFY(create);
        // Create stays inactive while the branch has no name. It turns active below once the name
        // is saved, before the table numbers are touched, so the name alone is enough.
        QVERIFY(!create->property("isActive").toBool());
        QVERIFY(shown(s("takeAwayRow")));
        // The opening hours are hidden for a branch that does not exist yet; their section is used
        // further down, after the creation.
        QVERIFY(!shown(s("timeTableGroup")));
        QVERIFY(waitForFrame());
        save(s("new-branch"));

        // The name.
        QQuickItem *nameRow = find(s("branchNameRow"));
        QVERIFY(nameRow);
        click(nameRow);
        QQuickItem *field = waitFor(s("textFieldSheetField"));
        QVERIFY(field);
        QVERIFY(waitSettled());
        // type() sends keys to whatever has the focus, so the field must hold it before the name
        // is typed.
        QTRY_VERIFY(field->hasActiveFocus());
        type(s("Sky Mall"));
        click(find(s("sheetSave")));
        QTRY_COMPARE(model->name(), s("Sky Mall"));
        QVERIFY(waitNoOverlay());
        QTRY_VERIFY(create->property("isActive").toBool());

        // The table numbers: "12a" is refused under its field, 1 to 40 is taken.
        QQuickItem *tableRow = find(s("tableNumberRow"));
        QVERIFY(tableRow);
        click(tableRow);
        QVERIFY(waitFor(s("tableNoRangeModalEnd")));
        QVERIFY(waitSettled());
        // The start is already 1, so retyping the end alone gives the range "1-40" below.
        QCOMPARE(find(s("tableNoRangeModalStart"))->property("text").toString(), s("1"));
        // The field itself accepts the letter; the refusal comes when the sheet is saved. The
        // sheet then stays open with its error, which lets the next retype work on the same field.
        QVERIFY(retype(s("tableNoRangeModalEndClear"), s("tableNoRangeModalEnd"), s("12a")));
        click(find(s("sheetSave")));
        QTRY_VERIFY(shown(s("tableNoRangeModalEndError")));
        QCOMPARE(textOf(s("tableNoRangeModalEndError")), Lang::get(s("range_not_whole_number")));
        save(s("range-refused"));
        QVERIFY(retype(s("tableNoRangeModalEndClear"), s("tableNoRangeModalEnd"), s("40")));
        click(find(s("sheetSave")));
        QTRY_COMPARE(model->tableRangeText(), s("1-40"));
        QVERIFY(waitNoOverlay());
        // Name and range have lived in the model alone so far: nothing has been sent to "branch"
        // before the create button is clicked.
        QCOMPARE(service->requestsTo(s("branch")).size(), 0);

        click(create);
        // isNew turning false marks the creation as finished. Only after that are the branch's id
        // and the recorded request read.
        QTRY_VERIFY(!model->isNew());
        QVERIFY(waitNoOverlay());
        const QString id = model->branch().id;
        QVERIFY(!id.isEmpty());
        const QJsonObject sent = service->requestsTo(s("branch")).last().json().toObject();
        QCOMPARE(sent.value(s("name")).toString(), s("Sky Mall"));
        // The table range travels as the first entry of the floors array, so a branch without
        // separate floors still sends one floor, here ending at table 40.
        QCOMPARE(sent.value(s("floors")).toArray().first().toObject().value(s("endTableNo")).toInt(), 40);

        // Edit mode: the hours, under their section.
        QQuickItem *section = waitFor(s("timeTableSection"));
        QVERIFY(section);
        // Searched inside its section, because the delivery section has a toggle with the same
        // object name.
        QQuickItem *toggle = find(s("groupToggle"), section);
        QVERIFY(toggle);
        click(toggle);
        QQuickItem *hoursRow = waitFor(s("openHoursRow"));
        QVERIFY(hoursRow);
        QTRY_VERIFY(hoursRow->isVisible());
        QVERIFY(waitSettled());
        save(s("created"));
        click(hoursRow);
        QVERIFY(waitFor(s("closeTimeInput")));
        QVERIFY(waitSettled());
        // Four digits are typed and the field puts in the colon. The same time appears as "09:00"
        // in the field and as "09:00:00" in the request.
        QVERIFY(retype(s("openTimeClear"), s("openTimeInput"), s("0900"), s("09:00")));
        QVERIFY(retype(s("closeTimeClear"), s("closeTimeInput"), s("2130"), s("21:30")));
        save(s("hours-sheet"));
        click(find(s("timeRangeSave")));
        QTRY_COMPARE(model->hoursText(), s("09:00-21:30"));
        QVERIFY(waitNoOverlay());
        // Read after the model shows the new hours, so the last request is the one that stored
        // them. Its "field" query value names the part of the branch being changed.
        const RecordedRequest hours = service->requestsTo(s("branch")).last();
        QCOMPARE(hours.queryValue(s("field")), s("times"));
        QCOMPARE(hours.json().toObject().value(s("openHour")).toString(), s("09:00:00"));
        QCOMPARE(hours.json().toObject().value(s("closedHour")).toString(), s("21:30:00"));
        save(s("hours-saved"));

        // Opened again for editing: the floor settings show; a second floor is added.
        model = showEditor(id, s("M1"), false);
        QVERIFY(model);
        // The model becomes editable after the branch has loaded; the failed load in a later test
        // leaves it false.
        QTRY_VERIFY(model->editable());
        QQuickItem *floorSwitch = waitFor(s("floorsSwitchRowSwitch"));
        QVERIFY(floorSwitch);
        QTRY_VERIFY(floorSwitch->isVisible());
        click(floorSwitch);
        QTRY_VERIFY(model->hasFloors());
        QQuickItem *floorsRow = waitFor(s("floorsRow"));
        QVERIFY(floorsRow);
        QTRY_VERIFY(floorsRow->isVisible());
        click(floorsRow);
        QVERIFY(waitFor(s("newFloorButton")));
        QVERIFY(waitSettled());
        save(s("floors-sheet"));
        click(find(s("newFloorButton")));
        QQuickItem *rangeRow = waitFor(s("floorRangeRow"));
        QVERIFY(rangeRow);
        QVERIFY(waitSettled());
        QCOMPARE(textOf(s("floorTitle")), Lang::get(s("new_floor")).toUpper());
        save(s("new-floor"));
        click(rangeRow);
        QVERIFY(waitFor(s("tableNoRangeModalEnd")));
        QVERIFY(waitSettled());
        // The first floor holds tables 1 to 40, so the second takes 41 to 80 and the ranges do not
        // overlap. Both ends are retyped here, unlike on the first floor.
        QVERIFY(retype(s("tableNoRangeModalStartClear"), s("tableNoRangeModalStart"), s("41")));
        QVERIFY(retype(s("tableNoRangeModalEndClear"), s("tableNoRangeModalEnd"), s("80")));
        click(find(s("sheetSave")));
        // The range sheet hands its values back to the floor sheet beneath it. The floor sheet's
        // own model is watched for "41-80", so that the floor is not saved before the new range
        // has arrived.
        QObject *floorSheet = popupOf(s("floorDetailSheet"));
        QVERIFY(floorSheet);
        auto *floorModel = floorSheet->property("sheetModel").value<FloorDetailModel *>();
        QVERIFY(floorModel);
        QTRY_COMPARE(floorModel->rangeText(), s("41-80"));
        QVERIFY(waitSettled());
        QQuickItem *saveFloor = find(s("floorSaveButton"));
        QVERIFY(saveFloor);
        click(saveFloor);
        // Rows are numbered from 0 while floors are numbered from 1: floorRow_1 is the second
        // floor, sent as floorNo 2.
        QTRY_VERIFY(find(s("floorRow_1")));
        QVERIFY(waitSettled());
        save(s("two-floors"));
        const QJsonObject floor = service->requestsTo(s("branch/floor")).last().json().toObject();
        QCOMPARE(floor.value(s("floorNo")).toInt(), 2);
        QCOMPARE(floor.value(s("startTableNo")).toInt(), 41);
        QCOMPARE(floor.value(s("endTableNo")).toInt(), 80);
        QVERIFY(closeOverlays());
        // The editor's own branch must hold both floors as well, not just the sheet that was
        // closed.
        QTRY_COMPARE(model->branch().floors->size(), 2);

        // The delivery section open, in the dark theme.
        Theme::instance()->setDark(true);
        QQuickItem *delivery = find(s("deliverySection"));
        QVERIFY(delivery);
        click(find(s("groupToggle"), delivery));
        QTRY_VERIFY(shown(s("locationRow")));
        // The rows' colours follow the theme with a short animation.
        QQuickItem *surface = find(s("tileSurface"), find(s("branchNameRow")));
        QVERIFY(surface);
        QTRY_COMPARE(surface->property("color").value<QColor>(), Theme::instance()->onBackground());
        QVERIFY(waitSettled());
        QVERIFY(waitForFrame());
        save(s("edit-dark"));
    }

    void aPlaceIsChosenOnTheMap()
    {
        BranchWidgetModel *model = showEditor(s("B2"), QString(), false);
        QVERIFY(model);
        // Waits for B2 to be loaded before its coordinates are read; otherwise the comparisons
        // below would start from the values of an empty branch.
        QTRY_COMPARE(model->branch().id, s("B2"));
        const double latitude = model->branch().latitude;
        const double longitude = model->branch().longitude;
        QQuickItem *delivery = find(s("deliverySection"));
        QVERIFY(delivery);
        click(find(s("groupToggle"), delivery));
        QQuickItem *row = nullptr;
        // The assignment sits inside the retried condition, so `row` ends up holding the item
        // found by the last try.
        QTRY_VERIFY((row = shown(s("locationRow"))));
        QVERIFY(waitForFrame());
        click(row);

        // The map opens on the branch's place, its tiles drawn.
        QQuickItem *stack = find(s("stack"));
        QVERIFY(stack);
        QQuickItem *picker = nullptr;
        // The stack's current item is read anew on each try until it is the map page. The null
        // check comes first, so objectName() is not called on a missing item.
        QTRY_VERIFY((picker = stack->property("currentItem").value<QQuickItem *>())
                    && picker->objectName() == QLatin1String("mapPickerScreen"));
        auto *map = qobject_cast<TileMap *>(find(s("mapPickerMap"), picker));
        auto *mapModel = picker->property("model").value<MapPickerModel *>();
        QVERIFY(map);
        QVERIFY(mapModel);
        // viewTiles() must be above 0, because 0 drawn of 0 needed would pass before the map has
        // worked out its view.
        QTRY_VERIFY(mapModel->hasController() && map->viewTiles() > 0 && map->drawnTiles() == map->viewTiles());
        QCOMPARE(mapModel->latitude(), latitude);
        QCOMPARE(mapModel->longitude(), longitude);
        // The page has come in: a drag during its entrance would move it, not the map.
        QTRY_VERIFY(!stack->property("busy").toBool());
        QVERIFY(waitForFrame());

        // Dragged to the left and up: the chosen place lies east and south of the branch's.
        QPoint at(400, 500);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        for (int i = 0; i < 8; ++i) {
            at += QPoint(-15, -10);
            QTest::mouseMove(window, at);
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(mapModel->longitude() > longitude);
        QVERIFY(mapModel->latitude() < latitude);
        const double chosenLatitude = mapModel->latitude();
        const double chosenLongitude = mapModel->longitude();
        // The drag brings other tiles into view, so the picture waits until those are drawn too.
        QTRY_COMPARE(map->drawnTiles(), map->viewTiles());
        QVERIFY(waitForFrame());
        save(s("map"));

        // Counted just before the click, so that the check below proves exactly one request for
        // the confirmation, whatever was sent to "branch" earlier.
        const int before = service->requestsTo(s("branch")).size();
        QQuickItem *confirm = shown(s("mapPickerConfirm"), picker);
        QVERIFY(confirm);
        click(confirm);

        // Back on the editor, the place is stored as the branch's location.
        QTRY_COMPARE(service->requestsTo(s("branch")).size(), before + 1);
        const RecordedRequest put = service->requestsTo(s("branch")).last();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.queryValue(s("field")), s("location"));
        // The request must carry the place read from the map after the drag, and the model must
        // take over the same values. QCOMPARE allows a tiny relative difference between doubles.
        QCOMPARE(put.json().toObject().value(s("latitude")).toDouble(), chosenLatitude);
        QCOMPARE(put.json().toObject().value(s("longitude")).toDouble(), chosenLongitude);
        QTRY_COMPARE(model->branch().latitude, chosenLatitude);
        QCOMPARE(model->branch().longitude, chosenLongitude);
        QVERIFY(waitNoOverlay());
        QCOMPARE(model->locationText(), Lang::get(s("location_set")));
        QVERIFY(waitForFrame());
        save(s("location-set"));
    }

    void aBranchThatFailedToLoadOffersARetry()
    {
        // Only the first load meets this failure: the retry further down is not scripted again and
        // receives the demo branch.
        service->script("GET", s("branch"), FakeReply::failure(s("Сервертэй холбогдож чадсангүй.")));
        BranchWidgetModel *model = showEditor(s("B1"), s("M1"), false);
        QVERIFY(model);
        QQuickItem *retry = waitFor(s("branchRetryButton"));
        QVERIFY(retry);
        QTRY_VERIFY(retry->isVisible());
        QCOMPARE(textOf(s("branchLoadErrorText")), s("Сервертэй холбогдож чадсангүй."));
        QVERIFY(!model->editable());
        // A tap on a row opens nothing.
        click(find(s("branchNameRow")));
        // Gives a sheet time to open, so that its absence means the tap was refused and not merely
        // that the check came too early.
        QVERIFY(waitSettled());
        QVERIFY(!popupOf(s("textFieldSheet")));
        QVERIFY(waitForFrame());
        save(s("load-failed"));
        click(retry);
        // The retry loads into the same model and page, so the pointers taken before stay in use.
        QTRY_VERIFY(model->editable());
        QTRY_VERIFY(!shown(s("branchLoadError")));
        QCOMPARE(model->name(), s("Төв салбар"));
    }

    void theActionsSheetOpensTheProductsOverItself()
    {
        BranchWidgetModel *model = showEditor(s("B2"), QString(), false);
        QVERIFY(model);
        QTRY_VERIFY(model->editable());
        // The editor was opened without a restaurant id; M1 comes from the loaded branch and is
        // passed on to the products page below.
        QCOMPARE(model->branch().masterId, s("M1"));
        QTRY_VERIFY(model->hasFloors());
        QQuickItem *more = waitFor(s("branchMoreButton"));
        QVERIFY(more);
        click(more);
        QVERIFY(waitFor(s("branchDeleteButton")));
        QVERIFY(waitSettled());
        save(s("more-sheet"));
        click(find(s("branchProductsRow")));
        QVERIFY(waitFor(s("productAdd")));
        QQuickItem *stack = find(s("stack"));
        QVERIFY(stack);
        // The products page comes through StackNavigator, so it must be on top of the window's
        // stack, with the route's arguments set as its properties.
        QQuickItem *page = stack->property("currentItem").value<QQuickItem *>();
        QVERIFY(page);
        QCOMPARE(page->objectName(), s("products"));
        QCOMPARE(page->property("masterId").toString(), s("M1"));
        QCOMPARE(page->property("branchId").toString(), s("B2"));
        QVERIFY(waitForFrame());
        save(s("products"));
    }
};

// Creates a full GUI application, which the window needs. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBranchEditorScreen)
#include "tst_branchEditorScreen.moc"
