/*
 * Runs GoogleSignIn, and the gallery model built on it, within one process: local fakes play the
 * authorisation server and the Drive, and a link opener that approves plays the browser. The fakes
 * start once and live through the whole run, so init() points the settings at them and resets
 * their behaviour before each case. The Drive fake asks the authorisation fake about the tokens it
 * is shown. Cases judge the outcome from recorded requests, the captured log and the stored
 * preferences. The sign-in is a process-wide singleton, so cleanup() signs it out between cases.
 */
#include "appSettings.h"
#include "cipher.h"
#include "fakeDrive.h"
#include "fakeGoogleAuth.h"
#include "googleDriveGalleryModel.h"
#include "googleSignIn.h"
#include "logCapture.h"
#include "lang.h"
#include "logText.h"
#include "preferences.h"
#include "recordingPlatform.h"
#include "testSupport.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }
} // namespace

// The Google sign-in of the Drive gallery against a fake authorisation server: the installed-app
// flow with PKCE and a loopback redirect, no client secret anywhere, nothing secret in the log,
// the tokens kept enciphered and renewed when they run out.
class TestDriveSignIn : public QObject
{
    Q_OBJECT

private:
    FakeGoogleAuth auth;
    FakeDrive drive;
    // Rebuilt for each case and held by pointer, so that a case can drop it and put another opener
    // in its place.
    std::unique_ptr<ApprovingLinkOpener> browser;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        // Qt Test runs no test function after a failed initTestCase(), so the cases can rely on
        // both servers being up.
        QVERIFY(auth.start());
        QVERIFY(drive.start());
        // The check asks auth at the moment of the request, so a token issued later, by a renewal
        // for instance, is known as well.
        drive.setTokenCheck([this](const QString &token) { return auth.isAccessToken(token); });
        drive.addPicture(s("p1"), s("one.png"), s("root"), TestSupport::pngBytes());
    }

    void init()
    {
        TestSupport::freshState();
        AppSettings &settings = AppSettings::instance();
        // Set again before each case, since withoutAClientIdNothingIsOpened() empties the client
        // id.
        settings.driveApiUrl = drive.baseUrl();
        settings.driveContentUrl = drive.baseUrl();
        settings.googleClientId = auth.clientId();
        settings.googleAuthUrl = auth.authUrl();
        settings.googleTokenUrl = auth.tokenUrl();
        // The fake outlives the cases: the short lifetime, the refusal and the recorded requests
        // of an earlier one have to be undone here.
        auth.setLifetime(3600);
        auth.deny(false);
        auth.clearRequests();
        browser = std::make_unique<ApprovingLinkOpener>();
    }

    void cleanup()
    {
        // Qt Test calls cleanup() after a failed case too, so no account is carried into the next
        // one.
        GoogleSignIn::instance().signOut();
        browser.reset();
    }

    void theSignInUsesPkceAndNoSecret()
    {
        // Qt's own network authorisation category is captured too, so a secret logged by the
        // library would also be found.
        LogCapture log({s("vurn.drive"), s("vurn.request"), s("qt.networkauth")});
        QSignalSpy changes(&GoogleSignIn::instance(), &GoogleSignIn::accountChanged);
        const auto error = await(GoogleSignIn::instance().signIn());
        // The result is two optionals deep: the outer one must hold a value before it is
        // dereferenced, the inner one holds the error text and is empty on success.
        QVERIFY(error);
        QVERIFY2(!*error, qPrintable(error->value_or(QString())));
        QVERIFY(GoogleSignIn::instance().signedIn());
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().toBool(), true);
        QVERIFY(auth.refusals().isEmpty());

        // The browser was given the authorisation address with an S256 challenge and the
        // loopback redirect; the loopback answered it with the closing page.
        QCOMPARE(browser->opened.size(), 1);
        // init() cleared the list, so the first request is the browser's and the last is the
        // exchange of the code.
        const RecordedRequest asked = auth.requests().first();
        QCOMPARE(asked.path, s("auth"));
        QCOMPARE(asked.queryValue(s("response_type")), s("code"));
        QCOMPARE(asked.queryValue(s("client_id")), auth.clientId());
        QCOMPARE(asked.queryValue(s("scope")), s("https://www.googleapis.com/auth/drive.readonly"));
        QCOMPARE(asked.queryValue(s("code_challenge_method")), s("S256"));
        const QUrl redirect(asked.queryValue(s("redirect_uri")));
        QCOMPARE(redirect.host(), s("127.0.0.1"));
        // QUrl::port() gives -1 when the address names no port, so this asks for an explicit one
        // without fixing its number.
        QVERIFY(redirect.port() > 0);
        QVERIFY(browser->lastPage.contains("Vurn"));

        // The code went back with the verifier of that challenge, and no secret at all.
        const RecordedRequest exchange = auth.requests().last();
        QCOMPARE(exchange.method, QByteArray("POST"));
        QCOMPARE(exchange.path, s("token"));
        QString verifier;
        for (const auto &[key, value] : exchange.form())
            if (key == s("code_verifier"))
                verifier = value;
        // PKCE sets 43 characters as the shortest verifier. A form without the field leaves the
        // text empty and fails here too.
        QVERIFY(verifier.size() >= 43);
        QCOMPARE(GoogleSignIn::challengeOf(verifier), asked.queryValue(s("code_challenge")));
        // The browser's request carries its parameters in the query and the exchange in the body,
        // so both places are searched.
        for (const RecordedRequest &r : auth.requests()) {
            QVERIFY(!r.rawQuery.contains(s("client_secret")));
            QVERIFY(!r.body.contains("client_secret"));
        }

        // Nothing secret reached the log: no token, code or verifier.
        const QString all = log.messages().join(QLatin1Char('\n'));
        // With no issued token the loop below would have little to look for and would pass without
        // proving much.
        QVERIFY(!auth.issuedAccessTokens().isEmpty());
        for (const QString &secret : auth.issuedAccessTokens() + auth.issuedRefreshTokens() + QStringList{verifier})
            QVERIFY2(!all.contains(secret), qPrintable(secret));
        QVERIFY(!all.contains(s("fake-code")));
    }

    void theTokensAreKeptEnciphered()
    {
        // This only shows that the task gave a result, which may be an error; signedIn() on the
        // next line shows that it succeeded.
        QVERIFY(await(GoogleSignIn::instance().signIn()));
        QVERIFY(GoogleSignIn::instance().signedIn());
        const QString stored = Preferences::instance().getString(GoogleSignIn::storeKey);
        QVERIFY(!stored.isEmpty());
        const QString access = auth.issuedAccessTokens().last();
        const QString refresh = auth.issuedRefreshTokens().last();
        QVERIFY(!stored.contains(access));
        QVERIFY(!stored.contains(refresh));
        // The two checks above would also pass for unrelated text; deciphering shows that the
        // tokens really are in the entry.
        const std::optional<QString> plain = Utils::decrypt(stored);
        QVERIFY(plain);
        QVERIFY(plain->contains(access));
        QVERIFY(plain->contains(refresh));

        // Signing out forgets them.
        GoogleSignIn::instance().signOut();
        QVERIFY(!Preferences::instance().contains(GoogleSignIn::storeKey));
        QVERIFY(!GoogleSignIn::instance().signedIn());
    }

    void anExpiredTokenIsRenewedBeforeAListing()
    {
        auth.setLifetime(30);
        QVERIFY(await(GoogleSignIn::instance().signIn()));
        // Counted after the sign-in, so a higher number later can only come from a renewal.
        const int issued = auth.issuedAccessTokens().size();
        GoogleDriveGalleryModel gallery;
        gallery.setRootFolderId(s("root"));
        // Connected before start(), so the end of the listing is not missed however early it
        // comes.
        QSignalSpy listed(&gallery, &GoogleDriveGalleryModel::listingEnded);
        gallery.start();
        QVERIFY(listed.wait(10000));
        QCOMPARE(gallery.shown().size(), 1);
        // The access token lived less than the minute kept in hand: renewed with the renewal
        // token, no secret sent, and the listing went with the new token.
        QVERIFY(auth.issuedAccessTokens().size() > issued);
        const RecordedRequest renewal = auth.requests().last();
        QCOMPARE(renewal.path, s("token"));
        QVERIFY(renewal.body.contains("grant_type=refresh_token"));
        QVERIFY(!renewal.body.contains("client_secret"));
        QCOMPARE(drive.listings().last().header("authorization"), "Bearer " + auth.issuedAccessTokens().last().toUtf8());
    }

    void aRefusedApprovalLeavesTheGallerySignedOut()
    {
        auth.deny();
        LogCapture log;
        GoogleDriveGalleryModel gallery;
        gallery.setRootFolderId(s("root"));
        gallery.start();
        QVERIFY(!gallery.signedIn());
        QVERIFY(await(gallery.signInTask()));
        QVERIFY(!gallery.signedIn());
        QVERIFY(!GoogleSignIn::instance().signedIn());
        QVERIFY(log.contains(s("Sign-in error: ")));
    }

    // A failed sign-in is told in the user's language, its reason only in the log: a machine
    // where no browser opens, and a refused approval.
    void aFailedSignInIsTold_data()
    {
        QTest::addColumn<bool>("noBrowser");
        QTest::addColumn<QString>("key");
        // The key names the text for the user; logged is how the reason begins after "Sign-in
        // error: ".
        QTest::addColumn<QString>("logged");
        QTest::newRow("no browser") << true << s("drive_browser_unavailable") << GoogleSignIn::browserUnavailable;
        QTest::newRow("refused") << false << s("drive_sign_in_failed") << s("refused: ");
    }
    void aFailedSignInIsTold()
    {
        QFETCH(bool, noBrowser);
        QFETCH(QString, key);
        QFETCH(QString, logged);
        std::unique_ptr<TestSupport::RecordingLinkOpener> failing;
        if (noBrowser) {
            browser.reset();
            failing = std::make_unique<TestSupport::RecordingLinkOpener>();
            failing->answer = false;
        } else {
            auth.deny();
        }
        TestSupport::RecordingDialogs dialogs;
        LogCapture log;
        GoogleDriveGalleryModel gallery;
        gallery.setRootFolderId(s("root"));
        gallery.start();
        QVERIFY(await(gallery.signInTask()));
        QVERIFY(!gallery.signedIn());
        // Retried, because the dialog may be recorded a little after the task has ended.
        QTRY_COMPARE(dialogs.infos, QStringList{Lang::get(key)});
        QCOMPARE(gallery.error(), Lang::get(key));
        QVERIFY(!Lang::get(key).contains(logged));
        QVERIFY(log.contains(s("Sign-in error: ") + logged));
        // The pointer is null in the refused row, so it is read only here.
        if (noBrowser)
            QCOMPARE(failing->opened.size(), 1);
    }

    void theLogHidesTheSignInsSecrets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("the loopback's code") << s("GET http://127.0.0.1:5/?state=s1&code=4/abc&scope=x")
                                             << s("GET http://127.0.0.1:5/?state=s1&code=***&scope=x");
        // The value of grant_type is spelled like a secret's name and stays; only what follows
        // refresh_token= is masked.
        QTest::newRow("a form") << s("grant_type=refresh_token&refresh_token=1//r&client_id=c&code_verifier=v")
                                << s("grant_type=refresh_token&refresh_token=***&client_id=c&code_verifier=***");
        // Names match whatever their case, and the spelling found in the text is kept.
        QTest::newRow("a secret and a token") << s("a?CLIENT_SECRET=x&access_token=y") << s("a?CLIENT_SECRET=***&access_token=***");
        QTest::newRow("the challenge is no secret") << s("code_challenge=abc&code_challenge_method=S256")
                                                    << s("code_challenge=abc&code_challenge_method=S256");
        // The name has to match whole: zipcode ends in code, yet 123 stays, while the password's p
        // is masked.
        QTest::newRow("a longer name is another parameter") << s("zipcode=123&password=p") << s("zipcode=123&password=***");
    }

    void theLogHidesTheSignInsSecrets()
    {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QCOMPARE(LogText::withoutSecrets(text), logged);
    }

    void withoutAClientIdNothingIsOpened()
    {
        AppSettings::instance().googleClientId.clear();
        const auto error = await(GoogleSignIn::instance().signIn());
        // Both levels are needed: the task ended, and it ended with an error.
        QVERIFY(error && *error);
        QVERIFY(browser->opened.isEmpty());
        QVERIFY(auth.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDriveSignIn)
#include "tst_driveSignIn.moc"
