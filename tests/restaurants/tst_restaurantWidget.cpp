/*
 * Drives RestaurantWidgetModel through its public calls, then compares the requests recorded by a
 * fake service, the records held by the DataProvider singleton, and the sheets, pages and dialogs
 * that were asked for. A typical test edits the service's stored restaurant, loads the model,
 * scripts the user's answers, runs one flow and checks the outcome. OverlayScript, ScriptedScanner
 * and ScriptedRoads take the user's part, so the flows run to their end without a window. Edits to
 * the stored restaurant have to come before the load, since the model learns of them through a
 * reload. The overlay bridge and the data provider outlive a single test, so init and cleanup
 * reset what they hold.
 */
#include "dataProvider.h"
#include "demoOrders.h"
#include "devicesScreens.h"
#include "fakeMainService.h"
#include "folders.h"
#include "imageActions.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "logCapture.h"
#include "logText.h"
#include "overlayBridge.h"
#include "recordingNavigator.h"
#include "recordingPlatform.h"
#include "restaurantRoads.h"
#include "restaurantWidgetModel.h"
#include "serviceFixture.h"
#include "shellScreens.h"
#include "testSupport.h"
#include "textEntrySheets.h"
#include "themeColors.h"
#include "wireCheck.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using TestSupport::await;
using TestSupport::RecordingDialogs;


namespace {
// Decodes literals as UTF-8, which the Cyrillic texts below need; a Latin-1 conversion would
// garble them and the comparisons with them.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The kind under which the logo tests script their answer; OverlayScript looks answers up by the
// exact kind string that the bridge announces.
const QString imageSheet = QStringLiteral("qrc:/Vurn/Ui/qml/ImageActionSheet.qml");

// Stands in for the window's overlay host: each sheet of a kind answers the next scripted text
// for it (none when the script is empty); the loading overlay is left to the code that opens it.
class OverlayScript : public QObject
{
public:
    // Scripted answers by overlay kind, used up from the front: one list entry answers one
    // opening.
    QHash<QString, QStringList> answers;
    // This list and the two after it grow together, so the same index in opened, ids and
    // properties describes the same sheet. Loading overlays are left out, which is why first() is
    // the first real sheet.
    QStringList opened;
    QList<int> ids;
    QList<QVariantMap> properties;

    // Listens from construction until destruction: passing this as the connection's context ends
    // it with the object. A test therefore has to create the script before it starts the flow that
    // opens a sheet.
    OverlayScript()
    {
        auto *bridge = OverlayBridge::instance();
        connect(bridge, &OverlayBridge::openRequested, this, [this, bridge](int id, const QString &kind, const QVariantMap &p) {
            if (kind == OverlayBridge::kindName(OverlayBridge::Kind::Loading))
                return;
            opened << kind;
            ids << id;
            properties << p;
            // A missing or used-up list gives a null string, which the flows take as a dismissed
            // sheet. That is how a test can script one answer and then run the same flow again as
            // a dismissal.
            const QString answer = answers[kind].isEmpty() ? QString() : answers[kind].takeFirst();
            // Queued, so the answer is delivered from the event loop after the openRequested
            // signal has returned, not while the opening call is still running. The id is captured
            // by value and ties the answer to this one sheet.
            QMetaObject::invokeMethod(bridge, [bridge, id, answer] { bridge->answer(id, answer); }, Qt::QueuedConnection);
        });
    }
};

// Scans without a camera: the body awaits nothing, so the task is already complete when scan()
// returns it.
class ScriptedScanner final : public DeviceScanner
{
public:
    // What the next scan yields; an empty optional stands for a scan that gave no code. init()
    // resets it.
    std::optional<QString> code;
    QCoro::Task<std::optional<QString>> scan() override
    {
        std::optional<QString> given = code;
        co_return given;
    }
};

// The sheets and pages of the screen, answering from a script.
class ScriptedRoads final : public RestaurantRoads
{
public:
    // Answers for the three sheets; an empty optional stands for a sheet closed without an answer.
    // They are not used up, so the same answer is given again until a test changes it.
    std::optional<QString> branchesAnswer;
    std::optional<QString> bankAnswer;
    std::optional<QString> vatAnswer;
    // Log of the calls in order, each as its name with the restaurant's id where there is one,
    // such as "branches:M1", or plain "restaurants".
    QStringList asked;

    QCoro::Task<std::optional<QString>> branches(QString masterId) override
    {
        asked << s("branches:") + masterId;
        std::optional<QString> given = branchesAnswer;
        co_return given;
    }
    QCoro::Task<std::optional<QString>> bankInfo(Master master) override
    {
        asked << s("bank:") + master.id;
        std::optional<QString> given = bankAnswer;
        co_return given;
    }
    QCoro::Task<std::optional<QString>> vatInfo(Master master) override
    {
        asked << s("vat:") + master.id;
        std::optional<QString> given = vatAnswer;
        co_return given;
    }
    QCoro::Task<> restaurants() override
    {
        asked << s("restaurants");
        co_return;
    }
    // Builds a made-up address from the enum's number, so two pages cannot share one: value 2
    // gives qrc:/page/2.qml. Tests compare with this function's own result and do not load the
    // page.
    QUrl page(Page page) const override { return QUrl(s("qrc:/page/%1.qml").arg(int(page))); }
};

// Keeps one entry per row, an empty string for a row without a key, so an index found here is also
// the index of the row.
QStringList keysOf(const QVariantList &rows)
{
    QStringList keys;
    for (const QVariant &row : rows)
        keys << row.toMap().value(s("key")).toString();
    return keys;
}
} // namespace

