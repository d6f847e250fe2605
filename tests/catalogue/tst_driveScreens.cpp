#include "appSettings.h"
#include "dataProvider.h"
#include "demoCatalogue.h"
#include "demoDrive.h"
#include "demoMenu.h"
#include "demoOrders.h"
#include "fakeDrive.h"
#include "fakeGoogleAuth.h"
#include "fakeMainService.h"
#include "googleDriveGalleryModel.h"
#include "googleSignIn.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "productDetailModel.h"
#include "productsModel.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QImage>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <cmath>

#include "vurnPlugins.h"

namespace {
// The page is pushed by a function of the window that the test calls by name. It clears the stack
// first, so the product list has nothing beneath it.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 800,
    .height = 1000,
    .imports = "import Vurn.Catalogue",
    .items = R"(    function openProducts(masterId) {
        stack.clear()
        stack.push(Qt.resolvedUrl("qrc:/Vurn/Catalogue/qml/Products.qml"), {masterId: masterId})
    }
)",
    .initialItem = R"(Rectangle { color: Theme.screenBackground })",
});

QString s(const char *text) { return QString::fromUtf8(text); }
// The contrast of two colours as WCAG counts it (1 to 21).
double contrastOf(const QColor &a, const QColor &b)
{
    // Each channel is made linear before weighting, with a straight line for very dark values and
    // a power curve above. The weights add up to 1, so white has luminance 1 and black 0.
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Sorting the two luminances makes the order of the arguments irrelevant. White and black give
    // 1.05 / 0.05 = 21; equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

// A demo product's picture taken from the demo's Drive on a window: the image sheet's Drive row,
// the sign-in, the folders, the filter, the full view, a failed and a good download, and the
// editor showing and uploading the picture.
class TestDriveScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestDriveScreens()
        : ScreenHarness({.pictures = QStringLiteral("driveScreens")})
    {
    }

private:
    MainServiceFixture service;
    FakeDrive drive;
    FakeGoogleAuth auth;
    std::unique_ptr<ApprovingLinkOpener> browser;

    // Waits for the item to appear before clicking. False means it never came within the time, so
    // calls belong inside a QVERIFY.
    bool clickOn(const QString &name, int timeoutMs = 5000)
    {
        QQuickItem *item = waitFor(name, timeoutMs);
        if (!item)
            return false;
        click(item);
        return true;
    }

    // The stack is busy while a page slides in or out. Clicking or saving a picture before it ends
    // would meet items that are still moving.
    bool stackSettled()
    {
        QQuickItem *stack = find(s("stack"));
        return stack && QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); }, 5000);
    }

