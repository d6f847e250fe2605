// The number settings keep to their ranges: a time-out, deadline or size limit read as 0, below
// 0, absurdly large or as no number at all is not taken (0 would turn the guard off); the
// setting keeps its default and the log names it.
#include "appSettings.h"
#include "scopedEnvironment.h"
#include "testSupport.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Ties a setting's two names to its member, so one test body can serve all of them. A new number
// setting is covered as soon as it has an entry in the table below.
struct NumberSetting
{
    const char *key;
    const char *env;
    // A pointer to member, applied to any AppSettings object with .*; the same entry thus reads
    // the default and writes the object under test.
    int AppSettings::*field;
};

// Every number setting, by its file key and its environment variable.
const NumberSetting numberSettings[] = {
    {"localServicePort", "VURN_LOCAL_SERVICE_PORT", &AppSettings::localServicePort},
    {"connectTimeoutMs", "VURN_CONNECT_TIMEOUT_MS", &AppSettings::connectTimeoutMs},
    {"receiveTimeoutMs", "VURN_RECEIVE_TIMEOUT_MS", &AppSettings::receiveTimeoutMs},
    {"callDeadlineMs", "VURN_CALL_DEADLINE_MS", &AppSettings::callDeadlineMs},
    {"updateDeadlineMs", "VURN_UPDATE_DEADLINE_MS", &AppSettings::updateDeadlineMs},
    {"maxReplyBytes", "VURN_MAX_REPLY_BYTES", &AppSettings::maxReplyBytes},
    {"maxGrantReplyBytes", "VURN_MAX_GRANT_REPLY_BYTES", &AppSettings::maxGrantReplyBytes},
    {"maxPictureBytes", "VURN_MAX_PICTURE_BYTES", &AppSettings::maxPictureBytes},
    {"maxSoundBytes", "VURN_MAX_SOUND_BYTES", &AppSettings::maxSoundBytes},
    {"soundDeadlineMs", "VURN_SOUND_DEADLINE_MS", &AppSettings::soundDeadlineMs},
    {"maxUpdateBytes", "VURN_MAX_UPDATE_BYTES", &AppSettings::maxUpdateBytes},
    {"localServiceMaxReplyBytes", "VURN_LOCAL_SERVICE_MAX_REPLY_BYTES", &AppSettings::localServiceMaxReplyBytes},
    {"localServiceTerminalTimeoutMs", "VURN_LOCAL_SERVICE_TERMINAL_TIMEOUT_MS", &AppSettings::localServiceTerminalTimeoutMs},
    {"readerAnswerTimeoutMs", "VURN_READER_ANSWER_TIMEOUT_MS", &AppSettings::readerAnswerTimeoutMs},
    {"hubMessageLimitBytes", "VURN_HUB_MESSAGE_LIMIT", &AppSettings::hubMessageLimitBytes},
    {"networkPrinterTimeoutMs", "VURN_NETWORK_PRINTER_TIMEOUT_MS", &AppSettings::networkPrinterTimeoutMs},
};
} // namespace

class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    // Resets the shared state before each row.
    void init() { TestSupport::freshState(); }

    // Crosses 16 settings with two sources and six values, which makes 192 rows. The row name
    // holds key, source and kind of value, so a failure points to one setting.
    void aNumberOutOfItsRangeLeavesTheDefault_data()
    {
        QTest::addColumn<int>("setting");     // index into numberSettings
        QTest::addColumn<bool>("fromFile");   // the INI file, else the environment
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("taken");
        const AppSettings defaults;
        for (int i = 0; i < int(std::size(numberSettings)); ++i) {
            const NumberSetting &setting = numberSettings[i];
            // Widened to 64 bits before doubling, so that a large default cannot overflow int on
            // the way to the text.
            const QString twice = QString::number(qint64(defaults.*(setting.field)) * 2);
            for (bool fromFile : {false, true}) {
                const char *source = fromFile ? "file" : "environment";
                // Returns the new row by reference, so the values can be streamed into it right
                // after the call.
                const auto row = [&](const char *what) -> QTestData & {
                    return QTest::addRow("%s, %s: %s", setting.key, source, what);
                };
                row("0") << i << fromFile << QStringLiteral("0") << false;
                row("-1") << i << fromFile << QStringLiteral("-1") << false;
                // The largest 32-bit int: it parses as a number, so only the upper limit of the
                // range can turn it down.
                row("far too large") << i << fromFile << QStringLiteral("2147483647") << false;
                // Does not fit a 32-bit int at all, so it must be caught when it is parsed and not
                // come out as some shortened number.
                row("past a whole number's size") << i << fromFile << QStringLiteral("99999999999") << false;
                // The text has to be a number as a whole; the leading 5 must not be taken on its
                // own.
                row("not a number") << i << fromFile << QStringLiteral("5s") << false;
                // Values in the range are taken as they are.
                row("twice the default") << i << fromFile << twice << true;
            }
        }
    }

    // Sets up the expected log message first, then reads one value from a file or the environment
    // and compares the field.
    void aNumberOutOfItsRangeLeavesTheDefault()
    {
        QFETCH(int, setting);
        QFETCH(bool, fromFile);
        QFETCH(QString, value);
        QFETCH(bool, taken);
        const NumberSetting &named = numberSettings[setting];
        // Taken from a fresh object, so the test keeps up when a default changes.
        const int fallback = AppSettings().*(named.field);

        if (taken) {
            // A valid value must be accepted silently; a warning about a setting fails the row.
            QTest::failOnWarning(QRegularExpression(QStringLiteral("The setting")));
        } else {
            // Works both ways: the warning is kept out of the output, and the row fails if it does
            // not come. It must be registered before the reading, and the text has to give the
            // key, the variable and the default that holds.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^The setting %1 \\(%2\\) .*; its default %3 holds\\.$")
                                                        .arg(QLatin1String(named.key), QLatin1String(named.env))
                                                        .arg(fallback)));
        }

        AppSettings read;
        // Another value first: the one out of range does not keep it either.
        read.*(named.field) = fallback + 1;
        if (fromFile) {
            QTemporaryDir folder;
            QVERIFY(folder.isValid());
            const QString path = folder.filePath(QStringLiteral("vurn.conf"));
            {
                // In a block of its own because QSettings writes its changes out at the latest
                // when destroyed, and readFile() needs them on disk. The folder outlives the
                // reading, as it is removed at the end of the outer block.
                QSettings file(path, QSettings::IniFormat);
                file.setValue(QLatin1String(named.key), value);
            }
            read.readFile(path);
        } else {
            ScopedEnvironment environment;
            environment.set(named.env, value);
            // Read while the variable is still set, before the scoped object goes away.
            read.readEnvironment();
        }
        QCOMPARE(read.*(named.field), taken ? value.toInt() : fallback);
    }
};

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appSettings.moc"
