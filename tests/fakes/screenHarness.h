#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;
namespace DemoMembers {
struct Account;
}

// How one windowed test wants its window driven.
struct ScreenOptions {
    // Pictures are saved as "<pictures>-<name>.png" in $VURN_TEST_OUTPUT (or a temporary folder).
    QString pictures;
    // Whether find() also answers items that are not visible (shown() never does).
    bool findHidden = false;
    // Whether the dialogs of the program open on the window's overlay host.
    bool overlayDialogs = true;
    // Whether the window must also become the active one (keyboard tests need it).
    bool activate = true;
};

// The window of a windowed test and the ways a test drives it: a test class derives from QObject
// and from this, opens its window in initTestCase, and uses the helpers as its own.
class ScreenHarness
{
public:
    explicit ScreenHarness(ScreenOptions options);
    virtual ~ScreenHarness();
    ScreenHarness(const ScreenHarness &) = delete;
    ScreenHarness &operator=(const ScreenHarness &) = delete;

    // The usual test window of the kit (id "window", Material in the theme's colours, 'Vurn.Ui'
    // and the further import lines imported) with the given items in it, followed by the overlay
    // host.
    static QByteArray kitWindow(int width, int height, const char *items, const char *imports = "");

    // A kit window whose page is a StackView "stack" over all of it.
    struct StackWindow {
        int width = 600;
        int height = 900;
        // Further import lines (the area's modules).
        const char *imports = "";
        // The window's own properties, functions and components, before the stack.
        const char *items = "";
        // The stack's first page; none when empty.
        const char *initialItem = "";
        // Whether the overlay host follows the stack (each dialog belongs to the page it opened on).
        bool overlayFollowsStack = true;
    };
    // That window, with show(page, properties): every page replaced by the page (a component or an
    // address) made with the properties, without transitions; it answers the new page.
    static QByteArray stackWindow(const StackWindow &shape);

    // Texts of an area that wait to be merged into the tables (assets/i18n-pending/<area>.json),
    // added so that pictures show words; keys the tables already have are kept.
    static void addPendingTexts(const QString &area);

    // Signs a demo account in as the sign-in screen does: the password grant, then the member
    // record read from the service into the shared state. False when a step fails.
    static bool signIn(const DemoMembers::Account &account);

protected:
    // Builds the window from QML (loaded as qrc:/<name>/Window.qml) and waits until it is exposed
    // (and active when asked). False, with failure() saying why, when it cannot.
    bool open(const QByteArray &qml, const QString &name);
    QString failure() const { return m_failure; }
    // Deletes the window.
    void closeWindow();

    // The first item by that name, breadth first, under another or anywhere in the window
    // (popups included); visible ones only unless the options say otherwise.
    QQuickItem *find(const QString &name, QQuickItem *under = nullptr) const;
    // The same, visible ones only.
    QQuickItem *shown(const QString &name, QQuickItem *under = nullptr) const;
    // The first visible item by that name in drawing order (depth first; hidden branches skipped).
    QQuickItem *findDepthFirst(const QString &name, QQuickItem *under) const;
    // Every item by that name drawn under the item (its visual children at any depth), in
    // drawing order; with visibleOnly, hidden ones and what lies under them are skipped.
    QList<QQuickItem *> findAll(const QString &name, QQuickItem *under, bool visibleOnly = false) const;
    // The row of a list view (by its name) that the test picks, among its made rows.
    QQuickItem *listRow(const QString &listName, const std::function<bool(QQuickItem *row)> &picks) const;
    // Waits until no picture by that name in the window is still loading; false when one still
    // was in time.
    bool picturesSettled(const QString &name = QStringLiteral("productPicture"), int timeoutMs = 10000) const;
    // Waits until a visible item by that name shows; null when it did not in time.
    QQuickItem *waitFor(const QString &name, int timeoutMs = 3000) const;
    // The page on top of the window's stack (the visible item "stack"), or null.
    QQuickItem *page() const;
    // The "text" property of the item by that name, or "<missing>".
    QString textOf(const QString &name) const;

    // The popup (OverlayPopup) that a dialog's item by that name sits in.
    QObject *popupOf(const QString &objectName) const;
    // Waits until the popup of that name has risen into place.
    bool waitOpened(const QString &objectName, int timeoutMs = 3000) const;
    // Whether no dialog or sheet is on its way in or out: each popup of the window is either
    // fully open or gone.
    bool overlaysSettled() const;
    // Waits until overlaysSettled(); false when they did not settle in time.
    bool waitSettled(int timeoutMs = 3000) const;
    // Waits until no dialog or sheet is open or leaving; false when one stayed.
    bool waitNoOverlay(int timeoutMs = 3000) const;
    // Asks the window for a new frame and waits until it has been drawn: afterwards the window
    // shows every change made before the call. False when no frame came in time.
    bool waitForFrame(int timeoutMs = 3000) const;
    // Closes every open dialog and sheet and waits until they have gone; false when one stayed.
    bool closeOverlays() const;

    // Clicks the item's centre. Handlers of the click run before it returns; what follows later
    // (a sheet rising) is for the test to wait for.
    void click(QQuickItem *item);
    void longPress(QQuickItem *item);
    // Types the text on the keyboard, character by character.
    void type(const QString &text);
    // Taps the on-screen keys ("key_<character>") of the text, one by one.
    void press(const QString &keys);
    // Saves the window once its dialogs and sheets have settled.
    void save(const QString &name);

    QQuickWindow *window = nullptr;

private:
    QQuickItem *search(const QString &name, QQuickItem *under, bool visibleOnly) const;

    ScreenOptions m_options;
    QString m_outputDir;
    QString m_failure;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
