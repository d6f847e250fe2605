#include "appRoot.h"
#include "dataProvider.h"
#include "demoAccount.h"
#include "demoCatalogue.h"
#include "demoData.h"
#include "demoMembers.h"
#include "demoOwner.h"
#include "fakeConnectivity.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "folders.h"
#include "imageCompressor.h"
#include "imagePicker.h"
#include "loadingOverlay.h"
#include "logCapture.h"
#include "member.h"
#include "navigator.h"
#include "pictureFiles.h"
#include "productDetailModel.h"
#include "restaurantCreateModel.h"
#include "restaurantCreatedModel.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "splashProvider.h"
#include "startupRun.h"
#include "testSupport.h"
#include "utils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <qcoro/qcorotimer.h>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// Short pauses of the start-up run.
class ShortPause final : public StartupRun::Pause
{
public:
    QCoro::Task<> wait(std::chrono::milliseconds) override { co_await QCoro::sleepFor(std::chrono::milliseconds(20)); }
};
const QString deviceCode = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

// The program's own window, read from its source as the program loads it.
QByteArray programWindow()
{
    QFile file(qEnvironmentVariable("VURN_SOURCE_DIR") + QStringLiteral("/app/Main.qml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<RecordedRequest> calls(FakeMainService &service, const QByteArray &method, const QString &path)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : service.requestsTo(path))
        if (r.method == method)
            out << r;
    return out;
}

} // namespace

// The window's file dialog answers the desktop's image picker; in the program's own window every
// road that picks a picture from a file (a restaurant's logo, the member's photo, a product's
// picture) opens the dialog and ends with the picked picture uploaded.
class TestImagePicker : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestImagePicker()
        : ScreenHarness({.pictures = QStringLiteral("imagePicker"), .activate = false})
    {
    }

private:
    MainServiceFixture service;
    std::unique_ptr<FakeDeviceInfo> deviceInfo;
    std::unique_ptr<FakeWindowControl> windowControl;
    FakeConnectivityFactory connectivity{Connectivity::ethernet};
    ShortPause pause;
    QTemporaryDir folder;

    // A picture as a user would pick it: a coloured disc on a plain ground.
    QString pictureFile(const QString &name, QColor ground, QColor disc)
    {
        QImage image(240, 240, QImage::Format_RGB32);
        image.fill(ground);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(QPointF(120, 120), 80, 80);
        painter.end();
        // The picture lies in a folder of its own that the user cannot write, beside a file of the
        // user's named as a compressed copy once was.
        const QString own = folder.filePath(QFileInfo(name).completeBaseName());
        const QString path = own + QLatin1Char('/') + name;
        QFile beside(own + QLatin1Char('/') + QFileInfo(name).completeBaseName() + QStringLiteral("_out.png"));
        if (!QDir().mkpath(own) || !image.save(path, "PNG") || !beside.open(QIODevice::WriteOnly)
            || beside.write(besideBytes) != besideBytes.size())
            return QString();
        beside.close();
        if (!QFile(own).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                       | QFileDevice::ExeGroup))
            return QString();
        return path;
    }

    static inline const QByteArray besideBytes = QByteArrayLiteral("the user's own file");

    // The picture's folder holds what the user put there and nothing else, as it was.
    static void checkUserFolder(const QString &file)
    {
        const QFileInfo info(file);
        const QString beside = info.completeBaseName() + QStringLiteral("_out.png");
        QCOMPARE(info.absoluteDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                 (QStringList{info.fileName(), beside}));
        QFile own(info.absolutePath() + QLatin1Char('/') + beside);
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), besideBytes);
    }

    // The files in the program's temporary folder.
    static QStringList temporaryFiles()
    {
        return QDir(Folders::temporary()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The window's file dialog: it has opened; the user goes to the file's folder and chooses it.
    bool chooseInDialog(const QString &file)
    {
        QObject *dialog = window->findChild<QObject *>(QStringLiteral("imagePickerDialog"));
        if (!dialog || !QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 5000))
            return false;
        QObject *impl = nullptr;
        for (QObject *o : window->findChildren<QObject *>()) {
            if (o->inherits("QQuickFileDialogImpl"))
                impl = o;
        }
        if (!impl || !QTest::qWaitFor([impl] { return impl->property("opened").toBool(); }, 5000))
            return false;
        save(QStringLiteral("dialog-") + QFileInfo(file).baseName());
        impl->setProperty("currentFolder", QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
        impl->setProperty("selectedFile", QUrl::fromLocalFile(file));
        QMetaObject::invokeMethod(dialog, "accept");
        return QTest::qWaitFor([dialog] { return !dialog->property("visible").toBool(); }, 5000);
    }

    // The name of the screen the home shell shows.
    QString shellScreen() const
    {
        QQuickItem *loader = findDepthFirst(QStringLiteral("shellContent"), window->contentItem());
        QQuickItem *item = loader ? loader->property("item").value<QQuickItem *>() : nullptr;
        return item ? item->objectName() : QString();
    }

    // The window's root stack.
    QObject *rootStack() const
    {
        QQuickItem *root = find(QStringLiteral("rootStack"));
        return root ? root->property("stack").value<QObject *>() : nullptr;
    }

    // The page on top of the window's root stack.
    QQuickItem *topPage() const
    {
        QObject *stack = rootStack();
        return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    // Waits until the start-up run has ended and the home shell alone shows its tabs, as a user
    // finds the program once its splash has gone.
    bool startupSettled()
    {
        return QTest::qWaitFor([this] {
            QObject *stack = rootStack();
            return !StartupRun::isRunning() && !SplashProvider::instance()->isLoading() && stack
                   && stack->property("depth").toInt() == 1 && !stack->property("busy").toBool()
                   && shown(QStringLiteral("shellBottomBar")) != nullptr;
        }, 15000);
    }

    // Back to the home shell between roads: the program's return home, and its start-up run
    // settled again.
    bool home()
    {
        QSignalSpy reset(AppRoot::instance(), &AppRoot::resetRequested);
        AppRoot::instance()->goHome();
        return QTest::qWaitFor([&reset] { return reset.count() > 0; }, 5000) && startupSettled();
    }

    // Taps a tab of the home shell's bar and waits for its screen.
    bool openTab(int index, const QString &screen)
    {
        QQuickItem *bar = waitFor(QStringLiteral("shellBottomBar"));
        QQuickItem *item = bar ? find(QStringLiteral("bottomBarItem") + QString::number(index), bar) : nullptr;
        if (!item)
            return false;
        click(item);
        return QTest::qWaitFor([&] { return shellScreen() == screen; }, 5000);
    }

    // Waits for the page of that name on top of the root stack, settled in its place.
    QQuickItem *waitTopPage(const QString &name)
    {
        QObject *stack = rootStack();
        if (!stack || !QTest::qWaitFor([&] {
                return topPage() && topPage()->objectName() == name && !stack->property("busy").toBool();
            }, 5000))
            return nullptr;
        return topPage();
    }

    // Types the text into the field of the text sheet that has risen and saves it.
    void enterInSheet(const QString &sheet, const QString &fieldName, const QString &text)
    {
        QVERIFY(waitOpened(sheet));
        QQuickItem *field = waitFor(fieldName);
        QVERIFY(field);
        // The sheet gives its field the focus as it opens; the text is typed into it.
        QTRY_VERIFY(field->hasActiveFocus());
        type(text);
        QTRY_COMPARE(field->property("text").toString(), text);
        QQuickItem *saveButton = waitFor(QStringLiteral("sheetSave"));
        QVERIFY(saveButton);
        click(saveButton);
        // The sheet goes; the restaurant list's sheet stays open under the form's page.
        QTRY_VERIFY(!shown(fieldName));
        QVERIFY(waitSettled());
    }

    // The image action sheet's gallery row, once the sheet has risen.
    bool chooseGallery()
    {
        if (!waitOpened(QStringLiteral("imageActionSheet")))
            return false;
        QQuickItem *gallery = waitFor(QStringLiteral("imageAction_gallery"));
        if (!gallery)
            return false;
        click(gallery);
        return true;
    }

    // What the program makes of the picked file and sends: the picture as the desktop's
    // compressor writes it, byte for byte.
    static QByteArray sentFile(const QString &file)
    {
        QTemporaryDir scratch;
        const QString target = scratch.filePath(QStringLiteral("copy.") + QFileInfo(file).suffix());
        const auto written = TestSupport::await(QImageCompressor().compressAndGetFile(file, target));
        QFile out(target);
        return written && *written && out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    }

    // The upload carries the picked picture: the bytes the program made of the file, which show
    // the file's disc at their centre.
    static void checkUpload(const RecordedRequest &sent, const QString &file, QColor disc)
    {
        const QByteArray bytes = QByteArray::fromBase64(
            QJsonDocument::fromJson(sent.body).object().value(QStringLiteral("imageBase64")).toString().toLatin1());
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(bytes, sentFile(file));
        const QImage uploaded = QImage::fromData(bytes);
        QVERIFY(!uploaded.isNull());
        const QImage picked(file);
        QVERIFY(!picked.isNull());
        QCOMPARE(uploaded.size(), picked.size());
        QCOMPARE(uploaded.pixelColor(uploaded.width() / 2, uploaded.height() / 2), disc);
    }

    void openProgramWindow()
    {
        if (window)
            return;
        const QByteArray qml = programWindow();
        QVERIFY2(!qml.isEmpty(), "app/Main.qml cannot be read (VURN_SOURCE_DIR)");
        QVERIFY(qml.contains("ImagePickerHost"));
        QVERIFY(service.start());
        // The demo service's data, as the program meets it, on an owner's own device: its one
        // role is of no kind, so the device works in user mode.
        qputenv("VURN_DEMO_ROLES", "none");
        QString error;
        QVERIFY2(DemoData::install(*service, &error), qPrintable(error));
        DemoCatalogue::install(*service);
        DemoOwner::install(*service);
        DemoAccount::install(*service);
        deviceInfo = std::make_unique<FakeDeviceInfo>(deviceCode);
        windowControl = std::make_unique<FakeWindowControl>();
        loadingTimings().closeDelayMs = 10;
        RestaurantCreatedModel::successDelayMs = 300;
        AppRoot::setConnectivityFactory(&connectivity);
        AppRoot::setStartupPause(&pause);
        AppRoot::install();
        AppRoot::applyStoredSettings();
        QVERIFY2(open(qml, QStringLiteral("tst_imagePicker")), qPrintable(failure()));
        AppRoot::registerAfterFirstFrame(window);
        QVERIFY(startupSettled());
        QCOMPARE(Utils::state().appMode(), AppMode::user);
        // The owner signs in; the shell shows the owner's five tabs.
        QVERIFY(signIn(DemoMembers::owner()));
        // Kept as the sign-in screen keeps it, so the program's return home restores the owner.
        Member::set(DataProvider::instance()->member());
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("bottomBarItem4")), 5000);
        QVERIFY(ImagePickRequest::instance()->hosted());
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(folder.isValid());
        // As the program does, before any window loads.
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }

    void cleanupTestCase()
    {
        closeWindow();
        AppRoot::setConnectivityFactory(nullptr);
        AppRoot::setStartupPause(nullptr);
    }

    // Every test starts from a new application state.
    void init()
    {
        if (!window)
            TestSupport::freshState();
        // The screens of the roads say nothing wrong while they run.
        QTest::failOnWarning(QRegularExpression(s("Window\\.qml|ImagePickerHost\\.qml|FileDialog|RestaurantCreate|"
                                                  "Profile\\.qml|ProductDetail\\.qml|Products\\.qml")));
    }

    void cleanup()
    {
        if (window)
            QVERIFY(closeOverlays());
    }

    // Without a file dialog in the window a pick ends at once with nothing, and the log says why.
    void pickWithoutHostEndsAtOnce()
    {
        ImagePickRequest *request = ImagePickRequest::instance();
        QVERIFY(!request->hosted());
        LogCapture logs;
        auto picked = await(request->pickImage(ImageSource::gallery), 1000);
        QVERIFY(picked);
        QVERIFY(!*picked);
        QVERIFY(!request->pending());
        QVERIFY(logs.contains(s("no picture can be picked")));
        // The same through the program's pick, which compresses what was picked.
        auto compressed = await(Utils::pickImage(ImageSource::camera), 1000);
        QVERIFY(compressed);
        QVERIFY(!*compressed);
    }

    void hostOpensTheDialogAndAnswers()
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.loadData(R"(
            import QtQuick
            import QtQuick.Window
            import Vurn.Platform
            Window {
                width: 800; height: 600; visible: true
                ImagePickerHost { anchors.fill: parent; title: "pick" }
            }
        )");
        QCOMPARE(engine.rootObjects().size(), 1);
        ImagePickRequest *request = ImagePickRequest::instance();
        QVERIFY(request->hosted());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        // The dialog is made on the first pick, not with the window.
        QVERIFY(!window->findChild<QObject *>(QStringLiteral("imagePickerDialog")));
        QObject *dialog = nullptr;

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("photo.png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(file));

        // The dialog opens; choosing a file answers the pick with it.
        bool sawOpen = false;
        QTimer::singleShot(0, this, [&] {
            dialog = window->findChild<QObject *>(QStringLiteral("imagePickerDialog"));
            QVERIFY(dialog);
            QTRY_VERIFY_WITH_TIMEOUT(dialog->property("visible").toBool(), 5000);
            sawOpen = true;
            // The user opens the folder and chooses the file in the dialog's own window.
            QObject *impl = nullptr;
            for (QObject *o : window->findChildren<QObject *>()) {
                if (o->inherits("QQuickFileDialogImpl"))
                    impl = o;
            }
            QVERIFY(impl);
            impl->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
            impl->setProperty("selectedFile", QUrl::fromLocalFile(file));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        auto picked = await(request->pickImage(ImageSource::gallery), 10000);
        QVERIFY(sawOpen);
        QVERIFY(picked);
        QCOMPARE(picked->value_or(QString()), file);

        // Closing the dialog answers nothing; the next pick opens the same dialog.
        QTimer::singleShot(0, this, [&] {
            QCOMPARE(window->findChild<QObject *>(QStringLiteral("imagePickerDialog")), dialog);
            QTRY_VERIFY_WITH_TIMEOUT(dialog->property("visible").toBool(), 5000);
            QMetaObject::invokeMethod(dialog, "reject");
        });
        picked = await(request->pickImage(ImageSource::camera), 10000);
        QVERIFY(picked);
        QVERIFY(!*picked);

        // The host goes with its window.
        qDeleteAll(engine.rootObjects());
        QTRY_VERIFY(!request->hosted());
    }

    // A new restaurant's road from the owner's restaurant tab: the list of restaurants, the create
    // form, the logo from the dialog, the name and mail typed, the terms accepted, the restaurant
    // created and its logo sent.
    void restaurantLogoIsPickedAndUploaded()
    {
        openProgramWindow();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(home());
        // Nothing sends the program home while the owner works.
        QSignalSpy reset(AppRoot::instance(), &AppRoot::resetRequested);
        const QColor disc(0xF4, 0x84, 0x1A);
        const QString file = pictureFile(s("logo.png"), QColor(0x00, 0x39, 0x4D), disc);
        QVERIFY(!file.isEmpty());

        QVERIFY(openTab(1, s("restaurantWidget")));
        QQuickItem *restaurants = waitFor(s("restaurantsButton"), 5000);
        QVERIFY(restaurants);
        click(restaurants);
        QVERIFY(waitOpened(s("restaurantsSheet")));
        QQuickItem *sheetCreate = waitFor(s("createRestaurantButton"));
        QVERIFY(sheetCreate);
        QCOMPARE(sheetCreate->property("title").toString(), s("Ресторан үүсгэх"));
        QVERIFY(waitForFrame());
        save(s("restaurant-list"));
        click(sheetCreate);
        QQuickItem *form = waitTopPage(s("restaurantCreate"));
        QVERIFY(form);
        auto *model = form->property("model").value<RestaurantCreateModel *>();
        QVERIFY(model);

        const QStringList copiesBefore = temporaryFiles();
        QQuickItem *logo = find(s("createLogo"), form);
        QVERIFY(logo);
        click(logo);
        QVERIFY(chooseGallery());
        QVERIFY(chooseInDialog(file));
        QTRY_VERIFY(!model->logoSource().isEmpty());
        QVERIFY(waitSettled());
        QVERIFY(waitForFrame());
        save(s("restaurant-logo-picked"));

        // The rest of the form as the owner fills it.
        QQuickItem *nameRow = find(s("businessNameRow"), form);
        QVERIFY(nameRow);
        click(nameRow);
        enterInSheet(s("textFieldSheet"), s("textFieldSheetField"), s("Blue Sky Grill"));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(model->businessName(), s("Blue Sky Grill"));
        QQuickItem *mailRow = find(s("mailRow"), form);
        QVERIFY(mailRow);
        click(mailRow);
        enterInSheet(s("emailSheet"), s("emailField"), s("hello@bluesky.mn"));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(model->mail(), s("hello@bluesky.mn"));
        // The terms, read and accepted.
        QQuickItem *terms = find(s("termsButton"), form);
        QVERIFY(terms);
        click(terms);
        QVERIFY(waitTopPage(s("privacy")));
        QQuickItem *approve = waitFor(s("termsApproveButton"));
        QVERIFY(approve);
        click(approve);
        QVERIFY(waitTopPage(s("restaurantCreate")));
        QTRY_VERIFY(model->approved());
        QVERIFY(waitForFrame());
        save(s("restaurant-form-filled"));

        QQuickItem *create = find(s("createRestaurantButton"), form);
        QVERIFY(create);
        click(create);
        QTRY_COMPARE_WITH_TIMEOUT(calls(*service, "POST", s("master/logo")).size(), 1, 10000);
        const RecordedRequest sent = calls(*service, "POST", s("master/logo")).first();
        QCOMPARE(sent.path, s("master/logo"));
        QVERIFY(!sent.queryValue(s("masterId")).isEmpty());
        checkUpload(sent, file, disc);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitTopPage(s("restaurantCreated")));
        QTRY_VERIFY(waitFor(s("createdDoneButton")));
        QCOMPARE(reset.count(), 0);
        QVERIFY(waitForFrame());
        save(s("restaurant-created"));
        checkUserFolder(file);
        // The copy goes with the form, once the owner is done.
        QQuickItem *done = waitFor(s("createdDoneButton"));
        QVERIFY(done);
        click(done);
        QTRY_COMPARE(temporaryFiles(), copiesBefore);
    }

    // The member's own photo from the profile, opened from the settings tab.
    void profilePhotoIsPickedAndUploaded()
    {
        openProgramWindow();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(home());
        QSignalSpy reset(AppRoot::instance(), &AppRoot::resetRequested);
        const QColor disc(0x2E, 0x86, 0xAB);
        const QString file = pictureFile(s("me.png"), QColor(0xE8, 0xF1, 0xF2), disc);
        QVERIFY(!file.isEmpty());

        QVERIFY(openTab(4, s("settings")));
        QQuickItem *profileRow = waitFor(s("profileRow"), 5000);
        QVERIFY(profileRow);
        click(profileRow);
        QQuickItem *page = waitTopPage(s("profile"));
        QVERIFY(page);
        QQuickItem *button = find(s("profilePictureButton"), page);
        QVERIFY(button);
        const QStringList copiesBefore = temporaryFiles();
        click(button);
        QVERIFY(chooseGallery());
        QVERIFY(chooseInDialog(file));
        QTRY_COMPARE_WITH_TIMEOUT(calls(*service, "POST", s("member/image")).size(), 1, 10000);
        const RecordedRequest sent = calls(*service, "POST", s("member/image")).first();
        QCOMPARE(sent.path, s("member/image"));
        checkUpload(sent, file, disc);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(!DataProvider::instance()->member().imageUrl.isEmpty());
        // Once sent, the copy is gone and the user's folder is as it was.
        QTRY_COMPARE(temporaryFiles(), copiesBefore);
        checkUserFolder(file);
        QVERIFY(waitNoOverlay());
        QVERIFY(picturesSettled());
        QCOMPARE(reset.count(), 0);
        QVERIFY(waitForFrame());
        save(s("profile-photo"));
    }

    // A product's picture from its editor, opened from the restaurant tab's products.
    void productPictureIsPickedAndUploaded()
    {
        openProgramWindow();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(home());
        QSignalSpy reset(AppRoot::instance(), &AppRoot::resetRequested);
        const QColor disc(0xC0, 0x39, 0x2B);
        const QString file = pictureFile(s("plate.png"), QColor(0xF5, 0xB0, 0x41), disc);
        QVERIFY(!file.isEmpty());

        QVERIFY(openTab(1, s("restaurantWidget")));
        QQuickItem *productsRow = waitFor(s("row_products"), 5000);
        QVERIFY(productsRow);
        click(productsRow);
        QQuickItem *list = waitTopPage(s("products"));
        QVERIFY(list);
        QQuickItem *row = waitFor(s("productRow_0"), 5000);
        QVERIFY(row);
        click(row);
        QQuickItem *detail = waitTopPage(s("productDetail"));
        QVERIFY(detail);
        auto *model = detail->property("model").value<ProductDetailModel *>();
        QVERIFY(model);
        QVERIFY(!model->isNew());
        const QString productId = model->product().id;
        QVERIFY(!productId.isEmpty());

        QQuickItem *picture = find(s("productPicture"), detail);
        QVERIFY(picture);
        QVERIFY(waitForFrame());
        const QStringList copiesBefore = temporaryFiles();
        click(picture);
        QVERIFY(chooseGallery());
        QVERIFY(chooseInDialog(file));
        QTRY_COMPARE_WITH_TIMEOUT(calls(*service, "PUT", s("product/image/change")).size(), 1, 10000);
        const RecordedRequest sent = calls(*service, "PUT", s("product/image/change")).first();
        QCOMPARE(sent.path, s("product/image/change"));
        QCOMPARE(sent.queryValue(s("productId")), productId);
        checkUpload(sent, file, disc);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(!model->busy());
        QTRY_COMPARE(temporaryFiles(), copiesBefore);
        checkUserFolder(file);
        QVERIFY(waitNoOverlay());
        QCOMPARE(reset.count(), 0);
        QVERIFY(waitForFrame());
        save(s("product-picture"));
    }
};

QTEST_MAIN(TestImagePicker)
#include "tst_imagePicker.moc"
