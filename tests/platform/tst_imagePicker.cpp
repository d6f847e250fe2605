#include "imagePicker.h"
#include "testSupport.h"

#include <QBuffer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

// The window's file dialog answers the desktop's image picker.
class TestImagePicker : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void hostOpensTheDialogAndAnswers()
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.loadData(R"(
            import QtQuick
            import QtQuick.Window
            import Vurn.Platform
            Window {
                width: 800; height: 600; visible: true
                ImagePickerHost { anchors.fill: parent; title: "pick" }
            }
        )");
        QCOMPARE(engine.rootObjects().size(), 1);
        ImagePickRequest *request = ImagePickRequest::instance();
        QVERIFY(request->hosted());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QObject *dialog = window->findChild<QObject *>(QStringLiteral("imagePickerDialog"));
        QVERIFY(dialog);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("photo.png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(file));

        // The dialog opens; choosing a file answers the pick with it.
        bool sawOpen = false;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(dialog->property("visible").toBool(), 5000);
            sawOpen = true;
            // The user opens the folder and chooses the file in the dialog's own window.
            QObject *impl = nullptr;
            for (QObject *o : window->findChildren<QObject *>()) {
                if (o->inherits("QQuickFileDialogImpl"))
                    impl = o;
            }
            QVERIFY(impl);
            impl->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
            impl->setProperty("selectedFile", QUrl::fromLocalFile(file));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        auto picked = await(request->pickImage(ImageSource::gallery), 10000);
        QVERIFY(sawOpen);
        QVERIFY(picked);
        QCOMPARE(picked->value_or(QString()), file);

        // Closing the dialog answers nothing.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(dialog->property("visible").toBool(), 5000);
            QMetaObject::invokeMethod(dialog, "reject");
        });
        picked = await(request->pickImage(ImageSource::camera), 10000);
        QVERIFY(picked);
        QVERIFY(!*picked);

        // The host goes with its window.
        qDeleteAll(engine.rootObjects());
        QTRY_VERIFY(!request->hosted());
    }
};

QTEST_MAIN(TestImagePicker)
#include "tst_imagePicker.moc"
