/*
 * Opens one real window with a gallery of the kit's controls and drives it with clicks, long
 * presses and typing, then reads item properties back by objectName. A gallery test first picks a
 * section with showSection() and then follows the gallery's taps and lastAction properties, while
 * the dialog and loading tests start a coroutine, act on the overlay and await the answer. The
 * window is shared from initTestCase() to cleanupTestCase(), so init() resets the application
 * state and theme, and cleanup() insists that the overlays are closed. Along the way pictures are
 * saved in the light and dark themes.
 */
#include "kitMetrics.h"
#include "lang.h"
#include "layoutProbe.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "overlayBridge.h"
#include "saleDetail.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"
#include "versionInfo.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>
#include <qcoro/qcorotimer.h>

#include "vurnPlugins.h"

using TestSupport::await;
using namespace std::chrono_literals;

namespace {
// The size 1000 by 760 matters beyond this line: longWordsShowWhole() restores it after resizing,
// and the height expected of emptyWidget is worked out from it.
const QByteArray windowQml = ScreenHarness::kitWindow(1000, 760, R"(
    KitGalleryPage {
        objectName: "gallery"
        anchors.fill: parent
    }
    // Which Button a screen gets that imports both the controls and the kit.
    Button {
        objectName: "precedenceProbe"
        visible: false
    }
)");

// Stands in for a request that takes a while. The result is taken by value so that it lives in the
// coroutine frame; a reference could dangle once the caller's temporary is gone. The sleep only
// ends while an event loop is running.
QCoro::Task<MyResult> answerAfter(MyResult result, int ms)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
    co_return result;
}
} // namespace

// QObject has to stay the first base class, because moc requires it when a class has several
// bases.
class TestKit : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    // With findHidden on, find() also returns items that are not visible, which the tests use to
    // check isVisible() themselves. To ask whether something is on screen they call shown()
    // instead.
    TestKit()
        : ScreenHarness({.pictures = QStringLiteral("kit"),
                         .findHidden = true, .activate = false})
    {
    }

