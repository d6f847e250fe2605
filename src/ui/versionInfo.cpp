/*
 * Builds the footer's notice from the year, the version compiled into the program and the local
 * service's version. QML and C++ share one object, because create hands each engine what instance
 * made.
 */
#include "versionInfo.h"

#include "clock.h"

#include <QQmlEngine>

#ifndef VURN_APP_VERSION
#error "VURN_APP_VERSION is set by the build"
#endif

VersionInfo::VersionInfo(QObject *parent)
    : QObject(parent)
{
}

VersionInfo *VersionInfo::instance()
{
    static VersionInfo *object = [] {
        auto *o = new VersionInfo(nullptr);
        // Without this the engine would own the object that create returns and delete it with
        // itself, while instance still hands it out.
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return object;
}

VersionInfo *VersionInfo::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

QString VersionInfo::appVersion()
{
    return QStringLiteral(VURN_APP_VERSION);
}

QString VersionInfo::copyRightFor(const QString &localServiceVersion) const
{
    return copyRightText(Clock::now().date().year(), appVersion(), localServiceVersion);
}

// Takes the year as an argument, so the text depends on no clock.
QString VersionInfo::copyRightText(int year, const QString &appVersion, const QString &localServiceVersion)
{
    QString text = QStringLiteral("© %1 Vurn. All rights reserved").arg(year);
    text += QStringLiteral(" - v") + appVersion + QLatin1Char(' ');
    if (!localServiceVersion.isEmpty())
        text += QStringLiteral(" (Lh") + localServiceVersion + QLatin1Char(')');
    text += QStringLiteral(" \nMade by Vurn LLC");
    return text;
}
