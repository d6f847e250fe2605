#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The versions the footer shows: the program's and, once it answered, the local service
// program's (the application state's localServiceVersion, which the footer binds to).
class VersionInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)

public:
    // No default argument: QML must take the shared instance through create().
    explicit VersionInfo(QObject *parent);
    static VersionInfo *instance();
    static VersionInfo *create(QQmlEngine *, QJSEngine *);

    static QString appVersion();
    // The footer for the current year (Clock::now()) and a local service version.
    Q_INVOKABLE QString copyRightFor(const QString &localServiceVersion) const;
    // The rights notice with the year, " - v" and the version, " (Lh<local>)" when the local
    // version is known, then a space, a line break and the maker's credit.
    static QString copyRightText(int year, const QString &appVersion, const QString &localServiceVersion);
};
