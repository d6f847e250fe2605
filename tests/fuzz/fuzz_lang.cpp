// Feeds arbitrary bytes to the translation table reader and to the dynamic text lookup.
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzInitialise();
    (void)Lang::parseTable(fuzzBytes(data, size));
    const auto [key, value] = fuzzTwoTexts(data, size);
    (void)Lang::getDynamic(key, value);
    (void)Lang::getDynamic(QStringLiteral("any_seconds_ago"), value);
    return 0;
}
