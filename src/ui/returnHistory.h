#pragma once

#include "memberSaleItem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The return history sheet: the returned lines of one order, oldest first, with when, how many
// and for how much. It only shows; rows do nothing when tapped.
class ReturnHistory : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The sheet is sized for this many rows whatever the number of lines.
    static constexpr int sizedRows = 8;

    // Oldest first by date; lines without a date come first; equal dates keep their order.
    static void sortByDate(QList<MemberSaleItem> &items);
    // The end of a row: the quantity, "ш | ", the total and "₮", amounts in the money pattern.
    static QString trailingText(const MemberSaleItem &item);
    // One row per line, in order: {title, subTitle ("yyyy-MM-dd HH:mm"), trailing}.
    static QVariantList rows(const QList<MemberSaleItem> &items);
    // The width the rows lay themselves out for: 600 in a window wider than 600, otherwise the
    // window's width less 94.
    Q_INVOKABLE static double rowWidth(double windowWidth) { return windowWidth > 600 ? 600 : windowWidth - 94; }
};

// Sorts the caller's lines (oldest first) and shows them in the return history sheet; done
// when the sheet is dismissed.
QCoro::Task<> returnItemDetail(QList<MemberSaleItem> &items);
