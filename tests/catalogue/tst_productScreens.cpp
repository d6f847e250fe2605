/*
 * Drives the product list and the product editor in a real window, with a fake service holding the
 * demo data. One window is opened for the whole run; init() renews the data and the theme before
 * each test, and cleanup() closes what is left on top. A test opens a page, takes the C++ model
 * from its "model" property, and acts through clicks, QML signals or the model itself. It then
 * checks the items on screen, the model and the requests the service recorded, and saves pictures
 * along the way.
 */
#include "dataProvider.h"
#include "demoCatalogue.h"
#include "demoMenu.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "folders.h"
#include "loadingOverlay.h"
#include "productDetailModel.h"
#include "productsModel.h"
#include "recordingPlatform.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <cmath>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
// The window outlives the single test, so openProducts() clears the stack first; otherwise pages
// of an earlier test would stay below and their items could be found by the same object names.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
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

// A path can be called with several methods, so the requests are narrowed to one of them; they
// keep the order in which the service lists them.
QList<RecordedRequest> calls(FakeMainService &service, const QByteArray &method, const QString &path)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : service.requestsTo(path))
        if (r.method == method)
            out << r;
    return out;
}
} // namespace

// The product list and the product editor on a window against the demo catalogue.
class TestProductScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestProductScreens()
        : ScreenHarness({.pictures = QStringLiteral("productScreens")})
    {
    }

