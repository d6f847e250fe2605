/*
 * Sends real Escape presses to a window with stacked overlays and checks which of them close.
 * Overlays are opened through OverlayBridge, which hands out an id for each and reports its end
 * through the answered signal; the tests collect those answers by id. Each press is sent after the
 * popups are confirmed open, because the key acts on what is on top at that moment.
 */
#include "overlayBridge.h"
#include "screenHarness.h"
#include "testSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
const QByteArray windowQml = ScreenHarness::kitWindow(900, 700, R"(
    Item { anchors.fill: parent }
)");
} // namespace

// Escape closes the dialog or sheet on top of the overlay host with no answer.
class TestOverlayEscape : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestOverlayEscape()
        : ScreenHarness({.pictures = QStringLiteral("overlay-escape")})
    {
    }

private:
    // Answers received since the last cleanup, by overlay id. A closed overlay with no answer has
    // an entry with an empty string, one still open has no entry.
    QHash<int, QString> answers;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY2(open(windowQml, QStringLiteral("tst_overlayEscape")), qPrintable(failure()));
        // Connected once for the whole run, so the hash has to be emptied between tests.
        connect(OverlayBridge::instance(), &OverlayBridge::answered, this,
                [this](int id, const QString &answer) { answers.insert(id, answer); });
    }

    void cleanupTestCase() { closeWindow(); }

    void cleanup()
    {
        // Closing comes before clearing, so that answers caused by the closing are dropped too.
        closeOverlays();
        answers.clear();
    }

    void escapeClosesTheTopOneWithNoAnswer()
    {
        OverlayBridge *bridge = OverlayBridge::instance();
        const int sheet = bridge->open(QStringLiteral("languageSheet"));
        QVERIFY(waitOpened(QStringLiteral("languageSheet")));
        const int dialog = bridge->open(QStringLiteral("info"), {{QStringLiteral("note"), QStringLiteral("On top")},
                                                               {QStringLiteral("objectName"), QStringLiteral("escapeInfo")}});
        QVERIFY(waitOpened(QStringLiteral("escapeInfo")));
        // The ids are listed from the bottom of the stack to the top.
        QCOMPARE(bridge->openIds(), (QList<int>{sheet, dialog}));

        // The dialog on top closes; the sheet beneath stays.
        QTest::keyClick(window, Qt::Key_Escape);
        // The key must be looked up first: value() also gives an empty string for an id that was
        // never answered.
        QTRY_VERIFY(answers.contains(dialog));
        QCOMPARE(answers.value(dialog), QString());   // no answer
        QVERIFY(!answers.contains(sheet));
        QCOMPARE(bridge->openIds(), QList<int>{sheet});
        // The answer can arrive before the popup has left the scene, so its removal is waited for
        // separately.
        QTRY_VERIFY(!find(QStringLiteral("infoButton")));
        QVERIFY(popupOf(QStringLiteral("languageSheet")));

        // Then the sheet, with no answer either.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(answers.contains(sheet));
        QCOMPARE(answers.value(sheet), QString());
        QVERIFY(bridge->openIds().isEmpty());
        QTRY_VERIFY(!popupOf(QStringLiteral("languageSheet")));
    }

    void escapeLeavesADialogWithoutBarrier()
    {
        OverlayBridge *bridge = OverlayBridge::instance();
        const int sheet = bridge->open(QStringLiteral("languageSheet"));
        QVERIFY(waitOpened(QStringLiteral("languageSheet")));
        // The last argument, false, is what keeps the barrier from dismissing the dialog;
        // otherwise the setup matches the test above.
        const int dialog = bridge->open(QStringLiteral("info"), {{QStringLiteral("note"), QStringLiteral("Must answer")},
                                                               {QStringLiteral("objectName"), QStringLiteral("escapeInfo")}}, false);
        QVERIFY(waitOpened(QStringLiteral("escapeInfo")));

        // A dialog that the barrier does not dismiss ignores Escape, and so nothing beneath it
        // closes either.
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(bridge->openIds(), (QList<int>{sheet, dialog}));
        QVERIFY(answers.isEmpty());
        QVERIFY(find(QStringLiteral("infoButton")));
    }
};

QTEST_MAIN(TestOverlayEscape)
#include "tst_overlayEscape.moc"
