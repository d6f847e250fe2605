#pragma once

#include "fakeDrive.h"
#include "fakeGoogleAuth.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// The demo's Google Drive: a fake Drive with the restaurant's picture folder ("demo-gallery-
// folder", the "drive" entry of the demo's version list) holding folders of dishes, drinks and
// desserts with drawn photographs (PNG and JPEG), and a fake authorisation server that approves
// every sign-in of the demo's client id. Both listen on their own ports of 127.0.0.1:
//   VURN_DEMO_DRIVE_PORT        the Drive API and content addresses (default 47895)
//   VURN_DEMO_GOOGLE_AUTH_PORT  the authorisation and token addresses (default 47896)
// A default port that is taken gives way to a free one.
namespace DemoDrive {
inline constexpr quint16 defaultDrivePort = 47895;
inline constexpr quint16 defaultAuthPort = 47896;
inline const QString rootFolderId = QStringLiteral("demo-gallery-folder");

// Fills a fake Drive with the demo folders and pictures under rootFolderId.
void fill(FakeDrive &drive);
// A drawn dish on a table: a plate with food of the given colours, as PNG or JPEG bytes.
QByteArray dish(int seed, const char *format = "PNG", int width = 480, int height = 360);

// Starts both peers (owned by `owner`); false with the reason when one cannot listen.
bool start(QObject *owner, QString *error);
// The settings that point the program at them, "NAME=value" each (empty before start).
QStringList environment();
} // namespace DemoDrive
