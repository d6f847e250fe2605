#include "invoices.h"

#include "jsonReader.h"
#include "resultData.h"

std::optional<Qpay> Qpay::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Qpay"));
    Qpay out;
    out.id = r.text(QStringLiteral("id"));
    r.text(QStringLiteral("date"));
    out.qrText = r.text(QStringLiteral("qr_text"));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<SocialPay> SocialPay::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("SocialPay"));
    SocialPay out;
    out.id = r.text(QStringLiteral("id"));
    r.text(QStringLiteral("date"));
    out.socialDeeplink = r.text(QStringLiteral("socialDeeplink"));
    out.qrLink = r.optText(QStringLiteral("qrLink"));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<DigipayInvoice> DigipayInvoice::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("DigipayInvoice"));
    DigipayInvoice out;
    out.id = r.text(QStringLiteral("id"));
    r.text(QStringLiteral("date"));
    out.status = r.text(QStringLiteral("status"));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<TokiInvoice> TokiInvoice::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("TokiInvoice"));
    TokiInvoice out;
    out.id = r.text(QStringLiteral("id"));
    r.text(QStringLiteral("date"));
    out.qrText = r.optText(QStringLiteral("qrText"));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<HipayInvoice> HipayInvoice::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("HipayInvoice"));
    HipayInvoice out;
    out.id = r.text(QStringLiteral("id"));
    r.text(QStringLiteral("date"));
    out.qrData = r.optText(QStringLiteral("qrData"));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<Qpay> dataToQpay(const MyResult &result, QString *error)
{
    return ResultData::one(result, Qpay{}, &Qpay::fromJson, error);
}

std::optional<SocialPay> dataToSocialPay(const MyResult &result, QString *error)
{
    return ResultData::one(result, SocialPay{}, &SocialPay::fromJson, error);
}

std::optional<DigipayInvoice> dataToDigiPayInvoice(const MyResult &result, QString *error)
{
    return ResultData::one(result, DigipayInvoice{}, &DigipayInvoice::fromJson, error);
}

std::optional<TokiInvoice> dataToTokiInvoice(const MyResult &result, QString *error)
{
    return ResultData::one(result, TokiInvoice{}, &TokiInvoice::fromJson, error);
}

std::optional<HipayInvoice> dataToHipayInvoice(const MyResult &result, QString *error)
{
    return ResultData::one(result, HipayInvoice{}, &HipayInvoice::fromJson, error);
}
