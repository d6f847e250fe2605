/*
 * Exercises the owner's pages by tapping through them in one window and comparing what the items
 * show, what the models hold and which requests the fake service recorded. The logo picture, the
 * service and a template restaurant are prepared before the window opens, and the request log is
 * cleared before each test, so tests can demand exact numbers of calls. A sheet is started as a
 * task that stays pending while the test taps, and the task is awaited once the taps are done.
 * Functions ending in _data supply the rows for the function of the same name, which runs once per
 * row.
 */
#include "accountScreens.h"
#include "dataProvider.h"
#include "demoOrders.h"
#include "demoOwner.h"
#include "fakeMainService.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "recordingNavigator.h"
#include "recordingPlatform.h"
#include "restaurantCreateModel.h"
#include "restaurantCreatedModel.h"
#include "restaurantScreens.h"
#include "restaurantsSheetModel.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "termsContent.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QImage>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
// Popping with null as the item unwinds the stack to its first page, whatever its depth. It is
// immediate, so no transition runs, and the caller gets the popped page back.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 1000,
    .imports = "import Vurn.Account\nimport Vurn.Restaurants",
    .items = R"(    function back() { return stack.pop(null, StackView.Immediate) }
)",
    .overlayFollowsStack = false,
});

// The literals include Cyrillic text, so they are decoded explicitly as UTF-8.
QString s(const char *text) { return QString::fromUtf8(text); }

// Copies the template and replaces only three fields, so the record keeps the rest of the demo
// restaurant's data. With n = 2 the id is "R2" and the name "Ресторан 2"; tests rely on this
// numbering to find rows and to check ids in requests.
QJsonObject restaurant(const QJsonObject &model, int n, bool isDefault)
{
    QJsonObject m = model;
    m.insert(s("id"), s("R%1").arg(n));
    m.insert(s("name"), s("Ресторан %1").arg(n));
    m.insert(s("isDefault"), isDefault);
    return m;
}
} // namespace

// The owner's screens on a window against the fake service: the terms page in its two modes,
// the VAT page, the settings rows, restaurant creation with a logo from the form to the success
// state, and the sheet of the member's restaurants (its size, the default choice, duplication
// and creation).
class TestOwnerScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestOwnerScreens()
        : ScreenHarness({.pictures = QStringLiteral("owner")})
    {
    }

