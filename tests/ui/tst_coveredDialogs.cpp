#include "overlayBridge.h"
#include "overlayKinds.h"
#include "screenHarness.h"
#include "testSupport.h"

#include <QFile>
#include <QJSValue>
#include <QMetaEnum>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <qcoro/qcorotask.h>

#include "vurnPlugins.h"

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

const char *windowQml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Ui

ApplicationWindow {
    id: window
    width: 600
    height: 800
    visible: true
    color: "#FFEFEFEF"

    property int taps: 0

    function push(name, immediate) {
        stack.push(name === "opening" ? openingPage : plainPage, {title: name},
                   immediate ? StackView.Immediate : StackView.PushTransition)
    }
    function pop() { stack.pop(StackView.Immediate) }
    // Replaces every page, as the program does when it goes home.
    function reset() {
        stack.clear(StackView.Immediate)
        stack.push(plainPage, {title: "home"}, StackView.Immediate)
    }

    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: plainPage
    }

    // A page with a button across its whole width, under where a dialog stands.
    Component {
        id: plainPage
        Rectangle {
            property string title: "first"
            objectName: "page-" + title
            color: "#FFF7F8FA"
            MouseArea {
                objectName: "pageButton-" + parent.title
                anchors.fill: parent
                onClicked: window.taps++
            }
        }
    }
    // A page that opens a dialog of its own while it is made.
    Component {
        id: openingPage
        Rectangle {
            property string title
            objectName: "page-" + title
            Component.onCompleted: OverlayBridge.open("info", {title: "own"}, false)
        }
    }

    OverlayHost {
        stack: stack
    }
}
)";
} // namespace

// A pushed page covers the dialogs and sheets open beneath it: they stay open, hidden, and take
// no taps; they show again when the page is popped and close when the stack is replaced.
class TestCoveredDialogs : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestCoveredDialogs()
        : ScreenHarness({.pictures = s("covered-dialogs"), .activate = false})
    {
    }

