#pragma once

#include "deviceRolePart.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The kitchen rows under a present kitchen role of the device detail: the section's products
// screen, the section's name, the call-out notification (the role), order printing and the
// printer name (the section). Works on the detail's device.
class SectionSettingsModel : public DeviceRolePart
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sectionName READ sectionName NOTIFY changed)
    Q_PROPERTY(bool isNotified READ isNotified NOTIFY changed)
    Q_PROPERTY(QString notifyTitle READ notifyTitle NOTIFY changed)
    Q_PROPERTY(bool isPrint READ isPrint NOTIFY changed)
    Q_PROPERTY(QString printTitle READ printTitle NOTIFY changed)
    Q_PROPERTY(QString printerName READ printerName NOTIFY changed)
    Q_PROPERTY(QString notifySubText READ notifySubText CONSTANT)

public:
    explicit SectionSettingsModel(QObject *parent = nullptr);

    QString sectionName() const;
    bool isNotified() const;
    QString notifyTitle() const;
    bool isPrint() const;
    QString printTitle() const;
    QString printerName() const;
    QString notifySubText() const { return notifySubTitle; }

    Q_INVOKABLE void setNotified(bool value);
    Q_INVOKABLE void setPrint(bool value);
    // The text rows: the one-line sheet with the current value; a changed text is saved.
    Q_INVOKABLE void editName();
    Q_INVOKABLE void editPrinter();
    // Saves a typed text into the section field ("name" or "printerName"): false when nothing
    // was sent (the same text) or the save failed.
    QCoro::Task<bool> saveText(QString field, QString value);
    // The products row: pushes the section products screen.
    Q_INVOKABLE void openProducts();

    static inline const QString notifySubTitle =
        QStringLiteral("Хоол бэлэн болсон дарахад зөөгч, менежер лүү мэдэгдэл илгээх эсэх");

private:
    QCoro::Task<> askText(QString field);
};
