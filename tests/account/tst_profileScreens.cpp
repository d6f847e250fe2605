/*
 * Drives the account pages in a QML window: the tests put a route on its StackView, find items by
 * name, click and type, then check the shown text, the shared member in DataProvider and the
 * requests the fake service recorded. Service, navigator and window are set up once and shared,
 * while init() resets the state and signs in again before each test. A page comes up either
 * through show(), which calls the window directly, or through a tap that reaches StackNavigator
 * and the window's push(). Only the second way is noted in the navigator's routes, so a test can
 * tell what a tap asked for. A password changed on the service outlives its test, so cleanup()
 * puts it back.
 */
#include "accountScreens.h"
#include "converters.h"
#include "dataProvider.h"
#include "demoAccount.h"
#include "demoMembers.h"
#include "fakeMainService.h"
#include "folders.h"
#include "lang.h"
#include "layoutProbe.h"
#include "loadingOverlay.h"
#include "logCapture.h"
#include "member.h"
#include "navigator.h"
#include "recordingPlatform.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"
#include "walletHistoryModel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
// The literals hold Cyrillic text and the ₮ sign, so they are decoded as UTF-8 explicitly.
QString s(const char *text) { return QString::fromUtf8(text); }

// The extra function lands in the window's QML, where StackNavigator::open() calls it by name with
// two arguments; a changed name or parameter count would only show as a failed invokeMethod at run
// time. Immediate leaves out the slide, so the pushed page does not move under the next click.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 800,
    .height = 900,
    .items = R"(    function push(url, properties) {
        stack.push(url, properties, StackView.Immediate)
    }
)",
});

// Opens the account area's routes on the test window's stack, as the root's navigator does.
class StackNavigator final : public Navigator
{
public:
    // Not owned. It stays null until initTestCase() has opened the window, and until then open()
    // only notes the route.
    QQuickWindow *window = nullptr;
    // Grows with each open(), also for a route that has no page; init() empties it. Pages put up
    // by show() do not appear here.
    QStringList routes;

    using Navigator::open;
    // An override hides the base class's other overloads of the same name, hence the using
    // declaration above. The transition is ignored, as the window pushes without one.
    void open(const QString &route, const QVariantMap &arguments, Transition) override
    {
        // Noted before the page is looked up, so a route is seen even when nothing can be pushed
        // for it.
        routes << route;
        const QUrl page = AccountScreens::forRoute(route);
        if (window && !page.isEmpty())
            QMetaObject::invokeMethod(window, "push", Q_ARG(QVariant, page), Q_ARG(QVariant, arguments));
    }
};
} // namespace

// The profile, its password sheet, the wallet, the support topics and the contact page in a
// window against the demo service, signed in as the demo owner: what each shows (pictures in
// light and dark), the changes on the wire and the failed upload's retry.
class TestProfileScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestProfileScreens() : ScreenHarness({.pictures = QStringLiteral("profile")}) {}

private:
    MainServiceFixture service;
    // Navigator holds a pointer to this member while the tests run, so cleanupTestCase() takes it
    // out before the object goes.
    StackNavigator navigator;
    // Raised once the accepted change has reached the service and lowered again in cleanup(),
    // which needs it to know which password the demo owner has at that moment.
    bool passwordChanged = false;

    // Empty while there is no page, so QTRY_COMPARE can poll it during a page change.
    QString pageName() const { return page() ? page()->objectName() : QString(); }

    // Returns the model of the page that is current after the call, or null when there is no page
    // or it has no object as its model; callers check it before use. The model goes when its page
    // is left, so the pointer must not be used after that.
    QObject *show(const QString &route, const QVariantMap &arguments = {})
    {
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, AccountScreens::forRoute(route)),
                                  Q_ARG(QVariant, arguments));
        QQuickItem *p = page();
        return p ? p->property("model").value<QObject *>() : nullptr;
    }

    // Clears a text field and types the text into it.
    bool typeInto(const QString &name, const QString &text)
    {
        QQuickItem *field = waitFor(name);
        if (!field)
            return false;
        // The click gives the field the focus; without it the typed keys would go elsewhere.
        click(field);
        // Emptied through the property, so what the field held before does not mix with the new
        // text.
        field->setProperty("text", QString());
        type(text);
        // False when the field dropped, altered or missed a character, so a test stops here and
        // not at a puzzling request later.
        return field->property("text").toString() == text;
    }

    // Waits until the rows' surfaces have taken the theme's colour (they fade into a new theme).
    bool tilesSettled()
    {
        // The wanted colour is read anew in each round. With no tile on show the loop finds
        // nothing to object to and the wait ends at once, so the page has to be up before this is
        // called; after 3 seconds it gives up with false.
        return QTest::qWaitFor([this] {
            const QColor want = Theme::instance()->onBackground();
            for (QQuickItem *tile : findAll(s("tileSurface"), window->contentItem(), true)) {
                if (tile->property("color").value<QColor>() != want)
                    return false;
            }
            return true;
        }, 3000);
    }

    // A picture the user keeps in the documents folder; empty when it cannot be written.
    static QString pictureInDocuments(const QString &name)
    {
        const QString file = Folders::documents() + QLatin1Char('/') + name;
        QFile out(file);
        // The order counts: the folder is made before the file in it is opened, and only an open
        // file is written. write() gives -1 on an error, which the comparison with 0 catches along
        // with an empty picture. Leaving the function closes the file, so its bytes are on disk
        // when the caller uses the path.
        if (!QDir().mkpath(Folders::documents()) || !out.open(QIODevice::WriteOnly)
            || out.write(TestSupport::pngBytes(QSize(160, 160))) <= 0)
            return {};
        return file;
    }

