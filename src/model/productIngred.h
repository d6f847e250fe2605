#pragma once

#include "myResult.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// An ingredient icon of a product, or of the icon library while not chosen.
struct ProductIngred
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString size READ sizeText)

public:
    QString name;
    QString url;
    // "s", "m" or "l" on a product; none in the library while the icon is not chosen.
    std::optional<QString> size;

    // "name" and "url" are required texts, "size" optional text.
    static std::optional<ProductIngred> fromJson(const QJsonObject &json, QString *error = nullptr);

    QString sizeText() const { return size.value_or(QString()); }

    friend bool operator==(const ProductIngred &, const ProductIngred &) = default;
};

// A group of the ingredient icon library.
struct ProductIngredGroup
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 selection MEMBER selection)

public:
    // A translation key.
    QString name;
    // How many icons of the group may be chosen.
    qint64 selection = 0;
    QList<ProductIngred> files;

    // "name" (text) and "selection" (integer) are required; "files" missing or null is empty.
    static std::optional<ProductIngredGroup> fromJson(const QJsonObject &json, QString *error = nullptr);
    // Reads a list of icons; a missing or null list is empty, an element that fails fails all.
    static std::optional<QList<ProductIngred>> filesMapToJson(const QJsonValue &list, QString *error = nullptr);

    // The icons whose size is "s", "m" or "l", in their order.
    QList<ProductIngred> selected() const;

    // GET "svg/ingreds": the icon library, a list of groups.
    static QCoro::Task<MyResult> requestSvgIngreds();
};
