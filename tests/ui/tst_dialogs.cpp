/*
 * Checks the dialogs, the loading overlay around a request, the card-reader overlay and the reader
 * search without a window. The code under test asks OverlayBridge to open an overlay, the bridge
 * signals it, FakeHost records the request, and an answer sent back through the bridge lets the
 * waiting task go on. HTTP replies are scripted on a fake service, and the card reader is a fake
 * method channel. Loading, LoadingOverlay and the bridge are single instances shared by all tests,
 * so init clears the loading state and cleanup answers whatever is still open.
 */
#include "dialogs.h"
#include "dtbLink.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "lang.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "methodChannel.h"
#include "overlayBridge.h"
#include "overlayDialogs.h"
#include "request.h"
#include "testSupport.h"
#include "theme.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>
#include <qcoro/qcorotimer.h>

// Makes the enum usable as a column of test data with addColumn and QFETCH. The macro specialises
// a Qt template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(DialogAnswer)

using TestSupport::await;
using namespace std::chrono_literals;

namespace {

// Stands in for the window's overlay host: records what it was asked to show and answers when
// the test says so (or at once, from a script).
class FakeHost : public QObject
{
public:
    // One request to open an overlay, kept as the bridge signalled it. The id is what an answer
    // must carry to reach the right overlay.
    struct Shown {
        int id = 0;
        QString kind;
        QVariantMap properties;
        bool barrierDismissible = false;
    };

    FakeHost()
    {
        // The host is the context object of both connections, so deleting it also stops the
        // listening. withoutHostADialogClosesAtOnce relies on that.
        connect(OverlayBridge::instance(), &OverlayBridge::openRequested, this,
                [this](int id, const QString &kind, const QVariantMap &properties, bool barrier) {
                    // The request is recorded before the script answers, because the answer can
                    // resume the waiting code at once, and that code may already look at this list
                    // or open the next overlay.
                    shown.append({id, kind, properties, barrier});
                    if (!script.isEmpty())
                        OverlayBridge::instance()->answer(id, script.takeFirst());
                });
        // Only closings asked for by the program pass here; those by the user go through answer().
        // The empty answer completes the closing, as the overlay counts as open in the bridge
        // until it is answered.
        connect(OverlayBridge::instance(), &OverlayBridge::closeRequested, this, [this](int id) {
            closedByCode.append(id);
            OverlayBridge::instance()->answer(id, QString());
        });
    }

    QList<Shown> shown;
    QList<int> closedByCode;
    // Answers given at once to the next dialogs, in order.
    QStringList script;

    // Gives copies in the order of opening, so first() is the oldest and last() the newest. Needed
    // where a test opens overlays of different kinds.
    QList<Shown> ofKind(const QString &kind) const
    {
        QList<Shown> out;
        for (const auto &s : shown)
            if (s.kind == kind)
                out.append(s);
        return out;
    }
    // The user answers the dialog (a button, or "" for a tap outside it).
    void answer(int id, const QString &text) { OverlayBridge::instance()->answer(id, text); }
};

// The card reader's call channel: records the commands and answers a sale after a pause.
class FakeCardLink final : public MethodChannel
{
public:
    // Registers itself under the name that the reader code looks up, so calls for the reader land
    // here.
    FakeCardLink() { MethodChannel::registerChannel(DtbLink::methodChannelName, this); }
    // Takes the entry out again, so the registry keeps no pointer to a deleted object.
    ~FakeCardLink() override { MethodChannel::registerChannel(DtbLink::methodChannelName, nullptr); }

    QString name() const override { return DtbLink::methodChannelName; }
    // Both parameters are taken by value: the coroutine keeps its own copies across the pause,
    // when the caller's objects may be gone.
    QCoro::Task<Answer> invokeMethod(QString method, QJsonValue arguments) override
    {
        Q_UNUSED(arguments);
        // Recorded before the pause, so a test can see the command while the sale is still
        // running.
        commands << method;
        if (method == QLatin1String("bluetooth.sale")) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(saleDelayMs));
            co_return Answer{true, sale, {}};
        }
        // Every other command, bluetooth.card_read_cancel among them, gets "ok" at once. It does
        // not shorten a sale that is already waiting.
        co_return Answer{true, QJsonObject{{QStringLiteral("status_code"), QStringLiteral("ok")}}, {}};
    }

    QStringList commands;
    // Read when the pause is over, not when the command arrives. Set it before the sale starts.
    QJsonObject sale;
    int saleDelayMs = 0;
};

