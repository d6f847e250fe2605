/*
 * Calls the models behind the account pages directly and checks their state, the links they open
 * and the requests a fake service recorded. The service is started before and stopped after each
 * test, and the table-driven tests run once for each row of the _data slot that shares their name.
 * Where a reply matters, it is scripted before the call that fetches it; the test then waits for
 * the request or for the model to stop being busy before it looks at the result. DataProvider,
 * Utils and AppSettings are shared by the whole process, so a value left there reaches other
 * models and later tests.
 */
#include "appSettings.h"
#include "dataProvider.h"
#include "demoAccount.h"
#include "fakeMainService.h"
#include "gadgetListModel.h"
#include "lang.h"
#include "member.h"
#include "profileModel.h"
#include "profilePassword.h"
#include "recordingPlatform.h"
#include "serviceFixture.h"
#include "supportModels.h"
#include "testSupport.h"
#include "utils.h"
#include "walletHistoryModel.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
// Decodes as UTF-8, which the Cyrillic texts and the ₮ sign in the literals need; a Latin-1
// conversion would garble them.
QString s(const char *text) { return QString::fromUtf8(text); }

// Writes one digit per rule, in rule order, so that a row of the table can state all of them at
// once: {true, false, true, true} gives "1011". The data rows show the order: length, capital
// letter, digit, special character.
QString metText(const std::array<bool, PasswordRules::count> &met)
{
    QString out;
    for (bool m : met)
        out += m ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// The amount is passed without a sign, and att is the factor that turns it into money in or out.
// The date is fixed, so the date text of a row can be compared literally.
WalletModel movement(const char *masterId, const char *masterName, double amount, qint64 att)
{
    WalletModel w;
    // The id joins the restaurant and the amount, as in "W-A5000", so two movements with the same
    // pair would share an id.
    w.id = s("W-") + s(masterId) + QString::number(amount);
    w.masterId = s(masterId);
    w.masterName = s(masterName);
    w.amount = amount;
    w.att = att;
    w.date = QDateTime(QDate(2026, 11, 2), QTime(12, 14, 5));
    return w;
}

// A save action of another area: records what it is handed and answers from a script.
class RecordingSaveAction final : public PasswordSaveAction
{
public:
    // Pairs of current and new password, in the order of the calls.
    QList<QPair<QString, QString>> saved;
    // Answers to give, used up from the front.
    QList<bool> answers;

    // Records before it answers, so a refused save is seen too. Once the answers run out it
    // returns false, which the model takes as a save that did not succeed.
    QCoro::Task<bool> save(QString currentPassword, QString newPassword) override
    {
        saved.append({currentPassword, newPassword});
        co_return answers.isEmpty() ? false : answers.takeFirst();
    }
};
} // namespace

