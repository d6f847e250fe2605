#include "branchWidgetModel.h"

#include "branchMoreSheet.h"
#include "converters.h"
#include "dataProvider.h"
#include "datePickers.h"
#include "dialogs.h"
#include "extensions.h"
#include "floorSheets.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "restaurantScreens.h"
#include "textEntrySheets.h"
#include "textFormat.h"

#include <QColor>
#include <QJSValue>
#include <QRegularExpression>
#include <cmath>

namespace {
QString key(const char *k)
{
    return QString::fromLatin1(k);
}

QString hoursOf(Duration open, Duration closed)
{
    return TextFormat::durationHHmm(open) + QLatin1Char('-') + TextFormat::durationHHmm(closed);
}

// The place a branch stands at until one is chosen (the reader's default for a missing one).
double defaultLatitude()
{
    return Branch::defaultLatitude.toDouble();
}
double defaultLongitude()
{
    return Branch::defaultLongitude.toDouble();
}

// A branch call whose reply must carry the branch: a success without one is a failure.
QCoro::Task<MyResult> withBranch(QCoro::Task<MyResult> call)
{
    MyResult reply = co_await std::move(call);
    if (reply.status && (!reply.hasData() || !dataToBranch(reply)))
        co_return MyResult::error(Lang::get(QStringLiteral("server_reply_unreadable")));
    co_return reply;
}
} // namespace

BranchWidgetModel::BranchWidgetModel(QObject *parent)
    : ViewModel(parent)
    , m_branch(Branch::newBranch())
{
    m_branch.latitude = defaultLatitude();
    m_branch.longitude = defaultLongitude();
}

QString BranchWidgetModel::title() const
{
    return (m_isNew ? Lang::get(key("new_branch")) : m_branch.name).toUpper();
}

QString BranchWidgetModel::tableRangeText() const
{
    const BranchFloor floor = m_branch.floor();
    return QString::number(floor.startTableNo) + QLatin1Char('-') + QString::number(floor.endTableNo);
}

QString BranchWidgetModel::hoursText() const
{
    return hoursOf(m_branch.openHour, m_branch.closedHour);
}

QString BranchWidgetModel::pickupHoursText() const
{
    return hoursOf(m_branch.pickupOpenHour, m_branch.pickupClosedHour);
}

QString BranchWidgetModel::deliveryHoursText() const
{
    return hoursOf(m_branch.deliveryOpenHour, m_branch.deliveryClosedHour);
}

bool BranchWidgetModel::locationSet() const
{
    const bool none = m_branch.latitude == 0 && m_branch.longitude == 0;
    const bool atDefault = std::abs(m_branch.latitude - defaultLatitude()) < 1e-9
        && std::abs(m_branch.longitude - defaultLongitude()) < 1e-9;
    return !none && !atDefault;
}

QString BranchWidgetModel::locationText() const
{
    return Lang::get(locationSet() ? key("location_set") : key("location_not_set"));
}

QString BranchWidgetModel::basePriceText() const
{
    return ExtendedDouble::toMoneyWithCurrency(m_branch.basePrice);
}

QString BranchWidgetModel::unitPriceText() const
{
    return ExtendedDouble::toMoneyWithCurrency(m_branch.unitPrice);
}

QString BranchWidgetModel::pagerText() const
{
    return QString::number(m_branch.conusStartNo.value_or(1)) + QLatin1Char('-')
        + QString::number(m_branch.conusEndNo.value_or(99));
}

