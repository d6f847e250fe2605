/*
 * Exercises VatInfoSheetModel without a window, with the fake service answering its requests. A
 * test builds the model from the stored restaurant, switches VAT or types a register number, and
 * then compares the recorded requests, the model's own values and the restaurant held by
 * DataProvider, which must agree after a save and go back after a refusal. Scripted replies have
 * to be set before the call that sends the request. Typing only starts the work: the look-up and
 * the save finish later, so the tests wait on the model's signals or its busy state before they
 * compare.
 */
#include "converters.h"
#include "dataProvider.h"
#include "demoOrders.h"
#include "demoRestaurantSettings.h"
#include "fakeMainService.h"
#include "loadingOverlay.h"
#include "overlayBridge.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "vatInfoSheet.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Keeps the requests to a path that used one method, in the order recorded, so first() is the
// earliest. Saves are told from other traffic on the same path by their PUT.
QList<RecordedRequest> calls(FakeMainService &service, const QByteArray &method, const QString &path)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : service.requestsTo(path))
        if (r.method == method)
            out << r;
    return out;
}

// Closes every overlay (the loading overlay) at once with no answer, as a window's user would
// close a failure's message.
class ClosingOverlays : public QObject
{
public:
    ClosingOverlays()
    {
        auto *bridge = OverlayBridge::instance();
        // With this object as the context the connection ends when it is destroyed, so resetting
        // overlays in cleanup is enough to stop the answering.
        connect(bridge, &OverlayBridge::openRequested, this, [bridge](int id) {
            // Queued, so the answer is given on a later turn of the event loop, after the code
            // that asked for the overlay has returned. A direct answer would close the overlay
            // while it was still being opened.
            QMetaObject::invokeMethod(bridge, [bridge, id] { bridge->answer(id, QString()); }, Qt::QueuedConnection);
        });
    }
};
} // namespace