private:
    QQuickItem *gallery() const { return window->findChild<QQuickItem *>(QStringLiteral("gallery")); }

    // Waits for a frame after the switch, so that the new section has been laid out before a test
    // measures or clicks its items.
    void showSection(const QString &section)
    {
        gallery()->setProperty("section", section);
        QVERIFY(waitForFrame());
    }

    // The counter complements lastAction: after a tap that should be ignored, the old action text
    // would look the same either way, but an unchanged count shows that nothing ran.
    int taps() const { return gallery()->property("taps").toInt(); }
    QString lastAction() const { return gallery()->property("lastAction").toString(); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        addPendingTexts(QStringLiteral("kit"));
        // Sets the overlay delays before the first overlay opens. The card test depends on the 300
        // ms: its reader answers after 900 ms, which leaves time for the cancel button to appear.
        loadingTimings() = {.closeDelayMs = 50, .cancelButtonDelayMs = 300, .cardStartDelayMs = 50};
        QVERIFY2(open(windowQml, QStringLiteral("tst_kit")), qPrintable(failure()));
        QVERIFY(gallery());
        // A screen that imports the controls and then the kit gets the kit's Button.
        auto *probe = window->findChild<QObject *>(QStringLiteral("precedenceProbe"));
        QVERIFY(probe);
        // property() gives an invalid QVariant for an unknown name. The Button of Qt Quick
        // Controls has no leadingIcon, so a valid value shows that the kit's type won.
        QVERIFY(probe->property("leadingIcon").isValid());
    }

    void cleanupTestCase()
    {
        closeWindow();
    }

    void init()
    {
        TestSupport::freshState();
        // Several tests end in the dark theme, and the colour checks at the start of
        // textsFollowTheTheme() expect the light one.
        Theme::instance()->setDark(false);
    }

    void cleanup()
    {
        // An overlay left open would cover the gallery and take the clicks of the next test.
        QVERIFY(closeOverlays());
    }

    void textsFollowTheTheme()
    {
        showSection(QStringLiteral("text"));
        QQuickItem *text = find(QStringLiteral("myTextDefault"));
        QVERIFY(text);
        QCOMPARE(text->property("color").value<QColor>(), QColor::fromRgba(0xFF00394D));
        // 16 × 1.1 is 17.6, which rounds to a pixel size of 18.
        QCOMPARE(text->property("font").value<QFont>().pixelSize(), qRound(16 * 1.1));
        QCOMPARE(text->property("font").value<QFont>().family(), QStringLiteral("Nunito"));
        QCOMPARE(text->property("maximumLineCount").toInt(), 100);
        QQuickItem *clipped = find(QStringLiteral("myTextClipped"));
        QVERIFY(clipped);
        // Both checks are needed: two lines alone could be a text that simply fits, while
        // truncated shows that words were cut off.
        QVERIFY(clipped->property("truncated").toBool());
        QCOMPARE(clipped->property("lineCount").toInt(), 2);
        QVERIFY(find(QStringLiteral("trailingBrand")));
        QCOMPARE(find(QStringLiteral("trailingBrand"))->property("color").value<QColor>(), QColor::fromRgba(0xFF00394D));
        QVERIFY(find(QStringLiteral("trailingBrand")));
        QCOMPARE(find(QStringLiteral("trailingBrand"))->property("maximumLineCount").toInt(), 1);
        QVERIFY(find(QStringLiteral("richText")));
        QVERIFY(find(QStringLiteral("richText"))->property("text").toString().contains(QStringLiteral("font-weight:700")));
        save(QStringLiteral("text-light"));

        Theme::instance()->setDark(true);
        // The brand colour, given explicitly, follows the outline colour: white in the dark theme.
        QVERIFY(find(QStringLiteral("trailingBrand")));
        // Polls instead of comparing once, so the check holds whether the colour switches at once
        // or a little after the theme does.
        QTRY_COMPARE(find(QStringLiteral("trailingBrand"))->property("color").value<QColor>(), QColor(Qt::white));
        QVERIFY(find(QStringLiteral("trailingOrange")));
        QTRY_COMPARE(find(QStringLiteral("trailingOrange"))->property("color").value<QColor>(), QColor::fromRgba(0xFFF4841A));
        QVERIFY(find(QStringLiteral("myTextDefault")));
        QTRY_COMPARE(find(QStringLiteral("myTextDefault"))->property("color").value<QColor>(), QColor(Qt::white));
        save(QStringLiteral("text-dark"));
    }

    void buttonsTapAsTheyShould()
    {
        showSection(QStringLiteral("buttons"));
        // Taken before the first click. The click on nextButton adds one, so the two inactive
        // buttons below must leave the count at before + 1.
        const int before = taps();
        click(find(QStringLiteral("nextButton")));
        QCOMPARE(lastAction(), QStringLiteral("next"));
        QVERIFY(find(QStringLiteral("nextButton")));
        // The second argument limits the search to one button, since the name buttonTitle can
        // occur in others as well.
        QVERIFY(find(QStringLiteral("buttonTitle"), find(QStringLiteral("nextButton"))));
        QCOMPARE(find(QStringLiteral("buttonTitle"), find(QStringLiteral("nextButton")))->property("text").toString(),
                 QStringLiteral("ДАРААХ"));

        // An inactive main action keeps its title but ignores taps and has no shadow.
        QQuickItem *inactive = find(QStringLiteral("nextButtonInactive"));
        QVERIFY(inactive);
        QCOMPARE(inactive->property("fillOpacity").toDouble(), 0.38);
        QCOMPARE(inactive->property("elevation").toDouble(), 0.0);
        QVERIFY(find(QStringLiteral("nextButton")));
        // The inactive button keeps the height of the active one, so the layout doesn't jump when
        // the state changes.
        QCOMPARE(inactive->height(), find(QStringLiteral("nextButton"))->height());
        click(inactive);
        QCOMPARE(taps(), before + 1);

        // An inactive icon button ignores taps but still answers a long press.
        QQuickItem *iconInactive = find(QStringLiteral("iconButtonInactive"));
        QVERIFY(iconInactive);
        click(iconInactive);
        QCOMPARE(taps(), before + 1);
        longPress(iconInactive);
        QCOMPARE(lastAction(), QStringLiteral("inactiveLong"));

        // A button with neither title nor icons is an empty square of the icon size in its padding.
        QQuickItem *empty = find(QStringLiteral("emptyButton"));
        QVERIFY(empty);
        QCOMPARE(empty->width(), 44.0);
        QCOMPARE(empty->height(), 44.0);

        const QList<QPair<QString, QString>> mains{{QStringLiteral("saveButton"), QStringLiteral("save")},
                                                   {QStringLiteral("chooseButton"), QStringLiteral("choose")},
                                                   {QStringLiteral("iconButton"), QStringLiteral("icon")},
                                                   {QStringLiteral("backButton"), QStringLiteral("back")},
                                                   {QStringLiteral("payButton"), QStringLiteral("pay")},
                                                   {QStringLiteral("filterButton"), QStringLiteral("filter")},
                                                   {QStringLiteral("plainButton"), QStringLiteral("button")},
                                                   {QStringLiteral("homeButton"), QStringLiteral("home")},
                                                   {QStringLiteral("animatedButton"), QStringLiteral("ebarimt")},
                                                   {QStringLiteral("cupertinoAction"), QStringLiteral("cupertino")}};
        // Neighbouring entries in the list have different actions, so a button that does nothing
        // leaves the previous action in place and fails the comparison.
        for (const auto &[name, action] : mains) {
            click(find(name));
            QCOMPARE(lastAction(), action);
        }
        QVERIFY(find(QStringLiteral("backButton")));
        QCOMPARE(find(QStringLiteral("backButton"))->width(), 56.0);
        save(QStringLiteral("buttons-light"));
        Theme::instance()->setDark(true);
        save(QStringLiteral("buttons-dark"));
    }

    void barsLayOutAndSwitch()
    {
        showSection(QStringLiteral("bars"));
        QVERIFY(find(QStringLiteral("pageAppBar")));
        // With a back button the leading area is 56 wide, the same as the backButton checked in
        // buttonsTapAsTheyShould(); without one it shrinks to 18.
        QCOMPARE(find(QStringLiteral("pageAppBar"))->property("leadingWidth").toDouble(), 56.0);
        QVERIFY(find(QStringLiteral("pageAppBarNoBack")));
        QCOMPARE(find(QStringLiteral("pageAppBarNoBack"))->property("leadingWidth").toDouble(), 18.0);
        QVERIFY(find(QStringLiteral("appBarSubTitle")));

        // Margins of the bottom bar: the outer items have the full spacing outside.
        QVERIFY(find(QStringLiteral("bottomBarPill")));
        // Five items of 60 make 300. The first adds 4 + 2, the three in the middle add 2 + 2 each
        // and the last adds 2 + 4, which gives 324 in total.
        QCOMPARE(find(QStringLiteral("bottomBarPill"))->width(), 5 * 60.0 + (4 + 2) + 3 * (2 + 2) + (2 + 4));
        QQuickItem *single = find(QStringLiteral("bottomBarSingle"));
        QVERIFY(single);
        QVERIFY(find(QStringLiteral("bottomBarPill"), single));
        // A lone item comes to 72, with 12 of spacing in total.
        QCOMPARE(find(QStringLiteral("bottomBarPill"), single)->width(), 60.0 + 12.0);
        QQuickItem *user = find(QStringLiteral("bottomBarUser"));
        QVERIFY(user);
        QVERIFY(find(QStringLiteral("bottomBarPill"), user));
        // Three items of 60 plus 48 of spacing make 228.
        QCOMPARE(find(QStringLiteral("bottomBarPill"), user)->width(), 3 * 60.0 + 2 * 12.0 + 12.0 + 12.0);

        QQuickItem *bar = find(QStringLiteral("bottomBar"));
        QVERIFY(bar);
        // The search is limited to this bar because the section holds several bars whose parts
        // share their names.
        click(find(QStringLiteral("bottomBarItem2"), bar));
        QCOMPARE(lastAction(), QStringLiteral("tab2"));
        QCOMPARE(bar->property("selectedIndex").toInt(), 2);
        // Tapping the selected item again reports it again.
        click(find(QStringLiteral("bottomBarItem2"), bar));
        QCOMPARE(lastAction(), QStringLiteral("tab2"));
        // A long press on another item does nothing; on the selected one it runs.
        const int before = taps();
        longPress(find(QStringLiteral("bottomBarItem0"), bar));
        QCOMPARE(taps(), before);
        longPress(find(QStringLiteral("bottomBarItem2"), bar));
        QCOMPARE(lastAction(), QStringLiteral("long2"));

        click(find(QStringLiteral("tab2")));
        QVERIFY(find(QStringLiteral("tab2")));
        QVERIFY(find(QStringLiteral("tab2"))->property("selected").toBool());
        QVERIFY(find(QStringLiteral("tab0")));
        QVERIFY(!find(QStringLiteral("tab0"))->property("selected").toBool());

        // The search field: typing reports the text, and the clear button shows only with text.
        QVERIFY(!shown(QStringLiteral("searchClear")));
        QQuickItem *field = find(QStringLiteral("searchField"));
        QVERIFY(field);
        // The click gives the field the focus; without it the typed text would not reach the
        // field.
        click(field);
        type(QStringLiteral("pizza"));
        QCOMPARE(lastAction(), QStringLiteral("search:pizza"));
        // The button appears as a result of the typing, so the test waits for it. The picture is
        // taken before the click that empties the field again.
        QQuickItem *clear = waitFor(QStringLiteral("searchClear"));
        QVERIFY(clear);
        save(QStringLiteral("bars-light"));
        click(clear);
        QCOMPARE(field->property("text").toString(), QString());
        click(find(QStringLiteral("restaurantName")));
        QCOMPARE(lastAction(), QStringLiteral("name"));
        Theme::instance()->setDark(true);
        save(QStringLiteral("bars-dark"));
    }

    void fieldsTakeText()
    {
        showSection(QStringLiteral("fields"));
        QQuickItem *plain = find(QStringLiteral("plainField"));
        QVERIFY(plain);
        click(plain);
        type(QStringLiteral("9911223344"));
        // Eight characters at most, and no counter.
        QCOMPARE(plain->property("text").toString(), QStringLiteral("99112233"));
        QCOMPARE(lastAction(), QStringLiteral("field:99112233"));

        QQuickItem *secure = find(QStringLiteral("secureField"));
        QVERIFY(secure);
        // Reads displayText, which holds what is drawn: eight bullets (U+2022). The text property
        // would still give the real characters.
        QCOMPARE(secure->property("displayText").toString(), QString(8, QChar(0x2022)));

        QQuickItem *password = find(QStringLiteral("passwordField"));
        QVERIFY(password);
        QVERIFY(password->property("obscure").toBool());
        QQuickItem *toggle = find(QStringLiteral("passwordToggle"), password);
        QVERIFY(toggle);
        // Two taps, one to reveal and one to hide again, show that the button toggles and does not
        // just switch one way.
        click(toggle);
        QVERIFY(!password->property("obscure").toBool());
        click(toggle);
        QVERIFY(password->property("obscure").toBool());

        QQuickItem *withValue = find(QStringLiteral("calculatorValue"));
        QVERIFY(withValue);
        // Both calculators contain a calculatorField. It is hidden where a value is given and
        // visible where the user types, so the lookup has to be limited to one calculator and the
        // visibility checked separately.
        QVERIFY(find(QStringLiteral("calculatorField"), withValue));
        QVERIFY(!find(QStringLiteral("calculatorField"), withValue)->isVisible());
        QQuickItem *withInput = find(QStringLiteral("calculatorInput"));
        QVERIFY(withInput);
        QVERIFY(find(QStringLiteral("calculatorField"), withInput));
        QVERIFY(find(QStringLiteral("calculatorField"), withInput)->isVisible());
        save(QStringLiteral("fields-light"));
        Theme::instance()->setDark(true);
        save(QStringLiteral("fields-dark"));
    }

    // Rows and tiles whose words are long in Mongolian, at the width the screens give them on a
    // 1024×768 window: every text shows whole (a size smaller or on a second line where it must),
    // inside its row.
    void longWordsShowWhole_data()
    {
        QTest::addColumn<QByteArray>("qml");
        // Builds the QML of one sale tile in the size the grid itself would give it, so the test
        // follows changes to SaleDetailGrid. A grid of 992 passes 1024 to perRow(), which is the
        // window width of this test; 600 passes 632.
        const auto saleTile = [](double gridWidth) {
            const QSizeF size = SaleDetailGrid::tileSize(gridWidth, SaleDetailGrid::perRow(gridWidth + 32));
            return QByteArray(R"(import Vurn.Manager
                MemberSaleDetailItem {
                    width: )") + QByteArray::number(size.width()) + "; height: " + QByteArray::number(size.height())
                + R"(
                    tile: ({qtyText: "2", name: "БУУЗ", priceBadge: "9.5к", statusColor: "#DDD10606",
                            statusText: Lang.get("under_payment", Lang.language)})
                })";
        };
        // A staff list in a column narrower than the window.
        QTest::newRow("intern employee") << QByteArray(R"(import Vurn.Staff
            CustomTile { width: 568; title: "Болд Бат"; subTitle: "Бат"; traling: Lang.get("accompaniment", Lang.language) })");
        QTest::newRow("intern position") << QByteArray(R"(import Vurn.Staff
            CustomTile { width: 568; title: "Зөөгч"; subTitle: "Цагийн цалин : 4,000₮"; traling: Lang.get("test", Lang.language) })");
        // 992 is the 1024 window less 16 on both sides, which matches the position at 16, 16 where
        // the item is placed.
        QTest::newRow("sale status, full width") << saleTile(992);
        QTest::newRow("sale status, column") << saleTile(600);
        QTest::newRow("count line, wide") << QByteArray(R"(import Vurn.Inventory
            CountLine { width: 992; lineName: "Гурил"; sub: "кг"; editable: true })");
        // Same content as the wide row, but at 420 the words have far less room.
        QTest::newRow("count line, narrow") << QByteArray(R"(import Vurn.Inventory
            CountLine { width: 420; lineName: "Гурил"; sub: "кг"; editable: true })");
    }

    // Creates the item from the row's QML, walks through its visible children and checks the texts
    // it finds. Faults are collected and reported together at the end, so one run shows them
    // together instead of only the first.
    void longWordsShowWhole()
    {
        QFETCH(QByteArray, qml);
        // Turns a warning that names a QML file and line, such as a failed binding, into a test
        // failure. Otherwise a broken binding could leave a text empty, and the loop below skips
        // empty texts.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("\\.qml:\\d+")));
        window->resize(1024, 768);
        // Resizing a window may take effect only later, so the test polls until the new width is
        // there.
        QTRY_COMPARE(window->width(), 1024);
        QQmlComponent component(qmlEngine(window));
        // The URL names no real file. It gives the inline QML a base address and makes its
        // warnings read like Probe.qml:3, which the pattern above matches.
        component.setData("import QtQuick\nimport Vurn.Core\nimport Vurn.Ui\n" + qml,
                          QUrl(QStringLiteral("qrc:/tst_kit/Probe.qml")));
        // create() hands ownership to the caller. setParentItem() below sets only the visual
        // parent, which does not delete the item, so the unique_ptr has to.
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(item, qPrintable(component.errorString()));
        item->setParentItem(window->contentItem());
        item->setPosition(QPointF(16, 16));
        // Lifts the item above the gallery, which still fills the window, so that the saved
        // picture shows it.
        item->setZ(100);
        QVERIFY(waitForFrame());
        QStringList faults;
        QList<QQuickItem *> queue{item.get()};
        int texts = 0;
        while (!queue.isEmpty()) {
            QQuickItem *probe = queue.takeFirst();
            // isVisible() is false for the children of a hidden item too, so skipping the whole
            // branch misses no text that is on screen.
            if (!probe->isVisible())
                continue;
            queue.append(probe->childItems());
            // QQuickText is not part of Qt's public API, so the class is checked by name.
            // inherits() also accepts types derived from Text.
            if (!probe->inherits("QQuickText") || probe->property("text").toString().isEmpty())
                continue;
            ++texts;
            // The probes answer with an empty string when there is nothing to report. The first
            // checks the text against its own space, the second against the rectangle of the whole
            // item.
            for (const QString &fault : {LayoutProbe::textFits(probe),
                                         LayoutProbe::inside(probe, LayoutProbe::sceneRect(item.get()), QStringLiteral("its row"))})
                if (!fault.isEmpty())
                    faults << fault;
        }
        // Without this, an item that showed no text at all would pass with an empty fault list.
        QVERIFY(texts > 0);
        // A sale tile's status along its foot stays clear of the quantity and name in its centre.
        if (QQuickItem *strip = item->findChild<QQuickItem *>(QStringLiteral("saleItemStatus"))) {
            for (const char *centre : {"saleItemQty", "saleItemName"}) {
                QQuickItem *part = item->findChild<QQuickItem *>(QString::fromLatin1(centre));
                QVERIFY(part);
                const QString overlap = LayoutProbe::apart(strip, part);
                if (!overlap.isEmpty())
                    faults << overlap;
            }
        }
        // Turns the row name into a file name: "sale status, full width" becomes
        // long-words-sale-status-full-width.
        save(QStringLiteral("long-words-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','))));
        // The item is removed and the window restored before the verdict, because a failing
        // QVERIFY2 returns at once and would leave the next test a window of the wrong size.
        item.reset();
        window->resize(1000, 760);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void displayComponents()
    {
        // Starts without a service version, so that the footer can be checked first without and
        // then with the part it adds.
        Utils::state().setLocalServiceVersion(QString());
        showSection(QStringLiteral("display"));
        QTRY_VERIFY(find(QStringLiteral("svgIcon30")));
        QTRY_VERIFY(find(QStringLiteral("svgIconImage"), find(QStringLiteral("svgIcon30"))));
        // Status 1 is Image.Ready. The image may still be loading when the section appears, hence
        // the polling.
        QTRY_COMPARE(find(QStringLiteral("svgIconImage"), find(QStringLiteral("svgIcon30")))->property("status").toInt(), 1);
        QVERIFY(find(QStringLiteral("logoPlaceholderWidget")));
        QVERIFY(find(QStringLiteral("logoPlaceholder"), find(QStringLiteral("logoPlaceholderWidget"))));
        QVERIFY(find(QStringLiteral("logoPlaceholder"), find(QStringLiteral("logoPlaceholderWidget")))->isVisible());
        QQuickItem *withFile = find(QStringLiteral("logoFileWidget"));
        QVERIFY(withFile);
        QVERIFY(find(QStringLiteral("logoPlaceholder"), withFile));
        // The placeholder item still exists when a logo file is given; it is only hidden.
        QVERIFY(!find(QStringLiteral("logoPlaceholder"), withFile)->isVisible());
        QVERIFY(find(QStringLiteral("logoImage"), withFile));
        QCOMPARE(find(QStringLiteral("logoImage"), withFile)->property("source").toUrl(),
                 QUrl(QStringLiteral("qrc:/images/ebarimt.png")));
        click(find(QStringLiteral("logoPlaceholderWidget")));
        QCOMPARE(lastAction(), QStringLiteral("logo"));

        QVERIFY(find(QStringLiteral("copyRightText")));
        const QString footer = find(QStringLiteral("copyRightText"))->property("text").toString();
        // The compiler joins the two literals, so VURN_APP_VERSION must be a string literal itself
        // and not a number.
        QVERIFY(footer.contains(QStringLiteral(" - v" VURN_APP_VERSION)));
        QVERIFY(!footer.contains(QStringLiteral("(Lh")));
        Utils::state().setLocalServiceVersion(QStringLiteral("2.4.1"));
        QVERIFY(find(QStringLiteral("copyRightText")));
        // The section is not reopened in between, so the footer has to follow the state by itself.
        QVERIFY(find(QStringLiteral("copyRightText"))->property("text").toString().contains(QStringLiteral(" (Lh2.4.1)")));

        // 760 high is greater than the capped width 600: 0.7 × 600.
        QVERIFY(find(QStringLiteral("emptyWidget")));
        QCOMPARE(find(QStringLiteral("emptyWidget"))->height(), 420.0);
        save(QStringLiteral("display-light"));
        Theme::instance()->setDark(true);
        save(QStringLiteral("display-dark"));
    }

    void infoDialogAnswersItsButton()
    {
        // The task stays pending until the dialog is answered, so it is kept while the test clicks
        // and awaited only afterwards. Awaiting it first would just wait for a click that never
        // comes.
        auto task = Dialogs::instance().showInfo({.title = QStringLiteral("Төхөөрөмжийн мэдээлэл авахад алдаа гарлаа"),
                                                  .note = QStringLiteral("Та хөгжүүлэгчтэй холбогдоно уу.")});
        QQuickItem *button = waitFor(QStringLiteral("infoButton"));
        QVERIFY(button);
        QVERIFY(shown(QStringLiteral("alertTitle")));
        QCOMPARE(shown(QStringLiteral("alertTitle"))->property("text").toString(), QStringLiteral("Төхөөрөмжийн мэдээлэл авахад алдаа гарлаа"));
        save(QStringLiteral("dialog-info"));
        click(button);
        const auto answer = await(std::move(task), 3000);
        // The awaited result can be empty, so it is tested before it is dereferenced.
        QVERIFY(answer);
        QCOMPARE(*answer, DialogAnswer::done);
    }

    void yesNoDialogAnswers()
    {
        auto task = Dialogs::instance().showYesNoDialog(QStringLiteral("Захиалгыг цуцлах уу?"));
        QQuickItem *yes = waitFor(QStringLiteral("yesButton"));
        QVERIFY(yes);
        QQuickItem *no = shown(QStringLiteral("noButton"));
        QVERIFY(no);
        // "no" first, then "yes", of equal width.
        QVERIFY(waitSettled());
        QVERIFY2(no->mapToScene({0, 0}).x() < yes->mapToScene({0, 0}).x(),
                 qPrintable(QStringLiteral("%1 %2").arg(no->mapToScene({0, 0}).x()).arg(yes->mapToScene({0, 0}).x())));
        QCOMPARE(no->width(), yes->width());
        Theme::instance()->setDark(true);
        save(QStringLiteral("dialog-yesno-dark"));
        click(yes);
        // The fallback is deliberately a different answer from the expected one, so a missing
        // answer fails instead of passing by chance. The later checks do the same.
        QCOMPARE(await(std::move(task), 3000).value_or(DialogAnswer::no), DialogAnswer::yes);

        // A tap outside answers none.
        task = Dialogs::instance().showYesNoDialog(QStringLiteral("Гарах уу?"));
        QVERIFY(waitFor(QStringLiteral("yesButton")));
        QVERIFY(waitSettled());
        // Clicks the window itself near its corner, since there is no item to aim at outside the
        // dialog.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(await(std::move(task), 3000).value_or(DialogAnswer::yes), DialogAnswer::none);

        // Without a barrier, a tap outside does nothing.
        task = Dialogs::instance().showYesNo({.note = QStringLiteral("Устгах уу?"), .barrierDismissible = false});
        QVERIFY(waitFor(QStringLiteral("noButton")));
        QVERIFY(waitSettled());
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        // The dialog must NOT close. The tap is handled before mouseClick returns, and a closing
        // popup leaves its opened state at once: a frame later nothing is on its way out.
        QVERIFY(waitForFrame());
        QVERIFY(overlaysSettled());
        // The coroutine is still waiting, so the tap gave no answer. The click on noButton below
        // then ends the dialog properly.
        QVERIFY(!task.isReady());
        QVERIFY(shown(QStringLiteral("noButton")));
        click(shown(QStringLiteral("noButton")));
        QCOMPARE(await(std::move(task), 3000).value_or(DialogAnswer::yes), DialogAnswer::no);
    }

    void loadingOverlayTurnsIntoAnError()
    {
        // The 700 ms leave time to see the spinner and save its picture before the error arrives.
        auto task = showLoadingWithRequest([] { return answerAfter(MyResult::error(QStringLiteral("Сервертэй холбогдож чадсангүй")), 700); });
        QVERIFY(waitFor(QStringLiteral("loadingSpinner")));
        // Without a text only the status square shows, on a transparent card.
        QVERIFY(shown(QStringLiteral("loadingCard")));
        QCOMPARE(shown(QStringLiteral("loadingCard"))->property("color").value<QColor>().alpha(), 0);
        save(QStringLiteral("loading-spinner"));
        const auto result = await(std::move(task), 3000);
        // There are two levels to check: the outer one says that the task delivered a result, the
        // inner one that this result is an error.
        QVERIFY(result && !result->has_value());
        QVERIFY(waitFor(QStringLiteral("loadingError")));
        QVERIFY(!shown(QStringLiteral("loadingSpinner")));
        QVERIFY(shown(QStringLiteral("loadingText")));
        QCOMPARE(shown(QStringLiteral("loadingText"))->property("text").toString(), QStringLiteral("Сервертэй холбогдож чадсангүй"));
        save(QStringLiteral("loading-error"));
        // The request has already returned its result by now, so the close tap is followed through
        // the bridge's signal instead. The spy has to be in place before the click.
        QSignalSpy answered(OverlayBridge::instance(), &OverlayBridge::answered);
        click(shown(QStringLiteral("loadingClose")));
        QTRY_COMPARE(answered.count(), 1);
        // The argument at index 1 carries the answer text.
        QCOMPARE(answered.first().at(1).toString(), QStringLiteral("close"));
    }

    void loadingWithTextThenSuccessCloses()
    {
        // The 500 ms keep the card open long enough to switch the theme and save the picture.
        auto task = showLoadingWithRequest([] { return answerAfter(MyResult::success(), 500); },
                                           {.text = QStringLiteral("Захиалга илгээж байна")});
        QVERIFY(waitFor(QStringLiteral("loadingText")));
        Theme::instance()->setDark(true);
        save(QStringLiteral("loading-text-dark"));
        QVERIFY(await(std::move(task), 3000));
        // The card may still be closing when the task ends, as a close delay of 50 ms is set in
        // initTestCase(), so its disappearance is polled.
        QTRY_VERIFY(!shown(QStringLiteral("loadingCard")));
    }

    void cardOverlayShowsTheReaderAndItsButtons()
    {
        // Passes two steps: the first plays the card reader and reports an approved sale, the
        // second receives that reply and fails, as if the server had not recorded it.
        auto task = showLoadingWithDtb(
            []() -> QCoro::Task<QJsonObject> {
                // Longer than the 300 ms after which the cancel button appears, so the reader
                // stage can be seen with that button before the answer comes.
                co_await QCoro::sleepFor(900ms);
                co_return QJsonObject{{"status_code", "true"}, {"resp_code", "000"}};
            },
            [](QJsonObject) { return answerAfter(MyResult::error(QStringLiteral("Сервер хариу өгсөнгүй")), 10); });
        QVERIFY(waitFor(QStringLiteral("cardAnimation")));
        QVERIFY(waitFor(QStringLiteral("loadingCancel")));
        save(QStringLiteral("card-reader"));
        // The approved sale that was not recorded: the overlay says so and offers to send again.
        QQuickItem *retry = waitFor(QStringLiteral("loadingRetry"), 4000);
        QVERIFY(retry);
        // Once the card has been charged there is nothing left to cancel; the overlay offers only
        // to send again or to close.
        QVERIFY(!shown(QStringLiteral("loadingCancel")));
        save(QStringLiteral("card-not-recorded"));
        click(shown(QStringLiteral("loadingClose")));
        const auto result = await(std::move(task), 3000);
        QVERIFY(result);
        // Closing here does not count as a plain failure: the caller learns that the sale was
        // approved but not recorded.
        QCOMPARE(result->outcome, CardSaleOutcome::notRecorded);
    }
};

// Unlike the keypad tests, this needs a GUI application, because it opens a real window and sends
// mouse and key events to it.
QTEST_MAIN(TestKit)
#include "tst_kit.moc"