std::optional<double> BranchWidgetModel::readPrice(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString BranchWidgetModel::priceText(double value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

void BranchWidgetModel::setLoading(bool v)
{
    if (m_loading == v)
        return;
    m_loading = v;
    emit changed();
}

// ---- opening and loading ----

void BranchWidgetModel::start()
{
    m_isNew = m_openedAsNew;
    m_branch.masterId = m_masterId;
    emit changed();
    refresh();
}

void BranchWidgetModel::refresh()
{
    if (m_loading)
        return;
    Lifetime::deliver(load(), this, [](bool) {});
}

QCoro::Task<bool> BranchWidgetModel::load()
{
    const QString id = !m_branch.id.isEmpty() ? m_branch.id : m_branchId;
    if (id.isEmpty()) {
        // A branch still to be created: nothing to read.
        if (!m_masterId.isEmpty())
            m_branch.masterId = m_masterId;
        emit changed();
        co_return true;
    }
    setLoading(true);
    auto reading = Branch::requestBranch(id);
    const auto reply = co_await Lifetime::whileAlive(this, std::move(reading));
    if (!reply)
        co_return false;
    m_loading = false;
    if (!reply->ok()) {
        m_loadError = reply->message();
        emit changed();
        co_return false;
    }
    m_loadError.clear();
    applyLoaded(reply->value());
    co_return true;
}

void BranchWidgetModel::applyLoaded(const Branch &loaded)
{
    const QString heldMaster = m_branch.masterId;
    m_branch = loaded;
    // The opener's restaurant wins; without one the branch keeps its own.
    if (!m_masterId.isEmpty())
        m_branch.masterId = m_masterId;
    else if (m_branch.masterId.isEmpty())
        m_branch.masterId = heldMaster;
    m_hasFloors = m_branch.floors && m_branch.floors->size() > 1;
    m_loaded = true;
    emit changed();
}

// ---- one setting ----

QCoro::Task<> BranchWidgetModel::tell(QString text)
{
    auto told = Dialogs::instance().showInfoDialog(text);
    co_await Lifetime::whileAlive(this, std::move(told));
}

QCoro::Task<bool> BranchWidgetModel::saveField(QString field, Branch wanted, Fields fields, bool readBack)
{
    if (m_isNew) {
        fields(m_branch, wanted);
        emit changed();
        co_return true;
    }
    const Branch before = m_branch;
    fields(m_branch, wanted);
    emit changed();
    const Branch sent = m_branch;
    beginTask();
    RequestCall call = [sent, field]() { return sent.requestUpdate(field); };
    auto saving = showLoadingWithRequest(call);
    const auto saved = co_await Lifetime::whileAlive(this, std::move(saving));
    if (!saved)
        co_return false;
    endTask();
    if (!*saved) {
        fields(m_branch, before);
        emit changed();
        co_return false;
    }
    if (readBack) {
        const std::optional<Branch> stored = dataToBranch(**saved);
        if (stored && (**saved).hasData())
            fields(m_branch, *stored);
    }
    emit changed();
    co_return true;
}

void BranchWidgetModel::runEdit(const std::function<QCoro::Task<bool>()> &change)
{
    if (busy() || !editable())
        return;
    Lifetime::deliver(change(), this, [](bool) {});
}

void BranchWidgetModel::editName()
{
    runEdit([this] { return changeName(); });
}

QCoro::Task<bool> BranchWidgetModel::changeName()
{
    beginTask();
    TextFieldModalOptions options;
    options.text = m_branch.name;
    auto asked = textFieldModal(Lang::get(key("name")), Lang::get(key("branch_name")), options);
    const auto typed = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!typed)
        co_return false;
    endTask();
    if (!*typed || (*typed)->trimmed().isEmpty())
        co_return false;
    Branch wanted = m_branch;
    wanted.name = **typed;
    auto saving = saveField(Branch::Field::name, wanted, [](Branch &to, const Branch &from) { to.name = from.name; });
    const bool saved = co_await std::move(saving);
    if (saved && !m_isNew)
        DataProvider::instance()->setMasterBranch(m_branch.masterId, m_branch);
    co_return saved;
}

void BranchWidgetModel::editTableRange()
{
    runEdit([this] { return changeTableRange(); });
}

QCoro::Task<bool> BranchWidgetModel::changeTableRange()
{
    beginTask();
    const BranchFloor floor = m_branch.floor();
    auto asked = tableNoRangeModal(Lang::get(key("table_number")), QString::number(floor.startTableNo),
                                   QString::number(floor.endTableNo));
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer)
        co_return false;
    endTask();
    if (!*answer)
        co_return false;
    const auto range = RangeText::read(**answer);
    if (!range)
        co_return false;
    BranchFloor wanted = floor;
    wanted.startTableNo = range->first;
    wanted.endTableNo = range->second;
    if (wanted.branchId.isEmpty())
        wanted.branchId = m_branch.id;
    // The range is the branch's first floor's; a branch without floors gets that floor.
    const auto putFloor = [](Branch &b, const BranchFloor &f) {
        if (!b.floors)
            b.floors = QList<BranchFloor>();
        if (b.floors->isEmpty())
            b.floors->append(f);
        else
            b.floors->first() = f;
    };
    if (m_isNew) {
        putFloor(m_branch, wanted);
        emit changed();
        co_return true;
    }
    const std::optional<QList<BranchFloor>> before = m_branch.floors;
    putFloor(m_branch, wanted);
    emit changed();
    beginTask();
    RequestCall call = [wanted]() { return wanted.requestSave(); };
    auto saving = showLoadingWithRequest(call);
    const auto saved = co_await Lifetime::whileAlive(this, std::move(saving));
    if (!saved)
        co_return false;
    endTask();
    if (!*saved) {
        m_branch.floors = before;
        emit changed();
        co_return false;
    }
    if ((**saved).hasData()) {
        if (const auto stored = dataToBranchFloor(**saved))
            putFloor(m_branch, *stored);
    }
    emit changed();
    co_return true;
}

