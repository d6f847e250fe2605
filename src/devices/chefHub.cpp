#include "chefHub.h"

#include <QQmlEngine>

ChefHub::ChefHub(QObject *parent)
    : QObject(parent)
    , m_orderModel(GadgetListModel::of<ChefOrder>(this))
{
}

ChefHub *ChefHub::instance()
{
    static ChefHub *hub = new ChefHub;
    return hub;
}

ChefHub *ChefHub::create(QQmlEngine *, QJSEngine *)
{
    ChefHub *hub = instance();
    QQmlEngine::setObjectOwnership(hub, QQmlEngine::CppOwnership);
    return hub;
}
