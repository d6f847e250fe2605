#pragma once

#include "myResult.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace NotificationEnums {
Q_NAMESPACE
QML_ELEMENT

// What a notification is about; travels as its zero-based index.
enum class NotificationType { none, vat, payment, order };
Q_ENUM_NS(NotificationType)
} // namespace NotificationEnums

using NotificationEnums::NotificationType;

// An in-app notification of the signed-in member: a new e-receipt, a payment, an order.
struct CustomNotification
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(bool isRead MEMBER isRead)
    Q_PROPERTY(QString route MEMBER route)
    Q_PROPERTY(NotificationEnums::NotificationType type MEMBER type)
    Q_PROPERTY(QString imgUrl MEMBER imgUrl)
    Q_PROPERTY(QString typeImgUrl MEMBER typeImgUrl)
    Q_PROPERTY(bool showFullDate MEMBER showFullDate)
    Q_PROPERTY(QString myDate READ myDate)
    Q_PROPERTY(QColor iconColor READ iconColor)

public:
    QString id;
    QString name;
    // The message, with the inline bold mark-up of the formatting kit.
    QString content;
    std::optional<QDateTime> date;
    bool isRead = false;
    // The id of the order the notification concerns.
    QString route;
    NotificationType type = NotificationType::none;
    QString imgUrl;
    QString typeImgUrl;
    // The notifications tab shows the full date instead of the relative time; never read.
    bool showFullDate = false;

    bool operator==(const CustomNotification &) const = default;

    // Every key is optional. Texts are empty when absent, "date" (ISO-8601 text) none.
    // "isRead" is a boolean as it stands, or any other value read as text ("true" in any case
    // is true). "type" is an integer index as it stands, or any other value read as a whole
    // number text (commas removed, unreadable gives 0); an index outside the enumeration fails
    // the read.
    static std::optional<CustomNotification> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The notification's age as text, by the time elapsed until now (see the implementation).
    QString myDate() const;
    // vat blue 0xFF2C7BE5, payment orange 0xFFF4841A, others the theme's foreground colour.
    QColor iconColor() const;
    // Opens the manager's detail of the order in `route` when the route is not empty and the
    // type is vat, payment or order; otherwise does nothing. True when it opened the screen.
    bool goRoute() const;

    // GET "notification/update/read?id=": marks the notification read on the service.
    QCoro::Task<MyResult> requestRead() const;
};