// The profile's password rules and its picture upload, the wallet's restaurants, rows and
// balance, the support topics and the contact page's addresses, without a window.
class TestProfilePages : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        // The topics live in DataProvider and outlast the model that loaded them. Left over from
        // an earlier test, they would keep supportTopicsLoadOnce from sending its first request.
        DataProvider::instance()->setHelps({});
    }

    void cleanup() { service.stop(); }

    void passwordRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("met");
        QTest::addColumn<bool>("canSave");

        // Eight characters are just enough, and the next row with seven loses only the first digit
        // of "met".
        QTest::newRow("eight characters, all rules") << s("Abcdef1!") << s("Abcdef1!") << s("1111") << true;
        QTest::newRow("seven characters") << s("Abcde1!") << s("Abcde1!") << s("0111") << false;
        QTest::newRow("dollar counts as special") << s("Abcdef1$") << s("Abcdef1$") << s("1111") << true;
        QTest::newRow("each of the eight specials") << s("Zz9!@#$%^&*") << s("Zz9!@#$%^&*") << s("1111") << true;
        // Only a Latin capital counts: Ж is upper case, yet the second rule stays unmet.
        QTest::newRow("Cyrillic capital only") << s("Жbcdef1!") << s("Жbcdef1!") << s("1011") << false;
        QTest::newRow("hyphen is not special") << s("Abcdef1-") << s("Abcdef1-") << s("1110") << false;
        QTest::newRow("underscore is not special") << s("Abcdef1_") << s("Abcdef1_") << s("1110") << false;
        QTest::newRow("no digit") << s("Abcdefg!") << s("Abcdefg!") << s("1101") << false;
        QTest::newRow("no lower case needed") << s("ABCDEFG1#") << s("ABCDEFG1#") << s("1111") << true;
        // The rules judge the password alone, so all four are met. Saving also needs an equal
        // repeat, and the comparison minds the case.
        QTest::newRow("repeat differs in case") << s("Abcdef1!") << s("abcdef1!") << s("1111") << false;
        // An empty password meets no rule, however good the repeat is.
        QTest::newRow("only the repeat typed") << QString() << s("Abcdef1!") << s("0000") << false;
        // U+FF11 is a decimal digit to Unicode, and QChar::isDigit would accept it. The rule wants
        // one of 0 to 9, so the third digit of "met" stays 0.
        QTest::newRow("full-width digit is no digit") << s("Abcdefg!\uFF11") << s("Abcdefg!\uFF11") << s("1101") << false;
    }

    void passwordRules()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, met);
        QFETCH(bool, canSave);

        ProfilePasswordModel model;
        // A new model has met nothing, cannot save and hides its fields, before edited is called
        // for the first time.
        QCOMPARE(metText(model.met()), s("0000"));
        QVERIFY(!model.canSave());
        QVERIFY(model.hidden());
        model.edited(password, repeat);
        QCOMPARE(metText(model.met()), met);
        QCOMPARE(model.canSave(), canSave);
        // rules() gives one map per rule, with "met" and "label". Its order has to agree with
        // met() and with labelKeys(), since all three are read by the same index.
        const QVariantList rules = model.rules();
        QCOMPARE(rules.size(), PasswordRules::count);
        for (int i = 0; i < rules.size(); ++i) {
            QCOMPARE(rules.at(i).toMap().value(s("met")).toBool(), met.at(i) == QLatin1Char('1'));
            QCOMPARE(rules.at(i).toMap().value(s("label")).toString(), Lang::get(PasswordRules::labelKeys().at(i)));
        }
    }

    // One flag serves all the fields. It starts as hidden, and two toggles bring it back to where
    // it was.
    void passwordFieldsHideTogether()
    {
        ProfilePasswordModel model;
        QVERIFY(model.hidden());
        model.toggleHidden();
        QVERIFY(!model.hidden());
        model.toggleHidden();
        QVERIFY(model.hidden());
    }

    // A save action handed in gets the current and the new password (never the repeat) and
    // decides whether the sheet closes; the account's own change is not sent.
    void passwordSaveActionReplacesTheAccountsChange()
    {
        // The model is given a pointer to the action. Declared first, the action is destroyed last
        // and so outlives the model.
        RecordingSaveAction action;
        // The first save is refused and the second accepted.
        action.answers = {false, true};
        ProfilePasswordModel model;
        model.setSaveAction(&action);
        QSignalSpy finished(&model, &ProfilePasswordModel::finished);

        // Nothing has been typed yet, so canSave is false and the model drops the call before it
        // reaches the action.
        model.save(s("old"), s("Abcdef1!"));
        QVERIFY(action.saved.isEmpty()); // save is not possible yet
        model.edited(s("Abcdef1!"), s("Abcdef1!"));
        // An empty current password is passed on as it is; the model checks only the new one and
        // its repeat.
        model.save(QString(), s("Abcdef1!"));
        QTRY_COMPARE(action.saved.size(), 1);
        QTRY_VERIFY(!model.busy());
        QCOMPARE(action.saved.size(), 1);
        QCOMPARE(action.saved.at(0), qMakePair(QString(), s("Abcdef1!")));
        // A refusal leaves the sheet open: finished is not emitted, and the model is no longer
        // busy, so another save can follow.
        QCOMPARE(finished.size(), 0);
        QVERIFY(!model.busy());

        model.save(s("Old1234!"), s("Abcdef1!"));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(action.saved.at(1), qMakePair(s("Old1234!"), s("Abcdef1!")));
        QVERIFY(service->requestsTo(s("member/password/update")).isEmpty());
    }

    void walletAmounts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("att");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("incoming");

        // The text shows amount × att: 5000 × -1 becomes "-5,000₮". Thousands are grouped by
        // commas, and a fraction shows only where there is one.
        QTest::newRow("money out") << 5000.0 << qint64(-1) << s("-5,000₮") << false;
        QTest::newRow("money in") << 5000.0 << qint64(1) << s("5,000₮") << true;
        QTest::newRow("a fraction") << 12500.5 << qint64(1) << s("12,500.5₮") << true;
        // 1000 × 2 gives 2,000, yet the row is not incoming: that flag goes with att being exactly
        // 1, not with a positive result.
        QTest::newRow("another multiplier") << 1000.0 << qint64(2) << s("2,000₮") << false;
        // In floating point, 0 × -1 is negative zero. The text must still be "0₮", without a
        // minus.
        QTest::newRow("nothing") << 0.0 << qint64(-1) << s("0₮") << false;
    }

    void walletAmounts()
    {
        QFETCH(double, amount);
        QFETCH(qint64, att);
        QFETCH(QString, text);
        QFETCH(bool, incoming);

        WalletHistoryModel model;
        // One movement makes one restaurant, which is chosen by itself, so the row and the balance
        // can be read without a call to setChosen.
        model.take({movement("A", "Alpha", amount, att)});
        QCOMPARE(model.rows()->rowCount(), 1);
        const WalletRow row = model.rows()->get(0).value<WalletRow>();
        QCOMPARE(row.amountText, text);
        QCOMPARE(row.incoming, incoming);
        QCOMPARE(row.dateText, s("2026.11.02 12:14:05"));
        // The balance is the sum of amount × att, without a sign of its own beyond the value's.
        QCOMPARE(model.balanceText(), text);
    }

    // Checks the formatter without a model. It is static and takes the finished balance, so the
    // sign comes from the value itself.
    void walletBalanceTexts_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 12500.5 << s("12,500.5₮");
        QTest::newRow("zero") << 0.0 << s("0₮");
        QTest::newRow("negative") << -5000.0 << s("-5,000₮");
    }

    void walletBalanceTexts()
    {
        QFETCH(double, balance);
        QFETCH(QString, text);
        QCOMPARE(WalletHistoryModel::balanceTextOf(balance), text);
    }

    void walletChooserNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // Ten characters is the limit. A name of eleven keeps its first ten and gains three dots,
        // while one of exactly ten stays whole. The count is in characters, not in UTF-8 bytes, of
        // which a Cyrillic letter takes two.
        QTest::newRow("eleven characters") << s("Наран пицца") << s("Наран пицц...");
        QTest::newRow("ten characters") << s("Наран пицц") << s("Наран пицц");
        QTest::newRow("short") << s("Кофе") << s("Кофе");
    }

    void walletChooserNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(WalletHistoryModel::shortName(name), shown);
    }

    void walletRestaurantsFollowTheMovements()
    {
        WalletHistoryModel model;
        // Attached before the first take, the tester follows each change of the rows and reports a
        // broken model signal or index as a failure of this test.
        QAbstractItemModelTester tester(model.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!model.hasMovements());
        QVERIFY(!model.chosen());

        // A, B, A: the chooser lists A then B and chooses A, whose two movements show.
        model.take({movement("A", "Alpha", 5000, 1), movement("B", "Beta", 700, 1), movement("A", "Alpha", 1500, -1)});
        // Restaurants are listed once each, in the order in which they first appear, and the first
        // one becomes the choice.
        QCOMPARE(model.restaurants().size(), 2);
        QCOMPARE(model.restaurants().at(0).id, s("A"));
        QCOMPARE(model.restaurants().at(1).id, s("B"));
        QCOMPARE(model.chosen()->id, s("A"));
        QCOMPARE(model.rows()->rowCount(), 2);
        // 5000 × 1 + 1500 × -1 = 3500. The 700 belong to B and stay out while A is chosen.
        QCOMPARE(model.balance(), 3500.0);
        QCOMPARE(model.chosenName(), s("Alpha"));

        // A reload without B keeps B; chosen, it has no rows and a balance of 0.
        model.take({movement("A", "Alpha", 5000, 1)});
        // A new set of movements replaces the rows but only adds to the restaurants, so a choice
        // cannot vanish under the user during a reload.
        QCOMPARE(model.restaurants().size(), 2);
        QCOMPARE(model.chosen()->id, s("A"));
        model.setChosen(s("B"));
        QCOMPARE(model.rows()->rowCount(), 0);
        QCOMPARE(model.balanceText(), s("0₮"));
        // hasMovements looks at the movements of all restaurants, so it stays true although the
        // chosen one has none.
        QVERIFY(model.hasMovements());

        // No movements at all: the page has nothing to show, and the choice stays.
        model.take({});
        QVERIFY(!model.hasMovements());
        QCOMPARE(model.chosen()->id, s("B"));
    }

    // A movement belongs to the restaurant of its own id only, not to one whose id its own
    // contains; an empty id is a restaurant of its own.
    void walletMovementsBelongByEqualIds()
    {
        WalletHistoryModel model;
        // "M12" contains "M1", so matching by part of the id would give M1 two movements and a
        // balance of 1200 in place of 1000.
        model.take({movement("M1", "Один", 1000, 1), movement("M12", "Двенадцать", 200, 1), movement("", "", 30, 1)});
        QCOMPARE(model.restaurants().size(), 3);
        QCOMPARE(model.chosen()->id, s("M1"));
        QCOMPARE(model.shown().size(), 1);
        QCOMPARE(model.balance(), 1000.0);

        // An empty string picks the restaurant with the empty id; it does not clear the choice.
        // Its one movement gives the balance of 30.
        model.setChosen(QString());
        QCOMPARE(model.chosen()->id, QString());
        QCOMPARE(model.shown().size(), 1);
        QCOMPARE(model.balance(), 30.0);
    }

    void walletLoadsFromTheService()
    {
        DemoAccount::install(*service);
        WalletHistoryModel model;
        // Nothing loads until refresh is called, and the reply then goes through the same grouping
        // as movements handed to take.
        model.refresh();
        QTRY_VERIFY(model.hasMovements());
        QCOMPARE(model.restaurants().size(), 3);
        QCOMPARE(model.chosen()->id, s("M1"));
        QCOMPARE(model.rows()->rowCount(), 3);
        QCOMPARE(model.balanceText(), s("9,800₮"));
        const auto requests = service->requestsTo(s("member/wallet/history"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).method, QByteArray("GET"));

        // A failed load and a reply that does not read change nothing.
        service->script("GET", s("member/wallet/history"), FakeReply::failure(s("Алдаа")));
        model.refresh();
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.rows()->rowCount(), 3);
        // One movement gets a number as its "type". The whole reply is refused for it, not just
        // that movement, so the three rows and three restaurants of the first load remain.
        QJsonArray spoiled = DemoAccount::walletMovements();
        spoiled.replace(0, TestSupport::withKey(spoiled.at(0).toObject(), s("type"), 7));
        service->script("GET", s("member/wallet/history"), FakeReply::envelope(spoiled));
        model.refresh();
        // The count of three covers the first load, the failed one and this one. Waiting for it
        // before busy makes sure that the refresh has really reached the service.
        QTRY_COMPARE(service->requestsTo(s("member/wallet/history")).size(), 3);
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.rows()->rowCount(), 3);
        QCOMPARE(model.restaurants().size(), 3);

        // An empty history empties the page.
        service->script("GET", s("member/wallet/history"), FakeReply::envelope(QJsonArray()));
        // An empty array is a valid reply, unlike the two before it, and so it does replace the
        // movements.
        model.refresh();
        QTRY_VERIFY(!model.hasMovements());
    }

    void supportTopicsLoadOnce()
    {
        DemoAccount::install(*service);
        {
            // The block ends the first model's life, so whatever the second one shows must come
            // from DataProvider and not from the first.
            SupportModel first;
            QAbstractItemModelTester tester(first.topics(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            first.start();
            QTRY_COMPARE(first.topics()->rowCount(), 4);
        }
        QCOMPARE(service->requestsTo(s("helps")).size(), 1);

        // A second visit shows them at once and asks nothing; a pull asks again.
        SupportModel second;
        // The topics are there before start is called.
        QCOMPARE(second.topics()->rowCount(), 4);
        second.start();
        // A request that should not come cannot be waited for, so the test gives it 50 ms to turn
        // up and then counts.
        QTest::qWait(50);
        QCOMPARE(service->requestsTo(s("helps")).size(), 1);
        second.refresh();
        QTRY_COMPARE(service->requestsTo(s("helps")).size(), 2);
        QTRY_VERIFY(!second.busy());

        // A topic without a "name" spoils the reply: the list stays.
        QJsonArray spoiled = DemoAccount::helps(service->baseUrl());
        // Five topics are sent, four of them sound. The reply is refused as a whole and the four
        // stored before it stay.
        spoiled.append(QJsonObject{{s("items"), QJsonArray()}});
        service->script("GET", s("helps"), FakeReply::envelope(spoiled));
        second.refresh();
        QTRY_COMPARE(service->requestsTo(s("helps")).size(), 3);
        QTRY_VERIFY(!second.busy());
        QCOMPARE(DataProvider::instance()->helps().size(), 4);
    }

    void supportTopicPager_data()
    {
        QTest::addColumn<QJsonValue>("items");
        QTest::addColumn<int>("count");
        // In Qt's JSON types, Undefined is the value of an absent key. Missing, null and empty all
        // have to read as a topic without steps, not as a failure.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
        QTest::newRow("empty") << QJsonValue(QJsonArray()) << 0;
        // The three steps differ in their picture: null, an empty string and an address. Only the
        // last counts as having an image.
        QTest::newRow("three steps") << QJsonValue(QJsonArray{QJsonObject{{s("note"), s("a")}, {s("imgUrl"), QJsonValue::Null}},
                                                              QJsonObject{{s("note"), s("b")}, {s("imgUrl"), s("")}},
                                                              QJsonObject{{s("note"), s("c")}, {s("imgUrl"), s("http://x/c.png")}}})
                                     << 3;
    }

    void supportTopicPager()
    {
        QFETCH(QJsonValue, items);
        QFETCH(int, count);
        const auto help = Help::fromJson(TestSupport::withKey(QJsonObject{{s("name"), s("Topic")}}, s("items"), items));
        QVERIFY(help);
        SupportDetailModel model;
        model.setHelp(*help);
        QCOMPARE(model.count(), count);
        QCOMPARE(model.steps().size(), count);
        QCOMPARE(model.current(), 0);
        // The title is the topic's name in capitals.
        QCOMPARE(model.title(), s("TOPIC"));
        // The current step never leaves the range. With three steps, 2 is the last index and is
        // taken, and asking for 3 leaves it at 2; without steps, both calls leave it at 0.
        model.setCurrent(2);
        QCOMPARE(model.current(), count == 3 ? 2 : 0);
        model.setCurrent(3);
        QCOMPARE(model.current(), count == 3 ? 2 : 0);
        if (count == 3) {
            QVERIFY(!model.steps().at(0).value<HelpItem>().hasImage());
            QVERIFY(!model.steps().at(1).value<HelpItem>().hasImage());
            QVERIFY(model.steps().at(2).value<HelpItem>().hasImage());
        }
    }

    void supportPhoneLinks_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("link");
        // The link keeps the digits and drops everything else, the leading plus included: "+976
        // 7711-7711" gives 97677117711. In the row with a script, the 1 inside the brackets is
        // kept as well, hence 77111.
        QTest::newRow("digits") << s("77117711") << s("tel:77117711");
        QTest::newRow("spaces, dashes and a plus") << s("+976 7711-7711") << s("tel:97677117711");
        QTest::newRow("a script in the text") << s("7711javascript:alert(1)") << s("tel:77111");
        // Without a single digit there is no link, whether the text is empty or not.
        QTest::newRow("none known") << QString() << QString();
        QTest::newRow("no digit") << s("call us") << QString();
    }

    void supportPhoneLinks()
    {
        QFETCH(QString, phone);
        QFETCH(QString, link);
        TestSupport::RecordingLinkOpener opener;
        // Set before the model is made, as the number comes from the shared state. The page shows
        // it as written; only the link is reduced to digits.
        Utils::state().setSupportPhone(phone);
        ContactModel model;
        QCOMPARE(model.phoneText(), phone);
        model.openPhone();
        if (link.isEmpty()) {
            // Nothing should open, so there is nothing to poll for; the short wait gives a stray
            // link time to show up.
            QTest::qWait(20);
            QVERIFY(opener.opened.isEmpty());
        } else {
            QTRY_COMPARE(opener.opened.size(), 1);
            QCOMPARE(opener.opened.at(0).toString(), link);
        }
    }

    void contactAddresses()
    {
        TestSupport::RecordingLinkOpener opener;
        ContactModel model;
        // The property is set by name, as QML would do it. The number ends up as the subject of
        // the mail.
        model.setProperty("memberPhone", s("99119911"));
        QCOMPARE(model.webText(), s("vurn.mn"));
        model.openMail();
        QTRY_COMPARE(opener.opened.size(), 1);
        // The address is compared in its encoded form. Both "subject" and "body" are present even
        // when they are empty, as the second mail shows.
        QCOMPARE(opener.opened.at(0).toString(QUrl::FullyEncoded), s("mailto:info@vurn.mn?subject=99119911&body="));
        model.setProperty("memberPhone", QString());
        model.openMail();
        model.openWeb();
        model.openFacebook();
        model.openInstagram();
        model.openViber();
        // The links are recorded in the order of the calls, with the first mail at index 0, so the
        // indexes below follow the calls above.
        QTRY_COMPARE(opener.opened.size(), 6);
        QCOMPARE(opener.opened.at(1).toString(QUrl::FullyEncoded), s("mailto:info@vurn.mn?subject=&body="));
        QCOMPARE(opener.opened.at(2).toString(), s("https://vurn.mn"));
        QCOMPARE(opener.opened.at(3).host(), s("www.facebook.com"));
        QCOMPARE(opener.opened.at(4).host(), s("www.instagram.com"));
        QCOMPARE(opener.opened.at(5).host(), s("invite.viber.com"));
    }

    // The contact page's addresses are settings of the deployment, read from the environment.
    void contactAddressesAreSettings_data()
    {
        // Each row names an environment variable and its value. The "row" column is the lower-case
        // name from which the test builds the method to call.
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("opened");
        QTest::newRow("web") << QByteArray("VURN_WEB_SITE_URL") << s("https://help.example.mn/start") << s("web")
                             << s("https://help.example.mn/start");
        QTest::newRow("mail") << QByteArray("VURN_SUPPORT_MAIL") << s("help@example.mn") << s("mail")
                              << s("mailto:help@example.mn?subject=&body=");
        QTest::newRow("facebook") << QByteArray("VURN_FACEBOOK_URL") << s("https://www.facebook.com/example")
                                  << s("facebook") << s("https://www.facebook.com/example");
        QTest::newRow("instagram") << QByteArray("VURN_INSTAGRAM_URL") << s("https://www.instagram.com/example")
                                   << s("instagram") << s("https://www.instagram.com/example");
        QTest::newRow("viber") << QByteArray("VURN_VIBER_URL") << s("https://invite.viber.com/?g2=example")
                               << s("viber") << s("https://invite.viber.com/?g2=example");
    }

    void contactAddressesAreSettings()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QString, value);
        QFETCH(QString, row);
        QFETCH(QString, opened);
        // A copy and not a reference, because the shared instance is overwritten below.
        const AppSettings before = AppSettings::instance();
        // The settings go back however the test ends.
        const auto restore = qScopeGuard([&before] { AppSettings::instance() = before; });
        // The variable is set only while load reads it and is removed at once, so later loads do
        // not see it.
        qputenv(variable.constData(), value.toUtf8());
        AppSettings::instance() = AppSettings::load();
        qunsetenv(variable.constData());
        // The assignment above replaced the whole object, baseUrl included, so the earlier base
        // address is put back.
        AppSettings::instance().baseUrl = before.baseUrl;

        TestSupport::RecordingLinkOpener opener;
        ContactModel model;
        // The page shows only the host of the web address, without the scheme or the "/start"
        // path, while the link opens it in full.
        if (row == QLatin1String("web"))
            QCOMPARE(model.webText(), s("help.example.mn"));
        if (row == QLatin1String("mail"))
            QCOMPARE(model.mailText(), value);
        // Builds the method's name from the row: "web" becomes "openWeb" and "facebook" becomes
        // "openFacebook". invokeMethod finds only slots and invokable methods and returns false
        // for an unknown name, so a rename fails here and not at compile time.
        const QByteArray method = "open" + row.left(1).toUpper().toLatin1() + row.mid(1).toLatin1();
        QVERIFY(QMetaObject::invokeMethod(&model, method.constData()));
        QTRY_COMPARE(opener.opened.size(), 1);
        QCOMPARE(opener.opened.at(0).toString(QUrl::FullyEncoded), opened);
    }

    // A failed upload shows the stored picture again and keeps the picture for a retry, which
    // sends the same picture; a reply that does not read counts as a failure.
    void failedUploadIsRetried()
    {
        // The stored picture is the one to fall back on, so the member has to be in DataProvider
        // before the upload starts.
        Member member;
        member.id = s("demo-member");
        member.imageUrl = service->baseUrl() + s("old.png");
        DataProvider::instance()->setMember(member);
        const QString picture = QString::fromLatin1(TestSupport::pngBytes().toBase64());

        ProfileModel model;
        service->script("POST", s("member/image"), FakeReply::failure(s("Зураг хадгалагдсангүй")));
        model.upload(picture);
        // busy is set within the call to upload, before any reply, so the wait below cannot pass
        // too early.
        QVERIFY(model.busy());
        QTRY_VERIFY(!model.busy());
        QVERIFY(model.uploadFailed());
        QVERIFY(!model.localPicture());
        QCOMPARE(model.pictureSource(), member.imageUrl);

        // This reply is a success on the wire but has no "url", so the model treats it as failed
        // and the member keeps the old picture.
        service->script("POST", s("member/image"), FakeReply::envelope(QJsonObject{{s("name"), s("p.png")}}));
        model.retryUpload();
        QTRY_COMPARE(service->requestsTo(s("member/image")).size(), 2);
        QTRY_VERIFY(!model.busy());
        QVERIFY(model.uploadFailed());
        QCOMPARE(DataProvider::instance()->member().imageUrl, member.imageUrl);

        const QString url = service->baseUrl() + s("new.png");
        service->script("POST", s("member/image"), FakeReply::envelope(QJsonObject{{s("name"), s("new.png")}, {s("url"), url}}));
        model.retryUpload();
        QTRY_COMPARE(service->requestsTo(s("member/image")).size(), 3);
        // The retry clears the failure as it starts: wait for its answer, not for that.
        QTRY_VERIFY(!model.busy());
        QVERIFY(!model.uploadFailed());
        // Only the reply with an address changes the member, and the page then shows that address.
        QCOMPARE(DataProvider::instance()->member().imageUrl, url);
        QCOMPARE(model.pictureSource(), url);
        // All three requests are compared with the first picture: retryUpload takes no argument,
        // so the model itself has to keep the picture across the failures.
        const auto requests = service->requestsTo(s("member/image"));
        for (const RecordedRequest &request : requests)
            QCOMPARE(request.json().toObject().value(s("imageBase64")).toString(), picture);

        // Nothing left to send again.
        model.retryUpload();
        // The success dropped the kept picture, so the call above sends nothing. The wait gives a
        // stray fourth request time to arrive before the count.
        QTest::qWait(50);
        QCOMPARE(service->requestsTo(s("member/image")).size(), 3);
    }
};

// The guiless main makes only a core application, so these tests run without a display. The moc
// include is needed because the Q_OBJECT class is defined here.
QTEST_GUILESS_MAIN(TestProfilePages)
#include "tst_profilePages.moc"
