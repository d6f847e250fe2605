/*
 * Opens QML in a window for a test, then finds, drives and photographs what it shows. kitWindow
 * and stackWindow build the QML text, and open turns it into the window that the lookups, gestures
 * and waits work on, so open has to succeed before them. Items are found by objectName in the item
 * tree and popups in the object tree; the waits poll such lookups while events are processed.
 * signIn and addPendingTexts change application-wide state instead and need no window.
 */
#include "screenHarness.h"

#include <memory>

#include "dataProvider.h"
#include "demoMembers.h"
#include "lang.h"
#include "member.h"
#include "overlayBridge.h"
#include "overlayDialogs.h"
#include "svgColorMapper.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStyleHints>
#include <QtTest>
#include <memory>

#include "testSupport.h"

ScreenHarness::ScreenHarness(ScreenOptions options)
    : m_options(std::move(options))
{
}

ScreenHarness::~ScreenHarness()
{
    // Members are destroyed after this body, so the window goes while its engine still exists.
    closeWindow();
}

namespace {
// The kit window around the items, its overlay host holding the given lines.
QByteArray windowAround(int width, int height, const char *imports, const QByteArray &items, const char *overlay)
{
    QByteArray qml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Ui
)";
    qml += imports;
    if (!qml.endsWith('\n'))
        qml += '\n';
    qml += R"(
ApplicationWindow {
    id: window
    width: )";
    qml += QByteArray::number(width) + "\n    height: " + QByteArray::number(height) + R"(
    visible: true
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.secondary
    Material.background: Theme.screenBackground
    Material.foreground: Theme.outline

)";
    qml += items;
    qml += R"(
    OverlayHost {
)";
    qml += overlay;
    qml += R"(    }
}
)";
    return qml;
}
} // namespace

QByteArray ScreenHarness::kitWindow(int width, int height, const char *items, const char *imports)
{
    return windowAround(width, height, imports, items, "");
}

QByteArray ScreenHarness::stackWindow(const StackWindow &shape)
{
    // show empties the stack before it pushes, so the new page is the only one on it; Immediate
    // skips the transitions, and the page is in place when the call returns.
    QByteArray items = R"(    function show(page, properties) {
        stack.clear(StackView.Immediate)
        return stack.push(page, properties, StackView.Immediate)
    }
)";
    items += shape.items;
    if (!items.endsWith('\n'))
        items += '\n';
    items += R"(
    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
)";
    // The first character is read, so the pointer must not be null; an empty string leaves the
    // stack without a first page.
    if (*shape.initialItem)
        items += QByteArray("        initialItem: ") + shape.initialItem + '\n';
    items += "    }\n";
    return windowAround(shape.width, shape.height, shape.imports, items,
                        shape.overlayFollowsStack ? "        stack: stack\n" : "");
}

