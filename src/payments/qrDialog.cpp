/*
 * Compares the current order's paid state with the last one seen, so repeated changes to a paid
 * order signal nothing. A missing order counts as unpaid.
 */
#include "qrDialog.h"

#include "dataProvider.h"
#include "paymentWidgetModel.h"

QrDialogModel::QrDialogModel(QObject *parent)
    : QObject(parent)
{
    connect(DataProvider::instance(), &DataProvider::memberSaleChanged, this, &QrDialogModel::follow);
    follow();
}

void QrDialogModel::follow()
{
    const auto &order = DataProvider::instance()->memberSale();
    const bool paid = order && PaymentWidgetModel::isPaid(*order);
    if (paid == m_paid)
        return;
    m_paid = paid;
    emit orderPaidChanged();
    if (paid)
        emit closeRequested();
}
