/*
 * Fills an AppSettings from an INI file and then from environment variables, both driven by one
 * table that ties a key and a variable name to a struct member. Either pass hands its raw text to
 * assign, which stores texts as they come and checks numbers against the table's range. load runs
 * the file pass first, so a variable beats the file, and then closes the base addresses with a
 * slash. instance keeps the first load for the whole process, so later edits of the file or the
 * environment do not reach it.
 */
#include "appSettings.h"

#include "folders.h"
#include "logging.h"

#include <QFile>
#include <QSettings>

namespace {
// One setting. Exactly one of text and number is set, and assign chooses its branch by text; a row
// with neither would make it use a null member pointer.
struct Field {
    const char *key;
    const char *env;
    // Rows fill these members by position, so a number's row writes nullptr here before naming its
    // int member and range.
    QString AppSettings::*text = nullptr;
    int AppSettings::*number = nullptr;
    // The values a number may take, both ends included. The least is above 0: no time-out,
    // deadline or size is ever turned off.
    int least = 0;
    // A number's row without a range would keep 0 to 0, and assign would then refuse every value
    // but 0.
    int most = 0;
};

constexpr int kib = 1024;
constexpr int mib = 1024 * 1024;
// 1,073,741,824 still fits in an int, but twice that does not, so no size limit in the table can
// go to 2 * gib.
constexpr int gib = 1024 * 1024 * 1024;
// Times are counted in milliseconds; the longest, 24 * hour, is 86,400,000 and fits in an int.
constexpr int second = 1000;
constexpr int minute = 60 * second;
constexpr int hour = 60 * minute;

// A new member of AppSettings needs a row here, or neither the file nor the environment can set
// it.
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
    {"localServicePort", "VURN_LOCAL_SERVICE_PORT", nullptr, &AppSettings::localServicePort, 1, 65535},
    {"localServiceProgram", "VURN_LOCAL_SERVICE_PROGRAM", &AppSettings::localServiceProgram},
    {"storageKey", "VURN_STORAGE_KEY", &AppSettings::storageKey},
    {"storageIv", "VURN_STORAGE_IV", &AppSettings::storageIv},
    {"passwordKey", "VURN_PASSWORD_KEY", &AppSettings::passwordKey},
    {"newRolePin", "VURN_NEW_ROLE_PIN", &AppSettings::newRolePin},
    {"itemReturnCode", "VURN_ITEM_RETURN_CODE", &AppSettings::itemReturnCode},
    {"connectTimeoutMs", "VURN_CONNECT_TIMEOUT_MS", nullptr, &AppSettings::connectTimeoutMs, second, 10 * minute},
    {"receiveTimeoutMs", "VURN_RECEIVE_TIMEOUT_MS", nullptr, &AppSettings::receiveTimeoutMs, second, 10 * minute},
    {"readerAnswerTimeoutMs", "VURN_READER_ANSWER_TIMEOUT_MS", nullptr, &AppSettings::readerAnswerTimeoutMs, 100, minute},
    {"hubMessageLimitBytes", "VURN_HUB_MESSAGE_LIMIT", nullptr, &AppSettings::hubMessageLimitBytes, 64 * kib, gib},
    {"callDeadlineMs", "VURN_CALL_DEADLINE_MS", nullptr, &AppSettings::callDeadlineMs, second, hour},
    {"updateDeadlineMs", "VURN_UPDATE_DEADLINE_MS", nullptr, &AppSettings::updateDeadlineMs, 10 * second, 24 * hour},
    {"maxReplyBytes", "VURN_MAX_REPLY_BYTES", nullptr, &AppSettings::maxReplyBytes, 64 * kib, gib},
    {"maxGrantReplyBytes", "VURN_MAX_GRANT_REPLY_BYTES", nullptr, &AppSettings::maxGrantReplyBytes, 16 * kib, 64 * mib},
    {"maxPictureBytes", "VURN_MAX_PICTURE_BYTES", nullptr, &AppSettings::maxPictureBytes, 64 * kib, gib},
    {"maxSoundBytes", "VURN_MAX_SOUND_BYTES", nullptr, &AppSettings::maxSoundBytes, 64 * kib, 64 * mib},
    {"soundDeadlineMs", "VURN_SOUND_DEADLINE_MS", nullptr, &AppSettings::soundDeadlineMs, 500, minute},
    {"maxUpdateBytes", "VURN_MAX_UPDATE_BYTES", nullptr, &AppSettings::maxUpdateBytes, mib, gib},
    {"localServiceMaxReplyBytes", "VURN_LOCAL_SERVICE_MAX_REPLY_BYTES", nullptr, &AppSettings::localServiceMaxReplyBytes, 16 * kib, 64 * mib},
    {"localServiceTerminalTimeoutMs", "VURN_LOCAL_SERVICE_TERMINAL_TIMEOUT_MS", nullptr, &AppSettings::localServiceTerminalTimeoutMs, 10 * second, 30 * minute},
    {"printerTestAddress", "VURN_PRINTER_TEST_ADDRESS", &AppSettings::printerTestAddress},
    {"networkPrinterTimeoutMs", "VURN_NETWORK_PRINTER_TIMEOUT_MS", nullptr, &AppSettings::networkPrinterTimeoutMs, 500, minute},
    {"receiptFooterCredit", "VURN_RECEIPT_FOOTER_CREDIT", &AppSettings::receiptFooterCredit},
};

