/*
 * Drives a PinCodeController directly, without any input field, and checks how one text string
 * becomes cells, a highlight and signals. Everything follows from the text against the set length:
 * shorter text moves the current cell, text of exactly that length completes the code, and longer
 * text empties the entry. Focus and the enabled state decide whether a cell is highlighted, and
 * signal spies count completions and focus releases.
 */
#include "pinCodeController.h"
#include "testSupport.h"

#include <QSignalSpy>
#include <QtTest>

class TestPinCode : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void fullEntryCompletesOnceAndOverflowEmpties()
    {
        PinCodeController c;
        c.setLength(4);
        QSignalSpy completed(&c, &PinCodeController::completed);
        // Types one character at a time, as a user would; the three shorter texts on the way must
        // not complete.
        for (const QChar ch : QStringLiteral("1234"))
            c.setText(c.text() + ch);
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.first().first().toString(), QStringLiteral("1234"));
        QCOMPARE(c.cells(), (QStringList{"1", "2", "3", "4"}));
        // When full, the index is one past the last cell, 4 for cells 0 to 3.
        QCOMPARE(c.currentIndex(), 4);

        // The same text again is no new code.
        c.setText(QStringLiteral("1234"));
        QCOMPARE(completed.count(), 1);

        // A fifth character empties the whole entry, with no completion.
        c.setText(QStringLiteral("12345"));
        QCOMPARE(completed.count(), 1);
        QCOMPARE(c.text(), QString());
        QCOMPARE(c.cells(), (QStringList{"", "", "", ""}));
        QCOMPARE(c.currentIndex(), 0);
    }

    void pastedLongerTextEmptiesAndAFreshCodeCompletesAgain()
    {
        PinCodeController c;
        c.setLength(6);
        QSignalSpy completed(&c, &PinCodeController::completed);
        // Seven characters for six cells: the text is not cut to fit, the whole of it is dropped.
        c.setText(QStringLiteral("abcdefg"));
        QCOMPARE(c.text(), QString());
        QCOMPARE(completed.count(), 0);
        c.setText(QStringLiteral("abcdef"));
        // Dropping below the full length arms completion again, so the sixth character typed next
        // counts as a second code.
        c.setText(QStringLiteral("abcde"));
        c.setText(QStringLiteral("abcdeX"));
        QCOMPARE(completed.count(), 2);
        QCOMPARE(completed.at(1).first().toString(), QStringLiteral("abcdeX"));
    }

    void disabledFollowsTextWithoutHighlightOrCompletion()
    {
        PinCodeController c;
        c.setLength(4);
        c.setEnabled(false);
        // Focus is set on purpose, so that the missing highlight can come from the disabled state
        // alone.
        c.setFocused(true);
        QSignalSpy completed(&c, &PinCodeController::completed);
        c.setText(QStringLiteral("12"));
        QCOMPARE(c.cells(), (QStringList{"1", "2", "", ""}));
        QCOMPARE(c.activeCell(), -1);
        c.setText(QStringLiteral("1234"));
        QCOMPARE(completed.count(), 0);
        QCOMPARE(c.activeCell(), -1);
    }

    // With focus, the active cell is the number of characters typed, held to the last cell: two
    // characters give 2, four give 3 rather than 4. Without focus it is -1.
    void highlightFollowsTheNextCellAndStaysOnTheLastWhenFull()
    {
        PinCodeController c;
        c.setLength(4);
        QCOMPARE(c.activeCell(), -1); // no focus, no highlight
        c.setFocused(true);
        QCOMPARE(c.activeCell(), 0);
        c.setText(QStringLiteral("12"));
        QCOMPARE(c.activeCell(), 2);
        QVERIFY(c.isActive(2));
        QVERIFY(!c.isActive(1));
        c.setText(QStringLiteral("1234"));
        QCOMPARE(c.activeCell(), 3);
        c.setFocused(false);
        QCOMPARE(c.activeCell(), -1);
    }

    // Masking and capitals are applied when a cell is read for display, so switching the
    // properties changes the output for text that was entered before.
    void obscuringAndUpperCase()
    {
        PinCodeController c;
        c.setLength(4);
        c.setProperty("obscureText", true);
        c.setProperty("obscureCharacter", QStringLiteral("•"));
        c.setText(QStringLiteral("ab"));
        QCOMPARE(c.displayText(0), QStringLiteral("•"));
        QCOMPARE(c.displayText(1), QStringLiteral("•"));
        QCOMPARE(c.displayText(2), QString()); // empty cells stay empty
        c.setProperty("obscureText", false);
        c.setProperty("upperCase", true);
        QCOMPARE(c.displayText(0), QStringLiteral("A"));
        // The code itself keeps what was typed.
        QCOMPARE(c.text(), QStringLiteral("ab"));
    }

    void unfocusOnCompleteReleasesFocusOnCompletionAndOnEmptying()
    {
        PinCodeController c;
        c.setLength(4);
        c.setProperty("unfocusOnComplete", true);
        QSignalSpy released(&c, &PinCodeController::focusReleased);
        c.setText(QStringLiteral("123"));
        QCOMPARE(released.count(), 0);
        c.setText(QStringLiteral("1234"));
        QCOMPARE(released.count(), 1);
        // Going from a full code back to one character is neither a completion nor an emptying, so
        // the count stays at 1.
        c.setText(QStringLiteral("1"));
        QCOMPARE(released.count(), 1);
        c.setText(QString());
        QCOMPARE(released.count(), 2);

        PinCodeController keep;
        QSignalSpy kept(&keep, &PinCodeController::focusReleased);
        keep.setText(QStringLiteral("1234"));
        keep.setText(QString());
        QCOMPARE(kept.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPinCode)
#include "tst_pinCode.moc"
