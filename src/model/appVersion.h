#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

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
};
