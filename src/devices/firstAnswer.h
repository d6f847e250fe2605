#pragma once

#include <QObject>
#include <QString>
#include <optional>

// Tells how one play of a sound ends: an empty text when it plays, or why not. The first answer
// counts; later ones are ignored. Shared by the program's player and the media module's.
class FirstAnswer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    std::optional<QString> verdict() const { return m_verdict; }

    void decide(const QString &why)
    {
        if (m_verdict)
            return;
        m_verdict = why;
        emit decided(why);
    }

signals:
    void decided(const QString &why);

private:
    std::optional<QString> m_verdict;
};
