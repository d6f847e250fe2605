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
    // "https" for the processor; tests talk plain HTTP to a fake on 127.0.0.1. "http" is taken
    // from the environment only when both hosts are on this machine (the demo's processor).
    QString scheme = QStringLiteral("https");                 // VURN_DTB_SCHEME
    // The application's version and build number as the processor headers carry them.
    QString appVersion;                                       // application version
    QString buildNumber;                                      // VURN_DTB_BUILD_NUMBER
    // A processor request gives up after requestTimeoutMs, the token grant after
    // tokenTimeoutMs; a reply body larger than maxReplyBytes is refused.
    int requestTimeoutMs = 20000;
    int tokenTimeoutMs = 10000;
    qint64 maxReplyBytes = 1024 * 1024;

    // The card-reader plug-in: the local socket it listens on (one JSON object a line each
    // way), and how long a command waits for its answer: a card read waits for the customer,
    // the other reader and terminal commands for the plug-in alone.
    QString readerSocketName = QStringLiteral("vurn-card-reader");   // VURN_DTB_READER_SOCKET
    int readerAnswerTimeoutMs = 15000;                                // VURN_DTB_READER_TIMEOUT_MS
    int cardReadTimeoutMs = 90000;                                    // VURN_DTB_CARD_READ_TIMEOUT_MS
    // The pause before the second card read that follows a reader error.
    int cardReadRetryDelayMs = 1000;
    // How long the PIN pad waits for the customer before the sale ends without a PIN.
    int pinEntryTimeoutMs = 120000;                                   // VURN_DTB_PIN_TIMEOUT_MS
    // How long a sale on the Android payment terminal may take.
    int terminalSaleTimeoutMs = 180000;                               // VURN_DTB_TERMINAL_TIMEOUT_MS

    static DtbLinkSettings &instance();
    // The built-in values with the environment's overrides.
    static DtbLinkSettings load();
};
