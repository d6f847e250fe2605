/*
 * Drives the gallery model, the Drive helper functions, the full-view download and the product
 * editor with real requests to fakes that record them. Before each test the fakes are refilled,
 * the settings point at their addresses and a sign-in is completed, so a test starts with a valid
 * token and an empty request log. Gallery tests then open a model at the root folder, act on it,
 * wait for its listing signal and compare the shown entries, the path and the recorded requests.
 * Editor tests also start the main service and check what reaches it.
 */
#include "appSettings.h"
#include "dataProvider.h"
#include "demoCatalogue.h"
#include "demoDrive.h"
#include "demoMenu.h"
#include "demoOrders.h"
#include "driveFiles.h"
#include "folders.h"
#include "fakeDrive.h"
#include "fakeGoogleAuth.h"
#include "googleDriveGalleryModel.h"
#include "googleSignIn.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "logCapture.h"
#include "productDetailModel.h"
#include "request.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// Keeps the order of the entries, so one comparison checks both which names are shown and how they
// are sorted.
QStringList names(const QList<DriveEntry> &entries)
{
    QStringList out;
    for (const DriveEntry &e : entries)
        out << e.name;
    return out;
}

// The same for the steps of a path, from the root to the open folder.
QStringList pathNames(const QList<DrivePathEntry> &path)
{
    QStringList out;
    for (const DrivePathEntry &e : path)
        out << e.name;
    return out;
}

// Called once to fill the Drive and again to check the download, so the comparison relies on the
// encoder giving equal bytes for an equal picture.
QByteArray jpegBytes()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return out;
}
} // namespace

// The Drive gallery against a fake Drive and a fake Google sign-in: the listing request (query,
// order, fields, first page only), the ids it accepts, the path and filter rules, the download and
// its failures, and a Drive picture taken into the product editor.
class TestDriveGallery : public QObject
{
    Q_OBJECT

private:
    // Both fakes are started once for the whole class; their contents and failures are set afresh
    // before each test.
    FakeDrive drive;
    FakeGoogleAuth auth;
    // Held from before the sign-in until cleanup, because the sign-in opens its page through it.
    std::unique_ptr<ApprovingLinkOpener> browser;
    // Started only by the tests of the product editor; the gallery tests never need it.
    MainServiceFixture service;
    std::unique_ptr<TestSupport::RecordingDialogs> dialogs;

    static const inline QString root = s("rootFolder");

    // Builds a tree three levels deep: five entries in the root, a picture and a folder in Food,
    // one picture in that inner folder. Tests count on these numbers and on Food being the second
    // entry of the root, so a change here shifts their indexes.
    void fillDrive()
    {
        drive.clear();
        drive.addFolder(s("fDrinks"), s("Drinks"), root);
        drive.addFolder(s("fFood"), s("Food"), root);
        drive.addPicture(s("pTea"), s("milk tea.png"), root, TestSupport::pngBytes(QSize(20, 10)));
        drive.addPicture(s("pBuuz"), s("Buuz.jpg"), root, jpegBytes(), s("image/jpeg"));
        // Neither a folder nor a picture, so the tests can show that such files are listed and
        // filtered like the others.
        drive.add(FakeDrive::File{s("pMenu"), s("menu.pdf"), s("application/pdf"), {root}, "%PDF-1.4", {}});
        drive.addPicture(s("pSoup"), s("Soup.png"), s("fFood"), TestSupport::pngBytes());
        // The null name is deliberate: it lets the navigation test see what the path shows for a
        // folder without one.
        drive.addFolder(s("fWinter"), QString(), s("fFood"));
        drive.addPicture(s("pDeep"), s("deep.png"), s("fWinter"), TestSupport::pngBytes());
    }

    // A gallery opened at the root, signed in, its first listing done.
    std::unique_ptr<GoogleDriveGalleryModel> openGallery()
    {
        auto gallery = std::make_unique<GoogleDriveGalleryModel>();
        gallery->setRootFolderId(root);
        // Attached before the start, so that a listing that ends early is still counted.
        QSignalSpy listed(gallery.get(), &GoogleDriveGalleryModel::listingEnded);
        gallery->start();
        // Null tells the caller that no listing ended within ten seconds. Callers must check it
        // before using the gallery.
        if (!listed.wait(10000))
            return nullptr;
        return gallery;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(drive.start());
        QVERIFY(auth.start());
    }

