#pragma once

#include "myResult.h"
#include "peerResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The result of a taxpayer look-up by register number.
struct EbarimtRegiserCheck
{
    Q_GADGET
    Q_PROPERTY(bool found MEMBER found)
    Q_PROPERTY(bool vatpayer MEMBER vatpayer)
    Q_PROPERTY(bool citypayer MEMBER citypayer)
    Q_PROPERTY(QString name MEMBER name)

public:
    bool found = false;
    bool vatpayer = false;
    bool citypayer = false;
    QString name;

    // "found", "vatpayer", "citypayer" (booleans) and "name" (text), all required.
    static std::optional<EbarimtRegiserCheck> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "merchant/info" with "regno=" and the register number: the look-up's result (not
    // found, without data), or the failure.
    static QCoro::Task<Result<EbarimtRegiserCheck>> request(QString regno);
};

// A reply's data as a look-up result; without data: not found, no VAT, no city tax, no name.
std::optional<EbarimtRegiserCheck> dataToMerchantInfo(const MyResult &result, QString *error = nullptr);
