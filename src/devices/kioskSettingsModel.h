#pragma once

#include "deviceRolePart.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The kiosk rows under a present kiosk role of the device detail: the payment methods sheet,
// the menu search (a device field), receipt printing, VAT and cash desk (the role's kiosk
// settings), the PIN switch and the PIN change (the role). Works on the detail's device.
class KioskSettingsModel : public DeviceRolePart
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool useSearch READ useSearch NOTIFY changed)
    Q_PROPERTY(bool isPrint READ isPrint NOTIFY changed)
    Q_PROPERTY(QString printTitle READ printTitle NOTIFY changed)
    // The VAT switch is on while VAT is counted (the kiosk's "isNoVat" is false), and its title
    // says so.
    Q_PROPERTY(bool vatCounted READ vatCounted NOTIFY changed)
    Q_PROPERTY(QString vatTitle READ vatTitle NOTIFY changed)
    Q_PROPERTY(bool isKass READ isKass NOTIFY changed)
    Q_PROPERTY(bool hasPin READ hasPin NOTIFY changed)
    Q_PROPERTY(QString pinTitle READ pinTitle NOTIFY changed)
    // What stands for the PIN on its row (never the PIN).
    Q_PROPERTY(QString pinMask READ pinMask CONSTANT)
    // The rows' fixed texts, the same in every language.
    Q_PROPERTY(QString kassText READ kassText CONSTANT)
    Q_PROPERTY(QString pinSubText READ pinSubText CONSTANT)
    Q_PROPERTY(QString pinChangeText READ pinChangeText CONSTANT)

public:
    explicit KioskSettingsModel(QObject *parent = nullptr);

    bool useSearch() const;
    bool isPrint() const;
    QString printTitle() const;
    bool vatCounted() const;
    QString vatTitle() const;
    bool isKass() const;
    bool hasPin() const;
    QString pinTitle() const;
    QString pinMask() const { return QStringLiteral("••••"); }
    QString kassText() const { return kassTitle; }
    QString pinSubText() const { return pinSubTitle; }
    QString pinChangeText() const { return pinChangeTitle; }

    Q_INVOKABLE void setUseSearch(bool value);
    Q_INVOKABLE void setIsPrint(bool value);
    Q_INVOKABLE void setVatCounted(bool value);
    Q_INVOKABLE void setIsKass(bool value);
    Q_INVOKABLE void setHasPin(bool value);
    // The PIN change row: the text sheet (digits, four places); a PIN of exactly four digits
    // that differs from the role's is saved; a shorter one is refused with a message.
    Q_INVOKABLE void changePin();
    QCoro::Task<> askPin();
    // Saves a typed PIN (the sheet's answer): false when nothing was sent.
    QCoro::Task<bool> savePin(QString pin);
    // The payment methods sheet of the kiosk.
    Q_INVOKABLE void openPaymentMethods();

    // Whether a typed PIN may be saved: exactly four digits.
    static bool isPinShape(const QString &pin);

    static inline const QString pinSubTitle =
        QStringLiteral("Бэлэн, Данс, 4G пос төлбөрийн хэрэгслээр төлөх үед ПИН код асуух эсэх");
    static inline const QString pinChangeTitle = QStringLiteral("ПИН код өөрчлөх");
    static inline const QString kassTitle = QStringLiteral("Касс эсэх");

private:
    void saveKiosk(const QString &field, bool value, bool Kiosk::*member);
};
