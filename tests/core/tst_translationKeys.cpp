#include "lang.h"
#include "testSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <map>

// Keeps the translation tables and the code together: every literal key the code looks up must
// be in all ten tables, the tables must have the same keys, and no text may be empty.
//
// The scanner looks for one pattern in every .cpp, .h and .qml file under src/ and app/:
//
//     Lang::get( / Lang::getDynamic( / Lang.get( / Lang.getDynamic(
//     then, optionally, QStringLiteral( / QLatin1String( / QLatin1StringView( / u
//     then a string literal, whose text is the key.
//
// Keys built at run time (a variable, an enumeration's name) are not seen; lines that start
// as comments ("//", "/*" or "*") are skipped.
namespace {

const QRegularExpression keyPattern(
    QString::fromLatin1(R"re(Lang(?:::|\.)get(?:Dynamic)?\(\s*(?:(?:QStringLiteral|QLatin1String|QLatin1StringView)\(\s*|u)?"([^"\\\n]+)")re"));

QString sourceDir()
{
    const QString fromEnvironment = qEnvironmentVariable("VURN_SOURCE_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // Run by hand: this file lives in <source>/tests/core.
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../.."));
}

bool startsAsComment(const QString &text, qsizetype position)
{
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), position) + 1;
    const QString line = text.mid(lineStart, position - lineStart).trimmed();
    return line.startsWith(QLatin1String("//")) || line.startsWith(QLatin1String("/*"))
        || line.startsWith(QLatin1Char('*'));
}

// key -> the places that use it ("src/core/request.cpp:217").
std::map<QString, QStringList> scanKeys(const QString &root)
{
    std::map<QString, QStringList> keys;
    for (const QString &folder : {QStringLiteral("src"), QStringLiteral("app")}) {
        QDirIterator it(QDir(root).filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = keyPattern.globalMatch(text);
            while (matches.hasNext()) {
                const auto match = matches.next();
                if (startsAsComment(text, match.capturedStart()))
                    continue;
                const int line = text.left(match.capturedStart()).count(QLatin1Char('\n')) + 1;
                keys[match.captured(1)] << QStringLiteral("%1:%2").arg(QDir(root).relativeFilePath(path)).arg(line);
            }
        }
    }
    return keys;
}

} // namespace

class TestTranslationKeys : public QObject
{
    Q_OBJECT

private:
    QString root;
    // code -> its table as it stands in assets/i18n.
    std::map<QString, QJsonObject> tables;
    // What could not be read, or a value that is empty or not a text.
    QStringList readFaults;

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void initTestCase()
    {
        root = sourceDir();
        QVERIFY2(QFileInfo(QDir(root).filePath(QStringLiteral("src"))).isDir(),
                 qPrintable(QStringLiteral("no source folder at %1 (set VURN_SOURCE_DIR)").arg(root)));
        for (const QString &code : Lang::languages()) {
            QFile file(QDir(root).filePath(QStringLiteral("assets/i18n/%1.json").arg(code)));
            if (!file.open(QIODevice::ReadOnly)) {
                readFaults << QStringLiteral("%1: no table").arg(code);
                continue;
            }
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
            if (error.error != QJsonParseError::NoError || !doc.isObject()) {
                readFaults << QStringLiteral("%1: not a JSON object (%2)").arg(code, error.errorString());
                continue;
            }
            const QJsonObject table = doc.object();
            for (auto it = table.begin(); it != table.end(); ++it) {
                if (!it.value().isString() || it.value().toString().trimmed().isEmpty())
                    readFaults << QStringLiteral("%1: empty or non-text value for \"%2\"").arg(code, it.key());
            }
            tables[code] = table;
        }
    }

    void everyTableIsAJsonObjectOfTexts()
    {
        QVERIFY2(readFaults.isEmpty(), qPrintable(readFaults.join(QLatin1Char('\n'))));
    }

    void everyTableHasTheSameKeys()
    {
        QVERIFY(tables.size() == size_t(Lang::languages().size()));
        QSet<QString> all;
        for (const auto &[code, table] : tables)
            for (const QString &key : table.keys())
                all.insert(key);
        QStringList faults;
        for (const auto &[code, table] : tables) {
            QStringList missing;
            for (const QString &key : all)
                if (!table.contains(key))
                    missing << key;
            missing.sort();
            if (!missing.isEmpty())
                faults << QStringLiteral("%1 lacks: %2").arg(code, missing.join(QStringLiteral(", ")));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void everyKeyTheCodeUsesIsInEveryTable()
    {
        QVERIFY(tables.size() == size_t(Lang::languages().size()));
        const auto used = scanKeys(root);
        // The scanner must at least see the keys of the request road.
        QVERIFY2(used.count(QStringLiteral("check_your_internet_connection")), "the scanner found nothing");
        QStringList faults;
        for (const auto &[key, places] : used) {
            QStringList lacking;
            for (const auto &[code, table] : tables)
                if (!table.contains(key))
                    lacking << code;
            if (!lacking.isEmpty())
                faults << QStringLiteral("\"%1\" (used at %2) is missing from: %3")
                              .arg(key, places.join(QStringLiteral(", ")), lacking.join(QStringLiteral(", ")));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void theScannerSeesEveryFormOfCall_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("key");
        QTest::newRow("C++ wrapped") << R"(Lang::get(QStringLiteral("close")))" << "close";
        QTest::newRow("C++ latin1") << R"(Lang::getDynamic(QLatin1String("any_days_ago"), n))" << "any_days_ago";
        QTest::newRow("C++ bare") << R"(Lang::get("yes"))" << "yes";
        QTest::newRow("C++ u prefix") << R"(Lang::get(u"no"_s))" << "no";
        QTest::newRow("QML") << R"(text: Lang.get("app_title", Lang.language))" << "app_title";
        QTest::newRow("QML dynamic") << R"(Lang.getDynamic( "any_delete_menu", name))" << "any_delete_menu";
        QTest::newRow("over two lines") << "Lang::get(\n    QStringLiteral(\"save\"))" << "save";
        QTest::newRow("a variable") << R"(Lang::get(key))" << "";
        QTest::newRow("another function") << R"(Lang::getString("x"))" << "";
    }

    void theScannerSeesEveryFormOfCall()
    {
        QFETCH(QString, code);
        QFETCH(QString, key);
        const auto match = keyPattern.match(code);
        QCOMPARE(match.hasMatch() ? match.captured(1) : QString(), key);
    }
};

QTEST_GUILESS_MAIN(TestTranslationKeys)
#include "tst_translationKeys.moc"
