/*
 * Drives a QML window around a Notifications item with taps and scrolls, and checks the drawn
 * items, the shared DataProvider and the requests the fake service recorded. One service and one
 * window serve the whole run: the service starts and gets its data before the window opens. Before
 * each test, init puts back the data, the light theme and the sign-in, and empties the request
 * log. A test shows the page, takes its model, looks rows up by notification id and acts on items
 * found by object name. Loading, delegates and sheets are asynchronous, so most steps poll or wait
 * for a settled frame first.
 */
#include "dataProvider.h"
#include "demoNotifications.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "lang.h"
#include "layoutProbe.h"
#include "navigator.h"
#include "notificationFeed.h"
#include "notificationModal.h"
#include "notificationsModel.h"
#include "recordingNavigator.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
// The C++ side calls showNotifications by its name at run time, so a rename here compiles and
// shows up only as a page that never comes. The Component wrapper keeps the Notifications item
// from being made until it is shown.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 900,
    .imports = "import Vurn.Account",
    .items = R"(    function showNotifications() { show(notifications, {}) }
    Component {
        id: notifications
        Notifications {}
    }
)",
    .overlayFollowsStack = false,
});
} // namespace

// The notifications tab on screen against the demo notifications: the groups, the next page,
// the date switch, a notification's sheet and its way to the order.
class TestNotificationsScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestNotificationsScreen()
        : ScreenHarness({.pictures = QStringLiteral("notifications")})
    {
    }

private:
    // A member of the derived class is destroyed before the ScreenHarness base. The window is
    // closed earlier still, in cleanupTestCase, while the service exists.
    MainServiceFixture service;

    // Gives null when no page is up and also when the page's "model" property holds another type,
    // so callers verify the result before they use it.
    NotificationsModel *showNotifications()
    {
        QMetaObject::invokeMethod(window, "showNotifications");
        QQuickItem *p = page();
        return p ? p->property("model").value<NotificationsModel *>() : nullptr;
    }

    // The made row of the notification with the id.
    QQuickItem *rowOf(const QString &id) const
    {
        // The object name is tested first, so the id is compared only on notification rows. The
        // result is falsy while no such row exists, which lets callers poll it with QTRY_VERIFY.
        return listRow(QStringLiteral("notificationsList"), [&id](QQuickItem *row) {
            return row->objectName() == QLatin1String("notificationRow") && row->property("notificationId").toString() == id;
        });
    }

    // Scrolls the list to its very end, as a drag to the end does.
    static void scrollToEnd(QQuickItem *list)
    {
        // A ListView's origin need not be 0, so it is part of the sum. With an origin of 0, a
        // content height of 2000, a bottom margin of 20 and a view of 800, contentY becomes 1220.
        // The content height is an estimate that shifts as rows are made, so one call may stop
        // short of the real end.
        const double end = list->property("originY").toDouble() + list->property("contentHeight").toDouble()
                           + list->property("bottomMargin").toDouble() - list->height();
        list->setProperty("contentY", end);
    }

    // Every item drawn under the item, at any depth.
    static QList<QQuickItem *> drawnUnder(QQuickItem *item)
    {
        // Walks the visual children depth first, a parent ahead of its own children. The item
        // itself is not in the result, and an item without children ends the recursion with an
        // empty list.
        QList<QQuickItem *> out;
        for (QQuickItem *child : item->childItems()) {
            out.append(child);
            out.append(drawnUnder(child));
        }
        return out;
    }

    // The shown rich text under the item.
    static QQuickItem *richTextIn(QQuickItem *item)
    {
        // Accepting null lets a caller pass the result of rowOf or shown straight in and verify
        // only once.
        if (!item)
            return nullptr;
        // Takes the first match in drawing-tree order. An item without a textFormat property reads
        // as 0, which is plain text and not Qt::RichText, so it is passed over; isVisible also
        // counts hidden ancestors.
        for (QQuickItem *i : drawnUnder(item))
            if (i->isVisible() && i->property("textFormat").toInt() == Qt::RichText)
                return i;
        return nullptr;
    }

    // Waits until no picture of the window is still loading.
    bool imagesSettled() const
    {
        // The items are collected again on each poll, since delegates come and go while the list
        // fills. Only the loading state holds the wait up: a picture that failed counts as
        // settled. After ten seconds the result is false.
        return QTest::qWaitFor([this] {
            const auto items = drawnUnder(window->contentItem());
            return std::none_of(items.cbegin(), items.cend(), [](QQuickItem *item) {
                return item->inherits("QQuickImageBase") && item->property("status").toInt() == 2; // Image.Loading
            });
        }, 10000);
    }

