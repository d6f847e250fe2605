#pragma once

#include <QString>

// Every address and deployment value of an installation, in one place.
//
// Values come from, in rising order of precedence: the defaults below, the INI file named by
// the environment variable VURN_CONFIG (or "vurn.conf" in the application's support folder),
// and environment variables (VURN_BASE_URL, ...). The keys of the file are the field names.
// Every number has a range (the README's settings table; none reaches 0, so no time-out,
// deadline or size limit can be turned off): a value out of it, or one that is no whole number,
// leaves the setting at its default, and the log names the setting.
struct AppSettings
{
    QString baseUrl;               // main REST service, ends with "/"         VURN_BASE_URL
    QString hubUrl;                // SignalR hub server, ends with "/"        VURN_HUB_URL
    QString webMenuUrl;            // web menu whose QR codes carry tables      VURN_WEB_MENU_URL
    QString updateRepoUrl;         // where "app-<version>.zip" is downloaded   VURN_UPDATE_URL
    QString audioBaseUrl;          // kitchen call-out audio files              VURN_AUDIO_URL
    QString inventoryUrl;          // inventory REST service, ends with "/"     VURN_INVENTORY_URL
    // The main service's base address for the inventory's issue of sales from stock
    // ("invoice/products"); empty: baseUrl. Ends with "/".                 VURN_INVENTORY_SALES_URL
    QString inventorySalesUrl;
    QString mapSearchUrl = QStringLiteral("https://www.google.com/"); // VURN_MAP_SEARCH_URL
    // The map's raster tiles: {z}, {x} and {y} are replaced by the tile's zoom and numbers.
    QString mapTileUrl = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"); // VURN_MAP_TILE_URL
    // The credit the map shows for its tiles.                                  VURN_MAP_ATTRIBUTION
    QString mapAttribution = QStringLiteral("© OpenStreetMap contributors");
    // The companion app's pages in the two stores (the pairing screen's badges).
    QString googlePlayUrl = QStringLiteral("https://play.google.com/store/apps/details?id=mn.vurn.app"); // VURN_GOOGLE_PLAY_URL
    QString appStoreUrl = QStringLiteral("https://apps.apple.com/app/vurn/id0000000000");              // VURN_APP_STORE_URL
    // The one fixed deep link the payment screen opens for payment type 19.  VURN_FIXED_PAY_LINK
    QString fixedPayLink = QStringLiteral("pass://vurn.mn/order/0f3c9a5e7b2d4c618e09a4b7d2c5f813");
    // The contact page: the support mail, the web site (its host name is what the page shows)
    // and the company's Facebook page, Instagram account and Viber group invitation.
    QString supportMail = QStringLiteral("info@vurn.mn");                         // VURN_SUPPORT_MAIL
    QString webSiteUrl = QStringLiteral("https://vurn.mn");                        // VURN_WEB_SITE_URL
    QString facebookUrl = QStringLiteral("https://www.facebook.com/vurn.mn");      // VURN_FACEBOOK_URL
    QString instagramUrl = QStringLiteral("https://www.instagram.com/vurn.mn");    // VURN_INSTAGRAM_URL
    QString viberUrl = QStringLiteral("https://invite.viber.com/?g2=AQBvurnMN");   // VURN_VIBER_URL
    // The Drive picture gallery: the installed-app client id of the Google sign-in (no secret),
    // its authorisation and token addresses, the Drive v3 API endpoint and the Drive content
    // address (both end with "/").
    QString googleClientId;                                                          // VURN_GOOGLE_CLIENT_ID
    QString googleAuthUrl = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"); // VURN_GOOGLE_AUTH_URL
    QString googleTokenUrl = QStringLiteral("https://oauth2.googleapis.com/token");   // VURN_GOOGLE_TOKEN_URL
    QString driveApiUrl = QStringLiteral("https://www.googleapis.com/");             // VURN_DRIVE_API_URL
    QString driveContentUrl = QStringLiteral("https://drive.google.com/");           // VURN_DRIVE_CONTENT_URL
    int localServicePort = 8888;   // the local service program on loopback   VURN_LOCAL_SERVICE_PORT
    // The local service program's executable, an absolute path; empty: "service/Vurn.Local.Client"
    // (".exe" on Windows) under the working folder.                          VURN_LOCAL_SERVICE_PROGRAM
    QString localServiceProgram;

