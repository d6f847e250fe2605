#pragma once

#include <QString>

// The settings of the card processor integration, issued with the terminal application. Read
// once from the built-in example values and then from the environment; installations set their
// own. Tests change the instance directly.
struct DtbLinkSettings
{
    // The processor's backend hosts ("host" or "host:port"); the stored environment flag picks
    // one.                                                      environment
    QString productionHost;                                   // VURN_DTB_PRODUCTION_HOST
    QString stagingHost;                                      // VURN_DTB_STAGING_HOST
    // The credentials of the terminal application's token grant; the client id is also the
    // passphrase of the link's cipher.
    QString clientId;                                         // VURN_DTB_CLIENT_ID
    QString clientSecret;                                     // VURN_DTB_CLIENT_SECRET
    // The cipher's salt: a fixed 28-character text taken as its UTF-8 bytes.
    QString salt;                                             // VURN_DTB_SALT
    // "https" for the processor; tests talk plain HTTP to a fake on 127.0.0.1.
    QString scheme = QStringLiteral("https");
    // The application's version and build number as the processor headers carry them.
    QString appVersion;                                       // application version
    QString buildNumber;                                      // VURN_DTB_BUILD_NUMBER
    // A processor request gives up after requestTimeoutMs, the token grant after
    // tokenTimeoutMs; a reply body larger than maxReplyBytes is refused.
    int requestTimeoutMs = 20000;
    int tokenTimeoutMs = 10000;
    qint64 maxReplyBytes = 1024 * 1024;

    static DtbLinkSettings &instance();
    // The built-in values with the environment's overrides.
    static DtbLinkSettings load();
};