QQuickItem *ScreenHarness::page() const
{
    QQuickItem *stack = window ? search(QStringLiteral("stack"), nullptr, true) : nullptr;
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

bool ScreenHarness::signIn(const DemoMembers::Account &account)
{
    // The member is read only after a token was granted, and stored only when each step succeeded,
    // so a failed sign-in leaves the data provider's member untouched.
    const auto granted = TestSupport::await(Member::requestToken(account.phone, account.password));
    if (!granted || !granted->status)
        return false;
    const auto read = TestSupport::await(Member::request());
    if (!read || !read->status || !read->data.isObject())
        return false;
    const auto member = Member::fromJson(read->data.toObject());
    if (!member)
        return false;
    DataProvider::instance()->setMember(*member);
    return true;
}

void ScreenHarness::addPendingTexts(const QString &area)
{
    // The file maps a text's key to its wording per table: {"hello": {"de": "Hallo"}} ends up as
    // tables["de"]["hello"]. A text that a table already has is kept, and a file that cannot be
    // opened changes nothing.
    QFile file(qEnvironmentVariable("VURN_SOURCE_DIR") + QStringLiteral("/assets/i18n-pending/") + area + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    auto tables = Lang::tables();
    const QJsonObject keys = QJsonDocument::fromJson(file.readAll()).object();
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        const QJsonObject texts = key.value().toObject();
        for (auto text = texts.begin(); text != texts.end(); ++text) {
            if (!tables[text.key()].contains(key.key()))
                tables[text.key()].insert(key.key(), text.value().toString());
        }
    }
    Lang::setTables(tables);
}

bool ScreenHarness::open(const QByteArray &qml, const QString &name)
{
    m_outputDir = qEnvironmentVariable("VURN_TEST_OUTPUT");
    if (m_outputDir.isEmpty())
        m_outputDir = QDir::tempPath() + QStringLiteral("/vurn-test-output");
    QDir().mkpath(m_outputDir);

    if (m_options.overlayDialogs)
        OverlayDialogs::install();
    // Qt Quick Controls takes its style when the controls are first loaded, so this has to come
    // before the component is compiled.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    SvgAssets::install(m_engine.get());
    QQmlComponent component(m_engine.get());
    // The address names no existing file; it is the base for relative addresses in the QML and
    // appears in error messages.
    component.setData(qml, QUrl(QStringLiteral("qrc:/%1/Window.qml").arg(name)));
    QObject *root = component.create();
    if (!root) {
        m_failure = component.errorString();
        return false;
    }
    // Kept before the waits below, so that a window which fails one of them is still deleted by
    // closeWindow.
    window = qobject_cast<QQuickWindow *>(root);
    if (!window) {
        // A root made by create() belongs to the caller, and closeWindow cannot reach one that is
        // not a window.
        delete root;
        m_failure = QStringLiteral("the root item is not a window");
        return false;
    }
    if (!QTest::qWaitForWindowExposed(window)) {
        m_failure = QStringLiteral("the window was never exposed");
        return false;
    }
    if (m_options.activate) {
        window->requestActivate();
        if (!QTest::qWaitForWindowActive(window)) {
            m_failure = QStringLiteral("the window never became active");
            return false;
        }
    }
    return true;
}

void ScreenHarness::closeWindow()
{
    // Deleting null does nothing, so a test may close the window itself before the destructor does
    // it again.
    delete window;
    window = nullptr;
}

QQuickItem *ScreenHarness::search(const QString &name, QQuickItem *under, bool visibleOnly) const
{
    if (!under)
        under = window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem();
    // Goes level by level, starting with the start item itself, so of several items with the same
    // name the one nearest the start is returned.
    QList<QQuickItem *> queue{under};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName() == name && (!visibleOnly || item->isVisible()))
            return item;
        queue.append(item->childItems());
    }
    return nullptr;
}

QQuickItem *ScreenHarness::find(const QString &name, QQuickItem *under) const
{
    return search(name, under, !m_options.findHidden);
}

QQuickItem *ScreenHarness::shown(const QString &name, QQuickItem *under) const
{
    return search(name, under, true);
}

QQuickItem *ScreenHarness::findDepthFirst(const QString &name, QQuickItem *under) const
{
    // Unlike search, a null start finds nothing, and the walk follows each branch to its end. If
    // the first child holds a "row" deeper down and the second child is itself named "row", this
    // returns the deeper one and search the second child.
    if (!under || !under->isVisible())
        return nullptr;
    if (under->objectName() == name)
        return under;
    const auto children = under->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findDepthFirst(name, child))
            return found;
    }
    return nullptr;
}

QList<QQuickItem *> ScreenHarness::findAll(const QString &name, QQuickItem *under, bool visibleOnly) const
{
    QList<QQuickItem *> found;
    if (!under)
        return found;
    const auto children = under->childItems();
    for (QQuickItem *child : children) {
        // Skipping a hidden child skips everything below it as well. The start item itself is
        // never part of the result.
        if (visibleOnly && !child->isVisible())
            continue;
        if (child->objectName() == name)
            found.append(child);
        found.append(findAll(name, child, visibleOnly));
    }
    return found;
}

bool ScreenHarness::picturesSettled(const QString &name, int timeoutMs) const
{
    // Only pictures still loading hold up the wait: one that failed to load counts as settled, and
    // so does a name that matches nothing, so check separately that the pictures exist.
    return QTest::qWaitFor([&] {
        const auto pictures = findAll(name, window ? window->contentItem() : nullptr);
        return std::none_of(pictures.cbegin(), pictures.cend(),
                            [](QQuickItem *picture) { return picture->property("status").toInt() == 2; }); // Image.Loading
    }, timeoutMs);
}

QQuickItem *ScreenHarness::listRow(const QString &listName, const std::function<bool(QQuickItem *row)> &picks) const
{
    QQuickItem *list = shown(listName);
    QQuickItem *content = list ? list->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!content)
        return nullptr;
    // A ListView makes rows only for the part in and near view, so a row far down is not found
    // until the list is scrolled. Its content item can hold other children too, such as a
    // highlight, which picks has to turn down.
    const auto rows = content->childItems();
    for (QQuickItem *row : rows)
        if (picks(row))
            return row;
    return nullptr;
}

QQuickItem *ScreenHarness::waitFor(const QString &name, int timeoutMs) const
{
    QQuickItem *item = nullptr;
    // The assignment inside the condition keeps the last lookup, so a timeout returns null and
    // leaves it to the caller to fail the test.
    QTRY_LOOP_IMPL((item = shown(name)) != nullptr, timeoutMs, 10);
    return item;
}

