#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The product card rules (ProductCards) for the cards' QML: ProductRules.ingredTint(name), ...
class ProductCardRules : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ProductRules)
    QML_SINGLETON
    Q_PROPERTY(QColor defaultTextColor READ defaultTextColor CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)

public:
    explicit ProductCardRules(QObject *parent = nullptr);

    QColor defaultTextColor() const;
    QColor orange() const;
    QColor red() const;

    Q_INVOKABLE bool isDiscounted(double price, double discountedPrice) const;
    Q_INVOKABLE QColor ingredTint(const QString &name) const;
    Q_INVOKABLE bool ingredKeepsColours(const QString &name) const;
    Q_INVOKABLE double ingredHeight(const QString &size) const;
    Q_INVOKABLE QString priceBadgeText(double amount) const;
    Q_INVOKABLE QString money(double amount) const;
    Q_INVOKABLE QString moneyWithCurrency(double amount) const;
    Q_INVOKABLE QString count(double quantity) const;
    Q_INVOKABLE double rightWidth(double safeWidth, double gap) const;
    Q_INVOKABLE double imageWidth(double safeWidth, double gap) const;
    // {large, columns, tileWidth, scale, buttonRowTop} of the staggered card; `large` is the
    // flag kept from the card's making (-1: work it out).
    Q_INVOKABLE QVariantMap staggered(double screenWidth, bool portrait, int crossCells, int large = -1) const;
    // The audible and haptic feedback of a card's tap: the desktop has neither, so nothing.
    Q_INVOKABLE void feedback() const {}
    // "(" + subtitle + ")" when the subtitle is not empty, else "".
    Q_INVOKABLE QString withSubtitle(const QString &subTitle) const;
};
