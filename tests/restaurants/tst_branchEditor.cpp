/*
 * Exercises the branch editor's models against a fake branch service, with scripted answers in
 * place of the sheets a user would fill in. An edit makes the model open a sheet through
 * OverlayBridge; ScriptedHost answers it with a queued word or hands the sheet's own model to a
 * test's drive function, and the model then sends its request. Tests wait for the model to stop
 * being busy before they compare its texts with the recorded requests. Stored floors and scripted
 * replies must be in place before the load or edit that is to meet them.
 */
#include "branchMoreSheet.h"
#include "branchWidgetModel.h"
#include "dataProvider.h"
#include "demoBranches.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "floorSheets.h"
#include "lang.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "navigator.h"
#include "overlayBridge.h"
#include "recordingNavigator.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "textEntrySheets.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
// The source literals are UTF-8, and the names typed here are compared with text that has
// travelled through JSON, so they are decoded explicitly.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const QString textSheet = TextEntrySheets::textFieldSheet;
// Must equal the kind that openRequested reports, letter for letter: answers, count() and lastOf()
// find a sheet by this string, and one under another address would simply be dismissed.
const QString timeSheet = s("qrc:/Vurn/Ui/qml/TimeRangeSheet.qml");

// Stands in for the window's overlay host: records what opens and answers each sheet from the
// script by its address (the loading overlay stays until it is closed). A sheet handed a model
// ("model") is given to `drive`, which answers through the model's finished signal.
class ScriptedHost : public QObject
{
public:
    // The properties are kept as they were at the opening, so a test can check afterwards what the
    // sheet was offered, such as its title or first text.
    struct Opened
    {
        QString kind;
        QVariantMap properties;
    };
    // Holds every opening in order, loading overlays included, so tests count by kind and not by
    // the size of the list.
    QList<Opened> opened;
    // One queue for each kind, used from the front. Editors that share a sheet also share its
    // queue, so the answers must be queued in the order in which the editors run.
    QHash<QString, QStringList> answers;
    // Drives a sheet that was handed a model; id is the sheet's, for a dismissal.
    std::function<void(const QString &kind, QObject *model, int id)> drive;

    // An opening takes one of three ways: a loading overlay is only recorded, a sheet with a model
    // goes to drive when one is set, and the rest get the next queued word or the empty one.
    // Requests to close are answered with the empty word.
    ScriptedHost()
    {
        auto *bridge = OverlayBridge::instance();
        connect(bridge, &OverlayBridge::openRequested, this,
                [this, bridge](int id, const QString &kind, const QVariantMap &properties, bool) {
                    opened.append({kind, properties});
                    // Answering here would end the loading overlay as soon as it opened. It stays
                    // until closeRequested arrives, which the second connection answers.
                    if (kind == OverlayBridge::kindName(OverlayBridge::Kind::Loading))
                        return;
                    // Without the property this gives a null pointer, and the sheet falls through
                    // to the scripted words below.
                    QObject *model = properties.value(s("sheetModel")).value<QObject *>();
                    if (model && drive) {
                        // Made before drive runs, so a finished signal sent from inside drive is
                        // not missed. The host is its parent and deletes it.
                        new Relay(bridge, id, model, this);
                        // Queued so that the opener has returned from its emit before drive
                        // starts. The drive functions await tasks and so run the event loop
                        // themselves, which should not happen inside that emit.
                        QMetaObject::invokeMethod(this, [this, kind, model, id] { drive(kind, model, id); },
                                                  Qt::QueuedConnection);
                        return;
                    }
                    QStringList &queue = answers[kind];
                    const QString word = queue.isEmpty() ? QString() : queue.takeFirst();
                    // Also queued: the word is delivered after the emit has returned, when the
                    // opener can be waiting for it.
                    QMetaObject::invokeMethod(bridge, [bridge, id, word] { bridge->answer(id, word); }, Qt::QueuedConnection);
                });
        connect(bridge, &OverlayBridge::closeRequested, this, [bridge](int id) { bridge->answer(id, QString()); });
    }
    // The bridge outlives the host, so whatever is still open is dismissed here. Otherwise a task
    // could wait on for an answer after its test has ended, and the next test would begin with old
    // sheets open.
    ~ScriptedHost() override
    {
        for (int id : OverlayBridge::instance()->openIds())
            OverlayBridge::instance()->answer(id, QString());
    }
    // The properties the last sheet of the kind opened with.
    QVariantMap lastOf(const QString &kind) const
    {
        // Searched from the end, because the same sheet may have been opened several times. A kind
        // that never opened gives an empty map, whose values then fail the caller's comparisons.
        for (qsizetype i = opened.size() - 1; i >= 0; --i) {
            if (opened.at(i).kind == kind)
                return opened.at(i).properties;
        }
        return {};
    }
    int count(const QString &kind) const
    {
        return int(std::count_if(opened.cbegin(), opened.cend(), [&](const Opened &o) { return o.kind == kind; }));
    }

    // Answers a model's sheet with what the model finishes with; close() dismisses it.
    class Relay : public QObject
    {
    public:
        // Connects to whichever of the two models it is given. For a model of another type neither
        // cast succeeds and nothing is connected, so drive has to dismiss that sheet through its
        // id.
        Relay(OverlayBridge *bridge, int id, QObject *model, QObject *parent)
            : QObject(parent), m_bridge(bridge), m_id(id)
        {
            if (auto *floor = qobject_cast<FloorDetailModel *>(model))
                connect(floor, &FloorDetailModel::finished, this, [this](const QString &a) { m_bridge->answer(m_id, a); });
            if (auto *more = qobject_cast<BranchMoreModel *>(model))
                connect(more, &BranchMoreModel::finished, this, [this](const QString &a) { m_bridge->answer(m_id, a); });
        }

    private:
        // The process-wide bridge, not owned. Together with the id it says which open sheet the
        // finished word belongs to.
        OverlayBridge *m_bridge;
        int m_id;
    };
};

