/*
 * Runs the sign-in, sign-up, confirmation and recovery models with no window, against a fake
 * service that records each request and answers from demo accounts or scripted replies. A test
 * types into a model, starts an action, spins the event loop until the model is no longer busy,
 * then compares the recorded requests with what was left in preferences, secure storage and the
 * shared state. Much of that state lives in singletons and statics that outlast a single test, so
 * init puts it back to a known start before each one. Overlay messages are collected by a recorder
 * and dialog answers are queued in advance, so both must be set up before the action that needs
 * them.
 */
#include "accountScreens.h"
#include "cipher.h"
#include "dataProvider.h"
#include "demoDevices.h"
#include "demoMembers.h"
#include "deviceHub.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "forgetPasswordModel.h"
#include "lang.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "loginModel.h"
#include "member.h"
#include "preferences.h"
#include "secureStorage.h"
#include "serviceFixture.h"
#include "signInModel.h"
#include "signInRoad.h"
#include "signUpConfirmModel.h"
#include "signUpModel.h"
#include "testSupport.h"
#include "utils.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
// The source is read as UTF-8, which the Cyrillic messages compared below depend on; a Latin-1
// conversion would garble them.
QString s(const char *text) { return QString::fromUtf8(text); }

// Eight digits, so it passes the phone rule as typed. The recovery test also spells this number
// out in the query string it expects, so the two must change together.
const QString ownerPhone = QStringLiteral("99119911");
// Has eight characters with an upper-case letter, a lower-case letter and digits, so it meets the
// sign-up rule as well; one sign-up test types it twice and needs that.
const QString ownerPassword = QStringLiteral("Demo1234");

// One look of the loading overlay, and when it was set.
struct Look
{
    QString text;
    LoadingType type = LoadingType::none;
    bool closeButton = false;
    // Milliseconds since the recorder holding this look was built, so times are comparable only
    // within one recorder.
    qint64 atMs = 0;
};

// What the overlay showed, in order.
class OverlayLooks : public QObject
{
public:
    // The clock starts before the connection is made, so a recorded look cannot read an unstarted
    // timer. Passing this as the context object drops the connection when the recorder is
    // destroyed; the overlay is a shared instance and would otherwise call into a recorder whose
    // test has ended.
    OverlayLooks()
    {
        clock.start();
        connect(Loading::instance(), &Loading::changed, this, [this] {
            const Loading *l = Loading::instance();
            looks.append({l->text(), l->type(), l->closeButton(), clock.elapsed()});
        });
    }
    // The last error the overlay showed; an empty look when none.
    Look lastError() const
    {
        // Walks from the newest look back to the oldest. With the looks progress, error, none it
        // skips the last and returns the error, so a message is still found after the overlay has
        // closed or moved on.
        for (auto it = looks.crbegin(); it != looks.crend(); ++it) {
            if (it->type == LoadingType::error)
                return *it;
        }
        // A default look has type none and an empty text, so comparing its text with an expected
        // message fails rather than matches.
        return {};
    }
    QList<Look> looks;
    QElapsedTimer clock;
};

// The remembered sign-in as stored.
QString storedPhone() { return Preferences::instance().getString(Member::phoneKey, s("<none>")); }
// Gives the password in plain text: the tests store it through Utils::encrypt and compare this
// result with what was typed. It is empty when no password is remembered.
QString storedPassword() { return Member::getSavedPassword(); }
// Reads the token as stored; the copy held in memory is Utils::state().userToken(), and the tests
// compare the two separately.
QString storedToken() { return Member::getToken(); }
bool memberFileHoldsAMember()
{
    // An absent item and an empty text both count as no member. The text is not parsed, so this
    // says that something is stored, not whose record it is.
    const std::optional<QString> text = SecureStorage::getItem();
    return text && !text->isEmpty();
}
} // namespace

// The account screen's bodies without a window, against the fake main service with the demo's
// accounts: the phone and password rules, the remembered values, the grant and the member read
// as the service receives them, the sign-up with its confirmation and the recovery with its
// sign-in prompt, and what each leaves stored.
class TestSignIn : public QObject
{
    Q_OBJECT

private:
    // Started in init and stopped in cleanup, so it runs anew for each test and each data row. The
    // exact request counts below, such as one grant per sign-in, rely on that.
    MainServiceFixture service;
    // Owned by this class through a plain pointer: created in initTestCase, shared by all tests,
    // deleted in cleanupTestCase. Its recorded questions and queued answers carry over between
    // tests unless init clears them.
    RecordingDialogs *dialogs = nullptr;

    // A sign-in body of a screen, with the phone (and the password) typed.
    struct SignInBody
    {
        // Declared before the model because members are destroyed in reverse order: the model was
        // given a pointer to this host, and so it goes first.
        LoginModel host;
        SignInModel model;
        SignInBody() { model.setHost(&host); }
    };

    // Waits until the call a body started has ended.
    static bool ended(const ViewModel &model, int timeoutMs = 5000)
    {
        // Spins the event loop, which the replies need in order to arrive. A model that is not
        // busy gives true at once, so this also suits steps expected to start nothing, such as a
        // code of three digits.
        return QTest::qWaitFor([&model] { return !model.busy(); }, timeoutMs);
    }

    // The login button, and the wait until the sign-in it started has ended.
    static bool signInEnds(SignInModel &model, int timeoutMs = 5000)
    {
        // The busy check comes straight after the call, before the event loop runs again. A
        // sign-in that did not start therefore gives false instead of passing as one that ended at
        // once, which is the difference from ended().
        model.signIn();
        return model.busy() && QTest::qWaitFor([&model] { return !model.busy(); }, timeoutMs);
    }

    // The phone goes in first because an invalid phone empties the password; typed the other way
    // round, a bad number would wipe the password just entered.
    void typeSignIn(SignInModel &model, const QString &phone, const QString &password)
    {
        model.editPhone(phone);
        model.editPassword(password);
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        // loadingTimings() hands out a reference to shared settings, so this one assignment holds
        // for the whole run. SignInRoad::readErrorMs is not changed here, and the failed-read test
        // waits it out in full.
        loadingTimings().closeDelayMs = 1;
        dialogs = new RecordingDialogs;
    }

    void cleanupTestCase() { delete dialogs; }

