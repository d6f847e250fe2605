/*
 * Keeps the lines of a balance or count and answers the view's roles with ready texts worked out
 * from them on demand. Lines arrive together through reset(); after that the counted quantity is
 * the only thing changed here, through setQty(), which tells the view what depends on it and emits
 * edited(). A quantity without a value means not counted and is kept apart from 0 throughout,
 * which uncounted() and anyCounted() rely on.
 */
#include "countLines.h"

#include "lang.h"
#include "numberText.h"

#include <algorithm>
#include <cmath>

CountLinesModel::CountLinesModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int CountLinesModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QString CountLinesModel::numberText(std::optional<double> value)
{
    return value ? NumberText::decimal(*value) : QString();
}

QString CountLinesModel::subTitleOf(const ParentItemModel &line)
{
    // Without a size nothing is shown, not even a measure or colour that is set. A missing measure
    // is treated as pieces.
    if (!line.size)
        return QString();
    const IMeasureType measure = line.measure.value_or(IMeasureType::unit);
    QString out;
    if (measure != IMeasureType::unit)
        out = Lang::get(QStringLiteral("stock_measure")) + QStringLiteral(": ") + measureSymbol(measure);
    else
        out = Lang::get(QStringLiteral("inventory_size")) + QStringLiteral(": ") + NumberText::decimal(*line.size);
    if (line.color && !line.color->isEmpty())
        out += QStringLiteral(", ") + Lang::get(QStringLiteral("inventory_color")) + QStringLiteral(": ") + *line.color;
    return out;
}

QVariant CountLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_lines.size())
        return {};
    const IInventoryItem &line = m_lines.at(index.row());
    switch (role) {
    case NameRole:
        return line.name.value_or(QString());
    case DifferenceTextRole:
        return line.countDifferenceText();
    case DifferenceColorRole: {
        const QColor colour = line.countDifferenceColor();
        return colour.isValid() ? colour.name() : QString();
    }
    case SubTitleRole:
        return subTitleOf(line);
    case SizeMissingRole:
        return !line.size.has_value();
    case BalanceTextRole:
        return numberText(line.balance);
    case QtyTextRole:
        return numberText(line.qty);
    case CountedRole:
        return line.qty.has_value();
    case IdentityRole:
        // Lines without an oid share the branch's, so reset() must be given the oid of the branch
        // the lines belong to.
        return line.oid.value_or(m_branchOid);
    default:
        return {};
    }
}

QHash<int, QByteArray> CountLinesModel::roleNames() const
{
    return {{NameRole, "name"},
            {DifferenceTextRole, "differenceText"},
            {DifferenceColorRole, "differenceColor"},
            {SubTitleRole, "subTitle"},
            {SizeMissingRole, "sizeMissing"},
            {BalanceTextRole, "balanceText"},
            {QtyTextRole, "qtyText"},
            {CountedRole, "counted"},
            {IdentityRole, "identity"}};
}

void CountLinesModel::reset(QList<IInventoryItem> lines, const QString &branchOid)
{
    // Taken before the lines are replaced: swapping three lines for three others resets the rows
    // but does not emit countChanged().
    const int before = int(m_lines.size());
    beginResetModel();
    m_lines = std::move(lines);
    m_branchOid = branchOid;
    endResetModel();
    if (before != m_lines.size())
        emit countChanged();
}

void CountLinesModel::setQty(int row, const QString &text)
{
    if (row < 0 || row >= m_lines.size())
        return;
    std::optional<double> qty;
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        bool ok = false;
        const double value = trimmed.toDouble(&ok);
        qty = ok && std::isfinite(value) && value >= 0 ? value : 0.0;
    }
    IInventoryItem &line = m_lines[row];
    // No value and 0 differ here, so typing "0" into an empty field does count the line, while
    // going from "2" to "2.0" emits nothing.
    if (line.qty == qty)
        return;
    line.qty = qty;
    const QModelIndex at = index(row);
    // The quantity's own text is left as typed: only what follows from it is told.
    emit dataChanged(at, at, {DifferenceTextRole, DifferenceColorRole, CountedRole});
    emit edited();
}

QString CountLinesModel::qtyText(int row) const
{
    if (row < 0 || row >= m_lines.size())
        return QString();
    // Made from the stored value, not from what was typed: after "." it reads as the number 0.
    return numberText(m_lines.at(row).qty);
}

bool CountLinesModel::readsAsZero(const QString &text) const
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // "0.00" gives true; an empty text or "." does not parse and gives false, even though setQty()
    // stores "." as 0.
    return ok && value == 0;
}

int CountLinesModel::uncounted() const
{
    // A counted 0 is not included: quantities of 2, none and 0 give 1.
    return int(std::count_if(m_lines.cbegin(), m_lines.cend(), [](const IInventoryItem &l) { return !l.qty; }));
}

bool CountLinesModel::anyCounted() const
{
    return std::any_of(m_lines.cbegin(), m_lines.cend(), [](const IInventoryItem &l) { return l.qty.has_value(); });
}
