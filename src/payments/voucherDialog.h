#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <qqmlintegration.h>

// The gift-card code pad: six characters of the twenty keys; "done" only at exactly six.
class VoucherPadModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(QString shown READ shown NOTIFY changed)
    Q_PROPERTY(bool canFinish READ canFinish NOTIFY changed)
    Q_PROPERTY(QStringList keys READ keys CONSTANT)

public:
    static constexpr int codeLength = 6;
    static inline const QString cancelAnswer = QStringLiteral("cancel");

    using QObject::QObject;

    QString code() const { return m_code; }
    // The code, or " _ _ _ _ _ _ " while it is empty.
    QString shown() const { return m_code.isEmpty() ? QStringLiteral(" _ _ _ _ _ _ ") : m_code; }
    bool canFinish() const { return m_code.size() == codeLength; }
    static QStringList keys();

    Q_INVOKABLE void addKey(const QString &key);
    // The answer of "done": the code at six characters, otherwise nothing ("").
    Q_INVOKABLE QString doneAnswer() const { return canFinish() ? m_code : QString(); }

signals:
    void changed();

private:
    QString m_code;
};
