#include "tileBand.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

constexpr int yRole = Qt::UserRole + 1;
constexpr int heightRole = Qt::UserRole + 2;

// A column of tiles, each `height` tall, one under the other from y = 0.
void fill(QStandardItemModel &model, int tiles, double height = 100)
{
    model.setItemRoleNames({{yRole, "tileY"}, {heightRole, "tileHeight"}, {Qt::DisplayRole, "name"}});
    for (int i = 0; i < tiles; ++i) {
        auto *item = new QStandardItem(QStringLiteral("tile %1").arg(i));
        item->setData(i * height, yRole);
        item->setData(height, heightRole);
        model.appendRow(item);
    }
}

// The source rows the band holds, in its order.
QList<int> shown(const TileBand &band)
{
    const int role = band.roleNames().key("tileIndex", -1);
    QList<int> rows;
    for (int i = 0; i < band.rowCount(); ++i)
        rows << band.index(i, 0).data(role).toInt();
    return rows;
}

QList<int> range(int from, int to)
{
    QList<int> rows;
    for (int i = from; i <= to; ++i)
        rows << i;
    return rows;
}

} // namespace

class TestTileBand : public QObject
{
    Q_OBJECT

private slots:
    void holdsTheTilesThatReachIn_data()
    {
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("margin");
        QTest::addColumn<QList<int>>("expected");
        // Tiles 100 px tall: tile i covers [100 i, 100 i + 100].
        QTest::newRow("at the top") << 0.0 << 300.0 << 0.0 << range(0, 3);
        QTest::newRow("at the top, with a margin") << 0.0 << 300.0 << 200.0 << range(0, 5);
        QTest::newRow("in the middle") << 1050.0 << 1350.0 << 100.0 << range(9, 14);
        QTest::newRow("at the end") << 1700.0 << 2000.0 << 300.0 << range(13, 19);
        QTest::newRow("below every tile") << 5000.0 << 5300.0 << 100.0 << QList<int>{};
    }

    void holdsTheTilesThatReachIn()
    {
        QFETCH(double, top);
        QFETCH(double, bottom);
        QFETCH(double, margin);
        QFETCH(QList<int>, expected);
        QStandardItemModel model;
        fill(model, 20);
        TileBand band;
        QAbstractItemModelTester tester(&band, QAbstractItemModelTester::FailureReportingMode::QtTest);
        band.setSource(&model);
        band.setMargin(margin);
        band.setTop(top);
        band.setBottom(bottom);
        QCOMPARE(shown(band), expected);
        QCOMPARE(band.count(), expected.size());
        // The source's own roles pass through.
        if (!expected.isEmpty())
            QCOMPARE(band.index(0, 0).data(yRole).toDouble(), expected.first() * 100.0);
    }

    // As the view scrolls, the band moves in steps of half its margin: a small scroll adds and
    // removes nothing; a longer one brings the tiles ahead in and lets those behind go, row by
    // row, never by a reset.
    void followsTheViewInSteps()
    {
        QStandardItemModel model;
        fill(model, 40);
        TileBand band;
        QAbstractItemModelTester tester(&band, QAbstractItemModelTester::FailureReportingMode::QtTest);
        band.setSource(&model);
        band.setMargin(200);
        band.setTop(0);
        band.setBottom(400);
        QCOMPARE(shown(band), range(0, 6));
        QSignalSpy inserted(&band, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&band, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&band, &QAbstractItemModel::modelReset);

        band.setTop(80);
        band.setBottom(480);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(shown(band), range(0, 6));

        band.setTop(1000);
        band.setBottom(1400);
        QCOMPARE(shown(band), range(7, 16));
        QVERIFY(inserted.count() > 0);
        QVERIFY(removed.count() > 0);
        QCOMPARE(reset.count(), 0);
    }

    // A tile added, moved or taken away in the source comes into the band, moves out of it or
    // goes, as its place says.
    void followsTheSource()
    {
        QStandardItemModel model;
        fill(model, 10);
        TileBand band;
        QAbstractItemModelTester tester(&band, QAbstractItemModelTester::FailureReportingMode::QtTest);
        band.setSource(&model);
        band.setMargin(0);
        band.setTop(0);
        band.setBottom(250);
        QCOMPARE(shown(band), range(0, 2));
        QSignalSpy changed(&band, &QAbstractItemModel::dataChanged);

        // Tile 1 moves far down: it leaves the band.
        model.item(1)->setData(2000.0, yRole);
        QCOMPARE(shown(band), (QList<int>{0, 2}));
        // Tile 5 moves up into view.
        model.item(5)->setData(150.0, yRole);
        QCOMPARE(shown(band), (QList<int>{0, 2, 5}));
        // A tile in view changes what it shows but not its place: one row is told changed.
        changed.clear();
        model.item(2)->setText(QStringLiteral("tile 2, changed"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(shown(band), (QList<int>{0, 2, 5}));
        // A new first tile: the rows after it shift, and the band names them by their new rows.
        auto *first = new QStandardItem(QStringLiteral("new"));
        first->setData(0.0, yRole);
        first->setData(50.0, heightRole);
        // The rows that were there before are told their new place once the band holds the new
        // row (a view reads them then).
        const int tileIndex = band.roleNames().key("tileIndex");
        QStringList told;
        connect(&band, &QAbstractItemModel::rowsInserted, this, [&told] { told << QStringLiteral("inserted"); });
        connect(&band, &QAbstractItemModel::rowsRemoved, this, [&told] { told << QStringLiteral("removed"); });
        connect(&band, &QAbstractItemModel::dataChanged, this,
                [&told, tileIndex](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                    if (roles.contains(tileIndex))
                        told << QStringLiteral("renumbered");
                });
        model.insertRow(0, first);
        QCOMPARE(shown(band), (QList<int>{0, 1, 3, 6}));
        QCOMPARE(told, (QStringList{s("inserted"), s("renumbered")}));
        // A tile taken away outside the band moves the rows after it too.
        told.clear();
        model.removeRows(8, 1);
        QCOMPARE(told, QStringList{s("renumbered")});
        // Tiles taken away go from the band.
        told.clear();
        model.removeRows(0, 2);
        QCOMPARE(shown(band), (QList<int>{1, 4}));
        QCOMPARE(told, (QStringList{s("removed"), s("renumbered")}));
        model.clear();
        QCOMPARE(band.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTileBand)
#include "tst_tileBand.moc"
