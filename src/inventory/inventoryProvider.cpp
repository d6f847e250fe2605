#include "inventoryProvider.h"

#include <QQmlEngine>

InventoryProvider::InventoryProvider(QObject *parent)
    : QObject(parent)
{
}

InventoryProvider *InventoryProvider::instance()
{
    static InventoryProvider *provider = [] {
        auto *p = new InventoryProvider(nullptr);
        QQmlEngine::setObjectOwnership(p, QQmlEngine::CppOwnership);
        return p;
    }();
    return provider;
}

InventoryProvider *InventoryProvider::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}
