#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Records every warning that a screen's QML writes while it lives (a binding loop, a property
// that does not exist, a reference error), and hands every message on to the handler installed
// before it. A screen test makes one per test function and fails when it caught anything.
class QmlWarnings
{
public:
    QmlWarnings()
    {
        current() = this;
        m_previous = qInstallMessageHandler(&QmlWarnings::handle);
    }
    ~QmlWarnings()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QmlWarnings(const QmlWarnings &) = delete;
    QmlWarnings &operator=(const QmlWarnings &) = delete;

    QStringList caught() const
    {
        QMutexLocker lock(&m_mutex);
        return m_caught;
    }
    // The caught warnings, one a line, for a failure message.
    QString report() const { return caught().join(QLatin1Char('\n')); }

private:
    static QmlWarnings *&current()
    {
        static QmlWarnings *warnings = nullptr;
        return warnings;
    }
    static bool fromQml(const QMessageLogContext &context, const QString &text)
    {
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        return category == QLatin1String("qml") || category == QLatin1String("js")
            || category.startsWith(QLatin1String("qt.qml")) || text.contains(QLatin1String(".qml:"));
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        QmlWarnings *warnings = current();
        if (warnings && (type == QtWarningMsg || type == QtCriticalMsg) && fromQml(context, text)) {
            QMutexLocker lock(&warnings->m_mutex);
            warnings->m_caught << text;
        }
        if (warnings && warnings->m_previous)
            warnings->m_previous(type, context, text);
    }

    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_caught;
};
