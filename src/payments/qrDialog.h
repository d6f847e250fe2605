#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The QR dialog of a payment-service invoice follows the current order: it asks to close as
// soon as the order is paid, ready or completed (a hub push may skip straight past "paid").
class QrDialogModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool orderPaid READ orderPaid NOTIFY orderPaidChanged)

public:
    explicit QrDialogModel(QObject *parent = nullptr);

    bool orderPaid() const { return m_paid; }

signals:
    void orderPaidChanged();
    // The order turned paid: the dialog closes itself.
    void closeRequested();

private:
    void follow();

    bool m_paid = false;
};