QString ScreenHarness::textOf(const QString &name) const
{
    QQuickItem *item = find(name);
    // The marker keeps a missing item apart from one whose text is empty.
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

QObject *ScreenHarness::popupOf(const QString &objectName) const
{
    // A popup is a QObject but not an item, so the searches through child items cannot return it.
    // Its class is private to Qt, hence the check by class name.
    for (QObject *o : window->findChildren<QObject *>(objectName))
        if (o->inherits("QQuickPopup"))
            return o;
    return nullptr;
}

bool ScreenHarness::waitOpened(const QString &objectName, int timeoutMs) const
{
    // Looked up anew at each poll, so the popup may be created after the wait begins. opened turns
    // true only when the enter transition is over.
    return QTest::qWaitFor([&] {
        QObject *popup = popupOf(objectName);
        return popup && popup->property("opened").toBool();
    }, timeoutMs);
}

bool ScreenHarness::overlaysSettled() const
{
    const auto objects = window->findChildren<QObject *>();
    for (QObject *o : objects) {
        // A popup is visible but not yet (or no longer) opened while it moves.
        if (o->inherits("QQuickPopup") && o->property("visible").toBool() != o->property("opened").toBool())
            return false;
    }
    return true;
}

bool ScreenHarness::waitSettled(int timeoutMs) const
{
    return QTest::qWaitFor([this] { return overlaysSettled(); }, timeoutMs);
}

bool ScreenHarness::waitNoOverlay(int timeoutMs) const
{
    // Stricter than waitSettled, which a dialog standing open passes: here no popup may be visible
    // and the bridge may list no open overlay.
    return QTest::qWaitFor([this] {
        const auto objects = window->findChildren<QObject *>();
        for (QObject *o : objects) {
            if (o->inherits("QQuickPopup") && o->property("visible").toBool())
                return false;
        }
        return OverlayBridge::instance()->openIds().isEmpty();
    }, timeoutMs);
}

bool ScreenHarness::waitForFrame(int timeoutMs) const
{
    // Shared, not on this stack: a frame queued before the disconnect still reports after the return.
    const auto drawn = std::make_shared<bool>(false);
    // The signal can come from the render thread; the queued connection sets the flag on the
    // window's own thread, where the wait reads it. Connecting before update() makes sure the
    // requested frame is not missed.
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [drawn] { *drawn = true; },
                                             Qt::QueuedConnection);
    window->update();
    const bool ok = QTest::qWaitFor([drawn] { return *drawn; }, timeoutMs);
    QObject::disconnect(connection);
    return ok;
}

bool ScreenHarness::closeOverlays() const
{
    // Only overlays the bridge lists are closed. A popup opened in another way stays, and makes
    // the wait below run out and answer false.
    for (int id : OverlayBridge::instance()->openIds())
        OverlayBridge::instance()->close(id);
    return waitNoOverlay();
}

namespace {
QPoint centre(QQuickItem *item)
{
    // In window coordinates, as the mouse events need: an unscaled 100×40 item at (20, 10) gives
    // (70, 30).
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}
} // namespace

void ScreenHarness::click(QQuickItem *item)
{
    // QVERIFY leaves only this function: the test is marked as failed, but its caller runs on with
    // the next statement.
    QVERIFY(item);
    QTest::mouseClick(window, Qt::LeftButton, {}, centre(item));
}

void ScreenHarness::longPress(QQuickItem *item)
{
    QVERIFY(item);
    const QPoint at = centre(item);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    // Not a wait for a result: holding the button this long is the gesture itself.
    QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 200);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
}

void ScreenHarness::type(const QString &text)
{
    // The keys go to the window, which passes them to the item with focus, so the field has to be
    // focused first.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

void ScreenHarness::press(const QString &keys)
{
    // "12" clicks key_1 and then key_2. Each key is looked up just before its click, so the pad
    // may change in between.
    for (const QChar c : keys)
        click(shown(QStringLiteral("key_") + c));
}

void ScreenHarness::save(const QString &name)
{
    // Waits first, so that no popup is caught halfway through its transition.
    QVERIFY2(waitSettled(), "a dialog or sheet was still moving");
    const QImage image = window->grabWindow();
    QVERIFY(!image.isNull());
    // The folder is chosen by open; with pictures "home" and name "dark" the file is
    // home-dark.png.
    QVERIFY(image.save(m_outputDir + QLatin1Char('/') + m_options.pictures + QLatin1Char('-') + name + QStringLiteral(".png")));
}
