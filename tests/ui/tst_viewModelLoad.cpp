// The shared load of the view models' base: the newest choice wins whatever order the replies
// come in, a choice made during a load is loaded after it, busy and error come from the base; a
// load and a send are awaited through the base, which resumes its waiters however they end.
#include "viewModel.h"

#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotimer.h>

using namespace std::chrono_literals;

namespace {

// Loads a "day" whose reply comes after the delay set for it; records what was asked and applied.
class DayModel : public ViewModel
{
public:
    QHash<QString, int> delays;
    QHash<QString, bool> refusals;
    QStringList asked;
    QStringList applied;
    QString shown;

    void choose(const QString &day, int channel = 0)
    {
        load(
            [this, day]() -> QCoro::Task<MyResult> {
                asked.append(day);
                return answer(day, delays.value(day, 1), refusals.value(day));
            },
             [this, day](const MyResult &result) {
                 applied.append(day);
                 shown = result.status ? day : QString();
             },
             channel);
    }
    void drop() { dropLoads(); }
    QCoro::Task<bool> loaded(int channel = 0) { return untilLoaded(channel); }
    // A send answered after the delay, refused or not; records the replies done took.
    QCoro::Task<bool> send(int delayMs, bool refuse)
    {
        return untilSent(answer(QStringLiteral("send"), delayMs, refuse),
                         [this](const MyResult &result) { sent.append(result.status); });
    }
    QList<bool> sent;
    // A flow of two steps (each a pause) awaited through the base; records how far it came.
    QCoro::Task<> flow(int firstMs, int secondMs)
    {
        auto first = whileBusy(QCoro::sleepFor(std::chrono::milliseconds(firstMs)));
        if (!co_await std::move(first))
            co_return;
        steps.append("first");
        auto second = whileBusy(pause(secondMs));
        const std::optional<int> waited = co_await std::move(second);
        if (!waited)
            co_return;
        steps.append("second");
    }
    QStringList steps;
    bool loadingNow(int channel = 0) const { return loading(channel); }

    // Replies finished, whether or not anybody took them.
    static inline int finished = 0;

private:
    static QCoro::Task<int> pause(int ms)
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
        co_return ms;
    }
    static QCoro::Task<MyResult> answer(QString day, int delayMs, bool refuse)
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
        ++finished;
        if (refuse)
            co_return MyResult::error(QStringLiteral("refused ") + day);
        co_return MyResult::success();
    }
};

} // namespace

