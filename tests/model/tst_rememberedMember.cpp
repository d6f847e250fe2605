/*
 * Checks how a signed-in member is saved, restored and forgotten, by driving Member and then
 * reading the results from secure storage, Preferences, DataProvider and Utils::state(). Those
 * stores are shared by the whole process, so init() resets them before each test and each data
 * row. A typical test saves a member, clears the copy held in DataProvider, and calls
 * Member::get(), so whatever comes back must have come from storage. The data-driven tests take
 * their rows from the function with the same name plus _data.
 */
#include "dataProvider.h"
#include "member.h"
#include "preferences.h"
#include "secureStorage.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {

// Decoding as UTF-8 keeps the Cyrillic name in sample() intact.
QString s(const char *text) { return QString::fromUtf8(text); }

// Every field set here is non-default for its type, apart from the role a caller may pass, so a
// field lost on the way through storage shows up as a difference.
Member sample(MemberRole role)
{
    Member m;
    m.id = s("m-1");
    m.name = s("Болд");
    m.code = s("C001");
    m.mail = s("bold@example.mn");
    m.imageUrl = s("https://img/1.png");
    m.role = role;
    m.birthdate = s("1990-05-01 00:00:00.000");
    m.ebarimtCode = s("EB12");
    m.phoneConfirmed = true;
    m.phone = s("99112233");
    m.password = s("p&ss=word");
    m.hasMaster = true;
    return m;
}

// Writes a raw record without going through Member::set(), which lets a test store malformed or
// short arrays. A failed QVERIFY here returns only from this helper; the calling test is marked
// failed but keeps running.
void storeItems(const QJsonArray &items)
{
    const QByteArray text = QJsonDocument(QJsonObject{{s("member"), items}}).toJson(QJsonDocument::Compact);
    QVERIFY(SecureStorage::setItem(QString::fromUtf8(text)));
}

} // namespace

class TestRememberedMember : public QObject
{
    Q_OBJECT

