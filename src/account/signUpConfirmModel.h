#pragma once

#include "accountBody.h"

#include <QString>
#include <qcoro/qcorotask.h>

// The confirmation body: the four-digit code sent to the pending phone. A complete code is
// approved, then the person signs in with the pending phone and password, the member read is
// stored (no password is remembered) and the screen closes; the home tab stays as it was.
//
// Fields the screen focuses (focusRequested): "code", and "" to take the focus from the code
// field once it is approved (the on-screen keyboard hides).
class SignUpConfirmModel : public AccountBody
{
    Q_OBJECT
    QML_ELEMENT
    // The text over the cells, naming the pending phone.
    Q_PROPERTY(QString prompt READ prompt NOTIFY changed)
    Q_PROPERTY(QString phone READ phone CONSTANT)

public:
    explicit SignUpConfirmModel(QObject *parent = nullptr);

    QString prompt() const;
    QString phone() const { return m_phone; }

    // After the body's first frame: the focus to the code field.
    Q_INVOKABLE void start();
    // The code field reports a complete code; only four characters start the approval.
    // Busy until the approval and the sign-in have ended.
    Q_INVOKABLE void codeCompleted(const QString &code);

signals:
    void changed();

private:
    QString m_phone;
    QString m_password;
};
