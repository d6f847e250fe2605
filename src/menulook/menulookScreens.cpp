/*
 * Turns a route name into the address of its QML page by looking it up in a table of file names,
 * which is built on the first call and kept for later ones.
 */
#include "menulookScreens.h"

#include <QHash>

namespace MenulookScreens {

QUrl forRoute(const QString &route)
{
    static const QHash<QString, QString> files = {
        {Route::productSketches, QStringLiteral("ProductSketches.qml")},
        {Route::categorySketches, QStringLiteral("CategorySketches.qml")},
        {Route::colours, QStringLiteral("MenuColorSettings.qml")},
        {Route::paddings, QStringLiteral("MenuPaddingSettings.qml")},
        {Route::radii, QStringLiteral("MenuRadiusSettings.qml")},
        {Route::colourPicker, QStringLiteral("MenuColorPicker.qml")},
        {Route::sketchView, QStringLiteral("SketchViewDialog.qml")},
        {Route::settings, QStringLiteral("MenuSettings.qml")},
        {Route::productOrder, QStringLiteral("MenuSortSettings.qml")},
    };
    const auto file = files.constFind(route);
    // An unknown route gives an empty QUrl rather than the bare folder address.
    if (file == files.cend())
        return {};
    return QUrl(QStringLiteral("qrc:/Vurn/Menulook/qml/") + *file);
}

} // namespace MenulookScreens