// The owner's restaurant screen without a window, against the demo restaurant service: what
// each row and flow sends, and what the held restaurant record becomes after every outcome.
class TestRestaurantWidget : public QObject
{
    Q_OBJECT

private:
    // One fixture for the whole class, started in init() and stopped in cleanup(), so its data and
    // request record belong to a single test.
    MainServiceFixture service;
    // The scanner and the roads are installed by address and have to stay where they are until
    // cleanupTestCase() takes them out again.
    ScriptedScanner scanner;
    ScriptedRoads roads;

    // Returns a copy of the first stored restaurant; changing it leaves the service as it was
    // until it is put back. The demo data must be installed, since at(0) needs a first entry.
    QJsonObject storedMaster() const { return service->collection(s("masters")).at(0).toObject(); }
    // QJsonArray hands out its objects by value, so the changed copy has to replace the old entry;
    // inserting into m alone would change nothing in the service. Call it before loaded(), or the
    // model keeps the earlier record.
    void editStored(const QString &key, const QJsonValue &value)
    {
        QJsonArray &masters = service->collection(s("masters"));
        QJsonObject m = masters.at(0).toObject();
        m.insert(key, value);
        masters.replace(0, m);
    }
    // The screen after its first reload of the service's restaurants.
    bool loaded(RestaurantWidgetModel &model)
    {
        model.refresh();
        // Waits in the event loop until the reload ends, then insists on M1. A reload that failed
        // or brought another restaurant thus stops the test here, where the tests wrap the call in
        // QVERIFY.
        return QTest::qWaitFor([&] { return !model.busy(); }) && model.masterId() == s("M1");
    }
    // Narrows the recorded requests for a path to one method and keeps their order, so first() is
    // the earliest. Tests that need a count for one flow either clear the record beforehand or
    // compare with a count taken earlier.
    static QList<RecordedRequest> calls(FakeMainService &fake, const QByteArray &method, const QString &path)
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : fake.requestsTo(path)) {
            if (r.method == method)
                out << r;
        }
        return out;
    }