private slots:
    // Each step builds on the ones before: the demo data goes into a running service, and the
    // navigator takes the window only after open() has succeeded. A failed check here makes Qt
    // Test skip the test functions.
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoMembers::install(*service);
        DemoAccount::install(*service);
        // Keeps the loading overlay's closing short, as many steps wait for it to be gone.
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, s("tst_profileScreens")), qPrintable(failure()));
        navigator.window = window;
        Navigator::install(&navigator);
    }

    // The navigator is taken out first, so that nothing the closing window does can still reach
    // it.
    void cleanupTestCase()
    {
        Navigator::install(nullptr);
        closeWindow();
    }

    // The reset comes before the sign-in, which would otherwise be wiped again. The routes are
    // emptied last, so one opened while signing in is not counted against the test.
    void init()
    {
        TestSupport::freshState();
        Theme::instance()->setDark(false);
        QVERIFY(signIn(DemoMembers::owner()));
        navigator.routes.clear();
    }

    // Qt Test runs this after a failed test as well, so a sheet left open halfway does not cover
    // the next test's page.
    void cleanup()
    {
        QVERIFY(closeOverlays());
        // A changed password goes back to the demo's, so the next test signs in.
        if (passwordChanged) {
            // Lowered before the request, so a failed restore is reported once and not tried again
            // after each later test.
            passwordChanged = false;
            const auto restored = await(Member::requestUpdatePassword(s("Vurn2026$"), DemoMembers::owner().password));
            // The answer may be missing altogether or may be a refusal, so both are checked.
            QVERIFY(restored && restored->status);
        }
    }

    // Follows each change to the request and the shared member, and for the name also to the shown
    // row. Name and mail use the same one-line sheet, so waitNoOverlay() stands between them:
    // otherwise the second wait could find the first sheet still closing.
    void profileChangesNameAndMail()
    {
        QObject *model = show(Routes::profile);
        QVERIFY(model);
        // Only the first value is waited for; the phone and the mail belong to the same member and
        // are compared at once.
        QTRY_COMPARE(textOf(s("profileNameValue")), s("Demo"));
        QCOMPARE(textOf(s("profilePhoneValue")), s("99119911"));
        QCOMPARE(textOf(s("profileMailValue")), s("demo-member@vurn.mn"));
        QVERIFY(shown(s("profilePhoneConfirmed")));
        QVERIFY(shown(s("profileAvatar")));
        QVERIFY(shown(s("profileDelete")));
        QVERIFY(waitForFrame());
        save(s("profile-light"));

        // The name: the one-line sheet, then the change on the wire and in the shared member.
        QQuickItem *nameRow = waitFor(s("profileNameRow"));
        QVERIFY(nameRow);
        // Every settings-like row has an item of this name, so the search starts at the row and
        // not at the window.
        QQuickItem *tap = find(s("tileTap"), nameRow);
        QVERIFY(tap);
        click(tap);
        QVERIFY(waitOpened(s("textFieldSheet")));
        QVERIFY(typeInto(s("textFieldSheetField"), s("Bold Bat")));
        QQuickItem *saveButton = waitFor(s("sheetSave"));
        QVERIFY(saveButton);
        click(saveButton);
        // Polled, because the answer comes back through the event loop after the click has
        // returned.
        QTRY_COMPARE(DataProvider::instance()->member().name, s("Bold Bat"));
        QTRY_COMPARE(textOf(s("profileNameValue")), s("Bold Bat"));
        auto requests = service->requestsTo(s("member/name/update"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).method, QByteArray("GET"));
        QCOMPARE(requests.at(0).queryValue(s("name")), s("Bold Bat"));
        // The decoded value above would look the same for other encodings, so the query is also
        // compared as sent: the blank has to travel as %20, not as a plus sign.
        QCOMPARE(requests.at(0).rawQuery, s("name=Bold%20Bat"));
        QVERIFY(waitNoOverlay());

        // The mail, the same way.
        QQuickItem *mailRow = waitFor(s("profileMailRow"));
        QVERIFY(mailRow);
        tap = find(s("tileTap"), mailRow);
        QVERIFY(tap);
        click(tap);
        QVERIFY(waitOpened(s("textFieldSheet")));
        QVERIFY(typeInto(s("textFieldSheetField"), s("bold@vurn.mn")));
        // Looked up again, since the button found earlier belonged to the sheet that has closed.
        saveButton = waitFor(s("sheetSave"));
        QVERIFY(saveButton);
        click(saveButton);
        QTRY_COMPARE(DataProvider::instance()->member().mail, s("bold@vurn.mn"));
        requests = service->requestsTo(s("member/mail/update"));
        QCOMPARE(requests.size(), 1);
        // The @ has to be sent as %40.
        QCOMPARE(requests.at(0).rawQuery, s("mail=bold%40vurn.mn"));
        QVERIFY(waitNoOverlay());

        // A refused change: the overlay tells the service's message; the name stays.
        click(find(s("tileTap"), waitFor(s("profileNameRow"))));
        QVERIFY(waitOpened(s("textFieldSheet")));
        // A single blank gets past the sheet, so it is the service that refuses it as an empty
        // name.
        QVERIFY(typeInto(s("textFieldSheetField"), s(" ")));
        click(waitFor(s("sheetSave")));
        QTRY_COMPARE(textOf(s("loadingText")), s(DemoMembers::Refusals::emptyName));
        QCOMPARE(DataProvider::instance()->member().name, s("Bold Bat"));
        QVERIFY(closeOverlays());

        // Outside user mode there is no delete button.
        Utils::state().setAppMode(AppMode::business);
        QTRY_VERIFY(!shown(s("profileDelete")));
        Theme::instance()->setDark(true);
        // Without this the picture could catch the rows halfway between the light and the dark
        // colour.
        QVERIFY(tilesSettled());
        QVERIFY(waitForFrame());
        save(s("profile-dark"));
    }

    // A long address takes the room its row leaves: shown whole, beside its title.
    void aLongMailUsesTheRoom()
    {
        // The address goes straight into the shared member before the page opens, with no request
        // to the service. The sign-in in init() brings the demo's member back for the next test.
        Member member = DataProvider::instance()->member();
        member.mail = s("bayarmaa.tserendorj.finance@vurn-restaurant.mn");
        DataProvider::instance()->setMember(member);
        QObject *model = show(Routes::profile);
        QVERIFY(model);
        QTRY_COMPARE(textOf(s("profileMailValue")), member.mail);
        QQuickItem *value = waitFor(s("profileMailValue"));
        QQuickItem *row = waitFor(s("profileMailRow"));
        QQuickItem *title = row ? find(s("tileTitle"), row) : nullptr;
        QVERIFY(value);
        QVERIFY(title);
        QVERIFY(tilesSettled());
        QVERIFY(waitForFrame());
        save(s("profile-long-mail"));
        // A Text item reports truncated when it has cut its content. Both are checked, since room
        // given to the address could be taken from the title.
        QVERIFY(!value->property("truncated").toBool());
        QVERIFY(!title->property("truncated").toBool());
        // The probe gives an empty text when the two items keep apart; otherwise its text becomes
        // the failure message.
        QVERIFY2(LayoutProbe::apart(value, title).isEmpty(), qPrintable(LayoutProbe::apart(value, title)));
    }

    // A failed upload shows the stored picture again and says so with a retry, which sends the
    // picture again; the demo then serves it as the member's picture.
    void failedUploadIsToldWithARetry()
    {
        const QString file = pictureInDocuments(s("picked.png"));
        QVERIFY(!file.isEmpty());
        TestSupport::ScriptedImagePicker picker;
        // The answers are used in order: the first pick is cancelled, the second gives the file.
        // None is left for the retry, which has to send the picture it already has.
        picker.answers = {std::nullopt, file};

        QObject *model = show(Routes::profile);
        QVERIFY(model);
        QQuickItem *button = waitFor(s("profilePictureButton"));
        QVERIFY(button);

        // A cancelled pick sends nothing and keeps the stored picture.
        click(button);
        QVERIFY(waitOpened(s("imageActionSheet")));
        click(waitFor(s("imageAction_camera")));
        QTRY_COMPARE(picker.asked.size(), 1);
        QCOMPARE(picker.asked.at(0), ImageSource::camera);
        // The check for no request only means something once the model has finished with the
        // cancelled pick.
        QTRY_VERIFY(!model->property("busy").toBool());
        QVERIFY(waitNoOverlay());
        QVERIFY(service->requestsTo(s("member/image")).isEmpty());
        QVERIFY(shown(s("profileAvatar")));

        // This answer serves one upload only. The first attempt fails with it, and the retry below
        // gets the demo's own answer without anything being taken back.
        service->script("POST", s("member/image"), FakeReply::failure(s("Зураг хадгалагдсангүй")));
        click(button);
        QVERIFY(waitOpened(s("imageActionSheet")));
        QQuickItem *gallery = waitFor(s("imageAction_gallery"));
        QVERIFY(gallery);
        click(gallery);
        QTRY_VERIFY(shown(s("profileUploadFailed")));
        QCOMPARE(service->requestsTo(s("member/image")).size(), 1);
        // The placeholder is what shows for a member without a picture; seeing it again means the
        // refused picture was not kept on the page.
        QVERIFY(shown(s("profileAvatar")));
        QCOMPARE(DataProvider::instance()->member().imageUrl, QString());
        QVERIFY(waitNoOverlay());
        QVERIFY(waitForFrame());
        save(s("upload-failed"));

        QQuickItem *retry = waitFor(s("profileUploadRetry"));
        QVERIFY(retry);
        click(retry);
        QTRY_COMPARE(service->requestsTo(s("member/image")).size(), 2);
        QTRY_VERIFY(!DataProvider::instance()->member().imageUrl.isEmpty());
        QTRY_VERIFY(!shown(s("profileUploadFailed")));
        // Compares the whole bodies, so the retry has to repeat the first upload byte for byte.
        QCOMPARE(service->requestsTo(s("member/image")).at(0).body, service->requestsTo(s("member/image")).at(1).body);
        // The placeholder gives way once the member has a picture address.
        QTRY_VERIFY(!shown(s("profileAvatar")));
        QVERIFY(picturesSettled());
        QVERIFY(waitForFrame());
        save(s("uploaded"));
    }

    // The page is left while its picture is on its way up: once the upload ended, the picked
    // copy does not stay behind in the temporary folder.
    void leavingDuringTheUploadLeavesNoCopy()
    {
        const QString file = pictureInDocuments(s("picked-slow.png"));
        QVERIFY(!file.isEmpty());
        TestSupport::ScriptedImagePicker picker;
        picker.answers = {file};
        // A slow upload whose end the log tells.
        LogCapture log;
        const QString ended = s("answered with status 400");
        FakeReply slow = FakeReply::raw(400, "busy");
        // Long enough to go back to the settings while the upload is still running; the check on
        // the log further down proves that it was.
        slow.delayMs = 1500;
        service->script("POST", s("member/image"), slow);
        // A pointer to the function, not a list: each copies() call looks at the folder again.
        const auto copies = &TestSupport::pictureCopies;
        // Copies may be lying there already, so the test compares with this list. Starting from
        // none, there is one during the upload and none afterwards.
        const QStringList before = copies();
        // Counted beforehand for the same reason: only the one new upload matters.
        const qsizetype uploads = service->requestsTo(s("member/image")).size();

        // The profile opens from the settings, as the owner reaches it.
        show(Routes::settings);
        QTRY_COMPARE(pageName(), s("settings"));
        QQuickItem *row = waitFor(s("profileRow"));
        QVERIFY(row);
        QQuickItem *tap = find(s("tileTap"), row);
        QVERIFY(tap);
        QVERIFY(waitForFrame());
        click(tap);
        QTRY_COMPARE(pageName(), s("profile"));
        // A QPointer turns null when the model is destroyed, which lets the test watch it go after
        // the page was left; a raw pointer would dangle.
        QPointer<QObject> model = page()->property("model").value<QObject *>();
        QVERIFY(model);
        QQuickItem *button = waitFor(s("profilePictureButton"));
        QVERIFY(button);
        // The page has to stand still, or the click could miss the button.
        QVERIFY(waitSettled());
        click(button);
        QVERIFY(waitOpened(s("imageActionSheet")));
        QQuickItem *gallery = waitFor(s("imageAction_gallery"));
        QVERIFY(gallery);
        click(gallery);
        QTRY_COMPARE(service->requestsTo(s("member/image")).size(), uploads + 1);
        QVERIFY(model->property("busy").toBool());
        QCOMPARE(copies().size(), before.size() + 1);
        QVERIFY(waitNoOverlay());

        // Back while the upload runs.
        QQuickItem *bar = waitFor(s("profileAppBar"));
        QVERIFY(bar);
        QQuickItem *leading = find(s("appBarLeading"), bar);
        QVERIFY(leading);
        // The bar's leading place is only a holder; the button to click is the item inside it.
        auto *back = leading->property("item").value<QQuickItem *>();
        QVERIFY(back);
        click(back);
        QTRY_COMPARE(pageName(), s("settings"));
        QTRY_VERIFY(!model);
        // The page and its model are gone while the upload still runs. Had it ended earlier, the
        // check for a left copy would prove nothing about leaving.
        QVERIFY(!log.contains(ended));
        // Once the upload has ended, no copy stays behind; the picked file does.
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(ended), 5000);
        // Compared without a further wait, so the copy has to be gone by the time the end is
        // logged.
        QCOMPARE(copies(), before);
        QVERIFY(QFile::exists(file));
    }

    // Sends two changes from the same open sheet: one with a wrong current password, which the
    // service refuses, then one with the right password.
    void passwordSheetChangesThePassword()
    {
        QObject *model = show(Routes::profile);
        QVERIFY(model);
        QQuickItem *row = waitFor(s("profilePasswordRow"));
        QVERIFY(row);
        click(find(s("tileTap"), row));
        QVERIFY(waitOpened(s("profilePasswordSheet")));
        QVERIFY(waitSettled());
        save(s("password-empty"));

        // Save waits for every rule and the same repeat.
        QVERIFY(typeInto(s("currentPasswordField"), s("Wrong1234")));
        QVERIFY(typeInto(s("newPasswordField"), s("Vurn2026$")));
        QQuickItem *saveButton = waitFor(s("passwordSave"));
        QVERIFY(saveButton);
        // Two filled fields are not enough. The wrong current password does not hold the button
        // back later on, as only the service can judge it.
        QVERIFY(!saveButton->property("isActive").toBool());
        QVERIFY(typeInto(s("repeatPasswordField"), s("Vurn2026$")));
        QTRY_VERIFY(saveButton->property("isActive").toBool());

        // A refused change: the overlay tells the service's message, and the sheet keeps what was
        // typed.
        click(saveButton);
        QTRY_COMPARE(textOf(s("loadingText")), s(DemoMembers::Refusals::wrongPassword));
        QQuickItem *close = waitFor(s("loadingClose"));
        QVERIFY(close);
        click(close);
        // The overlay has to be gone before the test types again, or it would lie over the sheet's
        // fields.
        QTRY_VERIFY(!find(s("loadingClose")));
        QVERIFY(waitSettled());
        QVERIFY(shown(s("newPasswordField")));
        QCOMPARE(find(s("newPasswordField"))->property("text").toString(), s("Vurn2026$"));
        QVERIFY(typeInto(s("currentPasswordField"), s("Demo1234")));
        QQuickItem *toggle = waitFor(s("passwordHideToggle"));
        QVERIFY(toggle);
        click(toggle);
        // Echo mode 0 is TextInput.Normal, the readable one. A single toggle has to switch the
        // repeat and the current password alike.
        QTRY_COMPARE(find(s("repeatPasswordField"))->property("echoMode").toInt(), 0);
        QCOMPARE(find(s("currentPasswordField"))->property("echoMode").toInt(), 0);
        QVERIFY(waitForFrame());
        save(s("password-filled"));

        click(saveButton);
        // The refused attempt counts too, so the accepted one is the second request, at index 1
        // below.
        QTRY_COMPARE(service->requestsTo(s("member/password/update")).size(), 2);
        // Set before the remaining checks, any of which may end the test: the service already has
        // the new password, and cleanup() must know it.
        passwordChanged = true;
        const auto requests = service->requestsTo(s("member/password/update"));
        QCOMPARE(requests.at(1).method, QByteArray("POST"));
        // The whole object is compared, so a further field in the body, such as the repeat, would
        // fail here.
        QCOMPARE(requests.at(1).json().toObject(),
                 (QJsonObject{{s("oldPassword"), s("Demo1234")}, {s("password"), s("Vurn2026$")}}));
        QVERIFY(waitFor(s("infoButton"), 5000));
        QTRY_COMPARE(textOf(s("alertNote")), Lang::get(s("password_reset_success")));
        QVERIFY(waitSettled());
        save(s("password-changed"));
        click(waitFor(s("infoButton")));
        QVERIFY(waitNoOverlay());
    }

    void walletShowsRestaurantByRestaurant()
    {
        // The cast gives null for a missing page as well as for a model of another type.
        auto *model = qobject_cast<WalletHistoryModel *>(show(Routes::wallet));
        QVERIFY(model);
        QTRY_VERIFY(shown(s("walletHeader")));
        QTRY_COMPARE(textOf(s("walletBalance")), s("9,800₮"));
        // A long restaurant name is cut to ten characters, the blank included, and three dots
        // follow.
        QCOMPARE(model->chosenName(), s("Демо ресто..."));
        // Rows are counted from 0, so this waits for the third movement.
        QTRY_VERIFY(shown(s("walletRow_2")));
        QVERIFY(!model->busy());
        QVERIFY(waitForFrame());
        save(s("wallet-light"));

        // The chooser: the restaurant sheet; the third restaurant's movement.
        click(waitFor(s("walletChooser")));
        QVERIFY(waitOpened(s("masterSheet")));
        QVERIFY(waitSettled());
        // The third restaurant, again counted from 0.
        QQuickItem *third = waitFor(s("masterRow_2"));
        QVERIFY(third);
        click(find(s("tileTap"), third));
        // The decimals appear only where there are some: 3,000.5₮ here, but 9,800₮ for the first
        // restaurant.
        QTRY_COMPARE(textOf(s("walletBalance")), s("3,000.5₮"));
        QCOMPARE(model->chosenName(), s("Наран пицц..."));
        QVERIFY(waitNoOverlay());
        Theme::instance()->setDark(true);
        QVERIFY(tilesSettled());
        QVERIFY(waitForFrame());
        save(s("wallet-dark"));

        // An empty history: the empty picture, still pulled to load again.
        service->script("GET", s("member/wallet/history"), FakeReply::envelope(QJsonArray()));
        model->refresh();
        QTRY_VERIFY(shown(s("walletEmpty")));
        QTRY_VERIFY(!model->busy());
        QQuickItem *empty = waitFor(s("walletEmpty"));
        QVERIFY(empty);
        QVERIFY(empty->property("interactive").toBool());
        // Content taller than the view lets the empty page be dragged, which pulling to load again
        // needs.
        QVERIFY(empty->property("contentHeight").toDouble() > empty->height());
        QVERIFY(waitForFrame());
        save(s("wallet-empty"));
    }

    void supportTopicsAndTheirSteps()
    {
        // Drops the topics kept so far, so that the page has to fetch them; the request count
        // further down relies on this.
        DataProvider::instance()->setHelps({});
        QObject *model = show(Routes::support);
        QVERIFY(model);
        QTRY_VERIFY(shown(s("supportRow_3")));
        QTRY_VERIFY(!model->property("busy").toBool());
        QVERIFY(waitForFrame());
        save(s("support"));

        // A topic of three steps: the first shows with its dot marked; two swipes later the third.
        QQuickItem *row = waitFor(s("supportRow_0"));
        QVERIFY(row);
        click(find(s("tileTap"), row));
        QTRY_COMPARE(pageName(), s("supportDetail"));
        // The support page came through show() and is not in the list, so the tap's route stands
        // alone.
        QCOMPARE(navigator.routes, QStringList{Routes::supportDetail});
        QObject *detail = page()->property("model").value<QObject *>();
        QVERIFY(detail);
        QCOMPARE(detail->property("count").toInt(), 3);
        QCOMPARE(detail->property("current").toInt(), 0);
        QTRY_VERIFY(shown(s("supportDot_2")));
        QVERIFY(picturesSettled());
        QVERIFY(waitForFrame());
        save(s("support-step-1"));
        QQuickItem *pager = waitFor(s("supportPager"));
        QVERIFY(pager);
        // Moves the pager by its own method, called by name, in place of a real swipe. Two calls
        // take it from step 0 to step 2.
        QMetaObject::invokeMethod(pager, "incrementCurrentIndex");
        QMetaObject::invokeMethod(pager, "incrementCurrentIndex");
        QTRY_COMPARE(detail->property("current").toInt(), 2);
        // The pager slides to the third step.
        QObject *strip = pager->property("contentItem").value<QObject *>();
        QVERIFY(strip);
        // The strip lies still once it has moved by two page widths: with a pager 800 wide,
        // contentX ends at 1600.
        QTRY_COMPARE(strip->property("contentX").toDouble(), 2 * pager->width());
        QVERIFY(picturesSettled());
        // The mark has the same name in each dot, so it is looked for inside the third one.
        QTRY_COMPARE(find(s("supportDotMark"), find(s("supportDot_2")))->property("color").value<QColor>(),
                     Theme::instance()->outline());
        QVERIFY(waitForFrame());
        save(s("support-step-3"));

        // A topic without steps: an empty pager and no dots.
        DataProvider::instance()->setHelps(DataProvider::instance()->helps());
        QObject *topics = show(Routes::support);
        QVERIFY(topics);
        // Counts both openings of the page: the first fetched the topics, the second shows the
        // kept ones without asking again.
        QCOMPARE(service->requestsTo(s("helps")).size(), 1);
        row = waitFor(s("supportRow_3"));
        QVERIFY(row);
        click(find(s("tileTap"), row));
        QTRY_COMPARE(pageName(), s("supportDetail"));
        detail = page()->property("model").value<QObject *>();
        QVERIFY(detail);
        QCOMPARE(detail->property("count").toInt(), 0);
        QVERIFY(!shown(s("supportDot_0")));
        // No step item may exist at all, which is stricter than not being shown.
        QVERIFY(!find(s("supportStep_0")));
        QVERIFY(waitForFrame());
        save(s("support-empty-topic"));
    }

    void contactOpensEachAddress()
    {
        // Never handed to the page, yet it receives the opened links, so it has to stay in scope
        // until the last check.
        TestSupport::RecordingLinkOpener opener;
        Utils::state().setSupportPhone(s("7711-7711"));
        // The member's phone goes along as an argument and comes back below as the subject of the
        // mail.
        QObject *model = show(Routes::contact, {{s("memberPhone"), DataProvider::instance()->member().phone}});
        QVERIFY(model);
        QTRY_COMPARE(textOf(s("contactPhoneValue")), s("7711-7711"));
        QCOMPARE(textOf(s("contactWebValue")), s("vurn.mn"));
        QCOMPARE(textOf(s("contactMailValue")), s("info@vurn.mn"));
        QVERIFY(waitForFrame());
        save(s("contact-light"));

        click(find(s("tileTap"), waitFor(s("contactPhoneRow"))));
        QTRY_COMPARE(opener.opened.size(), 1);
        // The hyphen is for reading only and is dropped from the number that is dialled.
        QCOMPARE(opener.opened.at(0).toString(), s("tel:77117711"));
        click(find(s("tileTap"), waitFor(s("contactMailRow"))));
        QTRY_COMPARE(opener.opened.size(), 2);
        // FullyEncoded gives the address as it would be sent, with the empty body still in it.
        QCOMPARE(opener.opened.at(1).toString(QUrl::FullyEncoded), s("mailto:info@vurn.mn?subject=99119911&body="));
        click(find(s("tileTap"), waitFor(s("contactViberRow"))));
        QTRY_COMPARE(opener.opened.size(), 3);
        QCOMPARE(opener.opened.at(2).host(), s("invite.viber.com"));

        // No telephone known: nothing shows and a tap opens nothing.
        Utils::state().setSupportPhone(QString());
        // The row follows the setting while the page is open.
        QTRY_COMPARE(textOf(s("contactPhoneValue")), QString());
        click(find(s("tileTap"), waitFor(s("contactPhoneRow"))));
        // Something that must not happen cannot be polled for, so the test gives a wrongly opened
        // link a moment to arrive before it counts.
        QTest::qWait(50);
        QCOMPARE(opener.opened.size(), 3);
        Theme::instance()->setDark(true);
        QVERIFY(tilesSettled());
        QVERIFY(waitForFrame());
        save(s("contact-dark"));
    }

    // The settings tab's rows: the profile and the wallet only for a signed-in member; each row
    // opens its page.
    void settingsRowsOpenThePages_data()
    {
        // The column names and types have to match the QFETCH lines of the test below. The last
        // column is the object name of the page, which pageName() reads.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("page");
        QTest::newRow("profile") << s("profileRow") << Routes::profile << s("profile");
        QTest::newRow("wallet") << s("walletRow") << Routes::wallet << s("wallet");
        QTest::newRow("support") << s("supportRow") << Routes::support << s("support");
        QTest::newRow("contact") << s("contactRow") << Routes::contact << s("contact");
    }

    void settingsRowsOpenThePages()
    {
        QFETCH(QString, row);
        QFETCH(QString, route);
        QFETCH(QString, page);
        show(Routes::settings);
        QTRY_COMPARE(pageName(), s("settings"));
        QVERIFY(!shown(s("loginRow")));
        QQuickItem *tile = waitFor(row);
        QVERIFY(tile);
        QQuickItem *tap = find(s("tileTap"), tile);
        QVERIFY(tap);
        // The tab lays its boxes out for the signed-in member before the tap lands.
        QVERIFY(waitForFrame());
        click(tap);
        QTRY_COMPARE(pageName(), page);
        // Exactly one route: a tap that opened its page twice would fail here.
        QCOMPARE(navigator.routes, QStringList{route});
        // The fetched variable page hides the harness's page(), hence this->. The contact page
        // gets the phone from the settings row, as the test passes no arguments itself.
        if (route == Routes::contact)
            QCOMPARE(this->page()->property("memberPhone").toString(), DemoMembers::owner().phone);

        // Signed out, only support and contact are offered.
        Utils::state().setUserToken(QString());
        show(Routes::settings);
        QTRY_VERIFY(shown(s("loginRow")));
        QVERIFY(shown(s("supportRow")));
        QVERIFY(shown(s("contactRow")));
        QVERIFY(!shown(s("profileRow")));
        QVERIFY(!shown(s("walletRow")));
    }

    // The deletion asks the password on the one-line sheet (hidden characters), deletes the
    // account, signs out and closes the page.
    void deletingTheAccountSignsOut()
    {
        // The settings lie underneath, so that the profile has a page to return to when it closes.
        show(Routes::settings);
        Navigator::instance().open(Routes::profile, {});
        QTRY_COMPARE(pageName(), s("profile"));
        QQuickItem *remove = waitFor(s("profileDelete"));
        QVERIFY(remove);
        click(remove);
        QVERIFY(waitOpened(s("textFieldSheet")));
        QQuickItem *field = waitFor(s("textFieldSheetField"));
        QVERIFY(field);
        QCOMPARE(field->property("echoMode").toInt(), 2); // TextInput.Password
        QVERIFY(typeInto(s("textFieldSheetField"), DemoMembers::owner().password));
        QVERIFY(waitSettled());
        save(s("delete-sheet"));
        // A scripted success answers the deletion, so the test does not depend on the demo data
        // removing its owner.
        service->script("DELETE", s("member"), FakeReply::envelope());
        click(waitFor(s("sheetSave")));
        // The same path may have been asked with other methods before, so only the latest request
        // is looked at.
        QTRY_COMPARE(service->requestsTo(s("member")).last().method, QByteArray("DELETE"));
        const RecordedRequest deletion = service->requestsTo(s("member")).last();
        QCOMPARE(deletion.queryValue(s("password")), DemoMembers::owner().password);
        QTRY_VERIFY(Utils::state().userToken().isEmpty());
        // Signing out also has to take the profile off the stack, leave the user mode for the
        // kiosk's and empty the shared member.
        QTRY_COMPARE(pageName(), s("settings"));
        QCOMPARE(Utils::state().appMode(), AppMode::kiosk);
        QVERIFY(DataProvider::instance()->member().id.isEmpty());
    }
};

// Creates the GUI application that the window needs. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestProfileScreens)
#include "tst_profileScreens.moc"
