/*
 * Exercises ProductDetailModel against a fake main service filled with demo orders, menu and
 * catalogue, and checks both ends of a call: the recorded request, and what the model, the shared
 * product list and the dialogs hold afterwards. init() starts the service, installs the data, puts
 * scripted sheets and recording dialogs in place and loads the products of M1, so a case can open
 * P-BUUZ at once. Sheets are answered by scripts kept under their file's address, and a scripted
 * reply takes the place of the demo service's answer for one call. The picture cases use real
 * files in a temporary folder and compare the copies the editor keeps.
 */
#include "catalogueOrderSheet.h"
#include "dataProvider.h"
#include "demoCatalogue.h"
#include "demoMenu.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "folders.h"
#include "imageActions.h"
#include "imagePicker.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "pictureFiles.h"
#include "productDetailModel.h"
#include "recordingPlatform.h"
#include "serviceFixture.h"
#include "sheetScript.h"
#include "testSupport.h"
#include "utils.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using TestSupport::await;

namespace {
// The literals hold Cyrillic text, so they have to be read as UTF-8.
QString s(const char *text) { return QString::fromUtf8(text); }

// POST and PUT share the path "product", so the method has to be told apart as well. The list
// keeps the order of requestsTo() and is empty when nothing matches: check its size before taking
// first().
QList<RecordedRequest> calls(FakeMainService &service, const QByteArray &method, const QString &path)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : service.requestsTo(path))
        if (r.method == method)
            out << r;
    return out;
}

// The scripts are looked up by this address, so it has to match the one the editor opens, letter
// for letter.
const QString imageSheet = QStringLiteral("qrc:/Vurn/Ui/qml/ImageActionSheet.qml");

// Points into the provider's own list, so edits made there show through it. Look the product up
// again after a step that may reload the list, and expect null for an unknown id.
const Product *shared(const QString &id)
{
    for (const Product &p : DataProvider::instance()->products())
        if (p.id == id)
            return &p;
    return nullptr;
}
} // namespace

