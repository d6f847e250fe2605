/*
 * Saves sales rows as a workbook in temporary folders and judges the result from outside the
 * writer. For the content, a Python script reads the saved file and prints its cells as JSON,
 * which is compared by cell reference; this needs python3 and the environment variable that names
 * the source folder. The other tests look at the folder itself: which name was chosen, whether
 * files already there stayed as they were, and that a failure left nothing. Results come as a
 * MyResult, whose data holds the saved path on success and the detail of the fault on failure.
 */
#include "lang.h"
#include "processWaits.h"
#include "salesWorkbook.h"
#include "testSupport.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The date is optional in the row, and assigning even an invalid QDateTime fills it. A test that
// wants a row without a date therefore has to call reset() on it afterwards.
ReportMemberSaleProduct row(const char *category, const char *name, QDateTime date, double qty, double total)
{
    ReportMemberSaleProduct r;
    r.categoryName = s(category);
    r.productName = s(name);
    r.date = date;
    r.qty = qty;
    r.totalPrice = total;
    return r;
}

// The workbook as a reader nobody here wrote sees it (Python's zip and XML readers).
QJsonObject readBack(const QString &path)
{
    QProcess reader;
    // The arguments go as a list without a shell, so blanks and Cyrillic letters in the path need
    // no quoting.
    reader.start(s("python3"), {qEnvironmentVariable("VURN_SOURCE_DIR") + s("/tests/account/readXlsx.py"), path});
    // A reader that does not end within 30 seconds or ends with an error gives an empty object,
    // with its error output in the test log; callers check for that before they look at cells.
    if (!TestSupport::waitForEnd(reader, 30000) || reader.exitCode() != 0) {
        qWarning() << "the reader failed:" << reader.readAllStandardError();
        return {};
    }
    // Output that is not a JSON object ends up as an empty object too.
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// Hidden files are listed as well, so a scratch file left under a dotted name is noticed. Sorting
// by name keeps the comparisons stable.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

// The sales workbook: what it holds, read back cell by cell; its file name; and that a failure
// leaves no file behind.
class TestSalesWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::isolate(); }
    void init() { TestSupport::freshState(); }

    void workbookReadsBackCellByCell()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QList<ReportMemberSaleProduct> rows = {
            row("Үндэсний хоол", "Хуушуур", QDateTime(QDate(2024, 1, 31), QTime(12, 30)), 18, 63000),
            row("Кофе", "Латте", QDateTime(QDate(2024, 2, 1), QTime(9, 5)), 2.5, 21250.75),
        };
        const MyResult saved = SalesWorkbook::save(rows, folder.path());
        QVERIFY2(saved.status, qPrintable(saved.messageWS()));
        // Success carries the code 200, while the failures further down carry 0.
        QCOMPARE(saved.code, 200);
        const QString name = folder.path() + s("/Борлуулалт.xlsx");
        QCOMPARE(saved.messageWS(), name + s(" файлыг амжилттай хадгаллаа"));
        QCOMPARE(filesIn(folder.path()), QStringList{s("Борлуулалт.xlsx")});

        const QJsonObject book = readBack(name);
        QVERIFY(!book.isEmpty());
        QCOMPARE(book.value(s("sheets")).toVariant().toStringList(), QStringList{s("Sheet1")});
        const QJsonObject cells = book.value(s("cells")).toObject();
        // One header row and two product rows of five columns each make 3 × 5 = 15 cells, so a
        // stray cell fails here even though none of the checks below would look at it.
        QCOMPARE(cells.size(), 15);

        const QStringList header = {s("Огноо"), s("Бүлэг"), s("Нэр"), s("Тоо ширхэг"), s("Нийт үнэ")};
        const QStringList columns = {s("A"), s("B"), s("C"), s("D"), s("E")};
        for (int i = 0; i < 5; ++i) {
            // The header is row 1: for i = 0 the reference is A1, for i = 4 it is E1.
            const QJsonObject cell = cells.value(columns.at(i) + s("1")).toObject();
            QCOMPARE(cell.value(s("type")).toString(), s("text"));
            QCOMPARE(cell.value(s("value")).toString(), header.at(i));
            QCOMPARE(cell.value(s("bold")).toBool(), true);
            QCOMPARE(cell.value(s("size")).toDouble(), 10.0);
            QCOMPARE(cell.value(s("align")).toString(), s("left"));
        }

        struct Want { const char *ref; const char *type; QVariant value; };
        // Dates are written as text with the day only, so the 12:30 of the first row does not
        // appear. Quantities and prices have to be real number cells, with their fractions kept,
        // or a spreadsheet could not add them up.
        const QList<Want> wanted = {
            {"A2", "text", s("2024.01.31")}, {"B2", "text", s("Үндэсний хоол")}, {"C2", "text", s("Хуушуур")},
            {"D2", "number", 18.0},          {"E2", "number", 63000.0},
            {"A3", "text", s("2024.02.01")}, {"B3", "text", s("Кофе")},         {"C3", "text", s("Латте")},
            {"D3", "number", 2.5},           {"E3", "number", 21250.75},
        };
        for (const Want &want : wanted) {
            const QJsonObject cell = cells.value(s(want.ref)).toObject();
            // A cell the workbook lacks reads as an empty object; the message then names its
            // reference.
            QVERIFY2(!cell.isEmpty(), want.ref);
            QCOMPARE(cell.value(s("type")).toString(), s(want.type));
            QCOMPARE(cell.value(s("value")).toVariant(), want.value);
            QCOMPARE(cell.value(s("bold")).toBool(), false);
            QCOMPARE(cell.value(s("align")).toString(), s("left"));
        }
    }

    // The bare name is tried first, then (1), (2) and so on, and the first free one wins. With the
    // bare name and (2) present the result is (1); with only (1) present it is the bare name.
    void namesFillTheFirstGap_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty folder") << QStringList{} << s("Борлуулалт.xlsx");
        QTest::newRow("the first taken") << QStringList{s("Борлуулалт.xlsx")} << s("Борлуулалт(1).xlsx");
        QTest::newRow("two taken") << QStringList{s("Борлуулалт.xlsx"), s("Борлуулалт(1).xlsx")}
                                   << s("Борлуулалт(2).xlsx");
        QTest::newRow("a gap is filled") << QStringList{s("Борлуулалт.xlsx"), s("Борлуулалт(2).xlsx")}
                                         << s("Борлуулалт(1).xlsx");
        QTest::newRow("only a numbered one") << QStringList{s("Борлуулалт(1).xlsx")} << s("Борлуулалт.xlsx");
    }

    void namesFillTheFirstGap()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const QString &name : present) {
            // Opening for writing creates the file, and nothing is written to it. Its size of 0 is
            // what later proves that saving did not touch it.
            QFile file(folder.path() + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The answer is a full path, not just a name.
        QCOMPARE(SalesWorkbook::freeFileName(folder.path()), folder.path() + QLatin1Char('/') + expected);

        // Saving takes that name and leaves the others as they were.
        const MyResult saved = SalesWorkbook::save(
            {row("Кофе", "Латте", QDateTime(QDate(2024, 1, 2), QTime(8, 0)), 1, 8500)}, folder.path());
        QVERIFY2(saved.status, qPrintable(saved.messageWS()));
        QCOMPARE(saved.data.toString(), folder.path() + QLatin1Char('/') + expected);
        // Exactly one file is added: with two present there are three afterwards, so no scratch
        // file may remain.
        QCOMPARE(filesIn(folder.path()).size(), present.size() + 1);
        for (const QString &name : present)
            QCOMPARE(QFileInfo(folder.path() + QLatin1Char('/') + name).size(), 0);
    }

    // The faulty row comes after a good one, so the failure has to be clean even when part of the
    // input could be written.
    void aFailureLeavesNoFile()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        ReportMemberSaleProduct undated = row("Кофе", "Латте", QDateTime(), 1, 8500);
        undated.date.reset();
        const MyResult saved = SalesWorkbook::save(
            {row("Кофе", "Латте", QDateTime(QDate(2024, 1, 2), QTime(8, 0)), 1, 8500), undated}, folder.path());
        QVERIFY(!saved.status);
        QCOMPARE(saved.code, 0);
        QVERIFY(!saved.messageWS().isEmpty());
        QCOMPARE(filesIn(folder.path()), QStringList{});

        // There are no rows here, so the missing folder is the only thing that can fail.
        const MyResult noFolder = SalesWorkbook::save({}, folder.path() + s("/missing"));
        QVERIFY(!noFolder.status);
        QCOMPARE(filesIn(folder.path()), QStringList{});
    }

    // A failure is told in the user's language, never in the writer's words; its detail goes to
    // the log and rides along as the envelope's data.
    void failuresAreTold_data()
    {
        // Each row names a fault, which the test turns into a setup, and the language key of the
        // message the user must see for it.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("key");
        QTest::newRow("a row without a date") << s("undated") << s("sales_workbook_undated_row");
        QTest::newRow("no folder") << s("no folder") << s("sales_workbook_no_folder");
        // Nothing may be created there, as on a full disk.
        QTest::newRow("the file cannot be made") << s("unwritable") << s("sales_workbook_not_written");
    }
    void failuresAreTold()
    {
        QFETCH(QString, fault);
        QFETCH(QString, key);
        // Lang::get() below reads the current language, so the same key stands for a different
        // text in each round, and the saved message has to follow.
        for (const QString &code : {s("mn"), s("en"), s("zh")}) {
            Utils::state().setLangCode(code);
            QTemporaryDir folder;
            QVERIFY(folder.isValid());
            QList<ReportMemberSaleProduct> rows{row("Кофе", "Латте", QDateTime(QDate(2024, 1, 2), QTime(8, 0)), 1, 8500)};
            QString target = folder.path();
            const QByteArray tmpBefore = qgetenv("TMPDIR");
            if (fault == s("undated")) {
                rows.append(row("Кофе", "Мокко", QDateTime(), 1, 9000));
                // row() has filled the date with an invalid one; reset() takes it out altogether.
                rows.last().date.reset();
            } else if (fault == s("no folder")) {
                target += s("/missing");
            } else if (fault == s("unwritable")) {
                // On Linux this folder exists but no file can be created in it, so the save gets
                // past the check for a missing folder and fails at the file.
                target = s("/proc/self");
            } else {
                // The writer's own scratch files cannot be made: its archive fails as on a full disk.
                qputenv("TMPDIR", "/proc/self");
            }
            const MyResult saved = SalesWorkbook::save(rows, target);
            if (fault == s("writer")) {
                if (tmpBefore.isEmpty())
                    qunsetenv("TMPDIR");
                else
                    qputenv("TMPDIR", tmpBefore);
            }
            QVERIFY(!saved.status);
            QCOMPARE(saved.code, 0);
            QCOMPARE(saved.message, Lang::get(key));
            // The detail has to be there on failure too, next to the message and not inside it.
            QVERIFY(!saved.data.toString().isEmpty());
            QCOMPARE(filesIn(folder.path()), QStringList{});
        }
    }

    // Any existing name is taken, a dangling link's too: the workbook never replaces the link (nor
    // writes through it).
    void aDanglingLinkKeepsItsName()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString link = folder.path() + s("/Борлуулалт.xlsx");
        // This file is never created, so the link made below points at nothing.
        const QString target = folder.path() + s("/elsewhere.xlsx");
        QVERIFY(QFile::link(target, link));
        // QFile::exists() follows a link and says no for a dangling one, so a plain existence
        // check would call this name free.
        QVERIFY(SalesWorkbook::taken(link));
        const MyResult saved = SalesWorkbook::save(
            {row("Кофе", "Латте", QDateTime(QDate(2024, 1, 2), QTime(8, 0)), 1, 8500)}, folder.path());
        QVERIFY2(saved.status, qPrintable(saved.messageWS()));
        QCOMPARE(saved.data.toString(), folder.path() + s("/Борлуулалт(1).xlsx"));
        QVERIFY(QFileInfo(link).isSymLink());
        // A save through the link would have created its target, so its absence shows that nothing
        // was written there.
        QVERIFY(!QFileInfo::exists(target));
    }
};

// No window is shown, so the application is created without a GUI and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestSalesWorkbook)
#include "tst_salesWorkbook.moc"
