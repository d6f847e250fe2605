// The reader finds keys one way in small objects (one pass over the keys) and another in large
// ones (a search per key); both must read and fail alike.
#include "jsonReader.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QtTest>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// The same record with `filler` extra keys around its own, some of them close to its keys.
QJsonObject record(int filler)
{
    QJsonObject o{{s("id"), s("P1")},
                  {s("Нэр"), s("Цуйван")},
                  {s("n"), 3},
                  {s("price"), 12.5},
                  {s("flag"), true},
                  {s("note"), QJsonValue::Null},
                  {s("inner"), QJsonObject{{s("a"), 1}}},
                  {s("items"), QJsonArray{1, 2}},
                  {s("mode"), 4}};
    for (int i = 0; i < filler; ++i)
        o.insert(QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0')), i);
    if (filler > 0) {
        o.insert(s("i"), s("near id"));
        o.insert(s("prices"), 1);
    }
    return o;
}
} // namespace

class TestReaderKeys : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void readsAlikeWhateverTheSize_data()
    {
        QTest::addColumn<int>("filler");
        QTest::newRow("9 keys") << 0;
        QTest::newRow("64 keys") << 53;
        QTest::newRow("65 keys") << 54;
        QTest::newRow("209 keys") << 200;
    }

    void readsAlikeWhateverTheSize()
    {
        QFETCH(int, filler);
        const QJsonObject json = record(filler);
        JsonReader r(json, s("record"));
        QCOMPARE(r.text(s("id")), s("P1"));
        QCOMPARE(r.text(s("Нэр")), s("Цуйван"));
        QCOMPARE(r.integer(s("n")), 3);
        QCOMPARE(r.real(s("price")), 12.5);
        QCOMPARE(r.boolean(s("flag")), true);
        QCOMPARE(r.optText(s("note"), s("-")), s("-"));
        QCOMPARE(r.maybeText(s("note")), std::nullopt);
        QCOMPARE(r.object(s("inner")).value(s("a")).toInt(), 1);
        QCOMPARE(r.array(s("items")).size(), 2);
        QCOMPARE(r.index<AppMode>(s("mode")), AppMode::kiosk);
        QCOMPARE(r.optInt(s("nn"), 7), 7);
        QCOMPARE(r.maybeReal(s("pric")), std::nullopt);
        QVERIFY(r.has(s("id")));
        QVERIFY(!r.has(s("note")));
        QVERIFY(!r.has(s("ID")));
        if (filler > 0) {
            QCOMPARE(r.optInt(QStringLiteral("k%1").arg(filler - 1, 3, 10, QLatin1Char('0'))), filler - 1);
            QCOMPARE(r.text(s("i")), s("near id"));
        }
        QVERIFY(r.ok());

        // The first failure is kept, whichever way the keys were found.
        r.optText(s("n"));
        r.text(s("missing"));
        QCOMPARE(r.error(), s("record: \"n\" is not text"));
        QCOMPARE(r.text(s("id")), QString());
    }

    void failuresAreTheSameInSmallAndLargeObjects()
    {
        for (const int filler : {0, 200}) {
            JsonReader missing(record(filler), s("record"));
            missing.text(s("absent"));
            QCOMPARE(missing.error(), s("record: \"absent\" is missing"));
            JsonReader fraction(record(filler), s("record"));
            fraction.optInt(s("price"));
            QCOMPARE(fraction.error(), s("record: \"price\" is not an integer"));
            JsonReader null(record(filler), s("record"));
            null.text(s("note"));
            QCOMPARE(null.error(), s("record: \"note\" is missing"));
        }
    }
};

QTEST_GUILESS_MAIN(TestReaderKeys)
#include "tst_readerKeys.moc"
