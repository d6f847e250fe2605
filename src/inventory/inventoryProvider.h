#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The inventory screens' shared state: the branches of the inventory service and the signed-in
// inventory account. It starts with no branches and nobody signed in; the inventory screens
// fill it. One shared, change-notifying object lives for the whole process.
class InventoryProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList branches READ branches NOTIFY changed)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY changed)

public:
    // No default argument: QML must take the shared instance through create().
    explicit InventoryProvider(QObject *parent);
    static InventoryProvider *instance();
    static InventoryProvider *create(QQmlEngine *, QJSEngine *);

    QVariantList branches() const { return m_branches; }
    bool isSignedIn() const { return !m_accountId.isEmpty(); }

signals:
    void changed();

private:
    QVariantList m_branches;
    QString m_accountId;
};
