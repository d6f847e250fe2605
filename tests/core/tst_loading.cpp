/*
 * Checks a Loading object by itself: its starting values, what its setters change, how many
 * changed signals they send and what clear leaves behind. Each test but the last builds a Loading
 * of its own, so no values carry over between them. Where signals matter, a QSignalSpy counts
 * them, and its total keeps growing through the whole test.
 */
#include "loading.h"
#include "testSupport.h"

#include <QSignalSpy>
#include <QtTest>

class TestLoading : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void startsEmpty()
    {
        Loading loading(nullptr);
        QCOMPARE(loading.data(), LoadingData{});
        QVERIFY(loading.textIsEmpty());
        QCOMPARE(loading.type(), LoadingType::none);
        QVERIFY(!loading.closeButton());
        QVERIFY(!loading.cancelButton());
        // The declared order of the states is what QML and the dialogs compare.
        QCOMPARE(static_cast<int>(LoadingType::none), 0);
        QCOMPARE(static_cast<int>(LoadingType::loading), 1);
        QCOMPARE(static_cast<int>(LoadingType::error), 2);
        QCOMPARE(static_cast<int>(LoadingType::success), 3);
    }

    void everySetterChangesInPlaceAndNotifies()
    {
        Loading loading(nullptr);
        QSignalSpy changed(&loading, &Loading::changed);

        // Text, type and close button are written in one call, which sends one signal and not one
        // for each field.
        loading.setData(QStringLiteral("Алдаа"), LoadingType::error, true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(loading.text(), QStringLiteral("Алдаа"));
        QCOMPARE(loading.type(), LoadingType::error);
        QVERIFY(loading.isError() && !loading.isLoading() && !loading.isSuccess());
        QVERIFY(loading.closeButton());

        loading.setMessage(QStringLiteral("Түр хүлээнэ үү"));
        loading.setType(LoadingType::loading);
        loading.setCancelButton(true);
        // One signal from setData and one from each of the three setters after it: 1 + 3 = 4.
        QCOMPARE(changed.count(), 4);
        // Each setter leaves the other fields as they were.
        QCOMPARE(loading.text(), QStringLiteral("Түр хүлээнэ үү"));
        QCOMPARE(loading.type(), LoadingType::loading);
        QVERIFY(loading.closeButton());
        QVERIFY(loading.cancelButton());

        loading.setCancelButton(false);
        QVERIFY(!loading.cancelButton());
        QCOMPARE(changed.count(), 5);
    }

    // setCloseButton takes no argument and does not toggle: calling it twice in a row leaves the
    // button hidden both times.
    void setCloseButtonAlwaysHides()
    {
        Loading loading(nullptr);
        QSignalSpy changed(&loading, &Loading::changed);
        loading.setCloseButton();
        QVERIFY(!loading.closeButton());
        loading.setData(QString(), LoadingType::error, true);
        loading.setCloseButton();
        QVERIFY(!loading.closeButton());
        loading.setCloseButton();
        QVERIFY(!loading.closeButton());
        // Three setCloseButton calls and one setData make 4, so hiding a button that is already
        // hidden still notifies.
        QCOMPARE(changed.count(), 4);
    }

    void emptyErrorTextIsEmpty()
    {
        Loading loading(nullptr);
        // Emptiness is judged by the text alone: the type is error, yet textIsEmpty holds.
        loading.setData(QString(), LoadingType::error, false);
        QVERIFY(loading.textIsEmpty());
        QVERIFY(loading.data().textIsEmpty());
        QCOMPARE(loading.type(), LoadingType::error);
    }

    void clearResetsWithoutNotifying()
    {
        Loading loading(nullptr);
        loading.setData(QStringLiteral("x"), LoadingType::success, true);
        loading.setCancelButton(true);
        // The spy is attached after the setup, so the signals of the two setters above are not
        // counted and 0 speaks for clear alone.
        QSignalSpy changed(&loading, &Loading::changed);

        loading.clear();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(loading.data(), LoadingData{});
        QVERIFY(loading.textIsEmpty());
        QCOMPARE(loading.type(), LoadingType::none);
        QVERIFY(!loading.closeButton());
        QVERIFY(!loading.cancelButton());
    }

    void sharedInstanceIsTheOne()
    {
        QCOMPARE(Loading::instance(), Loading::instance());
        // The factory with the two pointer arguments must hand out the same object as instance(),
        // or QML and C++ would watch different states.
        QCOMPARE(Loading::create(nullptr, nullptr), Loading::instance());
    }
};

QTEST_GUILESS_MAIN(TestLoading)
#include "tst_loading.moc"
