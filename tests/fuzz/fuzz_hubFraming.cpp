// Feeds arbitrary text to the hub message framing as if the WebSocket had delivered it: the
// handshake response, then records ended by 0x1E (invocations, completions, pings, closings,
// anything). Zero bytes split the input into separate WebSocket messages, so several records
// arrive at once, and messages that do not end a record end the connection.
#include "fuzzSupport.h"
#include "hubConnection.h"
#include "hubPayload.h"

#include <QJsonArray>
#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzInitialise();
    HubConnection hub(QUrl(QStringLiteral("http://127.0.0.1:1/hubs/fuzz")));
    int calls = 0;
    auto handler = [&calls](const QJsonArray &arguments) {
        ++calls;
        for (const QJsonValue &argument : arguments)
            (void)HubPayload::decode(argument);
    };
    hub.on(QStringLiteral("ReceiveMessage"), handler);
    hub.on(QStringLiteral("a"), handler);
    for (const QByteArray &message : fuzzBytes(data, size).split('\0'))
        hub.receiveText(QString::fromUtf8(message));
    return 0;
}