// Gives a prepared result after a pause. With 0 ms the coroutine never suspends, so the task is
// already finished when the caller gets it, and the path without waiting is tested too.
QCoro::Task<MyResult> answerAfter(MyResult result, int ms)
{
    if (ms > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
    co_return result;
}

// An approval needs both status_code "true" and resp_code "000": refusalShowsWhy shows that "true"
// with "051" is a refusal. The tests follow the rrn to prove that this very sale reached the
// service or the caller.
QJsonObject approvedSale()
{
    return {{QStringLiteral("status_code"), QStringLiteral("true")},
            {QStringLiteral("resp_code"), QStringLiteral("000")},
            {QStringLiteral("amount2"), QStringLiteral("1250000")},
            {QStringLiteral("rrn"), QStringLiteral("123456789012")},
            {QStringLiteral("note"), QStringLiteral("Approved")}};
}

} // namespace

// The host and the card link are made anew for each test, so their records start empty. The
// installed dialogs stay for the whole case.
class TestDialogs : public QObject
{
    Q_OBJECT

private:
    // Owned by this class without a parent: init makes it and cleanup deletes it. A test that
    // deletes it early has to set it to null or replace it, or cleanup would delete it twice.
    FakeHost *host = nullptr;
    MainServiceFixture service;
    FakeCardLink *cardLink = nullptr;

    // The channel is looked up by name when the sale runs, which finds the fake. The lambda
    // captures nothing on purpose of lifetime: captures of a coroutine lambda live in the lambda
    // object, not in the coroutine, and are lost with it.
    CardSaleCall saleOnReader()
    {
        return []() -> QCoro::Task<QJsonObject> {
            const auto answer = co_await MethodChannel::get(DtbLink::methodChannelName)
                                    .invokeMethod(QStringLiteral("bluetooth.sale"), QJsonObject{});
            co_return answer.value.toObject();
        };
    }

    // Posts the sale as the request body, so the fake service can count the attempts and show what
    // was sent. The sale is a by-value parameter and therefore survives the wait for the reply.
    CardSaleRecord recordWithService()
    {
        return [](QJsonObject sale) -> QCoro::Task<MyResult> {
            RequestOptions options;
            options.data = sale;
            options.requestType = HttpRequestType::post;
            co_return co_await Utils::request(myUrl(QStringLiteral("databank/bt")), options);
        };
    }

