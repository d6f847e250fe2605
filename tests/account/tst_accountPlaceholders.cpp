#include "lang.h"
#include "testSupport.h"
#include "vurnPlugins.h"

#include <QDir>
#include <QApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// Where the pictures of the pages go: $VURN_TEST_OUTPUT, else a folder in the temporary one.
QString outputDir()
{
    QString dir = qEnvironmentVariable("VURN_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(s("vurn-test-output"));
    QDir().mkpath(dir);
    return dir;
}

// A window holding one page of the account area, built with the given properties the way the
// home shell builds its tabs.
struct PageWindow
{
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
    QQuickItem *page = nullptr;

    QString textOf(const char *name) const
    {
        QObject *item = page ? page->findChild<QObject *>(s(name)) : nullptr;
        return item ? item->property("text").toString() : s("<missing>");
    }
};

PageWindow open(const QString &component, const QString &properties)
{
    PageWindow out;
    out.engine = std::make_unique<QQmlApplicationEngine>();
    out.engine->addImportPath(s("qrc:/"));
    const QString qml = s("import QtQuick\nimport QtQuick.Controls\nimport Vurn.Account\n"
                          "ApplicationWindow {\n  width: 420; height: 640; visible: true\n"
                          "  %1 { objectName: \"page\"; anchors.fill: parent; %2 }\n}\n")
                            .arg(component, properties);
    out.engine->loadData(qml.toUtf8(), QUrl(s("qrc:/test/%1Window.qml").arg(component)));
    if (out.engine->rootObjects().isEmpty())
        return out;
    out.window = qobject_cast<QQuickWindow *>(out.engine->rootObjects().first());
    if (out.window)
        out.page = out.window->findChild<QQuickItem *>(s("page"));
    return out;
}

// Saves a picture of the window and checks that it shows something besides the background.
void saveAndCheckPicture(QQuickWindow *window, const QString &name)
{
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QImage image = window->grabWindow();
    QVERIFY(!image.isNull());
    const QString path = QDir(outputDir()).filePath(name);
    QVERIFY2(image.save(path), qPrintable(path));
    qInfo("picture: %s", qPrintable(path));
    const QRgb background = image.pixel(2, 2);
    int differing = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            differing += image.pixel(x, y) != background ? 1 : 0;
    QVERIFY2(differing > 50, "the picture shows no text");
}
} // namespace

class TestAccountPlaceholders : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void initTestCase() { TestSupport::isolate(); }

    void notificationsTab()
    {
        const PageWindow w = open(s("Notifications"), s("showBackButton: false"));
        QVERIFY(w.window);
        QVERIFY(w.page);
        QCOMPARE(w.page->property("objectName").toString(), s("page"));
        QCOMPARE(w.page->property("showBackButton").toBool(), false);
        QCOMPARE(w.textOf("appBarTitleText"), Lang::get(s("notification")).toUpper());
        // Nobody is signed in: the empty picture alone.
        auto *empty = w.page->findChild<QQuickItem *>(s("notificationsEmpty"));
        QVERIFY(empty && empty->isVisible());
        saveAndCheckPicture(w.window, s("account_notifications.png"));
    }

    void settingsTab()
    {
        const PageWindow w = open(s("Settings"), s("showBackButton: false; branchId: \"\"; text: \"\""));
        QVERIFY(w.window);
        QVERIFY(w.page);
        QCOMPARE(w.page->property("showBackButton").toBool(), false);
        QCOMPARE(w.page->property("branchId").toString(), QString());
        QCOMPARE(w.page->property("text").toString(), QString());
        QCOMPARE(w.textOf("appBarTitleText"), Lang::get(s("user")).toUpper());
        // The language sheet opens from here; the mode switch stands in the app bar.
        auto *languageRow = w.page->findChild<QQuickItem *>(s("languageRow"));
        QVERIFY(languageRow && languageRow->isVisible());
        QCOMPARE(languageRow->property("title").toString(), Lang::get(s("change_language")));
        auto *modeSwitch = w.page->findChild<QQuickItem *>(s("modeSwitch"));
        QVERIFY(modeSwitch && modeSwitch->isVisible());
        // Nobody is signed in: the way to the account screen shows.
        auto *loginRow = w.page->findChild<QQuickItem *>(s("loginRow"));
        QVERIFY(loginRow && loginRow->isVisible());
        QCOMPARE(loginRow->property("title").toString(), Lang::get(s("login")).toUpper());
        saveAndCheckPicture(w.window, s("account_settings.png"));
    }

    // The kiosk opens the settings as a pushed page for its branch.
    void settingsAsAPushedPage()
    {
        const PageWindow w = open(s("Settings"), s("showBackButton: true; branchId: \"b-1\""));
        QVERIFY(w.page);
        QCOMPARE(w.page->property("showBackButton").toBool(), true);
        QCOMPARE(w.page->property("branchId").toString(), s("b-1"));
    }

    void titlesFollowTheLanguage()
    {
        const PageWindow w = open(s("Notifications"), QString());
        QVERIFY(w.page);
        // QML's Lang is the shared object, so a language change reaches the page's bindings.
        QCOMPARE(w.engine->singletonInstance<LangObject *>(qmlTypeId("Vurn.Core", 1, 0, "Lang")), LangObject::instance());
        const QString mongolian = w.textOf("appBarTitleText");
        LangObject::instance()->setLanguage(s("en"));
        QCOMPARE(w.textOf("appBarTitleText"), Lang::get(s("notification")).toUpper());
        QVERIFY(w.textOf("appBarTitleText") != mongolian);
        LangObject::instance()->setLanguage(s("mn"));
        QCOMPARE(w.textOf("appBarTitleText"), mongolian);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickStyle::setStyle(s("Material"));
    QApplication app(argc, argv);
    TestAccountPlaceholders test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accountPlaceholders.moc"
