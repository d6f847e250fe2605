/*
 * Reads the service's version list and acts on it: some entries carry settings for the shared
 * state, and the entry for this program may start an update. checkForUpdate fetches through
 * requestList, whose reader hands the array to readEach, which calls fromJson entry by entry. The
 * settings are stored before the versions are compared, so they arrive even when no update is due.
 */
#include "appVersion.h"

#include "converters.h"
#include "dialogs.h"
#include "jsonReader.h"
#include "lang.h"
#include "recordCall.h"
#include "request.h"
#include "update.h"
#include "utils.h"

#include <QLoggingCategory>

#ifndef VURN_APP_VERSION
#error "VURN_APP_VERSION is set by the build"
#endif

Q_LOGGING_CATEGORY(lcAppVersion, "vurn.model.version")

std::optional<AppVersion> AppVersion::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("AppVersion"));
    AppVersion v;
    v.platform = r.text(QStringLiteral("platform"));
    v.version = r.text(QStringLiteral("version"));
    r.maybeText(QStringLiteral("trackViewUrl"));
    v.force = r.boolean(QStringLiteral("force"));
    if (!r.report(error))
        return std::nullopt;
    return v;
}

QList<AppVersion> AppVersion::readEach(const QJsonArray &rows)
{
    QList<AppVersion> out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).isObject()) {
            qCWarning(lcAppVersion) << "version list entry" << i << "skipped: not an object";
            continue;
        }
        // Declared inside the loop so that the reason from one entry cannot turn up in the warning
        // for another.
        QString why;
        std::optional<AppVersion> entry = fromJson(rows.at(i).toObject(), &why);
        if (!entry) {
            qCWarning(lcAppVersion) << "version list entry" << i << "skipped:" << why;
            continue;
        }
        out.append(std::move(*entry));
    }
    return out;
}

bool AppVersion::isCurrent() const
{
    return platform.toLower() == QLatin1String("windows");
}

QString AppVersion::programVersion()
{
    return QStringLiteral(VURN_APP_VERSION);
}

QCoro::Task<MyResult> AppVersion::request()
{
    return Utils::request(myUrl(QStringLiteral("version")));
}

QCoro::Task<Result<QList<AppVersion>>> AppVersion::requestList()
{
    // Entry by entry: one unreadable entry is skipped, the others still count.
    const auto read = [](const MyResult &result, QString *error) -> std::optional<QList<AppVersion>> {
        // Data of another type fails the whole read, while an empty array reads as an empty list.
        if (!result.data.isArray()) {
            if (error)
                *error = QStringLiteral("the data is not an array");
            return std::nullopt;
        }
        return readEach(result.data.toArray());
    };
    return Utils::requestRecord<QList<AppVersion>>(myUrl(QStringLiteral("version")), {}, read);
}

QCoro::Task<> AppVersion::checkForUpdate(Update::StopLocalService stopLocalService)
{
    const Result<QList<AppVersion>> list = co_await requestList();
    if (!list) {
        if (list.kind() == FailureKind::unreadableReply)
            qCWarning(lcAppVersion) << "the version list could not be read:" << list.message();
        co_return;
    }

    std::optional<AppVersion> current;
    std::optional<QString> phone;
    std::optional<QString> drive;
    for (const AppVersion &entry : list.value()) {
        const QString platform = entry.platform.toLower();
        // The first entry of each kind wins. With "windows" 1.2 followed by "Windows" 1.3, current
        // stays at 1.2: the second entry falls through to the other two tests, matches neither and
        // is dropped.
        if (!current && entry.isCurrent())
            current = entry;
        else if (!phone && platform == QLatin1String("phone"))
            phone = entry.version;
        else if (!drive && platform == QLatin1String("drive"))
            drive = entry.version;
    }
    if (phone)
        Utils::state().setSupportPhone(*phone);
    if (drive)
        Utils::state().setDriveFolderId(*drive);

    // The versions are compared as text, not by order: a program at 1.10 goes on for 1.9 and for
    // 1.10.0 alike, and stops only at exactly 1.10.
    if (!current || current->version == programVersion())
        co_return;
    const QString version = current->version;
    // The version text goes into an address and a command: anything but digits and dots is refused.
    if (!Update::isSafeVersion(version)) {
        co_await Update::refuse(version);
        co_return;
    }
    // A forced entry returns before the question is built. Only one of the two update calls can
    // run, so each may move stopLocalService away.
    if (current->force) {
        co_await Update::update(version, std::move(stopLocalService));
        co_return;
    }
    YesNoDialogOptions options;
    options.note = Lang::get(QStringLiteral("new_version_info"));
    options.yesBtnTitle = Lang::get(QStringLiteral("update"));
    options.noBtnTitle = Lang::get(QStringLiteral("no"));
    // Any answer but yes ends the check. Nothing here records the refusal, so a later check that
    // finds the same entry asks again.
    const DialogAnswer answer = co_await Dialogs::instance().showYesNo(options);
    if (answer == DialogAnswer::yes)
        co_await Update::update(version, std::move(stopLocalService));
}
