/*
 * Holds the product an editor works on, together with its texts, picture and save. open() loads a
 * record or starts a new one; field edits and sheet choices change m_product and end in edited(),
 * which also passes the record to DataProvider while m_shared is set. Pictures take their own
 * path: takePicture shows the file first, then uploads it for an existing product, or leaves it to
 * the first save of a new one. Sheets and requests are awaited, and a result that comes back empty
 * because the editor is gone must end the task before members are used.
 */
#include "productDetailModel.h"

#include "utils.h"
#include "catalogueLogging.h"
#include "catalogueOrderSheet.h"
#include "converters.h"
#include "dataProvider.h"
#include "dialogs.h"
#include "extensions.h"
#include "imageActions.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "pictureFiles.h"
#include "productActionSheets.h"
#include "productIngredsSheet.h"

#include <QImage>
#include <QJsonObject>

namespace {
// These keys name the entries of m_texts and are also the field names edit() accepts, so both
// sides must use the same words.
const QString nameKey = QStringLiteral("name");
const QString subTitleKey = QStringLiteral("subTitle");
const QString priceKey = QStringLiteral("price");
const QString portionKey = QStringLiteral("portion");
const QString caloriesKey = QStringLiteral("calories");
const QString noteKey = QStringLiteral("note");
const QString packageQtyKey = QStringLiteral("packageQty");
const QString packageInQtyKey = QStringLiteral("packageInQty");

QString plainCount(qint64 value) { return QString::number(value); }
} // namespace

ProductDetailModel::ProductDetailModel(QObject *parent)
    : ViewModel(parent)
{
    // containerName() looks its product up in the shared list, so a change there has to refresh
    // the editor as well.
    connect(DataProvider::instance(), &DataProvider::productsChanged, this, &ProductDetailModel::changed);
}

void ProductDetailModel::setMasterId(const QString &id)
{
    if (id == m_masterId)
        return;
    m_masterId = id;
    emit changed();
}

// A variant that holds no product becomes an empty one, which opens the editor for a new product.
void ProductDetailModel::open(const QVariant &product)
{
    open(product.canConvert<Product>() ? product.value<Product>() : Product());
}

void ProductDetailModel::open(const Product &product)
{
    // Every picture load belongs to a turn. Raising the number here makes a download still running
    // for the former product stale.
    ++m_pictureTurn;
    m_pictureFile.reset();
    m_pictureCopy.reset();
    m_texts.clear();
    if (product.id.isEmpty()) {
        m_product = Product();
        // A new product has no id to be found by, so its edits stay in this model and are not
        // passed to DataProvider.
        m_shared = false;
        emit textsChanged();
        emit changed();
        return;
    }
    m_product = product;
    m_shared = true;
    m_texts = QVariantMap{{nameKey, product.name},
                          {subTitleKey, product.subTitle},
                          {priceKey, ExtendedDouble::toMoney(product.price)},
                          {portionKey, product.portion},
                          {caloriesKey, plainCount(product.calories)},
                          {noteKey, product.note},
                          {packageQtyKey, plainCount(product.packageQty)},
                          {packageInQtyKey, plainCount(product.packageInQty)}};
    emit textsChanged();
    emit changed();
    if (!product.imageUrl || product.imageUrl->isEmpty())
        return;
    // If product A opens in turn 1 and B in turn 2, the file for A arrives carrying 1, differs
    // from m_pictureTurn and is dropped. Without the check, A's picture would appear on B.
    const int turn = m_pictureTurn;
    Lifetime::deliver(Utils::fileFromImageUrl(*product.imageUrl, product.imageId), this,
                      [this, turn](const std::optional<QString> &file) {
                          if (!file || turn != m_pictureTurn)
                              return;
                          m_pictureFile = file;
                          emit changed();
                      });
}

QString ProductDetailModel::title() const
{
    return isNew() ? Lang::get(QStringLiteral("product_registration")) : m_product.name;
}

QString ProductDetailModel::containerName() const
{
    // An absent packageId and an empty one both mean no container. An id the shared list does not
    // hold also gives an empty name.
    const QString id = m_product.packageId.value_or(QString());
    if (id.isEmpty())
        return {};
    for (const Product &p : DataProvider::instance()->products()) {
        if (p.id == id)
            return p.name;
    }
    return {};
}

