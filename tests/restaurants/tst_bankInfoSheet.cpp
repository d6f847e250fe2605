/*
 * Drives BankInfoSheetModel through its tasks without a window, from choosing a bank to the PUT
 * that stores the account. ScriptedOverlays listens to the OverlayBridge singleton and answers the
 * sheets the model opens, while the fixture's service replies to the requests and records them. A
 * test queues its sheet answers and scripted replies first, awaits a task, then compares the
 * model, the recorded requests and DataProvider's masters. The bridge and DataProvider are shared
 * by the whole process, so init() prepares state, service and demo data again before each test.
 */
#include "bankInfoSheet.h"
#include "dataProvider.h"
#include "demoOrders.h"
#include "demoRestaurantSettings.h"
#include "fakeMainService.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "overlayBridge.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "textEntrySheets.h"
#include "vatInfoSheet.h"

#include <QHash>
#include <algorithm>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
// Decodes the literal as UTF-8, which the Cyrillic texts need: read as Latin-1, each letter would
// become two wrong characters and no comparison with the service's JSON would hold.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Stands in for the window's overlay host: each sheet closes with the next scripted answer of
// its kind ("" when none is left: dismissed), and what was opened is kept.
class ScriptedOverlays : public QObject
{
public:
    // Keyed by the sheet's kind and used up from the front, so two answers for one kind serve its
    // first and second opening in that order.
    QHash<QString, QStringList> answers;
    // Kind and properties in the order of opening. Dismissed sheets are in it too, which lets a
    // test prove that a sheet was opened although nothing changed.
    QList<QPair<QString, QVariantMap>> opened;

    // The connection has this object as its context, so it ends with the test's local variable and
    // a later test's sheets are not answered by an old script.
    ScriptedOverlays()
    {
        auto *bridge = OverlayBridge::instance();
        connect(bridge, &OverlayBridge::openRequested, this, [this, bridge](int id, const QString &kind, const QVariantMap &p) {
            opened.append({kind, p});
            // A reference is needed here: takeFirst() has to shorten the stored queue, or every
            // opening of the kind would get the same first answer. A kind without a script gets an
            // empty queue through operator[].
            QStringList &queue = answers[kind];
            const QString answer = queue.isEmpty() ? QString() : queue.takeFirst();
            // Queued, so the answer comes from the event loop once the emit of openRequested has
            // returned. A direct call would answer the id while its opener is still inside that
            // emit.
            QMetaObject::invokeMethod(bridge, [bridge, id, answer] { bridge->answer(id, answer); }, Qt::QueuedConnection);
        });
    }
    int count(const QString &kind) const
    {
        return int(std::count_if(opened.begin(), opened.end(), [&](const auto &o) { return o.first == kind; }));
    }
};

// One path serves several methods, so the requests are narrowed to one of them; the order in which
// requestsTo() gives them is kept, and the result is empty when none match.
QList<RecordedRequest> calls(FakeMainService &service, const QByteArray &method, const QString &path)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : service.requestsTo(path))
        if (r.method == method)
            out << r;
    return out;
}
} // namespace

// The bank account sheet against the demo service: the bank list, the holder look-up, what the
// save sends for each bank, the rules of the save button and where the password goes.
class TestBankInfoSheet : public QObject
{
    Q_OBJECT

private:
    // One fixture serves all the tests of the class; init() calls start() on it before each one.
    // The operators -> and * reach the fake service behind it.
    MainServiceFixture service;

    // The demo restaurant as the service holds it, also as DataProvider's restaurants.
    Master storedMaster()
    {
        // Reads the first stored master, so the demo data must be installed before this is called.
        // A record that cannot be parsed gives a default Master and leaves DataProvider as it was.
        const auto read = Master::fromJson(service->collection(s("masters")).first().toObject());
        if (!read)
            return Master();
        // The tests look at DataProvider's first master to see whether a save reached it, so the
        // same record has to be there before the sheet's model is made.
        DataProvider::instance()->setMasters({*read});
        return *read;
    }

    // Only the returned copy loses its bank fields. storedMaster() has already given DataProvider
    // the full record, and the service's collection is not written to.
    Master withoutBank()
    {
        Master m = storedMaster();
        m.bankId.reset();
        m.bankName.reset();
        m.bankCode.reset();
        m.bankAccount.reset();
        m.bankAccountName.reset();
        return m;
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        // When the start fails, QVERIFY returns from init() and QtTest does not run the test
        // function, so no test goes on without its service.
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoRestaurantSettings::install(*service);
        loadingTimings().closeDelayMs = 10;
    }

