/*
 * Checks how a key becomes a text: the current language code selects a table, the table gives the
 * text, and a fixed fall-back text stands in where either is lacking. Tables and language code are
 * process-wide, so they are set anew before each test, the tables from a small fixture. LangObject
 * is tested beside the static functions because it must give the same answers and also signal a
 * change of language. The last tests turn JSON into tables and check how broken input is reported.
 */
#include "lang.h"
#include "testSupport.h"
#include "utils.h"

#include <QSignalSpy>
#include <QtTest>

// Texts of the current language, the fall-back text, the placeholders, the language switch
// and the reading of a table.
class TestLang : public QObject
{
    Q_OBJECT

private:
    // A small set of tables: Mongolian, English and Chinese; the other seven have none.
    static QHash<QString, Lang::Table> fixture()
    {
        // The tables differ on purpose: "only_en" is in one of them only, "twice" repeats a
        // placeholder, and "counted" has #key_2 directly after a word, so that its removal leaves
        // a single space.
        return {
            {QStringLiteral("mn"),
             {{QStringLiteral("hello"), QStringLiteral("Сайн байна уу")},
              {QStringLiteral("twice"), QStringLiteral("#key_1 ба #key_1")},
              {QStringLiteral("counted"), QStringLiteral("#key_1 өдрийн#key_2 өмнө")},
              {QStringLiteral("plain"), QStringLiteral("Хадгалах")}}},
            {QStringLiteral("en"),
             {{QStringLiteral("hello"), QStringLiteral("Hello")},
              {QStringLiteral("only_en"), QStringLiteral("English only")}}},
            {QStringLiteral("zh"), {{QStringLiteral("hello"), QStringLiteral("你好")}}},
        };
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Undoes what the previous test left, since some tests install other tables or switch the
    // language. The state is renewed first; the other way round, the renewal could discard the
    // language chosen here.
    void init()
    {
        TestSupport::freshState();
        Lang::setTables(fixture());
        Utils::state().setLangCode(QStringLiteral("mn"));
    }

    // Puts the shipped tables back in place of the fixture once the last test is done.
    void cleanupTestCase()
    {
        Lang::initializeI18n();
        Utils::state().setLangCode(QStringLiteral("mn"));
    }

    void getFindsTheCurrentLanguagesText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Qt Test stores a plain literal in the row as a QString read from UTF-8, so it fits the
        // QString columns.
        QTest::newRow("mn") << "mn" << "hello" << "Сайн байна уу";
        QTest::newRow("en") << "en" << "hello" << "Hello";
        QTest::newRow("zh") << "zh" << "hello" << "你好";
        // The English table has the key; the Mongolian one does not, and nothing falls through.
        QTest::newRow("key only in another table") << "mn" << "only_en" << "Хэл олдсонгүй";
        QTest::newRow("key in no table") << "en" << "nowhere" << "Хэл олдсонгүй";
        // "fr" is a language of the application that has no table in the fixture, while "xx" isn't
        // one at all. Both end in the same fall-back text.
        QTest::newRow("language without a table") << "fr" << "hello" << "Хэл олдсонгүй";
        QTest::newRow("unknown language") << "xx" << "hello" << "Хэл олдсонгүй";
        QTest::newRow("no language yet") << "" << "hello" << "Хэл олдсонгүй";
    }

