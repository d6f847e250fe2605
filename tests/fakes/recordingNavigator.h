#pragma once

#include "navigator.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

// A navigator that records every screen it is asked to open; installs itself while it lives.
class RecordingNavigator final : public Navigator
{
public:
    RecordingNavigator() { Navigator::install(this); }
    ~RecordingNavigator() override { Navigator::install(nullptr); }

    struct Opened {
        QString route;
        QVariantMap arguments;
        Transition transition = Transition::animated;
    };
    QList<Opened> opened;

    using Navigator::open;
    void open(const QString &route, const QVariantMap &arguments, Transition transition) override
    {
        opened.append({route, arguments, transition});
    }
};