private:
    MainServiceFixture service;
    // Holds the picture made by pictureFile() and is deleted with its contents when the test
    // object goes.
    QTemporaryDir folder;

    // Returns false when the item never appears, so the caller's QVERIFY fails at the line that
    // names it.
    bool clickOn(const QString &name)
    {
        QQuickItem *item = waitFor(name);
        if (!item)
            return false;
        click(item);
        return true;
    }

    // A QML function takes its arguments as QVariant, hence the wrapping. True means only that the
    // function was found and called; the page may not be ready, so callers wait for its items.
    bool openProducts()
    {
        QObject *root = window;
        return root && QMetaObject::invokeMethod(root, "openProducts", Q_ARG(QVariant, QVariant(s("M1"))));
    }

    // A picture as the owner would pick it: a plate on a coloured ground.
    QString pictureFile()
    {
        // The two circles share the centre (160, 160): the plate has radius 120 and so spans 40 to
        // 280, and the food on it has radius 70. Each call writes the same file again, and an
        // empty path means that saving failed.
        QImage image(320, 320, QImage::Format_RGB32);
        image.fill(QColor(0xF5, 0xB0, 0x41));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(160, 160), 120, 120);
        painter.setBrush(QColor(0xC0, 0x39, 0x2B));
        painter.drawEllipse(QPointF(160, 160), 70, 70);
        painter.end();
        const QString path = folder.filePath(s("plate.png"));
        return image.save(path, "PNG") ? path : QString();
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(folder.isValid());
        // Shortens the delay before the loading overlay closes, so that the tests don't sit it
        // out.
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, QStringLiteral("tst_productScreens")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        TestSupport::freshState();
        // The type test switches to the dark theme and doesn't switch back, so each test is put on
        // the light one here.
        Theme::instance()->setDark(false);
        QVERIFY(service.start());
        // The installers register their replies on the running fake, so they come after start().
        DemoOrders::installDemoData(*service);
        DemoMenu::install(*service);
        DemoCatalogue::install(*service);
    }

    // Runs after a failed test too. The editing test, for one, ends with infoButton still showing,
    // and an overlay left open would cover the next test's page.
    void cleanup() { QVERIFY(closeOverlays()); }

    void theListSearchesAndSorts()
    {
        QVERIFY(openProducts());
        // Rows are named by their index from zero, so this waits for the fourth row.
        QVERIFY(waitFor(s("productRow_3"), 5000));
        QVERIFY(waitSettled());
        QVERIFY(waitForFrame());
        save(s("products"));

        QQuickItem *page = waitFor(s("products"));
        QVERIFY(page);
        auto *model = page->property("model").value<ProductsModel *>();
        QVERIFY(model);
        QQuickItem *search = find(s("productsSearch"));
        QVERIFY(search);
        // Setting the property from C++ is not typing, so the field's changed signal is emitted by
        // hand to pass the text on to the model.
        search->setProperty("text", s("шөл"));
        QMetaObject::invokeMethod(search, "changed", Q_ARG(QString, s("шөл")));
        QTRY_VERIFY(model->count() >= 3);
        // The expected count comes from running the same search over the shared list, so the test
        // needs no fixed number that would break when the demo products change.
        QCOMPARE(model->count(), int(ProductsModel::matching(DataProvider::instance()->products(), s("шөл")).size()));
        QVERIFY(waitForFrame());
        save(s("products-search"));
    }

    // The editor opens on a product's type with that type's segment set off from the others, in
    // both themes, its words readable on it.
    void theProductsTypeIsShownChosen_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("type");
        // Two themes by three types give six rows, with names such as "dark drink".
        for (const bool dark : {false, true}) {
            QTest::addRow("%s food", dark ? "dark" : "light") << dark << 0;
            QTest::addRow("%s drink", dark ? "dark" : "light") << dark << 1;
            QTest::addRow("%s other", dark ? "dark" : "light") << dark << 2;
        }
    }
    void theProductsTypeIsShownChosen()
    {
        QFETCH(bool, dark);
        QFETCH(int, type);
        Theme::instance()->setDark(dark);
        // The products are loaded straight through the provider, as the editor is opened here
        // without the list page.
        QVERIFY(await(DataProvider::instance()->reqProducts(s("M1"), QString())));
        Product product;
        for (const Product &p : DataProvider::instance()->products())
            if (p.id == s("P-BUUZ"))
                product = p;
        QCOMPARE(product.id, s("P-BUUZ"));
        // The type is changed on the local copy handed to the editor, so one demo product serves
        // all three types and the service needs no others.
        product.productType = ProductType(type);
        QVariant page;
        const QVariantMap properties{{s("masterId"), s("M1")}, {s("product"), QVariant::fromValue(product)}};
        QVERIFY(QMetaObject::invokeMethod(window, "show", Q_RETURN_ARG(QVariant, page),
                                          Q_ARG(QVariant, s("qrc:/Vurn/Catalogue/qml/ProductDetail.qml")),
                                          Q_ARG(QVariant, properties)));
        QVERIFY(waitFor(s("productDetail")));
        // Relative luminance and contrast as WCAG counts them.
        auto luminance = [](const QColor &c) {
            // Undoes the gamma of a channel given as 0 to 1. The three weights add up to 1, so
            // white has luminance 1 and black 0.
            auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        // The lighter colour goes on top, so the order of the arguments doesn't matter. Equal
        // colours give 1; white and black give 1.05 / 0.05 = 21.
        auto contrast = [&luminance](const QColor &a, const QColor &b) {
            const double la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        QList<QColor> fills;
        for (int i = 0; i < 3; ++i) {
            QQuickItem *segment = waitFor(s("productType_") + QString::number(i));
            QVERIFY(segment);
            fills << segment->property("color").value<QColor>();
        }
        QQuickItem *chosen = waitFor(s("productType_") + QString::number(type));
        QVERIFY(chosen);
        QQuickItem *label = nullptr;
        // The label is recognised by having a text property at all; property() gives an invalid
        // QVariant where there is none. If several children had one, the last would be taken.
        for (QQuickItem *child : chosen->childItems())
            if (child->property("text").isValid())
                label = child;
        QVERIFY(label);
        for (int i = 0; i < 3; ++i) {
            // The chosen segment is skipped, as its contrast with itself is 1 and would fail.
            if (i != type)
                QVERIFY2(contrast(fills.at(type), fills.at(i)) >= 1.8,
                         qPrintable(fills.at(type).name() + s(" beside ") + fills.at(i).name()));
        }
        QVERIFY(contrast(label->property("color").value<QColor>(), fills.at(type)) >= 3.0);
        QVERIFY(waitForFrame());
        // The type and the theme are both in the name, so the six rows don't overwrite each
        // other's pictures.
        save(s("product-type-") + QString::number(type) + (dark ? s("-dark") : s("-light")));
    }

    void aProductIsEditedWithAPictureAndSaved()
    {
        QVERIFY(openProducts());
        QQuickItem *page = waitFor(s("products"));
        QVERIFY(page);
        auto *list = page->property("model").value<ProductsModel *>();
        QVERIFY(list);
        list->setSearchText(s("Бууз"));
        QTRY_VERIFY(list->count() >= 1);
        // The search also finds names that merely contain the word, so the exact name decides. The
        // index is that of the filtered rows, which is also how the row items are named.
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
        auto *model = editor->property("model").value<ProductDetailModel *>();
        QVERIFY(model);
        QCOMPARE(model->product().id, s("P-BUUZ"));
        QQuickItem *stack = find(s("stack"));
        QVERIFY(stack);
        // The stack is busy while its transition runs; until then the editor is still moving, and
        // clicks and pictures would catch it out of place.
        QTRY_VERIFY(!stack->property("busy").toBool());
        QVERIFY(waitForFrame());
        QCOMPARE(textOf(s("productPrice")), s("9,500"));

        const QString file = pictureFile();
        QVERIFY(!file.isEmpty());
        QVERIFY(await(model->usePicture(file)));
        // For an existing product the picture is sent at once, before the save button is touched.
        QCOMPARE(calls(*service, "PUT", s("product/image/change")).size(), 1);
        QQuickItem *picture = find(s("productPictureImage"));
        QVERIFY(picture);
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        QVERIFY(waitForFrame());
        save(s("product-editor"));

        // The further section opens on a tap of its heading.
        QQuickItem *more = find(s("productMoreSection"));
        QVERIFY(more);
        // Searched only inside this section, so that a toggle of the same name elsewhere on the
        // page is not taken.
        QQuickItem *toggle = find(s("groupToggle"), more);
        QVERIFY(toggle);
        click(toggle);
        QTRY_VERIFY(!model->moreCollapsed());
        QQuickItem *form = find(s("productForm"));
        QVERIFY(form);
        // Scrolls the form so that the opened section is in view for the picture.
        form->setProperty("contentY", 420);
        QVERIFY(waitFor(s("productCalories")));
        QVERIFY(picturesSettled(s("svgIconImage"), 5000));
        QVERIFY(waitForFrame());
        save(s("product-editor-more"));

        QVERIFY(clickOn(s("productPrice")));
        // The digit is added at the end of the text: "9,500" becomes "95,000", grouped anew, and
        // the model holds the number 95000.
        type(s("0"));
        QTRY_COMPARE(model->product().price, 95000.0);
        QCOMPARE(textOf(s("productPrice")), s("95,000"));
        QVERIFY(clickOn(s("productSave")));
        // The picture was also sent with PUT, but to a longer path, so it isn't counted here.
        QTRY_COMPARE(calls(*service, "PUT", s("product")).size(), 1);
        QCOMPARE(calls(*service, "PUT", s("product")).first().json().toObject().value(s("price")).toDouble(), 95000.0);
        QVERIFY(waitFor(s("infoButton"), 5000));
        QVERIFY(waitSettled());
        save(s("product-saved"));
    }

    // A new product's picked picture shows from the editor's copy; leaving the editor takes the
    // copy with it, and the owner's picture stays.
    void leavingTheEditorTakesThePictureCopy()
    {
        const QString file = pictureFile();
        QVERIFY(!file.isEmpty());
        const auto copies = &TestSupport::pictureCopies;
        // Copies may already be there, so the test works with the difference from this list.
        // copies points to a function, and each call reads the folder anew.
        const QStringList before = copies();
        TestSupport::ScriptedImagePicker picker;
        picker.answers = {file};

        QVERIFY(openProducts());
        QVERIFY(clickOn(s("productAdd")));
        QQuickItem *editor = waitFor(s("productDetail"), 5000);
        QVERIFY(editor);
        // A QPointer turns null when its object is deleted, which is how the end of the test sees
        // that the model is gone.
        QPointer<ProductDetailModel> model = editor->property("model").value<ProductDetailModel *>();
        QVERIFY(model);
        QQuickItem *stack = find(s("stack"));
        QVERIFY(stack);
        QTRY_VERIFY(!stack->property("busy").toBool());
        QVERIFY(waitForFrame());
        QVERIFY(clickOn(s("productPicture")));
        QVERIFY(waitOpened(s("imageActionSheet")));
        QVERIFY(clickOn(s("imageAction_gallery")));
        QTRY_VERIFY(model->pictureIsFile());
        QCOMPARE(picker.asked, QList<ImageSource>{ImageSource::gallery});
        QStringList made = copies();
        QCOMPARE(made.size(), before.size() + 1);
        // Leaves only the new names. One more in number and exactly one new name together mean
        // that no earlier copy disappeared.
        made.removeIf([&before](const QString &name) { return before.contains(name); });
        QCOMPARE(made.size(), 1);
        // The editor must show its own copy in the temporary folder and not the owner's file,
        // since the copy is what gets deleted on leaving.
        QCOMPARE(model->pictureSource().toLocalFile(), QDir(Folders::temporary()).absoluteFilePath(made.first()));
        QQuickItem *picture = find(s("productPictureImage"));
        QVERIFY(picture);
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        QVERIFY(waitNoOverlay());
        QVERIFY(waitForFrame());
        save(s("product-new-picture"));

        QVERIFY(clickOn(s("productBack")));
        QTRY_VERIFY(!find(s("productDetail")));
        // The page and its model are deleted some time after the tap, so both are polled. The
        // copies are compared without a retry, so the file must be gone by the time the model is.
        QTRY_VERIFY(!model);
        QCOMPARE(copies(), before);
        QVERIFY(QFile::exists(file));
    }

    void aNewProductStartsEmpty()
    {
        QVERIFY(openProducts());
        QVERIFY(clickOn(s("productAdd")));
        QQuickItem *editor = waitFor(s("productDetail"), 5000);
        QVERIFY(editor);
        auto *model = editor->property("model").value<ProductDetailModel *>();
        QVERIFY(model);
        QVERIFY(model->isNew());
        // The entry productMore is for products that already exist, so a new one must not show it.
        QVERIFY(!shown(s("productMore")));
        QQuickItem *stack = find(s("stack"));
        QVERIFY(stack);
        QTRY_VERIFY(!stack->property("busy").toBool());
        QVERIFY(waitForFrame());
        save(s("product-new"));
    }
};

QTEST_MAIN(TestProductScreens)
#include "tst_productScreens.moc"
