#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The versions the footer shows: the program's and, once it answered, the local service
// program's.
class VersionInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(QString localServiceVersion READ localServiceVersion WRITE setLocalServiceVersion NOTIFY changed)
    Q_PROPERTY(QString copyRightText READ copyRightText NOTIFY changed)

public:
    // No default argument: QML must take the shared instance through create().
    explicit VersionInfo(QObject *parent);
    static VersionInfo *instance();
    static VersionInfo *create(QQmlEngine *, QJSEngine *);

    static QString appVersion();
    QString localServiceVersion() const { return m_localServiceVersion; }
    // Set by the local service client when the program reports its version.
    void setLocalServiceVersion(const QString &version);

    // The footer for the current year (Clock::now()).
    QString copyRightText() const;
    // The rights notice with the year, " - v" and the version, " (Lh<local>)" when the local
    // version is known, then a space, a line break and the maker's credit.
    static QString copyRightText(int year, const QString &appVersion, const QString &localServiceVersion);

signals:
    void changed();

private:
    QString m_localServiceVersion;
};
