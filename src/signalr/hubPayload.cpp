#include "hubPayload.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace HubPayload {

QString encode(const QJsonValue &value)
{
    // A JSON document holds only objects and arrays: write the value inside an array and
    // take the brackets off again.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(wrapped.mid(1, wrapped.size() - 2).toBase64());
}

std::optional<QJsonValue> decode(const QString &text, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<QJsonValue> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QByteArray encoded = text.toLatin1();
    if (text.isEmpty() || encoded.size() != text.size())
        return fail(QStringLiteral("payload is not Base64"));
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::Base64Encoding
                                                                     | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return fail(QStringLiteral("payload is not Base64"));
    // The parser checks the UTF-8; wrapping lets scalars through, and exactly one value must
    // come out (so that "1,2" or an empty text are refused).
    QJsonParseError parseError;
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