// The VAT sheet against the demo service: the switch and the taxpayer saves with their field
// names, the register numbers' masks, the look-up's outcomes and late replies, and refusals.
class TestVatInfoSheet : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    // Made anew for each test, since overlays must be answered for as long as a model may open
    // one.
    std::unique_ptr<ClosingOverlays> overlays;

    // Reads the first stored restaurant and also makes it the only one DataProvider holds, so a
    // test can later see through heldMaster whether a save was passed on or taken back. If the
    // JSON cannot be read it returns an empty Master and leaves the held list as it was.
    Master storedMaster()
    {
        const auto read = Master::fromJson(service->collection(s("masters")).first().toObject());
        if (!read)
            return Master();
        DataProvider::instance()->setMasters({*read});
        return *read;
    }

    // value(0) gives a default Master when the list is empty, where at(0) or first() would stop
    // the program.
    Master heldMaster() const { return DataProvider::instance()->masters().value(0); }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        // init runs before each data row, not only before each function. The tests compare
        // requests with fixed counts, such as one PUT, so nothing recorded, scripted or saved may
        // carry over from the row before.
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoRestaurantSettings::install(*service);
        loadingTimings().closeDelayMs = 10;
        overlays = std::make_unique<ClosingOverlays>();
    }

    void cleanup() { overlays.reset(); }

    void theSwitchSavesGiveVat_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("saved") << false;
        QTest::newRow("refused: the previous value comes back") << true;
    }

    // The switch goes from true to false, so the refused flag is also the value expected
    // afterwards. A successful save leaves false in the model, the held restaurant and the
    // service; a refused one leaves true in all three.
    void theSwitchSavesGiveVat()
    {
        QFETCH(bool, refused);
        if (refused)
            service->script("PUT", s("master"), FakeReply::failure(s("Хадгалж чадсангүй.")));
        VatInfoSheetModel model(storedMaster());
        // The stored restaurant must start with VAT on, or switching it off would be no change to
        // save.
        QVERIFY(model.giveVat());
        QVERIFY(await(model.setGiveVatTask(false)));
        const QList<RecordedRequest> puts = calls(*service, "PUT", s("master"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().queryValue(s("field")), s("giveVat"));
        // Compared as a JSON value, because toBool() would also give false for a field that was
        // not sent.
        QCOMPARE(puts.first().json().toObject().value(s("giveVat")), QJsonValue(false));
        QCOMPARE(model.giveVat(), refused);
        QCOMPARE(heldMaster().giveVat, refused);
        QCOMPARE(service->collection(s("masters")).first().toObject().value(s("giveVat")).toBool(), refused);
    }

    // A restaurant just made has no taxpayer yet: its sheet starts empty, and switching VAT on
    // sends no taxpayer of another restaurant.
    void aNewRestaurantStartsWithoutTaxpayer()
    {
        Master form;
        form.businessName = s("Шинэ ресторан");
        // await gives an optional; the default MyResult takes its place when there is no reply, so
        // the checks below never read an empty one.
        const MyResult made = await(form.requestCreate()).value_or(MyResult());
        QVERIFY(made.status);
        const std::optional<Master> created = dataToMaster(made);
        QVERIFY(created);
        // The restaurant is also read back from the list, so both the reply to the creation and
        // the stored copy are checked for a taxpayer.
        const MyResult listed = await(Master::requestMasters()).value_or(MyResult());
        const std::optional<QList<Master>> masters = dataToMasters(listed);
        QVERIFY(masters);
        Master held;
        for (const Master &m : *masters)
            if (m.id == created->id)
                held = m;
        // Without this check a restaurant missing from the list would leave held at its defaults,
        // and the loop below would pass on an empty object.
        QCOMPARE(held.id, created->id);
        for (const Master &m : {*created, held}) {
            QVERIFY(!m.giveVat);
            QCOMPARE(m.entityCode, QString());
            QCOMPARE(m.entityName, QString());
            QVERIFY(!m.isVatPayer);
            QVERIFY(!m.isCityPayer);
        }
        // The demo restaurant with its own taxpayer is held beside the new one, so taking the
        // taxpayer from the wrong entry would show in the request below.
        DataProvider::instance()->setMasters(*masters);

        VatInfoSheetModel model(held);
        QCOMPARE(model.companyText(), QString());
        QCOMPARE(model.entityName(), QString());
        QVERIFY(await(model.setGiveVatTask(true)));
        QVERIFY(model.giveVat());
        const QList<RecordedRequest> puts = calls(*service, "PUT", s("master"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().queryValue(s("field")), s("giveVat"));
        const QJsonObject sent = puts.first().json().toObject();
        QCOMPARE(sent.value(s("id")).toString(), created->id);
        // toString() gives an empty string for an absent field too, so the taxpayer may be sent
        // empty or left out.
        QCOMPARE(sent.value(s("entityCode")).toString(), QString());
        QCOMPARE(sent.value(s("entityName")).toString(), QString());
        QCOMPARE(model.companyText(), QString());
        QCOMPARE(model.entityName(), QString());
    }

    void aCompleteNumberIsLookedUpAndSaved_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("name");
        // Type 0 is a company, whose number is seven digits: the dash and the space are dropped
        // from 60-79 869, leaving 6079869.
        QTest::newRow("company") << 0 << "60-79 869" << DemoRestaurantSettings::companyRegister
                                 << DemoRestaurantSettings::companyName;
        // An individual's number is two letters and eight digits. Both rows must end in the same
        // register, so the case typed makes no difference.
        QTest::newRow("individual, Ө typed in lower case") << 1 << "өа01234567" << DemoRestaurantSettings::individualRegister
                                                           << DemoRestaurantSettings::individualName;
        QTest::newRow("individual, capital Ө") << 1 << "ӨА01234567" << DemoRestaurantSettings::individualRegister
                                               << DemoRestaurantSettings::individualName;
    }

    void aCompleteNumberIsLookedUpAndSaved()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, name);
        VatInfoSheetModel model(storedMaster());
        // The stored taxpayer is a company, so its number fills the company field and the
        // individual one is empty. That is what makes the emptied field at the end of the test a
        // real change.
        QCOMPARE(model.companyText(), s("5317878"));
        QVERIFY(model.individualText().isEmpty());
        model.chooseType(type);
        QCOMPARE(model.entityTypeIndex(), type);
        // Choosing a type only changes which field is edited; a save waits for a complete number
        // that has been found.
        QVERIFY(calls(*service, "PUT", s("master")).isEmpty());
        QSignalSpy saved(&model, &VatInfoSheetModel::saved);
        model.edit(typed);
        QCOMPARE(type == 1 ? model.individualText() : model.companyText(), kept);
        // The edit sets off two requests in turn, first the look-up and then the save; saved comes
        // after both and carries the field's name and whether the save succeeded.
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(saved.first().at(0).toString(), s("entityInfo"));
        QCOMPARE(saved.first().at(1).toBool(), true);
        // The look-up must be sent the masked number, not the text as typed with its dash, space
        // or small letters.
        QCOMPARE(service->requestsTo(s("merchant/info")).last().queryValue(s("regno")), kept);
        const QList<RecordedRequest> puts = calls(*service, "PUT", s("master"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().queryValue(s("field")), s("entityInfo"));
        const QJsonObject body = puts.first().json().toObject();
        QCOMPARE(body.value(s("entityType")).toInt(), type);
        QCOMPARE(body.value(s("entityCode")).toString(), kept);
        QCOMPARE(body.value(s("entityName")).toString(), name);
        // The taxpayer save also carries the VAT switch, which must keep its stored value and not
        // be turned off on the way.
        QCOMPARE(body.value(s("giveVat")), QJsonValue(true));
        QCOMPARE(model.entityName(), name);
        QCOMPARE(heldMaster().entityCode, kept);
        QCOMPARE(heldMaster().entityName, name);
        // The other type's field is emptied.
        QVERIFY((type == 1 ? model.companyText() : model.individualText()).isEmpty());
        QVERIFY(model.lookupError().isEmpty());
    }

    void registerMasks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("individual");
        QTest::newRow("upper-cased") << "уб12345678" << "УБ12345678";
        // Ө, Ү and Ё lie outside the Unicode range from А to Я, so a mask that tested only that
        // range would drop them. They get rows of their own here.
        QTest::newRow("Ө and Ү") << "ӨҮ12345678" << "ӨҮ12345678";
        QTest::newRow("Ё") << "ёж12345678" << "ЁЖ12345678";
        // The result is wholly empty, not 12345678: digits count only after the two Cyrillic
        // letters.
        QTest::newRow("latin letters dropped") << "AB12345678" << "";
        QTest::newRow("cut at ten") << "УБ1234567890" << "УБ12345678";
    }

    void registerMasks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, individual);
        QCOMPARE(VatInfoSheetModel::individualMasked(typed), individual);
        // The company mask does not depend on the row. Dropping the letter from 12a34567890 leaves
        // 1234567890, which is cut to the first seven digits.
        QCOMPARE(VatInfoSheetModel::companyMasked(s("12a34567890")), s("1234567"));
    }

    void lookUpOutcomes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("error");
        QTest::newRow("not found: nothing") << "notFound" << false;
        QTest::newRow("failed: an error, not 'not found'") << "failure" << true;
        QTest::newRow("server error status: an error") << "status" << true;
    }

    // In all three rows lookedUp is emitted once and nothing is saved; only the error text tells a
    // failed look-up from a number that is not registered. The notFound row scripts no reply and
    // relies on 1111111 being unknown to the demo data.
    void lookUpOutcomes()
    {
        QFETCH(QString, reply);
        QFETCH(bool, error);
        if (reply == QLatin1String("failure")) {
            service->script("GET", s("merchant/info"), FakeReply::failure(s("Регистр шалгах үйлчилгээ ажиллахгүй байна.")));
        } else if (reply == QLatin1String("status")) {
            service->script("GET", s("merchant/info"), FakeReply::raw(502, "Bad Gateway"));
        }
        VatInfoSheetModel model(storedMaster());
        QSignalSpy looked(&model, &VatInfoSheetModel::lookedUp);
        model.edit(s("1111111"));
        QTRY_COMPARE(looked.size(), 1);
        QCOMPARE(model.lookupError().isEmpty(), !error);
        QCOMPARE(model.companyText(), s("1111111"));
        // The field shows what was typed while the restaurant keeps its old code, since a number
        // that was not found must not replace the saved taxpayer.
        QCOMPARE(model.master().entityCode, s("5317878"));
        QVERIFY(calls(*service, "PUT", s("master")).isEmpty());
        // Typing again clears the message.
        model.edit(s("111111"));
        QVERIFY(model.lookupError().isEmpty());
    }

    // The first number's look-up answers slowly. Another complete number typed meanwhile is
    // looked up once it answered, and only its reply counts; a number shortened meanwhile drops
    // the reply.
    void aSlowReplyForAnEarlierNumberIsDropped_data()
    {
        QTest::addColumn<QString>("typedNext");
        QTest::addColumn<bool>("saves");
        QTest::newRow("another complete number") << DemoRestaurantSettings::companyRegister << true;
        QTest::newRow("the number shortened") << s("123456") << false;
    }

    void aSlowReplyForAnEarlierNumberIsDropped()
    {
        QFETCH(QString, typedNext);
        QFETCH(bool, saves);
        // The late reply is a successful one with a name of its own. If it were taken by mistake,
        // it would cause a save and the name would appear in the model, so both rows would fail.
        FakeReply slow = FakeReply::envelope(QJsonObject{{"found", true}, {"vatpayer", true}, {"citypayer", false},
                                                         {"name", s("Хуучин ХХК")}});
        // Long enough for the next number to be typed while the first look-up is still open.
        slow.delayMs = 400;
        service->script("GET", s("merchant/info"), slow);
        VatInfoSheetModel model(storedMaster());
        QSignalSpy looked(&model, &VatInfoSheetModel::lookedUp);
        QSignalSpy saved(&model, &VatInfoSheetModel::saved);
        model.edit(s("1234567"));
        QVERIFY(model.lookingUp());
        // The first request must have reached the service before the text changes; otherwise there
        // would be no late reply to drop.
        QTRY_COMPARE(service->requestsTo(s("merchant/info")).size(), 1);
        model.edit(typedNext);
        // Still true in both rows, even for the shortened number, because the first request has
        // not been answered yet.
        QVERIFY(model.lookingUp());
        QTRY_VERIFY_WITH_TIMEOUT(!model.lookingUp(), 5000);
        QTRY_VERIFY(!model.busy());
        // One signal in both rows, although the first row makes two look-ups: a reply that is
        // followed by another look-up is not announced.
        QCOMPARE(looked.size(), 1);
        QCOMPARE(saved.size(), saves ? 1 : 0);
        QCOMPARE(calls(*service, "PUT", s("master")).size(), saves ? 1 : 0);
        if (saves) {
            QCOMPARE(service->requestsTo(s("merchant/info")).size(), 2);
            QCOMPARE(service->requestsTo(s("merchant/info")).last().queryValue(s("regno")), typedNext);
            QCOMPARE(looked.first().at(0).toString(), typedNext);
            QCOMPARE(looked.first().at(1).toBool(), true);
            QCOMPARE(model.entityName(), DemoRestaurantSettings::companyName);
            QCOMPARE(model.master().entityCode, typedNext);
        } else {
            QCOMPARE(service->requestsTo(s("merchant/info")).size(), 1);
            // With 1234567 shortened to 123456 no second request is made. The signal names the
            // number that was looked up, with false because its reply was not used, and the stored
            // name and code stay.
            QCOMPARE(looked.first().at(0).toString(), s("1234567"));
            QCOMPARE(looked.first().at(1).toBool(), false);
            QCOMPARE(model.entityName(), s("Демо ХХК"));
            QCOMPARE(model.master().entityCode, s("5317878"));
        }
    }

    void aRefusedTaxpayerSaveRestoresThePreviousValues()
    {
        service->script("PUT", s("master"), FakeReply::failure(s("Хадгалж чадсангүй.")));
        VatInfoSheetModel model(storedMaster());
        QSignalSpy saved(&model, &VatInfoSheetModel::saved);
        model.chooseType(1);
        model.edit(DemoRestaurantSettings::individualRegister);
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(saved.first().at(1).toBool(), false);
        // The request did carry the new number, so the old values found below were put back after
        // the refusal and were not merely never changed.
        QCOMPARE(calls(*service, "PUT", s("master")).first().json().toObject().value(s("entityCode")).toString(),
                 DemoRestaurantSettings::individualRegister);
        // The values from before the save; the type chosen on the segment stays chosen.
        const Master &m = model.master();
        QCOMPARE(m.entityType, EntityType::individual);
        QCOMPARE(m.entityCode, s("5317878"));
        QCOMPARE(m.entityName, s("Демо ХХК"));
        QVERIFY(m.isVatPayer);
        QVERIFY(!m.isCityPayer);
        QCOMPARE(heldMaster().entityCode, s("5317878"));
        // The held restaurant keeps even its old type, since the choice on the segment belongs to
        // the sheet until a save succeeds.
        QCOMPARE(heldMaster().entityType, EntityType::organization);
        // The typed number stays in its field although the code went back to 5317878, so it can be
        // corrected or tried again without typing it anew.
        QCOMPARE(model.individualText(), DemoRestaurantSettings::individualRegister);
    }
};

// Only the model is tested, so an application object without a GUI is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestVatInfoSheet)
#include "tst_vatInfoSheet.moc"