class TestViewModelLoad : public QObject
{
    Q_OBJECT

private slots:
    // The first day answers slowly; a second and a third day are picked meanwhile. Only the
    // last is loaded after the first, and only its reply is applied.
    void newestChoiceWins()
    {
        DayModel model;
        model.delays = {{"mon", 400}, {"tue", 1}, {"wed", 1}};
        QSignalSpy busy(&model, &ViewModel::busyChanged);
        model.choose("mon");
        QVERIFY(model.busy());
        model.choose("tue");
        model.choose("wed");
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.asked, (QStringList{"mon", "wed"}));
        QCOMPARE(model.applied, QStringList{"wed"});
        QCOMPARE(model.shown, QString("wed"));
        // busy held from the first choice to the last reply, without a gap between loads.
        QCOMPARE(busy.size(), 2);
        QVERIFY(model.error().isEmpty());
    }

    // The failure of a stale load is not told; the newest load's failure is, and a later success
    // clears it.
    void errorsOfTheNewestOnly()
    {
        DayModel model;
        model.delays = {{"mon", 200}};
        model.refusals = {{"mon", true}};
        model.choose("mon");
        model.choose("tue");
        QTRY_VERIFY(!model.busy());
        QVERIFY(model.error().isEmpty());
        QCOMPARE(model.applied, QStringList{"tue"});

        model.refusals = {{"thu", true}};
        model.choose("thu");
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.error(), QString("refused thu"));
        QCOMPARE(model.applied.last(), QString("thu"));
        QCOMPARE(model.shown, QString());
        model.choose("fri");
        QVERIFY(model.error().isEmpty());
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.shown, QString("fri"));
    }

    // Channels are independent: a load of one does not hold back or drop the other's.
    void channelsApart()
    {
        DayModel model;
        model.delays = {{"list", 300}, {"summary", 1}};
        model.choose("list", 0);
        model.choose("summary", 1);
        QTRY_VERIFY(model.applied.contains("summary"));
        QVERIFY(model.loadingNow(0));
        QVERIFY(!model.loadingNow(1));
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.applied, (QStringList{"summary", "list"}));
    }

    // Dropped loads apply nothing, and a choice that waited is never sent.
    void dropped()
    {
        DayModel model;
        model.delays = {{"mon", 200}};
        model.choose("mon");
        model.choose("tue");
        model.drop();
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.asked, QStringList{"mon"});
        QVERIFY(model.applied.isEmpty());
        // A load after the drop works as before.
        model.choose("wed");
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.applied, QStringList{"wed"});
    }

    // A reply after the view model died is dropped without touching it.
    void diesWhileLoading()
    {
        auto *model = new DayModel;
        model->delays = {{"mon", 100}};
        const int before = DayModel::finished;
        model->choose("mon");
        delete model;
        QTRY_COMPARE(DayModel::finished, before + 1);
    }

    // The awaited load resumes after the newest reply was applied (a choice made while it waits
    // is waited for too), at once when the load is dropped (before the dropped reply comes), and
    // with "dead" when the view model is destroyed meanwhile. It never resumes inside the call
    // that ended the wait.
    void awaitedLoad_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("a newer choice") << "newer choice";
        QTest::newRow("dropped") << "drop";
        QTest::newRow("destroyed") << "death";
        QTest::newRow("nothing to load") << "nothing";
    }
    void awaitedLoad()
    {
        QFETCH(QString, meanwhile);
        auto model = std::make_unique<DayModel>();
        model->delays = {{"mon", meanwhile == "newer choice" ? 300 : 1500}, {"tue", 1}};
        if (meanwhile != "nothing")
            model->choose("mon");
        const int before = DayModel::finished;
        // What held when the await resumed.
        std::optional<bool> alive;
        QStringList appliedThen;
        bool loadingThen = true;
        int repliesThen = -1;
        DayModel *watched = model.get();
        // Taken only while this test runs.
        QObject scope;
        QCoro::connect(model->loaded(), &scope, [&](bool lives) {
            alive = lives;
            repliesThen = DayModel::finished - before;
            if (lives) {
                appliedThen = watched->applied;
                loadingThen = watched->loadingNow();
            }
        });
        if (meanwhile == "newer choice") {
            model->choose("tue");
            QTRY_VERIFY(alive.has_value());
            QVERIFY(*alive);
            QCOMPARE(appliedThen, QStringList{"tue"});
            QVERIFY(!loadingThen);
            QVERIFY(!model->busy());
        } else if (meanwhile == "drop") {
            model->drop();
            QVERIFY(!alive.has_value());
            QTRY_VERIFY(alive.has_value());
            QVERIFY(*alive);
            // Resumed before the dropped reply came, which is applied to nothing.
            QCOMPARE(repliesThen, 0);
            QVERIFY(appliedThen.isEmpty());
            QTRY_COMPARE(DayModel::finished, before + 1);
            QVERIFY(model->applied.isEmpty());
        } else if (meanwhile == "death") {
            model.reset();
            QVERIFY(!alive.has_value());
            QTRY_VERIFY(alive.has_value());
            QVERIFY(!*alive);
            QCOMPARE(repliesThen, 0);
            QTRY_COMPARE(DayModel::finished, before + 1);
        } else {
            QTRY_VERIFY(alive.has_value());
            QVERIFY(*alive);
            QVERIFY(appliedThen.isEmpty());
        }
    }

    // Two awaits of one load: both resume, and the second still gets "dead" when the first one's
    // continuation destroyed the view model.
    void awaitersOfOneLoad()
    {
        auto *model = new DayModel;
        model->delays = {{"mon", 50}};
        model->choose("mon");
        std::optional<bool> first;
        std::optional<bool> second;
        QObject scope;
        QCoro::connect(model->loaded(), &scope, [&](bool lives) {
            first = lives;
            delete model;
        });
        QCoro::connect(model->loaded(), &scope, [&](bool lives) { second = lives; });
        QTRY_VERIFY(first.has_value() && second.has_value());
        QVERIFY(*first);
        QVERIFY(!*second);
    }

    // The awaited send resumes once done took its reply (busy released, a refusal's message the
    // error), and with "dead", done not run, when the view model is destroyed meanwhile.
    void awaitedSend_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("dies");
        QTest::newRow("answered") << false << false;
        QTest::newRow("refused") << true << false;
        QTest::newRow("destroyed") << false << true;
    }
    void awaitedSend()
    {
        QFETCH(bool, refused);
        QFETCH(bool, dies);
        auto model = std::make_unique<DayModel>();
        const int before = DayModel::finished;
        std::optional<bool> alive;
        QList<bool> sentThen;
        bool busyThen = true;
        QString errorThen;
        DayModel *watched = model.get();
        QObject scope;
        QCoro::connect(model->send(200, refused), &scope, [&](bool lives) {
            alive = lives;
            if (lives) {
                sentThen = watched->sent;
                busyThen = watched->busy();
                errorThen = watched->error();
            }
        });
        QVERIFY(model->busy());
        if (dies) {
            model.reset();
            QTRY_VERIFY(alive.has_value());
            QVERIFY(!*alive);
            QCOMPARE(DayModel::finished, before + 1);
            return;
        }
        QTRY_VERIFY(alive.has_value());
        QVERIFY(*alive);
        QCOMPARE(sentThen, QList<bool>{!refused});
        QVERIFY(!busyThen);
        QCOMPARE(errorThen, refused ? QString("refused send") : QString());
    }

    // A flow's steps hold busy while they run and release it after; a step that ends after the
    // view model died hands back nothing and touches nothing.
    void flowStepsHoldBusy_data()
    {
        QTest::addColumn<bool>("dies");
        QTest::newRow("lives") << false;
        QTest::newRow("dies during a step") << true;
    }
    void flowStepsHoldBusy()
    {
        QFETCH(bool, dies);
        auto model = std::make_unique<DayModel>();
        bool ended = false;
        QCoro::connect(model->flow(1, 200), this, [&ended]() { ended = true; });
        QVERIFY(model->busy());
        if (dies) {
            QTRY_COMPARE(model->steps, QStringList{"first"});
            QVERIFY(model->busy());
            model.reset();
            QTRY_VERIFY(ended);
            return;
        }
        QTRY_VERIFY(ended);
        QVERIFY(!model->busy());
        QCOMPARE(model->steps, (QStringList{"first", "second"}));
    }
};

QTEST_GUILESS_MAIN(TestViewModelLoad)
#include "tst_viewModelLoad.moc"
