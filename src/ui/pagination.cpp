/*
 * Turns the answers of the pager bar into changes of a Paging. The choice functions work out the
 * new value, or nothing when it would stay the same; the apply functions write that value and tell
 * the caller whether to reload. The rest prepares what the bar displays.
 */
#include "pagination.h"

QStringList Pager::defaultPageSizes()
{
    return {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50"),
            QStringLiteral("100")};
}

double Pager::pageButtonWidth(int page)
{
    if (page <= 999)
        return 40;
    if (page <= 9999)
        return 48;
    return 56;
}

QVariantList Pager::pages(int currentPage, int totalPages)
{
    Paging paging;
    paging.currentPage = currentPage;
    paging.totalPages = totalPages;
    QVariantList out;
    for (int page : paging.pages())
        out.append(page);
    return out;
}

QString Pager::summary(int currentPage, int totalPages, int totalItems)
{
    // The plain markers insert the numbers without the locale's digit grouping.
    return QStringLiteral("Page %1 of %2 (%3 items)").arg(currentPage).arg(totalPages).arg(totalItems);
}

QVariantMap Pager::pagingMap(const Paging &paging)
{
    QVariantMap map;
    map.insert(QStringLiteral("totalItems"), paging.totalItems);
    map.insert(QStringLiteral("pageSize"), paging.pageSize);
    map.insert(QStringLiteral("currentPage"), paging.currentPage);
    map.insert(QStringLiteral("totalPages"), paging.totalPages);
    return map;
}

std::optional<int> Pager::pageChoice(int answer, int currentPage, int totalPages)
{
    int page = answer;
    // The negative answers are steps from the current page: on page 1 of 5, previous stays at 1
    // and so gives no choice, while next gives 2. Other answers are taken as the page number
    // itself.
    if (answer == previous)
        page = currentPage - 1 < 1 ? currentPage : currentPage - 1;
    else if (answer == next)
        page = currentPage + 1 > totalPages ? currentPage : currentPage + 1;
    if (page == currentPage)
        return std::nullopt;
    return page;
}

std::optional<int> Pager::pageSizeChoice(const QString &text, int pageSize)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // Text such as "2.5", or a number too large for an int, leaves ok false and counts as no
    // choice.
    if (!ok || size <= 0 || size == pageSize)
        return std::nullopt;
    return size;
}

bool Pager::applyPage(Paging &paging, int answer)
{
    const auto page = pageChoice(answer, paging.currentPage, paging.totalPages);
    if (!page)
        return false;
    paging.currentPage = *page;
    return true;
}

bool Pager::applyPageSize(Paging &paging, const QString &text)
{
    const auto size = pageSizeChoice(text, paging.pageSize);
    if (!size)
        return false;
    paging.pageSize = *size;
    // The old page may not exist at the new size: 50 items fill five pages of 10 but a single page
    // of 50.
    paging.currentPage = 1;
    return true;
}