// Walks back to the newest request with this method, since one path receives reads and writes
// alike. Without a match the object is empty, so a test fails on its comparison and does not read
// past the end of a list.
QJsonObject lastBody(FakeMainService &service, const QByteArray &method, const QString &path)
{
    const QList<RecordedRequest> requests = service.requestsTo(path);
    for (qsizetype i = requests.size() - 1; i >= 0; --i) {
        if (requests.at(i).method == method)
            return requests.at(i).json().toObject();
    }
    return {};
}

// Counts one method on one path. Tests often take the count before a step and compare the
// difference, which keeps earlier requests out of the result.
int countOf(FakeMainService &service, const QByteArray &method, const QString &path)
{
    int n = 0;
    for (const RecordedRequest &r : service.requestsTo(path))
        n += r.method == method ? 1 : 0;
    return n;
}

// One setting of the editor as a test drives it: the sheet's address and answer (none for a
// switch or the map), the edit, the field named in the update, the body's values, and what the
// row shows.
struct FieldCase
{
    // The kind of sheet under which the answer is queued; when it is empty, no answer is queued at
    // all.
    QString sheet;
    QString answer;
    // Pointers to members such as &BranchWidgetModel::editName fit here as well as lambdas,
    // because std::function calls both with the model as first argument.
    std::function<void(BranchWidgetModel &)> edit;
    QString field;
    // Only the values that the edit changes. They are looked up one by one in the body sent, which
    // holds the whole branch.
    QJsonObject body;
    // Read before and after the edit, so it must give a text that differs between the demo's value
    // and the new one.
    std::function<QString(const BranchWidgetModel &)> shown;
};
} // namespace

// Lets a whole FieldCase travel as one column of QtTest's data table. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(FieldCase)

// The branch editor, its floor sheets and its actions sheet against the demo branch service:
// what each setting sends, what a failure puts back, creation, loading, floors and ranges.
class TestBranchEditor : public QObject
{
    Q_OBJECT

private:
    // Started by init() and stopped by cleanup() around every test, so ports and recorded requests
    // belong to a single test run.
    MainServiceFixture service;

    // Opens the branch for editing, loaded.
    bool open(BranchWidgetModel &model, const QString &id, const QString &masterId = QString())
    {
        // The ids are set before start(), which does the loading. The wait ends when the model is
        // idle and editable; a load that fails leaves it not editable, so the function gives false
        // after 5 seconds.
        model.setBranchId(id);
        model.setMasterId(masterId);
        model.setOpenedAsNew(false);
        model.start();
        return QTest::qWaitFor([&] { return !model.busy() && model.editable(); }, 5000);
    }

    // Gives the stored branch these floors.
    void setStoredFloors(const QString &branchId, const QList<QList<int>> &floors)
    {
        // A reference into the service's own data, so the change is seen by the next load. A model
        // that is already open keeps its old floors until it reads the branch again.
        QJsonArray &branches = service->collection(s("branches"));
        for (qsizetype i = 0; i < branches.size(); ++i) {
            // toObject() gives a copy, so the changed branch has to be put back with replace() at
            // the end of the loop.
            QJsonObject b = branches.at(i).toObject();
            if (b.value(s("id")).toString() != branchId)
                continue;
            QJsonArray list;
            int n = 0;
            // Each inner list is floor number, first table and last table. Ids count up from 1
            // behind the branch's id, so the second floor given for B1 becomes B1-X2, which the
            // merge test relies on.
            for (const QList<int> &f : floors) {
                list.append(QJsonObject{{s("id"), branchId + s("-X") + QString::number(++n)},
                                        {s("branchId"), branchId},
                                        {s("floorNo"), f.at(0)},
                                        {s("startTableNo"), f.at(1)},
                                        {s("endTableNo"), f.at(2)}});
            }
            b.insert(s("floors"), list);
            branches.replace(i, b);
        }
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Runs before each test. A failed start returns through QVERIFY, and QtTest then skips the
    // test function.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoBranches::install(*service);
        loadingTimings().closeDelayMs = 1;
    }

    // QtTest calls this after a failed test too, so the service does not stay up into the next
    // one.
    void cleanup() { service.stop(); }

