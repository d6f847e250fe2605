/*
 * Checks how the card link's records are read from JSON and written back, and what the table of
 * error codes holds. Literal JSON goes through a record's fromJson or fromRawJson, and the fields
 * or the written object are compared. The common rule is that a value of the wrong type makes the
 * whole read fail, while an absent value becomes nullopt. How an absent value is written differs:
 * mostly as null, but module and level of a message and ret of an envelope are left out. The tests
 * share no state and do not depend on their order.
 */
#include "dtbLinkErrors.h"
#include "dtbLinkRecords.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {
// Text that does not parse gives an empty object and no error, so a typo in a literal shows up as
// missing keys.
QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

class TestDtbLinkRecords : public QObject
{
    Q_OBJECT

private slots:
    // code and body are part of every written message, but module and level appear only when set,
    // so a message read without them is written back unchanged.
    void msgWritesModuleAndLevelOnlyWhenPresent()
    {
        const auto bare = Msg::fromJson(parse(R"({"code": "000", "body": "ok"})"));
        QVERIFY(bare);
        QCOMPARE(bare->toJson(), parse(R"({"code": "000", "body": "ok"})"));

        const auto full = Msg::fromJson(parse(R"({"code": "126", "body": "b", "module": "m", "level": "l"})"));
        QVERIFY(full);
        // QJsonObject returns its keys sorted, hence body before code here, whatever the order in
        // the source text.
        QCOMPARE(full->toJson().keys(), (QStringList{"body", "code", "level", "module"}));

        // Missing code and body still write both keys, as null.
        const auto empty = Msg::fromJson(QJsonObject());
        QVERIFY(empty);
        QCOMPARE(empty->toJson(), parse(R"({"code": null, "body": null})"));
    }

