#pragma once

#include "overlayBridge.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// Stands in for the window's overlay host: a sheet whose kind has a script is handed to it with
// its overlay id and its model, and closes when the script (or later code) answers; every other
// overlay (the loading overlay) closes at once with no answer.
class SheetScript : public QObject
{
public:
    using Script = std::function<void(int id, QObject *model)>;
    QHash<QString, Script> scripts;
    QStringList opened;
    // The properties each overlay opened with, in order.
    QList<QVariantMap> properties;

    SheetScript()
    {
        auto *bridge = OverlayBridge::instance();
        connect(bridge, &OverlayBridge::openRequested, this, [this](int id, const QString &kind, const QVariantMap &p) {
            opened << kind;
            properties << p;
            QObject *model = p.value(QStringLiteral("sheetModel")).value<QObject *>();
            if (scripts.contains(kind)) {
                const Script script = scripts.value(kind);
                QMetaObject::invokeMethod(this, [script, id, model] { script(id, model); }, Qt::QueuedConnection);
                return;
            }
            answer(id, QString());
        });
    }

    static void answer(int id, const QString &word)
    {
        auto *bridge = OverlayBridge::instance();
        QMetaObject::invokeMethod(bridge, [bridge, id, word] { bridge->answer(id, word); }, Qt::QueuedConnection);
    }

    // Closes the sheet with what its model finishes with (the signal `finished(QString)`).
    template <typename Model>
    static void answerWhenFinished(int id, Model *model)
    {
        QObject::connect(model, &Model::finished, model, [id](const QString &word) { answer(id, word); });
    }
};
