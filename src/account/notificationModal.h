#pragma once

#include "customNotification.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// A notification's sheet. An unread notification's read mark goes to the service first (its
// answer awaited; a failure does not stop the sheet); the sheet opens on the overlay host and the
// task ends when it closes, however it closes. Only then, and only when the service accepted the
// read mark, the notification turns read in the shared list.
QCoro::Task<> notificationModal(CustomNotification notification);

namespace NotificationSheet {
inline const QString sheet = QStringLiteral("qrc:/Vurn/Account/qml/NotificationSheet.qml");
}

// What the sheet shows of its notification, and its "more" button.
class NotificationDetail : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The notification (a CustomNotification); another value shows an empty notification.
    Q_PROPERTY(QVariant notification READ notificationValue WRITE setNotificationValue NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The whole content with the read weights.
    Q_PROPERTY(QVariantList spans READ spans NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString leadingType READ leadingType NOTIFY changed)
    Q_PROPERTY(QString typeIcon READ typeIcon NOTIFY changed)
    // The type's own colour, when it has one; otherwise the theme's outline colour is drawn.
    Q_PROPERTY(bool hasTypeColor READ hasTypeColor NOTIFY changed)
    Q_PROPERTY(QColor typeColor READ typeColor NOTIFY changed)
    Q_PROPERTY(QString imgUrl READ imgUrl NOTIFY changed)
    // The badge over the picture: the type picture.
    Q_PROPERTY(QString badgeImage READ badgeImage NOTIFY changed)

public:
    using QObject::QObject;

    CustomNotification notification() const { return m_notification; }
    void setNotification(const CustomNotification &notification);
    QVariant notificationValue() const { return QVariant::fromValue(m_notification); }
    void setNotificationValue(const QVariant &value) { setNotification(value.value<CustomNotification>()); }
    QString title() const { return m_notification.name; }
    QVariantList spans() const;
    QString dateText() const;
    QString leadingType() const;
    QString typeIcon() const;
    QColor typeColor() const;
    bool hasTypeColor() const { return typeColor().isValid(); }
    QString imgUrl() const { return m_notification.imgUrl; }
    QString badgeImage() const { return m_notification.typeImgUrl; }

    // The "more" button: the order the notification concerns, when it names one (see
    // CustomNotification::goRoute). True when the order's screen was opened.
    Q_INVOKABLE bool more() const;

signals:
    void changed();

private:
    CustomNotification m_notification;
};