private slots:
    // The steps depend on their order: the service runs and holds its orders before the window
    // opens and may ask for them. A failed check here makes Qt Test skip the test functions.
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        QVERIFY2(open(windowQml, QStringLiteral("tst_notificationsScreen")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        // State shared by the tests is rebuilt here, since one of them turns the theme dark and
        // another empties the token. The token has to stay "token-1", because the signed-out test
        // compares recorded headers with it. The log is cleared last, so that request counts start
        // from zero.
        TestSupport::freshState();
        DemoNotifications::install(*service);
        DataProvider::instance()->clear();
        Theme::instance()->setDark(false);
        Utils::state().setUserToken(QStringLiteral("token-1"));
        service->clearRequests();
    }

    // Runs after a failed test too, so a sheet left open does not cover the list in the next one.
    void cleanup() { QVERIFY(closeOverlays()); }

    void groupsPagesAndTheSheet()
    {
        NotificationsModel *model = showNotifications();
        QVERIFY(model);
        // The first page brings 20 notifications; the rest arrive only after the scroll to the end
        // further down.
        QTRY_COMPARE(DataProvider::instance()->notifications().size(), 20);
        QQuickItem *list = waitFor(QStringLiteral("notificationsList"));
        QVERIFY(list);
        QTRY_VERIFY(rowOf(QStringLiteral("NTF-01")));
        QQuickItem *heading = shown(QStringLiteral("notificationGroupTitle"));
        QVERIFY(heading);
        QCOMPARE(heading->property("text").toString(), Lang::get(QStringLiteral("new")));
        // Positions are measured only after the refresh has ended, the pictures have settled and a
        // frame has been drawn; before that the layout could still move under the checks.
        QTRY_VERIFY(!model->refreshing());
        QVERIFY(imagesSettled());
        QVERIFY(waitForFrame());
        // The content shows with its marked words.
        QQuickItem *content = richTextIn(rowOf(QStringLiteral("NTF-01")));
        QVERIFY(content);
        QVERIFY(content->property("text").toString().contains(QStringLiteral("S1005")));
        // The first rows fit: the content above its date, the heading whole, nothing cut.
        QVERIFY2(LayoutProbe::textFits(heading).isEmpty(), qPrintable(LayoutProbe::textFits(heading)));
        // Each probe returns a text that describes the fault, empty when there is none, so the
        // same text serves as the failure message.
        for (const char *id : {"NTF-01", "NTF-02", "NTF-03"}) {
            QQuickItem *row = rowOf(QString::fromLatin1(id));
            QVERIFY(row);
            QQuickItem *text = richTextIn(row);
            QQuickItem *date = find(QStringLiteral("tileNote"), row);
            QQuickItem *leading = find(QStringLiteral("tileLeading"), row);
            QVERIFY(text && date && leading);
            for (const QString &fault : {LayoutProbe::apart(text, date), LayoutProbe::apart(text, leading),
                                         LayoutProbe::apart(date, leading), LayoutProbe::unclipped(text),
                                         LayoutProbe::unclipped(date), LayoutProbe::textFits(date)})
                QVERIFY2(fault.isEmpty(), qPrintable(fault));
            // Scene coordinates make the two items comparable whatever their parents are. The
            // content may reach below the top of the date by no more than the slack.
            QVERIFY(LayoutProbe::sceneRect(text).bottom() <= LayoutProbe::sceneRect(date).top() + LayoutProbe::slack);
        }
        save(QStringLiteral("list"));

        // A tap on a date shows the full date.
        QQuickItem *first = rowOf(QStringLiteral("NTF-01"));
        QVERIFY(first);
        QQuickItem *note = find(QStringLiteral("tileNote"), first);
        QVERIFY(note);
        // Read before the tap, because the check that follows is that the row's date text differs
        // from this one.
        const QString relative = note->property("text").toString();
        click(note);
        QTRY_VERIFY(rowOf(QStringLiteral("NTF-01")) && rowOf(QStringLiteral("NTF-01"))->property("dateText").toString() != relative);
        // The full form is like 2026.11.02 12:14:05, with every part padded to its width. The
        // anchors reject any text around it.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(rowOf(QStringLiteral("NTF-01"))->property("dateText").toString())
                    .hasMatch());

        // Scrolled to the end: page 2, with the undated one among the earlier.
        QTRY_VERIFY(list->property("contentHeight").toDouble() > list->height());
        // Reaching the end is what makes the model ask for the next page. The wait above ensures
        // there is something to scroll.
        scrollToEnd(list);
        QTRY_COMPARE(DataProvider::instance()->notifications().size(), DemoNotifications::count);
        QTRY_VERIFY(!model->hasLoadingRow());
        QTRY_VERIFY(!shown(QStringLiteral("notificationsLoadingRow")));
        // The comma expression scrolls again on every poll and then tests the row. The second page
        // makes the content longer, so the end reached before is no longer the end, and the last
        // row may not be made yet.
        QTRY_VERIFY((scrollToEnd(list), rowOf(QStringLiteral("NTF-26"))));
        QVERIFY(waitForFrame());
        save(QStringLiteral("list-end"));

        // A tap on the unread payment opens its sheet; it turns read once the sheet closes.
        list->setProperty("contentY", list->property("originY").toDouble() - list->property("topMargin").toDouble());
        // After the jump back to the top the row's delegate may have to be made anew, so pointers
        // from before the scroll are not used again.
        QTRY_VERIFY(rowOf(QStringLiteral("NTF-02")));
        QQuickItem *payment = rowOf(QStringLiteral("NTF-02"));
        QVERIFY(!payment->property("isRead").toBool());
        QQuickItem *tap = find(QStringLiteral("tileTap"), payment);
        QVERIFY(tap);
        QVERIFY(waitForFrame());
        click(tap);
        QVERIFY(waitOpened(QStringLiteral("notificationSheet")));
        // The read update goes out once, as the sheet opens, while the row in the list turns read
        // only after the sheet has closed.
        QCOMPARE(service->requestsTo(QStringLiteral("notification/update/read")).size(), 1);
        QVERIFY(waitSettled());
        QQuickItem *detail = shown(QStringLiteral("notificationDetail"));
        QVERIFY(detail);
        QVERIFY(detail->property("note").toString().contains(QStringLiteral(" | ")));
        QQuickItem *whole = richTextIn(detail);
        QVERIFY(whole);
        QVERIFY(whole->property("text").toString().contains(QStringLiteral("S1003")));
        save(QStringLiteral("sheet"));

        // "more" opens the order above the sheet.
        {
            // The recorder lives only for this block, around the one tap. The saleId it holds is
            // the S1003 that the sheet's text contains.
            RecordingNavigator navigator;
            QQuickItem *more = shown(QStringLiteral("moreButton"));
            QVERIFY(more);
            click(more);
            QCOMPARE(navigator.opened.size(), 1);
            QCOMPARE(navigator.opened.first().route, Routes::managerMemberSaleDetail);
            QCOMPARE(navigator.opened.first().arguments.value(QStringLiteral("saleId")).toString(), QStringLiteral("S1003"));
        }
        QVERIFY(closeOverlays());
        // The row is looked up twice on each poll: the first lookup keeps a row that is missing
        // for a moment from being dereferenced.
        QTRY_VERIFY(rowOf(QStringLiteral("NTF-02")) && rowOf(QStringLiteral("NTF-02"))->property("isRead").toBool());
    }

    // A notification with a picture, in the dark theme: the picture with its type badge.
    void pictureSheetInTheDark()
    {
        // The theme is switched before the page is shown, so the page is built dark from the
        // start.
        Theme::instance()->setDark(true);
        NotificationsModel *model = showNotifications();
        QVERIFY(model);
        QTRY_VERIFY(rowOf(QStringLiteral("NTF-03")));
        QVERIFY(imagesSettled());
        QVERIFY(waitForFrame());
        save(QStringLiteral("list-dark"));
        QQuickItem *tap = find(QStringLiteral("tileTap"), rowOf(QStringLiteral("NTF-03")));
        QVERIFY(tap);
        click(tap);
        QVERIFY(waitOpened(QStringLiteral("notificationSheet")));
        QVERIFY(waitSettled());
        // The pictures have to settle a second time, because the sheet brings in a picture of its
        // own after the list's were done.
        QVERIFY(imagesSettled());
        QVERIFY(waitForFrame());
        save(QStringLiteral("sheet-picture-dark"));
    }

    // A long notification scrolls inside its sheet, which stays within the window.
    void longNotificationScrollsInItsSheet()
    {
        NotificationsModel *model = showNotifications();
        QVERIFY(model);
        // The notification is built by hand and handed to the sheet directly, so no row or service
        // data is involved. It is marked read already, which is why the last check expects no read
        // request.
        CustomNotification n;
        n.id = QStringLiteral("LONG");
        n.name = QStringLiteral("Урт мэдэгдэл");
        n.isRead = true;
        n.type = NotificationType::order;
        n.route = QStringLiteral("S1001");
        n.date = QDateTime::currentDateTime().addSecs(-90);
        // Sixty numbered sentences, from "#bold_1." to "#bold_60.", make the content taller than
        // the sheet's body, which the contentHeight check confirms.
        for (int i = 1; i <= 60; ++i)
            n.content += QStringLiteral("#bold_%1. Захиалгын мөр дэлгэрэнгүй тайлбартай. ").arg(i);
        notificationModal(n);
        QVERIFY(waitOpened(QStringLiteral("notificationSheet")));
        QVERIFY(waitSettled());
        QQuickItem *body = shown(QStringLiteral("notificationSheetBody"));
        QVERIFY(body);
        QVERIFY(body->property("contentHeight").toDouble() > body->height());
        QQuickItem *more = shown(QStringLiteral("moreButton"));
        QVERIFY(more);
        // The button's edges are taken in scene coordinates and held against the window's height,
        // so an overlong text must not push the button out of sight.
        const QRectF button = more->mapRectToScene(QRectF(0, 0, more->width(), more->height()));
        QVERIFY(button.top() > 0 && button.bottom() <= window->height());
        const QRectF shownBody = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
        QVERIFY(shownBody.top() >= 0);
        QVERIFY(waitForFrame());
        save(QStringLiteral("sheet-long"));
        QCOMPARE(service->requestsTo(QStringLiteral("notification/update/read")).size(), 0);
    }

    void signedOutShowsTheEmptyPicture()
    {
        // The token set by init is emptied before the page is shown, so the page starts signed out
        // and never sees a sign-in.
        Utils::state().setUserToken(QString());
        NotificationsModel *model = showNotifications();
        QVERIFY(model);
        QVERIFY(waitFor(QStringLiteral("notificationsEmpty")));
        QVERIFY(!shown(QStringLiteral("notificationsList")));
        QVERIFY(waitForFrame());
        save(QStringLiteral("signed-out"));
        // A page call of an earlier test may still arrive on a busy machine, under that test's
        // sign-in; none may come without it.
        const QList<RecordedRequest> paging = service->requestsTo(QStringLiteral("notification/paging"));
        // With no recorded call all_of is true, so silence passes as well. A call without the
        // header, or with another token, fails.
        QVERIFY(std::all_of(paging.cbegin(), paging.cend(), [](const RecordedRequest &r) {
            return r.header("authorization") == QByteArrayLiteral("Bearer token-1");
        }));
    }
};

// QTEST_MAIN makes a GUI application, which the window needs. The moc include below is required
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestNotificationsScreen)
#include "tst_notificationsScreen.moc"
