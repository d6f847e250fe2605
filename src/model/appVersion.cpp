#include "appVersion.h"

#include "converters.h"
#include "dialogs.h"
#include "jsonReader.h"
#include "lang.h"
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

QCoro::Task<> AppVersion::checkForUpdate(Update::StopLocalService stopLocalService)
{
    const MyResult result = co_await request();
    if (!result.status)
        co_return;
    QString error;
    const std::optional<QList<AppVersion>> list = dataToAppVersions(result, &error);
    if (!list) {
        qCWarning(lcAppVersion) << "the version list could not be read:" << error;
        co_return;
    }

    std::optional<AppVersion> current;
    std::optional<QString> phone;
    std::optional<QString> drive;
    for (const AppVersion &entry : *list) {
        const QString platform = entry.platform.toLower();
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

    if (!current || current->version == programVersion())
        co_return;
    const QString version = current->version;
    // The version text goes into an address and a command: anything but digits and dots is refused.
    if (!Update::isSafeVersion(version)) {
        co_await Update::refuse(version);
        co_return;
    }
    if (current->force) {
        co_await Update::update(version, std::move(stopLocalService));
        co_return;
    }
    YesNoDialogOptions options;
    options.note = Lang::get(QStringLiteral("new_version_info"));
    options.yesBtnTitle = Lang::get(QStringLiteral("update"));
    options.noBtnTitle = Lang::get(QStringLiteral("no"));
    const QString answer = co_await Dialogs::instance().showYesNo(options);
    if (answer == Dialogs::yes)
        co_await Update::update(version, std::move(stopLocalService));
}
