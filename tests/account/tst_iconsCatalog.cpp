/*
 * Checks the icon table, the parser of its names and the list model that filters it. The expected
 * table is read from the installed font package by a separate small parser, so a mistake in
 * IconFont's own parsing cannot hide itself. The model's tests then take IconFont's table as their
 * reference, and none of them needs a window.
 */
#include "iconCatalog.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The glyph names and code points as the font's package lists them, read here on their own.
QList<QPair<QString, uint>> packageGlyphs()
{
    QFile file(s("/usr/share/fonts-materialdesignicons-webfont/scss/_variables.scss"));
    // An unreadable file gives an empty list, which the size check in theTableIsTheFontsList
    // reports.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QPair<QString, uint>> out;
    // Captures the quoted name and its hexadecimal digits; a line without both is passed over.
    const QRegularExpression entry(s("\"([^\"]+)\": ([0-9A-F]+)"));
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const auto match = entry.match(line);
        if (match.hasMatch())
            out.append({match.captured(1), match.captured(2).toUInt(nullptr, 16)});
    }
    return out;
}
} // namespace

// The icon catalogue's table follows the font that the program ships: every glyph in the font's
// own order with its code point, filtered by name whatever the letter case.
class TestIconsCatalog : public QObject
{
    Q_OBJECT

private slots:
    void theTableIsTheFontsList()
    {
        const auto expected = packageGlyphs();
        QVERIFY2(expected.size() > 1000, "the icon font's package is not installed");
        const QList<IconGlyph> &table = IconFont::glyphs();
        QCOMPARE(table.size(), expected.size());
        for (qsizetype i = 0; i < table.size(); ++i) {
            QCOMPARE(table.at(i).name, expected.at(i).first);
            QCOMPARE(uint(table.at(i).codePoint), expected.at(i).second);
        }
        // Built once: the same table on every use.
        QCOMPARE(&IconFont::glyphs(), &table);
    }

    void linesOfAnotherShapeAreSkipped()
    {
        // Two lines are well formed. The others lack the quotes or a hexadecimal number, or only
        // open and close the map.
        const QByteArray text = "$mdi-icons: (\n    \"account\": F004,\n    broken: F005,\n    \"x\": ZZZ,\n"
                                "    \"zip-box\": F5C4\n);\n";
        const QList<IconGlyph> parsed = IconFont::parseNames(text);
        QCOMPARE(parsed, (QList<IconGlyph>{{s("account"), 0xF004}, {s("zip-box"), 0xF5C4}}));
    }

    void theFilterKeepsTheTablesOrder_data()
    {
        // sameAs must be in small letters, as the test looks for it in the names with a
        // case-sensitive contains.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("sameAs");
        QTest::newRow("capitals find what small letters find") << s("WALLET") << s("wallet");
        QTest::newRow("mixed case") << s("Account-Box") << s("account-box");
    }

    void theFilterKeepsTheTablesOrder()
    {
        QFETCH(QString, filter);
        QFETCH(QString, sameAs);
        IconsCatalogModel model;
        // Attached before the first filter change, so that it checks the model's signals and
        // indexes through all of them.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const int all = model.count();
        QCOMPARE(all, int(IconFont::glyphs().size()));
        QCOMPARE(model.nameAt(0), IconFont::glyphs().first().name);
        QCOMPARE(model.nameAt(all - 1), IconFont::glyphs().last().name);

        model.setFilter(sameAs);
        QStringList small;
        for (int i = 0; i < model.count(); ++i)
            small << model.nameAt(i);
        // Two empty lists would compare equal below and prove nothing.
        QVERIFY(!small.isEmpty());
        for (const QString &name : small)
            QVERIFY(name.contains(sameAs));
        model.setFilter(filter);
        QStringList found;
        for (int i = 0; i < model.count(); ++i)
            found << model.nameAt(i);
        // Compares order as well as content.
        QCOMPARE(found, small);
        // The glyph of a row is its code point as text.
        const QModelIndex first = model.index(0);
        // The filter is still set, so row 0 is the first match and not the table's first glyph.
        const char32_t code = char32_t(model.data(first, IconsCatalogModel::CodePointRole).toUInt());
        // fromUcs4 also handles code points above 0xFFFF, which take two QChars.
        QCOMPARE(model.data(first, IconsCatalogModel::GlyphRole).toString(), QString::fromUcs4(&code, 1));

        model.setFilter(s("no-glyph-is-named-this"));
        QCOMPARE(model.count(), 0);
        // An empty filter must bring back the whole table, even after one that matched nothing.
        model.setFilter(QString());
        QCOMPARE(model.count(), all);
    }

    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        // The rows agree with whole cells 56 wide: 700 / 56 = 12.5 gives 12, and 111.9 falls just
        // short of 2 × 56 = 112. A width of 20 holds no whole cell, yet one column is expected.
        QTest::newRow("the smallest window") << 700.0 << 12;
        QTest::newRow("a wide window") << 1280.0 << 22;
        QTest::newRow("just under two cells") << 111.9 << 1;
        QTest::newRow("narrower than a cell") << 20.0 << 1;
    }

    void columnsFollowTheWidth()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QCOMPARE(IconsCatalogModel::columnsFor(width), columns);
    }
};

// Runs on a QCoreApplication, so no display or platform plugin is needed.
QTEST_GUILESS_MAIN(TestIconsCatalog)
#include "tst_iconsCatalog.moc"
