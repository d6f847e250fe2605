#pragma once

#include "product.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The strip tile's state: the product's cart quantity, followed live, and the tile's two actions
// (type an exact quantity, take the product out of the cart).
class ProductMiniModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The product (a Product record).
    Q_PROPERTY(QVariant product READ productValue WRITE setProductValue NOTIFY productChanged)
    Q_PROPERTY(int qty READ qty NOTIFY qtyChanged)
    Q_PROPERTY(QString name READ name NOTIFY productChanged)

public:
    explicit ProductMiniModel(QObject *parent = nullptr);

    // The quantity dialog's unit and most digits.
    static inline const QString unit = QStringLiteral("ш");
    static constexpr int maxDigits = 4;

    const Product &product() const { return m_product; }
    void setProduct(const Product &product);
    QVariant productValue() const { return QVariant::fromValue(m_product); }
    void setProductValue(const QVariant &value);
    int qty() const { return m_qty; }
    // The name in upper case.
    QString name() const { return m_product.name.toUpper(); }

    // The quantity dialog; a typed quantity becomes the product's cart quantity.
    Q_INVOKABLE void editQty();
    // Gives the quantity that was set, none when nothing changed.
    QCoro::Task<std::optional<int>> askQty();
    // The cross: every cart line of the product goes.
    Q_INVOKABLE void removeAll();

    // The quantity a dialog answer sets: none for a dismissal, "cancel", or a text without a
    // quantity above 0.
    static std::optional<int> quantityOf(const std::optional<QString> &entered);

signals:
    void productChanged();
    void qtyChanged();

private:
    void follow();

    Product m_product;
    int m_qty = 0;
};