// A number out of its range, or no number at all, is not taken: the setting falls back to its
// default, and the log says so.
void assign(AppSettings &s, const Field &f, const QString &value)
{
    // Text is neither trimmed nor checked, so a value that is present but empty replaces a default
    // with an empty string.
    if (f.text) {
        s.*(f.text) = value;
        return;
    }
    // The default is read from a fresh AppSettings, so the header stays the one place that states
    // it.
    const int fallback = AppSettings().*(f.number);
    bool ok = false;
    // Parsed as 64 bits so that 3000000000 is reported as out of range, not as something other
    // than a number. "30s" and "2.5" fail the parse.
    const qint64 n = value.trimmed().toLongLong(&ok);
    if (ok && n >= f.least && n <= f.most) {
        s.*(f.number) = int(n);
        return;
    }
    const QString why = ok ? QStringLiteral("is %1, outside %2 to %3").arg(n).arg(f.least).arg(f.most)
                           : QStringLiteral("is not a whole number (\"%1\")").arg(value.left(40));
    qCWarning(lcSettings).noquote() << QStringLiteral("The setting %1 (%2) %3; its default %4 holds.")
                                           .arg(QLatin1String(f.key), QLatin1String(f.env), why)
                                           .arg(fallback);
    // This also undoes a good number from an earlier pass: with connectTimeoutMs 5000 in the file
    // and "abc" in the environment, the result is 60000, not 5000.
    s.*(f.number) = fallback;
}
} // namespace

void AppSettings::readFile(const QString &path)
{
    // A missing file is no error; the values stay as they were.
    if (!QFile::exists(path))
        return;
    // The keys have no group, so they belong under [General] or above the first section header.
    QSettings file(path, QSettings::IniFormat);
    for (const Field &f : fields) {
        // QSettings splits an unquoted value at its commas into a list, so a text with a comma
        // needs double quotes in the file to arrive whole.
        const QVariant v = file.value(QLatin1String(f.key));
        if (v.isValid())
            assign(*this, f, v.toString());
    }
}

void AppSettings::readEnvironment()
{
    for (const Field &f : fields) {
        // Tests for set, not for filled: an empty variable clears a text, and sends a number back
        // to its default with a warning.
        if (qEnvironmentVariableIsSet(f.env))
            assign(*this, f, qEnvironmentVariable(f.env));
    }
}

AppSettings AppSettings::load()
{
    AppSettings s;
    // VURN_CONFIG replaces the support folder's file and does not add to it; if it names a missing
    // file, no file is read at all.
    const QString file = qEnvironmentVariableIsSet("VURN_CONFIG")
        ? qEnvironmentVariable("VURN_CONFIG")
        : Folders::appSupport() + QStringLiteral("/vurn.conf");
    s.readFile(file);
    s.readEnvironment();
    // Paths are appended to the base addresses as they stand.
    for (QString *base : {&s.baseUrl, &s.hubUrl, &s.inventoryUrl, &s.inventorySalesUrl, &s.driveApiUrl, &s.driveContentUrl}) {
        // Runs after both passes, so it covers addresses from either source. An empty address
        // stays empty, because inventorySalesUrl uses that to mean baseUrl.
        if (!base->isEmpty() && !base->endsWith(QLatin1Char('/')))
            base->append(QLatin1Char('/'));
    }
    return s;
}

AppSettings &AppSettings::instance()
{
    // Built once, at the first call. Callers share this one object by reference, so a change made
    // through it is seen by all of them.
    static AppSettings s = load();
    return s;
}
