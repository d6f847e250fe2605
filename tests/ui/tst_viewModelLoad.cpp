// The shared load of the view models' base: the newest choice wins whatever order the replies
// come in, a choice made during a load is loaded after it, busy and error come from the base.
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
