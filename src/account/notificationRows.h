#pragma once

#include "customNotification.h"
#include "dataProvider.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>
#include <qqmlintegration.h>

// One row of the notifications list: a group's heading, or one notification of the group.
struct NotificationRow
{
    Q_GADGET
    Q_PROPERTY(bool isHeader MEMBER isHeader)
    // The heading's text (the group's title); for a notification, the title of its group.
    Q_PROPERTY(QString groupTitle MEMBER groupTitle)
    // The row opens or closes its group's box.
    Q_PROPERTY(bool firstInGroup MEMBER firstInGroup)
    Q_PROPERTY(bool lastInGroup MEMBER lastInGroup)
    Q_PROPERTY(QString notificationId MEMBER notificationId)
    Q_PROPERTY(bool isRead MEMBER isRead)
    // The content's styled runs (myTextSpan values).
    Q_PROPERTY(QVariantList spans MEMBER spans)
    Q_PROPERTY(QString dateText MEMBER dateText)
    Q_PROPERTY(bool showFullDate MEMBER showFullDate)
    // "icon" (the type icon alone) or "networkImageTyped" (the picture with the type badge).
    Q_PROPERTY(QString leadingType MEMBER leadingType)
    Q_PROPERTY(QString typeIcon MEMBER typeIcon)
    // The type's own colour, when it has one (hasTypeColor); otherwise the theme's outline
    // colour is drawn.
    Q_PROPERTY(bool hasTypeColor MEMBER hasTypeColor)
    Q_PROPERTY(QColor typeColor MEMBER typeColor)
    Q_PROPERTY(QString imgUrl MEMBER imgUrl)

public:
    bool isHeader = false;
    QString groupTitle;
    bool firstInGroup = false;
    bool lastInGroup = false;
    QString notificationId;
    bool isRead = false;
    QVariantList spans;
    QString dateText;
    bool showFullDate = false;
    QString leadingType;
    QString typeIcon;
    bool hasTypeColor = false;
    QColor typeColor;
    QString imgUrl;
    // The notification itself (not a role: the row's opener reads it).
    CustomNotification notification;

    bool operator==(const NotificationRow &) const = default;
};

// How a notification is drawn, in the list and in its sheet.
namespace NotificationLook {
// The weights of the marked and the plain runs of the content.
struct Weights
{
    int marked;
    int plain;
};
// Unread: 700 and 400; read: 500 and 300.
Weights weights(bool isRead);
// The content's runs (myTextSpan values) with those weights.
QVariantList spans(const QString &content, Weights weights, double fontSize, double lineHeight);
// The icon of a type (an asset address).
QString typeIcon(NotificationType type);
// The colour of a type that has its own (vat, payment); invalid for the others, which take the
// theme's outline colour where they are drawn.
QColor typeColor(NotificationType type);
// The date line of a row: the relative text, or "yyyy.MM.dd HH:mm:ss" while the full date is
// asked for; empty without a date.
QString rowDate(const CustomNotification &notification);
// The full date of a notification, "yyyy.MM.dd HH:mm:ss"; empty without a date.
QString fullDate(const CustomNotification &notification);
// The sheet's date line: the full date, then " | " and the relative text when that reads
// differently.
QString sheetDate(const CustomNotification &notification);
// The rows of the groups: each group's heading, then its notifications.
QList<NotificationRow> rowsOf(const QList<CustomNotificationGroup> &groups);
} // namespace NotificationLook
