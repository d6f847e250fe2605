/*
 * Checks the PIN pad at three levels: the model alone, the prompt that waits for it, and the QML
 * page in a real window. Key labels go in through press(), or through clicks on the page; "=" or
 * leave() ends the entry with one finished signal. That signal carries an optional JSON object:
 * filled with an enciphered PIN after "=", empty after leaving. The prompt test follows the same
 * path one step further, to the deciphered PIN in the prompt's buffer. Theme and DtbLinkSettings
 * are shared instances, so what a test sets there reaches beyond its own window or pad.
 */
#include "dtbLinkCrypto.h"
#include "dtbLinkSettings.h"
#include "pinCodeScreen.h"
#include "recordingNavigator.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The raw string is broken twice to splice the numbers in, so width 600 and height 1000 read as
// plain QML properties. The page creates its own model here, and the name "pinModel" is what
// model() searches for.
QByteArray windowQml(int width, int height)
{
    return QByteArray(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Ui
import Vurn.Payments

ApplicationWindow {
    width: )") + QByteArray::number(width) + "\n    height: " + QByteArray::number(height) + R"(
    visible: true
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    StackView {
        objectName: "stack"
        anchors.fill: parent
        initialItem: PinCodeScreen {
            model: PinCodeScreenModel { objectName: "pinModel"; amount: 1234567.5 }
        }
    }
}
)";
}

// The page as the program opens it: pushed on a stack with the model of the code that asked.
QByteArray stackQml()
{
    // The pad arrives as an initial property of the pushed page, so the test keeps the pointer and
    // can delete the model while the page is still up. StackView.Immediate skips the transition.
    return QByteArray(R"(
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    width: 1000
    height: 600
    visible: true
    function pushPad(pad) {
        stack.push("qrc:/Vurn/Payments/qml/PinCodeScreen.qml", {"model": pad}, StackView.Immediate)
    }
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item {}
    }
}
)");
}