private slots:
    // Runs once, before the first test. The scripted scanner and roads are installed here for the
    // whole run; only programRoadsFindThePages takes the roads out for a while.
    void initTestCase()
    {
        TestSupport::isolate();
        // Shortens the loading overlay's close delay to 1 ms, so flows that show it do not hold up
        // the tests.
        loadingTimings().closeDelayMs = 1;
        DeviceScanner::install(&scanner);
        RestaurantRoads::install(&roads);
    }

    // Withdraws the pointers to this object's members while the members still exist; left
    // installed, they would dangle once the object is destroyed.
    void cleanupTestCase()
    {
        DeviceScanner::install(nullptr);
        RestaurantRoads::install(nullptr);
    }

    // Runs before each test and again for each data row, so rows do not see each other's changes.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        // Fills the collections that storedMaster() and editStored() read from, so it has to come
        // before a test's own edits.
        DemoOrders::installDemoData(*service);
        // The provider is a singleton and would otherwise still hold the previous test's
        // restaurants; with an empty list, M1 can only come from the reload in loaded().
        DataProvider::instance()->setMasters({});
        // Assigns over the member instead of making a new object: the answers and the log are
        // cleared while the installed address stays valid.
        roads = ScriptedRoads();
        scanner.code.reset();
    }

    // Runs after each test, also after a failed one, so an overlay left open does not reach the
    // next test through the shared bridge.
    void cleanup()
    {
        // A failure's message stays on the loading overlay until it is closed.
        for (int id : OverlayBridge::instance()->openIds())
            OverlayBridge::instance()->close(id);
        service.stop();
    }

    // One row per status, with the colour of the pill and the two actions it may offer. No status
    // offers both, and readyForSale offers neither.
    void statusRow_data()
    {
        QTest::addColumn<MasterStatus>("status");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("submits");
        QTest::addColumn<bool>("withdraws");
        // Read from the current theme, so the expected colour follows the theme instead of a fixed
        // value.
        const QColor outline = ThemeColors::current().foreground();
        // fromRgba reads the number as alpha, red, green, blue and keeps the alpha: FF makes the
        // orange opaque, while DD (221 of 255) leaves the red slightly see-through. QColor's
        // comparison includes the alpha, so fromRgb would not match the red.
        const QColor orange = QColor::fromRgba(0xFFF4841Au);
        const QColor red = QColor::fromRgba(0xDDD10606u);
        // The row names double as language keys: statusRow() looks up the expected title by the
        // current row's name, so renaming a row changes which text is expected.
        QTest::newRow("addForReview") << MasterStatus::addForReview << outline << true << false;
        QTest::newRow("pending") << MasterStatus::pending << orange << false << true;
        QTest::newRow("inReview") << MasterStatus::inReview << orange << false << true;
        QTest::newRow("rejected") << MasterStatus::rejected << red << false << true;
        QTest::newRow("readyForSale") << MasterStatus::readyForSale << outline << false << false;
    }

    void statusRow()
    {
        QFETCH(MasterStatus, status);
        QFETCH(QColor, color);
        QFETCH(bool, submits);
        QFETCH(bool, withdraws);
        // The status is stored as the enum's number, the form in which it also travels in the
        // requests.
        editStored(s("status"), int(status));
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        QCOMPARE(model.statusColor(), color);
        QCOMPARE(model.canSubmit(), submits);
        QCOMPARE(model.canWithdraw(), withdraws);
        QCOMPARE(model.statusTitle(), Lang::get(QString::fromLatin1(QTest::currentDataTag())));

        // A pill that does not submit asks nothing and sends nothing; a cancel button that is not
        // shown does nothing either.
        RecordingDialogs dialogs;
        // Drops the requests made by the load, so the count of 0 at the end speaks for the two
        // taps alone.
        service->clearRequests();
        // Only the actions the status does not offer are tried: a pending restaurant gets the tap
        // on the pill, addForReview gets the withdrawal, readyForSale gets both.
        if (!submits)
            model.statusTapped();
        if (!withdraws)
            model.withdraw();
        // Neither call is awaited here, so the event loop gets 50 ms in which an unwanted question
        // or request could still show up before the checks for none.
        QTest::qWait(50);
        QCOMPARE(dialogs.questions.size(), 0);
        QCOMPARE(service->count(), 0);
    }

    // Works on bare Master values through the static statusLook(), so it needs no load from the
    // service.
    void everyStatusHasItsOwnIcon()
    {
        QSet<QString> icons;
        for (MasterStatus status : {MasterStatus::addForReview, MasterStatus::pending, MasterStatus::inReview,
                                    MasterStatus::rejected, MasterStatus::readyForSale}) {
            Master m;
            m.status = status;
            const QString icon = RestaurantWidgetModel::statusLook(m).icon;
            QVERIFY(!icon.isEmpty());
            // An icon name without a matching svg in the resources would fail here rather than
            // show as a blank picture.
            QVERIFY(QFile::exists(s(":/icons/") + icon + s(".svg")));
            icons << icon;
        }
        // The set drops duplicates, so five entries for five statuses mean that no two share an
        // icon. A new status has to be added to the loop and to this number.
        QCOMPARE(icons.size(), 5);
    }

    // The bank id decides whether there is a subtitle at all; name and account only fill it in.
    void bankSubtitle_data()
    {
        QTest::addColumn<QJsonValue>("bankId");
        QTest::addColumn<QJsonValue>("bankName");
        QTest::addColumn<QJsonValue>("bankAccount");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("name and account") << QJsonValue(s("BK1")) << QJsonValue(s("Хаан банк")) << QJsonValue(s("5000123456"))
                                          << s("Хаан банк (5000123456)");
        // A null account leaves the brackets standing empty; the subtitle is not shortened to the
        // bare name.
        QTest::newRow("no account") << QJsonValue(s("BK1")) << QJsonValue(s("Хаан банк")) << QJsonValue(QJsonValue::Null)
                                    << s("Хаан банк ()");
        QTest::newRow("no bank, other fields set") << QJsonValue(QJsonValue::Null) << QJsonValue(s("Хаан банк"))
                                                   << QJsonValue(s("5000123456")) << QString();
        // Undefined stands for keys absent from the record, as opposed to the null in the row
        // above; both have to end in an empty subtitle.
        QTest::newRow("no bank fields at all") << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined)
                                               << QJsonValue(QJsonValue::Undefined) << QString();
    }

    void bankSubtitle()
    {
        QFETCH(QJsonValue, bankId);
        QFETCH(QJsonValue, bankName);
        QFETCH(QJsonValue, bankAccount);
        QFETCH(QString, subtitle);
        // A reference into the service's own data, so the replace() below changes what the next
        // reload returns.
        QJsonArray &masters = service->collection(s("masters"));
        QJsonObject m = masters.at(0).toObject();
        m = TestSupport::withKey(m, s("bankId"), bankId);
        m = TestSupport::withKey(m, s("bankName"), bankName);
        m = TestSupport::withKey(m, s("bankAccount"), bankAccount);
        masters.replace(0, m);
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        // Checks the text twice, from the static function and as it arrives in the row, so a row
        // built from something else would be noticed.
        QCOMPARE(RestaurantWidgetModel::bankSubtitle(model.master()), subtitle);
        const QVariantList rows = model.rows();
        // Found by key, because the row's position depends on the branches: it is third without
        // branches and eighth with them.
        const qsizetype bank = keysOf(rows).indexOf(s("bank_settings"));
        // indexOf gives -1 for a missing row; stopping here keeps rows.at() from being called with
        // that index.
        QVERIFY(bank >= 0);
        QCOMPARE(rows.at(bank).toMap().value(s("subTitle")).toString(), subtitle);
    }

    // The list depends on whether there are branches, not on how many: one and two expect the same
    // ten rows, none expects five, starting with create_branch in place of branches.
    void rowsFollowTheBranches_data()
    {
        QTest::addColumn<int>("branches");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("none") << 0
                              << QStringList{s("create_branch"), s("products"), s("bank_settings"), s("vat_settings"), s("delete")};
        const QStringList all{s("branches"),         s("products"),      s("device"),
                              s("inventory"),        s("loyalty"),       s("estimated_salary"),
                              s("menu_settings"),    s("bank_settings"), s("vat_settings"),
                              s("delete")};
        QTest::newRow("one") << 1 << all;
        QTest::newRow("two") << 2 << all;
    }

    void rowsFollowTheBranches()
    {
        QFETCH(int, branches);
        QFETCH(QStringList, keys);
        // mid(0, n) takes the first n demo branches, so 0 stores an empty array. With fewer than
        // two demo branches the last data row would fail on the trailing text.
        editStored(s("branches"), QJsonArray::fromVariantList(service->collection(s("branches")).toVariantList().mid(0, branches)));
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        QCOMPARE(model.hasBranches(), branches > 0);
        const QVariantList rows = model.rows();
        QCOMPARE(keysOf(rows), keys);
        // With branches, the first row is the branches row and carries their number as text, "2"
        // for two; without them the first row is create_branch, which has no count to check.
        if (branches > 0)
            QCOMPARE(rows.first().toMap().value(s("trailingText")).toString(), QString::number(branches));
        for (const QVariant &row : rows)
            QVERIFY(!row.toMap().value(s("title")).toString().isEmpty());
    }

    // Statuses as the numbers that travel to the service: submitting takes 0 to 1, and withdrawing
    // leads back to 0 from both 1 and 3.
    void reviewRequests_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("submit");
        QTest::addColumn<int>("sent");
        QTest::newRow("submit") << 0 << true << 1;
        QTest::newRow("withdraw pending") << 1 << false << 0;
        QTest::newRow("withdraw rejected") << 3 << false << 0;
    }

    void reviewRequests()
    {
        QFETCH(int, before);
        QFETCH(bool, submit);
        QFETCH(int, sent);
        editStored(s("status"), before);
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        RecordingDialogs dialogs;

        // "no" and a dismissed question send nothing.
        dialogs.yesNoAnswers = {DialogAnswer::no, DialogAnswer::none};
        // Two rounds use up the two scripted answers, one each, so both ways of not agreeing are
        // covered before the count of PUTs is checked.
        for (int i = 0; i < 2; ++i)
            QVERIFY(await(submit ? model.submitForReview() : model.withdrawRequest()));
        QCOMPARE(calls(*service, "PUT", s("master")).size(), 0);

        // The third question is the one agreed to; the count of three questions further down is
        // these two refusals and this one.
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        QVERIFY(await(submit ? model.submitForReview() : model.withdrawRequest()));
        const QList<RecordedRequest> puts = calls(*service, "PUT", s("master"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().rawQuery, s("field=status"));
        // Compares the whole body, so a further field sent along with the id and the status would
        // fail the test.
        QCOMPARE(puts.first().json(), QJsonValue(QJsonObject{{s("id"), s("M1")}, {s("status"), sent}}));
        // The new status has to reach both the model's restaurant and the provider's record; a
        // change in one alone would leave the screen and the held data apart.
        QCOMPARE(int(model.master().status), sent);
        QCOMPARE(int(DataProvider::instance()->defaultMaster().status), sent);
        QCOMPARE(dialogs.questions.size(), 3);
        if (submit) {
            QVERIFY(dialogs.questions.last().startsWith(s("Демо ресторан\n")));
            QVERIFY(dialogs.questions.last().endsWith(s("\n\n /Хүсэлт илгээснээс хойш ажлын 1 хоногт хариу өгөх болно/")));
        } else {
            QCOMPARE(dialogs.questions.last(), Lang::get(s("warning")) + s("\n") + Lang::get(s("cancel_request")));
        }
    }

    // The question is answered with yes and the service then refuses, so the request does go out.
    // The held status has to stay addForReview, which keeps submitting possible for another try.
    void aRefusedStatusChangeKeepsTheStatus()
    {
        editStored(s("status"), 0);
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        RecordingDialogs dialogs;
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        service->script("PUT", s("master"), FakeReply::failure(s("Хүсэлт илгээх боломжгүй.")));
        QVERIFY(await(model.submitForReview()));
        QCOMPARE(model.master().status, MasterStatus::addForReview);
        QCOMPARE(model.canSubmit(), true);
    }

    void nameChange_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    // Runs the rename twice: first with a scripted name, then with the script used up, which
    // stands for a dismissed sheet.
    void nameChange()
    {
        QFETCH(bool, accepted);
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        OverlayScript overlay;
        // The ampersand and the spaces would break up or alter an unencoded query; queryValue
        // below has to give the name back whole.
        overlay.answers[TextEntrySheets::textFieldSheet] = {s("Шинэ нэр & Co")};
        if (!accepted)
            service->script("PUT", s("master/name"), FakeReply::failure(s("Нэр давхцаж байна.")));
        // Created after the load, so it counts only the signals from the rename; a refused one has
        // to leave it empty.
        QSignalSpy changed(&model, &RestaurantWidgetModel::changed);
        QVERIFY(await(model.changeName()));
        // The sheet opens with the current name already filled in, not with an empty field.
        QCOMPARE(overlay.properties.first().value(s("text")).toString(), s("Демо ресторан"));
        QCOMPARE(overlay.properties.first().value(s("title")).toString(), Lang::get(s("restaurant_name")));
        const QList<RecordedRequest> puts = calls(*service, "PUT", s("master/name"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().queryValue(s("id")), s("M1"));
        QCOMPARE(puts.first().queryValue(s("name")), s("Шинэ нэр & Co"));
        // On refusal the model, its upper-case title and the provider all have to show the old
        // name still.
        const QString shown = accepted ? s("Шинэ нэр & Co") : s("Демо ресторан");
        QCOMPARE(model.name(), shown);
        QCOMPARE(model.title(), shown.toUpper());
        QCOMPARE(DataProvider::instance()->defaultMaster().name, shown);
        QCOMPARE(changed.isEmpty(), !accepted);

        // A dismissed sheet sends nothing.
        service->clearRequests();
        QVERIFY(await(model.changeName()));
        QCOMPARE(service->count(), 0);
    }

    void logoChange_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    // Uploads a picture from a folder that cannot be written to, which proves that the flow
    // neither works beside the original nor touches its neighbours. The inner block closes both
    // files, so their content is on disk before the upload reads it.
    void logoChange()
    {
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString file = dir.filePath(s("logo.png"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(TestSupport::pngBytes(QSize(12, 12)));
            // A file that already bears a name an output beside logo.png could take; its content
            // is compared after the upload.
            QFile beside(dir.filePath(s("logo_out.png")));
            QVERIFY(beside.open(QIODevice::WriteOnly));
            beside.write("the owner's own file");
        }
        // The picture's folder is one the user cannot write.
        QVERIFY(QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Gives write permission back on each way out, also when a check fails and returns early.
        // Being declared after dir, the guard runs before dir's destructor, which could not remove
        // the files from a read-only folder.
        const auto writable = qScopeGuard([&dir] {
            QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        // Taken before the flow and compared after it: a temporary copy left behind would show as
        // an extra entry.
        const QStringList copiesBefore = QDir(Folders::temporary()).entryList(QDir::Files | QDir::Hidden);
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        RecordingDialogs dialogs;
        OverlayScript overlay;
        TestSupport::ScriptedImagePicker picker;
        overlay.answers[imageSheet] = {ImageActions::galleryAnswer};
        picker.answers = {file};
        if (!accepted)
            service->script("POST", s("master/logo"), FakeReply::failure(s("Зураг хэт том байна.")));
        QVERIFY(await(model.changeLogo()));
        QCOMPARE(picker.asked, QList<ImageSource>{ImageSource::gallery});
        const QList<RecordedRequest> posts = calls(*service, "POST", s("master/logo"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().queryValue(s("masterId")), s("M1"));
        const QString base64 = posts.first().json().toObject().value(s("imageBase64")).toString();
        QVERIFY(!QByteArray::fromBase64(base64.toLatin1()).isEmpty());
        // The picture went up from a copy of the program's own, gone once sent; the owner's folder
        // is as it was.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                 (QStringList{s("logo.png"), s("logo_out.png")}));
        QFile beside(dir.filePath(s("logo_out.png")));
        QVERIFY(beside.open(QIODevice::ReadOnly));
        QCOMPARE(beside.readAll(), QByteArray("the owner's own file"));
        QCOMPARE(QDir(Folders::temporary()).entryList(QDir::Files | QDir::Hidden), copiesBefore);
        // In both outcomes no local file stays attached to the restaurant; what differs is the
        // address, which is set on success and still empty after a refusal.
        const Master held = DataProvider::instance()->defaultMaster();
        if (accepted) {
            // From here on the restaurant shows the logo's address.
            QVERIFY(!held.logoFile.has_value());
            QCOMPARE(model.logoFile(), QString());
            QCOMPARE(model.logoUrl(), held.logoUrl);
            QCOMPARE(held.logoUrl, storedMaster().value(s("logoUrl")).toString());
            QVERIFY(!held.logoUrl.isEmpty());
            QCOMPARE(dialogs.infos.size(), 0);
        } else {
            QVERIFY(!held.logoFile.has_value());
            QCOMPARE(model.logoFile(), QString());
            QCOMPARE(held.logoUrl, QString());
            // The service's own message reaches the user, in a single information dialog.
            QCOMPARE(dialogs.infos, QStringList{s("Зураг хэт том байна.")});
        }
    }

    void theUploadAnswersTheRestaurantItStartedFor_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    // The result of an upload belongs to the restaurant it was started for, even if another one is
    // on screen when the reply comes. The test starts the upload for M1, switches to M2 and then
    // lets the reply arrive.
    void theUploadAnswersTheRestaurantItStartedFor()
    {
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString file = dir.filePath(s("logo.png"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(TestSupport::pngBytes(QSize(12, 12)));
        }
        // Copies M1 under a new id and name; with isDefault false, M1 is still the one shown after
        // the load.
        QJsonObject other = storedMaster();
        other.insert(s("id"), s("M2"));
        other.insert(s("name"), s("Кофе шоп"));
        other.insert(s("isDefault"), false);
        service->collection(s("masters")).append(other);
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        RecordingDialogs dialogs;
        OverlayScript overlay;
        TestSupport::ScriptedImagePicker picker;
        overlay.answers[imageSheet] = {ImageActions::galleryAnswer};
        picker.answers = {file};
        FakeReply reply = accepted ? FakeReply::envelope(QJsonObject{{s("name"), s("l.png")}, {s("url"), s("https://images.invalid/l.png")}})
                                   : FakeReply::failure(s("Зураг хэт том байна."));
        // Holds the reply back for 300 ms, which leaves time to switch restaurants while the
        // upload is still open.
        reply.delayMs = 300;
        service->script("POST", s("master/logo"), reply);

        // Not awaited yet: the task starts at once and goes on whenever the event loop runs, here
        // inside the QTRY_COMPARE that waits for the POST to arrive.
        auto upload = model.changeLogo();
        QTRY_COMPARE(calls(*service, "POST", s("master/logo")).size(), 1);
        // Another restaurant becomes the one shown while the upload is on its way.
        DataProvider::instance()->setMasterIsDefault(s("M2"));
        // Makes the model take up the provider's new default; the check after it confirms that the
        // switch came before the upload ended.
        model.rebuild();
        QCOMPARE(model.masterId(), s("M2"));
        // A QCoro task can be moved but not copied, so it is handed over to the wait for its end.
        QVERIFY(await(std::move(upload)));

        const QList<Master> &held = DataProvider::instance()->masters();
        QCOMPARE(held.size(), 2);
        QCOMPARE(held.at(0).id, s("M1"));
        // The address lands on M1 although M2 is shown, and M2 stays without one; a refusal leaves
        // both empty.
        QCOMPARE(held.at(0).logoUrl, accepted ? s("https://images.invalid/l.png") : QString());
        QVERIFY(!held.at(0).logoFile.has_value());
        QCOMPARE(held.at(1).logoUrl, QString());
        QVERIFY(!held.at(1).logoFile.has_value());
        QCOMPARE(model.masterId(), s("M2"));
        QCOMPARE(model.logoFile(), QString());
        QCOMPARE(dialogs.infos.size(), accepted ? 0 : 1);
    }

    // The camera is chosen but the picker has no scripted picture, as if the user had backed out.
    // The file held before is then dropped and nothing is uploaded.
    void aCancelledPickDropsTheEarlierFile()
    {
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        // Sets the path straight in the provider's record; rebuild() is what brings it into the
        // model. The file itself need not exist, since it is not uploaded.
        DataProvider::instance()->changeMaster(s("M1"), [](Master &m) { m.logoFile = s("/tmp/earlier.png"); });
        model.rebuild();
        QVERIFY(!model.logoFile().isEmpty());
        OverlayScript overlay;
        TestSupport::ScriptedImagePicker picker;
        overlay.answers[imageSheet] = {ImageActions::cameraAnswer};
        QVERIFY(await(model.changeLogo()));
        QCOMPARE(picker.asked, QList<ImageSource>{ImageSource::camera});
        QCOMPARE(model.logoFile(), QString());
        QCOMPARE(calls(*service, "POST", s("master/logo")).size(), 0);
    }

    void driveDeleteAndDismissChangeNothing_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("drive") << ImageActions::driveAnswer;
        QTest::newRow("delete") << ImageActions::deleteAnswer;
        QTest::newRow("dismissed") << QString();
    }

    // The counterpart to the cancelled pick: these answers do not get as far as the picker, so the
    // earlier file stays and no request is sent.
    void driveDeleteAndDismissChangeNothing()
    {
        QFETCH(QString, answer);
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        DataProvider::instance()->changeMaster(s("M1"), [](Master &m) { m.logoFile = s("/tmp/earlier.png"); });
        model.rebuild();
        OverlayScript overlay;
        TestSupport::ScriptedImagePicker picker;
        overlay.answers[imageSheet] = {answer};
        service->clearRequests();
        QVERIFY(await(model.changeLogo()));
        QVERIFY(picker.asked.isEmpty());
        QCOMPARE(DataProvider::instance()->defaultMaster().logoFile, std::optional<QString>(s("/tmp/earlier.png")));
        QCOMPARE(service->count(), 0);
    }

    void deletionSendsThePasswordEncodedAndNeverLogsIt_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    void deletionSendsThePasswordEncodedAndNeverLogsIt()
    {
        QFETCH(bool, accepted);
        // Chosen for characters with a meaning in a query or outside ASCII: unencoded, the & would
        // end the value early and the + could be read as a space.
        const QString password = s("p&ss=w rd+%/Ж?");
        // A second restaurant, so the screen stays after the deletion.
        QJsonObject other = storedMaster();
        other.insert(s("id"), s("M2"));
        other.insert(s("isDefault"), false);
        service->collection(s("masters")).append(other);
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        RecordingDialogs dialogs;
        OverlayScript overlay;
        overlay.answers[TextEntrySheets::textFieldSheet] = {password};
        if (!accepted)
            service->script("DELETE", s("master/delete"), FakeReply::raw(500, "failed"));
        service->clearRequests();
        // Has to exist before the deletion starts, so that the messages of the request, HTTP and
        // overlay categories during the flow are caught.
        LogCapture log({s("vurn.core.request"), s("vurn.platform.http"), s("vurn.ui.overlay")});
        QVERIFY(await(model.deleteRestaurant()));
        // The reload that follows a deletion has ended.
        QTRY_VERIFY(!model.busy());

        const QVariantMap sheet = overlay.properties.first();
        QCOMPARE(sheet.value(s("secure")).toBool(), true);
        QCOMPARE(sheet.value(s("title")).toString(), Lang::get(s("delete_master")));
        QCOMPARE(sheet.value(s("buttonText")).toString(), Lang::get(s("delete")));
        const QList<RecordedRequest> deletes = calls(*service, "DELETE", s("master/delete"));
        QCOMPARE(deletes.size(), 1);
        // Checks the exact encoded text on the wire, and the next line that decoding it gives back
        // the password unchanged.
        QCOMPARE(deletes.first().rawQuery, TestSupport::encodedQuery({{s("id"), s("M1")}, {s("password"), password}}));
        QCOMPARE(deletes.first().queryValue(s("password")), password);
        // Looks for the password in both forms it could take in a log: as typed, by its beginning,
        // and percent-encoded, where the & reads %26.
        QVERIFY(!log.contains(s("p&ss")));
        QVERIFY(!log.contains(QString::fromLatin1(QUrl::toPercentEncoding(password))));
        // The sheet's answer, once handed over, is not kept by the overlay bridge either.
        QCOMPARE(await(OverlayBridge::instance()->result(overlay.ids.first())), std::optional<QString>(QString()));

        if (accepted) {
            // The deleted restaurant is gone, and M2, the one left, becomes the one shown.
            QCOMPARE(DataProvider::instance()->masters().size(), 1);
            QTRY_COMPARE(dialogs.infos.size(), 1);
            QCOMPARE(dialogs.infos.first(), Lang::get(s("success")) + s("\n") + Lang::get(s("master_deleted_successfully")));
            // The dialog's close reloads the list.
            QCOMPARE(calls(*service, "GET", s("masters")).size(), 1);
            QCOMPARE(model.masterId(), s("M2"));
        } else {
            // After the scripted 500 both restaurants remain, M1 is still shown, and no
            // information dialog appears.
            QCOMPARE(DataProvider::instance()->masters().size(), 2);
            QCOMPARE(dialogs.infos.size(), 0);
            QCOMPARE(model.masterId(), s("M1"));
        }
    }

    // The masked part runs from the equals sign to the next space, & or #, so the text around it
    // stays readable. The name is matched in upper case too and kept as written:
    // ?PASSWORD=abc&id=1 becomes ?PASSWORD=***&id=1.
    void passwordsAreMaskedForTheLog_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("address") << s("Error transferring http://h/master/delete?id=M1&password=se%20cret - server replied: x")
                                 << s("Error transferring http://h/master/delete?id=M1&password=*** - server replied: x");
        QTest::newRow("first and upper case") << s("?PASSWORD=abc&id=1") << s("?PASSWORD=***&id=1");
        QTest::newRow("fragment") << s("?password=abc#top") << s("?password=***#top");
        QTest::newRow("nothing to mask") << s("Connection refused") << s("Connection refused");
    }

    void passwordsAreMaskedForTheLog()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(LogText::withoutSecrets(text), masked);
    }

    // With no scripted answer the sheet is dismissed. It was opened once, yet no request goes out
    // and the restaurant stays.
    void aDismissedPasswordSheetDeletesNothing()
    {
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        OverlayScript overlay;
        service->clearRequests();
        QVERIFY(await(model.deleteRestaurant()));
        QCOMPARE(overlay.opened.size(), 1);
        QCOMPARE(service->count(), 0);
        QCOMPARE(DataProvider::instance()->masters().size(), 1);
    }

    // The demo data has a single restaurant, so deleting it empties the provider's list. That has
    // to raise lastMasterDeleted exactly once, besides the information dialog.
    void deletingTheLastRestaurantGoesHome()
    {
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        RecordingDialogs dialogs;
        OverlayScript overlay;
        overlay.answers[TextEntrySheets::textFieldSheet] = {s("secret")};
        // Connected before the deletion, since a spy misses signals sent earlier.
        QSignalSpy last(DataProvider::instance(), &DataProvider::lastMasterDeleted);
        QVERIFY(await(model.deleteRestaurant()));
        QCOMPARE(last.size(), 1);
        QCOMPARE(DataProvider::instance()->masters().size(), 0);
        QCOMPARE(dialogs.infos.size(), 1);
    }

    // With one branch the scanned device goes to it directly; with two there is no single choice,
    // and the branch id is passed on empty.
    void aScannedDeviceOpensWithTheOnlyBranch_data()
    {
        QTest::addColumn<int>("branches");
        QTest::addColumn<QString>("branchId");
        QTest::newRow("one") << 1 << s("B1");
        QTest::newRow("two") << 2 << QString();
    }

    void aScannedDeviceOpensWithTheOnlyBranch()
    {
        QFETCH(int, branches);
        QFETCH(QString, branchId);
        editStored(s("branches"), QJsonArray::fromVariantList(service->collection(s("branches")).toVariantList().mid(0, branches)));
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        // Created after the load, so its list starts with the page opened by the scan.
        RecordingNavigator navigator;
        scanner.code = s("ZGV2aWNlLWNvZGU=");
        model.scanDevice();
        // scanDevice() is not awaited here, so the check waits for the navigation to happen.
        QTRY_COMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.first().route, Routes::deviceDetail);
        QCOMPARE(navigator.opened.first().arguments.value(s("code")).toString(), s("ZGV2aWNlLWNvZGU="));
        QCOMPARE(navigator.opened.first().arguments.value(s("masterId")).toString(), s("M1"));
        QCOMPARE(navigator.opened.first().arguments.value(s("branchId")).toString(), branchId);

        // The row itself opens the device list.
        model.openRow(s("device"));
        QCOMPARE(navigator.opened.size(), 2);
        QCOMPARE(navigator.opened.last().route, Routes::devices);
        QCOMPARE(navigator.opened.last().arguments.value(s("masterId")).toString(), s("M1"));
    }

    // Covers three ways out of the screen: pages pushed by signal, an entry opened through the
    // navigator, and sheets whose answers decide about a reload.
    void pagesAndSheets()
    {
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        QSignalSpy pushed(&model, &RestaurantWidgetModel::pushRequested);
        using P = RestaurantRoads::Page;
        const struct
        {
            const char *key;
            P page;
            QVariantMap properties;
            bool refresh;
        } pages[] = {
            {"products", P::products, {{s("masterId"), s("M1")}, {s("branchId"), QString()}}, false},
            {"loyalty", P::loyalty, {{s("masterId"), s("M1")}}, false},
            {"estimated_salary", P::salary, {{s("masterId"), s("M1")}}, false},
        };
        // The signal is checked right after openRow(), without waiting, so it has to be sent
        // within the call. Clearing the spy keeps the expected count at 1 for each entry.
        for (const auto &p : pages) {
            model.openRow(s(p.key));
            QCOMPARE(pushed.size(), 1);
            QCOMPARE(pushed.first().at(0).toUrl(), roads.page(p.page));
            QCOMPARE(pushed.first().at(1).toMap(), p.properties);
            QCOMPARE(pushed.first().at(2).toBool(), p.refresh);
            pushed.clear();
        }
        {
            model.openRow(s("menu_settings"));
            QCOMPARE(pushed.size(), 1);
            // This page gets the whole Master and not only its id, so it is unpacked from the
            // variant and checked by id, apart from the table above.
            QCOMPARE(pushed.first().at(1).toMap().value(s("master")).value<Master>().id, s("M1"));
            pushed.clear();
        }
        {
            // The inventory row opens the inventory's entry with the restaurant.
            RecordingNavigator navigator;
            model.openRow(s("inventory"));
            QCOMPARE(pushed.size(), 0);
            QCOMPARE(navigator.opened.size(), 1);
            QCOMPARE(navigator.opened.first().route, Routes::inventoryPage);
            QCOMPARE(navigator.opened.first().arguments.value(s("master")).value<Master>().id, s("M1"));
        }

        // The sheets: a reload follows only the answers that ask for it.
        const auto reloads = [&] { return calls(*service, "GET", s("masters")).size(); };
        // The load already fetched the list, so later counts are compared with this number, not
        // with zero.
        qsizetype before = reloads();
        QVERIFY(await(model.openBranches()));
        QVERIFY(await(model.openBank()));
        QVERIFY(await(model.openVat()));
        QCOMPARE(reloads(), before);
        // Three answers but two reloads: the branches and VAT sheets reload here, while the bank
        // sheet's "other" does not. Starting from a count of 1 this gives 3; the "refresh" answer
        // then makes it 4, and switching restaurants 5.
        roads.branchesAnswer = s("B1");
        roads.bankAnswer = s("other");
        roads.vatAnswer = s("1");
        QVERIFY(await(model.openBranches()));
        QVERIFY(await(model.openBank()));
        QVERIFY(await(model.openVat()));
        QTRY_COMPARE(reloads(), before + 2);
        roads.bankAnswer = s("refresh");
        QVERIFY(await(model.openBank()));
        QTRY_COMPARE(reloads(), before + 3);
        QVERIFY(await(model.switchRestaurant()));
        QTRY_COMPARE(reloads(), before + 4);
        QCOMPARE(roads.asked.first(), s("branches:M1"));
        QVERIFY(roads.asked.contains(s("bank:M1")));
        QVERIFY(roads.asked.contains(s("restaurants")));
    }

    // The program's roads find each page by its route: the branch editor is this area's own, the
    // others are found through the installed finder (the program's: every area's resolver);
    // without a finder only the own page is there.
    void programRoadsFindThePages_data()
    {
        // The page travels through the data table as a number and is cast back to the enum in the
        // test.
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("file");
        using P = RestaurantRoads::Page;
        QTest::newRow("products") << int(P::products) << Routes::products << s("Products.qml");
        QTest::newRow("loyalty") << int(P::loyalty) << s("LoyaltyWidget") << s("LoyaltyWidget.qml");
        QTest::newRow("salary") << int(P::salary) << s("EmployeesSalary") << s("EmployeesSalary.qml");
        QTest::newRow("menu settings") << int(P::menuSettings) << s("MenuSettings") << s("MenuSettings.qml");
        QTest::newRow("branch editor") << int(P::branchEditor) << s("BranchWidget") << s("BranchWidget.qml");
    }

    void programRoadsFindThePages()
    {
        QFETCH(int, pageIndex);
        const auto page = RestaurantRoads::Page(pageIndex);
        QFETCH(QString, route);
        QFETCH(QString, file);
        QCOMPARE(RestaurantRoads::route(page), route);
        // Takes the scripted roads out, so that instance() gives the program's own, which are what
        // this test is about.
        RestaurantRoads::install(nullptr);
        // Puts things back on each way out, also after a failed check; otherwise later tests would
        // run without the scripted roads.
        const auto restore = qScopeGuard([this] {
            RestaurantRoads::installPages(nullptr);
            RestaurantRoads::install(&roads);
        });
        RestaurantRoads::installPages(nullptr);
        const QUrl alone = RestaurantRoads::instance().page(page);
        // Without a finder the branch editor still resolves, while the other pages give an empty
        // address.
        if (page == RestaurantRoads::Page::branchEditor)
            QCOMPARE(alone.fileName(), file);
        else
            QVERIFY2(alone.isEmpty(), qPrintable(alone.toString()));
        RestaurantRoads::installPages(&ShellScreens::pageOf);
        const QUrl found = RestaurantRoads::instance().page(page);
        QCOMPARE(found.fileName(), file);
        // The address has to be the very one the shell gives for the route, not merely one with
        // the same file name.
        QCOMPARE(found, ShellScreens::pageOf(route));
    }

    // With no branches stored, the first row leads to the editor with an empty branch id and isNew
    // set, which tells a new branch from an existing one.
    void theFirstBranchIsCreatedInTheEditor()
    {
        editStored(s("branches"), QJsonArray());
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        QSignalSpy pushed(&model, &RestaurantWidgetModel::pushRequested);
        model.openRow(s("create_branch"));
        QCOMPARE(pushed.size(), 1);
        QCOMPARE(pushed.first().at(0).toUrl(), roads.page(RestaurantRoads::Page::branchEditor));
        QCOMPARE(pushed.first().at(1).toMap(),
                 (QVariantMap{{s("branchId"), QString()}, {s("masterId"), s("M1")}, {s("isNew"), true}}));
        // The third argument is true here, unlike for the pages in the table of pagesAndSheets(),
        // and marks a page whose close is followed by a reload.
        QCOMPARE(pushed.first().at(2).toBool(), true);
        // Whatever the editor answers, its close reloads.
        const qsizetype before = calls(*service, "GET", s("masters")).size();
        model.pageClosed();
        QTRY_COMPARE(calls(*service, "GET", s("masters")).size(), before + 1);
    }

    // Loads once with success, then lets the second load fail: the restaurant already held stays,
    // and neither a dialog nor an error text appears.
    void aFailedReloadKeepsTheListSilently()
    {
        RestaurantWidgetModel model;
        QVERIFY(loaded(model));
        RecordingDialogs dialogs;
        // Scripted after the first load, so the failure meets the second request for the list and
        // not the one in loaded().
        service->script("GET", s("masters"), FakeReply::failure(s("Алдаа")));
        model.refresh();
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.masterId(), s("M1"));
        QCOMPARE(DataProvider::instance()->masters().size(), 1);
        QCOMPARE(dialogs.infos.size(), 0);
        QCOMPARE(model.error(), QString());
        QCOMPARE(model.busy(), false);
    }
};

// The Q_OBJECT class is defined in a .cpp, so the moc output named below has to be included after
// the class; without it the meta-object code that finds and runs the test slots would be missing
// at link time.
QTEST_MAIN(TestRestaurantWidget)
#include "tst_restaurantWidget.moc"