QVariantList ProductDetailModel::ingredIcons() const
{
    QVariantList out;
    // The icons stop at five: seven ingredients give the first five, in stored order.
    for (const ProductIngred &icon : m_product.ingreds) {
        if (out.size() == 5)
            break;
        out.append(QVariantMap{{QStringLiteral("url"), icon.url}, {QStringLiteral("size"), icon.sizeText()}});
    }
    return out;
}

QUrl ProductDetailModel::pictureSource() const
{
    // A local file wins over the address, so a picture just picked shows before the service has
    // given it one.
    if (m_pictureFile)
        return QUrl::fromLocalFile(*m_pictureFile);
    const QString address = m_product.imageUrlText();
    return address.isEmpty() ? QUrl() : QUrl(address);
}

// The number goes out through value even when it is zero, while the text for zero is empty. A
// cleared price field thus stays blank and stores 0.
QString ProductDetailModel::moneyText(const QString &text, double *value)
{
    const double read = ExtendedString::toDouble(text);
    if (value)
        *value = read;
    return read == 0 ? QString() : ExtendedDouble::toMoney(read);
}

// The whole-number counterpart of moneyText, with the same rule: zero is stored but shown as an
// empty text.
QString ProductDetailModel::countText(const QString &text, qint64 *value)
{
    const qint64 read = ExtendedString::toInt(text);
    if (value)
        *value = read;
    return read == 0 ? QString() : ExtendedInt::toMoney(read);
}

// Stores one field and returns the text the input should show. Plain texts come back unchanged,
// numbers come back reformatted from the value that was read. An unknown field name returns its
// text before edited(), so nothing is stored or announced.
QString ProductDetailModel::edit(const QString &field, const QString &text)
{
    QString shown = text;
    if (field == nameKey)
        m_product.name = text;
    else if (field == subTitleKey)
        m_product.subTitle = text;
    else if (field == noteKey)
        m_product.note = text;
    else if (field == portionKey)
        m_product.portion = text;
    else if (field == priceKey)
        shown = moneyText(text, &m_product.price);
    else if (field == caloriesKey)
        shown = countText(text, &m_product.calories);
    else if (field == packageQtyKey)
        shown = countText(text, &m_product.packageQty);
    else if (field == packageInQtyKey)
        shown = countText(text, &m_product.packageInQty);
    else
        return text;
    edited();
    return shown;
}

void ProductDetailModel::setType(int index)
{
    // The bounds keep the cast below to the indexes 0, 1 and 2; other values leave the type
    // unchanged.
    if (index < 0 || index > 2)
        return;
    m_product.productType = ProductType(index);
    edited();
}

void ProductDetailModel::setIsPackage(bool on)
{
    m_product.isPackage = on;
    edited();
}

void ProductDetailModel::setIsService(bool on)
{
    m_product.isService = on;
    edited();
}

void ProductDetailModel::toggleMore()
{
    m_moreCollapsed = !m_moreCollapsed;
    emit changed();
}

// Changes to the record go through here so that the shared list and the view follow together. The
// record is passed on first, so a listener of changed that reads the shared list comes after the
// update.
void ProductDetailModel::edited()
{
    if (m_shared)
        DataProvider::instance()->setProduct(m_product);
    emit changed();
}

// The dialog is started and not awaited, so the calling task goes on or ends while it is still
// open.
void ProductDetailModel::tell(const QString &text)
{
    Lifetime::deliver(Dialogs::instance().showInfoDialog(text), this, [](DialogAnswer) {});
}

// ---- the rows' sheets ----

void ProductDetailModel::chooseGroup() { Lifetime::deliver(chooseGroupTask(), this, [] {}); }
void ProductDetailModel::chooseCategory() { Lifetime::deliver(chooseCategoryTask(), this, [] {}); }
void ProductDetailModel::chooseIngreds() { Lifetime::deliver(chooseIngredsTask(), this, [] {}); }
void ProductDetailModel::chooseContainer() { Lifetime::deliver(chooseContainerTask(), this, [] {}); }
void ProductDetailModel::openMore() { Lifetime::deliver(openMoreTask(), this, [] {}); }