QString s(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The PIN pad: its keys, what it hands back, and the page in both shapes.
class TestPinCodeScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestPinCodeScreen() : ScreenHarness({.pictures = s("pin")}) {}

private:
    // Null both when no window is open and when the window has no model of that name; only the
    // windowQml() window has one.
    PinCodeScreenModel *model() const
    {
        return window ? window->findChild<PinCodeScreenModel *>(s("pinModel")) : nullptr;
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void thirteenPressesGiveTwelveDots()
    {
        PinCodeScreenModel pad;
        // The presses are 0 to 9, then 0, 1 and 2. The thirteenth is dropped rather than replacing
        // an earlier digit, and one backspace then leaves 11.
        for (int i = 0; i < 13; ++i)
            pad.press(QString::number(i % 10));
        QCOMPARE(pad.digitCount(), 12);
        QCOMPARE(pad.dots(), QString(12, QChar(0x25CF)));
        pad.press(s("<"));
        QCOMPARE(pad.digitCount(), 11);
        pad.press(s("C"));
        QCOMPARE(pad.digitCount(), 0);
        // Backspace on an empty PIN does nothing; other labels are not keys.
        pad.press(s("<"));
        pad.press(s("x"));
        // An Arabic-Indic three counts as a digit for QChar::isDigit(), so this holds the pad to
        // the digits 0 to 9.
        pad.press(s("٣"));
        QCOMPARE(pad.digitCount(), 0);
    }

    void confirmHandsBackTheEncipheredPin_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("four digits") << s("4321");
        // Confirming without typing is still a confirmation: it gives a result with a PIN that
        // deciphers to empty text, unlike leaving, which gives no object at all.
        QTest::newRow("no digits") << QString();
    }

    void confirmHandsBackTheEncipheredPin()
    {
        QFETCH(QString, typed);
        PinCodeScreenModel pad;
        QSignalSpy finished(&pad, &PinCodeScreenModel::finished);
        for (const QChar c : typed)
            pad.press(QString(c));
        pad.press(s("="));
        QCOMPARE(finished.size(), 1);
        // The signal's only examined argument comes back from the spy as a QVariant; value() needs
        // the exact optional type, otherwise it yields an empty optional and the next check fails.
        const auto result = finished.first().first().value<std::optional<QJsonObject>>();
        QVERIFY(result);
        QCOMPARE(result->value(s("result")), QJsonValue(true));
        QCOMPARE(DtbLinkCrypto::decrypt(result->value(s("pin")).toString()), std::optional<QString>(typed));
        // Done: the digits are gone and no key changes anything.
        QCOMPARE(pad.digitCount(), 0);
        // A key and a leave after the end must neither store a digit nor emit a second finished,
        // since the caller expects one answer per pad.
        pad.press(s("1"));
        pad.leave();
        QCOMPARE(pad.digitCount(), 0);
        QCOMPARE(finished.size(), 1);
    }

    void leavingGivesNoPin()
    {
        PinCodeScreenModel pad;
        QSignalSpy finished(&pad, &PinCodeScreenModel::finished);
        pad.press(s("7"));
        pad.leave();
        QCOMPARE(finished.size(), 1);
        QVERIFY(!finished.first().first().value<std::optional<QJsonObject>>());
        QCOMPARE(pad.digitCount(), 0);
    }

    // The sale's prompt opens the page with its model and ends with the pad, the pad's PIN
    // deciphered into the entry's buffer; a customer who never answers ends it after the
    // time-out, without a PIN.
    void promptOpensThePageAndWaits()
    {
        // The navigator is not handed to the prompt, yet it records the page the prompt opens, so
        // it is created before ask() runs.
        RecordingNavigator navigator;
        PinPadPrompt prompt;
        std::optional<bool> answer;
        // A QCoro task starts running at once, up to its first real wait. That is why the opened
        // page can be checked below without turning the event loop.
        QCoro::Task<bool> task = prompt.ask(65000);
        QCoro::connect(std::move(task), this, [&answer](bool a) { answer = a; });
        QCOMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.first().route, s("PinCodeScreen"));
        QVERIFY(!PaymentScreens::forRoute(s("PinCodeScreen")).isEmpty());
        // The recorded argument is a plain QObject pointer in a QVariant; the cast proves that the
        // page would get a pad model and lets the test press its keys as the customer would.
        auto *pad = qobject_cast<PinCodeScreenModel *>(navigator.opened.first().arguments.value(s("model")).value<QObject *>());
        QVERIFY(pad);
        QCOMPARE(pad->amount(), 65000.0);
        pad->press(s("9"));
        pad->press(s("0"));
        pad->press(s("="));
        QTRY_VERIFY(answer.has_value());
        QVERIFY(*answer);
        QCOMPARE(prompt.pin(), QByteArray("90"));

        // 100 ms lets the second prompt run out well within the five seconds QTRY_VERIFY waits by
        // default. The buffer still held "90" from the first prompt, so the last check also shows
        // that an old PIN does not survive into an unanswered one.
        DtbLinkSettings::instance().pinEntryTimeoutMs = 100;
        std::optional<bool> late;
        QCoro::Task<bool> silent = prompt.ask(1);
        QCoro::connect(std::move(silent), this, [&late](bool a) { late = a; });
        QTRY_VERIFY(late.has_value());
        QVERIFY(!*late);
        QVERIFY(prompt.pin().isEmpty());
    }

    void amountAndSizes()
    {
        PinCodeScreenModel pad;
        pad.setAmount(1234567.5);
        QCOMPARE(pad.amountText(), s("₮ 1,234,567.50"));
        pad.setAmount(0);
        QCOMPARE(pad.amountText(), s("₮ 0.00"));
        pad.setArea(1000, 600);
        QVERIFY(pad.landscape());
        // Four keys across take 4 × 137.5 = 550, and 30 is left for the gaps, which makes 580. A
        // key is 1.4 times as wide as high, so four rows plus 30 come to about 422.9.
        QCOMPARE(pad.keypadWidth(), 580.0);
        QCOMPARE(pad.keyWidth(), 137.5);
        QCOMPARE(pad.keypadHeight(), 137.5 / 1.4 * 4 + 30);
        pad.setArea(600, 1000);
        QVERIFY(!pad.landscape());
    }

    // The model goes once the pad is done, while the page may still be fading out: the page
    // keeps what it showed last, without an error.
    void thePageOutlivesItsModel()
    {
        QVERIFY2(open(stackQml(), s("tst_pin_model_gone")), qPrintable(failure()));
        auto *pad = new PinCodeScreenModel();
        pad->setAmount(65000);
        // An untyped QML function takes QVariant parameters, so the pad is wrapped as a QObject
        // pointer first; with another argument type the call would not find the function.
        QVERIFY(QMetaObject::invokeMethod(window, "pushPad", Q_ARG(QVariant, QVariant::fromValue<QObject *>(pad))));
        QTRY_COMPARE(textOf(s("pinAmount")), s("₮ 65,000.00"));
        for (const char *key : {"4", "2"}) {
            QQuickItem *item = shown(s("pinKey_") + s(key));
            QVERIFY(item);
            click(item);
        }
        QTRY_COMPARE(textOf(s("pinDots")), QString(2, QChar(0x25CF)));
        QQuickItem *keypad = shown(s("pinKeypad"));
        QVERIFY(keypad);
        // Taken while the model is alive, to compare with the size after its deletion: a binding
        // that fell back to zero would collapse the keypad.
        const QSizeF keypadSize = keypad->size();
        QVERIFY(keypadSize.width() > 0);

        // QML reports a read from a vanished object as a TypeError warning, which by itself fails
        // no test. From here on it does, through the deletion and the click that follows.
        QTest::failOnWarning(QRegularExpression(s("TypeError")));
        pad->press(s("="));
        delete pad;
        QVERIFY(waitForFrame());
        QCOMPARE(textOf(s("pinAmount")), s("₮ 65,000.00"));
        QCOMPARE(keypad->size(), keypadSize);
        // The key is clicked with no model behind it, so its handler has to cope with that as well
        // as the bindings.
        QQuickItem *key = shown(s("pinKey_5"));
        QVERIFY(key);
        click(key);
        QVERIFY(waitForFrame());
        closeWindow();
    }

    void screen_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("dark");
        QTest::newRow("portrait-light") << 600 << 1000 << false;
        QTest::newRow("landscape-dark") << 1100 << 700 << true;
    }

    void screen()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, dark);
        // Set before the window opens, so the page is built in the right colours from the start.
        Theme::instance()->setDark(dark);
        QVERIFY2(open(windowQml(width, height), s("tst_pin_") + QString::fromLatin1(QTest::currentDataTag())), qPrintable(failure()));
        PinCodeScreenModel *pad = model();
        QVERIFY(pad);
        QTRY_COMPARE(textOf(s("pinAmount")), s("₮ 1,234,567.50"));
        for (const char *key : {"1", "2", "3", "4", "5"}) {
            QQuickItem *item = shown(s("pinKey_") + s(key));
            QVERIFY(item);
            click(item);
        }
        QTRY_COMPARE(pad->digitCount(), 5);
        QCOMPARE(textOf(s("pinDots")), QString(5, QChar(0x25CF)));
        QQuickItem *view = shown(s("pinView"));
        QQuickItem *keypad = shown(s("pinKeypad"));
        QVERIFY(view);
        QVERIFY(keypad);
        // Both corners are mapped to scene coordinates because the two items may have different
        // parents. In landscape the keypad must start right of the view, in portrait below it,
        // with one pixel of slack for rounding.
        const QPointF viewAt = view->mapToScene(QPointF());
        const QPointF padAt = keypad->mapToScene(QPointF());
        if (width > height)
            QVERIFY(padAt.x() > viewAt.x() + view->width() - 1);
        else
            QVERIFY(padAt.y() > viewAt.y() + view->height() - 1);
        QVERIFY(waitForFrame());
        save(QString::fromLatin1(QTest::currentDataTag()));
        closeWindow();
        // The theme instance outlives the window, so it goes back to light for whatever runs next.
        Theme::instance()->setDark(false);
    }
};

QTEST_MAIN(TestPinCodeScreen)
#include "tst_pinCodeScreen.moc"
