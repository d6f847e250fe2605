#pragma once

#include "viewModel.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The e-receipt approval keypad of a paid citizen's receipt: eight digits of a phone number
// (mode 0) or a login number (mode 1) look the customer's profile up; the validation dialog
// then attaches the receipt (its QR data) to that login. busy while a call is under way.
class EbarimtApprovalModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString qrData MEMBER m_qrData NOTIFY changed)
    Q_PROPERTY(QString loginName READ loginName NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)

public:
    static inline const QString placeholder = QStringLiteral("********");
    static constexpr int length = 8;

    explicit EbarimtApprovalModel(QObject *parent = nullptr)
        : ViewModel(parent)
    {
    }

    int mode() const { return m_mode; }
    // Another segment resets the text to the placeholder.
    void setMode(int mode);
    QString text() const { return m_text; }
    QString loginName() const { return m_loginName; }
    QString email() const { return m_email; }
    void setQrData(const QString &qrData) { m_qrData = qrData; }

    // A key of the keypad: "." is ignored, "backspace" removes one; at eight digits the lookup runs.
    Q_INVOKABLE void addKey(const QString &key);
    QCoro::Task<bool> lookUp();
    // "agree": attaches the receipt to the login found.
    Q_INVOKABLE void agree();
    QCoro::Task<bool> agreeTask();

signals:
    void changed();
    // The profile was found: the keypad closes and the validation dialog opens.
    void profileFound();
    // The receipt was attached: the validation dialog closes.
    void approved();

private:
    int m_mode = 0;
    QString m_text = placeholder;
    QString m_qrData;
    QString m_loginName;
    QString m_email;
};
