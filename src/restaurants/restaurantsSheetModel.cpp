/*
 * Offers the member's restaurants in a sheet and makes the one tapped the default.
 * restaurantsModal loads the list, gives it to a model and waits for the sheet's answer, an id
 * that it looks up among the model's restaurants. A duplication can replace that list while the
 * sheet is open, so the lookup reads the list as it stands at closing. A failed load or an empty
 * answer leaves the default as it was.
 */
#include "restaurantsSheetModel.h"

#include "converters.h"
#include "dataProvider.h"
#include "dialogs.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "overlayBridge.h"
#include "restaurantScreens.h"
#include "sheetMetrics.h"
#include "smallUtils.h"

#include <QQmlEngine>
#include <QVariantMap>
#include <memory>

namespace {
// fromRgba keeps the alpha byte, here 0xDD or 221 of 255; the plain QColor(QRgb) constructor would
// make the colour opaque.
const QColor duplicateRed = QColor::fromRgba(0xDDD10606u);

// Loads the member's restaurants under the loading overlay; none when the load failed (the
// overlay told it) or the reply does not read (told in the information dialog).
QCoro::Task<std::optional<QList<Master>>> loadMasters()
{
    auto call = showLoadingWithRequest([] { return Master::requestMasters(); });
    const std::optional<MyResult> reply = co_await std::move(call);
    if (!reply)
        co_return std::nullopt;
    QString error;
    std::optional<QList<Master>> masters = dataToMasters(*reply, &error);
    if (!masters) {
        auto shown = Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (")
                                                        + error + QLatin1Char(')'));
        co_await std::move(shown);
        co_return std::nullopt;
    }
    co_return masters;
}
} // namespace

RestaurantsSheetModel::RestaurantsSheetModel(QObject *parent)
    : ViewModel(parent)
{
}

void RestaurantsSheetModel::setMasters(const QList<Master> &masters)
{
    m_masters = masters;
    emit rowsChanged();
}

QVariantList RestaurantsSheetModel::rows() const
{
    QVariantList out;
    for (const Master &m : m_masters) {
        out.append(QVariantMap{{QStringLiteral("id"), m.id},
                               {QStringLiteral("name"), m.name},
                               {QStringLiteral("logoUrl"), m.logoUrl},
                               {QStringLiteral("isDefault"), m.isDefault}});
    }
    return out;
}

// Five restaurants in a safe area 800 high take (320 + 76 + 88 + 16) ÷ 800 = 0.625 of it; ten
// would need 820 ÷ 800 = 1.025 and are held at 0.95.
double RestaurantsSheetModel::modalSize(int count, double safeAreaHeight)
{
    return SheetMetrics::modalSize(rowHeight, count, headerHeight, footerHeight, cap, safeAreaHeight);
}

void RestaurantsSheetModel::duplicate(int index)
{
    if (index < 0 || index >= m_masters.size())
        return;
    // The task takes its own copy of the record, so replacing the list meanwhile does not change
    // which restaurant is duplicated.
    Lifetime::deliver(duplicateTask(m_masters.at(index)), this, [] {});
}

QCoro::Task<> RestaurantsSheetModel::duplicateTask(Master master)
{
    YesNoDialogOptions question;
    question.note = Lang::get(QStringLiteral("sure_duplicate_master"));
    question.yesBtnTitleColor = duplicateRed;
    auto asked = Dialogs::instance().showYesNo(question);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || *answer != DialogAnswer::yes)
        co_return;
    auto copy = showLoadingWithRequest([master] { return master.requestDuplicate(); });
    const auto copied = co_await Lifetime::whileAlive(this, std::move(copy));
    // Two layers: the outer one is empty when whileAlive gave nothing, the inner one when the call
    // has no reply.
    if (!copied || !*copied)
        co_return;
    InfoDialogOptions told;
    told.title = Lang::get(QStringLiteral("success"));
    told.note = Lang::get(QStringLiteral("master_duplicated_successfully"));
    auto shown = Dialogs::instance().showInfo(told);
    const auto closed = co_await Lifetime::whileAlive(this, std::move(shown));
    if (!closed || *closed != DialogAnswer::done)
        co_return;
    auto reload = loadMasters();
    const auto reloaded = co_await Lifetime::whileAlive(this, std::move(reload));
    // A failed reload leaves the old rows standing, without the new copy.
    if (!reloaded || !*reloaded)
        co_return;
    setMasters(**reloaded);
}

QCoro::Task<std::optional<Master>> restaurantsModal()
{
    auto load = loadMasters();
    const std::optional<QList<Master>> masters = co_await std::move(load);
    if (!masters)
        co_return std::nullopt;
    // The sheet works on its own list; it is dropped when the sheet has gone.
    auto *model = new RestaurantsSheetModel;
    // The model has no parent, so without this the QML engine could claim it and collect it while
    // this coroutine still needs it.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    model->setMasters(*masters);
    QVariantMap properties;
    properties.insert(QStringLiteral("model"), QVariant::fromValue<QObject *>(model));
    auto asked = OverlayBridge::instance()->ask(RestaurantScreens::restaurantsSheet().toString(), properties, true);
    const QString answer = co_await std::move(asked);
    std::optional<Master> chosen;
    // An empty answer matches nothing, not even a record with an empty id.
    for (const Master &m : model->masters()) {
        if (!answer.isEmpty() && m.id == answer)
            chosen = m;
    }
    // chosen is a copy and outlives the model; deletion waits for the event loop, so handlers
    // still running keep their object.
    model->deleteLater();
    co_return chosen;
}

namespace RestaurantScreens {

QCoro::Task<> setDefaultMaster(Master master)
{
    const QString id = master.id;
    auto call = showLoadingWithRequest([id] { return Master::requestSetIsDefault(id); });
    const std::optional<MyResult> reply = co_await std::move(call);
    // Without a reply DataProvider keeps its old default and does not run ahead of the service.
    if (!reply)
        co_return;
    DataProvider::instance()->setMasterIsDefault(id);
}

QCoro::Task<> showRestaurantsModel()
{
    auto asked = restaurantsModal();
    const std::optional<Master> chosen = co_await std::move(asked);
    if (!chosen)
        co_return;
    auto made = setDefaultMaster(*chosen);
    co_await std::move(made);
}

} // namespace RestaurantScreens
