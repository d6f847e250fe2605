#pragma once

#include "utils.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

// An entry of the public restaurant list.
struct MasterPublic
{
    Q_GADGET
    Q_PROPERTY(QString idText READ idText)
    Q_PROPERTY(QString nameText READ nameText)
    Q_PROPERTY(QString hintText READ hintText)
    Q_PROPERTY(QString logoUrlText READ logoUrlText)
    Q_PROPERTY(QString times READ times)

public:
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> hint;
    std::optional<QString> logoUrl;
    // Opening and closing hours of day.
    Duration openHour{0};
    Duration closeHour{0};

    bool operator==(const MasterPublic &) const = default;

    // Every key is optional: "id", "name", "hint", "logoUrl" texts (none when missing),
    // "openHour", "closeHour" duration texts (zero when missing).
    static std::optional<MasterPublic> fromJson(const QJsonObject &json, QString *error = nullptr);

    QString idText() const { return id.value_or(QString()); }
    QString nameText() const { return name.value_or(QString()); }
    QString hintText() const { return hint.value_or(QString()); }
    QString logoUrlText() const { return logoUrl.value_or(QString()); }

    // The opening line: the translation of "open" alone when both hours read alike as "HH:mm";
    // otherwise "open" or "closed" by the time now, " | ", the opening "HH:mm", "-" and the
    // closing "HH:mm".
    QString times() const;
    // Closed when the time now lies outside the opening hours by the branches' rule
    // (RecordTime::isOpenBetween): both ends are open, and a closing hour before the opening
    // hour is open across midnight.
    bool isClosedNow() const;
};
