/*
 * Exercises how an appearance record saves itself through a fake service, and how it recovers when
 * the service refuses. Each test seeds a record from the service's stored master, which also fills
 * DataProvider, so the record and the shared copy start equal. A change then goes through a save
 * task, and the test compares the PUT requests sent with the values left in memory. Refusals and
 * dialog answers must be scripted before the task starts, because the task consumes them while it
 * runs.
 */
#include "dataProvider.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "menuLookRecord.h"
#include "menuSketches.h"
#include "overlayBridge.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QtTest>

using TestSupport::await;

namespace {
// Decodes as UTF-8 because some literals are Cyrillic and would come out garbled if read as
// Latin-1.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Filters by method because requestsTo selects by path alone. The size of the result shows how
// many saves were sent, so an unexpected extra save fails a test just as a missing one does.
QList<RecordedRequest> masterPuts(FakeMainService &service)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : service.requestsTo(s("master")))
        if (r.method == "PUT")
            out << r;
    return out;
}

// Closes the loading overlay at once, as nobody watches it here.
class ClosingOverlays : public QObject
{
public:
    ClosingOverlays()
    {
        auto *bridge = OverlayBridge::instance();
        // Using this as the context object ties the connection to the helper's lifetime: resetting
        // the helper in cleanup also stops the automatic answers.
        connect(bridge, &OverlayBridge::openRequested, this, [bridge](int id) {
            // The answer is queued, so it runs from the event loop after the code that emitted
            // openRequested has returned, not in the middle of opening the overlay.
            QMetaObject::invokeMethod(bridge, [bridge, id] { bridge->answer(id, QString()); }, Qt::QueuedConnection);
        });
    }
};
} // namespace