private:
    MainServiceFixture service;
    // Removes itself with its contents when the test object is destroyed, so the logo file stays
    // readable through all tests.
    QTemporaryDir folder;
    QString logoPath;
    // Taken once from the demo data, because setRestaurants later overwrites the collection it
    // comes from.
    QJsonObject demoMaster;

    // Calls the window's QML function by name and unwraps the page it returns. The result is null
    // if the call failed or returned something other than an item, so callers verify it.
    QQuickItem *show(const QString &url, const QVariantMap &properties = {})
    {
        QVariant page;
        QMetaObject::invokeMethod(window, "show", Q_RETURN_ARG(QVariant, page), Q_ARG(QVariant, url),
                                  Q_ARG(QVariant, properties));
        return page.value<QQuickItem *>();
    }

    QQuickItem *currentPage() const
    {
        QQuickItem *stack = find(QStringLiteral("stack"));
        return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    // Waits until the stack's push or pop has ended.
    bool stackIdle() const
    {
        // The result is false both when there is no stack and when it is still busy after 3
        // seconds. Events keep being processed during the wait, otherwise the transition could not
        // advance.
        QQuickItem *stack = find(QStringLiteral("stack"));
        return stack && QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); }, 3000);
    }

    // Returns -1 without a stack, which cannot be mistaken for the depth 0 of an empty one.
    int depth() const
    {
        QQuickItem *stack = find(QStringLiteral("stack"));
        return stack ? stack->property("depth").toInt() : -1;
    }

    // The member's restaurants on the service: n of them, the first the default.
    void setRestaurants(int n)
    {
        // The loop is 1-based, so 3 gives R1 to R3 with R1 as the default; 0 leaves an empty
        // array. The whole collection is replaced, never added to.
        QJsonArray list;
        for (int i = 1; i <= n; ++i)
            list.append(restaurant(demoMaster, i, i == 1));
        service->collection(s("masters")) = list;
    }

    // Narrows the requests on a path to one method, keeping their order. This matters where a path
    // could be used both for reading and for writing.
    QList<RecordedRequest> calls(const QByteArray &method, const QString &path) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : service->requestsTo(path))
            if (r.method == method)
                out << r;
        return out;
    }

    QQuickItem *restaurantRow(const QString &name) const
    {
        // Matched by the shown title, because the row's place in the list is not fixed for the
        // caller. The prefix test on the object name keeps out other kinds of rows in the same
        // list.
        return listRow(QStringLiteral("restaurantsList"), [&name](QQuickItem *row) {
            return row->objectName().startsWith(QLatin1String("restaurantRow_")) && row->property("title").toString() == name;
        });
    }

    RestaurantsSheetModel *sheetModel() const
    {
        // The model belongs to the sheet on screen, so the result is null while no such sheet is
        // open.
        QObject *sheet = popupOf(QStringLiteral("restaurantsSheet"));
        return sheet ? sheet->property("model").value<RestaurantsSheetModel *>() : nullptr;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(folder.isValid());
        // Draws an orange disc on a dark blue square. The loops cover only the box around the
        // disc, whose centre is (120, 120) and whose radius is 60, compared as squares (3600). At
        // (61, 120) the square is 3481 and the pixel is coloured; at (60, 120) it is exactly 3600
        // and is not.
        QImage picture(240, 240, QImage::Format_RGB32);
        picture.fill(QColor(0x00, 0x39, 0x4D));
        for (int y = 60; y < 180; ++y)
            for (int x = 60; x < 180; ++x)
                if ((x - 120) * (x - 120) + (y - 120) * (y - 120) < 3600)
                    picture.setPixelColor(x, y, QColor(0xF4, 0x84, 0x1A));
        logoPath = folder.filePath(QStringLiteral("blue-sky.png"));
        QVERIFY(picture.save(logoPath));
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoOwner::install(*service);
        // Has to follow the installation of the demo data: on an empty collection there would be
        // no first restaurant to copy.
        demoMaster = service->collection(s("masters")).first().toObject();
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, QStringLiteral("tst_ownerScreens")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        TestSupport::freshState();
        Theme::instance()->setDark(false);
        // The delay is a static value that outlives a test, and the creation test raises it; it is
        // set back here so that the order of the tests does not matter.
        RestaurantCreatedModel::successDelayMs = 1000;
        // The service is shared by all tests, so without this the exact request counts would
        // include calls from earlier ones.
        service->clearRequests();
    }

    void cleanup() { QVERIFY(closeOverlays()); }

    void termsItemsInTheirOrder()
    {
        const QList<TermsContent::Item> items = TermsContent::items();
        QCOMPARE(items.size(), 51);
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the comma inside the initializer would split the macro's argument.
        QVERIFY(items.first() == (TermsContent::Item{TermsContent::Kind::plain, s("terms_text_1")}));
        QCOMPARE(items.last().kind, TermsContent::Kind::space);
        QStringList titles;
        QStringList paragraphs;
        for (const TermsContent::Item &item : items) {
            if (item.kind == TermsContent::Kind::title)
                titles << item.key;
            // Cuts off the common prefix to leave just the number, so "terms_text_23" becomes "23"
            // and the whole order can be compared as one short string.
            if (item.kind == TermsContent::Kind::paragraph)
                paragraphs << item.key.mid(QStringLiteral("terms_text_").size());
        }
        QCOMPARE(titles, (QStringList{s("explanation_words"), s("general_conditions"), s("collection_and use_information"),
                                      s("user_rights_obligations"), s("kabrel_rights_obligations"), s("term_payment"),
                                      s("problem_and_dispute_resolution"), s("term_data_deletion"), s("other")}));
        // The order is deliberately checked as a sequence, since it does not follow the numbers:
        // 31 to 35 stand before 29 and 30, and 44 stands before 41.
        QCOMPARE(paragraphs.join(QLatin1Char(',')),
                 s("2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,23,24,26,27,28,31,32,33,34,35,29,30,37,38,39,40,44,41,42,43"));
        // Every key has a text in the tables.
        for (const TermsContent::Item &item : items)
            if (!item.key.isEmpty())
                QVERIFY2(Lang::getString(item.key).has_value(), qPrintable(item.key));
    }

    void termsPage_data()
    {
        // The two flags are opposites in both rows: the page has either a back button or an
        // approve button.
        QTest::addColumn<bool>("showBackButton");
        QTest::addColumn<bool>("showApprove");
        QTest::addColumn<QString>("picture");
        QTest::newRow("from the settings") << true << false << s("terms-settings");
        QTest::newRow("from restaurant creation") << false << true << s("terms-approve");
    }

    void termsPage()
    {
        QFETCH(bool, showBackButton);
        QFETCH(bool, showApprove);
        QFETCH(QString, picture);

        QQuickItem *page = show(AccountScreens::privacyPage().toString(),
                                {{s("showBackButton"), showBackButton}, {s("showApprove"), showApprove}});
        QVERIFY(page);
        QQuickItem *leading = find(QStringLiteral("appBarLeading"), page);
        QVERIFY(leading);
        QCOMPARE(leading->property("active").toBool(), showBackButton);
        QQuickItem *approve = find(QStringLiteral("termsApproveButton"), page);
        // A button that does not exist and one that exists but is hidden both count as not shown,
        // so the check does not depend on how the page leaves it out.
        QCOMPARE(approve != nullptr && approve->isVisible(), showApprove);
        QQuickItem *list = find(QStringLiteral("termsList"), page);
        QVERIFY(list);
        // The list reaches the foot, or leaves 80 free over it for the button.
        QVERIFY(list->parentItem());
        // With a parent 900 high, for example, the list must be 820 with the button and 900
        // without it.
        QCOMPARE(list->height(), list->parentItem()->height() - (showApprove ? 80 : 0));

        // A title is only upper-cased; a paragraph's mark-up is styled.
        QTRY_VERIFY(listRow(QStringLiteral("termsList"), [](QQuickItem *row) { return row->objectName() == s("termsItem_3"); }));
        // The lookups of rows 1 and 2 are not repeated, which is why a later row was awaited
        // first. Row numbers start at 0: row 0 is the plain opening text, row 1 the first title
        // and row 2 the first paragraph.
        QQuickItem *title = find(QStringLiteral("termsTitle"), listRow(QStringLiteral("termsList"), [](QQuickItem *row) {
                                     return row->objectName() == s("termsItem_1");
                                 }));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), Lang::get(s("explanation_words")).toUpper());
        QQuickItem *paragraph = find(QStringLiteral("termsParagraph"), listRow(QStringLiteral("termsList"), [](QQuickItem *row) {
                                         return row->objectName() == s("termsItem_2");
                                     }));
        QVERIFY(paragraph);
        // Makes sure that the raw text really has the marker; otherwise its absence from the shown
        // text below would prove nothing.
        QVERIFY(Lang::get(s("terms_text_2")).contains(s("#bold_")));
        const QString html = paragraph->property("text").toString();
        QVERIFY2(html.contains(s("font-weight:700")), qPrintable(html));
        QVERIFY2(!html.contains(s("#bold_")), qPrintable(html));
        QVERIFY(waitForFrame());
        save(picture);
    }

    void termsApprovalOnlyByItsButton()
    {
        // The form comes first because its model holds the approval; the terms page is then pushed
        // on top of it, making the depth 2.
        QQuickItem *form = show(RestaurantScreens::restaurantCreate().toString());
        QVERIFY(form);
        auto *model = form->property("model").value<RestaurantCreateModel *>();
        QVERIFY(model);

        // Left by going back: no approval.
        click(find(QStringLiteral("termsButton")));
        QTRY_COMPARE(depth(), 2);
        QVERIFY(stackIdle());
        QVERIFY(find(QStringLiteral("termsApproveButton")));
        QQuickItem *leading = find(QStringLiteral("appBarLeading"), currentPage());
        QVERIFY(leading);
        // This mode of the page offers no active back button, so the test leaves it through the
        // window's back function instead of a tap.
        QVERIFY(!leading->property("active").toBool());
        QVariant popped;
        QMetaObject::invokeMethod(window, "back", Q_RETURN_ARG(QVariant, popped));
        QTRY_COMPARE(depth(), 1);
        QVERIFY(stackIdle());
        // Checked only after the stack is idle, so that an approval set on the way out would be
        // caught as well.
        QVERIFY(!model->approved());
        // The main button does nothing before the approval.
        QSignalSpy opened(model, &RestaurantCreateModel::createRequested);
        // Pressed while unapproved. The spy made just before lives to the end of the test, so its
        // final count of 0 covers this press as well as the later one with the name missing.
        click(find(QStringLiteral("createRestaurantButton")));
        QCOMPARE(depth(), 1);

        click(find(QStringLiteral("termsButton")));
        QTRY_COMPARE(depth(), 2);
        QVERIFY(stackIdle());
        QQuickItem *approve = waitFor(QStringLiteral("termsApproveButton"));
        QVERIFY(approve);
        click(approve);
        QTRY_COMPARE(depth(), 1);
        QVERIFY(stackIdle());
        // Approval is polled, because the form may learn of it only after the terms page has been
        // popped.
        QTRY_VERIFY(model->approved());
        // The name is asked for first.
        click(find(QStringLiteral("createRestaurantButton")));
        // The form answers the missing name with a message that has this button, instead of
        // requesting the creation.
        QVERIFY(waitFor(QStringLiteral("infoButton")));
        QVERIFY(waitForFrame());
        save(s("form-asks-name"));
        QCOMPARE(opened.count(), 0);
    }

    void vatPageRefreshesOnce()
    {
        QQuickItem *page = show(AccountScreens::forRoute(Routes::vatSettings).toString());
        QVERIFY(page);
        QQuickItem *bar = find(QStringLiteral("vatSettingsAppBar"), page);
        QVERIFY(bar);
        QCOMPARE(bar->property("title").toString(), Lang::get(s("vat_settings")).toUpper());
        auto *indicator = page->findChild<QQuickItem *>(QStringLiteral("refreshIndicator"));
        QVERIFY(indicator);
        // Once after the first frame: the indicator shows, then goes.
        QSignalSpy refreshing(page, SIGNAL(refreshingChanged()));
        // One refresh changes the property twice, to true and back to false, hence the count of 2.
        // Polling lets both changes arrive.
        QTRY_COMPARE(refreshing.count(), 2);
        QVERIFY(!page->property("refreshing").toBool());
        // Gives a second refresh time to start; if one did, the count would exceed 2.
        QTest::qWait(200);
        QCOMPARE(refreshing.count(), 2);
        QVERIFY(waitForFrame());
        save(s("vat"));
    }

    void settingsRows()
    {
        // Records the routes without opening pages, so the settings page stays in place and its
        // rows can be tapped one after another.
        RecordingNavigator navigator;
        QQuickItem *page = show(AccountScreens::forRoute(Routes::settings).toString());
        QVERIFY(page);
        auto *create = page->findChild<QQuickItem *>(QStringLiteral("createRestaurantRow"));
        QVERIFY(create);
        // Nobody is signed in yet, so the row for creating a restaurant must be hidden. Setting
        // the token makes it appear on the page already shown, without loading it again.
        QVERIFY(!create->isVisible());
        Utils::state().setUserToken(s("token-owner"));
        QTRY_VERIFY(create->isVisible());
        QVERIFY(waitForFrame());
        save(s("settings-signed-in"));
        click(create);
        QQuickItem *terms = find(QStringLiteral("termsRow"), page);
        QVERIFY(terms);
        click(terms);
        QQuickItem *vat = find(QStringLiteral("vatRow"), page);
        QVERIFY(vat);
        click(vat);
        // The recorded list follows the order of the taps, so each index below belongs to one row:
        // creation, terms, VAT.
        QCOMPARE(navigator.opened.size(), 3);
        QCOMPARE(navigator.opened.at(0).route, Routes::restaurantCreate);
        QCOMPARE(navigator.opened.at(1).route, Routes::privacy);
        QCOMPARE(navigator.opened.at(1).arguments,
                 (QVariantMap{{s("showBackButton"), true}, {s("showApprove"), false}}));
        QCOMPARE(navigator.opened.at(2).route, Routes::vatSettings);
    }

    void sheetSize_data()
    {
        QTest::addColumn<int>("restaurants");
        QTest::addColumn<double>("share");
        QTest::newRow("5 restaurants on 1000: 0.5") << 5 << 0.5;
        QTest::newRow("20 restaurants on 1000: at most 0.95") << 20 << 0.95;
        QTest::newRow("none: header and button only") << 0 << 0.18;
    }

    void sheetSize()
    {
        QFETCH(int, restaurants);
        QFETCH(double, share);

        // First the calculation alone, then the same share on the real sheet; a failure here tells
        // a wrong formula from a wrong layout.
        QCOMPARE(RestaurantsSheetModel::modalSize(restaurants, 1000), share);
        setRestaurants(restaurants);
        // The expected shares apply to a window 1000 high, so a different height would invalidate
        // the rest of the test.
        QCOMPARE(window->height(), 1000);
        auto task = restaurantsModal();
        QVERIFY(waitOpened(QStringLiteral("restaurantsSheet")));
        QObject *sheet = popupOf(QStringLiteral("restaurantsSheet"));
        QVERIFY(sheet);
        // The share passes through a QML property as a floating-point number, so it is compared
        // with a tiny tolerance.
        QVERIFY(qAbs(sheet->property("share").toDouble() - share) < 1e-9);
        // In pixels the three cases are 500, 950 and 180. The height is polled, with half a pixel
        // of tolerance, because the sheet reaches it only after opening.
        QTRY_VERIFY(qAbs(sheet->property("height").toDouble() - share * 1000) < 0.5);
        QVERIFY(picturesSettled(QStringLiteral("tileLeading")));
        QVERIFY(waitForFrame());
        save(s("sheet-%1").arg(restaurants));
        QVERIFY(closeOverlays());
        // There are two optionals: the outer one is empty if the task did not end within 3
        // seconds, the inner one if it ended without a choice. The task is moved in and cannot be
        // used afterwards.
        const auto chosen = await(std::move(task), 3000);
        QVERIFY(chosen.has_value());
        QVERIFY(!chosen->has_value());
        // Closing without a choice sends nothing more than the load.
        QCOMPARE(service->count(), 1);
    }

    void defaultChoiceOnTheWire_data()
    {
        // Tapping the restaurant that is already the default is a case of its own: it too must
        // send the request.
        QTest::addColumn<int>("row");
        QTest::newRow("another restaurant") << 1;
        QTest::newRow("the default one again") << 0;
    }

    void defaultChoiceOnTheWire()
    {
        QFETCH(int, row);
        setRestaurants(3);
        // The provider is given the same restaurants as the service, so a default is known before
        // the tap. Dereferencing the parsed record requires that each one parses, which the copied
        // demo record has to guarantee.
        QList<Master> masters;
        for (const QJsonValue &v : service->collection(s("masters")))
            masters << *Master::fromJson(v.toObject());
        DataProvider::instance()->setMasters(masters);
        // Created after setMasters, so the signal from this preparation is not counted and the
        // later check needs a notification caused by the choice.
        QSignalSpy notified(DataProvider::instance(), &DataProvider::mastersChanged);

        auto task = RestaurantScreens::showRestaurantsModel();
        QVERIFY(waitOpened(QStringLiteral("restaurantsSheet")));
        const QString name = s("Ресторан %1").arg(row + 1);
        QTRY_VERIFY(restaurantRow(name));
        click(restaurantRow(name));
        // Waiting for the task ensures that the request and the provider's update are finished
        // before either is inspected.
        QVERIFY(await(std::move(task), 5000));
        const QList<RecordedRequest> puts = calls("PUT", s("master/isDefault"));
        QCOMPARE(puts.size(), 1);
        // The row index starts at 0 and the ids at 1: row 1 is "Ресторан 2" and must send the id
        // R2, row 0 must send R1.
        QCOMPARE(puts.first().query, (QList<QPair<QString, QString>>{{s("id"), s("R%1").arg(row + 1)}}));
        QCOMPARE(DataProvider::instance()->defaultMaster().id, s("R%1").arg(row + 1));
        QVERIFY(notified.count() >= 1);
    }

    void duplicateOnTheWire_data()
    {
        // Two restaurants are set up in both cases, so 3 rows mean that the list was loaded again
        // with the copy and 2 that it was not.
        QTest::addColumn<bool>("withButton");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("success closed with its button: reloaded") << true << 3;
        QTest::newRow("success dismissed: the list stays") << false << 2;
    }

    void duplicateOnTheWire()
    {
        QFETCH(bool, withButton);
        QFETCH(int, rowsAfter);
        setRestaurants(2);
        auto task = restaurantsModal();
        QVERIFY(waitOpened(QStringLiteral("restaurantsSheet")));
        QTRY_VERIFY(restaurantRow(s("Ресторан 2")));
        // A long press asks about duplicating, unlike a plain tap, which chooses the default.
        longPress(restaurantRow(s("Ресторан 2")));
        QQuickItem *yes = waitFor(QStringLiteral("yesButton"));
        QVERIFY(yes);
        // The confirming button is red.
        QCOMPARE(yes->property("fontColor").value<QColor>().rgba(), QRgb(0xDDD10606u));
        QVERIFY(waitSettled());
        save(s("sheet-duplicate-question"));
        // Only this answer sends the request; the query must carry the id of the pressed row, R2.
        click(yes);
        QTRY_COMPARE(calls("POST", s("master/duplicate")).size(), 1);
        QCOMPARE(calls("POST", s("master/duplicate")).first().query, (QList<QPair<QString, QString>>{{s("id"), s("R2")}}));
        QQuickItem *done = waitFor(QStringLiteral("infoButton"));
        QVERIFY(done);
        QVERIFY(waitSettled());
        save(s("sheet-duplicated"));
        RestaurantsSheetModel *model = sheetModel();
        QVERIFY(model);
        if (withButton) {
            click(done);
            // The first GET came from opening the sheet, the second is the reload after the
            // button. The service must also have made the copy, whose name ends in "(хуулбар)".
            QTRY_COMPARE(calls("GET", s("masters")).size(), 2);
            QTRY_COMPARE(model->count(), rowsAfter);
            QTRY_VERIFY(restaurantRow(s("Ресторан 2 (хуулбар)")));
        } else {
            // Escape dismisses the success message without pressing its button.
            QTest::keyClick(window, Qt::Key_Escape);
            QTRY_VERIFY(!find(QStringLiteral("infoButton")));
            QVERIFY(waitSettled());
            // The absence of a request cannot be awaited, so a reload gets 200 ms to show itself
            // before the count is compared.
            QTest::qWait(200);
            QCOMPARE(calls("GET", s("masters")).size(), 1);
            QCOMPARE(model->count(), rowsAfter);
        }
        QVERIFY(closeOverlays());
        QVERIFY(await(std::move(task), 3000).has_value());
    }

    void failedDefaultChangeLeavesTheList()
    {
        setRestaurants(2);
        QList<Master> masters;
        for (const QJsonValue &v : service->collection(s("masters")))
            masters << *Master::fromJson(v.toObject());
        DataProvider::instance()->setMasters(masters);
        // Set before the sheet opens, so the change of the default gets this failure as its reply
        // while the list itself still loads normally.
        service->script("PUT", s("master/isDefault"), FakeReply::failure(s("Түр алдаа гарлаа.")));

        auto task = RestaurantScreens::showRestaurantsModel();
        QVERIFY(waitOpened(QStringLiteral("restaurantsSheet")));
        QTRY_VERIFY(restaurantRow(s("Ресторан 2")));
        // The second restaurant is tapped because R1 is the default already; tapping R1 would
        // leave R1 in place even if the failure were ignored.
        click(restaurantRow(s("Ресторан 2")));
        QTRY_COMPARE(calls("PUT", s("master/isDefault")).size(), 1);
        // The overlay tells the failure; once it is closed nothing has changed.
        QVERIFY(waitFor(QStringLiteral("loadingClose"), 10000));
        QVERIFY(waitSettled());
        QVERIFY(closeOverlays());
        QVERIFY(await(std::move(task), 5000));
        QCOMPARE(DataProvider::instance()->defaultMaster().id, s("R1"));
    }

    void createButtonOpensCreationOverTheSheet()
    {
        // With a navigator that only records, the creation page does not appear and the sheet can
        // be examined right after the tap.
        RecordingNavigator navigator;
        setRestaurants(1);
        auto task = restaurantsModal();
        QVERIFY(waitOpened(QStringLiteral("restaurantsSheet")));
        QQuickItem *create = waitFor(QStringLiteral("createRestaurantButton"));
        QVERIFY(create);
        QCOMPARE(create->property("title").toString(), Lang::get(s("create_restaurant")));
        click(create);
        QCOMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.first().route, Routes::restaurantCreate);
        // The sheet must survive the tap, since creation opens above it.
        QVERIFY(popupOf(QStringLiteral("restaurantsSheet")));
        QVERIFY(closeOverlays());
        QVERIFY(await(std::move(task), 3000).has_value());
    }

    // A signed-in owner creates a restaurant with a logo and finds it in the list sheet.
    void ownerCreatesRestaurantWithLogo()
    {
        // Takes the place of the platform's picture chooser: it supplies the prepared file and
        // notes which source was asked for.
        TestSupport::ScriptedImagePicker picker;
        picker.answers << logoPath;
        Utils::state().setUserToken(s("token-owner"));
        setRestaurants(1);

        QQuickItem *form = show(RestaurantScreens::restaurantCreate().toString());
        QVERIFY(form);
        auto *model = form->property("model").value<RestaurantCreateModel *>();
        QVERIFY(model);
        QVERIFY(waitForFrame());
        save(s("road-1-form"));

        // The logo from the gallery.
        click(find(QStringLiteral("createLogo")));
        QQuickItem *gallery = waitFor(QStringLiteral("imageAction_gallery"));
        QVERIFY(gallery);
        QVERIFY(waitSettled());
        save(s("road-2-picture-sheet"));
        click(gallery);
        QTRY_VERIFY(!model->logoSource().isEmpty());
        QVERIFY(waitNoOverlay());
        // Checks both that the chooser ran just once and that the tapped action, the gallery,
        // reached it.
        QVERIFY(picker.asked.size() == 1 && picker.asked.first() == ImageSource::gallery);

        // The name and the e-mail address.
        click(find(QStringLiteral("businessNameRow")));
        QQuickItem *field = waitFor(QStringLiteral("textFieldSheetField"));
        QVERIFY(field);
        QVERIFY(waitSettled());
        // Typed keys go to the item with the focus, so typing before the field has it would lose
        // characters.
        QTRY_VERIFY(field->hasActiveFocus());
        type(s("Blue Sky Grill"));
        click(find(QStringLiteral("sheetSave")));
        QTRY_COMPARE(model->businessName(), s("Blue Sky Grill"));
        // The next row lies beneath the sheet, so the sheet has to be gone before that row can be
        // tapped.
        QVERIFY(waitNoOverlay());
        click(find(QStringLiteral("mailRow")));
        QQuickItem *mail = waitFor(QStringLiteral("emailField"));
        QVERIFY(mail);
        QVERIFY(waitSettled());
        QTRY_VERIFY(mail->hasActiveFocus());
        type(s("hello@bluesky.mn"));
        click(find(QStringLiteral("sheetSave")));
        QTRY_COMPARE(model->mail(), s("hello@bluesky.mn"));
        QVERIFY(waitNoOverlay());

        // The terms, approved on their page.
        click(find(QStringLiteral("termsButton")));
        QQuickItem *approve = waitFor(QStringLiteral("termsApproveButton"));
        QVERIFY(approve);
        // The approve button can be found while its page is still sliding in; the tap waits for
        // the transition to end.
        QVERIFY(stackIdle());
        click(approve);
        QTRY_VERIFY(model->approved());
        QTRY_COMPARE(depth(), 1);
        QVERIFY(stackIdle());
        QVERIFY(waitForFrame());
        save(s("road-3-form-filled"));

        // Created: the progress state, then the success state.
        RestaurantCreatedModel::successDelayMs = 1500;
        // The longer delay is set just before this tap, so the progress state lasts long enough to
        // be checked and pictured while created() is still false.
        click(find(QStringLiteral("createRestaurantButton")));
        QTRY_COMPARE(depth(), 2);
        QVERIFY(stackIdle());
        auto *created = currentPage()->property("model").value<RestaurantCreatedModel *>();
        QVERIFY(created);
        QVERIFY(waitFor(QStringLiteral("createdMessage")));
        QVERIFY(!created->created());
        QVERIFY(waitForFrame());
        save(s("road-4-creating"));
        // The limit of 5 seconds leaves room for the delay of 1.5 seconds and the requests.
        QTRY_VERIFY_WITH_TIMEOUT(created->created(), 5000);
        QVERIFY(waitFor(QStringLiteral("createdDoneButton")));
        QQuickItem *badge = waitFor(QStringLiteral("createdBadge"));
        QVERIFY(badge);
        // The badge's animation has read its file and drawn (LottieAnimation.Ready is 2).
        auto *badgeAnimation = badge->property("animation").value<QObject *>();
        QVERIFY(badgeAnimation);
        QTRY_COMPARE(badgeAnimation->property("status").toInt(), 2);
        QVERIFY(waitForFrame());
        save(s("road-5-created"));
        QCOMPARE(created->record().name, s("Blue Sky Grill"));
        const QList<RecordedRequest> logos = calls("POST", s("master/logo"));
        // The logo is sent exactly once, and its masterId must be the id in the created record, so
        // the upload belongs to the new restaurant and not to the one that existed before.
        QCOMPARE(logos.size(), 1);
        QCOMPARE(logos.first().queryValue(s("masterId")), created->record().id);

        // The new restaurant in the list sheet, with its logo.
        auto task = restaurantsModal();
        QVERIFY(waitOpened(QStringLiteral("restaurantsSheet")));
        QTRY_VERIFY(restaurantRow(s("Blue Sky Grill")));
        QVERIFY(picturesSettled(QStringLiteral("tileLeading")));
        QVERIFY(waitForFrame());
        save(s("road-6-list"));
        QVERIFY(closeOverlays());
        // Ends the sheet's task before moving on; the success page is still on the stack beneath,
        // and its button is pressed next.
        QVERIFY(await(std::move(task), 3000).has_value());

        // "done": the home shell on its second tab.
        QSignalSpy home(AccountScreens::instance(), &AccountScreens::homeShellRequested);
        click(find(QStringLiteral("createdDoneButton")));
        // The page only asks for the home shell by a signal; nothing in this window opens it, so
        // the test shows the restaurant screen itself. Tab indexes start at 0, so 1 is the second
        // tab.
        QCOMPARE(home.count(), 1);
        QCOMPARE(Utils::state().tabIndex(), 1);

        // That tab is the restaurant screen; switched to the new restaurant, it shows it.
        QVERIFY(show(RestaurantScreens::restaurantWidget().toString()));
        QVERIFY(waitFor(QStringLiteral("restaurantWidget")));
        QQuickItem *switcher = waitFor(QStringLiteral("restaurantsButton"));
        QVERIFY(switcher);
        click(switcher);
        // The pointer is filled inside the polled condition: each attempt looks the row up again,
        // and the last one leaves the found row for the tap. The inner parentheses mark the
        // assignment as intended.
        QQuickItem *newRow = nullptr;
        QTRY_VERIFY((newRow = restaurantRow(s("Blue Sky Grill"))));
        QVERIFY(waitSettled());
        click(newRow);
        // The provider is polled because the switch goes through the service before the new
        // default is set.
        QTRY_COMPARE(DataProvider::instance()->defaultMaster().name, s("Blue Sky Grill"));
        QVERIFY(waitNoOverlay());
        // The screen shows the name in capitals, while the provider keeps it as typed.
        QTRY_COMPARE(textOf(QStringLiteral("restaurantName")), s("BLUE SKY GRILL"));
        QVERIFY(picturesSettled(QStringLiteral("restaurantLogo")));
        QVERIFY(waitForFrame());
        save(s("road-7-restaurant"));
    }
};

QTEST_MAIN(TestOwnerScreens)
#include "tst_ownerScreens.moc"
