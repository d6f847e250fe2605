#include "branchMember.h"

#include "jsonReader.h"
#include "lang.h"
#include "resultData.h"
#include "utils.h"

#include <QStringDecoder>
#include <algorithm>

namespace {
QString reversed(const QString &text)
{
    QList<uint> points = text.toUcs4();
    std::reverse(points.begin(), points.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}
} // namespace

void BranchMember::readKey(const QString &key)
{
    username.clear();
    password.clear();
    pin = defaultPin;
    hasPin = false;

    const auto decoded = QByteArray::fromBase64Encoding(key.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || key.isEmpty())
        return;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*decoded);
    if (utf8.hasError())
        return;
    const QStringList parts = text.split(keySeparator);
    if (parts.size() > 0)
        username = reversed(parts.at(0));
    if (parts.size() > 1)
        password = reversed(parts.at(1));
    if (parts.size() > 2)
        pin = parts.at(2);
    hasPin = parts.size() > 3 && parts.at(3) == QLatin1String("1");
}

std::optional<BranchMember> BranchMember::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("BranchMember"));
    BranchMember out;
    out.id = r.text(QStringLiteral("id"));
    out.branchId = r.text(QStringLiteral("branchId"));
    out.memberId = r.text(QStringLiteral("memberId"));
    out.deviceId = r.text(QStringLiteral("deviceId"));
    out.name = r.maybeText(QStringLiteral("name"));
    out.memberType = r.index<BranchMemberType>(QStringLiteral("memberType"));
    out.lang = r.text(QStringLiteral("lang"));
    if (const auto key = r.maybeText(QStringLiteral("key"))) {
        out.readKey(*key);
    } else {
        out.pin = r.text(QStringLiteral("pin"));
        out.hasPin = r.optBool(QStringLiteral("hasPin"));
    }
    if (r.ok() && r.has(QStringLiteral("kiosk"))) {
        QString why;
        if (auto kiosk = Kiosk::fromJson(r.object(QStringLiteral("kiosk")), &why))
            out.kiosk = *kiosk;
        else if (r.ok())
            r.fail(QStringLiteral("kiosk: ") + why);
    }
    if (r.ok() && r.has(QStringLiteral("section"))) {
        QString why;
        if (auto section = Section::fromJson(r.object(QStringLiteral("section")), &why))
            out.section = *section;
        else if (r.ok())
            r.fail(QStringLiteral("section: ") + why);
    }
    out.isNotified = r.optBool(QStringLiteral("isNotified"));
    out.isSaved = !out.id.isEmpty();
    if (!r.report(error))
        return std::nullopt;
    return out;
}

BranchMember BranchMember::onlyType(BranchMemberType type)
{
    BranchMember out;
    out.memberType = type;
    out.lang = QStringLiteral("mn");
    return out;
}

QString BranchMember::deviceTypeName() const
{
    switch (memberType) {
    case BranchMemberType::chef: return Lang::get(QStringLiteral("chef_app"));
    case BranchMemberType::manager: return Lang::get(QStringLiteral("manager_app"));
    case BranchMemberType::kiosk: return Lang::get(QStringLiteral("kiosk_app"));
    case BranchMemberType::waiter: return Lang::get(QStringLiteral("waiter_app"));
    case BranchMemberType::none: break;
    }
    return Lang::get(QStringLiteral("none"));
}

bool BranchMember::isActive() const
{
    return appMode() == Utils::state().appMode();
}

std::optional<QList<BranchMember>> dataToBranchMembers(const MyResult &result, QString *error)
{
    return ResultData::list<BranchMember>(result, &BranchMember::fromJson, error);
}
