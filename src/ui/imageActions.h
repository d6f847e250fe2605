#pragma once

#include "imagePicker.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// What the image action sheet hands back: a picture source for the image picker, or the
// words "drive" (choose from the cloud drive's gallery) and "delete" (remove the picture).
enum class ImageAction { camera, gallery, drive, remove };

// The actions of the image action sheet, in order, with the answer each one closes it with.
class ImageActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static inline const QString cameraAnswer = QStringLiteral("camera");
    static inline const QString galleryAnswer = QStringLiteral("gallery");
    static inline const QString driveAnswer = QStringLiteral("drive");
    static inline const QString deleteAnswer = QStringLiteral("delete");

    // {title, icon (asset name), answer}: take a picture, choose one, choose from the drive
    // (left out without withDrive), delete the picture.
    Q_INVOKABLE static QVariantList actions(bool withDrive = true);
    // The sheet's answer as an action; none for "" (dismissed) or any other text.
    static std::optional<ImageAction> fromAnswer(const QString &answer);
    // The image picker's source of an action; none for "drive" and "delete".
    static std::optional<ImageSource> sourceOf(ImageAction action);
};

// Shows the image action sheet over the window: the action tapped, or none when it is dismissed.
// Without withDrive the sheet offers no drive gallery.
QCoro::Task<std::optional<ImageAction>> showImageActionSheet(bool withDrive = true);
