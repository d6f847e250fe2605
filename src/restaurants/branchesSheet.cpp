#include "branchesSheet.h"

#include "clock.h"
#include "lang.h"
#include "overlayBridge.h"
#include "recordTime.h"
#include "textFormat.h"

#include <QVariantMap>

namespace BranchesSheet {

QString timesOf(const Branch &branch)
{
    const QString openText = TextFormat::durationHHmm(branch.openHour);
    const QString closeText = TextFormat::durationHHmm(branch.closedHour);
    if (openText == closeText)
        return Lang::get(QStringLiteral("open"));
    const bool open = RecordTime::isOpenBetween(branch.openHour, branch.closedHour, Clock::now().time());
    return Lang::get(open ? QStringLiteral("open") : QStringLiteral("closed")) + QStringLiteral(" | ") + openText
        + QLatin1Char('-') + closeText;
}

QVariantList rows(const QList<Branch> &branches, const BranchesModalOptions &options)
{
    QVariantList out;
    for (const Branch &b : branches) {
        out.append(QVariantMap{{QStringLiteral("id"), b.id},
                               {QStringLiteral("name"), b.name},
                               {QStringLiteral("times"), options.isShowTimes ? timesOf(b) : QString()},
                               {QStringLiteral("chosen"), options.isChoose && b.name == options.chosenName}});
    }
    return out;
}

} // namespace BranchesSheet

QCoro::Task<std::optional<Branch>> branchesModal(QString masterId, QList<Branch> branches, BranchesModalOptions options)
{
    QVariantMap properties{{QStringLiteral("masterId"), masterId},
                           {QStringLiteral("subTitle"), options.subTitle},
                           {QStringLiteral("isChoose"), options.isChoose},
                           {QStringLiteral("rows"), BranchesSheet::rows(branches, options)}};
    auto ask = OverlayBridge::instance()->ask(BranchesSheet::sheet, properties, true);
    const QString answer = co_await std::move(ask);
    for (const Branch &b : std::as_const(branches)) {
        if (!answer.isEmpty() && b.id == answer)
            co_return b;
    }
    co_return std::nullopt;
}
