#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

class LocalServiceProcess;

// The client of the local service program, which prints receipts and drives bank card
// terminals. It listens on the loopback address (port from the settings) and takes plain HTTP
// requests on "/", each naming its operation by a request header.
class LocalService
{
public:
    // The arguments the program is started with.
    static inline const QStringList startArguments = {QStringLiteral(" start ")};

    // GET "/" with "getVersion: need". A 200 reply whose envelope has status true: its data, as
    // text, becomes the kept version (Utils::state().localServiceVersion()) and is returned. A 200 reply
    // whose envelope has status false: the empty text, nothing kept, no restart. Any other
    // status, an unreadable body, no answer at all or a time-out: a restart is started without
    // waiting for it and the empty text is returned.
    static QCoro::Task<QString> getVersion();
    // The version kept from the last successful answer; empty until then.
    static QString version();

    // Stops the local service program this client started (if any), starts it again and waits
    // a moment for it to open its port.
    static QCoro::Task<> restart();

    // The program's process; the one made from the settings unless a test installed another.
    static LocalServiceProcess &process();
    // Installs a process object (not owned); null goes back to the one from the settings.
    static void setProcess(LocalServiceProcess *process);
    // The program's path: the setting "localServiceProgram", else "service/Vurn.Local.Client"
    // (".exe" on Windows) under the working folder.
    static QString programPath();
};