    // bankRow is the answer given to the bank sheet and code is the bank expected at that row. For
    // rows 1 and 2 the number is sent behind a prefix, so 499012345 becomes MN12499012345; for row
    // 0 the typed 5000987654 goes out unchanged.
    void accountSentForTheBank_data()
    {
        QTest::addColumn<int>("bankRow");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("Khan bank 050000: the number as typed") << 0 << "050000" << "5000987654" << "5000987654";
        QTest::newRow("Golomt 150000: the IBAN") << 1 << "150000" << "1105123456" << "MN121105123456";
        QTest::newRow("TDB 040000: the IBAN") << 2 << "040000" << "499012345" << "MN12499012345";
    }

    // Follows one save from end to end: the bank is chosen, the account is typed and looked up,
    // the password is set and the save is awaited. The bank has to come first, because choosing a
    // different one empties the account.
    void accountSentForTheBank()
    {
        QFETCH(int, bankRow);
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        ScriptedOverlays overlays;
        RecordingDialogs dialogs;
        // The bank sheet answers with a row index written as text, so "1" picks the second bank of
        // the list.
        overlays.answers[BankSheets::banksSheet] = {QString::number(bankRow)};
        overlays.answers[TextEntrySheets::textFieldSheet] = {typed};
        BankInfoSheetModel model(storedMaster());
        QVERIFY(await(model.chooseBankTask()));
        QCOMPARE(model.chosenBank()->code, code);
        QVERIFY(await(model.editAccountTask()));
        // The look-up carries the number exactly as typed together with the bank's code. The
        // longer form with the prefix is expected only later, in the body of the save.
        const RecordedRequest lookUp = service->requestsTo(s("account/name")).last();
        QCOMPARE(lookUp.queryValue(s("account")), typed);
        QCOMPARE(lookUp.queryValue(s("bankCode")), code);
        QCOMPARE(model.accountNumber(), typed);
        QCOMPARE(model.holderName(), s("Демо Эзэмшигч"));
        QVERIFY(model.canSave());

        // Watched from just before the save, so the single signal counted below belongs to the
        // save and not to the steps before it.
        QSignalSpy closing(&model, &BankInfoSheetModel::closeRequested);
        model.setPassword(s("nuuts-1234"));
        QVERIFY(await(model.saveTask()));
        const QList<RecordedRequest> puts = calls(*service, "PUT", s("master"));
        // Exactly one PUT shows that choosing the bank and typing the account stored nothing on
        // their own.
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().queryValue(s("field")), s("bankInfo"));
        const QJsonObject body = puts.first().json().toObject();
        QCOMPARE(body.value(s("bankId")).toString(), model.chosenBank()->id);
        QCOMPARE(body.value(s("bankAccount")).toString(), sent);
        QCOMPARE(body.value(s("bankAccountName")).toString(), s("Демо Эзэмшигч"));
        QCOMPARE(body.value(s("password")).toString(), s("nuuts-1234"));
        QCOMPARE(closing.size(), 1);
        QCOMPARE(closing.first().first().toString(), s("refresh"));
        // The record takes the service's bank data; the password is nowhere.
        QCOMPARE(model.master().bankAccount.value_or(QString()), sent);
        QCOMPARE(model.master().bankCode.value_or(QString()), code);
        // DataProvider's own record is read here, apart from the model's: both have to take the
        // new bank data, and neither may hold the password afterwards.
        const Master held = DataProvider::instance()->masters().first();
        QCOMPARE(held.bankAccount.value_or(QString()), sent);
        QCOMPARE(held.bankName.value_or(QString()), model.chosenBank()->name);
        QVERIFY(held.password.isEmpty());
        QVERIFY(model.password().isEmpty());
        QVERIFY(model.master().password.isEmpty());
        QVERIFY(dialogs.infos.isEmpty());
    }

    // While the account's look-up answers slowly the sheet is busy: another tap opens nothing
    // and sends nothing, and the look-up's holder then shows.
    void aTapDuringASlowLookUpDoesNothing_data()
    {
        // Names the task that is called second. Any word other than account, holder or bank runs
        // the save, since that is the last branch of the test's if chain.
        QTest::addColumn<QString>("tap");
        QTest::newRow("the account again") << "account";
        QTest::newRow("the holder") << "holder";
        QTest::newRow("the bank") << "bank";
        QTest::newRow("save") << "save";
    }

    // Starts an account edit without awaiting it, makes the second tap while the look-up is still
    // open, and only then lets the first task finish. Its result must be the same as if the tap
    // had not happened.
    void aTapDuringASlowLookUpDoesNothing()
    {
        QFETCH(QString, tap);
        ScriptedOverlays overlays;
        RecordingDialogs dialogs;
        // The second number is there to be noticed: if a tap opened the text sheet again it would
        // be taken, and the account or the holder would show 1111111111. The row queued for the
        // bank sheet does the same for the bank tap.
        overlays.answers[TextEntrySheets::textFieldSheet] = {s("5000987654"), s("1111111111")};
        overlays.answers[BankSheets::banksSheet] = {s("1")};
        FakeReply slow = FakeReply::envelope(QJsonObject{{s("iban"), s("MN125000987654")}, {s("name"), s("Удаан Эзэмшигч")}});
        // The reply is held for 400 ms, which leaves time for the tap to land while the model is
        // still waiting.
        slow.delayMs = 400;
        service->script("GET", s("account/name"), slow);
        BankInfoSheetModel model(storedMaster());
        // Without a password the save would be stopped for that reason alone, and the row would
        // show nothing about the busy state.
        model.setPassword(s("nuuts-1234"));
        // A QCoro task runs at once up to its first suspension, so the edit is under way from
        // here. The task is kept in a variable to be awaited further down.
        QCoro::Task<> first = model.editAccountTask();
        // Once the request has arrived, the text sheet has been answered and the model is waiting
        // for the reply, which is the moment the tap is meant for.
        QTRY_COMPARE(service->requestsTo(s("account/name")).size(), 1);
        QVERIFY(model.busy());
        const int opened = int(overlays.opened.size());
        if (tap == QLatin1String("account"))
            QVERIFY(await(model.editAccountTask()));
        else if (tap == QLatin1String("holder"))
            QVERIFY(await(model.editHolderTask()));
        else if (tap == QLatin1String("bank"))
            QVERIFY(await(model.chooseBankTask()));
        else
            QVERIFY(await(model.saveTask()));
        QCOMPARE(int(overlays.opened.size()), opened);
        // Moved because a QCoro task cannot be copied. Awaiting it lets the delayed reply arrive,
        // after which the sheet must be free again.
        QVERIFY(await(std::move(first)));
        QVERIFY(!model.busy());
        QCOMPARE(service->requestsTo(s("account/name")).size(), 1);
        QVERIFY(calls(*service, "PUT", s("master")).isEmpty());
        // The bank list was not even asked for, so the bank tap is turned away before its request
        // and not merely before its sheet.
        QVERIFY(service->requestsTo(s("banks")).isEmpty());
        QCOMPARE(model.accountNumber(), s("5000987654"));
        QCOMPARE(model.holderName(), s("Удаан Эзэмшигч"));
        QVERIFY(dialogs.infos.isEmpty());
    }

    // Walks one model through a chain of states, each step starting from what the step before
    // left, so the order of the blocks matters. An editor without a queued answer gets the empty
    // string, which means dismissed.
    void anotherBankEmptiesTheAccountAndCancelledEditorsChangeNothing()
    {
        ScriptedOverlays overlays;
        RecordingDialogs dialogs;
        BankInfoSheetModel model(storedMaster());
        QCOMPARE(model.accountNumber(), s("5000123456"));
        // The stored account may be saved again as it is.
        QVERIFY(model.canSave());
        QCOMPARE(model.accountToSend(), s("5000123456"));

        // Both editors dismissed: nothing changes.
        QVERIFY(await(model.editAccountTask()));
        QVERIFY(await(model.editHolderTask()));
        // Both editors use the same kind of sheet. The count of two proves that they did open, so
        // the unchanged values come from the dismissal and not from an editor that refused to
        // start.
        QCOMPARE(overlays.count(TextEntrySheets::textFieldSheet), 2);
        QCOMPARE(model.accountNumber(), s("5000123456"));
        QCOMPARE(model.holderName(), s("Демо ХХК"));
        QVERIFY(model.canSave());
        QVERIFY(service->requestsTo(s("account/name")).isEmpty());

        // The same bank again changes nothing either.
        overlays.answers[BankSheets::banksSheet] = {s("0")};
        QVERIFY(await(model.chooseBankTask()));
        QCOMPARE(model.accountNumber(), s("5000123456"));

        // TDB: the account, the holder and the look-up go.
        overlays.answers[BankSheets::banksSheet] = {s("2")};
        QVERIFY(await(model.chooseBankTask()));
        QCOMPARE(model.chosenBank()->code, s("040000"));
        QVERIFY(model.accountNumber().isEmpty());
        QVERIFY(model.holderName().isEmpty());
        QVERIFY(!model.canSave());
        // The list was asked once for this opening.
        QCOMPARE(service->requestsTo(s("banks")).size(), 1);

        // A look-up that fails takes no number.
        service->script("GET", s("account/name"), FakeReply::failure(s("Данс олдсонгүй.")));
        overlays.answers[TextEntrySheets::textFieldSheet] = {s("4990001111")};
        QVERIFY(await(model.editAccountTask()));
        QVERIFY(model.accountNumber().isEmpty());
        QVERIFY(!model.canSave());

        // Looked up again, the number is taken with its holder; the holder may be corrected.
        overlays.answers[TextEntrySheets::textFieldSheet] = {s("4990001111")};
        QVERIFY(await(model.editAccountTask()));
        QCOMPARE(model.accountNumber(), s("4990001111"));
        QVERIFY(model.canSave());
        // The model keeps the number as typed and adds the prefix only to what is sent: 4990001111
        // is shown, MN124990001111 goes out.
        QCOMPARE(model.accountToSend(), s("MN124990001111"));
        overlays.answers[TextEntrySheets::textFieldSheet] = {s("Бат Дорж")};
        QVERIFY(await(model.editHolderTask()));
        QCOMPARE(model.holderName(), s("Бат Дорж"));
        QVERIFY(model.canSave());
        QVERIFY(dialogs.infos.isEmpty());
    }

    // Opens the chooser twice without an answer, so the stored bank stays chosen and the list is
    // requested once for both openings. The rows are then read from the properties of the last
    // sheet opened.
    void theChooserMarksTheChosenBankByName()
    {
        ScriptedOverlays overlays;
        BankInfoSheetModel model(storedMaster());
        QVERIFY(await(model.chooseBankTask()));
        QVERIFY(await(model.chooseBankTask()));
        QCOMPARE(service->requestsTo(s("banks")).size(), 1);
        QCOMPARE(overlays.count(BankSheets::banksSheet), 2);
        const QVariantList rows = overlays.opened.last().second.value(s("rows")).toList();
        QVERIFY(rows.size() >= 7);
        QStringList marked;
        for (const QVariant &row : rows)
            if (row.toMap().value(s("chosen")).toBool())
                marked << row.toMap().value(s("name")).toString();
        QCOMPARE(marked, QStringList{s("Хаан банк")});
        // With no bank chosen no row is marked.
        Bank khan;
        // Only the name is filled in, because bankRows() is given the chosen bank as a name. With
        // an empty name the row has to stay unmarked.
        khan.name = s("Хаан банк");
        QVERIFY(!BankSheets::bankRows({khan}, QString()).first().toMap().value(s("chosen")).toBool());
    }

    // An empty accountTold means that the account editor shows no message. With a bank chosen it
    // opens and is dismissed, so only the holder editor complains, about the missing account;
    // without a bank both editors ask for one.
    void missingChoicesAreToldAndNothingIsSent_data()
    {
        QTest::addColumn<bool>("bank");
        QTest::addColumn<QString>("accountTold");
        QTest::addColumn<QString>("holderTold");
        QTest::newRow("no bank") << false << "choose_bank" << "choose_bank";
        QTest::newRow("a bank without an account") << true << "" << "enter_account";
    }

    void missingChoicesAreToldAndNothingIsSent()
    {
        QFETCH(bool, bank);
        QFETCH(QString, accountTold);
        QFETCH(QString, holderTold);
        ScriptedOverlays overlays;
        RecordingDialogs dialogs;
        BankInfoSheetModel model(withoutBank());
        QCOMPARE(model.bankText(), Lang::get(s("choose")));
        if (bank) {
            overlays.answers[BankSheets::banksSheet] = {s("2")};
            QVERIFY(await(model.chooseBankTask()));
            QCOMPARE(model.bankText(), s("Худалдаа хөгжлийн банк"));
        }
        QVERIFY(await(model.editAccountTask()));
        QVERIFY(await(model.editHolderTask()));
        QStringList expected;
        if (!accountTold.isEmpty())
            expected << Lang::get(accountTold);
        expected << Lang::get(holderTold);
        // Comparing the whole list checks the order and the number of messages as well as their
        // texts.
        QCOMPARE(dialogs.infos, expected);
        QVERIFY(!model.canSave());
        // With a password set, the save that follows can be held back only by the missing bank or
        // account.
        model.setPassword(s("nuuts"));
        QVERIFY(await(model.saveTask()));
        QVERIFY(calls(*service, "PUT", s("master")).isEmpty());
    }

    void anEmptyPasswordIsAskedForAndSendsNothing()
    {
        ScriptedOverlays overlays;
        RecordingDialogs dialogs;
        BankInfoSheetModel model(storedMaster());
        QSignalSpy focus(&model, &BankInfoSheetModel::passwordFocusRequested);
        QVERIFY(await(model.saveTask()));
        // The list must hold this one message and nothing else. The request to focus the password
        // field goes with it, and no PUT is sent.
        QCOMPARE(dialogs.infos, QStringList{Lang::get(s("enter_login_password"))});
        QCOMPARE(focus.size(), 1);
        QVERIFY(calls(*service, "PUT", s("master")).isEmpty());
    }

    void thePasswordTravelsWithTheBankUpdateAlone_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("saved") << false;
        QTest::newRow("refused") << true;
    }

    // Saves a new bank once, accepted or refused, then updates the same restaurant twice more and
    // searches the recorded requests for the password. The refusal is scripted before the save and
    // is spent by it, so the later updates get the service's normal reply.
    void thePasswordTravelsWithTheBankUpdateAlone()
    {
        QFETCH(bool, refused);
        ScriptedOverlays overlays;
        RecordingDialogs dialogs;
        if (refused)
            service->script("PUT", s("master"), FakeReply::failure(s("Нууц үг буруу.")));
        BankInfoSheetModel model(storedMaster());
        overlays.answers[BankSheets::banksSheet] = {s("1")};
        overlays.answers[TextEntrySheets::textFieldSheet] = {s("1105000001")};
        QVERIFY(await(model.chooseBankTask()));
        QVERIFY(await(model.editAccountTask()));
        QSignalSpy closing(&model, &BankInfoSheetModel::closeRequested);
        model.setPassword(s("nuuts-5678"));
        QVERIFY(await(model.saveTask()));
        QCOMPARE(closing.size(), refused ? 0 : 1);
        QCOMPARE(calls(*service, "PUT", s("master")).first().json().toObject().value(s("password")).toString(),
                 s("nuuts-5678"));
        // Gone from the field whatever the outcome; a refusal keeps the rest of the input.
        QVERIFY(model.password().isEmpty());
        QCOMPARE(model.accountNumber(), s("1105000001"));
        // DataProvider's record moves to the new bank only after an accepted save; after a refusal
        // it still has code 050000, while the sheet keeps the typed account.
        QCOMPARE(DataProvider::instance()->masters().first().bankCode.value_or(QString()),
                 refused ? s("050000") : s("150000"));

        // Every later update of the restaurant goes without it: from DataProvider's record and from
        // the sheet's own.
        VatInfoSheetModel vat(DataProvider::instance()->defaultMaster());
        QVERIFY(await(vat.setGiveVatTask(false)));
        Master own = model.master();
        QVERIFY(await(own.requestUpdate(Master::Field::giveVat)));
        const QList<RecordedRequest> puts = calls(*service, "PUT", s("master"));
        // One bankInfo update, counted even when it was refused, and the two giveVat updates. The
        // loop below starts at index 1 to leave out the first, which does carry the password.
        QCOMPARE(puts.size(), 3);
        for (int i = 1; i < puts.size(); ++i) {
            QCOMPARE(puts.at(i).queryValue(s("field")), s("giveVat"));
            QCOMPARE(puts.at(i).json().toObject().value(s("password")).toString(), QString());
        }
        // Covers requests of every path and method, not just updates of the restaurant. The body
        // is searched for the full password and the query for its first letters, so a cut or
        // partly encoded one in the address is found too.
        for (const RecordedRequest &r : service->requests())
            if (r.method != "PUT" || r.queryValue(s("field")) != QLatin1String("bankInfo"))
                QVERIFY2(!r.body.contains("nuuts-5678") && !r.rawQuery.contains(s("nuuts")), qPrintable(r.path));
    }
};

// A QCoreApplication is enough here: it supplies the event loop for queued answers and network
// replies. The include below it is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBankInfoSheet)
#include "tst_bankInfoSheet.moc"
