#include "demoStaff.h"
#include "fakeMainService.h"
#include "lang.h"
#include "positionsModel.h"
#include "serviceFixture.h"
#include "staffNumbers.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The job positions and their sheet against the demo staff service. Wages are computed from the
// coefficient and the hourly pay sent here, so what is typed must be read exactly.
class TestPositions : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(DemoStaff::start(service, QDate(2024, 5, 3)));
    }

    void cleanup() { service.stop(); }

    void coefficient_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a point") << s("1.5") << 1.5 << false;
        QTest::newRow("a comma") << s("1,5") << 1.5 << false;
        QTest::newRow("letters") << s("abc") << 0.0 << true;
        QTest::newRow("empty") << QString() << 0.0 << false;
        QTest::newRow("two separators") << s("1,500.5") << 0.0 << true;
        QTest::newRow("a sign") << s("-2") << 0.0 << true;
        QTest::newRow("a whole number") << s(" 2 ") << 2.0 << false;
    }
    void coefficient()
    {
        QFETCH(QString, typed);
        QFETCH(double, rate);
        QFETCH(bool, refused);
        PositionsModel model;
        model.setName(s("Тогооч"));
        model.setCoefficientText(typed);
        QCOMPARE(model.tempPosition().rate, rate);
        QCOMPARE(model.coefficientRefused(), refused);
        // Only a coefficient above 0 lets a position that is not an intern one be saved.
        QCOMPARE(model.isActive(), rate > 0);
    }

    void theSavedCoefficientIsTheTypedOne()
    {
        PositionsModel model;
        QVERIFY(await(model.load()));
        model.add();
        model.setName(s("Ахлах тогооч"));
        model.setCoefficientText(s("1,5"));
        service->clearRequests();
        const auto ok = await(model.saveTask());
        QVERIFY(ok && *ok);
        const QList<RecordedRequest> posts = service->requestsTo(s("position"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().method, QByteArray("POST"));
        QCOMPARE(posts.first().json().toObject(),
                 (QJsonObject{{"id", ""}, {"name", s("Ахлах тогооч")}, {"rate", 1.5}, {"type", 0}, {"isIntern", false},
                              {"internSalary", 0.0}, {"positionId", ""}}));
        QCOMPARE(model.rows().size(), 5);
        QCOMPARE(model.rows().last().toMap().value(s("subTitle")).toString(),
                 Lang::get(s("coefficient")) + s(" : 1.5"));
    }

    void rowsShowThePay()
    {
        PositionsModel model;
        QVERIFY(await(model.load()));
        const QVariantList rows = model.rows();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(1).toMap().value(s("subTitle")).toString(), Lang::get(s("coefficient")) + s(" : 1.0"));
        QCOMPARE(rows.at(1).toMap().value(s("traling")).toString(), QString());
        QCOMPARE(rows.at(3).toMap().value(s("subTitle")).toString(), Lang::get(s("hour_salary")) + s(" : 4,000₮"));
        QCOMPARE(rows.at(3).toMap().value(s("traling")).toString(), Lang::get(s("test")));
    }

    // An edited position goes back with type 0; the listed one is untouched until the reload.
    void editingSendsTypeZero()
    {
        QJsonArray &positions = service->collection(s("positions"));
        QJsonObject cook = positions.at(0).toObject();
        cook.insert(s("type"), 3);
        positions.replace(0, cook);
        PositionsModel model;
        QVERIFY(await(model.load()));
        model.edit(0);
        QVERIFY(model.isUpdate());
        QCOMPARE(model.rateText(), s("1.5"));
        model.setCoefficientText(s("1.75"));
        QCOMPARE(model.positions().at(0).rate, 1.5);
        service->clearRequests();
        const auto ok = await(model.saveTask());
        QVERIFY(ok && *ok);
        const QList<RecordedRequest> puts = service->requestsTo(s("position"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().method, QByteArray("PUT"));
        QCOMPARE(puts.first().json().toObject().value(s("id")).toString(), s("P1"));
        QCOMPARE(puts.first().json().toObject().value(s("type")).toInt(-1), 0);
        QCOMPARE(puts.first().json().toObject().value(s("rate")).toDouble(), 1.75);
        QCOMPARE(model.positions().at(0).rate, 1.75);
    }

    void anInternIsPaidByTheHour()
    {
        PositionsModel model;
        model.setName(s("Дадлагажигч"));
        model.setInternSalaryText(s("4000"));
        // Not an intern position: the hourly pay stays 0.
        QCOMPARE(model.tempPosition().internSalary, 0.0);
        model.setIsIntern(true);
        QVERIFY(!model.isActive());
        model.setInternSalaryText(s("4,500"));
        QCOMPARE(model.tempPosition().internSalary, 4500.0);
        QVERIFY(model.isActive());
        model.setInternSalaryText(s("x"));
        QVERIFY(!model.isActive());
    }

    void aFailedLoadShowsItsMessageUntilALoadSucceeds()
    {
        service->on("GET", s("positions"), [](const RecordedRequest &) {
            return FakeReply::envelope(QJsonValue::Null, false, s("Эрх хүрэхгүй байна"));
        });
        PositionsModel model;
        QVERIFY(await(model.load()));
        QVERIFY(model.hasError());
        QCOMPARE(model.errorText(), s("Эрх хүрэхгүй байна"));
        service->on("GET", s("positions"), [](const RecordedRequest &) { return FakeReply::envelope(QJsonArray()); });
        QVERIFY(await(model.load()));
        QVERIFY(!model.hasError());
        QVERIFY(model.rows().isEmpty());
    }

    void aRefusedSaveKeepsTheSheet()
    {
        PositionsModel model;
        QVERIFY(await(model.load()));
        QSignalSpy saved(&model, &PositionsModel::saved);
        model.edit(3);
        model.setName(s("  "));
        const auto ok = await(model.saveTask());
        QVERIFY(ok && !*ok);
        QCOMPARE(saved.size(), 0);
        QCOMPARE(model.name(), s("  "));
    }
};

QTEST_MAIN(TestPositions)
#include "tst_positions.moc"