    // The order matters: fresh state first, then the settings, then the sign-in that reads them.
    // The Drive's request log is emptied after filling, so a test sees only requests made from
    // here on.
    void init()
    {
        TestSupport::freshState();
        AppSettings &settings = AppSettings::instance();
        settings.driveApiUrl = drive.baseUrl();
        settings.driveContentUrl = drive.baseUrl();
        settings.googleClientId = auth.clientId();
        settings.googleAuthUrl = auth.authUrl();
        settings.googleTokenUrl = auth.tokenUrl();
        // Ties the two fakes together: the Drive asks the sign-in fake whether a token is an
        // access token it knows, so a made-up token would not pass.
        drive.setTokenCheck([this](const QString &token) { return auth.isAccessToken(token); });
        // Wide enough for all five root entries. Set again each time because one test lowers it to
        // 3.
        drive.setPageSize(100);
        fillDrive();
        // A failure armed by an earlier test and not used up would otherwise hit this one.
        drive.clearFailures();
        drive.clearRequests();
        browser = std::make_unique<ApprovingLinkOpener>();
        dialogs = std::make_unique<TestSupport::RecordingDialogs>();
        // The result has two layers: the outer one is empty if the sign-in did not finish in time,
        // the inner one holds an error text if it finished badly. Both have to be checked, in this
        // order.
        const auto error = await(GoogleSignIn::instance().signIn());
        QVERIFY(error);
        QVERIFY2(!*error, qPrintable(error->value_or(QString())));
    }

    // Signs out first, while the objects made for the test still exist, so the next test goes
    // through a full sign-in of its own.
    void cleanup()
    {
        GoogleSignIn::instance().signOut();
        dialogs.reset();
        browser.reset();
    }