    void eachSettingSendsItsField_data()
    {
        QTest::addColumn<FieldCase>("c");
        // The two helpers wrap getters in lambdas, so text rows and switches both come out as a
        // QString. A switch reads as on or off.
        const auto textOf = [](QString (BranchWidgetModel::*get)() const) {
            return [get](const BranchWidgetModel &m) { return (m.*get)(); };
        };
        const auto flagOf = [](bool (BranchWidgetModel::*get)() const) {
            return [get](const BranchWidgetModel &m) { return (m.*get)() ? s("on") : s("off"); };
        };
        QTest::newRow("name") << FieldCase{textSheet, s("Их дэлгүүр салбар"), &BranchWidgetModel::editName, s("name"),
                                           QJsonObject{{s("name"), s("Их дэлгүүр салбар")}}, textOf(&BranchWidgetModel::name)};
        // The sheet answers with both times joined by three hyphens, and the update carries them
        // with seconds: 08:30---20:15 is sent as openHour 08:30:00 and closedHour 20:15:00.
        QTest::newRow("times") << FieldCase{timeSheet, s("08:30---20:15"), &BranchWidgetModel::editHours, s("times"),
                                            QJsonObject{{s("openHour"), s("08:30:00")}, {s("closedHour"), s("20:15:00")}},
                                            textOf(&BranchWidgetModel::hoursText)};
        // Each switch is set against what the demo branch holds, pickup off and delivery on,
        // because the test demands that the row's text changes.
        QTest::newRow("isPickup") << FieldCase{QString(), QString(), [](BranchWidgetModel &m) { m.setPickup(false); },
                                               s("isPickup"), QJsonObject{{s("isPickup"), false}},
                                               flagOf(&BranchWidgetModel::isPickup)};
        QTest::newRow("pickupTimes") << FieldCase{timeSheet, s("07:05---23:59"), &BranchWidgetModel::editPickupHours,
                                                  s("pickupTimes"),
                                                  QJsonObject{{s("pickupOpenHour"), s("07:05:00")},
                                                              {s("pickupClosedHour"), s("23:59:00")}},
                                                  textOf(&BranchWidgetModel::pickupHoursText)};
        // No sheet is scripted: the chosen point is handed straight to the model as a map with
        // latitude and longitude.
        QTest::newRow("location") << FieldCase{QString(), QString(),
                                               [](BranchWidgetModel &m) {
                                                   m.locationChosen(QVariantMap{{s("latitude"), 47.9},
                                                                                {s("longitude"), 106.95}});
                                               },
                                               s("location"), QJsonObject{{s("latitude"), 47.9}, {s("longitude"), 106.95}},
                                               [](const BranchWidgetModel &m) {
                                                   // The branch's coordinates are compared instead of a
                                                   // display text. QString::number() keeps six
                                                   // significant digits, enough to write 47.9 and
                                                   // 106.95 in full.
                                                   return QString::number(m.branch().latitude) + QLatin1Char(',')
                                                       + QString::number(m.branch().longitude);
                                               }};
        QTest::newRow("isDelivery") << FieldCase{QString(), QString(), [](BranchWidgetModel &m) { m.setDelivery(true); },
                                                 s("isDelivery"), QJsonObject{{s("isDelivery"), true}},
                                                 flagOf(&BranchWidgetModel::isDelivery)};
        // Opening and closing at the same time is accepted and sent as it is, so 12:00 twice is
        // not an error for these hours.
        QTest::newRow("deliveryTimes") << FieldCase{timeSheet, s("12:00---12:00"), &BranchWidgetModel::editDeliveryHours,
                                                    s("deliveryTimes"),
                                                    QJsonObject{{s("deliveryOpenHour"), s("12:00:00")},
                                                                {s("deliveryClosedHour"), s("12:00:00")}},
                                                    textOf(&BranchWidgetModel::deliveryHoursText)};
        QTest::newRow("basePrice") << FieldCase{textSheet, s("2500"), &BranchWidgetModel::editBasePrice, s("basePrice"),
                                                QJsonObject{{s("basePrice"), 2500}},
                                                textOf(&BranchWidgetModel::basePriceText)};
        // The typed text reaches the body as a JSON number, and a fraction such as 700.5 survives.
        QTest::newRow("unitPrice") << FieldCase{textSheet, s("700.5"), &BranchWidgetModel::editUnitPrice, s("unitPrice"),
                                                QJsonObject{{s("unitPrice"), 700.5}},
                                                textOf(&BranchWidgetModel::unitPriceText)};
        // The range sheet answers with start and end joined by a colon, so 5:50 becomes
        // conusStartNo 5 and conusEndNo 50.
        QTest::newRow("conus") << FieldCase{FloorSheets::rangeSheet, s("5:50"), &BranchWidgetModel::editPager, s("conus"),
                                            QJsonObject{{s("conusStartNo"), 5}, {s("conusEndNo"), 50}},
                                            textOf(&BranchWidgetModel::pagerText)};
    }

    // Applies one edit to a loaded branch and checks it in three places: the recorded PUT, the
    // row's text, and a second editor that loads the branch afresh.
    void eachSettingSendsItsField()
    {
        QFETCH(FieldCase, c);
        ScriptedHost host;
        if (!c.sheet.isEmpty())
            host.answers[c.sheet] << c.answer;
        BranchWidgetModel model;
        QVERIFY(open(model, s("B1"), s("M1")));
        const QString before = c.shown(model);
        const int puts = countOf(*service, "PUT", s("branch"));

        c.edit(model);
        // The edit functions return before their work is done, so the result is polled. The
        // request is awaited first, because a model that has not yet started would already pass as
        // not busy.
        QTRY_COMPARE(countOf(*service, "PUT", s("branch")), puts + 1);
        QTRY_VERIFY(!model.busy());
        const RecordedRequest sent = service->requestsTo(s("branch")).last();
        QCOMPARE(sent.queryValue(s("field")), c.field);
        const QJsonObject body = sent.json().toObject();
        // The whole branch travels, the changed values in it.
        QCOMPARE(body.value(s("id")).toString(), s("B1"));
        QCOMPARE(body.value(s("masterId")).toString(), s("M1"));
        for (auto it = c.body.begin(); it != c.body.end(); ++it)
            QCOMPARE(body.value(it.key()), it.value());
        // Guards the table itself: a row that set the value already stored would pass the other
        // checks without proving anything.
        QVERIFY(c.shown(model) != before);

        // The service kept it: a new editor reads it back.
        BranchWidgetModel again;
        QVERIFY(open(again, s("B1"), s("M1")));
        QCOMPARE(c.shown(again), c.shown(model));
    }

    // Uses the same table, so a setting added there is tested for its failure as well.
    void failedUpdatePutsThePreviousValueBack_data() { eachSettingSendsItsField_data(); }

    void failedUpdatePutsThePreviousValueBack()
    {
        QFETCH(FieldCase, c);
        ScriptedHost host;
        if (!c.sheet.isEmpty())
            host.answers[c.sheet] << c.answer;
        BranchWidgetModel model;
        QVERIFY(open(model, s("B1"), s("M1")));
        const QString before = c.shown(model);
        // Scripted after the branch has loaded and for PUT only, so it is the update that meets
        // the failure.
        service->script("PUT", s("branch"), FakeReply::failure(s("Хадгалж чадсангүй.")));

        c.edit(model);
        // Waiting for the PUT comes before waiting for idle. In the other order the old value
        // could be read before the edit had begun, and the comparison would pass for the wrong
        // reason.
        QTRY_VERIFY(countOf(*service, "PUT", s("branch")) == 1);
        QTRY_VERIFY(!model.busy());
        QCOMPARE(c.shown(model), before);
        // The service's own message has to reach the shared loading text, so the user learns why
        // the row went back.
        QCOMPARE(Loading::instance()->text(), s("Хадгалж чадсангүй."));
    }