QCoro::Task<> ProductDetailModel::chooseGroupTask()
{
    const auto answer = co_await Lifetime::whileAlive(this, productGroupsModal(m_masterId, m_product.groupId));
    // The outer value is empty when the editor is gone, the inner one when the sheet was
    // dismissed. The other sheet tasks below test their answers in the same way.
    if (!answer || !*answer)
        co_return;
    const GroupChoice &choice = **answer;
    if (choice.clear) {
        m_product.groupId = QString();
        m_product.groupName = QString();
    } else if (choice.group.id != m_product.groupId.value_or(QString())) {
        m_product.groupId = choice.group.id;
        m_product.groupName = choice.group.name;
    } else {
        // Choosing the present group again changes nothing and must keep the category: G1 to G1
        // leaves it, G1 to G2 goes on to clear it.
        co_return;
    }
    // Categories are offered for a group, as chooseCategoryTask passes groupId along, so a
    // category picked under the former group must not stay.
    m_product.categoryId.clear();
    m_product.categoryName.clear();
    edited();
}

QCoro::Task<> ProductDetailModel::chooseCategoryTask()
{
    auto asking = productCategoriesModal(m_masterId, m_product.groupId, m_product.categoryId);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    if (!answer || !*answer)
        co_return;
    const CategoryChoice &choice = **answer;
    // Clearing writes an empty id and an empty name together, so the two never disagree.
    m_product.categoryId = choice.clear ? QString() : choice.category.id;
    m_product.categoryName = choice.clear ? QString() : choice.category.name;
    edited();
}

QCoro::Task<> ProductDetailModel::chooseIngredsTask()
{
    const auto answer = co_await Lifetime::whileAlive(this, productIngredsModal(m_product.ingreds));
    if (!answer || !*answer)
        co_return;
    m_product.ingreds = **answer;
    edited();
}

QCoro::Task<> ProductDetailModel::chooseContainerTask()
{
    const auto answer = co_await Lifetime::whileAlive(this, productPackagesModal(m_product));
    if (!answer || !*answer)
        co_return;
    const QString word = **answer;
    // The clear word is an answer of the sheet and not an id, so it is turned into an empty
    // packageId before it reaches the record.
    m_product.packageId = word == ProductPackagesModel::clearAnswer ? QString() : word;
    edited();
}

QCoro::Task<> ProductDetailModel::openMoreTask()
{
    if (isNew())
        co_return;
    const auto answer = co_await Lifetime::whileAlive(this, productDetailMoreModal(m_product, m_masterId));
    if (!answer)
        co_return;
    if (answer->deleted) {
        // The record no longer exists, so the editor asks to be closed and does not pass m_product
        // to the shared list again.
        emit closeRequested(refreshAnswer);
        co_return;
    }
    // Only the switch is taken from the sheet, which worked on a copy of the product. An unchanged
    // switch skips edited().
    if (answer->product.isActive != m_product.isActive) {
        m_product.isActive = answer->product.isActive;
        edited();
    }
}

// ---- the picture ----

void ProductDetailModel::tapImage()
{
    if (busy())
        return;
    Lifetime::deliver(tapImageTask(), this, [] {});
}

QCoro::Task<> ProductDetailModel::tapImageTask()
{
    const auto action = co_await Lifetime::whileAlive(this, showImageActionSheet(true));
    if (!action || !*action)
        co_return;
    if (**action == ImageAction::remove) {
        // Nothing of the editor is used after this wait, since it may have gone while the deletion
        // was running.
        co_await deletePicture();
        co_return;
    }
    if (**action == ImageAction::drive) {
        // The drive path ends here: the gallery is only asked for, and the chosen picture comes
        // back later through useDriveBytes.
        emit driveGalleryRequested(Utils::state().driveFolderId());
        co_return;
    }
    const std::optional<ImageSource> source = ImageActions::sourceOf(**action);
    if (!source)
        co_return;
    // A pick the editor did not live to see takes its copy with it.
    auto picked = co_await Lifetime::whileAlive(this, Utils::pickImage(*source));
    if (!picked)
        co_return;
    co_await usePicture(std::move(*picked));
}