void BranchWidgetModel::editHours()
{
    runEdit([this] { return changeHours(Hours::open); });
}

void BranchWidgetModel::editPickupHours()
{
    runEdit([this] { return changeHours(Hours::pickup); });
}

void BranchWidgetModel::editDeliveryHours()
{
    runEdit([this] { return changeHours(Hours::delivery); });
}

QCoro::Task<bool> BranchWidgetModel::changeHours(Hours which)
{
    Duration Branch::*open = which == Hours::open     ? &Branch::openHour
                             : which == Hours::pickup ? &Branch::pickupOpenHour
                                                      : &Branch::deliveryOpenHour;
    Duration Branch::*closed = which == Hours::open     ? &Branch::closedHour
                               : which == Hours::pickup ? &Branch::pickupClosedHour
                                                        : &Branch::deliveryClosedHour;
    const QString title = Lang::get(which == Hours::open     ? key("time_settings")
                                    : which == Hours::pickup ? key("pickupTimeSettings")
                                                             : key("deliveryTimeSettings"));
    const QString field = which == Hours::open     ? Branch::Field::times
                          : which == Hours::pickup ? Branch::Field::pickupTimes
                                                   : Branch::Field::deliveryTimes;
    beginTask();
    auto asked = startAndEndTimePickerModal(m_branch.*closed, m_branch.*open, title);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer)
        co_return false;
    endTask();
    if (!*answer)
        co_return false;
    const auto openRead = ExtendedString::toDurationHHmm((*answer)->start);
    const auto closedRead = ExtendedString::toDurationHHmm((*answer)->end);
    if (!openRead || !closedRead) {
        co_await tell(Lang::get(key("time_not_read")));
        co_return false;
    }
    Branch wanted = m_branch;
    wanted.*open = *openRead;
    wanted.*closed = *closedRead;
    Fields fields = [open, closed](Branch &to, const Branch &from) {
        to.*open = from.*open;
        to.*closed = from.*closed;
    };
    auto saving = saveField(field, wanted, fields, true);
    const bool saved = co_await std::move(saving);
    co_return saved;
}

void BranchWidgetModel::setPickup(bool on)
{
    if (busy() || !editable()) {
        emit changed();
        return;
    }
    Lifetime::deliver(changeFlag(Branch::Field::isPickup, on), this, [](bool) {});
}

void BranchWidgetModel::setDelivery(bool on)
{
    if (busy() || !editable()) {
        emit changed();
        return;
    }
    Lifetime::deliver(changeFlag(Branch::Field::isDelivery, on), this, [](bool) {});
}

QCoro::Task<bool> BranchWidgetModel::changeFlag(QString field, bool on)
{
    bool Branch::*flag = field == Branch::Field::isPickup ? &Branch::isPickup : &Branch::isDelivery;
    Branch wanted = m_branch;
    wanted.*flag = on;
    auto saving = saveField(field, wanted, [flag](Branch &to, const Branch &from) { to.*flag = from.*flag; });
    const bool saved = co_await std::move(saving);
    co_return saved;
}

void BranchWidgetModel::editBasePrice()
{
    runEdit([this] { return changePrice(Branch::Field::basePrice); });
}

void BranchWidgetModel::editUnitPrice()
{
    runEdit([this] { return changePrice(Branch::Field::unitPrice); });
}

