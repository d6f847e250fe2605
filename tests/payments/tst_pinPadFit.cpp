/*
 * Opens the PIN page in real window sizes and measures where its parts lie, then checks that the
 * cancel button closes it. Each test goes through openPad(), which shows the window, creates the
 * model and pushes the page with it; cleanup() takes them down in the reverse order. The layout
 * test collects its findings in a list and judges them at the end, while the cancel test follows
 * one click through the model's finished signal to the page leaving the stack.
 */
#include "layoutProbe.h"
#include "pinCodeScreen.h"
#include "screenHarness.h"
#include "testSupport.h"

#include <memory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The empty "underPad" item lies below the page, so closing the page has something to return to
// and leaves the stack at depth 1.
QByteArray windowQml(int width, int height)
{
    return QByteArray(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Ui

ApplicationWindow {
    id: window
    width: )") + QByteArray::number(width) + "\n    height: " + QByteArray::number(height) + R"(
    visible: true
    Material.theme: Theme.dark ? Material.Dark : Material.Light

    // The page as the program's navigator opens it: by its address, with its model.
    function openPad(model) {
        stack.push("qrc:/Vurn/Payments/qml/PinCodeScreen.qml", {model: model}, StackView.Immediate)
    }

    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: Item { objectName: "underPad" }
    }
}
)";
}
} // namespace

// The PIN pad in the program's window sizes: every key, the PIN view and the cancel button lie
// inside the window without covering each other, the page opens without a script error, and the
// cancel button ends the prompt without a PIN.
class TestPinPadFit : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestPinPadFit() : ScreenHarness({.pictures = s("pinfit")}) {}

private:
    QQuickItem *stack() const { return find(s("stack")); }
    // The pad of the page; it outlives the window.
    std::unique_ptr<PinCodeScreenModel> pad;

    // Gives null when the window does not open or the page does not appear in time; the member
    // keeps ownership, so callers must not delete the result. The outcome of the invoke is not
    // looked at, since a failed push also shows as a page that never appears.
    PinCodeScreenModel *openPad(int width, int height)
    {
        if (!open(windowQml(width, height), s("tst_pinPadFit")))
            return nullptr;
        pad = std::make_unique<PinCodeScreenModel>();
        pad->setAmount(1234567.5);
        QMetaObject::invokeMethod(window, "openPad", Q_ARG(QVariant, QVariant::fromValue<QObject *>(pad.get())));
        return waitFor(s("pinCodeScreen")) ? pad.get() : nullptr;
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Qt Test runs this after each test and each data row, failed ones included. The window goes
    // first, so no page is left bound to a deleted model.
    void cleanup()
    {
        closeWindow();
        pad.reset();
    }

    void fits_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1024x768") << 1024 << 768;
        QTest::newRow("1280x800") << 1280 << 800;
        QTest::newRow("768x1024") << 768 << 1024;
    }

    void fits()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        // A script error on the page (a model not yet given, say) fails the test.
        QTest::failOnWarning(QRegularExpression(s("PinCodeScreen\\.qml|PinKey\\.qml")));
        QVERIFY2(openPad(width, height), qPrintable(failure()));
        QTRY_COMPARE(textOf(s("pinAmount")), s("₮ 1,234,567.50"));

        QQuickItem *view = shown(s("pinView"));
        QQuickItem *keypad = shown(s("pinKeypad"));
        QQuickItem *cancel = shown(s("pinCancel"));
        QQuickItem *amount = shown(s("pinAmount"));
        QVERIFY(view);
        QVERIFY(keypad);
        QVERIFY(amount);
        QStringList faults;
        // The probes return an empty text when all is well. Gathering the rest lets one run report
        // every misplaced key instead of stopping at the first.
        const auto note = [&faults](const QString &fault) {
            if (!fault.isEmpty())
                faults << fault;
        };
        if (!cancel)
            faults << s("no cancel button shows");
        // Thirteen labels in all: three commands and the digits 0 to 9. Each one completes an
        // object name, such as "pinKey_7".
        QStringList keys{s("C"), s("<"), s("=")};
        for (int digit = 0; digit <= 9; ++digit)
            keys << QString::number(digit);
        for (const QString &label : keys) {
            QQuickItem *key = shown(s("pinKey_") + label);
            // A missing key ends the test at once, because the probes below need an item to
            // measure.
            QVERIFY2(key, qPrintable(label));
            note(LayoutProbe::unclipped(key));
            note(LayoutProbe::inside(key, LayoutProbe::sceneRect(keypad), s("the keypad")));
        }
        note(LayoutProbe::insideWindow(keypad));
        note(LayoutProbe::insideWindow(view));
        note(LayoutProbe::apart(view, keypad));
        // A missing button is already noted above, and there is nothing to measure then.
        if (cancel) {
            note(LayoutProbe::unclipped(cancel));
            note(LayoutProbe::apart(cancel, keypad));
        }
        note(LayoutProbe::inside(amount, LayoutProbe::sceneRect(view), s("the PIN view")));
        note(LayoutProbe::textFits(amount));
        QVERIFY(waitForFrame());
        // The picture is saved before the verdict, so a layout that fails leaves one to look at
        // too.
        save(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The cancel button ends the prompt as leaving the page does: no PIN, the typed digits gone,
    // and the page closed.
    void cancelEndsWithoutPin()
    {
        QTest::failOnWarning(QRegularExpression(s("PinCodeScreen\\.qml|PinKey\\.qml")));
        PinCodeScreenModel *pad = openPad(1024, 768);
        QVERIFY2(pad, qPrintable(failure()));
        // The spy is attached before the first click, so a pad that finished too early would be
        // counted as well.
        QSignalSpy finished(pad, &PinCodeScreenModel::finished);
        for (const char *key : {"4", "3"}) {
            QQuickItem *item = shown(s("pinKey_") + s(key));
            QVERIFY(item);
            click(item);
        }
        QTRY_COMPARE(pad->digitCount(), 2);
        QQuickItem *cancel = shown(s("pinCancel"));
        QVERIFY(cancel);
        // Upper-cased before comparing, so the check holds whichever case the title is written in.
        QCOMPARE(cancel->property("title").toString().toUpper(), s("ЦУЦЛАХ"));
        click(cancel);
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!finished.first().first().value<std::optional<QJsonObject>>());
        QCOMPARE(pad->digitCount(), 0);
        QQuickItem *pages = stack();
        QVERIFY(pages);
        // Depth 1 means only the item under the pad is left. The page itself may be destroyed a
        // little later, once its transition ends, hence the second wait.
        QTRY_COMPARE(pages->property("depth").toInt(), 1);
        QTRY_VERIFY(!find(s("pinCodeScreen")));
    }
};

QTEST_MAIN(TestPinPadFit)
#include "tst_pinPadFit.moc"