    // Runs the event loop while it waits, so timers, replies and suspended coroutines go on. It
    // gives false on timeout, hence the QVERIFY around its calls.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 3000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        // From here on Dialogs::instance() is the overlay implementation, which the tests below
        // call through the interface.
        OverlayDialogs::install();
    }

    void init()
    {
        TestSupport::freshState();
        // The host has to listen before a test opens anything: a request that nobody takes ends at
        // once with no answer.
        host = new FakeHost;
        QVERIFY(service.start());
        cardLink = new FakeCardLink;
        // Short pauses keep the run quick, but their proportions matter. The cancel button waits
        // 400 ms, long enough for refusalShowsWhy to see a refused sale before the button comes.
        loadingTimings() = {.closeDelayMs = 60, .cancelButtonDelayMs = 400, .cardStartDelayMs = 40};
        // The loading state outlives a test, so an error text or a button from the one before is
        // removed here.
        Loading::instance()->clear();
        LoadingOverlay::instance()->setRetryButton(false);
    }

    void cleanup()
    {
        // An empty answer is the same as a tap outside. It releases tasks that still wait for an
        // overlay, also after a test that failed halfway.
        for (int id : OverlayBridge::instance()->openIds())
            OverlayBridge::instance()->answer(id, QString());
        delete host;
        host = nullptr;
        delete cardLink;
        cardLink = nullptr;
        service.stop();
    }

    // --- information and yes/no dialogs

    void installedDialogsAreTheOverlays()
    {
        // Compares addresses: it must be the same object, not merely one of the same type.
        QCOMPARE(&Dialogs::instance(), static_cast<Dialogs *>(&OverlayDialogs::instance()));
    }

    void infoDialogAnswersItsButtonOrNone_data()
    {
        QTest::addColumn<QString>("userAnswer");
        QTest::addColumn<DialogAnswer>("expected");
        // An info dialog has one button, so the answer is either its word or the empty string of a
        // tap outside, which maps to none.
        QTest::newRow("button") << QStringLiteral("Болсон") << DialogAnswer::done;
        QTest::newRow("barrier") << QString() << DialogAnswer::none;
    }

    void infoDialogAnswersItsButtonOrNone()
    {
        QFETCH(QString, userAnswer);
        QFETCH(DialogAnswer, expected);
        // Filled before the call, because the dialog opens, and is answered from the script, while
        // showInfo runs.
        host->script << userAnswer;
        const auto answer = await(Dialogs::instance().showInfo(
            {.title = QStringLiteral("Алдаа гарлаа"), .note = QStringLiteral("Та хөгжүүлэгчтэй холбогдоно уу.")}));
        QVERIFY(answer);
        QCOMPARE(*answer, expected);
        QCOMPARE(host->shown.size(), 1);
        const auto shown = host->shown.first();
        QCOMPARE(shown.kind, QStringLiteral("info"));
        // A tap outside the information dialog always closes it.
        QVERIFY(shown.barrierDismissible);
        QCOMPARE(shown.properties.value("title").toString(), QStringLiteral("Алдаа гарлаа"));
        QCOMPARE(shown.properties.value("note").toString(), QStringLiteral("Та хөгжүүлэгчтэй холбогдоно уу."));
        // The call gave neither a button title nor colours, so these are the defaults. The button
        // answers with the same word that it shows.
        QCOMPARE(shown.properties.value("buttonTitle").toString(), QStringLiteral("Болсон"));
        QCOMPARE(shown.properties.value("answer").toString(), QStringLiteral("Болсон"));
        // fromRgba reads alpha first, so the leading FF makes the colour opaque.
        QCOMPARE(shown.properties.value("btnBackgroundColor").value<QColor>(), QColor::fromRgba(0xFFF7F8FA));
        QCOMPARE(shown.properties.value("btnTitleColor").value<QColor>(), QColor::fromRgba(0xFF00394D));
        QVERIFY(OverlayBridge::instance()->openIds().isEmpty());
    }

    void plainInfoDialogShowsTheNoteAlone()
    {
        host->script << Dialogs::infoAnswer;
        // A timeout would turn into "no", which an info dialog does not give here, so the
        // comparison fails instead of passing by chance.
        QCOMPARE(await(Dialogs::instance().showInfoDialog(QStringLiteral("Болсонгүй"))).value_or(DialogAnswer::no),
                 DialogAnswer::done);
        QCOMPARE(host->shown.first().properties.value("title").toString(), QString());
        QCOMPARE(host->shown.first().properties.value("note").toString(), QStringLiteral("Болсонгүй"));
    }

    void yesNoAnswers_data()
    {
        QTest::addColumn<QString>("userAnswer");
        QTest::addColumn<DialogAnswer>("expected");
        QTest::newRow("yes") << QStringLiteral("yes") << DialogAnswer::yes;
        QTest::newRow("no") << QStringLiteral("no") << DialogAnswer::no;
        QTest::newRow("barrier") << QString() << DialogAnswer::none;
        // A word the dialog never closes with is no answer.
        QTest::newRow("other word") << QStringLiteral("Болсон ") << DialogAnswer::none;
    }

    void yesNoAnswers()
    {
        QFETCH(QString, userAnswer);
        QFETCH(DialogAnswer, expected);
        // The task is kept without awaiting it. A QCoro task runs at once up to its first wait, so
        // the dialog is already open on the next line.
        auto task = Dialogs::instance().showYesNoDialog(QStringLiteral("Устгах уу?"));
        QCOMPARE(host->shown.size(), 1);
        const auto shown = host->shown.first();
        QCOMPARE(shown.kind, QStringLiteral("yesNo"));
        QVERIFY(shown.barrierDismissible);
        QCOMPARE(shown.properties.value("yesBtnTitle").toString(), Lang::get(QStringLiteral("yes")));
        QCOMPARE(shown.properties.value("noBtnTitle").toString(), Lang::get(QStringLiteral("no")));
        QCOMPARE(shown.properties.value("yesAnswer").toString(), QStringLiteral("yes"));
        QCOMPARE(shown.properties.value("noAnswer").toString(), QStringLiteral("no"));
        // No colour given: the dialog keeps its own foreground colour.
        QVERIFY(!shown.properties.value("yesBtnTitleColor").isValid());
        // The answer comes when the user gives it, not before.
        QTimer::singleShot(20, this, [this, id = shown.id, userAnswer] { host->answer(id, userAnswer); });
        // The timer above fires while await runs the event loop; without that loop the answer
        // would never be given.
        const auto answer = await(std::move(task));
        QVERIFY(answer);
        QCOMPARE(*answer, expected);
    }

    void yesNoWithOwnTitlesAndNoBarrier()
    {
        host->script << QStringLiteral("yes");
        const auto answer = await(Dialogs::instance().showYesNo({.note = QStringLiteral("Гарах уу?"),
                                                                  .yesBtnTitle = QStringLiteral("Гарах"),
                                                                  .yesBtnTitleColor = QColor::fromRgba(0xDDD10606),
                                                                  .barrierDismissible = false}));
        QCOMPARE(answer.value_or(DialogAnswer::none), DialogAnswer::yes);
        const auto shown = host->shown.first();
        // The host only gets the flag handed on; it is up to the host to refuse taps outside.
        QVERIFY(!shown.barrierDismissible);
        QCOMPARE(shown.properties.value("yesBtnTitle").toString(), QStringLiteral("Гарах"));
        // Only the title of the yes button was given, so the other one falls back to the word of
        // the current language.
        QCOMPARE(shown.properties.value("noBtnTitle").toString(), Lang::get(QStringLiteral("no")));
        QCOMPARE(shown.properties.value("yesBtnTitleColor").value<QColor>(), QColor::fromRgba(0xDDD10606));
    }

    void withoutHostADialogClosesAtOnce()
    {
        delete host;
        host = nullptr;
        // Nobody takes the request now. The limit of 500 ms turns an endless wait into a failed
        // check.
        const auto answer = await(Dialogs::instance().showYesNoDialog(QStringLiteral("?")), 500);
        QVERIFY(answer);
        QCOMPARE(*answer, DialogAnswer::none);
        host = new FakeHost;
    }

    // --- the loading overlay around a request

    void successClosesTheOverlayAfterThePause()
    {
        // Leaves an old error behind on purpose. The checks on "during" below then prove that
        // opening the overlay replaces the text and type and takes the close button away.
        Loading::instance()->setData(QStringLiteral("old"), LoadingType::error, true);
        QElapsedTimer clock;
        qint64 replyAt = -1;
        qint64 closedAt = -1;
        // The connection ends with this object at the end of the test. Its lambda refers to local
        // variables, so it must not be called later.
        QObject context;
        connect(OverlayBridge::instance(), &OverlayBridge::answered, &context, [&](int) { closedAt = clock.elapsed(); });
        clock.start();
        LoadingData during;
        int openDuring = 0;
        auto task = showLoadingWithRequest([&]() -> QCoro::Task<MyResult> {
            // Read in the first step of the call, so it also proves the order: the overlay is open
            // and filled before the request starts.
            during = Loading::instance()->data();
            openDuring = OverlayBridge::instance()->openIds().size();
            auto result = co_await answerAfter(MyResult::success(QStringLiteral("ok")), 30);
            // Taken right before the result is handed over, so the measured time is the closing
            // pause without the 30 ms of the request.
            replyAt = clock.elapsed();
            co_return result;
        }, {.text = QStringLiteral("Хадгалж байна")});
        const auto result = await(std::move(task));
        // While the call ran, the overlay was open with the spinner and the text, without its
        // close button.
        QCOMPARE(openDuring, 1);
        QCOMPARE(host->ofKind("loading").size(), 1);
        QVERIFY(!host->shown.first().barrierDismissible);
        QCOMPARE(during.type, LoadingType::loading);
        QCOMPARE(during.text, QStringLiteral("Хадгалж байна"));
        QVERIFY(!during.closeButton);
        QVERIFY(result);
        QVERIFY(result->has_value());
        QCOMPARE((*result)->message.value_or(QString()), QStringLiteral("ok"));
        QVERIFY(OverlayBridge::instance()->openIds().isEmpty());
        // The program closed the overlay, exactly once; the user did nothing.
        QCOMPARE(host->closedByCode.size(), 1);
        // Timers may fire slightly early, so 5 ms are allowed: with a pause of 60 ms, anything
        // from 55 ms on passes.
        QVERIFY2(closedAt - replyAt >= loadingTimings().closeDelayMs - 5,
                 qPrintable(QStringLiteral("closed %1 ms after the reply").arg(closedAt - replyAt)));
        // Closing cleared the state for the next overlay.
        QCOMPARE(Loading::instance()->data(), LoadingData{});
    }

    void failureTurnsTheSameOverlayIntoAnError_data()
    {
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("message") << std::optional<QString>(QStringLiteral("Бараа олдсонгүй"))
                                 << QStringLiteral("Бараа олдсонгүй");
        // A failure without a message still has to show something, so a fixed text takes its
        // place.
        QTest::newRow("no message") << std::optional<QString>() << QStringLiteral("false-статустай алдаа.");
    }

    void failureTurnsTheSameOverlayIntoAnError()
    {
        QFETCH(std::optional<QString>, message);
        QFETCH(QString, shown);
        // A view follows the loading state through this signal, so a change without it would leave
        // the spinner on the screen.
        QSignalSpy changed(Loading::instance(), &Loading::changed);
        MyResult failed;
        failed.message = message;
        // This lambda is no coroutine itself: it copies the result into the parameter of
        // answerAfter, so nothing depends on how long the lambda lives.
        const auto result = await(showLoadingWithRequest([failed] { return answerAfter(failed, 10); }));
        QVERIFY(result);
        QVERIFY(!result->has_value());
        // One overlay, still open, now an error with its close button.
        QCOMPARE(host->ofKind("loading").size(), 1);
        // The list holds just the id opened first: the spinner became the error in place, with no
        // second overlay.
        QCOMPARE(OverlayBridge::instance()->openIds(), QList<int>{host->shown.first().id});
        QCOMPARE(Loading::instance()->type(), LoadingType::error);
        QCOMPARE(Loading::instance()->text(), shown);
        QVERIFY(Loading::instance()->closeButton());
        QVERIFY(changed.count() > 0);
        // The close button answers "close" and leaves the error state as it is.
        host->answer(host->shown.first().id, QStringLiteral("close"));
        QCOMPARE(Loading::instance()->type(), LoadingType::error);
    }

    void failureAgainstTheServiceShowsItsMessage()
    {
        // The failure now takes the whole way through Utils::request: the service sends an
        // envelope with a false status, and its message has to arrive in the overlay unchanged.
        service->script("GET", QStringLiteral("products"),
                        FakeReply::envelope(QJsonValue::Null, false, QStringLiteral("Эрх хүрэхгүй байна")));
        const auto result = await(showLoadingWithRequest([] { return Utils::request(myUrl(QStringLiteral("products"))); }));
        QVERIFY(result && !result->has_value());
        QCOMPARE(Loading::instance()->text(), QStringLiteral("Эрх хүрэхгүй байна"));
        QCOMPARE(Loading::instance()->type(), LoadingType::error);
    }

    void aThrowingCallStillEndsTheSpinnerWithAMessage()
    {
        const auto result = await(showLoadingWithRequest([]() -> QCoro::Task<MyResult> {
            // The pause makes the exception come out of a resumed coroutine, through the await,
            // and not straight out of the call.
            co_await QCoro::sleepFor(5ms);
            throw std::runtime_error("socket gone");
        }));
        // The exception does not reach the caller. It becomes a failed result, and its what() text
        // is shown.
        QVERIFY(result && !result->has_value());
        QCOMPARE(Loading::instance()->type(), LoadingType::error);
        QCOMPARE(Loading::instance()->text(), QStringLiteral("socket gone"));
        QVERIFY(Loading::instance()->closeButton());
        QCOMPARE(OverlayBridge::instance()->openIds().size(), 1);
    }

    void withoutTheOverlayNothingShows()
    {
        // With showLoading off, the results still come back, but neither the spinner nor the error
        // of the second call opens an overlay.
        const auto ok = await(showLoadingWithRequest([] { return answerAfter(MyResult::success(), 0); }, {.showLoading = false}));
        QVERIFY(ok && ok->has_value());
        const auto failed = await(showLoadingWithRequest([] { return answerAfter(MyResult::error(QStringLiteral("x")), 0); },
                                                         {.showLoading = false}));
        QVERIFY(failed && !failed->has_value());
        QVERIFY(host->shown.isEmpty());
    }

    void closeLoadingClosesOnlyItsOwnOverlay()
    {
        // The question opens after the spinner and lies on top of it, so closing simply the newest
        // overlay would close the wrong one.
        auto task = showLoadingWithRequest([this]() -> QCoro::Task<MyResult> {
            // A question opens over the spinner while the request runs.
            Dialogs::instance().showYesNoDialog(QStringLiteral("?"));
            co_return MyResult::success();
        });
        QVERIFY(await(std::move(task)));
        const auto loadings = host->ofKind("loading");
        const auto questions = host->ofKind("yesNo");
        QCOMPARE(loadings.size(), 1);
        QCOMPARE(questions.size(), 1);
        QVERIFY(!OverlayBridge::instance()->isOpen(loadings.first().id));
        // Nobody has answered the question, so it stays open past the end of the request until
        // cleanup answers it.
        QVERIFY(OverlayBridge::instance()->isOpen(questions.first().id));
    }

    void aFailureAfterTheUserClosedTheSpinnerStillShows()
    {
        auto task = showLoadingWithRequest([this]() -> QCoro::Task<MyResult> {
            // The overlay is open before the call runs, so its id is already in the list. The
            // empty answer is the user's tap outside, which isBarrierDismissible allows.
            host->answer(host->shown.first().id, QString());
            co_return MyResult::error(QStringLiteral("Холболт тасарлаа"));
        }, {.isBarrierDismissible = true});
        QVERIFY(await(std::move(task)));
        const auto loadings = host->ofKind("loading");
        // The spinner that the user closed cannot turn into an error any more, so a second overlay
        // opens for the message.
        QCOMPARE(loadings.size(), 2);
        QVERIFY(OverlayBridge::instance()->isOpen(loadings.last().id));
        QCOMPARE(Loading::instance()->text(), QStringLiteral("Холболт тасарлаа"));
    }

    void loadingDialogWithAnotherTypeKeepsTheCloseFlag()
    {
        Loading::instance()->setCloseButton();
        // This task ends as soon as the overlay is open and gives its id; it does not wait for the
        // closing as the question dialogs do.
        const auto id = await(showLoadingDialog(true, QStringLiteral("Картаар төлөх боломжгүй"), LoadingType::error));
        QVERIFY(id);
        QVERIFY(OverlayBridge::instance()->isOpen(*id));
        QVERIFY(host->shown.first().barrierDismissible);
        QCOMPARE(Loading::instance()->type(), LoadingType::error);
        QVERIFY(!Loading::instance()->closeButton());
        // closeLoadingDialog without an id closes this one.
        QVERIFY(await(closeLoadingDialog()));
        QVERIFY(!OverlayBridge::instance()->isOpen(*id));
    }

    // --- the card-reader overlay

    void approvedSaleIsRecordedAndTheOverlayCloses()
    {
        cardLink->sale = approvedSale();
        // The default envelope is a success, so one post is enough to record the sale.
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope());
        const auto result = await(showLoadingWithDtb(saleOnReader(), recordWithService()));
        QVERIFY(result);
        QCOMPARE(result->outcome, CardSaleOutcome::approved);
        const auto shown = host->ofKind("loadingDtb");
        QCOMPARE(shown.size(), 1);
        QVERIFY(!shown.first().barrierDismissible);
        QVERIFY(!OverlayBridge::instance()->isOpen(shown.first().id));
        QCOMPARE(service->requestsTo(QStringLiteral("databank/bt")).size(), 1);
        QCOMPARE(service->last().json().toObject().value("rrn").toString(), QStringLiteral("123456789012"));
        // Closing the overlay after an approval sends no cancel command to the reader.
        QCOMPARE(cardLink->commands, QStringList{QStringLiteral("bluetooth.sale")});
    }

    void cancelButtonShowsAfterItsDelayAndCancelsTheRead()
    {
        // The sale takes 900 ms and the button comes after 400, so the button appears while the
        // card is still being read.
        cardLink->saleDelayMs = 900;
        cardLink->sale = {{QStringLiteral("status_code"), QStringLiteral("cancelled")}};
        QElapsedTimer clock;
        clock.start();
        qint64 shownAt = -1;
        QObject context;
        connect(Loading::instance(), &Loading::changed, &context, [&] {
            // Keeps only the first moment at which the button is seen; later changes of the state
            // do not move it.
            if (shownAt < 0 && Loading::instance()->cancelButton())
                shownAt = clock.elapsed();
        });
        auto task = showLoadingWithDtb(saleOnReader(), recordWithService());
        // The prompt first, without the cancel button.
        QCOMPARE(Loading::instance()->text(), QStringLiteral("Дохио дугарсны дараа картаа уншуулна уу"));
        QCOMPARE(Loading::instance()->type(), LoadingType::loading);
        QVERIFY(!Loading::instance()->cancelButton());
        QVERIFY(waitFor([] { return Loading::instance()->cancelButton(); }));
        // The same 5 ms of tolerance as above: with a delay of 400, the button may not show before
        // 395 ms.
        QVERIFY2(shownAt >= loadingTimings().cancelButtonDelayMs - 5, qPrintable(QString::number(shownAt)));
        // The user cancels: the reader is told to stop waiting.
        host->answer(host->ofKind("loadingDtb").first().id, QStringLiteral("cancel"));
        QVERIFY(waitFor([this] { return cardLink->commands.contains(QStringLiteral("bluetooth.card_read_cancel")); }));
        const auto result = await(std::move(task));
        QVERIFY(result);
        QCOMPARE(result->outcome, CardSaleOutcome::cancelled);
        // A cancelled sale took no money, so nothing is sent to be recorded.
        QVERIFY(service->requestsTo(QStringLiteral("databank/bt")).isEmpty());
    }

    void refusalShowsWhy_data()
    {
        QTest::addColumn<QJsonObject>("sale");
        QTest::addColumn<QString>("shown");
        // The status alone does not decide: "true" with a code other than "000" is a refusal, and
        // the note tells the reason.
        QTest::newRow("declined with note") << QJsonObject{{"status_code", "true"}, {"resp_code", "051"}, {"note", "Үлдэгдэл хүрэлцэхгүй"}}
                                            << QStringLiteral("Үлдэгдэл хүрэлцэхгүй");
        // Without a note the text is built from the code, here 055.
        QTest::newRow("false without note") << QJsonObject{{"status_code", "false"}, {"resp_code", "055"}}
                                            << QStringLiteral("055-статустай алдаа.");
        // Where there is a note it wins, and the code E1 does not appear in the text.
        QTest::newRow("ng") << QJsonObject{{"status_code", "ng"}, {"resp_code", "E1"}, {"note", "Уншигч алдаа заалаа"}}
                            << QStringLiteral("Уншигч алдаа заалаа");
    }

    void refusalShowsWhy()
    {
        QFETCH(QJsonObject, sale);
        QFETCH(QString, shown);
        cardLink->sale = sale;
        const auto result = await(showLoadingWithDtb(saleOnReader(), recordWithService()));
        QVERIFY(result);
        QCOMPARE(result->outcome, CardSaleOutcome::refused);
        // The caller gets the same words that the overlay shows, so it can use them without
        // reading the shared loading state.
        QCOMPARE(result->message, shown);
        QCOMPARE(Loading::instance()->text(), shown);
        QCOMPARE(Loading::instance()->type(), LoadingType::error);
        QVERIFY(Loading::instance()->closeButton());
        // The refusal comes well before the 400 ms are over, so the button is not there yet.
        QVERIFY(!Loading::instance()->cancelButton());
        QCOMPARE(OverlayBridge::instance()->openIds().size(), 1);
        QVERIFY(service->requestsTo(QStringLiteral("databank/bt")).isEmpty());
        // The cancel timer still runs while the overlay is open, and gives it the button.
        QVERIFY(waitFor([] { return Loading::instance()->cancelButton(); }));
    }

    void cancelTimerStopsWhenItsOverlayCloses()
    {
        cardLink->sale = {{QStringLiteral("status_code"), QStringLiteral("false")}, {QStringLiteral("resp_code"), QStringLiteral("05")}};
        const auto result = await(showLoadingWithDtb(saleOnReader(), recordWithService()));
        QVERIFY(result);
        // The refused sale has already ended its task, but its overlay and the cancel timer are
        // still there. Only this answer closes the overlay.
        host->answer(host->ofKind("loadingDtb").first().id, QStringLiteral("close"));
        // The cancel button must NOT appear: the bounded wait outlasts its delay.
        QTest::qWait(loadingTimings().cancelButtonDelayMs + 100);
        // The loading state is shared. A timer that outlived its overlay would put a cancel button
        // on whatever overlay comes next.
        QVERIFY(!Loading::instance()->cancelButton());
    }

    void otherAnswersCloseAndGiveTheSaleBack()
    {
        // A status of "ok" is neither an approval nor one of the refusals above. The overlay
        // closes without a message, the outcome is cancelled, and the caller gets the reader's
        // answer to look at.
        cardLink->sale = {{QStringLiteral("status_code"), QStringLiteral("ok")}, {QStringLiteral("ret"), QString()}};
        const auto result = await(showLoadingWithDtb(saleOnReader(), recordWithService()));
        QVERIFY(result);
        QCOMPARE(result->outcome, CardSaleOutcome::cancelled);
        QCOMPARE(result->sale.value("status_code").toString(), QStringLiteral("ok"));
        QVERIFY(OverlayBridge::instance()->openIds().isEmpty());
    }

    void anUnrecordedApprovalIsOfferedAgainUntilAcknowledged()
    {
        cardLink->sale = approvedSale();
        // The three replies are used up in order: a server error, a refusal with a message, then a
        // success. Both kinds of failure must lead to the same offer.
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::raw(500, "boom"));
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope(QJsonValue::Null, false, QStringLiteral("Гүйлгээ давхцаж байна")));
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope());
        auto task = showLoadingWithDtb(saleOnReader(), recordWithService());

        // First failure: the overlay says the money was taken but not recorded, and offers to send again.
        QVERIFY(waitFor([] { return LoadingOverlay::instance()->retryButton(); }));
        // The text begins with the fixed sentence and ends with the cause, so this check looks at
        // the start and the next one at the end.
        QVERIFY(Loading::instance()->text().startsWith(Lang::get(QStringLiteral("card_sale_not_recorded"))));
        QCOMPARE(Loading::instance()->type(), LoadingType::error);
        QVERIFY(!Loading::instance()->cancelButton());
        // Stands for the user's tap on the button. The wait after it needs both conditions: the
        // button may still be set from the first failure, and the second request may be counted
        // before its reply has been handled.
        LoadingOverlay::instance()->retry();

        // Second failure, with the service's message.
        QVERIFY(waitFor([this] { return service->requestsTo(QStringLiteral("databank/bt")).size() == 2
                                        && LoadingOverlay::instance()->retryButton(); }));
        QVERIFY(Loading::instance()->text().endsWith(QStringLiteral("Гүйлгээ давхцаж байна")));
        LoadingOverlay::instance()->retry();

        const auto result = await(std::move(task));
        QVERIFY(result);
        QCOMPARE(result->outcome, CardSaleOutcome::approved);
        // The first attempt and two retries. The card is not charged again, only the recording is
        // repeated.
        QCOMPARE(service->requestsTo(QStringLiteral("databank/bt")).size(), 3);
        // The same sale every time.
        for (const auto &r : service->requestsTo(QStringLiteral("databank/bt")))
            QCOMPARE(r.json().toObject().value("rrn").toString(), QStringLiteral("123456789012"));
        // The button belongs to the shared overlay state, so it has to be off again for the next
        // overlay.
        QVERIFY(!LoadingOverlay::instance()->retryButton());
        QVERIFY(OverlayBridge::instance()->openIds().isEmpty());
    }

    void anUnrecordedApprovalClosedByTheUserComesBackToTheCaller()
    {
        cardLink->sale = approvedSale();
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope(QJsonValue::Null, false, QStringLiteral("Алдаа")));
        auto task = showLoadingWithDtb(saleOnReader(), recordWithService());
        QVERIFY(waitFor([] { return LoadingOverlay::instance()->retryButton(); }));
        // Closing instead of retrying ends the loop, and the waiting task goes on with what it
        // has.
        host->answer(host->ofKind("loadingDtb").first().id, QStringLiteral("close"));
        const auto result = await(std::move(task));
        QVERIFY(result);
        // This outcome is kept apart from refused: the money was taken, so the caller gets the
        // whole sale back and must not treat it as one that failed.
        QCOMPARE(result->outcome, CardSaleOutcome::notRecorded);
        QCOMPARE(result->sale.value("rrn").toString(), QStringLiteral("123456789012"));
        QVERIFY(result->message.endsWith(QStringLiteral("Алдаа")));
        QVERIFY(!LoadingOverlay::instance()->retryButton());
    }

    // --- the reader search

    void readerSearch_data()
    {
        // What the search itself reports, in three states. When it is empty, the "connected"
        // callback decides which message is shown.
        QTest::addColumn<std::optional<bool>>("found");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("staysOpen");
        // The type travels as a plain number, so LoadingType needs no metatype declaration; the
        // test casts it for the comparison.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<bool>>("expected");
        // An undecided search keeps the overlay open to show the outcome, good or bad, and gives
        // the caller an empty result.
        QTest::newRow("undecided, connected") << std::optional<bool>() << true << true << int(LoadingType::success)
                                               << QStringLiteral("Төхөөрөмж амжилттай холбогдлоо") << std::optional<bool>();
        QTest::newRow("undecided, not connected") << std::optional<bool>() << false << true << int(LoadingType::error)
                                                   << QStringLiteral("Төхөөрөмж олдсонгүй\nТөхөөрөмжийг асаагаад дахин оролдоно уу")
                                                   << std::optional<bool>();
        // A clear result closes the overlay without a message. Finding the reader gives an empty
        // result, just as the undecided cases do; only "not found" gives a value, false.
        QTest::newRow("found") << std::optional<bool>(true) << false << false << int(LoadingType::none) << QString()
                               << std::optional<bool>();
        QTest::newRow("not found") << std::optional<bool>(false) << false << false << int(LoadingType::none) << QString()
                                   << std::optional<bool>(false);
    }

    void readerSearch()
    {
        QFETCH(std::optional<bool>, found);
        QFETCH(bool, connected);
        QFETCH(bool, staysOpen);
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(std::optional<bool>, expected);
        // Left on from an imagined earlier overlay, to prove that the search takes the button
        // away.
        Loading::instance()->setCancelButton(true);
        LoadingData during;
        auto task = showLoadingWithDynamic([found, &during]() -> QCoro::Task<std::optional<bool>> {
            during = Loading::instance()->data();
            co_await QCoro::sleepFor(10ms);
            co_return found;
        }, [connected] { return connected; });
        const auto result = await(std::move(task));
        QCOMPARE(during.text, QStringLiteral("Төхөөрөмжийг хайж байна"));
        QCOMPARE(during.type, LoadingType::loading);
        QVERIFY(!during.cancelButton);
        // This checks only that the task finished. The value inside is an optional itself and may
        // rightly be empty.
        QVERIFY(result);
        QCOMPARE(*result, expected);
        QCOMPARE(OverlayBridge::instance()->openIds().size(), staysOpen ? 1 : 0);
        QCOMPARE(int(Loading::instance()->type()), type);
        QCOMPARE(Loading::instance()->text(), text);
        // An overlay that stays open has no one else to close it, so it needs the close button; a
        // closed one leaves the flag off.
        QCOMPARE(Loading::instance()->closeButton(), staysOpen);
    }
};

// No window is opened here, so a core application without a GUI is enough, and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestDialogs)
#include "tst_dialogs.moc"