QCoro::Task<bool> BranchWidgetModel::changePrice(QString field)
{
    double Branch::*price = field == Branch::Field::basePrice ? &Branch::basePrice : &Branch::unitPrice;
    beginTask();
    TextFieldModalOptions options;
    options.text = priceText(m_branch.*price);
    options.keyboardType = Qt::ImhFormattedNumbersOnly;
    auto asked = textFieldModal(Lang::get(key("price")),
                                Lang::get(field == Branch::Field::basePrice ? key("base_price") : key("unit_price")),
                                options);
    const auto typed = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!typed)
        co_return false;
    endTask();
    if (!*typed)
        co_return false;
    const std::optional<double> value = readPrice(**typed);
    if (!value) {
        co_await tell(Lang::get(key("price_not_a_number")));
        co_return false;
    }
    if (*value < 0) {
        co_await tell(Lang::get(key("price_negative")));
        co_return false;
    }
    Branch wanted = m_branch;
    wanted.*price = *value;
    auto saving = saveField(field, wanted, [price](Branch &to, const Branch &from) { to.*price = from.*price; });
    const bool saved = co_await std::move(saving);
    co_return saved;
}

void BranchWidgetModel::editPager()
{
    runEdit([this] { return changePager(); });
}

QCoro::Task<bool> BranchWidgetModel::changePager()
{
    beginTask();
    auto asked = tableNoRangeModal(Lang::get(key("pager")), QString::number(m_branch.conusStartNo.value_or(1)),
                                   QString::number(m_branch.conusEndNo.value_or(99)));
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer)
        co_return false;
    endTask();
    if (!*answer)
        co_return false;
    const auto range = RangeText::read(**answer);
    if (!range)
        co_return false;
    Branch wanted = m_branch;
    wanted.conusStartNo = range->first;
    wanted.conusEndNo = range->second;
    auto saving = saveField(Branch::Field::conus, wanted, [](Branch &to, const Branch &from) {
        to.conusStartNo = from.conusStartNo;
        to.conusEndNo = from.conusEndNo;
    });
    const bool saved = co_await std::move(saving);
    co_return saved;
}

void BranchWidgetModel::chooseLocation()
{
    if (busy() || !editable())
        return;
    emit pushRequested(RestaurantScreens::mapPickerScreen(),
                       {{QStringLiteral("latitude"), m_branch.latitude}, {QStringLiteral("longitude"), m_branch.longitude}});
}

void BranchWidgetModel::locationChosen(const QVariant &result)
{
    // A point from the page comes as a script object.
    const QVariant value = result.userType() == qMetaTypeId<QJSValue>() ? result.value<QJSValue>().toVariant() : result;
    const QVariantMap point = value.toMap();
    const QVariant latitude = point.value(QStringLiteral("latitude"));
    const QVariant longitude = point.value(QStringLiteral("longitude"));
    bool latOk = false;
    bool lngOk = false;
    const double lat = latitude.toDouble(&latOk);
    const double lng = longitude.toDouble(&lngOk);
    if (!latOk || !lngOk || !std::isfinite(lat) || !std::isfinite(lng) || std::abs(lat) > 90 || std::abs(lng) > 180)
        return;
    if (busy() || !editable())
        return;
    Lifetime::deliver(changeLocation(lat, lng), this, [](bool) {});
}

QCoro::Task<bool> BranchWidgetModel::changeLocation(double latitude, double longitude)
{
    Branch wanted = m_branch;
    wanted.latitude = latitude;
    wanted.longitude = longitude;
    auto saving = saveField(Branch::Field::location, wanted, [](Branch &to, const Branch &from) {
        to.latitude = from.latitude;
        to.longitude = from.longitude;
    });
    const bool saved = co_await std::move(saving);
    co_return saved;
}

// ---- floors ----

void BranchWidgetModel::setFloorsSwitch(bool on)
{
    if (busy() || !editable()) {
        emit changed();
        return;
    }
    Lifetime::deliver(changeFloorsSwitch(on), this, [](bool) {});
}

