#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

// Keeps every log message written while it lives (any thread, every level; debug messages of
// the named categories are switched on meanwhile), and hands each on to the handler that was
// installed before it. One at a time.
class LogCapture
{
public:
    explicit LogCapture(const QStringList &debugCategories = {})
    {
        current() = this;
        if (!debugCategories.isEmpty()) {
            QStringList rules;
            for (const QString &category : debugCategories)
                rules << category + QStringLiteral(".debug=true");
            QLoggingCategory::setFilterRules(rules.join(QLatin1Char('\n')));
        }
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        current() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    // Whether a message holds the text.
    bool contains(const QString &text) const
    {
        const QStringList all = messages();
        for (const QString &message : all) {
            if (message.contains(text))
                return true;
        }
        return false;
    }

private:
    static LogCapture *&current()
    {
        static LogCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        LogCapture *capture = current();
        if (!capture)
            return;
        {
            QMutexLocker lock(&capture->m_mutex);
            capture->m_messages << text;
        }
        if (capture->m_previous)
            capture->m_previous(type, context, text);
    }

    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_messages;
};