    // Local ciphers: 32- and 16-character texts (member file), 16-character text (password).
    QString storageKey = QStringLiteral("purple otters swim under bridges"); // VURN_STORAGE_KEY
    QString storageIv = QStringLiteral("tidy lamp carrot");                  // VURN_STORAGE_IV
    QString passwordKey = QStringLiteral("Rk7vTm2XwQ9pLs4B");                 // VURN_PASSWORD_KEY
    // The PIN a new device role is given until an administrator sets its own.  VURN_NEW_ROLE_PIN
    QString newRolePin = QStringLiteral("3691");
    // The four-digit code a manager types to return a line of an order.  VURN_ITEM_RETURN_CODE
    QString itemReturnCode = QStringLiteral("0000");

    // Request road time-outs in milliseconds.
    int connectTimeoutMs = 60000;  // VURN_CONNECT_TIMEOUT_MS
    int receiveTimeoutMs = 30000;  // VURN_RECEIVE_TIMEOUT_MS
    // The whole call, however steadily the reply arrives; then it fails like a time-out.
    int callDeadlineMs = 120000;   // VURN_CALL_DEADLINE_MS
    int updateDeadlineMs = 1800000; // the update archive's download   VURN_UPDATE_DEADLINE_MS

    // Reply size limits in bytes, per peer: a larger reply is stopped and the call fails.
    int maxReplyBytes = 32 * 1024 * 1024;     // main service       VURN_MAX_REPLY_BYTES
    int maxGrantReplyBytes = 1024 * 1024;     // grant, remote log  VURN_MAX_GRANT_REPLY_BYTES
    int maxPictureBytes = 16 * 1024 * 1024;   // picture download   VURN_MAX_PICTURE_BYTES
    // A kitchen sound (a call-out word is a few hundred kilobytes).    VURN_MAX_SOUND_BYTES
    int maxSoundBytes = 2 * 1024 * 1024;
    // The whole fetch of a kitchen sound: a call-out heard later is worth nothing.
    int soundDeadlineMs = 5000;   // VURN_SOUND_DEADLINE_MS
    int maxUpdateBytes = 512 * 1024 * 1024;   // update archive     VURN_MAX_UPDATE_BYTES
    int localServiceMaxReplyBytes = 1024 * 1024; // local service  VURN_LOCAL_SERVICE_MAX_REPLY_BYTES
    // A card purchase or settlement on the local service program waits for the terminal (and
    // the customer): its silence and whole-call limit.   VURN_LOCAL_SERVICE_TERMINAL_TIMEOUT_MS
    int localServiceTerminalTimeoutMs = 300000;

    // How long the card reader's answer to "connected?" is awaited; no answer in time counts
    // as not connected.                                      VURN_READER_ANSWER_TIMEOUT_MS
    int readerAnswerTimeoutMs = 3000;

    // The largest hub message, and the most text waiting for a record separator, in bytes:
    // past it the hub connection ends with an error (HubConnection::setMessageLimit). As large
    // as the main service's replies: a busy kitchen's push of its paid orders is several MiB.
    int hubMessageLimitBytes = 32 * 1024 * 1024; // VURN_HUB_MESSAGE_LIMIT

    // The printer test page: the network printer's address it starts with (a private LAN
    // address), how long a network printer's connection and writes are awaited, and the credit
    // line under its sample PDF receipts.
    QString printerTestAddress = QStringLiteral("192.168.1.100"); // VURN_PRINTER_TEST_ADDRESS
    int networkPrinterTimeoutMs = 5000;                           // VURN_NETWORK_PRINTER_TIMEOUT_MS
    QString receiptFooterCredit = QStringLiteral("Vurn - vurn.mn"); // VURN_RECEIPT_FOOTER_CREDIT

    // The process-wide settings, loaded at the first use.
    static AppSettings &instance();
    // Loads from the file and the environment over the defaults.
    static AppSettings load();
    // Reads the values of an INI file over these.
    void readFile(const QString &path);
    void readEnvironment();
};
