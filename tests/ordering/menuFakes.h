#pragma once

#include "menuSeams.h"
#include "overlayBridge.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

// The menu's seams as tests drive them.

// The device with the role the test gives it; counts its calls.
class FakeMenuDevice final : public MenuDevice
{
public:
    FakeMenuDevice() { MenuDevice::install(this); }
    ~FakeMenuDevice() override { MenuDevice::install(nullptr); }

    MenuRole role;
    int roles = 1;
    bool cashDesk = false;
    bool vertical = false;
    std::optional<bool> search = false;
    int openings = 0;
    int roleSheets = 0;

    MenuRole currentRole() const override { return role; }
    int roleCount() const override { return roles; }
    bool firstRoleIsCashDesk() const override { return cashDesk; }
    bool isVertical() const override { return vertical; }
    QCoro::Task<> openKiosk() override
    {
        ++openings;
        co_return;
    }
    QCoro::Task<std::optional<bool>> useSearch(QString deviceId) override
    {
        Q_UNUSED(deviceId)
        co_return search;
    }
    QCoro::Task<> roleSheet() override
    {
        ++roleSheets;
        co_return;
    }
};

// Stands in for the window's overlay host: records the dialogs that open and leaves them open
// until the test answers or something closes them.
class FakeOverlayHost final : public QObject
{
public:
    FakeOverlayHost()
    {
        OverlayBridge *bridge = OverlayBridge::instance();
        connect(bridge, &OverlayBridge::openRequested, this,
                [this](int id, const QString &kind, const QVariantMap &properties, bool) { opened.append({id, kind, properties}); });
        connect(bridge, &OverlayBridge::closeRequested, this, [](int id) { OverlayBridge::instance()->answer(id, QString()); });
    }

    struct Dialog {
        int id;
        QString kind;
        QVariantMap properties;
    };
    QList<Dialog> opened;

    // The dialogs of the kind that are still open.
    int openCount(OverlayBridge::Kind kind) const
    {
        int count = 0;
        for (const Dialog &d : opened)
            count += d.kind == OverlayBridge::kindName(kind) && OverlayBridge::instance()->isOpen(d.id) ? 1 : 0;
        return count;
    }
    int count(OverlayBridge::Kind kind) const
    {
        int n = 0;
        for (const Dialog &d : opened)
            n += d.kind == OverlayBridge::kindName(kind) ? 1 : 0;
        return n;
    }
    // Answers the last open dialog of the kind.
    bool answerLast(OverlayBridge::Kind kind, const QString &answer)
    {
        for (qsizetype i = opened.size() - 1; i >= 0; --i) {
            if (opened.at(i).kind == OverlayBridge::kindName(kind) && OverlayBridge::instance()->isOpen(opened.at(i).id)) {
                OverlayBridge::instance()->answer(opened.at(i).id, answer);
                return true;
            }
        }
        return false;
    }
};
