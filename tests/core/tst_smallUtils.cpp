/*
 * Checks the helpers in Utils, InputMask and HexColor: durations, screen metrics, corner radii,
 * phone and password rules, input masks, colours and number reading. Most tests are table-driven:
 * a function ending in _data fills rows, and Qt Test runs the function of the same name once per
 * row, where QFETCH reads the columns by name and type. The screen metrics are shared application
 * state, so init resets that state before each run. The other helpers are checked by their
 * arguments and results alone.
 */
#include "smallUtils.h"
#include "testSupport.h"

#include <QtTest>

using namespace std::chrono_literals;

// Test columns hold their values through Qt's meta-type system, which has to know these types. The
// declarations belong at namespace scope, ahead of the first addColumn that uses them.
Q_DECLARE_METATYPE(std::optional<Duration>)
Q_DECLARE_METATYPE(CornerRadii)

class TestSmallUtils : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void durationToString_data()
    {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "00:00:00";
        QTest::newRow("90 s") << qint64(Duration(90s).count()) << "00:01:30";
        // Hours do not wrap at a day: 26 h stays 26 and does not become 02.
        QTest::newRow("past a day") << qint64(Duration(26h + 5min + 7s).count()) << "26:05:07";
        // 59 s plus 999999 µs is one microsecond short of a minute. Rounding would give 00:01:00,
        // so this row fixes that the fraction is cut off.
        QTest::newRow("fraction dropped") << qint64(Duration(59s).count() + 999999) << "00:00:59";
        // Two digits are the least width for hours, not the greatest.
        QTest::newRow("100 hours") << qint64(Duration(100h).count()) << "100:00:00";
    }
    void durationToString()
    {
        QFETCH(qint64, micros);
        QFETCH(QString, expected);
        QCOMPARE(Utils::durationToString(Duration(micros)), expected);
    }

    // Parts are read from the right as seconds, minutes and hours, and only the seconds may carry
    // a fraction. A part that counts but does not parse makes the whole result empty; it is not
    // taken as zero.
    void parseDuration_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Duration>>("expected");
        // A null string means zero, while the empty string further down gives no value. The
        // literal "" reaches the column as an empty but non-null QString, so the two rows really
        // differ.
        QTest::newRow("null") << QString() << std::optional<Duration>(0us);
        QTest::newRow("seconds") << "5" << std::optional<Duration>(5s);
        QTest::newRow("minutes") << "1:30" << std::optional<Duration>(90s);
        QTest::newRow("hours and fraction") << "10:00:00.500000" << std::optional<Duration>(10h + 500ms);
        // Only the last three parts count: the leading 2 is dropped and 3 h 4 min 5 s remain.
        QTest::newRow("leading part ignored") << "2:03:04:05" << std::optional<Duration>(3h + 4min + 5s);
        // 0.0000015 s is 1.5 µs, which goes to 2. Reading rounds to the nearest microsecond, while
        // durationToString cuts off.
        QTest::newRow("fraction to nearest us") << "0.0000015" << std::optional<Duration>(2us);
        QTest::newRow("round trip") << "26:05:07" << std::optional<Duration>(26h + 5min + 7s);
        QTest::newRow("empty") << "" << std::optional<Duration>();
        QTest::newRow("letters") << "abc" << std::optional<Duration>();
        QTest::newRow("bad minutes") << "1:x:05" << std::optional<Duration>();
        QTest::newRow("fraction in minutes") << "1.5:00" << std::optional<Duration>();
        QTest::newRow("empty seconds") << "1:" << std::optional<Duration>();
        // Common text-to-double conversions accept "nan", so parsing alone does not rule it out;
        // the value has to be tested as well.
        QTest::newRow("not finite") << "nan" << std::optional<Duration>();
        // About 1e14 hours at 3.6e9 µs each is 3.6e23 µs, beyond the 9.2e18 of a signed 64-bit
        // count. The next row is a finite double that is also far too large, so the range must be
        // checked before the conversion to an integer.
        QTest::newRow("too long") << "99999999999999:00:00" << std::optional<Duration>();
        QTest::newRow("huge seconds") << "1e300" << std::optional<Duration>();
    }
    void parseDuration()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<Duration>, expected);
        const auto got = Utils::parseDuration(text);
        // A mismatch ends the test here, so got holds a value whenever expected does and the
        // dereference below is valid.
        QCOMPARE(got.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(got->count(), expected->count());
    }

    // The result is the smaller of the given width and 600.
    void screenMaxWidth()
    {
        QCOMPARE(Utils::getScreenMaxWidth(1280), 600.0);
        QCOMPARE(Utils::getScreenMaxWidth(500), 500.0);
        QCOMPARE(Utils::getScreenMaxWidth(600), 600.0);
    }

    void currentMetrics()
    {
        // The defaults until the window says otherwise.
        QCOMPARE(Utils::screenWidth(), 1280.0);
        QCOMPARE(Utils::screenHeight(), 800.0);
        QCOMPARE(Utils::screenMaxWidth(), 600.0);
        // Both dynamicSize checks in this test fit size × screenMaxWidth / 390: 39 × 600 / 390 =
        // 60 here, and 39 × 500 / 390 = 50 once the width is 500.
        QCOMPARE(Utils::dynamicSize(39), 60.0);

        ScreenMetrics m;
        m.width = 500;
        m.height = 900;
        m.insetTop = 20;
        m.insetBottom = 30;
        m.insetLeft = 10;
        m.insetRight = 15;
        Utils::state().setScreenMetrics(m);
        // Insets come off both sides: 500 - 10 - 15 = 475 and 900 - 20 - 30 = 850. The smaller of
        // the two is screenMinSize, whereas screenMaxWidth still works from the full 500.
        QCOMPARE(Utils::safeAreaWidth(), 475.0);
        QCOMPARE(Utils::safeAreaHeight(), 850.0);
        QCOMPARE(Utils::screenMinSize(), 475.0);
        QCOMPARE(Utils::screenMaxWidth(), 500.0);
        QCOMPARE(Utils::getSafeTopHeight(m), 20.0);
        QCOMPARE(Utils::getSafeBottomHeight(m), 30.0);
        QVERIFY(Utils::isPortrait(m));
        QCOMPARE(Utils::dynamicSize(39), 50.0);
        // Without a size the current metrics apply, and it is the full 500 by 900 that counts, not
        // the safe area.
        QCOMPARE(Utils::dynamicSize1(10), Utils::dynamicSize1(10, 500, 900));
    }

    // The expected value is width × height / 1000000 × 0.75 × size, with size 10 in every row. For
    // 1920x1080 that is 2.0736 × 7.5 = 15.552; for 1280x720 it is 0.9216 × 7.5 × 1.5 = 10.368.
    void dynamicSize1_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("expected");
        // The shorter side above 1000: the plain product.
        QTest::newRow("1920x1080") << 1920.0 << 1080.0 << 1920.0 * 1080 / 1000000 * 0.75 * 10;
        // Otherwise 1.5 times.
        QTest::newRow("1280x720") << 1280.0 << 720.0 << 1280.0 * 720 / 1000000 * 0.75 * 10 * 1.5;
        // Portrait: the width is the shorter side.
        QTest::newRow("1080x1920") << 1080.0 << 1920.0 << 1080.0 * 1920 / 1000000 * 0.75 * 10;
        // The limit itself belongs to the enlarged case: 1000x1000 gives 7.5 × 1.5 = 11.25.
        QTest::newRow("1000 is not above") << 1000.0 << 1000.0 << 1.0 * 0.75 * 10 * 1.5;
    }
    void dynamicSize1()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, expected);
        QCOMPARE(Utils::dynamicSize1(10, width, height), expected);
    }

    void listBorderRadius_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("index");
        QTest::addColumn<CornerRadii>("expected");
        const CornerRadii all{8, 8, 8, 8}, top{8, 8, 0, 0}, bottom{0, 0, 8, 8}, none{};
        // A single row is first and last at once, so it gets all four corners. An empty list is
        // treated the same way, although index 0 is not a row in it.
        QTest::newRow("one row") << 1 << 0 << all;
        QTest::newRow("empty list") << 0 << 0 << all;
        QTest::newRow("first of three") << 3 << 0 << top;
        QTest::newRow("middle of three") << 3 << 1 << none;
        QTest::newRow("last of three") << 3 << 2 << bottom;
        QTest::newRow("first of two") << 2 << 0 << top;
        QTest::newRow("last of two") << 2 << 1 << bottom;
    }
    void listBorderRadius()
    {
        QFETCH(int, length);
        QFETCH(int, index);
        QFETCH(CornerRadii, expected);
        QVERIFY(Utils::listBorderRadius(length, index) == expected);
    }

    void validatePhone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("eight digits") << "99112233" << true;
        // The prefix is taken off first: +9 and then 99112233, which is again eight digits. The 09
        // row works the same way.
        QTest::newRow("behind +9") << "+999112233" << true;
        QTest::newRow("behind 09") << "0999112233" << true;
        QTest::newRow("seven digits") << "9911223" << false;
        QTest::newRow("nine digits") << "991122334" << false;
        // In a regular expression a plain $ also matches just before a final newline, so a pattern
        // ending that way would accept this text.
        QTest::newRow("trailing newline") << "99112233\n" << false;
        QTest::newRow("letters") << "9911223a" << false;
        QTest::newRow("other prefix") << "+199112233" << false;
    }
    void validatePhone()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Utils::validatePhone(text), valid);
    }

    void validatePassword_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("all three kinds") << "Abcdefg1" << true;
        QTest::newRow("no upper case") << "abcdefg1" << false;
        QTest::newRow("no lower case") << "ABCDEFG1" << false;
        QTest::newRow("no digit") << "Abcdefgh" << false;
        // All three kinds of character are present, so only the length, 7 where 8 are needed, can
        // make this fail.
        QTest::newRow("seven characters") << "Abcdef1" << false;
        // Nine characters with all three kinds: only the newline can be the reason for the
        // refusal.
        QTest::newRow("newline inside") << "Abcd\nefg1" << false;
    }
    void validatePassword()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Utils::validatePassword(text), valid);
    }

    void masks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("complete");
        QTest::newRow("phone") << "phone" << "99112233" << "99112233" << true;
        // Characters beyond the last slot are dropped, and the surplus does not make the input
        // incomplete.
        QTest::newRow("phone cut at eight") << "phone" << "9911223344" << "99112233" << true;
        QTest::newRow("phone drops non-digits") << "phone" << "99-11 22a33" << "99112233" << true;
        QTest::newRow("phone partial") << "phone" << "991" << "991" << false;
        QTest::newRow("pin") << "pin" << "12345" << "1234" << true;
        QTest::newRow("person register") << "person" << "УБ12345678" << "УБ12345678" << true;
        // Ө, Ү and Ё lie outside the Unicode runs А-Я and а-я, so a letter class made of those two
        // ranges alone would refuse this row and the next two.
        QTest::newRow("person register lower case with ө") << "person" << "өү12345678" << "өү12345678" << true;
        QTest::newRow("person register capitals Ө and Ү") << "person" << "ӨҮ12345678" << "ӨҮ12345678" << true;
        QTest::newRow("person register with Ё and ё") << "person" << "Ёё12345678" << "Ёё12345678" << true;
        // A character that does not fit the current slot is skipped and the slot keeps waiting. 1
        // and 2 are passed over until У and Б fill the letter slots; then 345678 fills six of the
        // eight digit slots, so the result is incomplete.
        QTest::newRow("person register digits first") << "person" << "12УБ345678" << "УБ345678" << false;
        // No Latin letter fits the first slot, so it is never filled and the digits behind cannot
        // be used either.
        QTest::newRow("person register latin letters") << "person" << "AB12345678" << "" << false;
        QTest::newRow("company register") << "company" << "12345678" << "1234567" << true;
    }
    void masks()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(bool, complete);
        // Any name other than the first three selects the company mask, so a misspelt name in a
        // row would test that mask without notice.
        const InputMask &m = mask == QLatin1String("phone") ? Utils::inputPhoneMask()
            : mask == QLatin1String("pin")                  ? Utils::inputPinMask()
            : mask == QLatin1String("person")               ? Utils::inputMongolianPersonRegister()
                                                            : Utils::inputMongolianCompanyRegister();
        QCOMPARE(m.apply(typed), expected);
        // isComplete gets the raw typed text, not the result of apply, so it has to do its own
        // filtering.
        QCOMPARE(m.isComplete(typed), complete);
    }

    void maskWithFixedCharacters()
    {
        const InputMask m{QStringLiteral("##-##"), {{QLatin1Char('#'), QRegularExpression(QStringLiteral("[0-9]"))}}};
        // A fixed character appears only once a later slot is filled: 12 stays 12, and the 3
        // brings the dash with it. A dash that was typed is used for that position and not
        // doubled.
        QCOMPARE(m.apply(QStringLiteral("12")), QStringLiteral("12"));
        QCOMPARE(m.apply(QStringLiteral("123")), QStringLiteral("12-3"));
        QCOMPARE(m.apply(QStringLiteral("12-34")), QStringLiteral("12-34"));
        QCOMPARE(m.unmasked(QStringLiteral("12-34")), QStringLiteral("1234"));
    }

    void formatsAndWeekdays()
    {
        // One-digit month, day, hour and minute show that the formats pad with zeros.
        QCOMPARE(QDate(2026, 1, 5).toString(Utils::dateFormatter), QStringLiteral("2026-01-05"));
        QCOMPARE(QTime(7, 3).toString(Utils::timeFormatter), QStringLiteral("07:03"));
        QCOMPARE(Utils::weekdays().size(), 7);
        QCOMPARE(Utils::weekdays().first(), QStringLiteral("Mon"));
        // The lists start on Monday, so index 2 is Wednesday and the last entry is Sunday.
        QCOMPARE(Utils::weekdaysMon().at(2), QStringLiteral("Лх"));
        QCOMPARE(Utils::weekdaysFullMon().last(), QStringLiteral("Ням"));
    }

    void hexFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<uint>("argb");
        // Six digits get the alpha FF. With eight digits the first pair is the alpha, so #8000394d
        // reads as 0x8000394D. In rows that are not valid argb is not compared, and its 0 has no
        // meaning.
        QTest::newRow("hash and six digits") << "#00394D" << true << 0xFF00394Du;
        QTest::newRow("six digits") << "00394d" << true << 0xFF00394Du;
        QTest::newRow("hash and eight digits keeps alpha") << "#8000394d" << true << 0x8000394Du;
        QTest::newRow("eight digits") << "DDD10606" << true << 0xDDD10606u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("not hex") << "#zz0000" << false << 0u;
        QTest::newRow("hash only") << "#" << false << 0u;
        QTest::newRow("sign") << "-1" << false << 0u;
        // At most one leading hash is taken off. Stripping both would leave abcd, which consists
        // of hex digits.
        QTest::newRow("two hashes") << "##abcd" << false << 0u;
    }
    void hexFromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(uint, argb);
        const auto color = HexColor::fromHex(text);
        QCOMPARE(color.has_value(), valid);
        if (valid)
            QCOMPARE(color->rgba(), QRgb(argb));
    }

    void hexToText()
    {
        QCOMPARE(HexColor::toHex(QColor::fromRgba(0xFF00394D)), QStringLiteral("#00394d"));
        // Alpha is dropped.
        QCOMPARE(HexColor::toHex(QColor::fromRgba(0x80F4841A)), QStringLiteral("#f4841a"));
        // The output is in lower case whatever the case of the input.
        QCOMPARE(HexColor::toHex(*HexColor::fromHex(QStringLiteral("#FFFFFF"))), QStringLiteral("#ffffff"));
    }

    void numberReaders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isInteger");
        QTest::addColumn<bool>("isReal");
        // Spaces around the number are allowed by both readers.
        QTest::newRow("integer") << " -12 " << true << true;
        QTest::newRow("fraction") << "12.5" << false << true;
        QTest::newRow("leading point") << ".5" << false << true;
        QTest::newRow("trailing point") << "5." << false << true;
        // The form decides, not the value: 1e3 is a whole number, but an exponent or a point makes
        // it real only.
        QTest::newRow("exponent") << "1e3" << false << true;
        QTest::newRow("hex") << "0x10" << false << false;
        QTest::newRow("words") << "infinity" << false << false;
        // About 1e20 is too large for a signed 64-bit integer but well within a double. 1e999
        // exceeds even a double, whose largest value is near 1.8e308, and must give no value
        // instead of infinity.
        QTest::newRow("integer overflow") << "99999999999999999999" << false << true;
        QTest::newRow("real overflow") << "1e999" << false << false;
        QTest::newRow("arabic-indic digits") << "١٢" << false << false;
    }
    void numberReaders()
    {
        QFETCH(QString, text);
        QFETCH(bool, isInteger);
        QFETCH(bool, isReal);
        // Only the presence of a value is compared, so these rows say nothing about which number
        // was read.
        QCOMPARE(Utils::readInteger(text).has_value(), isInteger);
        QCOMPARE(Utils::readReal(text).has_value(), isReal);
    }
};

// QColor and the other value types used here work without a GUI application, so the guiless main
// is enough.
QTEST_GUILESS_MAIN(TestSmallUtils)
#include "tst_smallUtils.moc"