QCoro::Task<bool> BranchWidgetModel::changeFloorsSwitch(bool on)
{
    const qsizetype floors = m_branch.floors ? m_branch.floors->size() : 0;
    if (on || floors <= 1) {
        m_hasFloors = on;
        emit changed();
        co_return true;
    }
    beginTask();
    YesNoDialogOptions options;
    options.note = Lang::getDynamic(key("floor_duplicated_are_you_delete"), QString::number(floors));
    options.yesBtnTitle = Lang::get(key("delete"));
    options.yesBtnTitleColor = QColor::fromRgba(0xDDD10606u);
    auto question = Dialogs::instance().showYesNo(options);
    const auto yes = co_await Lifetime::whileAlive(this, std::move(question));
    if (!yes)
        co_return false;
    endTask();
    if (*yes != DialogAnswer::yes) {
        // The switch stays on.
        emit changed();
        co_return false;
    }
    auto merging = mergeFloors();
    const bool merged = co_await std::move(merging);
    co_return merged;
}

QCoro::Task<bool> BranchWidgetModel::mergeFloors()
{
    beginTask();
    const QList<BranchFloor> floors = m_branch.floors.value_or(QList<BranchFloor>());
    bool ok = true;
    for (const BranchFloor &floor : floors) {
        RequestCall call = [floor]() { return floor.requestDelete(); };
        auto deleting = showLoadingWithRequest(call);
        const auto deleted = co_await Lifetime::whileAlive(this, std::move(deleting));
        if (!deleted)
            co_return false;
        if (!*deleted) {
            ok = false;
            break;
        }
    }
    if (ok) {
        const BranchFloor fresh = BranchFloor::defaultFloor(m_branch.id);
        RequestCall call = [fresh]() { return fresh.requestCreate(); };
        auto creating = showLoadingWithRequest(call);
        const auto created = co_await Lifetime::whileAlive(this, std::move(creating));
        if (!created)
            co_return false;
        if (*created) {
            BranchFloor stored = fresh;
            if ((**created).hasData()) {
                if (const auto read = dataToBranchFloor(**created))
                    stored = *read;
            }
            m_branch.floors = QList<BranchFloor>{stored};
            m_hasFloors = false;
            emit changed();
        } else {
            ok = false;
        }
    }
    endTask();
    // The service's floors as they now stand, whatever happened above.
    auto reload = load();
    const auto loaded = co_await Lifetime::whileAlive(this, std::move(reload));
    if (!loaded)
        co_return false;
    co_return ok;
}

void BranchWidgetModel::openFloors()
{
    if (busy() || !editable())
        return;
    Lifetime::deliver(editFloors(), this, [] {});
}

QCoro::Task<> BranchWidgetModel::editFloors()
{
    beginTask();
    auto asked = floorsModal(m_branch.floors.value_or(QList<BranchFloor>()), m_branch);
    const auto floors = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!floors)
        co_return;
    endTask();
    m_branch.floors = *floors;
    emit changed();
}

// ---- actions and creation ----

void BranchWidgetModel::openMore()
{
    if (busy() || m_isNew || !editable())
        return;
    Lifetime::deliver(showMore(), this, [] {});
}

QCoro::Task<> BranchWidgetModel::showMore()
{
    beginTask();
    auto asked = branchMoreModal(m_branch);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer)
        co_return;
    endTask();
    if (*answer && **answer == BranchMoreModel::popAnswer)
        emit closeRequested(QStringLiteral("refresh"));
}

void BranchWidgetModel::create()
{
    if (busy() || !canCreate())
        return;
    Lifetime::deliver(createBranch(), this, [](bool) {});
}

QCoro::Task<bool> BranchWidgetModel::createBranch()
{
    beginTask();
    const Branch sent = m_branch;
    RequestCall call = [sent]() { return withBranch(sent.requestCreate()); };
    auto creating = showLoadingWithRequest(call);
    const auto created = co_await Lifetime::whileAlive(this, std::move(creating));
    if (!created)
        co_return false;
    endTask();
    if (!*created)
        co_return false;
    const std::optional<Branch> stored = dataToBranch(**created);
    if (!stored)
        co_return false;
    m_branch = *stored;
    if (m_branch.masterId.isEmpty())
        m_branch.masterId = sent.masterId;
    DataProvider::instance()->addMasterBranch(m_branch.masterId, m_branch);
    m_isNew = false;
    m_loaded = true;
    m_hasFloors = false;
    emit changed();
    co_return true;
}
