/*
 * Maps a dialog kind to the address of the QML file that draws it, with a kind outside the table
 * taken as an address already.
 */
#include "overlayKinds.h"

#include "overlayBridge.h"

#include <QHash>

QString OverlayKinds::source(const QString &kind)
{
    using Kind = OverlayBridge::Kind;
    // The keys come from kindName(), the same function openKind() uses, so the two cannot drift
    // apart.
    static const QHash<QString, QString> files{
        {OverlayBridge::kindName(Kind::Info), QStringLiteral("InfoDialog")},
        {OverlayBridge::kindName(Kind::YesNo), QStringLiteral("YesNoDialog")},
        {OverlayBridge::kindName(Kind::Loading), QStringLiteral("LoadingDialog")},
        {OverlayBridge::kindName(Kind::LoadingDtb), QStringLiteral("LoadingDialogDtb")},
        {OverlayBridge::kindName(Kind::Number), QStringLiteral("NumberDialog")},
        {OverlayBridge::kindName(Kind::Conus), QStringLiteral("ConusNumberDialog")},
        {OverlayBridge::kindName(Kind::Pin), QStringLiteral("PinDialog")},
        {OverlayBridge::kindName(Kind::LanguageSheet), QStringLiteral("LanguageSheet")},
        {OverlayBridge::kindName(Kind::MasterSheet), QStringLiteral("MasterSheet")},
        {OverlayBridge::kindName(Kind::Update), QStringLiteral("UpdateDialog")},
    };
    const auto file = files.constFind(kind);
    // "pin" gives qrc:/Vurn/Ui/qml/PinDialog.qml, while a full qrc address passed to open() comes
    // back unchanged.
    return file == files.cend() ? kind : QStringLiteral("qrc:/Vurn/Ui/qml/%1.qml").arg(*file);
}
