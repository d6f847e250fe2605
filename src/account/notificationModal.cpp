/*
 * Opens one notification in a sheet and supplies the texts, icon and colour drawn there. The
 * coroutine sets the read mark around the sheet, while NotificationDetail holds a single
 * notification and derives its properties from it on demand, so one changed signal refreshes them
 * all.
 */
#include "notificationModal.h"

#include "lifetime.h"
#include "notificationFeed.h"
#include "notificationRows.h"
#include "overlayBridge.h"

QCoro::Task<> notificationModal(CustomNotification notification)
{
    // Stays false for a notification that is already read and for a refused request, so setRead
    // below is skipped in both cases.
    bool accepted = false;
    if (!notification.isRead) {
        const MyResult reply = co_await notification.requestRead();
        accepted = reply.status;
    }
    auto sheet = OverlayBridge::instance()->ask(
        NotificationSheet::sheet, {{QStringLiteral("notification"), QVariant::fromValue(notification)}}, true);
    co_await std::move(sheet);
    if (accepted)
        NotificationFeed::instance()->setRead(notification.id);
}

void NotificationDetail::setNotification(const CustomNotification &notification)
{
    // An equal value emits nothing, so bindings are not evaluated again.
    if (m_notification == notification)
        return;
    m_notification = notification;
    emit changed();
}

QVariantList NotificationDetail::spans() const
{
    return NotificationLook::spans(m_notification.content, NotificationLook::weights(true), 16, 24);
}

QString NotificationDetail::dateText() const
{
    return NotificationLook::sheetDate(m_notification);
}

QString NotificationDetail::leadingType() const
{
    return m_notification.imgUrl.isEmpty() ? QStringLiteral("icon") : QStringLiteral("networkImageTyped");
}

QString NotificationDetail::typeIcon() const
{
    return NotificationLook::typeIcon(m_notification.type);
}

QColor NotificationDetail::typeColor() const
{
    return NotificationLook::typeColor(m_notification.type);
}

bool NotificationDetail::more() const
{
    return m_notification.goRoute();
}
