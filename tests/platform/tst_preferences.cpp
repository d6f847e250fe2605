#include "folders.h"
#include "testSupport.h"
#include "preferences.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void valuesSurviveAReopen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        Preferences::useFile(path);
        auto &p = Preferences::instance();
        QVERIFY(p.setString(QStringLiteral("language"), QStringLiteral("zh")));
        QVERIFY(p.setInt(QStringLiteral("appMode"), 4));
        QVERIFY(p.setBool(QStringLiteral("isDark"), false));
        Preferences::useFile(path);
        auto &again = Preferences::instance();
        QCOMPARE(again.getString(QStringLiteral("language")), QStringLiteral("zh"));
        QCOMPARE(again.getInt(QStringLiteral("appMode"), -1), 4);
        QCOMPARE(again.getBool(QStringLiteral("isDark"), true), false);
        QVERIFY(again.remove(QStringLiteral("language")));
        QVERIFY(!again.contains(QStringLiteral("language")));
        QCOMPARE(again.getString(QStringLiteral("language"), QStringLiteral("mn")), QStringLiteral("mn"));
        // The file may hold enciphered secrets: owner only.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void wrongTypesGiveTheFallback()
    {
        Preferences::useMemory();
        auto &p = Preferences::instance();
        p.setString(QStringLiteral("appMode"), QStringLiteral("kiosk"));
        QCOMPARE(p.getInt(QStringLiteral("appMode"), 0), 0);
        p.setString(QStringLiteral("isDark"), QStringLiteral("maybe"));
        QCOMPARE(p.getBool(QStringLiteral("isDark"), true), true);
    }

    void foldersLiveUnderTheRoot()
    {
        QTemporaryDir dir;
        Folders::setRoot(dir.path());
        for (const QString &f : {Folders::documents(), Folders::temporary(), Folders::downloads(), Folders::appSupport()}) {
            QVERIFY(f.startsWith(dir.path()));
            QVERIFY(QFileInfo(f).isDir());
        }
        Folders::setRoot(QString());
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