    // The enum travels as an int, which needs no metatype of its own; the test casts it back when
    // it calls changeHours().
    void eachHoursSheetHasItsTitle_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("closing");
        QTest::newRow("opening") << int(BranchWidgetModel::Hours::open) << s("time_settings") << s("09:00") << s("22:00");
        QTest::newRow("pickup") << int(BranchWidgetModel::Hours::pickup) << s("pickupTimeSettings") << s("10:00")
                                << s("21:30");
        QTest::newRow("delivery") << int(BranchWidgetModel::Hours::delivery) << s("deliveryTimeSettings") << s("11:00")
                                  << s("21:00");
    }

    void eachHoursSheetHasItsTitle()
    {
        QFETCH(int, hours);
        QFETCH(QString, title);
        QFETCH(QString, opening);
        QFETCH(QString, closing);
        ScriptedHost host;
        BranchWidgetModel model;
        QVERIFY(open(model, s("B1")));
        // No answer is queued, so the sheet is dismissed. has_value() only shows that the task
        // came to its end; that nothing was sent is checked by the PUT count at the close.
        QVERIFY(await(model.changeHours(BranchWidgetModel::Hours(hours))).has_value());
        const QVariantMap shown = host.lastOf(timeSheet);
        QCOMPARE(shown.value(s("title")).toString(), Lang::get(title));
        QCOMPARE(shown.value(s("openInitial")).toString(), opening);
        QCOMPARE(shown.value(s("closeInitial")).toString(), closing);
        QCOMPARE(countOf(*service, "PUT", s("branch")), 0);
    }

    // Takes a new branch from the empty page to the stored record. Only the name is entered, so
    // the rest of the POST body shows the defaults that the model fills in.
    void aBranchIsCreatedWithANameAlone()
    {
        ScriptedHost host;
        host.answers[textSheet] << s("Шинэ салбар");
        BranchWidgetModel model;
        model.setMasterId(s("M1"));
        model.setOpenedAsNew(true);
        model.start();
        QVERIFY(model.isNew());
        QVERIFY(!model.canCreate());
        QCOMPARE(model.title(), Lang::get(s("new_branch")).toUpper());

        model.editName();
        QTRY_COMPARE(model.name(), s("Шинэ салбар"));
        QVERIFY(model.canCreate());
        // Nothing goes to the service before the creation.
        QCOMPARE(service->requestsTo(s("branch")).size(), 0);

        model.create();
        QTRY_VERIFY(!model.isNew());
        QCOMPARE(countOf(*service, "POST", s("branch")), 1);
        const QJsonObject body = lastBody(*service, "POST", s("branch"));
        QCOMPARE(body.value(s("name")).toString(), s("Шинэ салбар"));
        QCOMPARE(body.value(s("masterId")).toString(), s("M1"));
        // The defaults of a new branch: pickup on, delivery off, midnight for all six hours, no
        // prices, and pager numbers 1 to 99.
        QCOMPARE(body.value(s("isPickup")), QJsonValue(true));
        QCOMPARE(body.value(s("isDelivery")), QJsonValue(false));
        for (const char *hour : {"openHour", "closedHour", "pickupOpenHour", "pickupClosedHour", "deliveryOpenHour",
                                 "deliveryClosedHour"})
            QCOMPARE(body.value(s(hour)).toString(), s("00:00:00"));
        QCOMPARE(body.value(s("basePrice")).toDouble(), 0.0);
        QCOMPARE(body.value(s("unitPrice")).toDouble(), 0.0);
        // A new branch stands at the same default place as a branch read without one.
        QCOMPARE(body.value(s("latitude")).toDouble(), 47.9191);
        QCOMPARE(body.value(s("longitude")).toDouble(), 106.9175);
        QCOMPARE(body.value(s("conusStartNo")).toInt(), 1);
        QCOMPARE(body.value(s("conusEndNo")).toInt(), 99);
        // A new branch brings one floor with it, number 1 with tables 1 to 99. Its id is empty in
        // the request, as the floor is not stored yet.
        const QJsonArray floors = body.value(s("floors")).toArray();
        QCOMPARE(floors.size(), 1);
        QCOMPARE(floors.first().toObject().value(s("id")).toString(), QString());
        QCOMPARE(floors.first().toObject().value(s("floorNo")).toInt(), 1);
        QCOMPARE(floors.first().toObject().value(s("startTableNo")).toInt(), 1);
        QCOMPARE(floors.first().toObject().value(s("endTableNo")).toInt(), 99);

        // The page stays, in edit mode, on the stored branch; back answers "refresh".
        QVERIFY(!model.isNew());
        QVERIFY(!model.branch().id.isEmpty());
        QCOMPARE(model.title(), s("ШИНЭ САЛБАР"));
        QVERIFY(!model.showFloorSettings());
        QCOMPARE(model.backResult(), s("refresh"));
        // The default coordinates were sent, yet the page still says that no location is set, so
        // having coordinates is not the same as having chosen a place.
        QCOMPARE(model.locationText(), Lang::get(s("location_not_set")));
    }

    void creationValuesStayLocalUntilCreated()
    {
        ScriptedHost host;
        // Both ranges come from the same kind of sheet and so from one queue: 10:40 is meant for
        // the tables and 3:30 for the pager. The wait after the first edit keeps the second from
        // starting early and taking the wrong answer.
        host.answers[FloorSheets::rangeSheet] << s("10:40") << s("3:30");
        BranchWidgetModel model;
        model.setMasterId(s("M1"));
        model.setOpenedAsNew(true);
        model.start();
        // Nothing is stored yet, so going back gives the opener no reason to read its list again.
        QCOMPARE(model.backResult(), QString());
        model.editTableRange();
        QTRY_COMPARE(model.tableRangeText(), s("10-40"));
        model.editPager();
        QTRY_COMPARE(model.pagerText(), s("3-30"));
        model.setPickup(false);
        QVERIFY(!model.isPickup());
        // Counts requests of any kind, so a read would be noticed as well as a write.
        QCOMPARE(service->count(), 0);
    }

    // Opens B1 with an empty masterId; the branch must then have the restaurant that its stored
    // record names.
    void theOpenersRestaurantIsKeptOrTheBranchsOwn()
    {
        BranchWidgetModel fromList;
        QVERIFY(open(fromList, s("B1")));
        QCOMPARE(fromList.branch().masterId, s("M1"));
    }

    // The failure is scripted for one GET and is spent by it, so the later refresh() is answered
    // from the stored data and makes the page editable.
    void aBranchThatFailedToLoadCannotBeEditedUntilALoadSucceeds()
    {
        ScriptedHost host;
        service->script("GET", s("branch"), FakeReply::failure(s("Салбарыг уншиж чадсангүй.")));
        BranchWidgetModel model;
        model.setBranchId(s("B1"));
        model.start();
        QTRY_COMPARE(model.loadError(), s("Салбарыг уншиж чадсангүй."));
        QVERIFY(!model.editable());
        // Both ways of editing are tried: one that would open a sheet and one that would send at
        // once.
        model.editName();
        model.setDelivery(true);
        // That something does not happen cannot be polled for, so the event loop gets 50 ms in
        // which a wrong sheet or request would show up.
        QTest::qWait(50);
        QCOMPARE(host.count(textSheet), 0);
        QCOMPARE(countOf(*service, "PUT", s("branch")), 0);

        model.refresh();
        QTRY_VERIFY(model.editable());
        QCOMPARE(model.loadError(), QString());
        QCOMPARE(model.name(), s("Төв салбар"));
    }

    // Each triple is floor number, first table and last table. Only more than one floor counts as
    // having floors; the range shown is that of the first floor, or 1-99 when there is none.
    void theFloorsShowByTheirCount_data()
    {
        QTest::addColumn<QList<QList<int>>>("floors");
        QTest::addColumn<bool>("hasFloors");
        QTest::addColumn<QString>("range");
        QTest::newRow("one floor") << QList<QList<int>>{{1, 1, 30}} << false << s("1-30");
        QTest::newRow("two floors") << QList<QList<int>>{{1, 1, 20}, {2, 21, 40}} << true << s("1-20");
        QTest::newRow("no floor") << QList<QList<int>>{} << false << s("1-99");
    }

    void theFloorsShowByTheirCount()
    {
        QFETCH(QList<QList<int>>, floors);
        QFETCH(bool, hasFloors);
        QFETCH(QString, range);
        // Has to come before open(), because the model gets its floors from the load.
        setStoredFloors(s("B1"), floors);
        BranchWidgetModel model;
        QVERIFY(open(model, s("B1")));
        QCOMPARE(model.hasFloors(), hasFloors);
        QCOMPARE(model.tableRangeText(), range);
    }

    void theTableRangeIsTheFirstFloors_data()
    {
        QTest::addColumn<bool>("withFloor");
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("stored floor") << true << QByteArray("PUT");
        // A branch without floors gets its first floor.
        QTest::newRow("no floor") << false << QByteArray("POST");
    }

    // The same edit has to choose its request by what is stored: a PUT for the existing floor, a
    // POST when the branch has none. Either way there is one call, and a fresh editor finds
    // exactly one floor with tables 5 to 25.
    void theTableRangeIsTheFirstFloors()
    {
        QFETCH(bool, withFloor);
        QFETCH(QByteArray, method);
        if (!withFloor)
            setStoredFloors(s("B1"), {});
        ScriptedHost host;
        host.answers[FloorSheets::rangeSheet] << s("5:25");
        BranchWidgetModel model;
        QVERIFY(open(model, s("B1")));
        // value_or(false) turns a task that did not finish into a failure of this check.
        QVERIFY(await(model.changeTableRange()).value_or(false));
        QTRY_VERIFY(!model.busy());
        const QList<RecordedRequest> calls = service->requestsTo(s("branch/floor"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().method, method);
        const QJsonObject floor = calls.first().json().toObject();
        QCOMPARE(floor.value(s("branchId")).toString(), s("B1"));
        QCOMPARE(floor.value(s("startTableNo")).toInt(), 5);
        QCOMPARE(floor.value(s("endTableNo")).toInt(), 25);
        QCOMPARE(model.tableRangeText(), s("5-25"));

        BranchWidgetModel again;
        QVERIFY(open(again, s("B1")));
        QCOMPARE(again.tableRangeText(), s("5-25"));
        QCOMPARE(again.branch().floors->size(), 1);
    }

    // Turning the switch off asks first, then deletes the floors one by one, creates a single new
    // one and reads the branch again. The test answers no and then yes on the same model, so the
    // first round also proves that a refusal leaves everything in place.
    void mergingThreeFloorsDeletesThemAndCreatesOne()
    {
        setStoredFloors(s("B1"), {{1, 1, 10}, {2, 11, 20}, {3, 21, 30}});
        ScriptedHost host;
        RecordingDialogs dialogs;
        BranchWidgetModel model;
        QVERIFY(open(model, s("B1")));
        QVERIFY(model.hasFloors());

        // "no" keeps the floors and the switch.
        dialogs.yesNoAnswers = {DialogAnswer::no};
        // The fallback is true because the expected answer is false: a task that never finished
        // would otherwise look like a refusal.
        QVERIFY(!await(model.changeFloorsSwitch(false)).value_or(true));
        QVERIFY(model.hasFloors());
        QCOMPARE(dialogs.questions.size(), 1);
        // The question has to tell how many floors are at stake, here 3.
        QVERIFY(dialogs.questions.first().contains(s("3")));
        QCOMPARE(service->requestsTo(s("branch/floor")).size(), 0);

        dialogs.yesNoAnswers = {DialogAnswer::yes};
        // The reads so far, including the one by open(), are set aside, so that the reload after
        // the merge can be counted alone.
        const int gets = countOf(*service, "GET", s("branch"));
        QVERIFY(await(model.changeFloorsSwitch(false)).value_or(false));
        QTRY_VERIFY(!model.busy());
        const QList<RecordedRequest> calls = service->requestsTo(s("branch/floor"));
        // Three deletions and one creation, in that order: the new floor takes tables 1 to 99,
        // which would overlap any floor still stored.
        QCOMPARE(calls.size(), 4);
        QStringList deleted;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(calls.at(i).method, QByteArray("DELETE"));
            deleted << calls.at(i).queryValue(s("id"));
        }
        QCOMPARE(deleted, (QStringList{s("B1-X1"), s("B1-X2"), s("B1-X3")}));
        QCOMPARE(calls.at(3).method, QByteArray("POST"));
        const QJsonObject created = calls.at(3).json().toObject();
        QCOMPARE(created.value(s("floorNo")).toInt(), 1);
        QCOMPARE(created.value(s("startTableNo")).toInt(), 1);
        QCOMPARE(created.value(s("endTableNo")).toInt(), 99);
        // The branch is read again: one stored floor.
        QCOMPARE(countOf(*service, "GET", s("branch")), gets + 1);
        QVERIFY(!model.hasFloors());
        QCOMPARE(model.tableRangeText(), s("1-99"));
        QCOMPARE(model.branch().floors->size(), 1);
        // The id is assigned by the service, so its presence shows that the floor came from the
        // reload and is not the model's local default.
        QVERIFY(!model.branch().floors->first().id.isEmpty());
    }

    // Stops the chain in the middle: the second of three deletions fails, so the third is not
    // tried and no new floor is created. The model then reads the branch again and shows what the
    // service holds.
    void mergingStopsAtTheFirstFailure()
    {
        setStoredFloors(s("B1"), {{1, 1, 10}, {2, 11, 20}, {3, 21, 30}});
        ScriptedHost host;
        RecordingDialogs dialogs;
        BranchWidgetModel model;
        QVERIFY(open(model, s("B1")));
        // The first deletion passes, the second fails.
        service->script("DELETE", s("branch/floor"), FakeReply::envelope());
        service->script("DELETE", s("branch/floor"), FakeReply::failure(s("Устгаж чадсангүй.")));
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        // True although the merge broke off. The result tells that the question was answered with
        // yes, so a caller cannot take it as proof that the floors were merged.
        QVERIFY(await(model.changeFloorsSwitch(false)).value_or(false));
        QTRY_VERIFY(!model.busy());
        QCOMPARE(service->requestsTo(s("branch/floor")).size(), 2);
        QCOMPARE(countOf(*service, "POST", s("branch/floor")), 0);
        // What the service holds shows again (the scripted deletions removed nothing).
        QCOMPARE(model.branch().floors->size(), 3);
        QVERIFY(model.hasFloors());
    }

    // The next number is the highest plus one. Gaps are not filled, so 1, 2, 5 gives 6 and not 3;
    // the order does not matter either, so 3, 1 gives 4 and not 2.
    void theNextFloorNumberIsAboveTheHighest_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<qint64>("next");
        QTest::newRow("none") << QList<int>{} << qint64(1);
        QTest::newRow("1, 2, 5") << QList<int>{1, 2, 5} << qint64(6);
        QTest::newRow("out of order") << QList<int>{3, 1} << qint64(4);
    }

    void theNextFloorNumberIsAboveTheHighest()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(qint64, next);
        QList<BranchFloor> floors;
        for (int n : numbers) {
            BranchFloor f;
            f.id = s("F") + QString::number(n);
            f.floorNo = n;
            // Each floor gets a range of its own, such as 100 to 110 for floor 1 and 300 to 310
            // for floor 3, so the numbers are the only thing that varies.
            f.startTableNo = n * 100;
            f.endTableNo = n * 100 + 10;
            floors << f;
        }
        Branch branch;
        branch.id = s("B1");
        FloorsSheetModel sheet;
        sheet.setFloors(floors, branch);
        QCOMPARE(sheet.newFloorNo(), next);

        // The new floor's sheet opens on that number, tables 1 to 99, without an id.
        ScriptedHost host;
        BranchFloor shown;
        // Copies the floor out while the sheet is open and then dismisses it. Nothing is saved, so
        // the sheet's count must still equal the number of floors given.
        host.drive = [&](const QString &, QObject *model, int id) {
            auto *floor = qobject_cast<FloorDetailModel *>(model);
            if (floor)
                shown = floor->floor();
            // Dismissed without a save.
            OverlayBridge::instance()->answer(id, QString());
        };
        QVERIFY(await(sheet.newFloor()));
        QCOMPARE(shown.floorNo, next);
        QCOMPARE(shown.startTableNo, 1);
        QCOMPARE(shown.endTableNo, 99);
        QVERIFY(shown.id.isEmpty());
        QCOMPARE(shown.branchId, s("B1"));
        QCOMPARE(sheet.count(), numbers.size());
    }

    // A row expects either an answer or one error, beside the field at fault. Spaces around a
    // number are dropped and a range of one table is fine, so " 7" and "7 " give 7:7. A start of 0
    // or -5 is a whole number and gets its own message.
    void theRangeSheetRefusesWhatIsNotARange_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("startError");
        QTest::addColumn<QString>("endError");
        const QString whole = s("range_not_whole_number");
        QTest::newRow("1 to 99") << s("1") << s("99") << s("1:99") << QString() << QString();
        QTest::newRow("spaces") << s(" 7") << s("7 ") << s("7:7") << QString() << QString();
        QTest::newRow("12a") << s("12a") << s("20") << QString() << whole << QString();
        QTest::newRow("empty end") << s("1") << QString() << QString() << QString() << whole;
        QTest::newRow("decimal") << s("1.5") << s("3") << QString() << whole << QString();
        QTest::newRow("zero start") << s("0") << s("10") << QString() << s("range_start_at_least_one") << QString();
        QTest::newRow("negative") << s("-5") << s("10") << QString() << s("range_start_at_least_one") << QString();
        QTest::newRow("end before start") << s("20") << s("10") << QString() << QString() << s("range_end_before_start");
    }

    void theRangeSheetRefusesWhatIsNotARange()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, answer);
        QFETCH(QString, startError);
        QFETCH(QString, endError);
        RangeEntry entry;
        // Two zeros stand for a range that is not set, so the fields open empty and do not offer a
        // 0 that save() would refuse.
        entry.open(s("0"), s("0"));
        QCOMPARE(entry.startText(), QString());
        QCOMPARE(entry.endText(), QString());
        entry.setStartText(start);
        entry.setEndText(end);
        // save() gives start and end joined by a colon, or an empty string when an error was set.
        // Both error texts are compared, so an error beside the wrong field is caught.
        QCOMPARE(entry.save(), answer);
        QCOMPARE(entry.startError(), startError.isEmpty() ? QString() : Lang::get(startError));
        QCOMPARE(entry.endError(), endError.isEmpty() ? QString() : Lang::get(endError));
    }

    // kept is the floor's number after the edit. 0007 is read as 7, while a refused entry leaves
    // the old 3 and shows the named message.
    void theFloorNumberIsAtLeastOneAndFree_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("kept");
        QTest::addColumn<QString>("told");
        QTest::newRow("0007") << s("0007") << qint64(7) << QString();
        QTest::newRow("zero") << s("0") << qint64(3) << s("floor_no_at_least_one");
        QTest::newRow("another floor's") << s("2") << qint64(3) << s("floor_no_taken");
    }

    void theFloorNumberIsAtLeastOneAndFree()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, kept);
        QFETCH(QString, told);
        ScriptedHost host;
        RecordingDialogs dialogs;
        host.answers[textSheet] << typed;
        // The other floor ends at table 40 and this one starts at 41, so their tables do not meet
        // and only the number can be refused.
        BranchFloor floor = BranchFloor::defaultFloor(s("B1"));
        floor.id = s("F3");
        floor.floorNo = 3;
        floor.startTableNo = 41;
        BranchFloor other = BranchFloor::defaultFloor(s("B1"));
        other.id = s("F2");
        other.floorNo = 2;
        other.endTableNo = 40;
        FloorDetailModel model;
        model.setFloor(floor, {other});
        QVERIFY(await(model.changeFloorNo()));
        QCOMPARE(host.lastOf(textSheet).value(s("text")).toString(), s("3"));
        QCOMPARE(model.floor().floorNo, kept);
        QCOMPARE(dialogs.infos, told.isEmpty() ? QStringList() : QStringList{Lang::get(told)});
        // A changed number stays in the sheet's copy; no request goes out until the floor is
        // saved.
        QCOMPARE(service->count(), 0);
    }

    // Edits the same floor twice, first with a save that fails and then with one that succeeds.
    // The list may change only after the second, and then by a single changed row.
    void aFloorSheetChangesOnlyACopyUntilItsSaveSucceeds()
    {
        setStoredFloors(s("B1"), {{1, 1, 20}, {2, 21, 40}});
        BranchWidgetModel editor;
        QVERIFY(open(editor, s("B1")));
        FloorsSheetModel sheet;
        sheet.setFloors(*editor.branch().floors, editor.branch());
        // Watches the row model throughout and fails the test if its signals and its contents ever
        // disagree.
        QAbstractItemModelTester tester(sheet.rowList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy rowChanged(sheet.rowList(), &QAbstractItemModel::dataChanged);

        ScriptedHost host;
        RecordingDialogs dialogs;
        // The range sheet answers: one overlapping floor 2 (refused), then a free range.
        host.answers[FloorSheets::rangeSheet] << s("15:30") << s("1:15");
        // Captured by reference, so the same drive function takes the failing way in the first
        // round and the succeeding way in the second.
        bool saveFails = true;
        host.drive = [&](const QString &, QObject *model, int id) {
            auto *floor = qobject_cast<FloorDetailModel *>(model);
            QVERIFY(floor);
            // 15 to 30 runs into floor 2, which starts at table 21, so the range stays 1-20 and a
            // message names floor 2. The second answer, 1 to 15, is free and is taken.
            QVERIFY(await(floor->changeRange()));
            QCOMPARE(floor->rangeText(), s("1-20"));
            QVERIFY(await(floor->changeRange()));
            QCOMPARE(floor->rangeText(), s("1-15"));
            if (saveFails) {
                // A reply without the floor is a failure: the sheet stays, then is dismissed.
                service->script("PUT", s("branch/floor"), FakeReply::envelope());
                // save() tells at once whether a request was started; whether the service accepted
                // it is known only later, from saved().
                QVERIFY(floor->save());
                QVERIFY(QTest::qWaitFor([&] { return !floor->busy(); }));
                QVERIFY(!floor->saved());
                OverlayBridge::instance()->answer(id, QString());
                return;
            }
            // No dismissal follows in this branch: after a successful save the model's finished
            // signal closes the sheet through the Relay.
            QVERIFY(floor->save());
            QVERIFY(QTest::qWaitFor([&] { return !floor->busy(); }));
            QVERIFY(floor->saved());
        };
        QVERIFY(await(sheet.editFloor(s("B1-X1"))));
        QCOMPARE(dialogs.infos.size(), 1);
        QCOMPARE(dialogs.infos.first(), Lang::getDynamic(s("floor_ranges_overlap"), s("2")));
        QCOMPARE(sheet.floors().first().endTableNo, 20);

        saveFails = false;
        // The first round has used up both answers, so they are queued again for the second.
        host.answers[FloorSheets::rangeSheet] << s("15:30") << s("1:15");
        QVERIFY(await(sheet.editFloor(s("B1-X1"))));
        QCOMPARE(sheet.floors().first().endTableNo, 15);
        // The floor's row changed in place.
        QCOMPARE(sheet.rowList()->get(0).value(s("range")).toString(), s("1-15"));
        // One signal over both rounds, which also shows that the failed save did not touch the
        // row.
        QCOMPARE(rowChanged.size(), 1);
        QCOMPARE(lastBody(*service, "PUT", s("branch/floor")).value(s("id")).toString(), s("B1-X1"));
    }

    // Tries to add a floor twice, once to a branch whose tables are taken and once to a branch
    // without floors. Only the second attempt may send anything, and it has to be a POST.
    void aFloorWithoutAnIdIsCreated()
    {
        BranchWidgetModel editor;
        QVERIFY(open(editor, s("B1")));
        FloorsSheetModel sheet;
        sheet.setFloors(*editor.branch().floors, editor.branch());
        ScriptedHost host;
        // Serves both attempts. When save() refuses, no request is under way, so there is nothing
        // to wait for and the sheet is dismissed by hand.
        host.drive = [&](const QString &, QObject *model, int id) {
            auto *floor = qobject_cast<FloorDetailModel *>(model);
            QVERIFY(floor);
            QVERIFY(!floor->canDelete());
            // A refused floor leaves the sheet open: it is dismissed.
            if (floor->save())
                QVERIFY(QTest::qWaitFor([&] { return !floor->busy(); }));
            if (!floor->saved())
                OverlayBridge::instance()->answer(id, QString());
        };
        // The demo's B1 holds tables 1 to 20: the new floor's 1 to 99 would overlap.
        RecordingDialogs dialogs;
        QVERIFY(await(sheet.newFloor()));
        QCOMPARE(countOf(*service, "POST", s("branch/floor")), 0);
        QCOMPARE(dialogs.infos.size(), 1);

        // Changes only what the service holds, so a second editor has to load the branch before
        // the sheet is given its floors.
        setStoredFloors(s("B1"), {});
        BranchWidgetModel empty;
        QVERIFY(open(empty, s("B1")));
        // The floors are optional in a branch; a missing list is handed on as an empty one.
        sheet.setFloors(empty.branch().floors.value_or(QList<BranchFloor>()), empty.branch());
        QVERIFY(await(sheet.newFloor()));
        QCOMPARE(countOf(*service, "POST", s("branch/floor")), 1);
        QCOMPARE(countOf(*service, "PUT", s("branch/floor")), 0);
        QCOMPARE(sheet.count(), 1);
        QVERIFY(!sheet.floors().first().id.isEmpty());
    }

    // Only a plain number is taken: 1,500 is refused for its comma although it could be read as a
    // price, and -5 gets a message of its own.
    void thePriceSheetOffersAPlainNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("told");
        QTest::newRow("plain") << s("1500") << true << QString();
        QTest::newRow("grouped") << s("1,500") << false << s("price_not_a_number");
        QTest::newRow("negative") << s("-5") << false << s("price_negative");
        QTest::newRow("letters") << s("12a") << false << s("price_not_a_number");
    }

    void thePriceSheetOffersAPlainNumber()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        QFETCH(QString, told);
        ScriptedHost host;
        RecordingDialogs dialogs;
        host.answers[textSheet] << typed;
        BranchWidgetModel model;
        QVERIFY(open(model, s("B2")));
        QCOMPARE(model.branch().basePrice, 4000.0);
        // Compared as an optional, so a task that did not finish is told apart from one that ended
        // with false.
        QCOMPARE(await(model.changePrice(Branch::Field::basePrice)), std::optional<bool>(sent));
        QTRY_VERIFY(!model.busy());
        // The sheet starts with the stored price without grouping or decimals, a form that the
        // same sheet would accept back unchanged.
        QCOMPARE(host.lastOf(textSheet).value(s("text")).toString(), s("4000"));
        QCOMPARE(countOf(*service, "PUT", s("branch")), sent ? 1 : 0);
        QCOMPARE(dialogs.infos, told.isEmpty() ? QStringList() : QStringList{Lang::get(told)});
        QCOMPARE(model.branch().basePrice, sent ? 1500.0 : 4000.0);
    }

    // Four answers that must be ignored: nothing at all, coordinates as text, a map without
    // longitude, and a latitude of 147.9, which lies beyond 90 degrees.
    void theLocationTakesOnlyAPoint_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::newRow("none") << QVariant();
        QTest::newRow("text") << QVariant(s("47.9,106.9"));
        QTest::newRow("no longitude") << QVariant(QVariantMap{{s("latitude"), 47.9}});
        QTest::newRow("out of range") << QVariant(QVariantMap{{s("latitude"), 147.9}, {s("longitude"), 106.9}});
    }

    void theLocationTakesOnlyAPoint()
    {
        QFETCH(QVariant, answer);
        BranchWidgetModel model;
        QVERIFY(open(model, s("B1")));
        QVERIFY(model.locationSet());
        model.locationChosen(answer);
        // Gives a wrong update 50 ms to appear before the PUT requests are counted.
        QTest::qWait(50);
        QCOMPARE(countOf(*service, "PUT", s("branch")), 0);
    }

    // Opens the actions sheet twice and answers the deletion with no, then with yes. The editor
    // may close only after the second, and it has to answer "refresh" so that its opener reads the
    // list again.
    void deletingTheBranchClosesTheEditor()
    {
        ScriptedHost host;
        RecordingDialogs dialogs;
        RecordingNavigator navigator;
        // With no restaurants in DataProvider, the M1 expected in the route's arguments has to
        // come from the branch itself.
        DataProvider::instance()->setMasters({});
        BranchWidgetModel model;
        QVERIFY(open(model, s("B1")));
        QSignalSpy closed(&model, &BranchWidgetModel::closeRequested);
        int step = 0;
        host.drive = [&](const QString &, QObject *sheetModel, int id) {
            auto *more = qobject_cast<BranchMoreModel *>(sheetModel);
            QVERIFY(more);
            more->openProducts();
            // Set just before removeBranch() asks its question: the first opening answers no,
            // later ones yes.
            dialogs.yesNoAnswers = {step++ == 0 ? DialogAnswer::no : DialogAnswer::yes};
            const bool deleted = await(more->removeBranch()).value_or(false);
            // Only a refused deletion has to be dismissed here; after a real one the sheet's model
            // finishes and the Relay passes that on to the bridge.
            if (!deleted)
                OverlayBridge::instance()->answer(id, QString());
        };
        QVERIFY(await(model.showMore()));
        QCOMPARE(closed.size(), 0);
        QCOMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.first().route, Routes::products);
        QCOMPARE(navigator.opened.first().arguments.value(s("masterId")).toString(), s("M1"));
        QCOMPARE(navigator.opened.first().arguments.value(s("branchId")).toString(), s("B1"));
        QCOMPARE(dialogs.questions.first(), Lang::getDynamic(s("are_you_remove_branch"), s("ТӨВ САЛБАР")));

        QVERIFY(await(model.showMore()));
        // One deletion over both openings, so the refused one sent nothing.
        QCOMPARE(countOf(*service, "DELETE", s("branch")), 1);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.first().first().toString(), s("refresh"));
    }
};

// Creates a QGuiApplication or QApplication when the program is linked with those modules, and a
// plain core application otherwise. The include below is needed for the Q_OBJECT class defined in
// this .cpp.
QTEST_MAIN(TestBranchEditor)
#include "tst_branchEditor.moc"
