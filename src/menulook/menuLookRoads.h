#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The branch sheets the appearance hub opens: the product order form (a branch opens its product
// order, no create button) and the menu preview form (a branch opens its menu as a pickup order
// would see it, with the create button).
class MenuLookRoads : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void openProductOrderBranches(const QString &masterId);
    Q_INVOKABLE static void openMenuPreviewBranches(const QString &masterId);
};