QCoro::Task<> ProductDetailModel::usePicture(std::optional<QString> file)
{
    if (!file)
        co_return;
    // The empty copy means that the model shows this file without owning it, so it is not dropped
    // after the upload.
    co_await takePicture(*file, Utils::PictureCopy());
}

QCoro::Task<> ProductDetailModel::usePicture(Utils::PictureCopy copy)
{
    if (!copy)
        co_return;
    // The path must be read before the copy is moved into the call.
    const QString file = copy.path();
    co_await takePicture(file, std::move(copy));
}

QCoro::Task<> ProductDetailModel::takePicture(QString file, Utils::PictureCopy copy)
{
    // Only a picture goes up: the bytes must decode as an image.
    if (QImage(file).isNull()) {
        tell(Utils::imageSuffixNote);
        co_return;
    }
    // Encoded before anything is changed, so a file that yields no content leaves the present
    // picture and the record as they were.
    const QString base64 = Utils::setFileToBase64(file);
    if (base64.isEmpty())
        co_return;
    // A download of the former picture that ends after this point must not replace the new one.
    ++m_pictureTurn;
    // The former file and bytes are kept with the former copy, because a refused upload has to put
    // all three back.
    const std::optional<QString> formerFile = m_pictureFile;
    const std::optional<QString> formerBase64 = m_product.imageBase64;
    // The copy shown before: a new product drops it here; an upload keeps it until its answer,
    // to show it again after a refusal.
    Utils::PictureCopy formerCopy = std::exchange(m_pictureCopy, std::move(copy));
    m_pictureFile = file;
    m_product.imageBase64 = base64;
    emit changed();
    // A new product takes its picture with its first save.
    if (isNew())
        co_return;
    const Product sent = m_product;
    auto sending = whileBusy(sent.requestImageChange());
    const auto reply = co_await std::move(sending);
    // The editor went meanwhile: its copy went with it, the former one goes with this call.
    if (!reply)
        co_return;
    // The copy has done its work: from here on the product shows the address it got, or the
    // picture before.
    const bool wasCopy = m_pictureCopy && m_pictureCopy.path() == file;
    // open() may have reset or changed the picture during the wait, so the copy is dropped only if
    // it still belongs to this upload's file.
    if (wasCopy)
        m_pictureCopy.reset();
    QString error;
    // An accepted reply without a readable image is handled like a refusal: the former picture
    // returns, and only the message differs.
    const std::optional<MyImage> image = reply->status ? dataToMyImage(*reply, &error) : std::nullopt;
    if (!image) {
        m_pictureFile = formerFile;
        m_pictureCopy = std::move(formerCopy);
        m_product.imageBase64 = formerBase64;
        emit changed();
        tell(reply->status ? Lang::get(QStringLiteral("server_reply_unreadable")) : reply->messageWS());
        co_return;
    }
    const QJsonObject data = reply->data.toObject();
    const QString newId = data.value(QStringLiteral("id")).toString();
    m_product.imageUrl = image->url;
    // The id in the reply is preferred; without one, the image's name serves as the id.
    m_product.imageId = newId.isEmpty() ? image->name : newId;
    // The picture now has an address, so the record no longer needs to carry its bytes.
    m_product.imageBase64.reset();
    // The file of a dropped copy must not stay as the source, so pictureSource() falls back to the
    // new address. A file without a copy goes on being shown.
    if (wasCopy && m_pictureFile == file)
        m_pictureFile.reset();
    DataProvider::instance()->setProduct(m_product);
    emit changed();
}

void ProductDetailModel::useDriveBytes(const QByteArray &bytes)
{
    // Bytes that arrive while a request runs are ignored, so two picture changes do not overlap.
    if (bytes.isEmpty() || busy())
        return;
    Lifetime::deliver(useDrivePicture(bytes), this, [] {});
}

QCoro::Task<> ProductDetailModel::useDrivePicture(QByteArray bytes)
{
    // The bytes are decoded in memory first, so data that is not an image never becomes a file.
    const QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        tell(Lang::get(QStringLiteral("drive_not_a_picture")));
        co_return;
    }
    // A copy of a name of its own, readable by the owner only.
    Utils::PictureCopy copy = Utils::writePictureCopy(image);
    if (!copy) {
        tell(Lang::get(QStringLiteral("drive_not_a_picture")));
        co_return;
    }
    // From here a drive picture takes the same path as one picked on the device, with its copy
    // owned by the model.
    auto taking = usePicture(std::move(copy));
    co_await std::move(taking);
}

