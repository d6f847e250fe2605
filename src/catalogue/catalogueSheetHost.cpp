/*
 * Shows a sheet through the overlay bridge and waits for its answer, while the model stays owned
 * by the C++ caller.
 */
#include "catalogueSheetHost.h"

#include "overlayBridge.h"

#include <QQmlEngine>
#include <QVariantMap>

namespace CatalogueSheetHost {

QCoro::Task<QString> ask(QString sheet, QObject *model)
{
    // Without this the QML engine could take over a parentless model and delete it while the
    // caller's pointer still holds it.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    const QVariantMap properties{{QStringLiteral("sheetModel"), QVariant::fromValue<QObject *>(model)}};
    auto asking = OverlayBridge::instance()->ask(sheet, properties, true);
    co_return co_await std::move(asking);
}

} // namespace CatalogueSheetHost
