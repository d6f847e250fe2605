/*
 * Reads a wallet movement from JSON, names its type and requests the movement history.
 */
#include "walletModel.h"

#include "jsonReader.h"
#include "recordTime.h"
#include "request.h"

std::optional<WalletModel> WalletModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("WalletModel"));
    WalletModel w;
    w.id = r.text(QStringLiteral("id"));
    w.masterId = r.text(QStringLiteral("masterId"));
    w.masterName = r.text(QStringLiteral("masterName"));
    r.maybeText(QStringLiteral("promoCode"));
    w.amount = r.real(QStringLiteral("amount"));
    w.att = r.integer(QStringLiteral("att"));
    // The number is an index into WalletType, so reordering the enumerators would change what
    // received records mean.
    w.type = r.index<WalletType>(QStringLiteral("type"));
    w.date = RecordTime::readDateTime(r, QStringLiteral("date"));
    if (!r.report(error))
        return std::nullopt;
    return w;
}

QString WalletModel::typeKey() const
{
    // The key is the enumerator's own name, so renaming an enumerator changes the key.
    return enumName(type);
}

QCoro::Task<MyResult> WalletModel::request()
{
    return Utils::request(myUrl(QStringLiteral("member/wallet/history")));
}