    void init()
    {
        // A check that fails in init makes Qt Test skip the test function, so no test runs on a
        // half-prepared state.
        TestSupport::freshState();
        // The mode decides whether remembering the password starts on, so a kiosk mode left by an
        // earlier test would change what later sign-ins store.
        Utils::state().setAppMode(AppMode::user);
        QVERIFY(service.start());
        // The accounts are installed into the running fake, so this follows the start.
        DemoMembers::install(*service);
        // Both keys are removed, not set to empty, so a test starts like a device on which nobody
        // has signed in.
        Preferences::instance().remove(Member::phoneKey);
        Preferences::instance().remove(Member::passwordKey);
        Member::setToken(QString());
        // The check demands success also when there is nothing to remove, which is the usual case
        // here.
        QVERIFY(SecureStorage::removeItem());
        DataProvider::instance()->clear();
        Utils::state().setTabIndex(0);
        dialogs->infos.clear();
        dialogs->questions.clear();
        // An answer left unused by one test would otherwise be given to the first question of the
        // next.
        dialogs->yesNoAnswers.clear();
        // The pending sign-up is static and passes the phone and password from the sign-up body to
        // the confirmation body, so it outlives the models and has to be emptied by hand.
        PendingSignUp::set(QString(), QString());
    }

    // Qt Test runs this after a failed test too, so the next init can start the service again.
    void cleanup() { service.stop(); }

    // ---- the rules ----

