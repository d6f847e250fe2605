#pragma once

#include "myResult.h"
#include "update.h"

#include <QJsonObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One entry of the service's version list: the platform it is for, the version text offered
// there, and whether installing it is forced.
struct AppVersion
{
    QString platform;
    QString version;
    bool force = false;

    bool operator==(const AppVersion &) const = default;

    // "platform" and "version" are required texts, "force" a required boolean; "trackViewUrl"
    // (text, null or missing) is read and not kept.
    static std::optional<AppVersion> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The entry of this program: the platform is "windows" in any case.
    bool isCurrent() const;

    // The program's own version.
    static QString programVersion();

    // GET "version": the version list.
    static QCoro::Task<MyResult> request();

    // Reads the version list: the first "phone" entry's text becomes the support telephone, the
    // first "drive" entry's the gallery folder id. When this program's entry names another
    // version (newer or older), the program updates: at once when the entry is forced, otherwise
    // when the user agrees (the update first awaits stopLocalService). Every failure ends the
    // check quietly.
    static QCoro::Task<> checkForUpdate(Update::StopLocalService stopLocalService = {});
};
