// Feeds arbitrary text to the hub payload decoder (Base64 of UTF-8 JSON).
#include "fuzzSupport.h"
#include "hubPayload.h"

#include <QJsonValue>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzInitialise();
    const QByteArray bytes = fuzzBytes(data, size);
    QString error;
    if (auto value = HubPayload::decode(QString::fromUtf8(bytes), &error))
        (void)HubPayload::encode(*value);
    (void)HubPayload::decode(QJsonValue(QString::fromLatin1(bytes)), &error);
    return 0;
}