    void getFindsTheCurrentLanguagesText()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The language is set on the shared state and not passed along: get() looks it up at each
        // call.
        Utils::state().setLangCode(language);
        QCOMPARE(Lang::get(key), expected);
        // getString() gives nothing where get() gives the fall-back text, so a caller can tell a
        // missing key from a found text.
        QCOMPARE(Lang::getString(key).has_value(), expected != Lang::missingText);
        QCOMPARE(LangObject::instance()->get(key), expected);
    }

    void getDynamicFillsThePlaceholders_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every #key_1 is replaced") << "twice" << "3" << "3 ба 3";
        // Only #key_1 takes the value. "#key_1 өдрийн#key_2 өмнө" with 5 becomes "5 өдрийн өмнө".
        QTest::newRow("#key_2 is removed") << "counted" << "5" << "5 өдрийн өмнө";
        QTest::newRow("no placeholder") << "plain" << "7" << "Хадгалах";
        // An empty value still replaces the placeholders, and the spaces around the middle word
        // stay.
        QTest::newRow("empty value") << "twice" << "" << " ба ";
        QTest::newRow("missing key falls back like get") << "only_en" << "4" << "Хэл олдсонгүй";
    }

    void getDynamicFillsThePlaceholders()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(Lang::getDynamic(key, value), expected);
        QCOMPARE(LangObject::instance()->getDynamic(key, value), expected);
    }

    // Here the whole table is missing, not just the key; the result must be the same and the value
    // is dropped.
    void getDynamicWithoutATableFallsBackLikeGet()
    {
        Utils::state().setLangCode(QStringLiteral("ko"));
        QCOMPARE(Lang::getDynamic(QStringLiteral("twice"), QStringLiteral("1")), Lang::missingText);
    }

    void switchingLanguageAndBackGivesTheFirstTextsAgain()
    {
        LangObject *lang = LangObject::instance();
        // Attached before the first switch, so the counts below start from 0.
        QSignalSpy changed(lang, &LangObject::languageChanged);

        lang->setLanguage(QStringLiteral("zh"));
        QCOMPARE(changed.count(), 1);
        // setLanguage() writes the code into the shared state, which is why the static Lang
        // functions follow the switch too.
        QCOMPARE(Utils::state().langCode(), QStringLiteral("zh"));
        QCOMPARE(lang->language(), QStringLiteral("zh"));
        QCOMPARE(lang->get(QStringLiteral("hello")), QStringLiteral("你好"));

        lang->setLanguage(QStringLiteral("mn"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(lang->get(QStringLiteral("hello")), QStringLiteral("Сайн байна уу"));
        QCOMPARE(Lang::get(QStringLiteral("plain")), QStringLiteral("Хадгалах"));

        // Choosing the language in use again tells nobody.
        lang->setLanguage(QStringLiteral("mn"));
        QCOMPARE(changed.count(), 2);
    }

    void theShippedTablesLoadForEveryLanguage()
    {
        // Replaces the fixture with the real tables for this test only; init() brings the fixture
        // back before the next one.
        Lang::initializeI18n();
        const auto &tables = Lang::tables();
        // Equal sizes together with the loop below mean one table for each language and no table
        // under an unknown code.
        QCOMPARE(tables.size(), Lang::languages().size());
        for (const QString &code : Lang::languages())
            QVERIFY2(tables.contains(code) && !tables.value(code).isEmpty(), qPrintable(code));

        // The language sheet's names come from the shipped tables, in each language.
        LangObject *lang = LangObject::instance();
        lang->setLanguage(QStringLiteral("zh"));
        const QString chineseYes = Lang::get(QStringLiteral("yes"));
        lang->setLanguage(QStringLiteral("mn"));
        const QString mongolianYes = Lang::get(QStringLiteral("yes"));
        // Compared with the fall-back text first, so that a missing key is reported as such and
        // not taken for a translation.
        QVERIFY(chineseYes != Lang::missingText && mongolianYes != Lang::missingText);
        QVERIFY(chineseYes != mongolianYes);
        QCOMPARE(mongolianYes, tables.value(QStringLiteral("mn")).value(QStringLiteral("yes")));
    }

    // The order is part of what is checked, so a new language changes this list even when it is
    // added at the end.
    void languagesInTheirOrder()
    {
        QCOMPARE(Lang::languages(), (QStringList{"en", "mn", "es", "fr", "it", "ja", "kk", "ko", "ru", "zh"}));
    }

    // The sheet offers three of the ten languages, in an order of its own. Each code must also be
    // in languages(), or choosing it would lead to no table.
    void languageSheetEntries()
    {
        const QList<Language> &entries = Lang::languagesa();
        QCOMPARE(entries.size(), 3);
        const QStringList names{"Монгол хэл", "English", "中國人"};
        const QStringList keys{"mongolian", "english", "chinese"};
        const QStringList codes{"mn", "en", "zh"};
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i].name, names[i]);
            QCOMPARE(entries[i].nameKey, keys[i]);
            QCOMPARE(entries[i].code, codes[i]);
            QVERIFY(Lang::languages().contains(entries[i].code));
        }
    }

    // A table holds texts only, so other JSON values are turned into text while reading. An
    // integer gets no decimal point, and null becomes the word "null", which keeps it apart from
    // an empty text.
    void parseTableGivesEveryValueItsTextForm_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QByteArray(R"({"k": "Тийм"})") << "Тийм";
        QTest::newRow("integer") << QByteArray(R"({"k": 5})") << "5";
        QTest::newRow("negative integer") << QByteArray(R"({"k": -12})") << "-12";
        QTest::newRow("real") << QByteArray(R"({"k": 2.5})") << "2.5";
        QTest::newRow("true") << QByteArray(R"({"k": true})") << "true";
        QTest::newRow("false") << QByteArray(R"({"k": false})") << "false";
        QTest::newRow("null") << QByteArray(R"({"k": null})") << "null";
        QTest::newRow("empty text") << QByteArray(R"({"k": ""})") << "";
    }

    void parseTableGivesEveryValueItsTextForm()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QString error;
        const auto table = Lang::parseTable(json, &error);
        // The parser's own error text is shown if a row fails.
        QVERIFY2(table.has_value(), qPrintable(error));
        QCOMPARE(table->size(), 1);
        QCOMPARE(table->value(QStringLiteral("k")), expected);
    }

    // Follows a number all the way from JSON to get(). setTables() replaces the whole set, so only
    // this one table exists, under the language that init() selected.
    void aNumberInATableReadsAsItsText()
    {
        const auto table = Lang::parseTable(R"({"count": 5})");
        QVERIFY(table);
        Lang::setTables({{QStringLiteral("mn"), *table}});
        QCOMPARE(Lang::get(QStringLiteral("count")), QStringLiteral("5"));
    }

    void parseTableReportsBrokenInput_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("cut short") << QByteArray(R"({"a": "b")");
        QTest::newRow("not JSON") << QByteArray("hello");
        QTest::newRow("empty") << QByteArray();
        // Valid JSON, but a table needs an object at the top to have keys.
        QTest::newRow("array") << QByteArray(R"(["a", "b"])");
        // Strict JSON allows no comma after the last member.
        QTest::newRow("trailing comma") << QByteArray(R"({"a": "b",})");
    }

    void parseTableReportsBrokenInput()
    {
        QFETCH(QByteArray, json);
        QString error;
        // Failure shows in two ways, no table and a filled error text, and both are required.
        QVERIFY(!Lang::parseTable(json, &error).has_value());
        QVERIFY(!error.isEmpty());
        QVERIFY(!Lang::parseTable(json).has_value()); // no error text wanted: still no crash
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The .moc file is included
// after it because a Q_OBJECT class declared in a .cpp file needs its generated code in the same
// unit.
QTEST_GUILESS_MAIN(TestLang)
#include "tst_lang.moc"
