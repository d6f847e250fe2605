#include "appSettings.h"

#include "folders.h"
#include "logging.h"

#include <QFile>
#include <QSettings>

namespace {
struct Field {
    const char *key;
    const char *env;
    QString AppSettings::*text = nullptr;
    int AppSettings::*number = nullptr;
};

const Field fields[] = {
    {"baseUrl", "VURN_BASE_URL", &AppSettings::baseUrl},
    {"hubUrl", "VURN_HUB_URL", &AppSettings::hubUrl},
    {"webMenuUrl", "VURN_WEB_MENU_URL", &AppSettings::webMenuUrl},
    {"updateRepoUrl", "VURN_UPDATE_URL", &AppSettings::updateRepoUrl},
    {"audioBaseUrl", "VURN_AUDIO_URL", &AppSettings::audioBaseUrl},
    {"inventoryUrl", "VURN_INVENTORY_URL", &AppSettings::inventoryUrl},
    {"inventorySalesUrl", "VURN_INVENTORY_SALES_URL", &AppSettings::inventorySalesUrl},
    {"mapSearchUrl", "VURN_MAP_SEARCH_URL", &AppSettings::mapSearchUrl},
    {"mapTileUrl", "VURN_MAP_TILE_URL", &AppSettings::mapTileUrl},
    {"mapAttribution", "VURN_MAP_ATTRIBUTION", &AppSettings::mapAttribution},
    {"googlePlayUrl", "VURN_GOOGLE_PLAY_URL", &AppSettings::googlePlayUrl},
    {"appStoreUrl", "VURN_APP_STORE_URL", &AppSettings::appStoreUrl},
    {"fixedPayLink", "VURN_FIXED_PAY_LINK", &AppSettings::fixedPayLink},
    {"supportMail", "VURN_SUPPORT_MAIL", &AppSettings::supportMail},
    {"webSiteUrl", "VURN_WEB_SITE_URL", &AppSettings::webSiteUrl},
    {"facebookUrl", "VURN_FACEBOOK_URL", &AppSettings::facebookUrl},
    {"instagramUrl", "VURN_INSTAGRAM_URL", &AppSettings::instagramUrl},
    {"viberUrl", "VURN_VIBER_URL", &AppSettings::viberUrl},
    {"googleClientId", "VURN_GOOGLE_CLIENT_ID", &AppSettings::googleClientId},
    {"googleAuthUrl", "VURN_GOOGLE_AUTH_URL", &AppSettings::googleAuthUrl},
    {"googleTokenUrl", "VURN_GOOGLE_TOKEN_URL", &AppSettings::googleTokenUrl},
    {"driveApiUrl", "VURN_DRIVE_API_URL", &AppSettings::driveApiUrl},
    {"driveContentUrl", "VURN_DRIVE_CONTENT_URL", &AppSettings::driveContentUrl},
    {"localServicePort", "VURN_LOCAL_SERVICE_PORT", nullptr, &AppSettings::localServicePort},
    {"localServiceProgram", "VURN_LOCAL_SERVICE_PROGRAM", &AppSettings::localServiceProgram},
    {"storageKey", "VURN_STORAGE_KEY", &AppSettings::storageKey},
    {"storageIv", "VURN_STORAGE_IV", &AppSettings::storageIv},
    {"passwordKey", "VURN_PASSWORD_KEY", &AppSettings::passwordKey},
    {"newRolePin", "VURN_NEW_ROLE_PIN", &AppSettings::newRolePin},
    {"itemReturnCode", "VURN_ITEM_RETURN_CODE", &AppSettings::itemReturnCode},
    {"connectTimeoutMs", "VURN_CONNECT_TIMEOUT_MS", nullptr, &AppSettings::connectTimeoutMs},
    {"receiveTimeoutMs", "VURN_RECEIVE_TIMEOUT_MS", nullptr, &AppSettings::receiveTimeoutMs},
    {"readerAnswerTimeoutMs", "VURN_READER_ANSWER_TIMEOUT_MS", nullptr, &AppSettings::readerAnswerTimeoutMs},
    {"hubMessageLimitBytes", "VURN_HUB_MESSAGE_LIMIT", nullptr, &AppSettings::hubMessageLimitBytes},
    {"callDeadlineMs", "VURN_CALL_DEADLINE_MS", nullptr, &AppSettings::callDeadlineMs},
    {"updateDeadlineMs", "VURN_UPDATE_DEADLINE_MS", nullptr, &AppSettings::updateDeadlineMs},
    {"maxReplyBytes", "VURN_MAX_REPLY_BYTES", nullptr, &AppSettings::maxReplyBytes},
    {"maxGrantReplyBytes", "VURN_MAX_GRANT_REPLY_BYTES", nullptr, &AppSettings::maxGrantReplyBytes},
    {"maxPictureBytes", "VURN_MAX_PICTURE_BYTES", nullptr, &AppSettings::maxPictureBytes},
    {"maxSoundBytes", "VURN_MAX_SOUND_BYTES", nullptr, &AppSettings::maxSoundBytes},
    {"soundDeadlineMs", "VURN_SOUND_DEADLINE_MS", nullptr, &AppSettings::soundDeadlineMs},
    {"maxUpdateBytes", "VURN_MAX_UPDATE_BYTES", nullptr, &AppSettings::maxUpdateBytes},
    {"localServiceMaxReplyBytes", "VURN_LOCAL_SERVICE_MAX_REPLY_BYTES", nullptr, &AppSettings::localServiceMaxReplyBytes},
    {"localServiceTerminalTimeoutMs", "VURN_LOCAL_SERVICE_TERMINAL_TIMEOUT_MS", nullptr, &AppSettings::localServiceTerminalTimeoutMs},
    {"printerTestAddress", "VURN_PRINTER_TEST_ADDRESS", &AppSettings::printerTestAddress},
    {"networkPrinterTimeoutMs", "VURN_NETWORK_PRINTER_TIMEOUT_MS", nullptr, &AppSettings::networkPrinterTimeoutMs},
    {"receiptFooterCredit", "VURN_RECEIPT_FOOTER_CREDIT", &AppSettings::receiptFooterCredit},
};

void assign(AppSettings &s, const Field &f, const QString &value)
{
    if (f.text) {
        s.*(f.text) = value;
    } else {
        bool ok = false;
        const int n = value.toInt(&ok);
        if (ok)
            s.*(f.number) = n;
        else
            qCWarning(lcSettings) << "setting" << f.key << "is not a number; keeping" << s.*(f.number);
    }
}
} // namespace