// The appearance record's one save rule against the demo service: the sliders' live saves, the
// asked colour and layout saves, what each sends and what a refusal puts back.
class TestMenuLookSaves : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    std::unique_ptr<ClosingOverlays> overlays;
    // Recreated for every test, so the recorded questions and infos start empty and can be
    // compared with exact counts.
    std::unique_ptr<TestSupport::RecordingDialogs> dialogs;

    // Besides returning the parsed master, this makes it the only entry in DataProvider, which
    // heldMaster reads later. If the JSON cannot be parsed, the result is a default Master and
    // DataProvider stays as it was.
    Master storedMaster()
    {
        const auto read = Master::fromJson(service->collection(s("masters")).first().toObject());
        if (!read)
            return Master();
        DataProvider::instance()->setMasters({*read});
        return *read;
    }
    // Reads the service's collection anew on each call, so after a save it shows what the service
    // kept, independent of what the program holds in memory.
    QJsonObject storedJson() { return service->collection(s("masters")).first().toObject(); }
    // The program's shared copy, as opposed to the record's own. value(0) gives a default Master
    // when the list is empty, where first() would assert.
    Master heldMaster() const { return DataProvider::instance()->masters().value(0); }
    // Has to be called before the save it should affect. The slider test looks for this same text
    // in the dialog shown to the user.
    void refuseSaves() { service->script("PUT", s("master"), FakeReply::failure(s("Хадгалж чадсангүй."))); }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // The demo masters must be in place before a test calls storedMaster, and both helpers must
    // exist before a save can open an overlay or a dialog.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        loadingTimings().closeDelayMs = 10;
        overlays = std::make_unique<ClosingOverlays>();
        dialogs = std::make_unique<TestSupport::RecordingDialogs>();
    }

    // Releases the helpers in reverse order of creation. Qt Test also calls this after a failed
    // check, so nothing recorded leaks into the next test.
    void cleanup()
    {
        dialogs.reset();
        overlays.reset();
    }

    // Four fields with two outcomes each make eight rows; the field name serves as map key, query
    // value and JSON key alike.
    void aSliderMovesWithoutSendingAndSavesOnceWhenLetGo_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("refused");
        for (const char *field : {"productPadding", "productRadius", "groupPadding", "groupRadius"}) {
            QTest::addRow("%s stored", field) << s(field) << false;
            QTest::addRow("%s refused: the starting value comes back and is told", field) << s(field) << true;
        }
    }

    // Follows one drag from 8 through 10 to 12. The moves alone change the record and
    // DataProvider; letting go sends a single PUT. A stored save leaves 12 everywhere, a refused
    // one brings 8 back in memory while the service never left 8.
    void aSliderMovesWithoutSendingAndSavesOnceWhenLetGo()
    {
        QFETCH(QString, field);
        QFETCH(bool, refused);
        MenuLookRecord record;
        record.setMaster(storedMaster());
        // Taken before the first move: afterwards the record already holds the dragged value, so
        // saveNumber must be handed the value to restore.
        const double former = record.number(field);
        QCOMPARE(former, 8.0);
        if (refused)
            refuseSaves();

        record.moveNumber(field, 10);
        record.moveNumber(field, 12);
        QCOMPARE(record.number(field), 12.0);
        QCOMPARE(heldMaster().toMap().value(field).toDouble(), 12.0);
        QVERIFY(masterPuts(*service).isEmpty());

        const auto saved = await(record.saveNumber(field, 12, former));
        QVERIFY(saved);
        QCOMPARE(*saved, !refused);
        const QList<RecordedRequest> puts = masterPuts(*service);
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().queryValue(s("field")), field);
        const QJsonObject body = puts.first().json().toObject();
        // The body carries the whole master, not just the changed field; the query's field value
        // tells which one the save is about.
        QCOMPARE(body.keys().size(), Master::mapKeys().size());
        QVERIFY(body.value(field).isDouble());
        QCOMPARE(body.value(field).toDouble(), 12.0);
        QCOMPARE(body.value(s("name")).toString(), storedJson().value(s("name")).toString());

        const double shown = refused ? former : 12.0;
        QCOMPARE(record.number(field), shown);
        QCOMPARE(heldMaster().toMap().value(field).toDouble(), shown);
        QCOMPARE(storedJson().value(field).toDouble(), refused ? 8.0 : 12.0);
        if (refused) {
            // Waits with the event loop running, since the message need not be recorded yet when
            // the save task finishes.
            QTRY_COMPARE(dialogs->infos.size(), 1);
            QVERIFY(dialogs->infos.first().contains(s("Хадгалж чадсангүй.")));
            QVERIFY(dialogs->infos.first().contains(Lang::get(s("appearance_not_saved"))));
        } else {
            QVERIFY(dialogs->infos.isEmpty());
        }
    }

    // A refusal may only undo the value it was about. The save of 20 started from 8, but the
    // slider has since moved to 24, so putting 8 back would discard the newer move.
    void aRefusedSliderSaveKeepsALaterMove()
    {
        MenuLookRecord record;
        record.setMaster(storedMaster());
        refuseSaves();
        // The task is kept and awaited later, so that the move to 24 falls between the start of
        // the save and its refusal.
        auto saving = record.saveNumber(Master::Field::groupRadius, 20, 8);
        record.moveNumber(Master::Field::groupRadius, 24);
        const auto saved = await(std::move(saving));
        QVERIFY(saved);
        QVERIFY(!*saved);
        QCOMPARE(record.groupRadius(), 24.0);
    }

    // Because each save sends the whole master, the product radius of 14 that was only moved goes
    // out together with the saved group padding of 6.
    void anUnsavedValueTravelsWithTheNextSave()
    {
        MenuLookRecord record;
        record.setMaster(storedMaster());
        record.moveNumber(Master::Field::productRadius, 14);
        // await returns an optional, so this checks only that the task finished, not that it
        // reported success.
        QVERIFY(await(record.saveNumber(Master::Field::groupPadding, 6, 8)));
        const QJsonObject body = masterPuts(*service).value(0).json().toObject();
        QCOMPARE(body.value(s("productRadius")).toDouble(), 14.0);
        QCOMPARE(body.value(s("groupPadding")).toDouble(), 6.0);
    }

    // Numbers above 16 are cut to 16, here 20 and 18, in the record alone: opening the chooser
    // must not cause a save.
    void theProductChooserShowsLargeNumbersAsSixteen()
    {
        Master master = storedMaster();
        master.productRadius = 20;
        master.productPadding = 18;
        MenuLookRecord record;
        record.setMaster(master);
        record.clampProductNumbers();
        QCOMPARE(record.productRadius(), 16.0);
        QCOMPARE(record.productPadding(), 16.0);
        QVERIFY(masterPuts(*service).isEmpty());
    }

    // Five rows for each of four colours. The picked #123456 differs from all the stored values,
    // so only the first row of each group can skip the question.
    void aColourIsAskedForAndSaved_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("kept");
        const struct { const char *field, *question, *stored; } rows[] = {
            {"defaultColor", "change_primary_color", "#f4841a"},
            {"backgroundColor", "change_background_color", "#f7f8fa"},
            {"textColor", "change_text_color", "#00394d"},
            {"groupIconColor", "change_icon_color", "#00394d"},
        };
        for (const auto &row : rows) {
            // The scripted answer is yes on purpose: if the question were asked after all, it
            // would lead to a save and the row would fail.
            QTest::addRow("%s: the stored colour asks nothing", row.field)
                << s(row.field) << s(row.question) << s(row.stored) << int(DialogAnswer::yes) << false << false << s(row.stored);
            QTest::addRow("%s: no", row.field)
                << s(row.field) << s(row.question) << s("#123456") << int(DialogAnswer::no) << false << true << s(row.stored);
            QTest::addRow("%s: closed", row.field)
                << s(row.field) << s(row.question) << s("#123456") << int(DialogAnswer::none) << false << true << s(row.stored);
            QTest::addRow("%s: yes and stored", row.field)
                << s(row.field) << s(row.question) << s("#123456") << int(DialogAnswer::yes) << false << true << s("#123456");
            QTest::addRow("%s: yes and refused", row.field)
                << s(row.field) << s(row.question) << s("#123456") << int(DialogAnswer::yes) << true << true << s(row.stored);
        }
    }

    void aColourIsAskedForAndSaved()
    {
        QFETCH(QString, field);
        QFETCH(QString, question);
        QFETCH(QString, picked);
        QFETCH(int, answer);
        QFETCH(bool, refused);
        QFETCH(bool, asked);
        QFETCH(QString, kept);
        MenuLookRecord record;
        record.setMaster(storedMaster());
        dialogs->yesNoAnswers = {DialogAnswer(answer)};
        if (refused)
            refuseSaves();
        const auto done = await(record.chooseColourTask(field, QColor(picked)));
        QVERIFY(done);
        QCOMPARE(dialogs->questions.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY(dialogs->questions.first().contains(Lang::get(question)));
        // A refused save still counts as sent: with yes and refused there is one PUT carrying
        // #123456, yet the stored colour is what remains in memory.
        const bool sent = asked && answer == int(DialogAnswer::yes);
        const QList<RecordedRequest> puts = masterPuts(*service);
        QCOMPARE(puts.size(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(puts.first().queryValue(s("field")), field);
            QCOMPARE(puts.first().json().toObject().value(field).toString(), s("#123456"));
        }
        QCOMPARE(record.colour(field), kept);
        QCOMPARE(heldMaster().toMap().value(field).toString(), kept);
    }

    // Colours are compared as text, not as QColor values. "#00394D" and "#00394d" are the same
    // colour, but the question is still asked and the lower-case form replaces the stored one.
    void anUpperCaseColourDiffersFromTheSamePickedColour()
    {
        Master master = storedMaster();
        master.textColor = s("#00394D");
        MenuLookRecord record;
        record.setMaster(master);
        dialogs->yesNoAnswers = {DialogAnswer::yes};
        QVERIFY(await(record.chooseColourTask(Master::Field::textColor, QColor(s("#00394d")))));
        QCOMPARE(dialogs->questions.size(), 1);
        QCOMPARE(record.textColor(), s("#00394d"));
    }

    // With no stored colour the picker starts at opaque #00394d. Accepting that start unchanged
    // still asks, because it differs from the empty stored text.
    void anEmptyColourStartsTheWheelAtDarkTeal()
    {
        Master master = storedMaster();
        master.groupIconColor.clear();
        MenuLookRecord record;
        record.setMaster(master);
        QCOMPARE(record.pickerStart(Master::Field::groupIconColor), QColor::fromRgba(0xFF00394Du));
        dialogs->yesNoAnswers = {DialogAnswer::no};
        QVERIFY(await(record.chooseColourTask(Master::Field::groupIconColor, record.pickerStart(Master::Field::groupIconColor))));
        QCOMPARE(dialogs->questions.size(), 1);
    }

    void aProductLayoutIsAskedForAndSaved_data()
    {
        QTest::addColumn<QString>("groupId");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the restaurant") << QString() << false;
        QTest::newRow("the restaurant, refused: the former layout comes back") << QString() << true;
        QTest::newRow("one group") << s("G2") << false;
        QTest::newRow("one group, refused") << s("G2") << true;
    }

    // Tile 0 stands for r2W1H1 and tile 5 for r3W1H1. An empty group id addresses the restaurant's
    // layout, any other id that group's own.
    void aProductLayoutIsAskedForAndSaved()
    {
        QFETCH(QString, groupId);
        QFETCH(bool, refused);
        MenuLookRecord record;
        record.setMaster(storedMaster());
        QCOMPARE(record.master().productModel, MenuModel::r2W1H1);
        QCOMPARE(record.selectedProductTile(groupId), 0);
        dialogs->yesNoAnswers = {DialogAnswer::yes};
        if (refused)
            refuseSaves();
        const QString groupName = groupId.isEmpty() ? QString() : s("Бургер");
        const auto saved = await(record.chooseProductLayoutTask(5, groupId, groupName));
        QVERIFY(saved);
        QCOMPARE(*saved, !refused);

        QCOMPARE(dialogs->questions.size(), 1);
        QVERIFY(dialogs->questions.first().contains(Lang::get(s("are_you_change_product_models"))));
        // The question opens with the group's name in capitals; for the restaurant the name passed
        // is empty.
        QCOMPARE(dialogs->questions.first().startsWith(s("БУРГЕР")), !groupId.isEmpty());
        const QList<RecordedRequest> puts = masterPuts(*service);
        QCOMPARE(puts.size(), 1);
        // The two roads differ in the field named by the query, while the body puts the new layout
        // under productModel in both, with groupId telling whose it is.
        QCOMPARE(puts.first().queryValue(s("field")), groupId.isEmpty() ? s("productModel") : s("productGroupModel"));
        const QJsonObject body = puts.first().json().toObject();
        QCOMPARE(body.value(s("productModel")).toInt(), int(MenuModel::r3W1H1));
        QCOMPARE(body.value(s("groupId")).toString(), groupId);

        // A group's own layout never takes the restaurant's place in memory.
        const MenuModel restaurant = groupId.isEmpty() && !refused ? MenuModel::r3W1H1 : MenuModel::r2W1H1;
        QCOMPARE(record.master().productModel, restaurant);
        QCOMPARE(heldMaster().productModel, restaurant);
        // After a stored save for G2, asking for G2 gives tile 5 while the restaurant stays at 0;
        // after a refusal both give 0.
        QCOMPARE(record.selectedProductTile(groupId), refused ? 0 : 5);
        QCOMPARE(record.selectedProductTile(QString()), groupId.isEmpty() && !refused ? 5 : 0);
    }

    // The yes is scripted so that a question asked by mistake would end in a PUT; the info text
    // must be the only effect.
    void theMixedLayoutIsOnlyComingSoon()
    {
        MenuLookRecord record;
        record.setMaster(storedMaster());
        dialogs->yesNoAnswers = {DialogAnswer::yes};
        QVERIFY(await(record.chooseProductLayoutTask(MenuSketches::dynamicTile, QString(), QString())));
        QCOMPARE(dialogs->infos, QStringList{s("Coming soon ...")});
        QVERIFY(dialogs->questions.isEmpty());
        QVERIFY(masterPuts(*service).isEmpty());
    }

    void aGroupLayoutIsAskedForAndSaved_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("kept");
        QTest::newRow("yes") << int(DialogAnswer::yes) << false << int(MenuGroupModel::fab);
        QTest::newRow("yes, refused") << int(DialogAnswer::yes) << true << int(MenuGroupModel::gridText);
        QTest::newRow("no") << int(DialogAnswer::no) << false << int(MenuGroupModel::gridText);
        QTest::newRow("closed") << int(DialogAnswer::none) << false << int(MenuGroupModel::gridText);
    }

    // Choosing tile 5 means fab. Only a yes sends anything, and only a yes the service accepts
    // changes the record and DataProvider; the other three rows keep gridText.
    void aGroupLayoutIsAskedForAndSaved()
    {
        QFETCH(int, answer);
        QFETCH(bool, refused);
        QFETCH(int, kept);
        MenuLookRecord record;
        record.setMaster(storedMaster());
        dialogs->yesNoAnswers = {DialogAnswer(answer)};
        if (refused)
            refuseSaves();
        QVERIFY(await(record.chooseGroupLayoutTask(5)));
        QCOMPARE(dialogs->questions.size(), 1);
        QVERIFY(dialogs->questions.first().startsWith(record.name().toUpper()));
        const QList<RecordedRequest> puts = masterPuts(*service);
        // Counts the refused row too, as the refusal is the reply to a request that was sent.
        QCOMPARE(puts.size(), answer == int(DialogAnswer::yes) ? 1 : 0);
        if (!puts.isEmpty()) {
            QCOMPARE(puts.first().queryValue(s("field")), s("groupModel"));
            QCOMPARE(puts.first().json().toObject().value(s("groupModel")).toInt(), int(MenuGroupModel::fab));
        }
        QCOMPARE(record.groupModelIndex(), kept);
        QCOMPARE(int(heldMaster().groupModel), kept);
    }
};

// A core application is enough: the tests need an event loop for tasks and queued answers but
// create no windows, and QColor works without a GUI application.
QTEST_GUILESS_MAIN(TestMenuLookSaves)
#include "tst_menuLookSaves.moc"
