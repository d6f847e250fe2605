#pragma once

#include <QJsonObject>
#include <QList>
#include <optional>

class JsonReader;

// The page block of a paged reply.
struct Paging
{
    int totalItems = 0;
    int pageSize = 5;
    int currentPage = 1; // counted from 1
    int totalPages = 1;

    // Requires all four keys with integer values.
    static std::optional<Paging> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;

    // The page numbers of the pager: at most five consecutive numbers around the current page.
    QList<int> pages() const;

    // Reads the required page block under the key; a missing or unreadable block fails the read.
    static Paging read(JsonReader &reader, const QString &key);
};
