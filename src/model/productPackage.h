#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

// A take-away container that a branch sells with take-away portions.
struct ProductPackage
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(double count MEMBER count)

public:
    // Products point to the container with their packageId.
    QString id;
    QString name;
    // The price of one container.
    double price = 0;
    // Containers in the current cart; never read, set from the cart.
    double count = 0;

    // "id", "name" and "price" are required ("price" is money within JsonReader's range); "code" is
    // required text and not kept.
    static std::optional<ProductPackage> fromJson(const QJsonObject &json, QString *error = nullptr);
};
