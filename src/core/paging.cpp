/*
 * Reads the page block of a reply, writes it back, and works out which page numbers a pager shows.
 * read() takes the block from an outer reader and passes any failure of fromJson back to it,
 * prefixed with the key.
 */
#include "paging.h"

#include "jsonReader.h"

#include <algorithm>
#include <limits>

std::optional<Paging> Paging::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("paging"));
    auto int32 = [&r](const QString &key) {
        const qint64 v = r.integer(key);
        // Compared as 64-bit before the cast, so a large value fails the read instead of wrapping.
        // The 0 returned then is only a filler: the failed reader makes fromJson return nothing.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            r.fail(QStringLiteral("\"%1\" is out of range").arg(key));
            return 0;
        }
        return static_cast<int>(v);
    };
    Paging p;
    p.totalItems = int32(QStringLiteral("totalItems"));
    p.pageSize = int32(QStringLiteral("pageSize"));
    p.currentPage = int32(QStringLiteral("currentPage"));
    p.totalPages = int32(QStringLiteral("totalPages"));
    if (!r.report(error))
        return std::nullopt;
    return p;
}

QJsonObject Paging::toJson() const
{
    return {{QStringLiteral("totalItems"), totalItems},
            {QStringLiteral("pageSize"), pageSize},
            {QStringLiteral("currentPage"), currentPage},
            {QStringLiteral("totalPages"), totalPages}};
}

QList<int> Paging::pages() const
{
    QList<int> out;
    if (totalPages <= 0) {
        out << 1;
        return out;
    }
    int first = 1;
    // The window starts two pages before the current one, and earlier near the end so it stays
    // five wide. Of 10 pages, page 5 gives 3 to 7, while pages 9 and 10 both give 6 to 10.
    if (totalPages > 5 && currentPage > 3) {
        int k = 2;
        if (currentPage == totalPages)
            k = 4;
        else if (currentPage == totalPages - 1)
            k = 3;
        // A current page past the last one never shows pages that do not exist.
        first = std::min(currentPage - k, totalPages - 4);
    }
    const int count = totalPages <= 5 ? totalPages : 5;
    for (int i = 0; i < count; ++i)
        out << first + i;
    return out;
}

Paging Paging::read(JsonReader &reader, const QString &key)
{
    const QJsonObject block = reader.object(key);
    // A failed read returns the defaults, which look like page 1 of 1, so the caller must check
    // the reader before using them.
    if (!reader.ok())
        return {};
    QString why;
    if (auto paging = fromJson(block, &why))
        return *paging;
    reader.fail(QStringLiteral("%1: %2").arg(key, why));
    return {};
}
