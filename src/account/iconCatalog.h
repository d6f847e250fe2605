#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <qqmlintegration.h>

// One glyph of the UI icon font: its name in the font's own list and its code point.
struct IconGlyph
{
    QString name;
    char32_t codePoint = 0;
    bool operator==(const IconGlyph &) const = default;
};

// The icon font that the program ships (Material Design Icons) and its glyph table: every glyph
// of the font's own name list, in that list's order. Built once, on first use, and never changed.
namespace IconFont {
// The resources the build copied from the font's package.
inline const QString fontFile = QStringLiteral(":/iconfont/fonts/materialdesignicons-webfont.ttf");
inline const QString namesFile = QStringLiteral(":/iconfont/scss/_variables.scss");

// Reads the name list of the font's style sheet variables: every line `"name": HEX,` inside the
// icons map, in order. Lines of another shape are skipped.
QList<IconGlyph> parseNames(const QByteArray &text);
// The table, read from namesFile on first use (empty when the resource is missing).
const QList<IconGlyph> &glyphs();
// The font's family name once it is loaded into the application's fonts (loaded on first use);
// empty when the font could not be loaded.
QString family();
} // namespace IconFont

// The icon catalogue's grid: the glyphs whose name, lower-cased, contains the filter text,
// lower-cased, in table order. Roles: name, glyph (the glyph as text), codePoint.
class IconsCatalogModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int total READ total CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    enum Role { NameRole = Qt::UserRole + 1, GlyphRole, CodePointRole };

    // The cell's width and the gap of the grid.
    static constexpr int cellStep = 56;

    explicit IconsCatalogModel(QObject *parent = nullptr);

    QString filter() const { return m_filter; }
    // A text that differs from the filter becomes the filter and the list is computed afresh.
    void setFilter(const QString &text);
    int count() const { return int(m_rows.size()); }
    int total() const;
    QString fontFamily() const { return IconFont::family(); }

    // The grid's columns for a width: its whole part divided by 56, at least one.
    Q_INVOKABLE static int columnsFor(qreal width);
    // The name of a row; empty outside the list.
    Q_INVOKABLE QString nameAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void filterChanged();
    void countChanged();

private:
    QString m_filter;
    // Indexes into IconFont::glyphs().
    QList<int> m_rows;
};
