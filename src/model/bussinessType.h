#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// The kind of business chosen when a restaurant is created. The client only sends it.
struct BussinessType
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)

public:
    QString id;
    QString name;

    bool operator==(const BussinessType &) const = default;

    // {"id", "name"}
    QJsonObject toMap() const;
};