QCoro::Task<> ProductDetailModel::deletePicture()
{
    // The service is asked only for an existing product that has a picture. Otherwise there is
    // just local state to clear, such as the picture picked for a new product.
    if (!isNew() && !m_product.isNoImage()) {
        auto deleting = whileBusy(m_product.requestImageDelete());
        const auto reply = co_await std::move(deleting);
        if (!reply)
            co_return;
        // A refusal returns before anything is cleared, so the editor still shows the picture the
        // service keeps.
        if (!reply->status) {
            tell(reply->messageWS());
            co_return;
        }
    }
    // Raised so that a download still under way cannot bring the deleted picture back.
    ++m_pictureTurn;
    m_product.imageUrl.reset();
    m_product.imageId.clear();
    m_product.imageBase64.reset();
    m_pictureFile.reset();
    m_pictureCopy.reset();
    edited();
}

// ---- save ----

void ProductDetailModel::save()
{
    Lifetime::deliver(saveTask(), this, [](bool) {});
}

QCoro::Task<bool> ProductDetailModel::saveTask()
{
    // Remembered before the send, because the saved record that replaces m_product brings an id
    // and the product would then no longer count as new.
    const bool creating = isNew();
    if (creating) {
        // The restaurant and the model are set only on creation; an update sends the values the
        // record already has.
        m_product.masterId = m_masterId;
        m_product.model = MenuModel::r2W1H1;
    }
    // The request and the fallback after an unreadable reply both use this copy, so the record
    // kept is exactly the one that was sent.
    const Product sent = m_product;
    RequestCall call = [sent, creating]() {
        return creating ? sent.requestCreate() : sent.requestUpdate(Product::updateAll);
    };
    const auto shown = co_await Lifetime::whileAlive(this, showLoadingWithRequest(call));
    // Without a reply the task ends before the record is touched, so the edits stay in the form
    // for another try.
    if (!shown || !*shown)
        co_return false;
    // The service's copy replaces the edited record only when the reply holds a readable
    // product with its id; otherwise the record that was sent stays.
    QString why;
    const std::optional<Product> saved = (*shown)->hasData() ? dataToProduct(**shown, &why) : std::nullopt;
    // A product without an id is no use as the edited record: the editor would take it for a new
    // one.
    const bool readable = saved && !saved->id.isEmpty();
    if (readable) {
        m_product = *saved;
    } else {
        qCWarning(lcCatalogue).noquote() << "the saved product is not in the reply; the edited one is kept"
                                         << (why.isEmpty() ? QString() : QStringLiteral("(") + why + QLatin1Char(')'));
        m_product = sent;
    }
    // From here edited() no longer passes changes to the shared list, until open() loads a product
    // again.
    m_shared = false;
    // A new product's picture went with its first save: its copy has done its work, and the
    // product shows the picture the service keeps from here on.
    if (creating && m_pictureCopy) {
        m_pictureCopy.reset();
        m_pictureFile.reset();
    }
    emit changed();
    InfoDialogOptions options;
    options.title = Lang::get(QStringLiteral("success"));
    options.note = creating ? QStringLiteral("Шинэ бүтээгдэхүүн амжилттай нэмэгдлээ")
                            : QStringLiteral("Бүтээгдэхүүн амжилттай хадгалагдлаа");
    // A created product whose record did not come back has no id here: a second save would
    // create it again. The editor leaves once the dialog is closed, and the list reloads the
    // product as the service keeps it.
    const bool leave = creating && !readable;
    // The dialog is not awaited, so the task reports success while it is still open. The decision
    // to leave travels in the callback by value: a readable creation or an update stays in the
    // editor.
    Lifetime::deliver(Dialogs::instance().showInfo(options), this, [this, leave](DialogAnswer) {
        if (leave)
            emit closeRequested(refreshAnswer);
    });
    co_return true;
}
