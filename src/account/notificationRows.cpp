/*
 * Turns notifications into what the list and the sheet draw: styled text runs, icons, colours and
 * date lines. rowsOf flattens the nested groups into one list and fills the rows through the
 * helpers above it, so a row is a finished snapshot that has to be built again when its
 * notification changes. The helpers keep no state, and the sheet calls the same ones with its own
 * text size.
 */
#include "notificationRows.h"

#include "extensions.h"
#include "myTextSpan.h"
#include "textFormat.h"

namespace NotificationLook {

Weights weights(bool isRead)
{
    return isRead ? Weights{500, 300} : Weights{700, 400};
}

QVariantList spans(const QString &content, Weights weights, double fontSize, double lineHeight)
{
    ExtendedString::InlineSpanOptions options;
    // The bold option carries a weight, not a flag: for unread content 700 goes to the marked runs
    // and 400 to the plain ones.
    options.bold = weights.marked;
    options.fontWeight = weights.plain;
    options.fontSize = fontSize;
    options.lineHeight = lineHeight;
    QVariantList out;
    for (const TextRun &run : ExtendedString::toInlineSpan(content, options)) {
        MyTextSpan span;
        span.text = run.text;
        span.fontWeight = run.weight;
        span.italic = run.italic;
        span.fontSize = run.fontSize;
        span.letterSpacing = run.letterSpacing;
        span.lineHeight = run.lineHeight;
        out.append(QVariant::fromValue(span));
    }
    return out;
}

QString typeIcon(NotificationType type)
{
    switch (type) {
    case NotificationType::vat: return QStringLiteral("qrc:/icons/receipt.svg");
    case NotificationType::payment: return QStringLiteral("qrc:/icons/card.svg");
    case NotificationType::order: return QStringLiteral("qrc:/icons/fork-spoon-new.svg");
    case NotificationType::none: break;
    }
    return QStringLiteral("qrc:/icons/notifications.svg");
}

QColor typeColor(NotificationType type)
{
    if (type == NotificationType::vat || type == NotificationType::payment) {
        // The colour comes from iconColor on a temporary notification with just its type set, so
        // the colour values are not repeated here.
        CustomNotification n;
        n.type = type;
        return n.iconColor();
    }
    return QColor();
}

QString fullDate(const CustomNotification &notification)
{
    if (!notification.date || !notification.date->isValid())
        return QString();
    return TextFormat::dateTimeyyyyMMddHHmmss(notification.date->toLocalTime());
}

QString rowDate(const CustomNotification &notification)
{
    return notification.showFullDate ? fullDate(notification) : notification.myDate();
}

QString sheetDate(const CustomNotification &notification)
{
    const QString full = fullDate(notification);
    const QString relative = notification.myDate();
    // Joining equal texts would show the date twice, and joining an empty one would leave a
    // dangling separator.
    if (relative.isEmpty() || relative == full)
        return full;
    return full + QStringLiteral(" | ") + relative;
}

QList<NotificationRow> rowsOf(const QList<CustomNotificationGroup> &groups)
{
    QList<NotificationRow> rows;
    for (const CustomNotificationGroup &group : groups) {
        NotificationRow header;
        header.isHeader = true;
        header.groupTitle = group.title;
        header.firstInGroup = true;
        // A group of two items gives three rows: the heading opens the box and only the second
        // item closes it. The heading of an empty group does both.
        header.lastInGroup = group.items.isEmpty();
        rows.append(header);
        for (qsizetype i = 0; i < group.items.size(); ++i) {
            const CustomNotification &n = group.items.at(i);
            NotificationRow row;
            row.groupTitle = group.title;
            row.lastInGroup = i == group.items.size() - 1;
            row.notificationId = n.id;
            row.isRead = n.isRead;
            row.spans = spans(n.content, weights(n.isRead), 14, 20);
            row.dateText = rowDate(n);
            row.showFullDate = n.showFullDate;
            row.leadingType = n.imgUrl.isEmpty() ? QStringLiteral("icon") : QStringLiteral("networkImageTyped");
            row.typeIcon = typeIcon(n.type);
            row.typeColor = typeColor(n.type);
            // Reads the colour set on the line before, so the order matters; an invalid colour
            // means the type has none of its own.
            row.hasTypeColor = row.typeColor.isValid();
            row.imgUrl = n.imgUrl;
            row.notification = n;
            rows.append(row);
        }
    }
    return rows;
}

} // namespace NotificationLook
