#include "hubPayload.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace HubPayload {

QString encode(const QJsonValue &value)
{
    // A JSON document holds only objects and arrays: write the value inside an array and
    // take the brackets off again.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(wrapped.mid(1, wrapped.size() - 2).toBase64());
}

namespace {

// The value of a character of the standard Base64 alphabet, -1 for any other.
int base64Value(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

// Decodes standard Base64 straight from the text into the one buffer that keeps the bytes (a
// busy kitchen's push is several MiB: no Latin-1 copy of the text, no second buffer). Padding
// may be left out; any other character, or padding anywhere but at the end, fails.
std::optional<QByteArray> fromBase64(QStringView text)
{
    qsizetype length = text.size();
    qsizetype padding = 0;
    while (length > 0 && padding < 2 && text.at(length - 1) == u'=') {
        --length;
        ++padding;
    }
    if (length == 0 || length % 4 == 1 || (padding > 0 && text.size() % 4 != 0))
        return std::nullopt;
    QByteArray out;
    out.resize(length / 4 * 3 + (length % 4 == 0 ? 0 : length % 4 - 1));
    char *write = out.data();
    quint32 bits = 0;
    int held = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const int value = base64Value(text.at(i).unicode());
        if (value < 0)
            return std::nullopt;
        bits = (bits << 6) | quint32(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            *write++ = char((bits >> held) & 0xFF);
        }
    }
    return out;
}

} // namespace

std::optional<QJsonValue> decode(const QString &text, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<QJsonValue> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    std::optional<QByteArray> decoded = fromBase64(text);
    if (!decoded)
        return fail(QStringLiteral("payload is not Base64"));
    // The parser checks the UTF-8, and exactly one value must come out (so that "1,2" or an
    // empty text are refused). A list or an object, which every push carries, is read as it
    // stands; a bare scalar (a few bytes) is read inside a list.
    qsizetype first = 0;
    while (first < decoded->size() && QChar::isSpace(uchar(decoded->at(first))))
        ++first;
    const bool container = first < decoded->size() && (decoded->at(first) == '[' || decoded->at(first) == '{');
    QJsonParseError parseError;
    if (container) {
        const QJsonDocument doc = QJsonDocument::fromJson(*decoded, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            return fail(QStringLiteral("payload is not JSON: %1").arg(parseError.errorString()));
        if (doc.isArray())
            return QJsonValue(doc.array());
        return QJsonValue(doc.object());
    }
    const QJsonDocument doc = QJsonDocument::fromJson("[" + *decoded + "]", &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return fail(QStringLiteral("payload is not JSON: %1").arg(parseError.errorString()));
    return doc.array().at(0);
}

std::optional<QJsonValue> decode(const QJsonValue &argument, QString *error)
{
    if (!argument.isString()) {
        if (error)
            *error = QStringLiteral("payload is not text");
        return std::nullopt;
    }
    return decode(argument.toString(), error);
}

} // namespace HubPayload