private slots:
    // The Drive is filled once only, since the test reads from it and never changes its files.
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 10;
        QVERIFY(drive.start());
        QVERIFY(auth.start());
        DemoDrive::fill(drive);
        drive.setTokenCheck([this](const QString &token) { return auth.isAccessToken(token); });
        QVERIFY2(open(windowQml, QStringLiteral("tst_driveScreens")), qPrintable(failure()));
    }

    void cleanupTestCase()
    {
        GoogleSignIn::instance().signOut();
        closeWindow();
    }

    // The fresh state comes first, because the settings and the Drive folder written after it
    // would otherwise be lost.
    void init()
    {
        TestSupport::freshState();
        Theme::instance()->setDark(false);
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoMenu::install(*service);
        DemoCatalogue::install(*service);
        AppSettings &settings = AppSettings::instance();
        settings.driveApiUrl = drive.baseUrl();
        settings.driveContentUrl = drive.baseUrl();
        settings.googleClientId = auth.clientId();
        settings.googleAuthUrl = auth.authUrl();
        settings.googleTokenUrl = auth.tokenUrl();
        // The gallery takes its root folder from here; the test confirms this once the gallery is
        // open.
        Utils::state().setDriveFolderId(DemoDrive::rootFolderId);
        browser = std::make_unique<ApprovingLinkOpener>();
    }

    void cleanup()
    {
        QVERIFY(closeOverlays());
        browser.reset();
    }

    // One long walk in which each part needs the page and the state left by the part before, so
    // the steps cannot be reordered or run alone.
    void aDemoProductTakesAPictureFromTheDrive()
    {
        QObject *root = window;
        QVERIFY(root);
        QVERIFY(QMetaObject::invokeMethod(root, "openProducts", Q_ARG(QVariant, QVariant(s("M1")))));
        QQuickItem *page = waitFor(s("products"), 5000);
        QVERIFY(page);
        auto *list = page->property("model").value<ProductsModel *>();
        QVERIFY(list);
        list->setSearchText(s("Бууз"));
        QTRY_VERIFY(list->count() >= 1);
        // The search may leave more than one row, so the exact name decides. The row's number is
        // then part of the object name to click, which is why it is looked up after filtering.
        int row = -1;
        const QList<ProductRowsModel::Row> rows = list->rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).name == s("Бууз"))
                row = i;
        QVERIFY(row >= 0);
        QVERIFY(waitForFrame());
        QVERIFY(clickOn(s("productRow_") + QString::number(row)));
        QQuickItem *editor = waitFor(s("productDetail"), 5000);
        QVERIFY(editor);
        auto *detail = editor->property("model").value<ProductDetailModel *>();
        QVERIFY(detail);
        QCOMPARE(detail->product().id, s("P-BUUZ"));
        QVERIFY(stackSettled());

        // The picture box's sheet offers the Drive.
        QVERIFY(clickOn(s("productPicture")));
        QVERIFY(waitOpened(s("imageActionSheet")));
        QVERIFY(waitFor(s("imageAction_drive")));
        save(s("image-sheet"));
        QVERIFY(clickOn(s("imageAction_drive")));

        // The gallery opens signed out; the sign-in goes through the browser.
        QQuickItem *gallery = waitFor(s("googleDriveGallery"), 5000);
        QVERIFY(gallery);
        auto *model = gallery->property("model").value<GoogleDriveGalleryModel *>();
        QVERIFY(model);
        QCOMPARE(model->rootFolderId(), DemoDrive::rootFolderId);
        QVERIFY(stackSettled());
        QVERIFY(waitFor(s("driveSignIn")));
        QVERIFY(waitForFrame());
        save(s("gallery-signed-out"));
        QVERIFY(clickOn(s("driveSignIn")));
        // All three conditions are needed: being signed in does not yet mean that the root folder
        // has been listed.
        QTRY_VERIFY_WITH_TIMEOUT(model->signedIn() && !model->busy() && !model->shown().isEmpty(), 10000);
        // One sign-in opens the browser exactly once.
        QCOMPARE(browser->opened.size(), 1);
        QVERIFY(waitFor(s("driveImage_demoLogoPng")));
        QVERIFY(picturesSettled(s("driveThumb"), 10000));
        QVERIFY(waitForFrame());
        save(s("gallery-root"));
        // A folder's name reads on its tile in both themes.
        for (const bool dark : {true, false}) {
            // Dark first and light last, so the rest of the walk and its pictures are in the light
            // theme again.
            Theme::instance()->setDark(dark);
            QQuickItem *name = waitFor(s("driveFolderName"));
            QVERIFY(name);
            // The name sits two levels below its tile. The check of the object name catches a
            // changed layout, which would otherwise measure the contrast against the wrong item.
            QQuickItem *tile = name->parentItem() ? name->parentItem()->parentItem() : nullptr;
            QVERIFY(tile && tile->objectName().startsWith(s("driveFolder_")));
            // 4.5 is the WCAG minimum (level AA) for text of normal size. The check is repeated
            // for a while, as the colours may need time to follow the theme.
            QTRY_VERIFY2(contrastOf(name->property("color").value<QColor>(), tile->property("color").value<QColor>()) >= 4.5,
                         qPrintable(name->property("color").value<QColor>().name() + s(" on ")
                                    + tile->property("color").value<QColor>().name()));
            if (dark) {
                QVERIFY(waitForFrame());
                save(s("gallery-root-dark"));
            }
        }

        // Into a folder, then filtered.
        QVERIFY(clickOn(s("driveFolder_demoFolderFood")));
        // Two steps on the path are the root and Food; the end of the listing is awaited as well.
        QTRY_VERIFY_WITH_TIMEOUT(model->path().size() == 2 && !model->busy(), 10000);
        QVERIFY(waitFor(s("driveImage_demoBuuz")));
        QVERIFY(picturesSettled(s("driveThumb"), 10000));
        QVERIFY(waitFor(s("drivePathStep1")));
        QVERIFY(waitForFrame());
        save(s("gallery-folder"));
        QQuickItem *search = find(s("driveSearch"));
        QVERIFY(search);
        // Sets the text of the search field itself, not of the model, so the link between the two
        // is tested too.
        search->setProperty("text", s("бууз"));
        QTRY_COMPARE(model->shown().size(), 1);
        QVERIFY(waitForFrame());
        save(s("gallery-search"));

        // The full view; a failed download is told and the page stays.
        QVERIFY(clickOn(s("driveImage_demoBuuz")));
        QQuickItem *full = waitFor(s("fullImageScreen"), 5000);
        QVERIFY(full);
        QVERIFY(stackSettled());
        QQuickItem *picture = find(s("fullImagePicture"));
        QVERIFY(picture);
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        // Armed only once the preview is ready, and cleared again before the second try.
        drive.failDownload(s("demoBuuz"), FakeReply::raw(500, "backend error"));
        QVERIFY(clickOn(s("fullImageDownload")));
        QVERIFY(waitFor(s("snackBar")));
        QTRY_COMPARE(textOf(s("fullImageSnack")), Lang::get(s("drive_download_failed")));
        QVERIFY(waitForFrame());
        save(s("full-image-failed"));

        // The download closes the full view and the gallery; the editor uploads the picture.
        drive.clearFailures();
        QVERIFY(clickOn(s("fullImageDownload")));
        // The longer wait covers the whole chain: the download, the closing of two pages, the new
        // encoding and the upload.
        QTRY_COMPARE_WITH_TIMEOUT(service->requestsTo(s("product/image/change")).size(), 1, 10000);
        QVERIFY(waitFor(s("productDetail"), 5000));
        QVERIFY(stackSettled());
        // Looks without waiting, so it is only meaningful after the page change has ended.
        QVERIFY(!find(s("googleDriveGallery")));
        const QJsonObject body = service->requestsTo(s("product/image/change")).first().json().toObject();
        const QImage uploaded = QImage::fromData(QByteArray::fromBase64(body.value(s("imageBase64")).toString().toLatin1()));
        QVERIFY(!uploaded.isNull());
        // The service records the request before the editor has dealt with the answer. Checking
        // the picture's source any earlier could still find the local copy.
        QTRY_VERIFY(!detail->busy());
        // The copy it went up from is gone: the box shows the uploaded picture's address.
        QVERIFY(!detail->pictureIsFile());
        QVERIFY(!detail->pictureSource().isEmpty());
        QQuickItem *box = find(s("productPictureImage"));
        QVERIFY(box);
        QTRY_COMPARE(box->property("status").toInt(), 1);
        QVERIFY(waitForFrame());
        save(s("product-editor"));
    }
};

// Unlike the gallery's model tests, this one opens a window and so needs the full GUI application.
QTEST_MAIN(TestDriveScreens)
#include "tst_driveScreens.moc"
