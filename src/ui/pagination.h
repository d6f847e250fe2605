#pragma once

#include "paging.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qqmlintegration.h>

// The pager bar's rules: its page buttons, their widths, its summary line, and what the owner
// of a paged list does with the bar's answers. The bar never checks bounds: the owner does.
class Pager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The answers of the previous and next buttons (a page button answers its number).
    static constexpr int previous = -1;
    static constexpr int next = -2;

    // The page-size choices of the paged lists.
    Q_INVOKABLE static QStringList defaultPageSizes();
    // A page button's width: 40 for numbers up to 999, 48 up to 9999, 56 above.
    Q_INVOKABLE static double pageButtonWidth(int page);
    // The page numbers shown (Paging::pages).
    Q_INVOKABLE static QVariantList pages(int currentPage, int totalPages);
    // "Page 2 of 5 (23 items)": fixed English, the values as they are.
    Q_INVOKABLE static QString summary(int currentPage, int totalPages, int totalItems);
    // The paging block as the bar reads it: {totalItems, pageSize, currentPage, totalPages}.
    static QVariantMap pagingMap(const Paging &paging);

    // The owner's page after an answer of the bar: previous never below 1, next never beyond
    // totalPages; none when the page would not change (nothing to reload).
    static std::optional<int> pageChoice(int answer, int currentPage, int totalPages);
    // The owner's page size after a choice: none for the size already shown or a text that is
    // not a positive number. A new size takes the list back to page 1.
    static std::optional<int> pageSizeChoice(const QString &text, int pageSize);
    // Applies a choice of the bar to the paging; true when the list must reload.
    static bool applyPage(Paging &paging, int answer);
    static bool applyPageSize(Paging &paging, const QString &text);
};
