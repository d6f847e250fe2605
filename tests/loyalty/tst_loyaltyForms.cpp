/*
 * Exercises the coupon and discount models from outside: a test queues the answers a user would
 * give, calls a model's edit or choose method, waits until the model shows the answer, then saves
 * and reads the request the fake service recorded. The prompts, the fake service and the fixed
 * clock are set up by init and taken down by cleanup around each test function and data row, so no
 * queued answer carries over. An answer has to be queued before the call that asks for it, because
 * an empty queue answers as a dismissal. Replies come through the event loop, so results that
 * depend on a request are polled with the QTRY macros.
 */
#include "couponCardsModel.h"
#include "couponCreateModel.h"
#include "couponListModel.h"
#include "dataProvider.h"
#include "demoData.h"
#include "demoLoyalty.h"
#include "discountEditorModel.h"
#include "discountListModel.h"
#include "fakeMainService.h"
#include "fixedClock.h"
#include "lang.h"
#include "localZone.h"
#include "loyaltyDoubles.h"
#include "loyaltyRules.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using TestSupport::await;

namespace {
// The literals hold Cyrillic and the tugrik sign, so they are decoded as UTF-8. Paths and JSON
// keys go through it too.
QString s(const char *text) { return QString::fromUtf8(text); }
// The moment the fixed clock shows in every test. Its time of day is not a round one, so a start
// sent as 09:41:07 (left as the form opened) can be told from one sent as 00:00:00 (a picked day).
const QDateTime opening(QDate(2026, 12, 16), QTime(9, 41, 7));
} // namespace

// The loyalty forms and lists against the demo service, with scripted sheets and dialogs: what
// each sends, what it refuses, and how the lists reload.
class TestLoyaltyForms : public QObject
{
    Q_OBJECT

private:
    // Started in init and stopped in cleanup, so the recorded requests belong to one test. The
    // arrow reaches the fake service inside it, where requests are read and replies scripted.
    MainServiceFixture service;
    // Created in init and deleted in cleanup. The tests keep this pointer to fill the queues and
    // read the recorded questions, while the models reach the same object through
    // LoyaltyPrompts::install.
    ScriptedLoyaltyPrompts *prompts = nullptr;
    // Holds the current time at the opening moment for as long as it exists, so it has to outlast
    // the models a test builds.
    std::unique_ptr<FixedClock> clock;