    // The phone rule: digits only, at most eight, valid at exactly eight; a valid phone moves the
    // focus to the password, an invalid one empties it.
    void phoneRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("seven digits") << "9911991" << "9911991" << false;
        QTest::newRow("eight digits") << "99119911" << "99119911" << true;
        // Input past the eighth digit is dropped rather than refused: 991199112 keeps 99119911 and
        // stays valid.
        QTest::newRow("a ninth digit is not taken") << "991199112" << "99119911" << true;
        // The letter is skipped and the digits around it are joined, which leaves seven digits and
        // so an invalid phone.
        QTest::newRow("a letter is not taken") << "9911a991" << "9911991" << false;
        // A country code gets no special treatment. Without the plus sign the digits are
        // 9769911991, and the first eight of them, 97699119, are kept as a valid phone.
        QTest::newRow("a plus sign is not taken") << "+9769911991" << "97699119" << true;
        QTest::newRow("spaces are not taken") << "9911 9911" << "99119911" << true;
    }

    void phoneRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, valid);
        SignInBody body;
        QSignalSpy focus(&body.model, &AccountBody::focusRequested);
        // A password typed beside a valid phone first.
        body.model.editPhone(s("88776655"));
        body.model.editPassword(s("Secret12"));
        // The valid phone typed above has already asked for the focus once; without clearing, the
        // count of one expected below would come out as two.
        focus.clear();

        // editPhone returns the text it kept, so a field can show the filtered value; the same
        // value must then be held by the model.
        QCOMPARE(body.model.editPhone(typed), kept);
        QCOMPARE(body.model.phone(), kept);
        QCOMPARE(body.model.phoneValid(), valid);
        // A valid phone asks for the focus exactly once and names the target field in the signal's
        // argument.
        if (valid) {
            QCOMPARE(focus.size(), 1);
            QCOMPARE(focus.first().first().toString(), s("password"));
        } else {
            QCOMPARE(focus.size(), 0);
            // Secret12 was in place before the edit, so an empty password here shows that the
            // invalid phone removed it.
            QCOMPARE(body.model.password(), QString());
        }

        // The same rule on the sign-up body (both passwords are emptied) and the recovery body
        // (which moves no focus and empties nothing).
        SignUpModel signUp;
        // No host is set on these two bodies: the typing rules work without one, and only moving
        // to another body needs it.
        signUp.editPhone(s("88776655"));
        signUp.editPassword(s("Secret12"));
        signUp.editPasswordAgain(s("Secret12"));
        QCOMPARE(signUp.editPhone(typed), kept);
        QCOMPARE(signUp.phoneValid(), valid);
        if (!valid) {
            QCOMPARE(signUp.password(), QString());
            QCOMPARE(signUp.passwordAgain(), QString());
            QVERIFY(!signUp.canSignUp());
        }
        ForgetPasswordModel recovery;
        // Attached before the first edit, so the zero expected below covers the valid rows as
        // well, where the sign-in body does move the focus.
        QSignalSpy recoveryFocus(&recovery, &AccountBody::focusRequested);
        QCOMPARE(recovery.editPhone(typed), kept);
        QCOMPARE(recovery.phoneValid(), valid);
        QCOMPARE(recoveryFocus.size(), 0);
    }

    // The clear button empties the phone, hides and empties the password, and focuses the phone.
    void clearButtonEmptiesBoth()
    {
        SignInBody body;
        typeSignIn(body.model, ownerPhone, ownerPassword);
        QSignalSpy focus(&body.model, &AccountBody::focusRequested);
        body.model.clearPhone();
        QCOMPARE(body.model.phone(), QString());
        QVERIFY(!body.model.phoneValid());
        QCOMPARE(body.model.password(), QString());
        // Only the last request is compared, because that is where the cursor ends up whatever was
        // asked for on the way.
        QCOMPARE(focus.last().first().toString(), s("phone"));
    }

    // The password rule of sign-up and recovery: eight characters or more with an upper-case
    // letter, a lower-case letter and a digit, typed twice identically.
    void passwordRule_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("meets the rule, equal") << "Abcdefg1" << "Abcdefg1" << true;
        // Exactly eight characters, counting the space, with a single upper-case letter,
        // lower-case letter and digit; the symbols and the space count towards the length.
        QTest::newRow("other characters allowed") << "Ab1!@# %" << "Ab1!@# %" << true;
        QTest::newRow("long") << "Abcdefghijklmnop123" << "Abcdefghijklmnop123" << true;
        // Meets all three kinds of character and fails on length alone, so it marks the lower
        // bound of eight.
        QTest::newRow("seven characters of all three kinds") << "Abcdef1" << "Abcdef1" << false;
        QTest::newRow("no lower-case letter") << "ABCDEFG1" << "ABCDEFG1" << false;
        QTest::newRow("no upper-case letter") << "abcdefg1" << "abcdefg1" << false;
        QTest::newRow("no digit") << "Abcdefgh" << "Abcdefgh" << false;
        // ABcdefg1 would meet the rule by itself, so this row is refused only because the
        // comparison of the two entries is case-sensitive.
        QTest::newRow("differ only in case") << "Abcdefg1" << "ABcdefg1" << false;
        QTest::newRow("differ only in case, other way") << "Abcdefg1" << "abcdefg1" << false;
        QTest::newRow("repetition missing") << "Abcdefg1" << "" << false;
        // The first entry is a prefix of the second, so the two must match in full length and not
        // just as far as the shorter one goes.
        QTest::newRow("repetition longer") << "Abcdefg1" << "Abcdefg12" << false;
        QTest::newRow("empty") << "" << "" << false;
    }

    void passwordRule()
    {
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(bool, acceptable);
        // The static rule is checked first by itself, then through the models, which must agree
        // with it and add only the condition on the phone.
        QCOMPARE(AccountBody::passwordsAcceptable(password, again), acceptable);

        SignUpModel signUp;
        signUp.editPhone(s("88776655"));
        signUp.editPassword(password);
        signUp.editPasswordAgain(again);
        QCOMPARE(signUp.passwordsAcceptable(), acceptable);
        QCOMPARE(signUp.canSignUp(), acceptable);
        // Typed in the other order, the same.
        SignUpModel other;
        other.editPhone(s("88776655"));
        other.editPasswordAgain(again);
        other.editPassword(password);
        QCOMPARE(other.canSignUp(), acceptable);
        // Without a valid phone the button stays inactive.
        SignUpModel noPhone;
        // The seven-digit phone goes in before the passwords. An invalid phone empties only what
        // is already typed, so both passwords are in place at the end and the phone alone holds
        // the button back.
        noPhone.editPhone(s("8877665"));
        noPhone.editPassword(password);
        noPhone.editPasswordAgain(again);
        QVERIFY(!noPhone.canSignUp());

        ForgetPasswordModel recovery;
        recovery.editPhone(s("88776655"));
        recovery.editPassword(password);
        recovery.editPasswordAgain(again);
        // canSave follows the phone and the two passwords; it already gives true here although no
        // code has been requested or approved on this body.
        QCOMPARE(recovery.canSave(), acceptable);
    }

    // One flag shows or hides both password fields of the sign-up.
    void oneToggleForBothPasswords()
    {
        SignUpModel signUp;
        // Passwords start hidden. The model holds one flag for both fields, so they cannot differ,
        // and two toggles bring back the start.
        QVERIFY(signUp.passwordsHidden());
        signUp.togglePasswordsHidden();
        QVERIFY(!signUp.passwordsHidden());
        signUp.togglePasswordsHidden();
        QVERIFY(signUp.passwordsHidden());
    }

    // ---- the host ----

    void hostMovesBetweenTheBodies()
    {
        LoginModel host;
        QSignalSpy closes(&host, &LoginModel::closeRequested);
        QCOMPARE(host.bodyName(), s("signIn"));
        QCOMPARE(host.title(), Lang::get(s("login")));
        QCOMPARE(host.footerHint(), Lang::get(s("dont_have_an_account")));
        QCOMPARE(host.footerButton(), Lang::get(s("signUp")));
        // cornerCloses tells what the corner button does on the current body: true on sign-in,
        // where a tap asks to leave the screen, and false on recovery and confirmation, where a
        // tap goes back one body.
        QVERIFY(host.cornerCloses());

        // The footer swaps sign-in and sign-up. From recovery and from the confirmation it leads
        // to sign-up, so it does not simply return to the body shown before.
        host.footerTapped();
        QCOMPARE(host.bodyName(), s("signUp"));
        QCOMPARE(host.title(), Lang::get(s("signUp")));
        QCOMPARE(host.footerHint(), Lang::get(s("already_have_an_account")));
        QCOMPARE(host.footerButton(), Lang::get(s("login")));
        host.footerTapped();
        QCOMPARE(host.bodyName(), s("signIn"));

        host.show(LoginType::forgotPassword);
        QCOMPARE(host.title(), Lang::get(s("forgot_password")));
        QVERIFY(!host.cornerCloses());
        // Back from recovery leads to sign-in, while back from the confirmation further down leads
        // to sign-up, the body each of them belongs to.
        host.cornerTapped();
        QCOMPARE(host.bodyName(), s("signIn"));
        host.show(LoginType::forgotPassword);
        host.footerTapped();
        QCOMPARE(host.bodyName(), s("signUp"));

        host.show(LoginType::signUpConfirm);
        QCOMPARE(host.title(), Lang::get(s("confirm")));
        QVERIFY(!host.cornerCloses());
        host.cornerTapped();
        QCOMPARE(host.bodyName(), s("signUp"));
        host.show(LoginType::signUpConfirm);
        host.footerTapped();
        QCOMPARE(host.bodyName(), s("signUp"));
        // None of the moves so far may ask to close; the counts below start from this zero.
        QCOMPARE(closes.size(), 0);

        // The close button on sign-up and sign-in leaves the screen.
        host.cornerTapped();
        // Closing is only a signal, and the host stays on sign-up after it. That is why the next
        // footer tap reaches sign-in and the corner tap there brings the count to two.
        QCOMPARE(closes.size(), 1);
        host.footerTapped();
        host.cornerTapped();
        QCOMPARE(closes.size(), 2);
    }

    // ---- remembered values ----

    void rememberedValuesFillTheForm()
    {
        QVERIFY(Preferences::instance().setString(Member::phoneKey, ownerPhone));
        // The preference holds the encrypted password. Utils::encrypt returns an optional, which
        // is dereferenced directly because the test cannot go on without a value.
        QVERIFY(Preferences::instance().setString(Member::passwordKey, *Utils::encrypt(ownerPassword)));
        SignInBody body;
        QSignalSpy focus(&body.model, &AccountBody::focusRequested);
        body.model.start();
        QCOMPARE(body.model.phone(), ownerPhone);
        QVERIFY(body.model.phoneValid());
        QCOMPARE(body.model.password(), ownerPassword);
        // The phone field ends with the focus.
        QVERIFY(!focus.isEmpty());
        // Filling in a valid phone may itself move the focus to the password, so the last request
        // is compared and not the first.
        QCOMPARE(focus.last().first().toString(), s("phone"));
    }

    // init has removed both keys, so start finds nothing; it still asks for the phone field, and
    // does so exactly once.
    void nothingRememberedLeavesTheFormEmpty()
    {
        SignInBody body;
        QSignalSpy focus(&body.model, &AccountBody::focusRequested);
        body.model.start();
        QCOMPARE(body.model.phone(), QString());
        QVERIFY(!body.model.phoneValid());
        QCOMPARE(body.model.password(), QString());
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus.first().first().toString(), s("phone"));
    }

    // The login a device role signs in with is kept for its token, never offered to a person.
    void aRoleLoginIsNotOffered()
    {
        DemoDevices::install(*service, {DemoDevices::kiosk});
        FakeDeviceInfo info;
        DeviceHub *hub = DeviceHub::instance();
        // The device is registered before the members are requested, and both calls must end
        // before the list below can be read.
        QVERIFY(await(hub->registerDevice()));
        QVERIFY(await(hub->reqMembers()));
        // Makes sure the hub knows exactly the kiosk login, so that the empty form further down is
        // due to that match and not to an empty list.
        QCOMPARE(hub->branchMembers().size(), 1);
        const DemoMembers::Account kiosk = DemoMembers::staff(int(DemoDevices::kiosk));
        QCOMPARE(hub->branchMembers().first().username, kiosk.phone);
        QVERIFY(Preferences::instance().setString(Member::phoneKey, kiosk.phone));
        QVERIFY(Preferences::instance().setString(Member::passwordKey, *Utils::encrypt(kiosk.password)));

        SignInBody body;
        body.model.start();
        // The phone is held back together with the password, although both are stored and would
        // otherwise fill the form.
        QCOMPARE(body.model.phone(), QString());
        QCOMPARE(body.model.password(), QString());

        // Another phone is offered as usual.
        QVERIFY(Preferences::instance().setString(Member::phoneKey, ownerPhone));
        QVERIFY(Preferences::instance().setString(Member::passwordKey, *Utils::encrypt(ownerPassword)));
        // The hub still lists the kiosk login at this point. The owner's phone is not among the
        // branch members, so it fills the form as usual.
        SignInBody other;
        other.model.start();
        QCOMPARE(other.model.phone(), ownerPhone);
        QCOMPARE(other.model.password(), ownerPassword);
        // The hub is a singleton and outlives this test. Emptying the service's collection and
        // requesting the members again clears its list, so no later test finds the kiosk login
        // there.
        service->collection(s("branchMembers")) = QJsonArray();
        QVERIFY(await(hub->reqMembers()));
    }

    // Remember password starts off where the screen is shared.
    void rememberStartsByMode_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<bool>("remember");
        QTest::newRow("user") << AppMode::user << true;
        QTest::newRow("business") << AppMode::business << true;
        QTest::newRow("manager") << AppMode::manager << true;
        QTest::newRow("chef") << AppMode::chef << true;
        QTest::newRow("kiosk") << AppMode::kiosk << false;
        QTest::newRow("waiter") << AppMode::waiter << false;
    }

    void rememberStartsByMode()
    {
        QFETCH(AppMode, mode);
        QFETCH(bool, remember);
        // The mode has to be set before the body is built, because the starting value is compared
        // straight after construction.
        Utils::state().setAppMode(mode);
        SignInBody body;
        QCOMPARE(body.model.rememberPassword(), remember);
        // The mode only sets the start; the person can still turn remembering on in a shared mode
        // or off in the others.
        body.model.toggleRemember();
        QCOMPARE(body.model.rememberPassword(), !remember);
    }

    // ---- sign-in ----

    void signInGrantsReadsAndStores_data()
    {
        QTest::addColumn<int>("account"); // -1: the owner; otherwise a role type's staff account
        QTest::addColumn<bool>("remember");
        QTest::addColumn<int>("tab");
        // An owner lands on tab 1 and anyone else on tab 2; whether the password is remembered has
        // no influence on the tab.
        QTest::newRow("owner, remembered: tab 1") << -1 << true << 1;
        QTest::newRow("owner, not remembered") << -1 << false << 1;
        QTest::newRow("not an owner: tab 2") << int(DemoDevices::waiter) << true << 2;
    }

    void signInGrantsReadsAndStores()
    {
        QFETCH(int, account);
        QFETCH(bool, remember);
        QFETCH(int, tab);
        // Any negative number selects the owner; the other values are a role type cast to int,
        // which staff() takes to find the account.
        const DemoMembers::Account who = account < 0 ? DemoMembers::owner() : DemoMembers::staff(account);
        SignInBody body;
        // The signal comes from a shared instance, but a spy counts only from its own
        // construction, so earlier sign-ins do not show up.
        QSignalSpy shells(AccountScreens::instance(), &AccountScreens::homeShellRequested);
        typeSignIn(body.model, who.phone, who.password);
        // Remembering starts on in user mode, so the toggle is tapped only in the row that wants
        // it off.
        if (body.model.rememberPassword() != remember)
            body.model.toggleRemember();
        QVERIFY(signInEnds(body.model));

        // The grant as the service received it: a form with the phone as the user name.
        const QList<RecordedRequest> grants = service->requestsTo(s("token"));
        // Exactly one grant: a second request would mean a retry or a double start.
        QCOMPARE(grants.size(), 1);
        QCOMPARE(grants.first().method, QByteArray("POST"));
        QCOMPARE(grants.first().header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // The form is compared as a list of pairs, so the order of the fields counts too. The
        // outer parentheses keep the macro from splitting the braces at their commas.
        QCOMPARE(grants.first().form(), (QList<QPair<QString, QString>>{{s("grant_type"), s("password")},
                                                                      {s("username"), who.phone},
                                                                      {s("password"), who.password}}));
        // The member read carries the new token.
        const QList<RecordedRequest> reads = service->requestsTo(s("member"));
        QCOMPARE(reads.size(), 1);
        QCOMPARE(reads.first().method, QByteArray("GET"));
        // The read must go out with the token just granted, so the token has to be in use before
        // the member is known. That is why a failed read later has something to undo.
        QCOMPARE(reads.first().header("authorization"), ("Bearer " + service->lastIssuedToken()).toUtf8());

        // The token is kept twice, in memory for the running app and in storage for the next
        // start, and both must hold the new one.
        QCOMPARE(Utils::state().userToken(), service->lastIssuedToken());
        QCOMPARE(storedToken(), service->lastIssuedToken());
        QCOMPARE(DataProvider::instance()->member().id, who.memberId);
        QVERIFY(memberFileHoldsAMember());
        QCOMPARE(storedPhone(), who.phone);
        // With remembering off the phone is still stored and only the password is left out.
        QCOMPARE(storedPassword(), remember ? who.password : QString());
        QCOMPARE(Utils::state().tabIndex(), tab);
        QCOMPARE(shells.size(), 1);
        QCOMPARE(body.model.error(), QString());
    }

    // The phone stored is the member's as the service returns it, whatever was typed.
    void storedPhoneIsTheServicesAndHasMasterMayBeMissing()
    {
        QJsonObject record = DemoMembers::record(DemoMembers::owner());
        // Differs from the typed 99119911, so the comparison below can tell which of the two
        // numbers was stored.
        record.insert(s("phone"), s("99119900"));
        // A record without this field must still be accepted as a member; it then counts as not an
        // owner, which gives tab 2 below instead of the owner's tab 1.
        record.remove(s("hasMaster"));
        service->script("GET", s("member"), FakeReply::envelope(record));
        SignInBody body;
        typeSignIn(body.model, ownerPhone, ownerPassword);
        // Turns remembering off, since it starts on in user mode.
        body.model.toggleRemember();
        QVERIFY(signInEnds(body.model));
        QCOMPARE(storedPhone(), s("99119900"));
        QCOMPARE(storedPassword(), QString());
        QCOMPARE(Utils::state().tabIndex(), 2);

        // The next body shows the phone alone.
        SignInBody next;
        // A fresh body reads the stored values again: it finds 99119900 from the service's record
        // and no password to go with it.
        next.model.start();
        QCOMPARE(next.model.phone(), s("99119900"));
        QCOMPARE(next.model.password(), QString());
    }

    void refusedGrantShowsItsMessageAndStoresNothing()
    {
        // Built before the sign-in, because it records only changes that happen after its
        // construction.
        OverlayLooks overlay;
        // A phone from an earlier sign-in, different from the typed one, so that an unwanted
        // overwrite would show.
        QVERIFY(Preferences::instance().setString(Member::phoneKey, s("88001122")));
        SignInBody body;
        QSignalSpy shells(AccountScreens::instance(), &AccountScreens::homeShellRequested);
        typeSignIn(body.model, ownerPhone, s("Wrong123"));
        QVERIFY(signInEnds(body.model));

        const Look error = overlay.lastError();
        QCOMPARE(error.text, s("Утасны дугаар эсвэл нууц үг буруу байна."));
        QVERIFY(error.closeButton);
        QCOMPARE(service->requestsTo(s("token")).size(), 1);
        // The member is read only after a grant, so a refusal ends the sign-in with a single
        // request.
        QCOMPARE(service->requestsTo(s("member")).size(), 0);
        QCOMPARE(Utils::state().userToken(), QString());
        QCOMPARE(storedToken(), QString());
        QVERIFY(!memberFileHoldsAMember());
        QCOMPARE(storedPhone(), s("88001122"));
        QCOMPARE(Utils::state().tabIndex(), 0);
        QCOMPARE(shells.size(), 0);
        // The fields stay as typed, ready for another try.
        QCOMPARE(body.model.phone(), ownerPhone);
        QCOMPARE(body.model.password(), s("Wrong123"));
        QVERIFY(!body.model.busy());
        // A refused grant is reported only on the overlay. The error text on the form is used when
        // the member read fails, as the next test shows.
        QCOMPARE(body.model.error(), QString());
    }

    // A member read that fails after the grant: the read's message for three seconds without a
    // close button, the granted token dropped (the one held before is back), nothing else stored,
    // and the form stays with the message.
    void failedMemberReadLeavesNothingHalfSignedIn_data()
    {
        QTest::addColumn<QString>("tokenBefore");
        // The empty row shows that the new token is removed, and the other one that the earlier
        // token is put back rather than merely cleared.
        QTest::newRow("nobody signed in") << QString();
        QTest::newRow("a token held before") << s("earlier-token");
    }

    void failedMemberReadLeavesNothingHalfSignedIn()
    {
        QFETCH(QString, tokenBefore);
        // Comes before the sign-in, so it is the token the sign-in has to restore when the read
        // fails.
        Member::setToken(tokenBefore);
        QVERIFY(Preferences::instance().setString(Member::phoneKey, s("88001122")));
        QVERIFY(Preferences::instance().setString(Member::passwordKey, *Utils::encrypt(s("Kept1234"))));
        Utils::state().setTabIndex(3);
        // The reply arrives, but with a false status, no data and a message. The read counts as
        // failed, and this message is the one to show.
        service->script("GET", s("member"), FakeReply::envelope(QJsonValue::Null, false, s("Гишүүн олдсонгүй")));
        OverlayLooks overlay;
        SignInBody body;
        QSignalSpy shells(AccountScreens::instance(), &AccountScreens::homeShellRequested);
        QSignalSpy closes(&body.host, &LoginModel::closeRequested);
        typeSignIn(body.model, ownerPhone, ownerPassword);

        // The model stays busy while the message stands, so this wait needs more than the usual
        // five seconds' margin.
        QVERIFY(signInEnds(body.model, 15000));
        const qint64 ended = overlay.clock.elapsed();

        const Look error = overlay.lastError();
        QCOMPARE(error.text, s("Гишүүн олдсонгүй"));
        QVERIFY(!error.closeButton);
        // Measures from the moment the error appeared to the moment the sign-in ended. With a wait
        // of three seconds, an error at 40 ms means the model may not be free before 3040 ms. The
        // lower bound is checked alone, as a slow machine can only make it longer.
        QVERIFY2(ended - error.atMs >= SignInRoad::readErrorMs,
                 qPrintable(QStringLiteral("the message stood %1 ms").arg(ended - error.atMs)));
        // The grant went out and was answered; its token is gone again.
        QCOMPARE(service->requestsTo(s("token")).size(), 1);
        // Shows that a token really was issued, so its absence below means it was dropped and not
        // that it was never granted.
        QVERIFY(!service->lastIssuedToken().isEmpty());
        QCOMPARE(Utils::state().userToken(), tokenBefore);
        QCOMPARE(storedToken(), tokenBefore);
        QVERIFY(!memberFileHoldsAMember());
        QVERIFY(DataProvider::instance()->member().id.isEmpty());
        QCOMPARE(storedPhone(), s("88001122"));
        // The earlier remembered password survives as well: the phone and password are replaced
        // only once the member has been read.
        QCOMPARE(storedPassword(), s("Kept1234"));
        QCOMPARE(Utils::state().tabIndex(), 3);
        QCOMPARE(shells.size(), 0);
        QCOMPARE(closes.size(), 0);
        // The overlay closes by itself after its time, so the same message is also kept on the
        // form for the person to read.
        QCOMPARE(body.model.error(), s("Гишүүн олдсонгүй"));
        QCOMPARE(body.model.phone(), ownerPhone);
        QVERIFY(!body.model.busy());
    }

    // A reply that carries no member with an id is a failed read too.
    void unreadableMemberIsAFailedRead()
    {
        // The envelope itself reports success; what fails is its content, an object with a name
        // but no id. A good status alone is therefore not enough to be signed in.
        service->script("GET", s("member"), FakeReply::envelope(QJsonObject{{s("name"), s("x")}}));
        SignInBody body;
        typeSignIn(body.model, ownerPhone, ownerPassword);
        QVERIFY(signInEnds(body.model, 15000));
        // The service sent no message of its own here, so the text comes from the language table.
        QCOMPARE(body.model.error(), Lang::get(s("server_reply_unreadable")));
        QCOMPARE(storedToken(), QString());
        QVERIFY(!memberFileHoldsAMember());
    }

    void forgotButtonShowsTheRecovery()
    {
        SignInBody body;
        body.model.forgot();
        // The body does not switch itself; it asks the host it was given, and the host's body name
        // shows the move.
        QCOMPARE(body.host.bodyName(), s("forgotPassword"));
    }

    // ---- sign-up ----

    // The confirmation goes to the phone of the record the service returned.
    void signUpCarriesTheRepliesPhone()
    {
        QJsonObject record = DemoMembers::record(DemoMembers::owner());
        record.insert(s("id"), s("new-member"));
        // The reply's phone differs on purpose from the typed 88112233, so each check below shows
        // which of the two was used.
        record.insert(s("phone"), s("88119999"));
        // An unconfirmed phone is what leads to the confirmation body; with a confirmed one the
        // sign-up goes straight on to a sign-in.
        record.insert(s("phoneConfirmed"), false);
        record.insert(s("hasMaster"), false);
        service->script("POST", s("member/signup"), FakeReply::envelope(record));
        LoginModel host;
        SignUpModel signUp;
        signUp.setHost(&host);
        signUp.editPhone(s("88112233"));
        signUp.editPassword(s("Newpass1"));
        signUp.editPasswordAgain(s("Newpass1"));
        QVERIFY(signUp.canSignUp());
        signUp.signUp();
        QVERIFY(ended(signUp));

        const QList<RecordedRequest> calls = service->requestsTo(s("member/signup"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().method, QByteArray("POST"));
        // The request carries the number as typed. The service's number takes over only from the
        // reply onwards.
        QCOMPARE(calls.first().json().toObject(), (QJsonObject{{s("phone"), s("88112233")},
                                                               {s("password"), s("Newpass1")},
                                                               {s("passwordAgain"), s("Newpass1")}}));
        QCOMPARE(host.bodyName(), s("signUpConfirm"));
        QCOMPARE(PendingSignUp::phone(), s("88119999"));
        // The pending entry joins the phone from the reply with the password from the form, which
        // the sign-in after the confirmation will need.
        QCOMPARE(PendingSignUp::password(), s("Newpass1"));
        // Built only after the sign-up has ended, when the pending values are in place; it takes
        // its phone from them and needs no host for that.
        SignUpConfirmModel confirm;
        QCOMPARE(confirm.phone(), s("88119999"));
        QVERIFY(confirm.prompt().contains(s("88119999")));
        QVERIFY(!confirm.prompt().contains(s("88112233")));
        // The placeholder must have been replaced by the phone, not left standing in the
        // translated text.
        QVERIFY(!confirm.prompt().contains(s("#key_1")));
        // Nothing was signed in.
        QCOMPARE(service->requestsTo(s("token")).size(), 0);
    }

    void refusedSignUpKeepsTheBody()
    {
        OverlayLooks overlay;
        LoginModel host;
        SignUpModel signUp;
        signUp.setHost(&host);
        // Puts the host on sign-up first, so that finding it there at the end means it did not
        // move; a new host would start on sign-in.
        host.footerTapped();
        // This number already belongs to the demo owner, which is why the service refuses the
        // sign-up.
        signUp.editPhone(ownerPhone);
        signUp.editPassword(s("Newpass1"));
        signUp.editPasswordAgain(s("Newpass1"));
        signUp.signUp();
        QVERIFY(ended(signUp));
        QCOMPARE(overlay.lastError().text, s(DemoMembers::Refusals::phoneTaken));
        QVERIFY(overlay.lastError().closeButton);
        QCOMPARE(host.bodyName(), s("signUp"));
        QCOMPARE(signUp.password(), s("Newpass1"));
    }

    // Sign-up, the code, and the new member signed in; the screen closes and the tab stays.
    void confirmationSignsTheNewMemberIn()
    {
        Utils::state().setTabIndex(2);
        LoginModel host;
        host.footerTapped();
        SignUpModel signUp;
        signUp.setHost(&host);
        signUp.editPhone(s("88112233"));
        signUp.editPassword(s("Newpass1"));
        signUp.editPasswordAgain(s("Newpass1"));
        signUp.signUp();
        QVERIFY(ended(signUp));
        QCOMPARE(host.bodyName(), s("signUpConfirm"));

        SignUpConfirmModel confirm;
        confirm.setHost(&host);
        QSignalSpy closes(&host, &LoginModel::closeRequested);
        QSignalSpy focus(&confirm, &AccountBody::focusRequested);
        // Three digits do nothing.
        confirm.codeCompleted(s("123"));
        QVERIFY(ended(confirm));
        QCOMPARE(service->requestsTo(s("member/phone/approve")).size(), 0);
        confirm.codeCompleted(s("1234"));
        QVERIFY(ended(confirm));

        const QList<RecordedRequest> approvals = service->requestsTo(s("member/phone/approve"));
        QCOMPARE(approvals.size(), 1);
        QCOMPARE(approvals.first().json().toObject(),
                 (QJsonObject{{s("phone"), s("88112233")}, {s("approveCode"), s("1234")}}));
        const QList<RecordedRequest> grants = service->requestsTo(s("token"));
        QCOMPARE(grants.size(), 1);
        // The order of the form fields is compared in the sign-in test; here it is enough that the
        // pending phone and password were used.
        QVERIFY(grants.first().form().contains({s("username"), s("88112233")}));
        QVERIFY(grants.first().form().contains({s("password"), s("Newpass1")}));
        QCOMPARE(service->requestsTo(s("member")).size(), 1);
        // The focus left the code field once it was approved.
        QVERIFY(focus.contains(QVariantList{QString()}));

        QCOMPARE(DataProvider::instance()->member().id, s("member-88112233"));
        QCOMPARE(storedPhone(), s("88112233"));
        // Unlike a sign-in from the form, one that follows a confirmation does not remember the
        // password; the phone is stored all the same.
        QCOMPARE(storedPassword(), QString());
        QCOMPARE(Utils::state().tabIndex(), 2);
        QCOMPARE(closes.size(), 1);
    }

    void refusedCodeKeepsTheConfirmation()
    {
        OverlayLooks overlay;
        // Puts the values a sign-up would leave in place directly, so the confirmation can be
        // tried without that step.
        PendingSignUp::set(s("88112233"), s("Newpass1"));
        LoginModel host;
        SignUpConfirmModel confirm;
        confirm.setHost(&host);
        QSignalSpy closes(&host, &LoginModel::closeRequested);
        confirm.codeCompleted(s("9999"));
        QVERIFY(ended(confirm));
        QCOMPARE(overlay.lastError().text, s(DemoMembers::Refusals::wrongCode));
        QVERIFY(overlay.lastError().closeButton);
        QCOMPARE(service->requestsTo(s("token")).size(), 0);
        QCOMPARE(closes.size(), 0);
        // A new complete code tries again.
        confirm.codeCompleted(s("9998"));
        QVERIFY(ended(confirm));
        // Both codes reached the service, so a refusal neither blocks the body nor leaves it busy.
        QCOMPARE(service->requestsTo(s("member/phone/approve")).size(), 2);
    }

    // A sign-up the service answers with a phone already confirmed signs the person in.
    void alreadyConfirmedSignUpSignsIn()
    {
        const int tab = 1;
        Utils::state().setTabIndex(tab);
        service->script("POST", s("member/signup"), FakeReply::envelope(DemoMembers::record(DemoMembers::owner())));
        LoginModel host;
        host.footerTapped();
        SignUpModel signUp;
        signUp.setHost(&host);
        QSignalSpy closes(&host, &LoginModel::closeRequested);
        signUp.editPhone(ownerPhone);
        signUp.editPassword(ownerPassword);
        signUp.editPasswordAgain(ownerPassword);
        signUp.signUp();
        QVERIFY(ended(signUp));

        // No code is sent for approval: the reply's record already has its phone confirmed, so the
        // pending step is passed over.
        QCOMPARE(service->requestsTo(s("member/phone/approve")).size(), 0);
        QCOMPARE(service->requestsTo(s("token")).size(), 1);
        QCOMPARE(DataProvider::instance()->member().id, DemoMembers::owner().memberId);
        QCOMPARE(storedToken(), service->lastIssuedToken());
        QCOMPARE(Utils::state().tabIndex(), tab);
        QCOMPARE(closes.size(), 1);

        // When that sign-in is refused, the overlay says why; the body stays.
        service->script("POST", s("member/signup"), FakeReply::envelope(DemoMembers::record(DemoMembers::owner())));
        // Created after the first half, so it holds only what the second sign-up shows. The
        // sign-up reply has been scripted anew just above for that second call.
        OverlayLooks overlay;
        LoginModel host2;
        host2.footerTapped();
        SignUpModel again;
        again.setHost(&host2);
        QSignalSpy closes2(&host2, &LoginModel::closeRequested);
        again.editPhone(ownerPhone);
        // Acceptable under the password rule but not the owner's password: the scripted sign-up
        // succeeds, and the grant that follows is refused.
        again.editPassword(s("Other123"));
        again.editPasswordAgain(s("Other123"));
        again.signUp();
        QVERIFY(ended(again));
        QCOMPARE(overlay.lastError().text, s("Утасны дугаар эсвэл нууц үг буруу байна."));
        QCOMPARE(closes2.size(), 0);
        // The failed sign-in leaves the host where the footer tap put it, so the person can
        // correct the password and try again.
        QCOMPARE(host2.bodyName(), s("signUp"));
    }

    // ---- recovery ----

    void recoveryAndItsPromptChooseTabZero()
    {
        // Starts away from zero, so that the zero at the end shows the recovery chose the tab
        // itself.
        Utils::state().setTabIndex(2);
        // Stored beforehand so the end of the test can show that the old password is no longer
        // remembered.
        QVERIFY(Preferences::instance().setString(Member::passwordKey, *Utils::encrypt(ownerPassword)));
        LoginModel host;
        host.show(LoginType::forgotPassword);
        ForgetPasswordModel recovery;
        recovery.setHost(&host);
        QSignalSpy closes(&host, &LoginModel::closeRequested);
        QSignalSpy focus(&recovery, &AccountBody::focusRequested);

        // The question names the typed phone; "no" sends nothing.
        recovery.editPhone(ownerPhone);
        // Answers are queued before the tap that raises the question, since the recorder replies
        // on its own while the event loop runs.
        dialogs->yesNoAnswers = {DialogAnswer::no};
        recovery.continueTapped();
        QVERIFY(ended(recovery));
        QCOMPARE(dialogs->questions.size(), 1);
        QVERIFY(dialogs->questions.first().contains(ownerPhone));
        QVERIFY(!dialogs->questions.first().contains(s("#key_1")));
        QCOMPARE(service->requestsTo(s("member/forgot")).size(), 0);
        // Declining leaves the body at its phone step, so the same tap can ask again below.
        QVERIFY(!recovery.codeStep());

        dialogs->yesNoAnswers = {DialogAnswer::yes};
        recovery.continueTapped();
        QVERIFY(ended(recovery));
        const QList<RecordedRequest> forgot = service->requestsTo(s("member/forgot"));
        QCOMPARE(forgot.size(), 1);
        QCOMPARE(forgot.first().method, QByteArray("GET"));
        QCOMPARE(forgot.first().rawQuery, s("phone=99119911"));
        // The step changes only after the service has accepted the request; the focus moves to the
        // code field with it.
        QVERIFY(recovery.codeStep());
        QCOMPARE(focus.last().first().toString(), s("code"));
        QVERIFY(recovery.codePrompt().contains(ownerPhone));

        recovery.codeCompleted(s("123"));
        QVERIFY(ended(recovery));
        QCOMPARE(service->requestsTo(s("member/phone/approve")).size(), 0);
        recovery.codeCompleted(s("1234"));
        QVERIFY(ended(recovery));
        QCOMPARE(service->requestsTo(s("member/phone/approve")).first().json().toObject(),
                 (QJsonObject{{s("phone"), ownerPhone}, {s("approveCode"), s("1234")}}));
        QVERIFY(!recovery.codeStep());
        QVERIFY(recovery.passwordStep());
        // The code is kept after its approval because saving the password sends it to the service
        // a second time.
        QCOMPARE(recovery.approvedCode(), s("1234"));
        QCOMPARE(focus.last().first().toString(), s("newPassword"));

        recovery.editPassword(s("Fresh123"));
        // Differs in the first letter only, so saving stays off until the repetition matches
        // exactly.
        recovery.editPasswordAgain(s("fresh123"));
        QVERIFY(!recovery.canSave());
        recovery.editPasswordAgain(s("Fresh123"));
        QVERIFY(recovery.canSave());
        // Drops the earlier question about the phone, so the whole list can be compared with the
        // one sign-in prompt.
        dialogs->questions.clear();
        dialogs->yesNoAnswers = {DialogAnswer::yes};
        // One save carries on through several stages: the new password is sent, the prompt is
        // answered, the grant and the member read follow, and the screen is closed.
        recovery.save();
        QVERIFY(ended(recovery));

        const QList<RecordedRequest> saves = service->requestsTo(s("member/password"));
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves.first().json().toObject(), (QJsonObject{{s("phone"), ownerPhone},
                                                               {s("approveCode"), s("1234")},
                                                               {s("password"), s("Fresh123")},
                                                               {s("passwordAgain"), s("Fresh123")}}));
        QCOMPARE(dialogs->questions, QStringList{Lang::get(s("login_now"))});
        // The grant uses the new password, not the one that was stored before.
        QVERIFY(service->requestsTo(s("token")).first().form().contains({s("password"), s("Fresh123")}));
        QCOMPARE(DataProvider::instance()->member().id, DemoMembers::owner().memberId);
        QCOMPARE(storedPassword(), QString());
        QCOMPARE(storedPhone(), ownerPhone);
        QCOMPARE(Utils::state().tabIndex(), 0);
        QCOMPARE(closes.size(), 1);
    }

    // The prompt's "no" closes the screen and signs nobody in.
    void declinedPromptClosesWithoutSigningIn()
    {
        QVERIFY(Preferences::instance().setString(Member::phoneKey, s("88001122")));
        Utils::state().setTabIndex(2);
        // The answer none, where no button was chosen, must count as declining and not as an
        // error.
        dialogs->yesNoAnswers = {DialogAnswer::none};
        // The password comes first and the phone second. Both are strings, so swapping them would
        // still compile.
        const auto outcome = await(loginNowDialog(ownerPassword, ownerPhone));
        // Checked before the value is read, since the wait may end without a result.
        QVERIFY(outcome);
        QCOMPARE(*outcome, LoginNowOutcome::declined);
        QCOMPARE(service->requestsTo(s("token")).size(), 0);
        QCOMPARE(storedPhone(), s("88001122"));
        QCOMPARE(Utils::state().tabIndex(), 2);
    }

    // "yes" with a refused grant leaves the recovery at its password step.
    void refusedPromptKeepsThePasswordStep()
    {
        OverlayLooks overlay;
        LoginModel host;
        host.show(LoginType::forgotPassword);
        ForgetPasswordModel recovery;
        recovery.setHost(&host);
        QSignalSpy closes(&host, &LoginModel::closeRequested);
        recovery.editPhone(ownerPhone);
        dialogs->yesNoAnswers = {DialogAnswer::yes};
        recovery.continueTapped();
        QVERIFY(ended(recovery));
        // The demo service approves this code, which brings the body to its password step.
        recovery.codeCompleted(s("1234"));
        QVERIFY(ended(recovery));
        recovery.editPassword(s("Fresh123"));
        recovery.editPasswordAgain(s("Fresh123"));
        // The service takes the new password, but the grant is refused.
        service->script("POST", s("token"), FakeReply::json(QJsonObject{{s("error_description"), s("Түр хаалттай")}}, 400));
        dialogs->yesNoAnswers = {DialogAnswer::yes};
        recovery.save();
        QVERIFY(ended(recovery));
        QCOMPARE(overlay.lastError().text, s("Түр хаалттай"));
        // The body keeps its step and the host is not asked to close, so the person can try saving
        // again.
        QVERIFY(recovery.passwordStep());
        QCOMPARE(closes.size(), 0);
        QCOMPARE(storedToken(), QString());
    }

    // ---- deleting the account ----

    // Deleting an account forgets the remembered phone and password in every mode.
    void deletingTheAccountForgetsItsLogin_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::newRow("user") << AppMode::user;
        QTest::newRow("business") << AppMode::business;
        QTest::newRow("kiosk") << AppMode::kiosk;
    }

    void deletingTheAccountForgetsItsLogin()
    {
        QFETCH(AppMode, mode);
        Utils::state().setAppMode(mode);
        // The record is turned into a member through an optional that is dereferenced directly.
        // The password is not taken from the service's record here but set by hand on the next
        // line.
        Member member = *Member::fromJson(DemoMembers::record(DemoMembers::owner()));
        member.password = ownerPassword;
        // Setting the member also stores its phone and password as the remembered login. Without
        // this the deletion would have nothing to forget.
        Member::set(member);
        Member::setToken(s("tok"));
        service->script("DELETE", s("member"), FakeReply::envelope());
        const auto reply = await(Member::deleteAccount(s("Demo1234")));
        QVERIFY(reply && reply->status);
        // The password travels in the query string of the delete request, as given to the call and
        // not taken from the member.
        QCOMPARE(service->last().rawQuery, s("password=Demo1234"));
        // The keys must be gone, not merely empty, which is why contains is used instead of the
        // stored values.
        QVERIFY(!Preferences::instance().contains(Member::phoneKey));
        QVERIFY(!Preferences::instance().contains(Member::passwordKey));
        QCOMPARE(Utils::state().userToken(), QString());
        QVERIFY(!memberFileHoldsAMember());

        // A refused deletion keeps everything.
        Member::set(member);
        // The member was set again just above because the first deletion removed everything; the
        // refusal then has a login it must leave in place.
        service->script("DELETE", s("member"), FakeReply::envelope(QJsonValue::Null, false, s("Нууц үг буруу")));
        const auto refused = await(Member::deleteAccount(s("nope")));
        QVERIFY(refused && !refused->status);
        // The phone and password are back from setting the member and survive, so the login is
        // forgotten only when the service confirms the deletion.
        QCOMPARE(storedPhone(), ownerPhone);
        QCOMPARE(storedPassword(), ownerPassword);
    }
};

// Creates a QCoreApplication, which gives the tests an event loop without needing a display. The
// moc output is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestSignIn)
#include "tst_signIn.moc"