private:
    QQuickItem *stack() const { return find(s("stack")); }

    QString currentPage() const
    {
        QQuickItem *s = stack();
        QQuickItem *current = s ? s->property("currentItem").value<QQuickItem *>() : nullptr;
        return current ? current->objectName() : QString();
    }

    // The popup of the overlay host open under an id.
    QObject *popup(int id) const
    {
        QObject *host = find(s("overlayHost"));
        if (!host)
            return nullptr;
        QVariant found;
        QMetaObject::invokeMethod(host, "popup", Q_RETURN_ARG(QVariant, found), Q_ARG(QVariant, id));
        return found.value<QObject *>();
    }

    void push(const char *name, bool immediate = true)
    {
        QMetaObject::invokeMethod(window, "push", Q_ARG(QVariant, s(name)), Q_ARG(QVariant, immediate));
    }

    // Opens an information dialog over the current page and waits until it is in place; 0 when
    // it did not open.
    int openDialog(const char *title)
    {
        const int id = OverlayBridge::instance()->open(s("info"), {{s("title"), s(title)}}, false);
        const bool opened = QTest::qWaitFor([&] {
            QObject *p = popup(id);
            return p && p->property("opened").toBool();
        }, 3000);
        return opened ? id : 0;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY2(open(windowQml, s("tst_coveredDialogs")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        QVERIFY(closeOverlays());
        QMetaObject::invokeMethod(window, "reset");
        QTRY_COMPARE(currentPage(), s("page-home"));
        window->setProperty("taps", 0);
    }

    // The host makes a dialog file's component only when a dialog of it first opens (the
    // window's first frame waits for none), and keeps it for the next one.
    void dialogComponentIsMadeOnFirstOpen()
    {
        QObject *host = find(s("overlayHost"));
        QVERIFY(host);
        const QString info = OverlayKinds::source(s("info"));
        QVERIFY(info.endsWith(s("/InfoDialog.qml")));
        const QJSValue before = host->property("components").value<QJSValue>();
        QVERIFY(before.isObject());
        QVERIFY(!before.hasOwnProperty(info));
        QVERIFY(openDialog("first"));
        QVERIFY(host->property("components").value<QJSValue>().hasOwnProperty(info));
    }

    // Every kind of the kit names a dialog file that the program holds; any other kind is the
    // address of its own file.
    void everyKitKindHasItsFile()
    {
        const QMetaEnum kinds = QMetaEnum::fromType<OverlayBridge::Kind>();
        for (int i = 0; i < kinds.keyCount(); ++i) {
            const QString source = OverlayKinds::source(OverlayBridge::kindName(OverlayBridge::Kind(kinds.value(i))));
            QVERIFY2(source.startsWith(s("qrc:/")), kinds.key(i));
            QVERIFY2(QFile::exists(source.mid(3)), qPrintable(source));
        }
        const QString own = s("qrc:/Vurn/Ui/qml/FilterSheet.qml");
        QCOMPARE(OverlayKinds::source(own), own);
    }

    void pushedPageCoversAndPopShowsAgain_data()
    {
        QTest::addColumn<bool>("immediate");
        QTest::newRow("at once") << true;
        QTest::newRow("with the transition") << false;
    }

    void pushedPageCoversAndPopShowsAgain()
    {
        QFETCH(bool, immediate);
        const int sheet = openDialog("sheet");
        QVERIFY(sheet);
        QObject *under = popup(sheet);
        QVERIFY(under);
        QVERIFY(under->property("opened").toBool());

        push("second", immediate);
        QTRY_COMPARE(currentPage(), s("page-second"));
        QTRY_VERIFY(!stack()->property("busy").toBool());
        // Still open, but hidden, and the page takes the taps where the dialog stood.
        QVERIFY(OverlayBridge::instance()->isOpen(sheet));
        QVERIFY(under->property("covered").toBool());
        QVERIFY(!under->property("visible").toBool());
        QVERIFY(!shown(s("infoButton")));
        QQuickItem *button = shown(s("pageButton-second"));
        QVERIFY(button);
        click(button);
        QTRY_COMPARE(window->property("taps").toInt(), 1);
        save(s("covered"));

        // A page pushed over that one keeps it covered; popping both shows it again.
        push("third");
        QTRY_COMPARE(currentPage(), s("page-third"));
        QVERIFY(under->property("covered").toBool());
        QMetaObject::invokeMethod(window, "pop");
        QTRY_COMPARE(currentPage(), s("page-second"));
        QVERIFY(under->property("covered").toBool());
        QMetaObject::invokeMethod(window, "pop");
        QTRY_COMPARE(currentPage(), s("page-home"));
        QVERIFY(!under->property("covered").toBool());
        QTRY_VERIFY(under->property("opened").toBool());
        QVERIFY(shown(s("infoButton")));
        // Modal again: a tap beside it no longer reaches the page.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(waitForFrame());
        QCOMPARE(window->property("taps").toInt(), 1);
        save(s("shown-again"));
    }

    // A dialog that the pushed page opens while it is made belongs to that page: it shows.
    void dialogOfThePushedPageShows()
    {
        const int sheet = openDialog("sheet");
        QVERIFY(sheet);
        push("opening");
        QTRY_COMPARE(currentPage(), s("page-opening"));
        QTRY_COMPARE(OverlayBridge::instance()->openIds().size(), 2);
        const int own = OverlayBridge::instance()->openIds().last();
        QVERIFY(own != sheet);
        QObject *ownPopup = popup(own);
        QVERIFY(ownPopup);
        QTRY_VERIFY(ownPopup->property("opened").toBool());
        QVERIFY(!ownPopup->property("covered").toBool());
        QObject *sheetPopup = popup(sheet);
        QVERIFY(sheetPopup);
        QVERIFY(sheetPopup->property("covered").toBool());
        save(s("own-dialog"));
    }

    // Replacing the stack (going home) closes what the old pages covered, with no answer, and
    // leaves a dialog of the top page open.
    void resetClosesCoveredDialogs()
    {
        const int sheet = openDialog("sheet");
        QVERIFY(sheet);
        push("opening");
        QTRY_COMPARE(OverlayBridge::instance()->openIds().size(), 2);
        const int own = OverlayBridge::instance()->openIds().last();
        auto answer = OverlayBridge::instance()->result(sheet);
        QPointer<QObject> sheetPopup = popup(sheet);
        QVERIFY(sheetPopup);
        QMetaObject::invokeMethod(window, "reset");
        QTRY_COMPARE(currentPage(), s("page-home"));
        QTRY_VERIFY(!OverlayBridge::instance()->isOpen(sheet));
        const QString answered = QCoro::waitFor(std::move(answer));
        QCOMPARE(answered, QString());
        // And is gone.
        QTRY_VERIFY(!sheetPopup);
        QVERIFY(OverlayBridge::instance()->isOpen(own));
        QObject *ownPopup = popup(own);
        QVERIFY(ownPopup);
        QVERIFY(!ownPopup->property("covered").toBool());
    }
};

QTEST_MAIN(TestCoveredDialogs)
#include "tst_coveredDialogs.moc"