    // Each row gives one field of one record a value of the wrong type. The second column names
    // the record, which both selects the reader and must begin the error text.
    void textFieldsRefuseOtherTypes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("record");
        QTest::newRow("msg code number") << QByteArray(R"({"code": 0})") << "Msg";
        QTest::newRow("auth token number") << QByteArray(R"({"access_token": 5})") << "AuthResp";
        QTest::newRow("auth expires text") << QByteArray(R"({"expires_in": "3600"})") << "AuthResp";
        // expires_in must be a whole number: 3600 is read elsewhere in these tests, while 1.5 is
        // refused and not rounded.
        QTest::newRow("auth expires fraction") << QByteArray(R"({"expires_in": 1.5})") << "AuthResp";
        QTest::newRow("init terminal number") << QByteArray(R"({"terminal_id": 12})") << "DataInitRet";
        QTest::newRow("keys object") << QByteArray(R"({"TDK": {}})") << "DownloadKeyRet";
        QTest::newRow("iso list") << QByteArray(R"({"iso_data_1": []})") << "EncApiRet";
        QTest::newRow("sync bool") << QByteArray(R"({"db_ref_no": true})") << "SyncKeyBuild";
        QTest::newRow("device data number") << QByteArray(R"({"battery_info": 80})") << "DeviceData";
        QTest::newRow("bluetooth number") << QByteArray(R"({"device_id": 1})") << "BluetoothDevice";
    }

    void textFieldsRefuseOtherTypes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, record);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        QString error;
        // Starts as true so that a row naming a record missing from the chain below fails the test
        // instead of passing without reading anything.
        bool read = true;
        if (record == "Msg")
            read = Msg::fromJson(object, &error).has_value();
        else if (record == "AuthResp")
            read = AuthResp::fromJson(object, &error).has_value();
        else if (record == "DataInitRet")
            read = DataInitRet::fromJson(object, &error).has_value();
        else if (record == "DownloadKeyRet")
            read = DownloadKeyRet::fromJson(object, &error).has_value();
        else if (record == "EncApiRet")
            read = EncApiRet::fromJson(object, &error).has_value();
        else if (record == "SyncKeyBuild")
            read = SyncKeyBuild::fromJson(object, &error).has_value();
        else if (record == "DeviceData")
            read = DeviceData::fromJson(object, &error).has_value();
        else if (record == "BluetoothDevice")
            read = BluetoothDevice::fromJson(object, &error).has_value();
        QVERIFY(!read);
        // The error begins with the record's name, which tells the reader of a log where the bad
        // value was.
        QVERIFY2(error.startsWith(record), qPrintable(error));
    }

    // Three of the six fields are set, yet all six keys are written, the unset ones as null.
    // Reading the text back must give an equal record, so null and unset mean the same.
    void authRespRoundTripsAllSixKeys()
    {
        // No text is a normal case, such as nothing stored yet, and gives no record.
        QCOMPARE(AuthResp::fromRawJson(std::nullopt), std::nullopt);
        AuthResp token;
        token.accessToken = "abc";
        token.expiresIn = 3600;
        token.tokenTime = "2026-01-02 03:04:05";
        const QJsonObject json = token.toJson();
        QCOMPARE(json.keys().size(), 6);
        QVERIFY(json.value("scope").isNull());
        QCOMPARE(json.value("expires_in").toInteger(), 3600);
        QCOMPARE(AuthResp::fromRawJson(token.toRawJson()), token);
        QString error;
        // Text that is not JSON also gives no record, but here the error is filled in.
        QCOMPARE(AuthResp::fromRawJson(QString("not json"), &error), std::nullopt);
        QVERIFY(!error.isEmpty());
    }

    // Checks the mapping of keys to fields in both directions, then the order of the keys in the
    // raw text.
    void initDataWritesItsTwentyKeysInOrder()
    {
        // The keys are in alphabetical order, which is also the order in which QJsonObject keeps
        // them.
        const QStringList expected{"auth_pass", "auth_user", "bank_mb_code", "group", "is_parent",
                                   "isojson_backend1", "isojson_backend2", "merchant_address", "merchant_id",
                                   "merchant_name", "merchant_name_eng", "merchant_name_hex", "mode",
                                   "network_encryption_key", "parent_terminal_id", "pin", "provider_type",
                                   "pub_isojson_backend1", "pub_isojson_backend2", "terminal_id"};
        QCOMPARE(DataInitRet::keys(), expected);
        QJsonObject source;
        // Each value is made from its own key, so a field tied to the wrong key is noticed:
        // terminal_id must give terminal_id-value.
        for (const QString &key : expected)
            source.insert(key, key + "-value");
        const auto init = DataInitRet::fromJson(source);
        QVERIFY(init);
        QCOMPARE(init->terminalId, QString("terminal_id-value"));
        QCOMPARE(init->networkEncryptionKey, QString("network_encryption_key-value"));
        QCOMPARE(init->toJson(), source);
        // The raw text keeps the order of the keys.
        const QString raw = init->toRawJson();
        // Starting at -1 lets the first key stand at any position. A missing key gives -1 from
        // indexOf, which is not greater than last, so it fails as well.
        qsizetype last = -1;
        for (const QString &key : expected) {
            // The quotes are part of the search. Without them merchant_name would also match
            // inside merchant_name_eng.
            const qsizetype at = raw.indexOf('"' + key + '"');
            QVERIFY2(at > last, qPrintable(key));
            last = at;
        }
    }

    void recordsWriteTheirKeys()
    {
        const auto keys = DownloadKeyRet::fromRawJson(QString(R"({"TDK": "d", "TPK": "p"})"));
        QVERIFY(keys);
        QCOMPARE(keys->tdk, QString("d"));
        QCOMPARE(keys->tpk, QString("p"));
        QCOMPARE(keys->toJson(), parse(R"({"TDK": "d", "TPK": "p"})"));

        const auto sync = SyncKeyBuild::fromJson(parse(R"({"db_ref_no": "1", "terminal_id": "T", "service_data": "s"})"));
        QVERIFY(sync);
        QCOMPARE(sync->toJson(), parse(R"({"db_ref_no": "1", "terminal_id": "T", "service_data": "s"})"));

        const auto data = DeviceData::fromJson(parse(R"({"serial_no": "S1", "os_name": "linux"})"));
        QVERIFY(data);
        // Seven keys are written although two were given, with the rest as null.
        QCOMPARE(data->toJson().keys().size(), 7);
        QCOMPARE(data->toJson().value("serial_no").toString(), QString("S1"));
        QVERIFY(data->toJson().value("battery_info").isNull());

        // An empty object is a valid record without data, not a failed read. The caller has to
        // look at the field itself.
        QCOMPARE(EncApiRet::fromJson(QJsonObject())->isoData1, std::nullopt);
    }

    // Two devices are equal only if both id and name agree, so one reader seen under two names
    // counts as two devices.
    void bluetoothDevicesCompareByBothFields()
    {
        const BluetoothDevice a{QString("id-1"), QString("Reader A")};
        const BluetoothDevice sameId{QString("id-1"), QString("Reader B")};
        const BluetoothDevice copy{QString("id-1"), QString("Reader A")};
        QVERIFY(a != sameId);
        QVERIFY(a == copy);
        QCOMPARE(qHash(a), qHash(copy));
        // Pins the formula: the two field hashes joined by XOR. It does not depend on their order,
        // and equal devices hash equally, as QSet requires.
        QCOMPARE(qHash(a), qHash(QString("id-1")) ^ qHash(QString("Reader A")));
        QSet<BluetoothDevice> set{a, sameId, copy};
        // Three devices go in and two remain, because a and copy are equal while sameId differs in
        // its name.
        QCOMPARE(set.size(), 2);
        QCOMPARE(BluetoothDevice::fromRawJson(a.toRawJson()), a);
        QCOMPARE(a.toJson(), parse(R"({"device_id": "id-1", "device_name": "Reader A"})"));
    }

    // The envelope is generic: the reader for ret is passed in as a function, and the envelope's
    // own code handles status_code and msg.
    void envelopeReadsAndWrites()
    {
        const auto read = ApiResponse<EncApiRet>::fromJson(
            parse(R"({"status_code": "ok", "msg": {"code": "000", "body": "b"}, "ret": {"iso_data_1": "X"}})"),
            &EncApiRet::fromJson);
        QVERIFY(read);
        QVERIFY(read->isOk());
        QCOMPARE(read->ret->isoData1, QString("X"));
        QCOMPARE(read->toJson().value("ret").toObject().value("iso_data_1").toString(), QString("X"));

        ApiResponse<EncApiRet> bare;
        bare.statusCode = "ng";
        bare.msg = Msg{QString("300"), QString("x"), std::nullopt, std::nullopt};
        // An unset ret is left out of the object, not written as null.
        QVERIFY(!bare.toJson().contains("ret"));
        QCOMPARE(bare.toJson().value("msg").toObject().keys(), (QStringList{"body", "code"}));

        QString error;
        // msg and ret are both required by this reader, and the error names the one that is
        // missing. DtbLinkNet is more lenient about ret when its caller gives no reader.
        QVERIFY(!ApiResponse<EncApiRet>::fromJson(parse(R"({"status_code": "ok", "ret": {}})"), &EncApiRet::fromJson, &error));
        QVERIFY(error.contains("msg"));
        QVERIFY(!ApiResponse<EncApiRet>::fromJson(parse(R"({"status_code": "ok", "msg": {}})"), &EncApiRet::fromJson, &error));
        QVERIFY(error.contains("ret"));
        // The error pointer may be left out when the reason does not matter.
        QVERIFY(!ApiResponse<EncApiRet>::fromJson(parse(R"({"status_code": 1, "msg": {}, "ret": {}})"), &EncApiRet::fromJson));
        QVERIFY(!ApiResponse<EncApiRet>::fromJson(parse(R"({"msg": {}, "ret": {"iso_data_1": 2}})"), &EncApiRet::fromJson));
    }

    // The text form includes the type name and a dot, not just the value, so it must not be
    // compared with plain production.
    void initTypeHasItsTextForm()
    {
        QCOMPARE(initTypeName(InitType::production), QString("InitType.production"));
    }

    // Compares the whole table, so a code added, removed or moved has to be changed here too. The
    // order is the table's own and not numeric: 396 stands before 390, and 330 and 320 follow 38C.
    void errorMapHoldsItsCodesInOrder()
    {
        const QStringList expected{
            "000", "001", "002", "003", "005", "020", "095", "100", "101", "103", "104", "105", "106", "107", "109",
            "110", "111", "116", "117", "118", "119", "120", "121", "123", "125", "126", "127", "128", "200", "201",
            "202", "203", "204", "205", "206", "208", "209", "396", "390", "333", "341", "342", "343", "344", "350",
            "351", "366", "367", "377", "380", "381", "382", "38B", "38C", "330", "320", "901", "902", "903", "904",
            "905", "907", "908", "909", "910", "911", "912", "913", "914", "915", "916", "920", "923", "940"};
        // Guards the list above against a slip of its own before the table is compared with it.
        QCOMPARE(expected.size(), 74);
        QStringList codes;
        // Two digits, then a digit or a capital letter: 38B fits, 38b does not.
        const QRegularExpression shape("^[0-9]{2}[0-9A-Z]$");
        for (const auto &[code, message] : DtbLinkErrors::errorMap()) {
            codes << code;
            QVERIFY2(shape.match(code).hasMatch(), qPrintable(code));
            QVERIFY2(!message.isEmpty(), qPrintable(code));
        }
        QCOMPARE(codes, expected);
    }

    // A sample of the table. Several codes share one text, for example 000, 003 and 020 for an
    // approval, so the code cannot be worked out again from its message.
    void errorMessages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        const QString approved = QStringLiteral("Гүйлгээ зөвшөөрөгдсөн.");
        QTest::newRow("000") << "000" << approved;
        QTest::newRow("003") << "003" << approved;
        QTest::newRow("020") << "020" << approved;
        QTest::newRow("001") << "001" << "Approve with ID";
        QTest::newRow("005") << "005" << QStringLiteral("СИСТЕМИЙН АЛДАА.");
        QTest::newRow("909") << "909" << QStringLiteral("СИСТЕМИЙН АЛДАА.");
        QTest::newRow("106") << "106" << QStringLiteral("ПИН-г олон удаа буруу оруулсан.");
        QTest::newRow("116") << "116" << QStringLiteral("Дансны үлдэгдэл хүрэлцэхгүй байна.");
        QTest::newRow("117") << "117" << QStringLiteral("ПИН буруу байна.");
        QTest::newRow("206") << "206" << QStringLiteral("ПИН буруу байна.");
        QTest::newRow("126") << "126" << QStringLiteral("ПИН боловсруулахад алдаа гарлаа.");
        QTest::newRow("127") << "127" << QStringLiteral("ПИН боловсруулахад алдаа гарлаа.");
        QTest::newRow("128") << "128" << QStringLiteral("ПИН боловсруулахад алдаа гарлаа.");
        QTest::newRow("920") << "920" << QStringLiteral("ПИН боловсруулахад алдаа гарлаа.");
        QTest::newRow("341") << "341" << QStringLiteral("Карт унших алдаа.");
        QTest::newRow("343") << "343" << QStringLiteral("Чип карт байна оруулна уу.");
        QTest::newRow("366") << "366" << QStringLiteral("Хэрэглэгч цуцалсан.");
        QTest::newRow("380") << "380" << QStringLiteral("Алдаа Интернет холболт !!!.");
        QTest::newRow("381") << "381" << QStringLiteral("Алдаа Түлхүүр !!!.");
        QTest::newRow("382") << "382" << QStringLiteral("Алдаа Token !!!.");
        QTest::newRow("38B") << "38B" << QStringLiteral("Гүйлгээ олдсонгүй");
        QTest::newRow("38C") << "38C" << QStringLiteral("Гүйлгээ буцаагдсан байна");
        QTest::newRow("396") << "396" << QStringLiteral("Холболт тасарсан!!!.");
        QTest::newRow("912") << "912" << QStringLiteral("Хариу хүлээх хугацаа хэтэрсэн.");
        QTest::newRow("940") << "940" << QStringLiteral("Картыг авна уу. Онцгой нөхцөл гарав.");
    }

    void errorMessages()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QCOMPARE(DtbLinkErrors::message(code), message);
    }

    // Codes outside the table give nullopt and no default text, so a caller needs its own wording
    // for them.
    void unknownCodesHaveNoMessage()
    {
        // The lookup is case-sensitive: 38B has a message, but 38b is unknown.
        QCOMPARE(DtbLinkErrors::message("38b"), std::nullopt);
        QCOMPARE(DtbLinkErrors::message("999"), std::nullopt);
        QCOMPARE(DtbLinkErrors::message(""), std::nullopt);
        // error is the code DtbLinkNet gives for a reply of the wrong shape, and it has no entry
        // in the table.
        QCOMPARE(DtbLinkErrors::message("error"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestDtbLinkRecords)
#include "tst_dtbLinkRecords.moc"
