#pragma once

#include "pictureFiles.h"
#include "product.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The owner's editor of one catalogue product: its picture, type, name, group, price, category,
// texts and the fields of its type; it creates a new product or saves an existing one whole.
// Until a save brings the service's copy back, every edit of an existing product is put into
// DataProvider's shared product as well, so the product list shows it at once.
//
// The picture: a picked file is shown at once; an existing product's picture is uploaded by its
// own request (a refusal is told and the picture stays as it was; after the upload the record
// keeps the new image id, no longer carries the bytes and shows the new image's address), a new
// product's waits in imageBase64 for the create. The delete of a stored picture is told when
// refused, and the picture stays. busy holds while the upload or the delete runs, and a tap on
// the picture then does nothing. A picture from the Drive gallery is decoded and re-encoded into
// a copy of the program's own before it takes the same road. The editor holds the copy of the
// picture it shows: the copy is removed once it went up (the upload's answer, or the create),
// when another picture replaces it, the picture is removed or another product is opened, and
// when the editor goes.
class ProductDetailModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString masterId READ masterId WRITE setMasterId NOTIFY changed)
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int typeIndex READ typeIndex NOTIFY changed)
    // The texts the eight fields start with: "name", "subTitle", "price", "portion", "calories",
    // "note", "packageQty", "packageInQty".
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(QString groupName READ groupName NOTIFY changed)
    Q_PROPERTY(QString categoryName READ categoryName NOTIFY changed)
    Q_PROPERTY(bool categoryEnabled READ categoryEnabled NOTIFY changed)
    Q_PROPERTY(QString containerName READ containerName NOTIFY changed)
    // {"url", "size"} of the first five ingredient icons.
    Q_PROPERTY(QVariantList ingredIcons READ ingredIcons NOTIFY changed)
    Q_PROPERTY(bool isPackage READ isPackage NOTIFY changed)
    Q_PROPERTY(bool isService READ isService NOTIFY changed)
    Q_PROPERTY(bool moreCollapsed READ moreCollapsed NOTIFY changed)
    // The picture file when there is one, otherwise the stored picture's address; empty for none.
    Q_PROPERTY(QUrl pictureSource READ pictureSource NOTIFY changed)
    Q_PROPERTY(bool pictureIsFile READ pictureIsFile NOTIFY changed)

public:
    static inline const QString refreshAnswer = QStringLiteral("refresh");

    explicit ProductDetailModel(QObject *parent = nullptr);

    QString masterId() const { return m_masterId; }
    void setMasterId(const QString &id);

    // Takes the product to edit (a new one starts afresh) and downloads its current picture.
    void open(const Product &product);
    Q_INVOKABLE void open(const QVariant &product);

    const Product &product() const { return m_product; }
    bool isNew() const { return m_product.id.isEmpty(); }
    QString title() const;
    int typeIndex() const { return int(m_product.productType); }
    QVariantMap texts() const { return m_texts; }
    QString groupName() const { return m_product.groupNameText(); }
    QString categoryName() const { return m_product.categoryName; }
    // Off only for a product read without any group id.
    bool categoryEnabled() const { return m_product.groupId.has_value(); }
    QString containerName() const;
    QVariantList ingredIcons() const;
    bool isPackage() const { return m_product.isPackage; }
    bool isService() const { return m_product.isService; }
    bool moreCollapsed() const { return m_moreCollapsed; }
    QUrl pictureSource() const;
    bool pictureIsFile() const { return m_pictureFile.has_value(); }
    std::optional<QString> pictureFile() const { return m_pictureFile; }

    // A money field's text read leniently: the value and the text written back ("" for 0).
    static QString moneyText(const QString &text, double *value);
    static QString countText(const QString &text, qint64 *value);

    // A field's new text goes into the product; gives the text the field shows (number fields
    // reformatted). Fields as in `texts`.
    Q_INVOKABLE QString edit(const QString &field, const QString &text);
    Q_INVOKABLE void setType(int index);
    Q_INVOKABLE void setIsPackage(bool on);
    Q_INVOKABLE void setIsService(bool on);
    Q_INVOKABLE void toggleMore();

    // The rows' sheets; each answer changes the product as the row says.
    Q_INVOKABLE void chooseGroup();
    Q_INVOKABLE void chooseCategory();
    Q_INVOKABLE void chooseIngreds();
    Q_INVOKABLE void chooseContainer();
    Q_INVOKABLE void openMore();
    QCoro::Task<> chooseGroupTask();
    QCoro::Task<> chooseCategoryTask();
    QCoro::Task<> chooseIngredsTask();
    QCoro::Task<> chooseContainerTask();
    QCoro::Task<> openMoreTask();

    // The picture box: the image action sheet, then the picker, the upload or the delete.
    Q_INVOKABLE void tapImage();
    QCoro::Task<> tapImageTask();
    // A picture file (none: the pick came back empty); the file stays the caller's.
    QCoro::Task<> usePicture(std::optional<QString> file);
    // A picked picture's copy (empty: the pick came back empty), held by the editor from here on.
    QCoro::Task<> usePicture(Utils::PictureCopy copy);
    // The bytes the Drive gallery answered with (empty: it was left without a choice). They must
    // decode as a picture; they go up re-encoded as PNG from a copy of the program's own, and
    // anything else is refused with a message.
    Q_INVOKABLE void useDriveBytes(const QByteArray &bytes);
    QCoro::Task<> useDrivePicture(QByteArray bytes);
    QCoro::Task<> deletePicture();

    // Creates a new product or saves an existing one whole, in the loading overlay. The record
    // of the reply replaces the edited one only when it reads as a product with an id; a success
    // without one keeps what was sent, and after such a create the editor closes with "refresh"
    // once the success dialog is closed (it holds no id to save the product again with).
    Q_INVOKABLE void save();
    QCoro::Task<bool> saveTask();

signals:
    void changed();
    void textsChanged();
    // The editor leaves with this answer ("refresh" after a deletion).
    void closeRequested(const QString &answer);
    // The page opens the Drive gallery at the folder and hands its answer to useDriveBytes.
    void driveGalleryRequested(const QString &folderId);

private:
    void edited();
    void tell(const QString &text);
    // Shows the file and sends it (an existing product) or keeps it for the create; the copy,
    // when there is one, is the file's.
    QCoro::Task<> takePicture(QString file, Utils::PictureCopy copy);

    QString m_masterId;
    Product m_product;
    // Edits go into DataProvider's product until a save replaces the editor's record.
    bool m_shared = false;
    QVariantMap m_texts;
    bool m_moreCollapsed = true;
    std::optional<QString> m_pictureFile;
    // The copy m_pictureFile is, when it is one of the program's copies.
    Utils::PictureCopy m_pictureCopy;
    // Counts the pictures chosen, so a late download never replaces a newer choice.
    int m_pictureTurn = 0;
};