    // The expected texts are C++ literals, so each backslash in the query is written twice here.
    void theQueryEscapesQuotesAndBackslashes_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("query");
        QTest::newRow("a Drive id") << s("1AbC-d_9") << s("'1AbC-d_9' in parents and trashed = false");
        QTest::newRow("a quote") << s("a'b") << s("'a\\'b' in parents and trashed = false");
        QTest::newRow("a backslash") << s("a\\b") << s("'a\\\\b' in parents and trashed = false");
        // The hardest case: the backslash becomes two and the quote gains one, which puts three
        // backslashes before the quote. Escaping quotes first and backslashes second would double
        // the added ones too and give a different text.
        QTest::newRow("a quote after a backslash") << s("x\\' or '1'='1")
                                                   << s("'x\\\\\\' or \\'1\\'=\\'1' in parents and trashed = false");
    }

    // Checks the escaping both ways: the exact text, and that reading the query back gives the id
    // it was built from.
    void theQueryEscapesQuotesAndBackslashes()
    {
        QFETCH(QString, id);
        QFETCH(QString, query);
        QCOMPARE(DriveFiles::folderQuery(id), query);
        // The fake reads the id back out of the query as it was.
        QCOMPARE(FakeDrive::folderOfQuery(query), std::optional<QString>(id));
    }

    // Characters with a meaning in a path, a query or a percent code are refused outright, rather
    // than encoded.
    void onlyDriveIdsGoIntoRequests_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("used");
        QTest::newRow("letters, digits, - and _") << s("1AbC-d_9") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("a quote") << s("a'b") << false;
        QTest::newRow("a slash") << s("../files") << false;
        QTest::newRow("a query") << s("x?alt=media") << false;
        QTest::newRow("a space") << s("a b") << false;
        QTest::newRow("a percent") << s("a%2F") << false;
        // One character over the limit, made only of allowed letters, so length alone is the
        // reason for refusing it.
        QTest::newRow("too long") << QString(DriveFiles::maxIdLength + 1, QLatin1Char('a')) << false;
    }

    // The check and the three address builders have to agree on every id. A refused id gives no
    // list or download address and an empty preview address, so a caller has nothing to send.
    void onlyDriveIdsGoIntoRequests()
    {
        QFETCH(QString, id);
        QFETCH(bool, used);
        QCOMPARE(DriveFiles::isSafeId(id), used);
        QCOMPARE(DriveFiles::listUrl(id).has_value(), used);
        QCOMPARE(DriveFiles::downloadUrl(id).has_value(), used);
        QCOMPARE(DriveFiles::previewUrl(id).isEmpty(), !used);
        if (used) {
            // The id appears unchanged in the encoded address, since the accepted characters need
            // no encoding.
            QCOMPARE(DriveFiles::downloadUrl(id)->toString(QUrl::FullyEncoded),
                     drive.baseUrl() + s("drive/v3/files/") + id + s("?alt=media"));
            QCOMPARE(DriveFiles::previewUrl(id).toString(QUrl::FullyEncoded), drive.baseUrl() + s("uc?id=") + id);
        }
    }

    // One bad entry must not cost the whole listing. Of the six elements only the first and the
    // last have a usable id; a slash, a number, a bare string and a missing id are each dropped.
    void aListingDropsEntriesWithOtherIds()
    {
        const QByteArray body = "{\"files\":[{\"id\":\"ok_1\",\"name\":\"a\",\"mimeType\":\"image/png\","
                                "\"thumbnailLink\":\"file:///etc/passwd\"},{\"id\":\"bad/id\",\"name\":\"b\"},"
                                "{\"id\":7,\"name\":\"c\"},\"not an entry\",{\"name\":\"no id\"},"
                                "{\"id\":\"ok-2\",\"name\":5,\"mimeType\":null,\"parents\":[\"p\",3]}],"
                                "\"nextPageToken\":\"t\"}";
        QString error;
        const auto files = DriveFiles::readFileList(body, &error);
        QVERIFY2(files, qPrintable(error));
        QCOMPARE(files->size(), 2);
        QCOMPARE(files->at(0).id, s("ok_1"));
        // Only web addresses are fetched as thumbnails.
        QVERIFY(files->at(0).thumbnailLink.isEmpty());
        // Wrong types in other fields do not drop an entry: the number as name reads as empty, the
        // null type makes it neither picture nor folder, and the number among the parents is left
        // out.
        QCOMPARE(files->at(1).name, QString());
        QVERIFY(!files->at(1).isImage() && !files->at(1).isFolder());
        QCOMPARE(files->at(1).parents, QStringList{s("p")});
        // An array or broken text is a failure, but an object without a file list is an empty
        // folder. The two must stay apart, because a failed listing keeps the old entries.
        QVERIFY(!DriveFiles::readFileList("[1,2]", &error));
        QVERIFY(!DriveFiles::readFileList("not json", &error));
        QCOMPARE(DriveFiles::readFileList("{}")->size(), 0);
    }

    void theListingRequestCarriesTheQueryOrderAndFields()
    {
        auto gallery = openGallery();
        QVERIFY(gallery);
        const QList<RecordedRequest> listings = drive.listings();
        QVERIFY(!listings.isEmpty());
        const RecordedRequest r = listings.last();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.queryValue(s("q")), s("'rootFolder' in parents and trashed = false"));
        QCOMPARE(r.queryValue(s("orderBy")), s("folder,name"));
        QCOMPARE(r.queryValue(s("spaces")), s("drive"));
        QCOMPARE(r.queryValue(s("fields")), s("files(id, name, mimeType, thumbnailLink, parents)"));
        // Comparing the complete list of keys, in order, also fails when a parameter is added,
        // such as a page size.
        QStringList keys;
        for (const auto &[key, value] : r.query)
            keys << key;
        QCOMPARE(keys, (QStringList{s("q"), s("orderBy"), s("spaces"), s("fields")}));
        QVERIFY(r.header("authorization").startsWith("Bearer ya29.fake-access-"));
        // Folders first, then by name, as the service gives them; every entry counts as shown.
        QCOMPARE(names(gallery->shown()), (QStringList{s("Drinks"), s("Food"), s("Buuz.jpg"), s("menu.pdf"), s("milk tea.png")}));
        QCOMPARE(gallery->entryList().size(), 5);
        QVERIFY(!gallery->busy());
    }

    // With three entries to a page and five in the root, two are left over. The gallery shows the
    // three and sends no request for a next page.
    void onlyTheFirstPageIsShown()
    {
        drive.setPageSize(3);
        auto gallery = openGallery();
        QVERIFY(gallery);
        QCOMPARE(gallery->shown().size(), 3);
        for (const RecordedRequest &r : drive.listings()) {
            QVERIFY(r.queryValue(s("pageToken")).isEmpty());
            QVERIFY(r.queryValue(s("pageSize")).isEmpty());
        }
    }

    // The path and the entries part ways on a failure: the path already reads Food while the
    // entries are still those of the root. The listing signal comes on failure too, so waiting for
    // it works in both cases.
    void aFailedListingKeepsTheEntries()
    {
        auto gallery = openGallery();
        QVERIFY(gallery);
        const QStringList before = names(gallery->shown());
        LogCapture log;
        drive.failNextListing(FakeReply::raw(500, "backend error"));
        QSignalSpy listed(gallery.get(), &GoogleDriveGalleryModel::listingEnded);
        // Index 1 of the root listing is Food, after Drinks.
        gallery->openFolder(1);
        QVERIFY(listed.wait(10000));
        QCOMPARE(pathNames(gallery->path()), (QStringList{s("Vurn Drive"), s("Food")}));
        QCOMPARE(names(gallery->shown()), before);
        QVERIFY(!gallery->busy());
        QVERIFY(log.contains(s("Error listing files: ")));

        // A folder id that is not a Drive id is never sent.
        gallery->setRootFolderId(s("x' or '1'='1"));
        // Both counts are taken just before the refresh: the ended listings must grow by one while
        // the requests stay as they were.
        const int sent = drive.listings().size();
        const qsizetype ended = listed.size();
        gallery->refresh();
        // Refused before anything is sent, so the listing may end at once.
        QTRY_COMPARE(listed.size(), ended + 1);
        QCOMPARE(drive.listings().size(), sent);
    }

    // An empty text means no filter, and letter case does not matter.
    void theFilterMatchesNamesOfEveryKind_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty: all") << QString() << QStringList{s("Drinks"), s("Food"), s("Buuz.jpg"), s("menu.pdf"), s("milk tea.png")};
        QTest::newRow("a folder, any case") << s("FOO") << QStringList{s("Food")};
        // The match covers the whole name with its ending: milk tea.png is found only through the
        // n in png, and Buuz.jpg has none.
        QTest::newRow("pictures and folders alike") << s("n") << QStringList{s("Drinks"), s("menu.pdf"), s("milk tea.png")};
        QTest::newRow("nothing") << s("zzz") << QStringList{};
    }

    // No waiting after the text is set: the filter works at once on entries already listed.
    void theFilterMatchesNamesOfEveryKind()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        auto gallery = openGallery();
        QVERIFY(gallery);
        gallery->setSearchText(text);
        QCOMPARE(names(gallery->shown()), shown);
    }

    void theNameFilterTreatsAMissingNameAsEmpty()
    {
        const QList<DriveEntry> entries{DriveEntry{s("a"), QString(), DriveEntry::folderType, {}, {}},
                                        DriveEntry{s("b"), s("Bread"), s("image/png"), {}, {}}};
        QCOMPARE(DriveFiles::filtered(entries, s("b")).size(), 1);
        QCOMPARE(DriveFiles::filtered(entries, QString()).size(), 2);
        QCOMPARE(DriveFiles::opened(DriveFiles::rootPath(s("r")), entries.first()).last().name, s("Folder"));
        QCOMPARE(GoogleDriveGalleryModel::fullImageArguments(DriveEntry{s("c"), QString(), s("image/png"), {}, {}})
                     .value(s("title"))
                     .toString(),
                 s("Image"));
    }

    // One walk down two folders and back up, where each step starts from the state the last one
    // left. The same spy serves throughout, so each wait is for the next listing to end.
    void navigationChangesThePathAndEmptiesTheSearch()
    {
        auto gallery = openGallery();
        QVERIFY(gallery);
        QSignalSpy listed(gallery.get(), &GoogleDriveGalleryModel::listingEnded);

        gallery->setSearchText(s("foo"));
        QCOMPARE(names(gallery->shown()), QStringList{s("Food")});
        // The index counts within the shown entries, not the full listing: under the filter 0 is
        // Food, without it 0 would be Drinks.
        gallery->openFolder(0);
        QVERIFY(listed.wait(10000));
        QCOMPARE(gallery->searchText(), QString());
        QCOMPARE(pathNames(gallery->path()), (QStringList{s("Vurn Drive"), s("Food")}));
        QCOMPARE(drive.listings().last().queryValue(s("q")), s("'fFood' in parents and trashed = false"));
        // The nameless folder comes first because folders sort before pictures, which makes it
        // index 0 for the next step.
        QCOMPARE(names(gallery->shown()), (QStringList{QString(), s("Soup.png")}));

        // A folder without a name is "Folder" on the path.
        gallery->openFolder(0);
        QVERIFY(listed.wait(10000));
        QCOMPARE(pathNames(gallery->path()), (QStringList{s("Vurn Drive"), s("Food"), s("Folder")}));
        // The key is made of ids, not names, so the folder without a name still has its place in
        // it.
        QCOMPARE(gallery->pathKey(), s("rootFolder/fFood/fWinter"));

        // A tap on an earlier step keeps the path up to it; the last step does nothing.
        gallery->goBackFolderToIndex(2);
        QCOMPARE(gallery->path().size(), 3);
        gallery->setSearchText(s("deep"));
        gallery->goBackFolderToIndex(1);
        QVERIFY(listed.wait(10000));
        QCOMPARE(gallery->searchText(), QString());
        QCOMPARE(pathNames(gallery->path()), (QStringList{s("Vurn Drive"), s("Food")}));

        // A refresh lists again and keeps the text, showing every entry until the text changes.
        gallery->setSearchText(s("soup"));
        QCOMPARE(gallery->shown().size(), 1);
        gallery->refresh();
        QVERIFY(listed.wait(10000));
        QCOMPARE(gallery->searchText(), s("soup"));
        QCOMPARE(gallery->shown().size(), 2);

        // Back drops the last step; the root alone has no back.
        gallery->goBackFolder();
        QVERIFY(listed.wait(10000));
        QCOMPARE(pathNames(gallery->path()), QStringList{s("Vurn Drive")});
        // Taken after the return to the root, so that a further step back can be seen to send
        // nothing.
        const int sent = drive.listings().size();
        gallery->goBackFolder();
        QCOMPARE(gallery->path().size(), 1);
        QCOMPARE(drive.listings().size(), sent);
    }

    // Goes into Food first, so that the later listing of the root proves the path was reset and
    // not merely left alone.
    void signingOutReturnsToTheRootAndSigningInListsIt()
    {
        auto gallery = openGallery();
        QVERIFY(gallery);
        QSignalSpy listed(gallery.get(), &GoogleDriveGalleryModel::listingEnded);
        gallery->openFolder(1);
        QVERIFY(listed.wait(10000));
        gallery->signOut();
        QVERIFY(!gallery->signedIn());
        QCOMPARE(gallery->path().size(), 1);
        QVERIFY(gallery->shown().isEmpty());

        // Nobody calls start or refresh here: the listing follows from the sign-in itself. It may
        // still be running when the sign-in task ends, hence the waits for the signed-in state and
        // for the end of the work.
        QVERIFY(await(gallery->signInTask()));
        QTRY_VERIFY(gallery->signedIn());
        QTRY_VERIFY(!gallery->busy());
        QCOMPARE(drive.listings().last().queryValue(s("q")), s("'rootFolder' in parents and trashed = false"));
        QCOMPARE(gallery->shown().size(), 5);
    }

    // The mark follows the end of the name in any case and not the stated type, which is image/png
    // in all three rows.
    void aPictureOpensWithItsPreviewAndSvgMark_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("svg");
        QTest::newRow("png") << s("a.png") << false;
        QTest::newRow("upper-case SVG") << s("LOGO.SVG") << true;
        QTest::newRow("a PNG named .svg") << s("picture.svg") << true;
    }

    void aPictureOpensWithItsPreviewAndSvgMark()
    {
        QFETCH(QString, name);
        QFETCH(bool, svg);
        const QVariantMap arguments = GoogleDriveGalleryModel::fullImageArguments(DriveEntry{s("id1"), name, s("image/png"), {}, {}});
        QCOMPARE(arguments.value(s("isSvg")).toBool(), svg);
        QCOMPARE(arguments.value(s("fileId")).toString(), s("id1"));
        QCOMPARE(arguments.value(s("title")).toString(), name);
        QCOMPARE(arguments.value(s("previewUrl")).toUrl(), QUrl(drive.baseUrl() + s("uc?id=id1")));
    }

    // An answer with an error status and a lost connection are told with different messages, and
    // only the lost connection is logged.
    void theDownloadReturnsTheBytesOrTellsItsFailure_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("logged");
        // The empty message marks the good case; the reply in this row is never handed to the
        // Drive.
        QTest::newRow("200") << FakeReply() << QString() << false;
        QTest::newRow("a refusal") << FakeReply::raw(403, "forbidden") << s("drive_download_failed") << false;
        QTest::newRow("a server error") << FakeReply::raw(500, "backend") << s("drive_download_failed") << false;
        FakeReply dropped;
        dropped.drop = true;
        QTest::newRow("a dropped connection") << dropped << s("drive_download_error") << true;
    }

    // Checks the request in all cases, since it has to be the same whether the answer is good or
    // bad.
    void theDownloadReturnsTheBytesOrTellsItsFailure()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        QFETCH(bool, logged);
        // Armed before the download starts, for this one file id.
        if (!message.isEmpty())
            drive.failDownload(s("pBuuz"), reply);
        LogCapture log;
        FullImageModel model;
        model.setFileId(s("pBuuz"));
        QSignalSpy downloaded(&model, &FullImageModel::downloaded);
        QSignalSpy failed(&model, &FullImageModel::failed);
        model.download();
        QVERIFY(model.busy());
        // Adding the two counts waits for whichever outcome comes and fails if both signals were
        // sent.
        QTRY_COMPARE(downloaded.size() + failed.size(), 1);
        QVERIFY(!model.busy());
        const RecordedRequest r = drive.downloads().last();
        QCOMPARE(r.path, s("drive/v3/files/pBuuz"));
        QCOMPARE(r.rawQuery, s("alt=media"));
        QVERIFY(r.header("authorization").startsWith("Bearer "));
        if (message.isEmpty()) {
            QCOMPARE(downloaded.size(), 1);
            // The bytes must come through untouched; the change to PNG happens later, in the
            // product editor.
            QCOMPARE(downloaded.first().first().toByteArray(), jpegBytes());
            QVERIFY(failed.isEmpty());
        } else {
            QVERIFY(downloaded.isEmpty());
            QCOMPARE(failed.size(), 1);
            QCOMPARE(failed.first().first().toString(), Lang::get(message));
            QCOMPARE(log.contains(s("Download error: ")), logged);
        }
    }

    // Fetches the addresses the gallery hands out, then goes through the whole request log. Only
    // thumbnail and preview paths are checked, because the listing requests in the same log do
    // carry the token.
    void previewsAndThumbnailsGoWithoutCredentials()
    {
        auto gallery = openGallery();
        QVERIFY(gallery);
        for (const DriveEntry &e : gallery->shown()) {
            if (!e.isImage() || e.thumbnailLink.isEmpty())
                continue;
            QVERIFY(await(downloadPeer().send(HttpCall{.url = QUrl(e.thumbnailLink)})));
            QVERIFY(await(downloadPeer().send(HttpCall{.url = DriveFiles::previewUrl(e.id)})));
        }
        for (const RecordedRequest &r : drive.requests())
            if (r.path.startsWith(s("thumb/")) || r.path == s("uc"))
                QVERIFY(!r.hasHeader("authorization"));
    }

    // ---- the product editor ----

    void aDrivePictureGoesUpReEncoded()
    {
        // Takes the downloaded bytes through the editor of an existing product, where the picture
        // is uploaded at once. Compare the test of a new product, which uploads nothing.
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoMenu::install(*service);
        DemoCatalogue::install(*service);
        loadingTimings().closeDelayMs = 10;
        // The products have to be loaded before one can be picked from the provider below.
        QVERIFY(await(DataProvider::instance()->reqProducts(s("M1"), QString())));
        Product buuz;
        for (const Product &p : DataProvider::instance()->products())
            if (p.id == s("P-BUUZ"))
                buuz = p;
        // Catches a loop that found nothing, which would leave a default product without an id.
        QCOMPARE(buuz.id, s("P-BUUZ"));
        // A known old image id, so that the request can be seen to name the image being replaced.
        buuz.imageId = s("IMG-OLD");

        FullImageModel download;
        download.setFileId(s("pBuuz"));
        QSignalSpy downloaded(&download, &FullImageModel::downloaded);
        download.download();
        QTRY_COMPARE(downloaded.size(), 1);
        const QByteArray bytes = downloaded.first().first().toByteArray();

        // Hidden files are listed too, so a leftover copy shows up whatever its name. Taken after
        // the download and before the editor works.
        const QStringList copiesBefore = QDir(Folders::temporary()).entryList(QDir::Files | QDir::Hidden);
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        model.open(buuz);
        QVERIFY(await(model.useDrivePicture(bytes)));
        const auto sent = service->requestsTo(s("product/image/change"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("PUT"));
        QCOMPARE(sent.first().queryValue(s("productId")), s("P-BUUZ"));
        const QJsonObject body = sent.first().json().toObject();
        QCOMPARE(body.value(s("id")).toString(), s("IMG-OLD"));
        // Decoded and written again as PNG: the same picture, not the same bytes.
        const QByteArray uploaded = QByteArray::fromBase64(body.value(s("imageBase64")).toString().toLatin1());
        // The first four bytes of the PNG signature; the source picture was a JPEG.
        QVERIFY(uploaded.startsWith("\x89PNG"));
        QVERIFY(uploaded != bytes);
        QCOMPARE(QImage::fromData(uploaded).size(), QImage::fromData(bytes).size());
        // The copy it went up from is gone; the box shows the new image's address.
        QVERIFY(!model.pictureIsFile());
        QCOMPARE(QDir(Folders::temporary()).entryList(QDir::Files | QDir::Hidden), copiesBefore);
        // The record keeps the new image and no longer carries the bytes.
        QVERIFY(model.product().imageId.startsWith(s("P-BUUZ-")));
        QVERIFY(!model.product().imageBase64);
        QVERIFY(dialogs->infos.isEmpty());
    }

    // The check is made on the content, before any upload: the user is told, nothing is sent and
    // the record stays without a picture.
    void bytesThatAreNoPictureAreRefused()
    {
        QVERIFY(service.start());
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        Product product;
        // With an id the product counts as an existing one, for which a good picture would be sent
        // at once. The empty request list below therefore proves the refusal.
        product.id = s("P-BUUZ");
        model.open(product);
        QVERIFY(await(model.useDrivePicture(QByteArray("%PDF-1.4 not a picture"))));
        QCOMPARE(dialogs->infos, QStringList{Lang::get(s("drive_not_a_picture"))});
        QVERIFY(service->requestsTo(s("product/image/change")).isEmpty());
        QVERIFY(!model.pictureIsFile());
        QVERIFY(!model.product().imageBase64);
    }

    // There is no product id to upload against yet, so the picture waits in the record as base64
    // PNG text, and the box shows it from a file.
    void aNewProductKeepsTheDrivePictureForTheCreate()
    {
        QVERIFY(service.start());
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        model.open(Product());
        QVERIFY(await(model.useDrivePicture(jpegBytes())));
        QVERIFY(service->requestsTo(s("product/image/change")).isEmpty());
        // The box shows a private copy of a name of its own in the program's temporary folder.
        QVERIFY(model.pictureFile());
        const QFileInfo copy(*model.pictureFile());
        QCOMPARE(copy.absolutePath(), QFileInfo(Folders::temporary()).absoluteFilePath());
        // Masks out everything but reading by group and others, and expects nothing left.
        QCOMPARE(copy.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
        QVERIFY(model.product().imageBase64);
        QVERIFY(QByteArray::fromBase64(model.product().imageBase64->toLatin1()).startsWith("\x89PNG"));
    }
};

// No window is opened here, so a core application without a GUI is enough; reading and writing
// pictures works without one.
QTEST_GUILESS_MAIN(TestDriveGallery)
#include "tst_driveGallery.moc"