    TestSupport::RecordingDialogs *dialogs = nullptr;
    // Filled by the connection made in initTestCase(), which lasts for the whole run, so init()
    // has to empty it or logout() would also see requests from earlier rows.
    QList<AppMode> modeChanges;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        dialogs = new TestSupport::RecordingDialogs;
        connect(DataProvider::instance(), &DataProvider::appModeChangeRequested, this,
                [this](AppMode mode) { modeChanges << mode; });
    }

    void cleanupTestCase()
    {
        delete dialogs;
    }

    void init()
    {
        TestSupport::freshState();
        Utils::state().setAppMode(AppMode::kiosk);
        Member::remove();
        Preferences::instance().remove(Member::phoneKey);
        Preferences::instance().remove(Member::passwordKey);
        DataProvider::instance()->clear();
        dialogs->infos.clear();
        modeChanges.clear();
    }

    // The "missing" fallback separates a key stored with an empty value from a key that is absent.
    // QCOMPARE treats null and empty strings as equal, so either form passes.
    void emptyPasswordIsStoredEmpty()
    {
        Member m = sample(MemberRole::user);
        m.password = QString();
        Member::set(m);
        QCOMPARE(Preferences::instance().getString(Member::passwordKey, s("missing")), QString());
        QCOMPARE(Member::getSavedPassword(), QString());
        QCOMPARE(Member::getSavedPhone(), s("99112233"));
        QVERIFY(dialogs->infos.isEmpty());
    }

    void passwordIsStoredEnciphered()
    {
        Member::set(sample(MemberRole::user));
        const QString stored = Preferences::instance().getString(Member::passwordKey);
        QVERIFY(!stored.isEmpty());
        QVERIFY(!stored.contains(s("p&ss=word")));
        QCOMPARE(Member::getSavedPassword(), s("p&ss=word"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<MemberRole>("role");
        QTest::newRow("user") << MemberRole::user;
        QTest::newRow("chef") << MemberRole::chef;
        QTest::newRow("manager") << MemberRole::manager;
        QTest::newRow("kiosk") << MemberRole::kiosk;
        QTest::newRow("waiter") << MemberRole::waiter;
    }

    void roundTrip()
    {
        QFETCH(MemberRole, role);
        const Member saved = sample(role);
        Member::set(saved);
        QCOMPARE(DataProvider::instance()->member().id, saved.id);
        // Without this, the final check on DataProvider would pass on the member left by set() and
        // prove nothing about get().
        DataProvider::instance()->clear();

        // Created after clear() so that only signals raised by Member::get() are counted; exactly
        // one is expected.
        QSignalSpy changed(DataProvider::instance(), &DataProvider::changed);
        const std::optional<Member> restored = Member::get();
        QVERIFY(restored);
        QCOMPARE(restored->id, saved.id);
        QCOMPARE(restored->name, saved.name);
        QCOMPARE(restored->code, saved.code);
        QCOMPARE(restored->mail, saved.mail);
        QCOMPARE(restored->imageUrl, saved.imageUrl);
        QCOMPARE(restored->role, role);
        QCOMPARE(restored->ebarimtCode, saved.ebarimtCode);
        QCOMPARE(restored->phoneConfirmed, true);
        // Only the date part survives: "1990-05-01 00:00:00.000" comes back as "1990-05-01".
        QCOMPARE(restored->birthdate, s("1990-05-01"));
        // Phone, password and hasMaster are not restored with the record, although sample() sets
        // all three. The saved phone and password are read separately, through getSavedPhone() and
        // getSavedPassword().
        QCOMPARE(restored->phone, QString());
        QCOMPARE(restored->password, QString());
        QCOMPARE(restored->hasMaster, false);
        QCOMPARE(DataProvider::instance()->member().id, saved.id);
        QCOMPARE(changed.count(), 1);
    }

    void storedRecordsRead_data()
    {
        QTest::addColumn<QJsonArray>("items");
        QTest::addColumn<MemberRole>("role");
        QTest::addColumn<QString>("birthdate");
        QTest::addColumn<bool>("phoneConfirmed");

        // The record is positional and holds nine strings, numbers and flags included: role is at
        // index 5, birthdate at 6 and phoneConfirmed at 8.
        const auto items = [](const char *role, const char *birthdate, const char *confirmed) {
            return QJsonArray{s("m-1"), s("n"), s("c"), s("m"), s("i"), s(role), s(birthdate), s("e"), s(confirmed)};
        };
        // A role that is out of range or not a number falls back to user instead of rejecting the
        // record.
        QTest::newRow("role out of range") << items("9", "", "1") << MemberRole::user << QString() << true;
        QTest::newRow("role not a number") << items("x", "", "0") << MemberRole::user << QString() << false;
        // Text that can't be read as a date is passed through unchanged, and a flag other than
        // "1", here "yes", reads as false.
        QTest::newRow("unparsed birthdate kept") << items("2", "soon", "yes") << MemberRole::manager << s("soon") << false;
        QTest::newRow("ISO birthdate") << items("4", "2001-02-03T10:00:00Z", "1") << MemberRole::waiter << s("2001-02-03")
                                       << true;
    }

    void storedRecordsRead()
    {
        QFETCH(QJsonArray, items);
        QFETCH(MemberRole, role);
        QFETCH(QString, birthdate);
        QFETCH(bool, phoneConfirmed);
        storeItems(items);
        const auto m = Member::get();
        QVERIFY(m);
        QCOMPARE(m->role, role);
        QCOMPARE(m->birthdate, birthdate);
        QCOMPARE(m->phoneConfirmed, phoneConfirmed);
    }

    void incompleteRecordClearsTheSignIn_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<QJsonArray>("items");
        QTest::newRow("nothing stored") << false << QJsonArray();
        // One item short of the nine that a full record has, so the whole record is refused even
        // though the role at index 5 is readable.
        QTest::newRow("eight items") << true
                                     << QJsonArray{s("1"), s("2"), s("3"), s("4"), s("5"), s("0"), s(""), s("8")};
    }

    void incompleteRecordClearsTheSignIn()
    {
        QFETCH(bool, store);
        QFETCH(QJsonArray, items);
        if (store)
            storeItems(items);
        // A token and a member are put in place first, so the checks below show that get() cleared
        // them and not that they were empty from the start.
        Member::setToken(s("tok"));
        DataProvider::instance()->setMember(sample(MemberRole::user));
        // A failed read has side effects: besides returning no value, it drops the token, the
        // current member and the stored item.
        QVERIFY(!Member::get());
        QCOMPARE(Utils::state().userToken(), QString());
        QCOMPARE(Member::getToken(), QString());
        QVERIFY(DataProvider::instance()->member().id.isEmpty());
        QVERIFY(!SecureStorage::getItem());
    }

    void getIdNeedsAToken()
    {
        Member::set(sample(MemberRole::user));
        Member::setToken(s("tok"));
        QCOMPARE(Member::getId(), s("m-1"));
        QCOMPARE(Member::getMember().id, s("m-1"));
        // Only the token in the state is emptied. The member stays in DataProvider, so the empty
        // id that follows is due to the missing token alone.
        Utils::state().setUserToken({});
        QCOMPARE(Member::getId(), QString());
        QCOMPARE(DataProvider::instance()->member().id, s("m-1"));
    }

    void setMemberImageUrlStoresTheMember()
    {
        Member::set(sample(MemberRole::user));
        QSignalSpy changed(DataProvider::instance(), &DataProvider::changed);
        DataProvider::instance()->setMemberImageUrl(s("https://img/2.png"));
        QVERIFY(changed.count() >= 1);
        QCOMPARE(DataProvider::instance()->member().imageUrl, s("https://img/2.png"));
        // Dropping the copy in memory makes the next read come from storage, which shows that the
        // new URL was saved as well as set.
        DataProvider::instance()->clear();
        QCOMPARE(Member::get()->imageUrl, s("https://img/2.png"));
    }

    void logout_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<bool>("keepsPhoneAndPassword");
        // A shared screen forgets who signed in on it; a person's own installation remembers.
        QTest::newRow("user") << AppMode::user << true;
        QTest::newRow("business") << AppMode::business << true;
        QTest::newRow("kiosk") << AppMode::kiosk << false;
        QTest::newRow("waiter") << AppMode::waiter << false;
        QTest::newRow("chef") << AppMode::chef << false;
        QTest::newRow("manager") << AppMode::manager << false;
    }

    void logout()
    {
        QFETCH(AppMode, mode);
        QFETCH(bool, keepsPhoneAndPassword);
        // Set before logout because the mode in force at that moment decides whether phone and
        // password are kept. Whatever the row, the app must end in kiosk mode.
        Utils::state().setAppMode(mode);
        Member::set(sample(MemberRole::chef));
        Member::setToken(s("tok"));
        // This item, the table number and the tab index give logout values to reset; left at their
        // defaults, the later checks would pass without it doing anything.
        DataProvider::instance()->addMemberSaleItem([] {
            Product p;
            p.id = s("p");
            return p;
        }());
        Utils::state().setOrderTableNo(s("3"));
        Utils::state().setTabIndex(2);

        QVERIFY(await(Member::logout()));

        QCOMPARE(Utils::state().userToken(), QString());
        QCOMPARE(Member::getToken(), QString());
        QVERIFY(!SecureStorage::getItem());
        // Exactly one request is expected, even in the kiosk row, where the app is in that mode
        // already.
        QCOMPARE(modeChanges, QList<AppMode>{AppMode::kiosk});
        QCOMPARE(Utils::state().appMode(), AppMode::kiosk);
        QVERIFY(DataProvider::instance()->member().id.isEmpty());
        QVERIFY(DataProvider::instance()->memberSaleItems().isEmpty());
        QCOMPARE(Utils::state().orderTableNo(), QString());
        QCOMPARE(Utils::state().tabIndex(), 0);
        // Testing for the key itself tells a removed entry from one that is present but empty.
        QCOMPARE(Preferences::instance().contains(Member::phoneKey), keepsPhoneAndPassword);
        QCOMPARE(Preferences::instance().contains(Member::passwordKey), keepsPhoneAndPassword);
        if (keepsPhoneAndPassword)
            QCOMPARE(Member::getSavedPassword(), s("p&ss=word"));
    }
};

// Supplies a main() with a core application and no GUI. The .moc include below is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRememberedMember)
#include "tst_rememberedMember.moc"
