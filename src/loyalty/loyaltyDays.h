#pragma once

#include <QObject>
#include <QVariantList>
#include <qqmlintegration.h>

// The weekdays of the discount form for QML: {bit, label, shortName}, Monday first.
class LoyaltyDays : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList days READ days CONSTANT)

public:
    using QObject::QObject;
    static QVariantList days();
};
