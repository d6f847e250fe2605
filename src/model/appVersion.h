#pragma once

#include "myResult.h"
#include "update.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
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

    // Every readable entry of a version list, in order; an entry that cannot be read is skipped
    // with a warning, so it never costs the others.
    static QList<AppVersion> readEach(const QJsonArray &rows);

    // The entry of this program: the platform is "windows" in any case.
    bool isCurrent() const;

    // The program's own version.
    static QString programVersion();

    // GET "version": the version list.
    static QCoro::Task<MyResult> request();
    // The same call, read into the version list.
    static QCoro::Task<Result<QList<AppVersion>>> requestList();

    // Reads the version list: the first "phone" entry's text becomes the support telephone, the
    // first "drive" entry's the gallery folder id. When this program's entry names another
    // version (newer or older), the program updates: at once when the entry is forced, otherwise
    // when the user agrees (the update first awaits stopLocalService). Entries are read one by
    // one (readEach); every other failure ends the check quietly.
    static QCoro::Task<> checkForUpdate(Update::StopLocalService stopLocalService = {});
};
