/*
 * Builds the rows of the image action sheet and translates the text it closes with into an action.
 * The same answer constants are written into the rows and compared on return, which ties both
 * directions together. A caller awaits the sheet, gets an action or nothing, and can then ask for
 * the matching picker source.
 */
#include "imageActions.h"

#include "lang.h"
#include "overlayBridge.h"

#include <QVariantMap>

namespace {
QVariantMap action(const QString &title, const QString &icon, const QString &answer)
{
    QVariantMap row;
    row.insert(QStringLiteral("title"), title);
    row.insert(QStringLiteral("icon"), icon);
    row.insert(QStringLiteral("answer"), answer);
    return row;
}
} // namespace

QVariantList ImageActions::actions(bool withDrive)
{
    QVariantList out{action(Lang::get(QStringLiteral("take_picture")), QStringLiteral("camera"), cameraAnswer),
                     action(Lang::get(QStringLiteral("choose_picture")), QStringLiteral("gallery"), galleryAnswer)};
    // Inserted before the delete row, so delete stays last with or without the drive.
    if (withDrive)
        out.append(action(QStringLiteral("Drive сонгох"), QStringLiteral("folder"), driveAnswer));
    out.append(action(QStringLiteral("Зураг устгах"), QStringLiteral("trash"), deleteAnswer));
    return out;
}

std::optional<ImageAction> ImageActions::fromAnswer(const QString &answer)
{
    // The comparison is exact and case-sensitive: "camera" matches, "Camera" gives none.
    if (answer == cameraAnswer)
        return ImageAction::camera;
    if (answer == galleryAnswer)
        return ImageAction::gallery;
    if (answer == driveAnswer)
        return ImageAction::drive;
    if (answer == deleteAnswer)
        return ImageAction::remove;
    return std::nullopt;
}

std::optional<ImageSource> ImageActions::sourceOf(ImageAction action)
{
    switch (action) {
    case ImageAction::camera:
        return ImageSource::camera;
    case ImageAction::gallery:
        return ImageSource::gallery;
    case ImageAction::drive:
    // Neither action has a picker source, so both leave the switch and reach the empty result
    // below.
    case ImageAction::remove:
        break;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<ImageAction>> showImageActionSheet(bool withDrive)
{
    const QString kind = QStringLiteral("qrc:/Vurn/Ui/qml/ImageActionSheet.qml");
    const QVariantMap properties{{QStringLiteral("withDrive"), withDrive}};
    const QString answer = co_await OverlayBridge::instance()->ask(kind, properties, true);
    const std::optional<ImageAction> chosen = ImageActions::fromAnswer(answer);
    co_return chosen;
}
