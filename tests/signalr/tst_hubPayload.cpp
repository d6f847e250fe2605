/*
 * Checks that HubPayload turns JSON values into Base64 text and back, and that unusable input
 * gives an empty optional and an error text. The round trip goes through both forms of decode(),
 * one taking a QString and one a QJsonValue argument. Two tests take their rows from the function
 * of the same name ending in _data, while a fixed sample pins down the exact wire form.
 */
#include "hubPayload.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

class TestHubPayload : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void roundTrip_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("object with Cyrillic text")
            << QJsonValue(QJsonObject{{QStringLiteral("name"), QStringLiteral("Хуушуур & цай")},
                                      {QStringLiteral("price"), 4500.5}});
        QTest::newRow("list of roles") << QJsonValue(QJsonArray{QJsonObject{{QStringLiteral("type"), 3}},
                                                                QJsonObject{{QStringLiteral("type"), 1}}});
        QTest::newRow("empty list") << QJsonValue(QJsonArray{});
        QTest::newRow("text") << QJsonValue(QStringLiteral("сайн уу"));
        QTest::newRow("number") << QJsonValue(42);
        // Encoded null must decode to an optional that holds null, which differs from the empty
        // optional of a failure.
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }

    void roundTrip()
    {
        QFETCH(QJsonValue, value);
        const QString text = HubPayload::encode(value);
        const auto back = HubPayload::decode(text);
        QVERIFY(back.has_value());
        QCOMPARE(*back, value);
        // The argument form: the same text as a JSON string.
        QVERIFY(HubPayload::decode(QJsonValue(text)) == std::optional<QJsonValue>(value));
    }

    void encodesCompactUtf8JsonInStandardBase64()
    {
        // The seven bytes of {"a":1} leave one over after two groups of three, hence the "==":
        // spaces in the JSON or missing padding would not pass.
        QCOMPARE(HubPayload::encode(QJsonObject{{QStringLiteral("a"), 1}}), QStringLiteral("eyJhIjoxfQ=="));
        // "[{\"id\":\"ö?\"}]": the bytes of "ö?" give "+" and "/" in the standard alphabet.
        const QString text = QString::fromLatin1(QByteArray("[{\"id\":\"\xc3\xb6?>\"}]").toBase64());
        // The bytes B6 3F 3E fall into one group and give "tj8+", so the sample tells the standard
        // alphabet from the URL one, which has "-" there.
        QVERIFY(text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('/')));
        const auto decoded = HubPayload::decode(text);
        QVERIFY(decoded.has_value());
        QCOMPARE(decoded->toArray().at(0).toObject().value(QLatin1String("id")).toString(),
                 QString::fromUtf8("\xc3\xb6?>"));
    }

    void badInputIsAFailure_data()
    {
        QTest::addColumn<QJsonValue>("argument");
        // Wraps the bytes in valid Base64, so that these rows fail in the steps after it, on UTF-8
        // or on JSON.
        auto base64 = [](const QByteArray &bytes) { return QJsonValue(QString::fromLatin1(bytes.toBase64())); };
        QTest::newRow("empty text") << QJsonValue(QString());
        QTest::newRow("not Base64") << QJsonValue(QStringLiteral("%%% not base64 %%%"));
        QTest::newRow("Cyrillic letters") << QJsonValue(QStringLiteral("эвдэрсэн"));
        QTest::newRow("cut JSON") << base64("{\"a\":");
        QTest::newRow("two values") << base64("1,2");
        QTest::newRow("nothing inside") << base64("   ");
        QTest::newRow("bad UTF-8") << base64("\"\xff\xfe\"");
        QTest::newRow("plain text") << base64("hello");
        QTest::newRow("a number argument") << QJsonValue(12);
        // Null as the argument itself is refused, unlike the text that encodes null in
        // roundTrip_data().
        QTest::newRow("a null argument") << QJsonValue(QJsonValue::Null);
        QTest::newRow("an object argument") << QJsonValue(QJsonObject{{QStringLiteral("a"), 1}});
    }

    void badInputIsAFailure()
    {
        QFETCH(QJsonValue, argument);
        QString error;
        QVERIFY(!HubPayload::decode(argument, &error).has_value());
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHubPayload)
#include "tst_hubPayload.moc"
