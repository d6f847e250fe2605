#pragma once

#include <QString>
#include <QUrl>

// Turns a route into its page: the shell's own screens, then each area's resolver in turn. The
// root navigator and the home shell both open pages through it, so a screen has one address.
namespace ShellScreens {
// The shell's own views.
inline const QString noInternetRoute = QStringLiteral("NoInternet");
inline const QString splashRoute = QStringLiteral("SplashWidget");
// The page of a route, or an empty address when no area knows it.
QUrl pageOf(const QString &route);
} // namespace ShellScreens