void AppSettings::readFile(const QString &path)
{
    if (!QFile::exists(path))
        return;
    QSettings file(path, QSettings::IniFormat);
    for (const Field &f : fields) {
        const QVariant v = file.value(QLatin1String(f.key));
        if (v.isValid())
            assign(*this, f, v.toString());
    }
}

void AppSettings::readEnvironment()
{
    for (const Field &f : fields) {
        if (qEnvironmentVariableIsSet(f.env))
            assign(*this, f, qEnvironmentVariable(f.env));
    }
}

AppSettings AppSettings::load()
{
    AppSettings s;
    const QString file = qEnvironmentVariableIsSet("VURN_CONFIG")
        ? qEnvironmentVariable("VURN_CONFIG")
        : Folders::appSupport() + QStringLiteral("/vurn.conf");
    s.readFile(file);
    s.readEnvironment();
    // Paths are appended to the base addresses as they stand.
    for (QString *base : {&s.baseUrl, &s.hubUrl, &s.inventoryUrl, &s.inventorySalesUrl, &s.driveApiUrl, &s.driveContentUrl}) {
        if (!base->isEmpty() && !base->endsWith(QLatin1Char('/')))
            base->append(QLatin1Char('/'));
    }
    return s;
}

AppSettings &AppSettings::instance()
{
    static AppSettings s = load();
    return s;
}