// The product editor against the demo catalogue: the create and save bodies of each product
// type, the number fields, and the picture's upload, delete and their refusals.
class TestProductEditor : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    std::unique_ptr<SheetScript> host;
    std::unique_ptr<TestSupport::RecordingDialogs> dialogs;
    // QTemporaryDir deletes the folder with its contents when the test object goes, so the
    // pictures need no clearing up.
    QTemporaryDir folder;

    // Gives an empty path when the file could not be written. The colour sets the pictures of
    // different cases apart.
    QString pictureFile(const QString &name, Qt::GlobalColor colour = Qt::red)
    {
        const QString path = folder.filePath(name);
        QImage image(16, 16, QImage::Format_RGB32);
        // A new QImage has undefined pixels until it is filled.
        image.fill(colour);
        return image.save(path, "PNG") ? path : QString();
    }

    // Returns a copy, so a case can alter it, or compare with it after the shared product has
    // changed. An unknown id gives an empty Product, which the editor would take for a new one.
    Product demoProduct(const QString &id)
    {
        const Product *p = shared(id);
        return p ? *p : Product();
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(folder.isValid());
    }

    void init()
    {
        TestSupport::freshState();
        // The order matters: the service has to run and hold its demo data before the products are
        // requested at the end.
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoMenu::install(*service);
        DemoCatalogue::install(*service);
        loadingTimings().closeDelayMs = 10;
        host = std::make_unique<SheetScript>();
        dialogs = std::make_unique<TestSupport::RecordingDialogs>();
        QVERIFY(await(DataProvider::instance()->reqProducts(s("M1"), QString())));
        // Cases dereference shared() for this product without a null check; a failure here keeps
        // them from running.
        QVERIFY(shared(s("P-BUUZ")));
    }

    void cleanup()
    {
        dialogs.reset();
        host.reset();
    }

    void theNumberFieldsReformat_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // A double serves the price and the whole-number counts alike, so one column is enough.
        QTest::addColumn<double>("value");
        QTest::newRow("a pasted price") << s("price") << s("1234.5") << s("1,234.5") << 1234.5;
        QTest::newRow("a decimal point at the end goes") << s("price") << s("12.") << s("12") << 12.0;
        // Zero is shown as an empty field, while the product holds 0.
        QTest::newRow("a lone zero empties the price") << s("price") << s("0") << QString() << 0.0;
        QTest::newRow("letters read as zero") << s("price") << s("abc") << QString() << 0.0;
        // The old separator is dropped before grouping: "1,2345" is read as 12345 and shown as
        // "12,345".
        QTest::newRow("grouped again after an edit") << s("price") << s("1,2345") << s("12,345") << 12345.0;
        QTest::newRow("calories") << s("calories") << s("1234") << s("1,234") << 1234.0;
        // A count is not rounded: 12.5 gives neither 12 nor 13 but 0 and an empty field.
        QTest::newRow("a fraction is no count") << s("calories") << s("12.5") << QString() << 0.0;
        QTest::newRow("containers per unit") << s("packageQty") << s("2") << s("2") << 2.0;
        QTest::newRow("units per container") << s("packageInQty") << s("10000") << s("10,000") << 10000.0;
    }

    void theNumberFieldsReformat()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, value);
        ProductDetailModel model;
        model.open(Product());
        QCOMPARE(model.edit(field, typed), shown);
        const Product &p = model.product();
        // The last branch takes whatever is not named before it. A row for a further field needs
        // its own branch, or it would be compared with packageInQty.
        const double held = field == QLatin1String("price")      ? p.price
                            : field == QLatin1String("calories") ? double(p.calories)
                            : field == QLatin1String("packageQty") ? double(p.packageQty)
                                                                   : double(p.packageInQty);
        QCOMPARE(held, value);
    }

    void aNewProductIsCreatedThenSaved_data()
    {
        // The number goes into the body as productType unchanged.
        QTest::addColumn<int>("type");
        QTest::newRow("food") << 0;
        QTest::newRow("drink") << 1;
        QTest::newRow("other") << 2;
    }

    void aNewProductIsCreatedThenSaved()
    {
        QFETCH(int, type);
        ProductDetailModel model;
        // A new product has no restaurant of its own; the masterId in the body comes from here.
        model.setMasterId(s("M1"));
        model.open(Product());
        QVERIFY(model.isNew());
        model.edit(s("name"), s("Шинэ бууз"));
        model.edit(s("price"), s("9500"));
        model.edit(s("subTitle"), s("Гар хийц"));
        model.edit(s("note"), s("Үхрийн мах"));
        // The food fields are filled first; another type keeps and sends them.
        model.edit(s("portion"), s("6 ш"));
        model.edit(s("calories"), s("620"));
        model.edit(s("packageQty"), s("1"));
        model.edit(s("packageInQty"), s("2"));
        model.setType(type);
        // Only this type sets the two flags, so the body checks below expect them false for food
        // and drink.
        if (type == 2) {
            model.setIsPackage(true);
            model.setIsService(true);
        }
        // A task that gives no result counts as a failed save through value_or(false).
        QVERIFY(await(model.saveTask()).value_or(false));

        const auto posts = calls(*service, "POST", s("product"));
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts.first().json().toObject();
        QCOMPARE(body.value(s("masterId")).toString(), s("M1"));
        QCOMPARE(body.value(s("model")).toInt(), 4);
        QCOMPARE(body.value(s("productType")).toInt(), type);
        QCOMPARE(body.value(s("name")).toString(), s("Шинэ бууз"));
        QCOMPARE(body.value(s("price")).toDouble(), 9500.0);
        QCOMPARE(body.value(s("subTitle")).toString(), s("Гар хийц"));
        QCOMPARE(body.value(s("note")).toString(), s("Үхрийн мах"));
        QCOMPARE(body.value(s("portion")).toString(), s("6 ш"));
        QCOMPARE(body.value(s("calories")).toInt(), 620);
        QCOMPARE(body.value(s("packageQty")).toInt(), 1);
        QCOMPARE(body.value(s("packageInQty")).toInt(), 2);
        QCOMPARE(body.value(s("isPackage")).toBool(), type == 2);
        QCOMPARE(body.value(s("isService")).toBool(), type == 2);
        QCOMPARE(body.value(s("isActive")).toBool(), true);
        // The id is left to the service; the update further down has to carry the one it gave.
        QVERIFY(body.value(s("id")).toString().isEmpty());

        // The editor now holds the service's record: the next save is a whole-record update.
        QVERIFY(!model.isNew());
        QCOMPARE(model.title(), s("Шинэ бууз"));
        QVERIFY(dialogs->infos.last().contains(s("Шинэ бүтээгдэхүүн амжилттай нэмэгдлээ")));
        model.edit(s("price"), s("10000"));
        QVERIFY(await(model.saveTask()).value_or(false));
        const auto puts = calls(*service, "PUT", s("product"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().rawQuery, s("field="));
        const QJsonObject saved = puts.first().json().toObject();
        QCOMPARE(saved.value(s("id")).toString(), model.product().id);
        QCOMPARE(saved.value(s("price")).toDouble(), 10000.0);
        QCOMPARE(saved.value(s("productType")).toInt(), type);
        QVERIFY(dialogs->infos.last().contains(s("Бүтээгдэхүүн амжилттай хадгалагдлаа")));
    }

    void theGroupSheetsAnswer_data()
    {
        // pick is either a word the sheet answers with or the id of the row to tap; the other two
        // columns are what the product should hold afterwards.
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("groupId");
        QTest::addColumn<QString>("categoryId");
        // The product is in G-FOOD, category K-MN.
        QTest::newRow("cleared: group and category go") << s("clear") << QString() << QString();
        QTest::newRow("another group: the category goes") << s("G-SOUP") << s("G-SOUP") << QString();
        QTest::newRow("the same group: the category stays") << s("G-FOOD") << s("G-FOOD") << s("K-MN");
        QTest::newRow("dismissed: nothing changes") << QString() << s("G-FOOD") << s("K-MN");
    }

    void theGroupSheetsAnswer()
    {
        QFETCH(QString, pick);
        QFETCH(QString, groupId);
        QFETCH(QString, categoryId);
        // Runs when chooseGroupTask() opens the sheet. pick is captured by value, so the script
        // does not depend on the locals of this function.
        host->scripts[CatalogueSheetFiles::orderSheet] = [pick](int id, QObject *object) {
            auto *sheet = qobject_cast<CatalogueOrderModel *>(object);
            // Clearing and dismissing need no row, so the word is answered directly. So is a sheet
            // whose object is not the expected model, which would otherwise leave the task
            // waiting.
            if (!sheet || pick.isEmpty() || pick == CatalogueOrderModel::clearAnswer) {
                SheetScript::answer(id, pick);
                return;
            }
            // Connected before choose(), whose closeRequested carries the answer. With the sheet
            // as context the connection ends when the sheet does.
            QObject::connect(sheet, &CatalogueOrderModel::closeRequested, sheet,
                             [id](const QString &word) { SheetScript::answer(id, word); });
            const QVariantList rows = sheet->rows();
            for (int row = 0; row < rows.size(); ++row) {
                const QVariantMap r = rows.at(row).toMap();
                // A row that is already chosen is not tapped, so for G-FOOD choose() simply
                // confirms the present group.
                if (r.value(QStringLiteral("id")).toString() == pick && !r.value(QStringLiteral("chosen")).toBool())
                    sheet->tap(row);
            }
            sheet->choose();
        };
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        model.open(demoProduct(s("P-BUUZ")));
        // The starting point for the rows: without a category at first, its removal would prove
        // nothing.
        QCOMPARE(model.product().categoryId, s("K-MN"));
        QVERIFY(await(model.chooseGroupTask()));
        QCOMPARE(model.product().groupId.value_or(s("<none>")), groupId);
        QCOMPARE(model.product().categoryId, categoryId);
        // The category can still be chosen in each row, even once the group has been cleared.
        QCOMPARE(model.categoryEnabled(), true);
        if (pick == QLatin1String("clear"))
            QVERIFY(model.groupName().isEmpty() && model.categoryName().isEmpty());
        if (pick == QLatin1String("G-SOUP"))
            QCOMPARE(model.groupName(), s("Шөл"));
    }

    void anExistingProductIsSavedWhole()
    {
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        const Product buuz = demoProduct(s("P-BUUZ"));
        model.open(buuz);
        QCOMPARE(model.texts().value(s("price")).toString(), s("9,500"));
        QCOMPARE(model.texts().value(s("calories")).toString(), s("620"));
        // The container is itself looked up in the product list. Should it be missing, "?" makes
        // the comparison fail instead of dereferencing null.
        QCOMPARE(model.containerName(), shared(s("PKG-BOX")) ? shared(s("PKG-BOX"))->name : QString("?"));

        // An edit shows in the shared product at once.
        model.edit(s("name"), s("Бууз (том)"));
        // The editor was given a copy, so this shows that the edit reaches the provider's own
        // entry.
        QCOMPARE(shared(s("P-BUUZ"))->name, s("Бууз (том)"));

        QVERIFY(await(model.saveTask()).value_or(false));
        const auto puts = calls(*service, "PUT", s("product"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().rawQuery, s("field="));
        const QJsonObject body = puts.first().json().toObject();
        QCOMPARE(body.value(s("id")).toString(), s("P-BUUZ"));
        QCOMPARE(body.value(s("name")).toString(), s("Бууз (том)"));
        // The layout is sent as read, not the new product's.
        QCOMPARE(body.value(s("model")).toInt(), int(buuz.model));
        QCOMPARE(body.value(s("masterId")).toString(), buuz.masterId.value_or(QString()));

        // After the save the editor works on the service's copy, not the shared product.
        model.edit(s("name"), s("Бууз 2"));
        QCOMPARE(shared(s("P-BUUZ"))->name, s("Бууз (том)"));
    }

    // A save answered as a success without a readable product keeps the record that was sent:
    // a second save of an existing product is an update of it; after such a create the editor
    // leaves for the list once the success is told, so nothing is created twice.
    void aSuccessWithoutAProductKeepsTheRecord_data()
    {
        QTest::addColumn<bool>("creating");
        // What the success envelope carries in place of a proper product: null, a bare text, or an
        // object that has a name but no id.
        QTest::addColumn<QJsonValue>("data");
        QTest::newRow("save, no data") << false << QJsonValue(QJsonValue::Null);
        QTest::newRow("save, not an object") << false << QJsonValue(s("saved"));
        QTest::newRow("save, a product without an id") << false << QJsonValue(QJsonObject{{s("name"), s("x")}});
        QTest::newRow("create, no data") << true << QJsonValue(QJsonValue::Null);
        QTest::newRow("create, a product without an id") << true << QJsonValue(QJsonObject{{s("name"), s("x")}});
    }
    void aSuccessWithoutAProductKeepsTheRecord()
    {
        QFETCH(bool, creating);
        QFETCH(QJsonValue, data);
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        model.open(creating ? Product() : demoProduct(s("P-BUUZ")));
        model.edit(s("name"), s("Бууз (том)"));
        model.edit(s("price"), s("12000"));
        QSignalSpy closed(&model, &ProductDetailModel::closeRequested);
        const QByteArray method = creating ? "POST" : "PUT";
        // The reply is a success at the envelope's level, so the save itself counts as done and
        // only its data is unusable.
        service->script(method, s("product"), FakeReply::envelope(data));
        QVERIFY(await(model.saveTask()).value_or(false));
        QCOMPARE(calls(*service, method, s("product")).size(), 1);
        // In the rows that answer with the name "x" this also shows that the reply did not
        // overwrite the record.
        QCOMPARE(model.product().name, s("Бууз (том)"));
        QCOMPARE(model.product().price, 12000.0);
        // The record kept is the one sent: a new product under the screen's restaurant, an
        // existing one under its own.
        const QJsonObject sent = QJsonDocument::fromJson(calls(*service, method, s("product")).first().body).object();
        QCOMPARE(model.product().masterId.value_or(QString()), sent.value(s("masterId")).toString());
        if (creating)
            QCOMPARE(sent.value(s("masterId")).toString(), s("M1"));
        // With no id received the created product still counts as new, so the registration title
        // stays; an existing product shows its name.
        QCOMPARE(model.title(), creating ? Lang::get(s("product_registration")) : s("Бууз (том)"));
        // Asks for exactly one dialog, and waits for it because it may come after the task's end.
        QTRY_COMPARE(dialogs->infos.size(), 1);
        if (creating) {
            // Nothing to save again: the editor goes back to the list, which reloads.
            QTRY_COMPARE(closed.size(), 1);
            QCOMPARE(closed.first().first().toString(), ProductDetailModel::refreshAnswer);
            return;
        }
        QCOMPARE(model.product().id, s("P-BUUZ"));
        QVERIFY(closed.isEmpty());
        // The scripted reply was used up by the first save, so this one is answered by the demo
        // service.
        QVERIFY(await(model.saveTask()).value_or(false));
        const auto puts = calls(*service, "PUT", s("product"));
        QCOMPARE(puts.size(), 2);
        QCOMPARE(puts.last().json().toObject().value(s("id")).toString(), s("P-BUUZ"));
        QCOMPARE(puts.last().json().toObject().value(s("name")).toString(), s("Бууз (том)"));
        QVERIFY(calls(*service, "POST", s("product")).isEmpty());
    }

    void aRefusedSaveKeepsTheEdits()
    {
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        model.open(Product());
        model.edit(s("price"), s("100"));
        // The demo service wants a name.
        QVERIFY(!await(model.saveTask()).value_or(true));
        QVERIFY(model.isNew());
        QCOMPARE(model.product().price, 100.0);
    }

    void aNewProductsPictureWaitsForTheCreate()
    {
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        model.open(Product());
        const QString file = pictureFile(s("new.png"));
        QVERIFY(!file.isEmpty());
        QVERIFY(await(model.usePicture(file)));
        QVERIFY(model.pictureIsFile());
        // There is no id to upload to yet, so the bytes wait in the record's imageBase64 and
        // travel with the create.
        QCOMPARE(calls(*service, "PUT", s("product/image/change")).size(), 0);
        QCOMPARE(model.product().imageBase64.value_or(QString()), Utils::setFileToBase64(file));

        model.edit(s("name"), s("Зурагтай"));
        QVERIFY(await(model.saveTask()).value_or(false));
        const QJsonObject body = calls(*service, "POST", s("product")).first().json().toObject();
        QCOMPARE(body.value(s("imageBase64")).toString(), Utils::setFileToBase64(file));
        // The address comes with the service's record: the picture is now held there and no longer
        // only as bytes.
        QVERIFY(!model.product().imageUrlText().isEmpty());
    }

    void aDeletedPictureOfANewProductIsNotCreated()
    {
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        model.open(Product());
        QVERIFY(await(model.usePicture(pictureFile(s("gone.png")))));
        QVERIFY(await(model.deletePicture()));
        QVERIFY(!model.pictureIsFile());
        // The service never had the picture, so removing it stays within the editor.
        QCOMPARE(calls(*service, "DELETE", s("product/image")).size(), 0);
        model.edit(s("name"), s("Зураггүй"));
        QVERIFY(await(model.saveTask()).value_or(false));
        const QJsonObject body = calls(*service, "POST", s("product")).first().json().toObject();
        // QJsonObject::value() gives Undefined for a missing key, which isNull() does not cover;
        // either form means that no picture was sent.
        QVERIFY(body.value(s("imageBase64")).isNull() || body.value(s("imageBase64")).isUndefined());
    }

    void anExistingProductsPictureIsUploaded()
    {
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        Product buuz = demoProduct(s("P-BUUZ"));
        // Only this copy gets the old image id; the body of the upload has to name it as the image
        // to replace.
        buuz.imageId = s("IMG-OLD");
        model.open(buuz);
        const QString file = pictureFile(s("upload.png"), Qt::blue);
        // An existing product is uploaded at once, without a save, unlike the picture of a new
        // one.
        QVERIFY(await(model.usePicture(file)));
        const auto sent = calls(*service, "PUT", s("product/image/change"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().queryValue(s("productId")), s("P-BUUZ"));
        const QJsonObject body = sent.first().json().toObject();
        QCOMPARE(body.value(s("id")).toString(), s("IMG-OLD"));
        QCOMPARE(body.value(s("imageBase64")).toString(), Utils::setFileToBase64(file));

        // The record keeps the new image and no longer carries the bytes; the list has it too.
        const Product &p = model.product();
        QVERIFY(p.imageUrlText().contains(s("demo/uploads?id=")));
        QVERIFY(p.imageId.startsWith(s("P-BUUZ-")));
        // Bytes left in the record would be sent again with the next save.
        QVERIFY(!p.imageBase64);
        QCOMPARE(shared(s("P-BUUZ"))->imageUrlText(), p.imageUrlText());
        QVERIFY(!model.busy());
        // A successful upload is silent; only a refusal is told.
        QVERIFY(dialogs->infos.isEmpty());
    }

    void aRefusedUploadIsToldAndThePictureStays()
    {
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        const Product buuz = demoProduct(s("P-BUUZ"));
        model.open(buuz);
        // The service's own message has to reach the dialog word for word.
        service->script("PUT", s("product/image/change"), FakeReply::failure(s("Зураг хадгалагдсангүй")));
        QVERIFY(await(model.usePicture(pictureFile(s("refused.png")))));
        QCOMPARE(dialogs->infos, QStringList{s("Зураг хадгалагдсангүй")});
        // While it uploads, the editor may show the picked file; after a refusal the source must
        // not point at it any more.
        QVERIFY(!model.pictureSource().toLocalFile().endsWith(s("refused.png")));
        QVERIFY(!model.product().imageBase64);
        QCOMPARE(model.product().imageUrlText(), buuz.imageUrlText());
        QVERIFY(!model.busy());
        // A later save sends no stale picture.
        QVERIFY(await(model.saveTask()).value_or(false));
        const QJsonValue sentPicture = calls(*service, "PUT", s("product")).first().json().toObject().value(s("imageBase64"));
        QVERIFY(sentPicture.isNull() || sentPicture.isUndefined());
    }

    void aRefusedDeleteIsToldAndThePictureStays()
    {
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        const Product buuz = demoProduct(s("P-BUUZ"));
        // Without a picture to begin with, the checks that it stays and then goes would be empty.
        QVERIFY(!buuz.isNoImage());
        model.open(buuz);
        service->script("DELETE", s("product/image"), FakeReply::failure(s("Устгах боломжгүй")));
        QVERIFY(await(model.deletePicture()));
        QCOMPARE(dialogs->infos, QStringList{s("Устгах боломжгүй")});
        QCOMPARE(model.product().imageUrlText(), buuz.imageUrlText());

        // Accepted, it goes.
        QVERIFY(await(model.deletePicture()));
        const auto sent = calls(*service, "DELETE", s("product/image"));
        // The refused call is counted too, so last() is the accepted one.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().queryValue(s("productId")), s("P-BUUZ"));
        QCOMPARE(sent.last().json().toObject().value(s("url")).toString(), buuz.imageUrlText());
        QVERIFY(model.product().isNoImage());
        QVERIFY(model.pictureSource().isEmpty());
    }

    void aPictureCallHoldsBusyAndATapWaits_data()
    {
        QTest::addColumn<bool>("upload"); // otherwise the delete
        QTest::newRow("upload") << true;
        QTest::newRow("delete") << false;
    }

    void aPictureCallHoldsBusyAndATapWaits()
    {
        QFETCH(bool, upload);
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        const Product buuz = demoProduct(s("P-BUUZ"));
        QVERIFY(!buuz.isNoImage());
        model.open(buuz);
        const QByteArray method = upload ? "PUT" : "DELETE";
        const QString path = upload ? s("product/image/change") : s("product/image");
        // An upload's answer carries the new name and address, a delete's needs no data. Names
        // ending in .invalid are reserved and never resolve, so no real picture can be fetched.
        FakeReply slow = upload ? FakeReply::envelope(QJsonObject{{s("name"), s("slow.png")}, {s("url"), s("https://images.invalid/slow.png")}})
                                : FakeReply::envelope();
        // 300 ms keep the call open long enough for the checks made while it runs.
        slow.delayMs = 300;
        service->script(method, path, slow);
        QSignalSpy busy(&model, &ProductDetailModel::busyChanged);
        // Not awaited yet. busy() is read before the event loop runs again, so the model has to
        // set it before its first wait.
        auto call = upload ? model.usePicture(pictureFile(s("slow.png"))) : model.deletePicture();
        QVERIFY(model.busy());
        // Runs the event loop until the request has arrived, so the tap below falls in the middle
        // of the call.
        QTRY_COMPARE(calls(*service, method, path).size(), 1);
        // A tap on the picture meanwhile opens nothing.
        const qsizetype opened = host->opened.size();
        model.tapImage();
        QCOMPARE(host->opened.size(), opened);
        QVERIFY(await(std::move(call)));
        QVERIFY(!model.busy());
        // One change to busy and one back; more would mean that the state flickered or that the
        // tap started something.
        QCOMPARE(busy.size(), 2);
        QCOMPARE(calls(*service, method, path).size(), 1);
        QCOMPARE(model.product().isNoImage(), !upload);
    }

    void aPictureCopyGoesWhenTheEditorLetsItGo_data()
    {
        // The word chooses the branch below. A new word needs its own branch, or the case ends
        // with the copy still held and fails at the last comparison.
        QTest::addColumn<QString>("then");
        QTest::newRow("a new product: picked again") << s("pick again");
        QTest::newRow("a new product: the picture removed") << s("remove");
        QTest::newRow("a new product: another product opened") << s("open another");
        QTest::newRow("a new product: the editor goes") << s("editor goes");
        QTest::newRow("a new product: created") << s("create");
        QTest::newRow("a new product: a Drive picture replaced by a pick") << s("drive, then pick");
        QTest::newRow("a new product: the editor goes while the pick runs") << s("editor goes while picking");
        QTest::newRow("an existing product: the editor goes while the upload runs") << s("editor goes while uploading");
    }

    // The editor holds the copy of the picture it shows, and removes it once it lets the picture
    // go: replaced, removed, another product opened, created, or the editor gone (also while its
    // pick or its upload runs). The user's picture stays.
    void aPictureCopyGoesWhenTheEditorLetsItGo()
    {
        QFETCH(QString, then);
        const QString photo = pictureFile(s("picked.png"));
        QVERIFY(!photo.isEmpty());
        // Compared as a whole list at the end, so copies that were there before do not disturb the
        // result.
        const QStringList before = TestSupport::pictureCopies();
        // Each tap on the picture takes the gallery row, so the pick follows without a user.
        host->scripts[imageSheet] = [](int id, QObject *) { SheetScript::answer(id, ImageActions::galleryAnswer); };
        auto model = std::make_unique<ProductDetailModel>();
        model->setMasterId(s("M1"));
        // Only an existing product uploads as soon as a picture is picked, so this row needs one
        // with an id.
        const bool existing = then == s("editor goes while uploading");
        model->open(existing ? demoProduct(s("P-BUUZ")) : Product());

        // Handled before the scripted picker is made: here the request stays open until accept()
        // is called by hand.
        if (then == s("editor goes while picking")) {
            // The desktop's picker: the editor goes while its dialog is open, then a file is chosen.
            ImagePickRequest *request = ImagePickRequest::instance();
            request->attach();
            // The Qt Test macros return from the function on failure; the guard detaches the
            // request on that way out too.
            const auto detach = qScopeGuard([request] { request->detach(); });
            QSignalSpy opened(request, &ImagePickRequest::opened);
            auto tap = model->tapImageTask();
            QTRY_COMPARE(opened.size(), 1);
            // The task outlives its editor. The file accepted next finds no one to show it, yet
            // the task has to end and leave no copy.
            model.reset();
            request->accept(QUrl::fromLocalFile(photo));
            QVERIFY(await(std::move(tap)));
            QCOMPARE(TestSupport::pictureCopies(), before);
            QVERIFY(QFile::exists(photo));
            return;
        }

        TestSupport::ScriptedImagePicker picker;
        // Two answers, for the first tap and for picking again; the other rows use just the first.
        picker.answers = {photo, photo};
        if (existing) {
            FakeReply slow = FakeReply::envelope(QJsonObject{{s("name"), s("slow.png")}, {s("url"), s("https://images.invalid/slow.png")}});
            slow.delayMs = 300;
            service->script("PUT", s("product/image/change"), slow);
        }
        auto tap = model->tapImageTask();
        if (then == s("drive, then pick")) {
            QVERIFY(await(std::move(tap)));
            // The first picture comes from the Drive instead.
            model->open(Product());
            tap = model->useDrivePicture(TestSupport::pngBytes(QSize(20, 10)));
            // The tap before has used an answer, so the list is set anew with the one pick still
            // to come.
            picker.answers = {photo};
        }
        // The upload must still be running when the editor goes, so this row waits only for the
        // request to arrive and leaves the task pending.
        if (existing)
            QTRY_COMPARE(calls(*service, "PUT", s("product/image/change")).size(), 1);
        else
            QVERIFY(await(std::move(tap)));
        QVERIFY(model->pictureFile());
        const QString first = *model->pictureFile();
        // The editor works on a copy of its own; deleting the user's file would be the fault this
        // guards against.
        QVERIFY(first != photo);
        QVERIFY(QFile::exists(first));
        QCOMPARE(TestSupport::pictureCopies().size(), before.size() + 1);

        if (then == s("pick again") || then == s("drive, then pick")) {
            QVERIFY(await(model->tapImageTask()));
            QVERIFY(model->pictureFile());
            const QString second = *model->pictureFile();
            QVERIFY(second != first);
            // The replaced copy is gone and the new one is there, so the total stays one above the
            // start.
            QVERIFY(!QFile::exists(first));
            QVERIFY(QFile::exists(second));
            QCOMPARE(TestSupport::pictureCopies().size(), before.size() + 1);
            // And it goes with the editor.
            model.reset();
        } else if (then == s("remove")) {
            QVERIFY(await(model->deletePicture()));
            QVERIFY(!model->pictureIsFile());
        } else if (then == s("open another")) {
            model->open(demoProduct(s("P-BUUZ")));
            QVERIFY(!model->pictureIsFile());
        } else if (then == s("editor goes")) {
            model.reset();
        } else if (then == s("create")) {
            // The demo service refuses a product without a name, so the create needs one.
            model->edit(s("name"), s("Зурагтай"));
            QVERIFY(await(model->saveTask()).value_or(false));
            QCOMPARE(calls(*service, "POST", s("product")).size(), 1);
        } else if (existing) {
            model.reset();
            // Checked before the upload's answer is awaited: the copy goes with the editor, not
            // with the end of the call.
            QCOMPARE(TestSupport::pictureCopies(), before);
            // The upload still ends.
            QVERIFY(await(std::move(tap)));
        }
        QCOMPARE(TestSupport::pictureCopies(), before);
        QVERIFY(QFile::exists(photo));
    }

    void thePictureSheetOffersTheDrive()
    {
        const QString sheet = QStringLiteral("qrc:/Vurn/Ui/qml/ImageActionSheet.qml");
        // An empty answer dismisses the sheet, so nothing is picked and only its properties
        // matter.
        host->scripts[sheet] = [](int id, QObject *) { SheetScript::answer(id, QString()); };
        ProductDetailModel model;
        model.open(Product());
        QVERIFY(await(model.tapImageTask()));
        // opened and properties run in parallel, so the position in one serves for the other.
        const qsizetype at = host->opened.indexOf(sheet);
        QVERIFY(at >= 0);
        QCOMPARE(host->properties.at(at).value(s("withDrive")), QVariant(true));
        QStringList answers;
        // The order of the rows is checked as well, since the lists are compared element by
        // element.
        for (const QVariant &row : ImageActions::actions(true))
            answers << row.toMap().value(s("answer")).toString();
        QCOMPARE(answers, (QStringList{s("camera"), s("gallery"), s("drive"), s("delete")}));
        QVERIFY(!model.pictureIsFile());

        // The Drive row asks the page for the gallery at the version list's folder.
        Utils::state().setDriveFolderId(s("galleryFolder"));
        // Replaces the dismissing script from above; the sheet is answered anew on the next tap.
        host->scripts[sheet] = [](int id, QObject *) { SheetScript::answer(id, s("drive")); };
        QSignalSpy asked(&model, &ProductDetailModel::driveGalleryRequested);
        QVERIFY(await(model.tapImageTask()));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toString(), s("galleryFolder"));
        QVERIFY(!model.pictureIsFile());
    }

    void aFileThatIsNoPictureIsRefused()
    {
        ProductDetailModel model;
        model.setMasterId(s("M1"));
        model.open(demoProduct(s("P-BUUZ")));
        // The suffix is that of a picture, so only reading the content can show that it is none.
        const QString path = folder.filePath(s("notes.png"));
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        // Closing writes out the buffered text, so the editor reads the finished file.
        text.close();
        QVERIFY(await(model.usePicture(path)));
        QCOMPARE(dialogs->infos, QStringList{Utils::imageSuffixNote});
        QCOMPARE(calls(*service, "PUT", s("product/image/change")).size(), 0);
        QVERIFY(!model.product().imageBase64);
    }
};

QTEST_MAIN(TestProductEditor)
#include "tst_productEditor.moc"
