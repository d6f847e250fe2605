#include "appRoot.h"
#include "dataProvider.h"
#include "demoDevices.h"
#include "demoMembers.h"
#include "demoOrders.h"
#include "fakeConnectivity.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "member.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "startupRun.h"
#include "testSupport.h"
#include "theme.h"
#include "themeChanger.h"
#include "utils.h"

#include "../shell/shellWindow.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>
#include <qcoro/qcorotimer.h>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
class ShortPause final : public StartupRun::Pause
{
public:
    QCoro::Task<> wait(std::chrono::milliseconds) override { co_await QCoro::sleepFor(std::chrono::milliseconds(20)); }
};
const QString deviceCode = QStringLiteral("7a7b7c7d7e7f60718293a4b5c6d7e8f9");
QString s(const char *text) { return QString::fromUtf8(text); }
} // namespace

// The account screen in the program's window at 1024x768 on the demo service: a user opens it
// from the settings tab, walks through its four bodies (pictures of each, light and dark), and
// the demo owner signs in and lands on the owner's restaurant tab in a fresh home shell.
class TestLoginScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestLoginScreen() : ScreenHarness({.pictures = QStringLiteral("login")}) {}

private:
    MainServiceFixture service;
    std::unique_ptr<FakeDeviceInfo> deviceInfo;
    std::unique_ptr<FakeWindowControl> windowControl;
    FakeConnectivityFactory connectivity{Connectivity::ethernet};
    ShortPause pause;

    QQuickItem *findShown(const QString &name) const { return findDepthFirst(name, window->contentItem()); }

    QString shownName() const
    {
        QQuickItem *loader = findShown(s("shellContent"));
        QQuickItem *item = loader ? loader->property("item").value<QQuickItem *>() : nullptr;
        return item ? item->objectName() : QString();
    }

    QObject *stackView() const
    {
        QQuickItem *root = findShown(s("rootStack"));
        return root ? root->property("stack").value<QObject *>() : nullptr;
    }

    // The body the account screen shows (its loader's item).
    QQuickItem *body() const
    {
        QQuickItem *loader = findShown(s("loginBody"));
        return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
    }

    QString bodyName() const
    {
        QQuickItem *item = body();
        return item ? item->objectName() : QString();
    }

    // Clicks the item by that name in the body (waiting for it to show) and types the text.
    bool typeInto(const QString &name, const QString &text)
    {
        QQuickItem *field = nullptr;
        if (!QTest::qWaitFor([&] { return (field = shown(name, body())) != nullptr; }, 3000))
            return false;
        // Positions settle when a frame is made (a column lays out a newly shown field then).
        if (!waitForFrame())
            return false;
        click(field);
        QQuickItem *input = field->property("field").value<QQuickItem *>();
        if (!input || !QTest::qWaitFor([input] { return input->hasActiveFocus(); }, 3000)) {
            save(s("failed-") + name);
            return false;
        }
        type(text);
        return true;
    }

    bool clickShown(const QString &name)
    {
        QQuickItem *item = nullptr;
        if (!QTest::qWaitFor([&] { return (item = shown(name)) != nullptr; }, 3000) || !waitForFrame())
            return false;
        click(item);
        return true;
    }

    // Every text item in the body is translated: none shows the missing-text mark.
    bool noMissingTexts() const
    {
        QList<QQuickItem *> todo{window->contentItem()};
        while (!todo.isEmpty()) {
            QQuickItem *item = todo.takeFirst();
            if (!item->isVisible())
                continue;
            const QVariant text = item->property("text");
            if (text.isValid() && text.toString().contains(Lang::missingText))
                return false;
            todo.append(item->childItems());
        }
        return true;
    }

    // Saves the window in both themes.
    void saveBoth(const QString &name)
    {
        QVERIFY(waitForFrame());
        QVERIFY(noMissingTexts());
        save(name + (Theme::instance()->dark() ? s("-dark") : s("-light")));
        ThemeChanger::instance()->toggle();
        QVERIFY(waitForFrame());
        save(name + (Theme::instance()->dark() ? s("-dark") : s("-light")));
        ThemeChanger::instance()->toggle();
        QVERIFY(waitForFrame());
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 1;
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoDevices::install(*service);
        DemoMembers::install(*service);
        deviceInfo = std::make_unique<FakeDeviceInfo>(deviceCode);
        windowControl = std::make_unique<FakeWindowControl>();
        AppRoot::setConnectivityFactory(&connectivity);
        AppRoot::setStartupPause(&pause);
        AppRoot::install();
        AppRoot::applyStoredSettings();
        QVERIFY2(open(shellWindowQml, s("tst_loginScreen")), qPrintable(failure()));
        AppRoot::registerAfterFirstFrame(window);
        // The new installation has no role: the pairing screen, once the start-up run is done.
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), s("qrScreen"), 8000);
        // A user's installation: home, notifications and settings.
        QVERIFY(await(AppRoot::changeAppMode(AppMode::business)));
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), s("homeNew"), 5000);
        QCOMPARE(Utils::state().appMode(), AppMode::user);
    }

    void cleanupTestCase()
    {
        closeWindow();
        AppRoot::setConnectivityFactory(nullptr);
        AppRoot::setStartupPause(nullptr);
    }

    void settingsTabOpensTheSignIn()
    {
        QVERIFY(clickShown(s("bottomBarItem2")));
        QTRY_COMPARE(shownName(), s("settings"));
        QVERIFY(clickShown(s("loginRow")));
        QTRY_VERIFY(findShown(s("login")));
        QTRY_COMPARE(bodyName(), s("signIn"));
        QTRY_COMPARE(stackView()->property("depth").toInt(), 2);

        // Nothing remembered: the phone alone, with the focus.
        QQuickItem *phone = shown(s("phoneField"), body());
        QVERIFY(phone);
        QTRY_VERIFY(phone->property("field").value<QQuickItem *>()->hasActiveFocus());
        QVERIFY(!shown(s("passwordField"), body()));
        QVERIFY(!shown(s("loginButton"), body()));
        QCOMPARE(textOf(s("logoLine")), Lang::get(s("login")).toUpper());
        QVERIFY(shown(s("login_x")));
        QVERIFY(!shown(s("login_back")));
        saveBoth(s("sign-in-empty"));

        // The eighth digit shows the password field and moves the focus into it.
        QVERIFY(typeInto(s("phoneField"), s("9911991")));
        QVERIFY(!shown(s("passwordField"), body()));
        type(s("1"));
        QQuickItem *password = nullptr;
        QTRY_VERIFY((password = shown(s("passwordField"), body())) != nullptr);
        QTRY_VERIFY(password->property("field").value<QQuickItem *>()->hasActiveFocus());
        type(s("Demo1234"));
        QVERIFY(shown(s("loginButton"), body()));
        saveBoth(s("sign-in"));
    }

    void signUpBodyAndItsConfirmation()
    {
        QVERIFY(clickShown(s("footerButton")));
        QTRY_COMPARE(bodyName(), s("signUp"));
        QCOMPARE(textOf(s("logoLine")), Lang::get(s("signUp")).toUpper());
        QVERIFY(typeInto(s("phoneField"), s("88112233")));
        QTRY_VERIFY(shown(s("passwordField"), body()));
        type(s("Newpass1"));
        QVERIFY(typeInto(s("passwordAgainField"), s("newpass1")));
        // Passwords that differ in case keep the rule text and an inactive button.
        QTRY_VERIFY(shown(s("passwordRuleText"), body()));
        QCOMPARE(shown(s("signUpButton"), body())->property("isActive").toBool(), false);
        saveBoth(s("sign-up"));

        // The English texts fit as well.
        LangObject::instance()->setLanguage(s("en"));
        QTRY_COMPARE(textOf(s("passwordRuleText")), Lang::get(s("password_rule_info")));
        QVERIFY(waitForFrame());
        QVERIFY(noMissingTexts());
        save(s("sign-up-en"));
        LangObject::instance()->setLanguage(s("mn"));

        QQuickItem *again = shown(s("passwordAgainField"), body());
        QVERIFY(again);
        again->setProperty("text", QString());
        QVERIFY(typeInto(s("passwordAgainField"), s("Newpass1")));
        QTRY_VERIFY(!shown(s("passwordRuleText"), body()));
        QTRY_COMPARE(shown(s("signUpButton"), body())->property("isActive").toBool(), true);
        QVERIFY(clickShown(s("signUpButton")));
        QTRY_COMPARE_WITH_TIMEOUT(bodyName(), s("signUpConfirm"), 5000);
        QVERIFY(waitNoOverlay());
        QVERIFY(textOf(s("confirmText")).contains(s("88112233")));
        QCOMPARE(textOf(s("logoLine")), Lang::get(s("confirm")).toUpper());
        QVERIFY(shown(s("login_back")));
        QVERIFY(!shown(s("login_x")));
        saveBoth(s("sign-up-confirm"));

        // Back to an empty sign-up, then to the sign-in.
        QVERIFY(clickShown(s("login_back")));
        QTRY_COMPARE(bodyName(), s("signUp"));
        QCOMPARE(shown(s("phoneField"), body())->property("text").toString(), QString());
        QVERIFY(clickShown(s("footerButton")));
        QTRY_COMPARE(bodyName(), s("signIn"));
    }

    void recoveryInItsThreeSteps()
    {
        QVERIFY(clickShown(s("forgotButton")));
        QTRY_COMPARE(bodyName(), s("forgetPassword"));
        QCOMPARE(textOf(s("logoLine")), Lang::get(s("forgot_password")).toUpper());
        QVERIFY(typeInto(s("phoneField"), s("99119911")));
        QTRY_COMPARE(shown(s("continueButton"), body())->property("isActive").toBool(), true);
        saveBoth(s("recovery"));

        QVERIFY(clickShown(s("continueButton")));
        QVERIFY(waitFor(s("yesButton")));
        QVERIFY(waitSettled());
        save(s("recovery-question"));
        QVERIFY(clickShown(s("yesButton")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(s("codeFields"), body()), 5000);
        QVERIFY(waitNoOverlay());
        QVERIFY(textOf(s("codeText")).contains(s("99119911")));
        QQuickItem *codeInput = find(s("pinCodeInput"), body());
        QVERIFY(codeInput);
        QTRY_VERIFY(codeInput->hasActiveFocus());
        type(s("1234"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(s("newPasswordField"), body()), 5000);
        QVERIFY(waitNoOverlay());
        QVERIFY(!shown(s("codeFields"), body()));
        QVERIFY(shown(s("passwordRuleText"), body()));
        saveBoth(s("recovery-password"));

        // The back button leaves for a fresh sign-in.
        QVERIFY(clickShown(s("login_back")));
        QTRY_COMPARE(bodyName(), s("signIn"));
    }

    void demoOwnerSignsIn()
    {
        QVERIFY(typeInto(s("phoneField"), DemoMembers::owner().phone));
        QTRY_VERIFY(shown(s("passwordField"), body()));
        // A wrong password first: the service's text in the overlay, with its close button.
        type(s("Wrong123"));
        QVERIFY(clickShown(s("loginButton")));
        QTRY_COMPARE(textOf(s("loadingText")), s("Утасны дугаар эсвэл нууц үг буруу байна."));
        QVERIFY(waitSettled());
        save(s("sign-in-refused"));
        QVERIFY(clickShown(s("loadingClose")));
        QVERIFY(waitNoOverlay());
        QCOMPARE(bodyName(), s("signIn"));
        QQuickItem *password = shown(s("passwordField"), body());
        QVERIFY(password);
        QCOMPARE(password->property("text").toString(), s("Wrong123"));
        password->setProperty("text", QString());
        QVERIFY(typeInto(s("passwordField"), DemoMembers::owner().password));
        QVERIFY(clickShown(s("loginButton")));
        // A fresh home shell on the owner's restaurant tab replaces every screen above the root.
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), s("restaurantWidget"), 8000);
        QTRY_COMPARE(stackView()->property("depth").toInt(), 1);
        QCOMPARE(Utils::state().tabIndex(), 1);
        QCOMPARE(DataProvider::instance()->member().id, DemoMembers::owner().memberId);
        QVERIFY(!Utils::state().userToken().isEmpty());
        QCOMPARE(Member::getSavedPassword(), DemoMembers::owner().password);
        QTRY_VERIFY(findShown(s("bottomBarItem4")));
        QVERIFY(waitNoOverlay());
        save(s("signed-in"));
    }
};

QTEST_MAIN(TestLoginScreen)
#include "tst_loginScreen.moc"
