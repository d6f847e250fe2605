/*
 * Loads the icon font and its name list, and offers the glyphs as a filterable list model. The
 * glyph table is parsed once and never changes, which lets the model keep plain row numbers into
 * it instead of copies. A filter change rebuilds those numbers, and data and nameAt go through
 * them to the table.
 */
#include "iconCatalog.h"

#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>

namespace IconFont {

QList<IconGlyph> parseNames(const QByteArray &text)
{
    // A line such as "ab-testing": F01C9, gives the name ab-testing and the hexadecimal text
    // F01C9. The comma is optional, and the trailing white space also takes in a carriage return.
    static const QRegularExpression line(QStringLiteral("^\\s*\"([^\"]+)\"\\s*:\\s*([0-9A-Fa-f]{1,6})\\s*,?\\s*$"));
    QList<IconGlyph> out;
    for (const QByteArray &raw : text.split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(raw));
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const uint code = match.captured(2).toUInt(&ok, 16);
        // Six hexadecimal digits reach FFFFFF, past the last Unicode code point 10FFFF, so the
        // pattern alone does not bound the value.
        if (!ok || code == 0 || code > 0x10FFFF)
            continue;
        out.append(IconGlyph{match.captured(1), char32_t(code)});
    }
    return out;
}

const QList<IconGlyph> &glyphs()
{
    // A failed open is remembered as well: the table then stays empty for the whole run and is not
    // read again.
    static const QList<IconGlyph> table = [] {
        QFile file(namesFile);
        if (!file.open(QIODevice::ReadOnly))
            return QList<IconGlyph>();
        return parseNames(file.readAll());
    }();
    return table;
}

QString family()
{
    static const QString name = [] {
        // Qt answers -1 when the font cannot be loaded. The static around this keeps the font from
        // being registered again at each call.
        const int id = QFontDatabase::addApplicationFont(fontFile);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return name;
}

} // namespace IconFont

IconsCatalogModel::IconsCatalogModel(QObject *parent)
    : QAbstractListModel(parent)
{
    const int all = int(IconFont::glyphs().size());
    m_rows.reserve(all);
    for (int i = 0; i < all; ++i)
        m_rows.append(i);
}

void IconsCatalogModel::setFilter(const QString &text)
{
    if (text == m_filter)
        return;
    m_filter = text;
    const QString wanted = text.toLower();
    const QList<IconGlyph> &table = IconFont::glyphs();
    QList<int> rows;
    for (int i = 0; i < table.size(); ++i) {
        // Every name contains the empty text, so clearing the filter brings back the whole table.
        if (table.at(i).name.toLower().contains(wanted))
            rows.append(i);
    }
    // Compared before m_rows is replaced. Going from five matches to five others resets the rows
    // without emitting countChanged.
    const bool counted = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    emit filterChanged();
    if (counted)
        emit countChanged();
}

int IconsCatalogModel::total() const
{
    return int(IconFont::glyphs().size());
}

int IconsCatalogModel::columnsFor(qreal width)
{
    // A width of 300 gives 5 columns (300 / 56 is about 5.36); a width of 40 gives 0, which is
    // raised to 1.
    return qMax(1, int(width / cellStep));
}

QString IconsCatalogModel::nameAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return IconFont::glyphs().at(m_rows.at(row)).name;
}

int IconsCatalogModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, being a row itself, has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant IconsCatalogModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid, foreign or out-of-range indexes, which the at() calls below rely on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const IconGlyph &glyph = IconFont::glyphs().at(m_rows.at(index.row()));
    switch (role) {
    case NameRole: return glyph.name;
    case GlyphRole: {
        // Code points above FFFF do not fit one QChar; fromUcs4 makes the surrogate pair, so F01C9
        // becomes a string of two QChars.
        const char32_t code[] = {glyph.codePoint};
        return QString::fromUcs4(code, 1);
    }
    case CodePointRole: return uint(glyph.codePoint);
    default: return {};
    }
}

QHash<int, QByteArray> IconsCatalogModel::roleNames() const
{
    return {{NameRole, "name"}, {GlyphRole, "glyph"}, {CodePointRole, "codePoint"}};
}
