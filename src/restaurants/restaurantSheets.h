#pragma once

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The restaurant screen's sheets for the member's default restaurant (DataProvider): the branch
// list in its editing mode, the bank account sheet and the VAT sheet.
class RestaurantSheets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void openBranches();
    Q_INVOKABLE void openBankInfo();
    Q_INVOKABLE void openVatInfo();

    static QCoro::Task<> branches();
    // "refresh" after a saved account, "" otherwise.
    static QCoro::Task<QString> bankInfo();
    static QCoro::Task<> vatInfo();
};
