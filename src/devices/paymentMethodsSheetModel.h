#pragma once

#include "deviceRolePart.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The kiosk payment methods sheet: one row per payment method the service sent with the kiosk
// record of the detail's device, with its mark; a tap adds the method to the kiosk or removes
// it. Marks change in the detail's device, so the detail sees them without a reload. Rows run
// side by side; a row whose request runs ignores taps.
class PaymentMethodsSheetModel : public DeviceRolePart
{
    Q_OBJECT
    QML_ELEMENT
    // One map per method: "id", "name", "isMatched", "isLoading".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    explicit PaymentMethodsSheetModel(QObject *parent = nullptr);

    QVariantList rows() const;
    int count() const;

    Q_INVOKABLE void toggle(int index);
    QCoro::Task<> change(QString methodId);

    // The pause between a reply and the end of the row's spinner.
    static inline int spinnerTailMs = 300;

private:
    QList<PaymentMethod> *methods() const;
};

// Opens the sheet over the window for the detail's kiosk; done when it closes.
QCoro::Task<> paymentMethodsModal(DeviceDetailModel *detail);
