// Feeds arbitrary text to the text-to-number, duration and inline mark-up readers.
#include "extensions.h"
#include "fuzzSupport.h"
#include "smallUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzInitialise();
    // Input that is not valid UTF-8 still gives a QString, with the bad bytes replaced, so the
    // readers below get text for any bytes. Their results are discarded: the run looks for crashes
    // and checker reports, not for wrong answers.
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    (void)ExtendedString::toDouble(text);
    (void)ExtendedString::toInt(text);
    (void)ExtendedString::toMoney(text);
    (void)ExtendedString::toDurationHHmm(text);
    (void)ExtendedString::parseBool(text);
    (void)ExtendedString::toCapitalize(text);
    (void)RichText::fromRuns(ExtendedString::toInlineSpan(text));
    (void)Utils::parseDuration(text);
    (void)HexColor::fromHex(text);
    (void)Utils::validatePhone(text);
    (void)Utils::validatePassword(text);
    return 0;
}
