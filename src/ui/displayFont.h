#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The rounded display font of the large headlines (the creation messages): Comfortaa Bold,
// compiled into the program from the system's copy at build time (":/fonts/"). Registered on
// first use; when the program was built without it the family is the theme's.
class DisplayFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)

public:
    using QObject::QObject;
    static DisplayFont *create(QQmlEngine *, QJSEngine *);

    static inline const QString resource = QStringLiteral(":/fonts/Comfortaa-Bold.ttf");

    // The family registered from the bundled file, or the theme's family without it.
    static QString family();
    // Whether the bundled file was found and registered.
    static bool bundled();
};
