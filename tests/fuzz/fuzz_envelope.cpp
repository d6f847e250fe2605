// Feeds arbitrary bytes as a reply body to the envelope reader and the page reader.
#include "fuzzSupport.h"
#include "myResult.h"
#include "paging.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzInitialise();
    const QJsonDocument doc = QJsonDocument::fromJson(fuzzBytes(data, size));
    if (!doc.isObject())
        return 0;
    const MyResult result = MyResult::fromJson(doc.object());
    (void)result.messageWS();
    if (result.data.isObject()) {
        if (auto paging = Paging::fromJson(result.data.toObject()))
            (void)paging->pages();
    }
    return 0;
}