    // The requests of one method on a path, in the order they were recorded. A path serves several
    // methods: giftcard/group is read with GET, created with POST and removed with DELETE, so
    // counting without the method would take a list's load for a save.
    QList<RecordedRequest> requests(const QByteArray &method, const char *path) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &r : service->requestsTo(s(path))) {
            if (r.method == method)
                found << r;
        }
        return found;
    }

    // Empty when no products are loaded. The scripted product sheet takes an empty id as "nothing
    // chosen", so init checks that the provider has products before a test relies on this id.
    QString firstProductId() const
    {
        const QList<Product> &products = DataProvider::instance()->products();
        return products.isEmpty() ? QString() : products.first().id;
    }

    // The list's first discount, loaded.
    DiscountRecord *firstDiscount(DiscountListModel &list)
    {
        // Set before refresh, as the list is loaded for this restaurant.
        list.setProperty("masterId", s("M1"));
        list.refresh();
        // Pumps the event loop until the first load has ended, for at most five seconds; a timeout
        // gives null, which the callers check. The record is the list's own and not a copy, so the
        // list has to outlive a form that was given it.
        if (!QTest::qWaitFor([&list] { return !list.firstLoading(); }, 5000))
            return nullptr;
        return list.recordAt(0);
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // The order matters. State is cleared first, then the clock is fixed before a model exists,
    // since a new form takes its first and last moment from it. The service has to run and hold
    // the demo data before the products are requested, and the prompts are installed before a
    // model can ask anything.
    void init()
    {
        TestSupport::freshState();
        clock = std::make_unique<FixedClock>(opening);
        QVERIFY(service.start());
        QString error;
        QVERIFY2(DemoData::install(*service, &error), qPrintable(error));
        DemoLoyalty::install(*service);
        // Loads the products through the provider itself, because firstProductId reads the
        // provider's list and not the service's data.
        const auto loaded = await(DataProvider::instance()->reqProducts(s("M1"), QString()));
        QVERIFY(loaded && loaded->status);
        QVERIFY(!DataProvider::instance()->products().isEmpty());
        prompts = new ScriptedLoyaltyPrompts;
        LoyaltyPrompts::install(prompts);
    }

    // The prompts are uninstalled before they are deleted, so the installed pointer never refers
    // to a freed object. The clock goes last, after the service has stopped.
    void cleanup()
    {
        LoyaltyPrompts::install(nullptr);
        delete prompts;
        prompts = nullptr;
        service.stop();
        clock.reset();
    }

    // A discount saved without touching its first day, weekdays and hours; its last day is
    // picked, since a range left as the form opened is refused.
    void untouchedDiscountBody()
    {
        DiscountEditorModel form;
        form.setMasterId(s("M1"));
        QSignalSpy finished(&form, &DiscountEditorModel::finished);
        prompts->texts.enqueue(s("Өдрийн хямдрал"));
        form.editName();
        // The queue holds the id of the product to tap. The scripted sheet looks it up among the
        // products the form offers and hands back the matching one, so an id that is not offered
        // would give an empty choice.
        prompts->productAnswers.enqueue(firstProductId());
        form.chooseProduct();
        QTRY_COMPARE(form.discount().productId, firstProductId());
        // The scripted day dialog reports this tap and then closes with "no". The day still
        // counts, because the form takes it at the tap and not from the dialog's answer.
        prompts->dayTaps.enqueue({opening.date()});
        form.pickDate(DiscountEditorModel::endTarget);
        QTRY_COMPARE(form.discount().endDate, LoyaltyRules::lastMoment(opening.date()));
        form.save();
        QTRY_COMPARE(finished.size(), 1);
        // A created discount closes the form with "refresh", the same word that makes a list load
        // again in listsReloadOnlyOnRefresh.
        QCOMPARE(finished.at(0).at(0).toString(), s("refresh"));

        const QList<RecordedRequest> sent = requests("POST", "product/discount");
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.at(0).json().toObject();
        // A new discount is sent with an explicit null id. A missing key would fail here, since
        // QJsonObject gives undefined for it and isNull does not accept that.
        QVERIFY(body.value(s("id")).isNull());
        QCOMPARE(body.value(s("masterId")).toString(), s("M1"));
        QCOMPARE(body.value(s("productId")).toString(), firstProductId());
        QCOMPARE(body.value(s("requirment")).toString(), s("Өдрийн хямдрал"));
        QCOMPARE(body.value(s("percent")).toDouble(), 0.0);
        QCOMPARE(body.value(s("isActive")).toBool(), false);
        // Hours left alone are sent as two equal midnights, with a single digit for the hour. This
        // pair is accepted, unlike 13:00 to 11:00 in rangesChecked.
        QCOMPARE(body.value(s("startHours")).toString(), s("0:00:00.000000"));
        QCOMPARE(body.value(s("endHours")).toString(), s("0:00:00.000000"));
        // The untouched first day keeps the opening moment to the second, while the picked last
        // day is sent as the end of that day.
        QCOMPARE(body.value(s("startDate")).toString(), s("2026-12-16 09:41:07.000"));
        QCOMPARE(body.value(s("endDate")).toString(), s("2026-12-16 23:59:59.000"));
        QCOMPARE(body.value(s("branches")).toArray(), QJsonArray());
        // An untouched weekday choice is sent as a null mask, with its key present. It is not the
        // 127 that weekdayMasks finds after the sheet was answered with nothing ticked.
        QVERIFY(body.contains(s("weekdaysMask")));
        QVERIFY(body.value(s("weekdaysMask")).isNull());
        QVERIFY(!body.contains(s("productPrice")));
    }

    // A form without product and name reports the product alone; the missing name is reported on
    // the next save, once a product is chosen. One save shows one message, so changing the order
    // of the checks changes what the user reads first.
    void createChecksProductFirst()
    {
        DiscountEditorModel form;
        form.setMasterId(s("M1"));
        form.save();
        QTRY_COMPARE(prompts->infos, QStringList{Lang::get(s("choose_a_product"))});
        prompts->productAnswers.enqueue(firstProductId());
        form.chooseProduct();
        QTRY_COMPARE(form.discount().productId, firstProductId());
        form.save();
        QTRY_COMPARE(prompts->infos.size(), 2);
        QCOMPARE(prompts->infos.last(), Lang::get(s("please_enter_a_name")));
        QVERIFY(requests("POST", "product/discount").isEmpty());
    }

    // A percent outside 0..100 is refused with a message and the record keeps its percent, on the
    // create page and on the edit page alike.
    void percentRange_data()
    {
        QTest::addColumn<bool>("creating");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // Five typed values on each of the two pages. 100 is still accepted while 100.5 is
        // refused, so the upper bound is inclusive and is tested on the fraction, not on a rounded
        // value.
        for (bool creating : {true, false}) {
            const char *page = creating ? "create" : "edit";
            QTest::addRow("%s over 100", page) << creating << s("150") << true;
            QTest::addRow("%s negative", page) << creating << s("-5") << true;
            QTest::addRow("%s just over", page) << creating << s("100.5") << true;
            QTest::addRow("%s 100", page) << creating << s("100") << false;
            QTest::addRow("%s a half", page) << creating << s("12.5") << false;
        }
    }
    void percentRange()
    {
        QFETCH(bool, creating);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        // Declared outside the branch and before the form, because on the edit page the form works
        // with a record of this list until the end of the test.
        DiscountListModel list;
        DiscountEditorModel form;
        if (creating) {
            // The create page needs a product, a name and a last day before it can be saved. The
            // percent of 20 gives a refused value something to fall back to that is neither 0 nor
            // the 15 of the edit page.
            form.setMasterId(s("M1"));
            prompts->productAnswers.enqueue(firstProductId());
            form.chooseProduct();
            prompts->texts.enqueue(s("Хямдрал"));
            form.editName();
            prompts->texts.enqueue(s("20"));
            form.editPercent();
            QTRY_COMPARE(form.discount().percent, 20.0);
            prompts->dayTaps.enqueue({opening.date()});
            form.pickDate(DiscountEditorModel::endTarget);
            QTRY_COMPARE(form.discount().endDate, LoyaltyRules::lastMoment(opening.date()));
        } else {
            DiscountRecord *record = firstDiscount(list);
            QVERIFY(record);
            form.setRecord(record);
            QCOMPARE(form.discount().percent, 15.0);
        }
        const double before = form.discount().percent;
        prompts->texts.enqueue(typed);
        form.editPercent();
        // Counts the text sheets opened so far: name, first percent and this percent when
        // creating, this percent alone when editing. Waiting for it makes sure the typed value was
        // asked for before the percent is compared, which for a refused value would match from the
        // start.
        QTRY_COMPARE(prompts->entries.size(), creating ? 3 : 1);
        // For 150 typed over 15 the form has to keep 15; for 12.5 it has to show 12.5.
        const double want = refused ? before : typed.toDouble();
        QTRY_COMPARE(form.discount().percent, want);
        if (refused)
            QTRY_COMPARE(prompts->infos, QStringList{Lang::get(s("discount_percent_range"))});
        else
            QVERIFY(prompts->infos.isEmpty());
        // What is saved is the percent shown, never a silent 0.
        const char *method = creating ? "POST" : "PUT";
        // Creating answers with the finished signal, while a saved edit leaves the page open and
        // sets saved, so each page is waited for in its own way below.
        QSignalSpy finished(&form, &DiscountEditorModel::finished);
        form.save();
        QTRY_COMPARE(requests(method, "product/discount").size(), 1);
        QCOMPARE(requests(method, "product/discount").at(0).json().toObject().value(s("percent")).toDouble(), want);
        // The reply is in before the form goes.
        if (creating)
            QTRY_COMPARE(finished.size(), 1);
        else
            QTRY_VERIFY(form.saved());
    }

    // The amount and percent sheets open again with the whole value, so saving again keeps it.
    void sheetsReopenWithTheFullValue()
    {
        // The first sheet opens empty, as no amount was set. The shown text groups the thousands
        // and adds the currency sign, but the second sheet gets the plain 1500.75, which can be
        // parsed again as it stands.
        CouponCreateModel coupon;
        coupon.setMasterId(s("M1"));
        prompts->texts.enqueue(s("1500.75"));
        coupon.editAmount();
        QTRY_COMPARE(coupon.amountText(), s("1,500.75₮"));
        prompts->texts.enqueue(s("1500.75"));
        coupon.editAmount();
        QTRY_COMPARE(prompts->entries.size(), 2);
        QCOMPARE(prompts->entries.at(0).text, QString());
        QCOMPARE(prompts->entries.at(1).text, s("1500.75"));
        QCOMPARE(prompts->entries.at(1).title, s("Үнэ"));
        QCOMPARE(coupon.group().amount, 1500.75);

        DiscountListModel list;
        DiscountRecord *record = firstDiscount(list);
        QVERIFY(record);
        DiscountEditorModel form;
        form.setRecord(record);
        prompts->texts.enqueue(s("12.5"));
        form.editPercent();
        QTRY_COMPARE(form.discount().percent, 12.5);
        // No text is queued for this sheet, so it counts as dismissed and the percent stays 12.5.
        // It is opened to see the text it starts with.
        form.editPercent();
        // Both forms share the prompts: two amount sheets and two percent sheets make four, and
        // the last one is at index 3.
        QTRY_COMPARE(prompts->entries.size(), 4);
        QCOMPARE(prompts->entries.at(3).text, s("12.5"));
    }

    // A negative amount is refused with a message; the batch keeps its amount.
    void negativeAmountRefused()
    {
        CouponCreateModel coupon;
        coupon.setMasterId(s("M1"));
        prompts->texts.enqueue(s("20000"));
        coupon.editAmount();
        QTRY_COMPARE(coupon.group().amount, 20000.0);
        // The amount of 20000 was set first, so a refusal that cleared the amount would show as a
        // difference here and in the saved body.
        prompts->texts.enqueue(s("-500"));
        coupon.editAmount();
        QTRY_COMPARE(prompts->infos, QStringList{Lang::get(s("amount_not_negative"))});
        QCOMPARE(coupon.group().amount, 20000.0);
        prompts->dayTaps.enqueue({opening.date()});
        coupon.pickDate(CouponCreateModel::endTarget);
        QTRY_COMPARE(coupon.group().endDate, LoyaltyRules::lastMoment(opening.date()));
        QSignalSpy finished(&coupon, &CouponCreateModel::finished);
        coupon.save();
        QTRY_COMPARE(finished.size(), 1);
        const QList<RecordedRequest> sent = requests("POST", "giftcard/group");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).json().toObject().value(s("amount")).toDouble(), 20000.0);
    }

    // Follows each field of a new batch from its sheet to the JSON body. Branches keep the order
    // they were chosen in, B2 before B1, both in the text and in the request.
    void couponCreateBody()
    {
        CouponCreateModel coupon;
        coupon.setMasterId(s("M1"));
        Branch b2;
        b2.id = s("B2");
        b2.name = s("Зайсан салбар");
        Branch b1;
        b1.id = s("B1");
        b1.name = s("Төв салбар");
        prompts->branchAnswers.enqueue(QList<Branch>{b2, b1});
        coupon.chooseBranches();
        QTRY_COMPARE(coupon.branchesText(), s("Зайсан салбар\nТөв салбар"));
        // Both quantities are queued at once and each editQty takes one: 123456 for the first
        // sheet, 25 for the second, which opens with 123456 already in it.
        prompts->texts.enqueue(s("123456"));
        prompts->texts.enqueue(s("25"));
        coupon.editQty();
        QTRY_COMPARE(coupon.qtyText(), s("123456"));
        QCOMPARE(prompts->entries.last().maxLength, CouponCreateModel::qtyLength);
        coupon.editQty();
        QTRY_COMPARE(coupon.qtyText(), s("25"));
        QCOMPARE(prompts->entries.last().text, s("123456"));
        // Two taps in one dialog: the form is told of both and the later one wins, so the batch
        // ends on 12 March and not on the 10th.
        prompts->dayTaps.enqueue({QDate(2027, 3, 10), QDate(2027, 3, 12)});
        coupon.pickDate(CouponCreateModel::endTarget);
        QTRY_COMPARE(coupon.endText(), s("2027.03.12"));
        QSignalSpy finished(&coupon, &CouponCreateModel::finished);
        coupon.save();
        QTRY_COMPARE(finished.size(), 1);
        const QJsonObject body = requests("POST", "giftcard/group").at(0).json().toObject();
        QCOMPARE(body.value(s("masterId")).toString(), s("M1"));
        QCOMPARE(body.value(s("date")).toString(), s("2026-12-16 09:41:07.000"));
        QCOMPARE(body.value(s("endDate")).toString(), s("2027-03-12 23:59:59.000"));
        QCOMPARE(body.value(s("qty")).toInt(), 25);
        const QJsonArray branches = body.value(s("branches")).toArray();
        QCOMPARE(branches.size(), 2);
        // The batch has no id before it is saved, so each branch entry carries an empty groupId
        // beside its branchId.
        QCOMPARE(branches.at(0).toObject(), (QJsonObject{{s("groupId"), QString()}, {s("branchId"), s("B2")}}));
        QCOMPARE(branches.at(1).toObject().value(s("branchId")).toString(), s("B1"));
        // "clear" makes the batch one of every branch again.
        prompts->branchAnswers.enqueue(QList<Branch>{});
        coupon.chooseBranches();
        QTRY_COMPARE(coupon.branchesText(), Lang::get(s("all_branches")));
        QVERIFY(coupon.group().branches.isEmpty());
    }

    // The moments a batch and a discount are sent with: a picked first day from its start, a
    // picked last day to its end; a range whose end as sent is not after its start as sent is
    // refused with a message and nothing is sent. A day whose midnight summer time skips (Chile
    // moves its clocks from 00:00 to 01:00) is sent from its first moment.
    void sentRangeMoments_data()
    {
        QTest::addColumn<QByteArray>("zone"); // empty: the machine's
        QTest::addColumn<bool>("discount");
        QTest::addColumn<QDate>("startDay"); // null: left at the opening moment
        QTest::addColumn<QDate>("endDay");   // null: left at the opening moment
        QTest::addColumn<QString>("sentStart");
        QTest::addColumn<QString>("sentEnd");
        const QDate today = opening.date();
        // The same cases run for both models, which have to treat dates alike. Two empty sent
        // texts mark a range that must be refused.
        for (const bool discount : {false, true}) {
            const char *kind = discount ? "discount: " : "batch: ";
            // Both left as the form opened: the same moment, valid for no time.
            QTest::addRow("%sboth left", kind) << QByteArray() << discount << QDate() << QDate() << QString()
                                               << QString();
            // The end of today, 23:59:59, is after the opening moment 09:41:07, so picking today
            // as the last day is enough to make the range valid.
            QTest::addRow("%send today, start left", kind) << QByteArray() << discount << QDate() << today
                                                           << s("2026-12-16 09:41:07.000")
                                                           << s("2026-12-16 23:59:59.000");
            QTest::addRow("%sone picked day", kind) << QByteArray() << discount << today << today
                                                    << s("2026-12-16 00:00:00.000") << s("2026-12-16 23:59:59.000");
            // Starts on the 17th at 00:00:00 while the end is still the 16th at 09:41:07, so the
            // end comes first and the range is refused.
            QTest::addRow("%sstart tomorrow, end left", kind) << QByteArray() << discount << today.addDays(1) << QDate()
                                                              << QString() << QString();
            QTest::addRow("%send yesterday", kind) << QByteArray() << discount << QDate() << today.addDays(-1)
                                                   << QString() << QString();
            QTest::addRow("%sone day without midnight", kind)
                << QByteArray("America/Santiago") << discount << QDate(2027, 9, 5) << QDate(2027, 9, 5)
                << s("2027-09-05 01:00:00.000") << s("2027-09-05 23:59:59.000");
            QTest::addRow("%sfrom a day without midnight", kind)
                << QByteArray("America/Santiago") << discount << QDate(2027, 9, 5) << QDate(2027, 9, 12)
                << s("2027-09-05 01:00:00.000") << s("2027-09-12 23:59:59.000");
        }
    }
    void sentRangeMoments()
    {
        QFETCH(QByteArray, zone);
        QFETCH(bool, discount);
        QFETCH(QDate, startDay);
        QFETCH(QDate, endDay);
        QFETCH(QString, sentStart);
        QFETCH(QString, sentEnd);
        // The expected start doubles as the flag for acceptance, so an accepted row has to name
        // it.
        const bool accepted = !sentStart.isEmpty();
        // Set before the models are built and destroyed after them, so their dates are worked out
        // in the row's zone from beginning to end.
        const LocalZone zoneSet(zone);
        CouponCreateModel coupon;
        DiscountEditorModel form;
        QSignalSpy couponDone(&coupon, &CouponCreateModel::finished);
        QSignalSpy formDone(&form, &DiscountEditorModel::finished);
        if (discount) {
            form.setMasterId(s("M1"));
            prompts->texts.enqueue(s("Өдрийн хямдрал"));
            form.editName();
            prompts->productAnswers.enqueue(firstProductId());
            form.chooseProduct();
            QTRY_COMPARE(form.discount().productId, firstProductId());
        } else {
            coupon.setMasterId(s("M1"));
        }
        // Sends one tap to whichever form the row is about. The targets passed in are the batch
        // form's constants even for a discount, so both models have to number their start and end
        // targets alike.
        auto pick = [&](int target, QDate day) {
            prompts->dayTaps.enqueue({day});
            if (discount)
                form.pickDate(target);
            else
                coupon.pickDate(target);
        };
        // An invalid day means the picker is never opened and the form keeps its opening moment.
        // The wait compares the shown day, so the save does not run before the pick has been
        // taken.
        if (startDay.isValid()) {
            pick(CouponCreateModel::startTarget, startDay);
            QTRY_COMPARE(discount ? form.startText() : coupon.startText(), startDay.toString(s("yyyy.MM.dd")));
        }
        if (endDay.isValid()) {
            pick(CouponCreateModel::endTarget, endDay);
            QTRY_COMPARE(discount ? form.endText() : coupon.endText(), endDay.toString(s("yyyy.MM.dd")));
        }
        if (discount)
            form.save();
        else
            coupon.save();
        const char *path = discount ? "product/discount" : "giftcard/group";
        if (!accepted) {
            QTRY_COMPARE(prompts->infos, QStringList{Lang::get(s("start_after_end"))});
            QVERIFY(requests("POST", path).isEmpty());
            // Neither form may close after a refusal. Adding both spies covers either kind of row,
            // since the form that was not saved has to stay silent too.
            QCOMPARE(couponDone.size() + formDone.size(), 0);
            return;
        }
        QTRY_COMPARE(couponDone.size() + formDone.size(), 1);
        QVERIFY(prompts->infos.isEmpty());
        const QList<RecordedRequest> sent = requests("POST", path);
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.at(0).json().toObject();
        // The first day travels under a different key in each body: startDate for a discount, date
        // for a batch.
        QCOMPARE(body.value(s(discount ? "startDate" : "date")).toString(), sentStart);
        QCOMPARE(body.value(s("endDate")).toString(), sentEnd);
    }

    // A last day before the first, or daily hours whose end is not after their start, are refused
    // with a message and nothing is sent.
    void rangesChecked()
    {
        CouponCreateModel coupon;
        coupon.setMasterId(s("M1"));
        // The end of 1 December is before the opening moment on the 16th, which the new batch
        // keeps as its start.
        prompts->dayTaps.enqueue({QDate(2026, 12, 1)});
        coupon.pickDate(CouponCreateModel::endTarget);
        QTRY_COMPARE(coupon.endText(), s("2026.12.01"));
        coupon.save();
        QTRY_COMPARE(prompts->infos, QStringList{Lang::get(s("start_after_end"))});
        QVERIFY(requests("POST", "giftcard/group").isEmpty());

        DiscountListModel list;
        DiscountRecord *record = firstDiscount(list);
        QVERIFY(record);
        DiscountEditorModel form;
        form.setRecord(record);
        // 8:00-11:00, then the start moved to 13:00 and the end picker cancelled.
        prompts->times.enqueue(QTime(13, 0));
        prompts->times.enqueue(std::nullopt);
        form.chooseTimes();
        QTRY_COMPARE(form.startHoursText(), s("13:00"));
        QCOMPARE(form.endHoursText(), s("11:00"));
        form.save();
        // The messages are counted through the whole test: the batch gave the first, the hours
        // give the second, the dates the third. A save that went through would leave the count
        // behind.
        QTRY_COMPARE(prompts->infos.size(), 2);
        QCOMPARE(prompts->infos.last(), Lang::get(s("start_after_end")));
        // An end date before the start date, with good hours.
        prompts->times.enqueue(QTime(8, 0));
        prompts->times.enqueue(QTime(12, 0));
        form.chooseTimes();
        QTRY_COMPARE(form.endHoursText(), s("12:00"));
        prompts->dayTaps.enqueue({QDate(2026, 11, 20)});
        form.pickDate(DiscountEditorModel::endTarget);
        QTRY_COMPARE(form.endText(), s("2026.11.20"));
        form.save();
        QTRY_COMPARE(prompts->infos.size(), 3);
        QVERIFY(requests("PUT", "product/discount").isEmpty());
    }

    // The branch choice lists the branches of the restaurant being edited, not the default one.
    void branchesOfTheEditedRestaurant()
    {
        // The default restaurant is M1 and both forms are given M2, so a form that fell back to
        // the default would ask for the wrong branches. No branch answer is queued; the sheets are
        // dismissed and only the restaurant asked for is checked.
        Master m1;
        m1.id = s("M1");
        m1.isDefault = true;
        Master m2;
        m2.id = s("M2");
        DataProvider::instance()->setMasters({m1, m2});
        QCOMPARE(DataProvider::instance()->defaultMaster().id, s("M1"));

        CouponCreateModel coupon;
        coupon.setMasterId(s("M2"));
        coupon.chooseBranches();
        DiscountEditorModel form;
        form.setMasterId(s("M2"));
        form.chooseBranches();
        QTRY_COMPARE(prompts->branchMasters, (QList<QString>{s("M2"), s("M2")}));
    }

    void hourRules_data()
    {
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QString>("shown");
        // The start is picked as 10:00 in each row, and an end is taken only when it is later.
        // 10:00 and 09:59 leave the stored end at 00:00, while 10:01 replaces it.
        QTest::newRow("10:00 keeps the end") << QTime(10, 0) << s("00:00");
        QTest::newRow("09:59 keeps the end") << QTime(9, 59) << s("00:00");
        QTest::newRow("10:01 changes it") << QTime(10, 1) << s("10:01");
    }
    void hourRules()
    {
        QFETCH(QTime, end);
        QFETCH(QString, shown);
        DiscountEditorModel form;
        form.setMasterId(s("M1"));
        prompts->times.enqueue(QTime(10, 0));
        prompts->times.enqueue(end);
        form.chooseTimes();
        QTRY_COMPARE(prompts->timesOpened.size(), 2);
        // The start is kept even when the end picked after it is not taken.
        QCOMPARE(form.startHoursText(), s("10:00"));
        QTRY_COMPARE(form.endHoursText(), shown);
        // A cancelled start still opens the end picker, at the stored end.
        prompts->times.enqueue(std::nullopt);
        form.chooseTimes();
        // Two pickers for each call of chooseTimes, start then end, so index 3 is the second end
        // picker. Its queue is empty by then, so it is dismissed as well.
        QTRY_COMPARE(prompts->timesOpened.size(), 4);
        QCOMPARE(prompts->timesOpened.at(3), LoyaltyRules::timeOf(form.discount().endHours));
    }

    void weekdayMasks_data()
    {
        QTest::addColumn<int>("ticked");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("summary");
        // Bit 0 is Sunday, bit 1 Monday, and so on to bit 6, Saturday. Monday to Friday is
        // 2+4+8+16+32 = 62, the weekend 64+1 = 65, and Monday, Wednesday and Sunday 2+8+1 = 11.
        // The summary names Sunday last although its bit is the lowest. Nothing ticked is stored
        // as 127, all seven days.
        QTest::newRow("nothing ticked") << 0 << 127 << s("Бүх өдөр");
        QTest::newRow("monday to friday") << 62 << 62 << s("Ажлын өдөрүүд");
        QTest::newRow("saturday and sunday") << 65 << 65 << s("Амралтын өдөрүүд");
        QTest::newRow("monday wednesday sunday") << 11 << 11 << s("Да, Лха, Ня");
    }
    void weekdayMasks()
    {
        QFETCH(int, ticked);
        QFETCH(int, stored);
        QFETCH(QString, summary);
        DiscountEditorModel form;
        form.setMasterId(s("M1"));
        QCOMPARE(form.weekdaysText(), s("Бүх өдөр"));
        prompts->weekdayAnswers.enqueue(ticked);
        form.chooseWeekdays();
        QTRY_COMPARE(form.discount().weekdaysMask, std::optional<int>(stored));
        QCOMPARE(form.weekdaysText(), summary);
        // A discount whose weekdays were never chosen opens the sheet with nothing ticked,
        // although its text already says every day.
        QCOMPARE(prompts->weekdayMasksOpened, QList<int>{0});
        // Cancelling changes nothing.
        form.chooseWeekdays();
        QTRY_COMPARE(prompts->weekdayMasksOpened.size(), 2);
        QCOMPARE(form.discount().weekdaysMask, std::optional<int>(stored));
    }

    // After a change of state the cards are read again, and the list shows the state the filter
    // sheet marks.
    void cardsFollowTheFilterAfterReload()
    {
        CouponCardsModel cards;
        GiftCardGroup group;
        group.id = s("GG-2");
        cards.setGroup(QVariant::fromValue(group));
        cards.refresh();
        QTRY_COMPARE(cards.rows().size(), 8);
        // The card of an unknown state is named "none".
        QCOMPARE(cards.rows().at(7).stateText, Lang::get(s("none")));

        // The filter works on the cards already loaded: two of the eight have state 0, and the
        // rows are right as soon as the filter is set.
        prompts->cardStates.enqueue(CardStateAnswer{.state = 0});
        cards.chooseFilter();
        QTRY_COMPARE(cards.filter(), 0);
        QCOMPARE(cards.rows().size(), 2);
        // The long press starts the selection and the tap adds to it. Both take the row as
        // filtered, so rows 0 and 1 are the two cards the filter shows.
        cards.longPress(0);
        cards.tap(1);
        QVERIFY(cards.selecting());
        QVERIFY(!cards.canSelectAll());

        // A change of state asks twice, first for the new state and then for a confirmation that
        // names it, so both answers are queued before the call. Without the second one the
        // question would count as dismissed.
        prompts->cardStates.enqueue(CardStateAnswer{.state = 4});
        prompts->confirmAnswers.enqueue(DialogAnswer::yes);
        cards.changeState();
        QTRY_COMPARE(requests("PUT", "giftcards").size(), 1);
        const QJsonArray body = requests("PUT", "giftcards").at(0).json().toArray();
        QCOMPARE(body.size(), 2);
        QCOMPARE(body.at(0).toObject().value(s("status")).toInt(), 4);
        QCOMPARE(prompts->confirms.last(),
                 Lang::get(s("cancelled")) + s(" төлөврүү шилжүүлэхдээ итгэлтэй байна уу?"));
        // Read again: both cards are cancelled now, and the filter still shows "active" ones.
        QTRY_COMPARE(service->requestsTo(s("giftcard/group/item")).size(), 2);
        QTRY_COMPARE(cards.rows().size(), 0);
        QCOMPARE(cards.filter(), 0);
        QVERIFY(!cards.selecting());
        // The filter's clear shows every card again.
        prompts->cardStates.enqueue(CardStateAnswer{.clear = true});
        cards.chooseFilter();
        QTRY_COMPARE(cards.rows().size(), 8);
        QCOMPARE(cards.filter(), CouponCardsModel::noFilter);
        // The sheets opened in order: the filter with none set, the change of state under filter
        // 0, and the filter again, still at 0 after the reload.
        QCOMPARE(prompts->cardStateCurrents, (QList<int>{10, 0, 0}));
    }

    // Row 3 is the expired card of this batch. It can be marked neither by a long press, which
    // gives a notice instead, nor by marking all.
    void expiredCardsAreNeverMarked()
    {
        CouponCardsModel cards;
        GiftCardGroup group;
        group.id = s("GG-2");
        cards.setGroup(QVariant::fromValue(group));
        // Attached before the first load, so the tester follows the model through the load as well
        // as the marking and searching.
        QAbstractItemModelTester tester(cards.rowsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy notices(&cards, &CouponCardsModel::notice);
        cards.refresh();
        QTRY_COMPARE(cards.rows().size(), 8);
        QCOMPARE(cards.rowsModel()->count(), 8);
        // A mark changes its row alone, in place.
        QSignalSpy resets(cards.rowsModel(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(cards.rowsModel(), &QAbstractItemModel::dataChanged);
        cards.longPress(1);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 1);
        // Reads the mark by its role number, as a view's delegate does, and the next check ties
        // that number to the name "marked". Moving the roles about breaks this pair.
        QCOMPARE(cards.rowsModel()->data(cards.rowsModel()->index(1), Qt::UserRole + 5).toBool(), true);
        QCOMPARE(cards.rowsModel()->roleNames().value(Qt::UserRole + 5), QByteArray("marked"));
        // A tap on the marked row takes its mark away, and as it was the last one the selection
        // ends. Tapping row 0 further down shows that a tap alone does not start a selection.
        cards.tap(1);
        QCOMPARE(changes.size(), 2);
        QVERIFY(!cards.selecting());
        QCOMPARE(resets.size(), 0);
        cards.longPress(3);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), CouponCardsModel::expiredNotice);
        QVERIFY(!cards.selecting());
        cards.tap(0);
        QVERIFY(!cards.selecting());
        cards.longPress(0);
        cards.toggleAll();
        int marked = 0;
        for (const CouponCardRow &row : cards.rows())
            marked += row.marked ? 1 : 0;
        // Eight cards less the expired one at row 3.
        QCOMPARE(marked, 7);
        QCOMPARE(cards.rows().at(3).marked, false);
        QVERIFY(cards.rows().at(3).expired);
        // With everything that can be marked already marked, the same call clears the marks and
        // ends the selection.
        cards.toggleAll();
        QVERIFY(!cards.selecting());
        // The search keeps the cards whose code holds the text.
        cards.setSearchText(s("cofe-000"));
        QCOMPARE(cards.countText(), s("нийт илэрц: 8"));
        cards.setSearchText(s("0003"));
        QCOMPARE(cards.countText(), s("нийт илэрц: 1"));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<DialogAnswer>("answer");
        QTest::addColumn<int>("deletes");
        // "No" and a dismissal are separate answers and both must leave the rows alone; only "yes"
        // sends a request.
        QTest::newRow("no") << DialogAnswer::no << 0;
        QTest::newRow("dismissed") << DialogAnswer::none << 0;
        QTest::newRow("yes") << DialogAnswer::yes << 1;
    }
    void deleteAsksFirst()
    {
        QFETCH(DialogAnswer, answer);
        QFETCH(int, deletes);
        CouponListModel batches;
        QAbstractItemModelTester batchRows(batches.rowsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        batches.setProperty("masterId", s("M1"));
        batches.refresh();
        QTRY_VERIFY(!batches.firstLoading());
        // A failed load reports itself through the info prompt, so its text is printed here
        // instead of a bare difference in the row count below.
        QVERIFY2(prompts->infos.isEmpty(), qPrintable(prompts->infos.join(u'|')));
        QCOMPARE(batches.rows().size(), 3);
        DiscountListModel discounts;
        QAbstractItemModelTester discountRows(discounts.rowsModel(),
                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(firstDiscount(discounts));
        QCOMPARE(discounts.rows().size(), 3);

        // Queued twice because both lists ask through the same prompts, one question each.
        prompts->deleteAnswers.enqueue(answer);
        prompts->deleteAnswers.enqueue(answer);
        batches.remove(0);
        discounts.remove(0);
        // Waits until both questions were asked before the requests are counted, as the answers
        // without a delete expect none.
        QTRY_COMPARE(prompts->deleteQuestions, 2);
        QTRY_COMPARE(requests("DELETE", "giftcard/group").size(), deletes);
        QTRY_COMPARE(requests("DELETE", "product/discount").size(), deletes);
        if (deletes) {
            // The batch at row 0 is GG-3, so this also checks that the id sent is that of the row
            // and not its position.
            QCOMPARE(requests("DELETE", "giftcard/group").at(0).queryValue(s("id")), s("GG-3"));
            QTRY_COMPARE(batches.rows().size(), 2);
            QTRY_COMPARE(discounts.rows().size(), 2);
        } else {
            QCOMPARE(batches.rows().size(), 3);
        }
    }

    // The edit page works on a copy: leaving it or a refused save leaves the list's record as it
    // was; a save the service accepted puts the copy into it. The page answers "refresh" once a
    // save succeeded.
    void editPageResult()
    {
        DiscountListModel list;
        DiscountRecord *record = firstDiscount(list);
        QVERIFY(record);
        const QString listed = record->discount().requirment;
        QVERIFY(!listed.isEmpty());
        // Reads the title from the list's rows each time, so it shows what the list displays and
        // not just what the record holds.
        auto titleShown = [&list] { return list.rows().at(0).title; };
        {
            // This form lives in its own block and is gone before the next one takes the same
            // record, so nothing of the abandoned edit can reach it.
            DiscountEditorModel form;
            form.setRecord(record);
            QSignalSpy finished(&form, &DiscountEditorModel::finished);
            prompts->texts.enqueue(s("Шинэ нэр"));
            form.editName();
            QTRY_COMPARE(form.nameText(), s("Шинэ нэр"));
            QCOMPARE(record->discount().requirment, listed);
            QCOMPARE(titleShown(), listed);
            form.back();
            // Leaving without a successful save gives an empty result, which does not make the
            // list load.
            QCOMPARE(finished.at(0).at(0).toString(), QString());
        }
        QCOMPARE(record->discount().requirment, listed);
        DiscountEditorModel form;
        form.setRecord(record);
        QSignalSpy finished(&form, &DiscountEditorModel::finished);
        QCOMPARE(form.branchesText(), s("Төв салбар\nЗайсан салбар"));
        prompts->texts.enqueue(s("Шинэ нэр"));
        form.editName();
        QTRY_COMPARE(form.nameText(), s("Шинэ нэр"));
        // Refused: the list still shows what the service holds.
        service->script("PUT", s("product/discount"), FakeReply::failure(s("Түр алдаа")));
        form.save();
        QTRY_COMPARE(requests("PUT", "product/discount").size(), 1);
        // The request is recorded before its reply is handled, so the test waits for the form to
        // be idle before it checks that nothing was saved.
        QTRY_VERIFY(!form.busy());
        QVERIFY(!form.saved());
        QCOMPARE(record->discount().requirment, listed);
        QCOMPARE(titleShown(), listed);
        // Accepted: the list's record takes the copy.
        form.save();
        QTRY_COMPARE(requests("PUT", "product/discount").size(), 2);
        QTRY_VERIFY(form.saved());
        QCOMPARE(record->discount().requirment, s("Шинэ нэр"));
        QCOMPARE(titleShown(), s("Шинэ нэр"));
        // A second accepted save on the same page. The page still finishes only once, at back, and
        // its answer stays "refresh".
        form.save();
        QTRY_COMPARE(requests("PUT", "product/discount").size(), 3);
        QTRY_VERIFY(!form.busy());
        form.back();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), s("refresh"));
        // Index 0 is the refused request, so index 1 is the first one the service accepted.
        QCOMPARE(requests("PUT", "product/discount").at(1).json().toObject().value(s("requirment")).toString(),
                 s("Шинэ нэр"));
    }

    // The word a closed page hands back decides whether the list is read: "refresh" adds exactly
    // one request, an empty text adds none.
    void listsReloadOnlyOnRefresh()
    {
        CouponListModel batches;
        batches.setProperty("masterId", s("M1"));
        batches.refresh();
        QTRY_VERIFY(!batches.firstLoading());
        const int before = service->requestsTo(s("giftcard/group")).size();
        batches.pageClosed(s("refresh"));
        QTRY_COMPARE(service->requestsTo(s("giftcard/group")).size(), before + 1);
        QTRY_VERIFY(!batches.busy());
        // A page closed without "refresh": a zero-length timer started after it has run, and
        // nothing was asked.
        batches.pageClosed(QString());
        bool later = false;
        QTimer::singleShot(0, &batches, [&later] { later = true; });
        QTRY_VERIFY(later);
        QVERIFY(!batches.busy());
        QCOMPARE(service->requestsTo(s("giftcard/group")).size(), before + 1);
    }

    void failedLoadKeepsRowsAndTells()
    {
        CouponListModel batches;
        batches.setProperty("masterId", s("M1"));
        batches.refresh();
        QTRY_COMPARE(batches.rows().size(), 3);
        // The failure answers the next read alone. The three rows from the first load have to
        // survive it, and the service's own text reaches the user as the message.
        service->script("GET", s("giftcard/group"), FakeReply::failure(s("Түр алдаа")));
        batches.refresh();
        QTRY_COMPARE(prompts->infos, QStringList{s("Түр алдаа")});
        QTRY_VERIFY(!batches.busy());
        QCOMPARE(batches.rows().size(), 3);
    }
};

// The models run without a window and the prompts are scripted, so no GUI application is needed.
// The core application still provides the event loop that replies, timers and the QTRY waits
// depend on.
QTEST_GUILESS_MAIN(TestLoyaltyForms)
#include "tst_loyaltyForms.moc"
