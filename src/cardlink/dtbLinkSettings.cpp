/*
 * Builds the card link's settings once per process: load() lays environment variables over
 * built-in values, and instance() runs it on first use, then hands out the same changeable object.
 * A variable changed after that first call is not seen through instance(). Fields load() does not
 * set, such as requestTimeoutMs, keep their initialisers from the header.
 */
#include "dtbLinkSettings.h"

#include <QCoreApplication>
#include <QHostAddress>

namespace {
// A variable set to empty text counts as unset, so a setting cannot be blanked from the
// environment.
QString fromEnv(const char *name, const QString &fallback)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? fallback : QString::fromUtf8(value);
}
// Text that is not a number, zero and negative values all give the fallback: with a fallback of
// 15000, "0" and "abc" both leave 15000.
int intFromEnv(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}
// Whether a host setting ("host" or "host:port") names this machine.
bool onThisMachine(const QString &host)
{
    const QString name = host.section(QLatin1Char(':'), 0, 0);
    return name == QLatin1String("localhost") || QHostAddress(name).isLoopback();
}
} // namespace

DtbLinkSettings &DtbLinkSettings::instance()
{
    static DtbLinkSettings settings = load();
    return settings;
}

DtbLinkSettings DtbLinkSettings::load()
{
    DtbLinkSettings s;
    // Example values only: they keep the link working against a test backend.
    s.productionHost = fromEnv("VURN_DTB_PRODUCTION_HOST", QStringLiteral("dtblink.example.mn"));
    s.stagingHost = fromEnv("VURN_DTB_STAGING_HOST", QStringLiteral("dtblink-staging.example.mn"));
    s.clientId = fromEnv("VURN_DTB_CLIENT_ID", QStringLiteral("ELFF956IkQ3cGGhcs11zpKYgQF83YJRCP42ByTGY"));
    s.clientSecret = fromEnv("VURN_DTB_CLIENT_SECRET",
                             QStringLiteral("am87CJ5EMi6w4Iu5I1UYByXlpncCMQOPb0VswcS5Wz6yRNe8xEJuSncq0YHWBiIp"
                                            "9deOj5X4LzDGzeM7hmJibvkemuPlQuqvXseImZQfAFpTeXqBqjmDiI9NMysNyVi5"));
    s.salt = fromEnv("VURN_DTB_SALT", QStringLiteral("PZzbXI2dyml5P04s+E1JyiS5GRAy"));
    // Read at this moment, so the application has to set its version before the first instance()
    // call.
    s.appVersion = QCoreApplication::applicationVersion();
    s.buildNumber = fromEnv("VURN_DTB_BUILD_NUMBER", QStringLiteral("1"));
    // Plain HTTP only to a processor on this machine (the demo's); card data never crosses a
    // network in the clear.
    if (qgetenv("VURN_DTB_SCHEME") == "http" && onThisMachine(s.productionHost) && onThisMachine(s.stagingHost))
        s.scheme = QStringLiteral("http");
    s.readerSocketName = fromEnv("VURN_DTB_READER_SOCKET", s.readerSocketName);
    s.readerAnswerTimeoutMs = intFromEnv("VURN_DTB_READER_TIMEOUT_MS", s.readerAnswerTimeoutMs);
    s.cardReadTimeoutMs = intFromEnv("VURN_DTB_CARD_READ_TIMEOUT_MS", s.cardReadTimeoutMs);
    s.pinEntryTimeoutMs = intFromEnv("VURN_DTB_PIN_TIMEOUT_MS", s.pinEntryTimeoutMs);
    s.terminalSaleTimeoutMs = intFromEnv("VURN_DTB_TERMINAL_TIMEOUT_MS", s.terminalSaleTimeoutMs);
    return s;
}
