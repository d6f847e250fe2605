/*
 * Writes the chosen business kind as a JSON object.
 */
#include "bussinessType.h"

QJsonObject BussinessType::toMap() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}
