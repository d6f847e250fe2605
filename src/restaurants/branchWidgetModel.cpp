/*
 * Holds one branch for the editor page and carries each edit from question to service. An edit
 * typically asks a sheet, checks that the answer reads and hands a wanted copy to saveField, which
 * changes m_branch at once and undoes the change if the update fails. The table range follows the
 * same pattern with a floor call. start has to run before the page is used, since it sets the mode
 * that decides whether edits are sent or only gathered for create. The edits' entry points change
 * nothing while a request runs or the branch is not editable.
 */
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
#include "overlaidCall.h"
#include "restaurantScreens.h"
#include "textEntrySheets.h"
#include "textFormat.h"

#include <QColor>
#include <QJSValue>
#include <QRegularExpression>
#include <cmath>

namespace {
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

// Deletes every floor, then creates floor 1 with tables 1 to 99, each under the loading overlay;
// stops at the first failure (the overlay tells it). The reply is the creation's.
QCoro::Task<MyResult> mergedFloors(QList<BranchFloor> floors, QString branchId)
{
    // The floors go one at a time: if the second of three fails, the first is already deleted and
    // the third untouched, so the caller has to reload to learn what remains.
    for (const BranchFloor &floor : floors) {
        auto deleting = overlaidCall([floor]() { return floor.requestDelete(); });
        const MyResult deleted = co_await std::move(deleting);
        if (!deleted.status)
            co_return deleted;
    }
    // Reached only once every delete in the list has succeeded; an empty list comes straight here.
    const BranchFloor fresh = BranchFloor::defaultFloor(branchId);
    auto creating = overlaidCall([fresh]() { return fresh.requestCreate(); });
    co_return co_await std::move(creating);
}

// A branch call whose reply must carry the branch: a success without one is a failure.
QCoro::Task<MyResult> withBranch(QCoro::Task<MyResult> call)
{
    MyResult reply = co_await std::move(call);
    // create runs this inside overlaidCall, so the overlay receives an unreadable success as an
    // error reply, just as it would a refused request.
    if (reply.status && (!reply.hasData() || !dataToBranch(reply)))
        co_return MyResult::error(Lang::get(QStringLiteral("server_reply_unreadable")));
    co_return reply;
}
} // namespace

BranchWidgetModel::BranchWidgetModel(QObject *parent)
    : ViewModel(parent)
    , m_branch(Branch::newBranch())
{
    // With the default place filled in, locationSet answers false until another point is chosen,
    // and the map picker has coordinates to open at.
    m_branch.latitude = defaultLatitude();
    m_branch.longitude = defaultLongitude();
}

QString BranchWidgetModel::title() const
{
    return (m_isNew ? Lang::get(QStringLiteral("new_branch")) : m_branch.name).toUpper();
}

QString BranchWidgetModel::tableRangeText() const
{
    // changeTableRange starts from the same floor(), so its sheet offers the range this row shows.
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
    // Two places count as not set: 0/0 and the default. The tolerance of 1e-9 degrees absorbs
    // rounding in the stored number, while a point moved by 0.000001 already counts as chosen.
    const bool none = m_branch.latitude == 0 && m_branch.longitude == 0;
    const bool atDefault = std::abs(m_branch.latitude - defaultLatitude()) < 1e-9
        && std::abs(m_branch.longitude - defaultLongitude()) < 1e-9;
    return !none && !atDefault;
}

QString BranchWidgetModel::locationText() const
{
    return Lang::get(locationSet() ? QStringLiteral("location_set") : QStringLiteral("location_not_set"));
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
    // A missing number shows as 1 or 99, so a branch with neither reads "1-99"; changePager offers
    // the same defaults and the two must stay alike.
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
    // A run of digits too long for a double matches the pattern and is stopped here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString BranchWidgetModel::priceText(double value)
{
    QString text = QString::number(value, 'f', 2);
    // The test for the point protects whole numbers: "12.50" becomes "12.5" and "100.00" loses its
    // zeros and then the point, leaving "100", where the loop ends before it can eat the zeros of
    // the hundred.
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    // A tiny negative such as -0.001 is rounded to "-0.00" and trimmed to "-0", which would look
    // odd in the price sheet.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// ---- opening and loading ----

void BranchWidgetModel::start()
{
    // The mode is copied here because create turns m_isNew off later, while m_openedAsNew keeps
    // telling how the page was opened.
    m_isNew = m_openedAsNew;
    m_branch.masterId = m_masterId;
    emit changed();
    refresh();
}

void BranchWidgetModel::refresh()
{
    // The held branch's id comes first: after create the branch has the service's id, while
    // m_branchId may still be empty, and a refresh must then load the new branch.
    const QString id = !m_branch.id.isEmpty() ? m_branch.id : m_branchId;
    if (id.isEmpty()) {
        // A branch still to be created: nothing to read.
        if (!m_masterId.isEmpty())
            m_branch.masterId = m_masterId;
        emit changed();
        return;
    }
    load([id]() { return Branch::requestBranch(id); }, [this](const Result<Branch> &reply) {
        if (!reply) {
            // m_loaded is left alone, so a failed reload after an earlier success keeps the branch
            // editable and loadError() stays empty; only a first failure shows its message.
            m_loadError = reply.message();
            emit changed();
            return;
        }
        m_loadError.clear();
        applyLoaded(reply.value());
    });
}

void BranchWidgetModel::applyLoaded(const Branch &loaded)
{
    // Saved before the loaded branch overwrites it, as a reply without a restaurant would
    // otherwise lose the one already held.
    const QString heldMaster = m_branch.masterId;
    m_branch = loaded;
    // The opener's restaurant wins; without one the branch keeps its own.
    if (!m_masterId.isEmpty())
        m_branch.masterId = m_masterId;
    else if (m_branch.masterId.isEmpty())
        m_branch.masterId = heldMaster;
    // The switch follows the floor count: one floor or none reads as off, two or more as on. A
    // switch turned on by hand over a single floor therefore goes off again at the next load.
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

void BranchWidgetModel::saveField(const QString &field, const Branch &wanted, const Fields &fields, bool readBack,
                                  const std::function<void()> &stored)
{
    // The whole branch is kept, but on failure only the fields named by the copier are taken back
    // from it, so the rest of m_branch stays as it then stands.
    const Branch before = m_branch;
    fields(m_branch, wanted);
    emit changed();
    if (m_isNew)
        return;
    // The request works on its own copy, taken after the new values went in, so later changes to
    // m_branch cannot alter what is sent.
    const Branch sent = m_branch;
    run(overlaidCall([sent, field]() { return sent.requestUpdate(field); }),
        [this, before, fields, readBack, stored](const MyResult &reply) {
            if (!reply.status) {
                fields(m_branch, before);
                emit changed();
                return;
            }
            if (readBack && reply.hasData()) {
                // Only this setting's fields are taken from the reply; if the reply does not read,
                // the values that were sent stay.
                if (const std::optional<Branch> read = dataToBranch(reply))
                    fields(m_branch, *read);
            }
            emit changed();
            // Runs last, so the callback sees m_branch with any values read back from the service.
            if (stored)
                stored();
        });
}

// The callable must be a plain function that starts a member coroutine, not a coroutine lambda
// itself: it is held by reference and may be gone once this returns, while the road is still
// waiting for its sheet.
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
    TextFieldModalOptions options;
    options.text = m_branch.name;
    auto asked = textFieldModal(Lang::get(QStringLiteral("name")), Lang::get(QStringLiteral("branch_name")), options);
    // Two optionals are nested here and in the other edits: the outer one is whileAlive's, the
    // inner one the sheet's answer. The outer must be tested first, and m_branch is not touched
    // when it is empty.
    const auto typed = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!typed || !*typed || (*typed)->trimmed().isEmpty())
        co_return false;
    Branch wanted = m_branch;
    // Trimming serves only the blank check: "   " is refused, but " Main " is stored with its
    // spaces.
    wanted.name = **typed;
    // The shared state gets the new name only after the service accepted it, so a failed save has
    // nothing to undo there.
    saveField(Branch::Field::name, wanted, [](Branch &to, const Branch &from) { to.name = from.name; }, false,
              [this] { DataProvider::instance()->setMasterBranch(m_branch.masterId, m_branch); });
    co_return true;
}

void BranchWidgetModel::editTableRange()
{
    runEdit([this] { return changeTableRange(); });
}

QCoro::Task<bool> BranchWidgetModel::changeTableRange()
{
    const BranchFloor floor = m_branch.floor();
    auto asked = tableNoRangeModal(Lang::get(QStringLiteral("table_number")), QString::number(floor.startTableNo),
                                   QString::number(floor.endTableNo));
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return false;
    const auto range = RangeText::read(**answer);
    // A text that does not read as a range ends the edit silently, unlike hours and prices, which
    // tell the user.
    if (!range)
        co_return false;
    BranchFloor wanted = floor;
    wanted.startTableNo = range->first;
    wanted.endTableNo = range->second;
    // The save goes through the floor's own request, so the floor has to carry the id of its
    // branch.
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
    // The optional list is kept whole, so a failure also restores the state of having no floors at
    // all, which putting back a single floor could not do.
    const std::optional<QList<BranchFloor>> before = m_branch.floors;
    putFloor(m_branch, wanted);
    emit changed();
    if (m_isNew)
        co_return true;
    run(overlaidCall([wanted]() { return wanted.requestSave(); }), [this, before, putFloor](const MyResult &reply) {
        if (!reply.status) {
            m_branch.floors = before;
            emit changed();
            return;
        }
        if (reply.hasData()) {
            // The floor from the reply replaces the one shown, bringing whatever the service set
            // on it; without a readable one the wanted floor stays.
            if (const auto stored = dataToBranchFloor(reply))
                putFloor(m_branch, *stored);
        }
        emit changed();
    });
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
    // Member pointers pick the pair of fields once, so reading, changing, saving and undoing all
    // work on the same two durations for the chosen kind.
    Duration Branch::*open = which == Hours::open     ? &Branch::openHour
                             : which == Hours::pickup ? &Branch::pickupOpenHour
                                                      : &Branch::deliveryOpenHour;
    Duration Branch::*closed = which == Hours::open     ? &Branch::closedHour
                               : which == Hours::pickup ? &Branch::pickupClosedHour
                                                        : &Branch::deliveryClosedHour;
    const QString title = Lang::get(which == Hours::open     ? QStringLiteral("time_settings")
                                    : which == Hours::pickup ? QStringLiteral("pickupTimeSettings")
                                                             : QStringLiteral("deliveryTimeSettings"));
    const QString field = which == Hours::open     ? Branch::Field::times
                          : which == Hours::pickup ? Branch::Field::pickupTimes
                                                   : Branch::Field::deliveryTimes;
    auto asked = startAndEndTimePickerModal(m_branch.*closed, m_branch.*open, title);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return false;
    const auto openRead = ExtendedString::toDurationHHmm((*answer)->start);
    const auto closedRead = ExtendedString::toDurationHHmm((*answer)->end);
    // Both ends have to read; one good time alone is not saved.
    if (!openRead || !closedRead) {
        co_await tell(Lang::get(QStringLiteral("time_not_read")));
        co_return false;
    }
    // Copied only after the sheet has answered, so the wanted branch starts from m_branch as it
    // stands now, not as it was when the sheet opened.
    Branch wanted = m_branch;
    wanted.*open = *openRead;
    wanted.*closed = *closedRead;
    // The member pointers are captured by value because the copier is used again when the reply
    // comes, after this coroutine has ended.
    Fields fields = [open, closed](Branch &to, const Branch &from) {
        to.*open = from.*open;
        to.*closed = from.*closed;
    };
    // Read back is on for the hours, so the rows end up showing the times the service stored, if
    // its reply holds a readable branch.
    saveField(field, wanted, fields, true);
    co_return true;
}

void BranchWidgetModel::setPickup(bool on)
{
    setFlag(Branch::Field::isPickup, on);
}

void BranchWidgetModel::setDelivery(bool on)
{
    setFlag(Branch::Field::isDelivery, on);
}

void BranchWidgetModel::setFlag(const QString &field, bool on)
{
    if (busy() || !editable()) {
        // The switch shows the value it had.
        emit changed();
        return;
    }
    // Any field other than isPickup is treated as delivery; setPickup and setDelivery are the
    // callers that keep this true.
    bool Branch::*flag = field == Branch::Field::isPickup ? &Branch::isPickup : &Branch::isDelivery;
    Branch wanted = m_branch;
    wanted.*flag = on;
    saveField(field, wanted, [flag](Branch &to, const Branch &from) { to.*flag = from.*flag; });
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
    // Any field other than basePrice selects the unit price. The field name is a by-value
    // parameter, since it is needed again after the waits.
    double Branch::*price = field == Branch::Field::basePrice ? &Branch::basePrice : &Branch::unitPrice;
    TextFieldModalOptions options;
    options.text = priceText(m_branch.*price);
    options.keyboardType = Qt::ImhFormattedNumbersOnly;
    auto asked = textFieldModal(Lang::get(QStringLiteral("price")),
                                Lang::get(field == Branch::Field::basePrice ? QStringLiteral("base_price") : QStringLiteral("unit_price")),
                                options);
    const auto typed = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!typed || !*typed)
        co_return false;
    const std::optional<double> value = readPrice(**typed);
    if (!value) {
        co_await tell(Lang::get(QStringLiteral("price_not_a_number")));
        co_return false;
    }
    // Zero is allowed; "-5" reads as a number and is refused here with its own message.
    if (*value < 0) {
        co_await tell(Lang::get(QStringLiteral("price_negative")));
        co_return false;
    }
    Branch wanted = m_branch;
    wanted.*price = *value;
    saveField(field, wanted, [price](Branch &to, const Branch &from) { to.*price = from.*price; });
    co_return true;
}

void BranchWidgetModel::editPager()
{
    runEdit([this] { return changePager(); });
}

QCoro::Task<bool> BranchWidgetModel::changePager()
{
    auto asked = tableNoRangeModal(Lang::get(QStringLiteral("pager")), QString::number(m_branch.conusStartNo.value_or(1)),
                                   QString::number(m_branch.conusEndNo.value_or(99)));
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return false;
    const auto range = RangeText::read(**answer);
    if (!range)
        co_return false;
    Branch wanted = m_branch;
    // Both ends are set together, so after an edit neither falls back to its default any more.
    wanted.conusStartNo = range->first;
    wanted.conusEndNo = range->second;
    saveField(Branch::Field::conus, wanted, [](Branch &to, const Branch &from) {
        to.conusStartNo = from.conusStartNo;
        to.conusEndNo = from.conusEndNo;
    });
    co_return true;
}

void BranchWidgetModel::chooseLocation()
{
    if (busy() || !editable())
        return;
    // Nothing waits for the picker here: the edit ends, and the answer starts a new one in
    // locationChosen.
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
    // Latitude must lie within -90 to 90 and longitude within -180 to 180, ends included; the
    // finite test is needed because NaN would pass both comparisons.
    if (!latOk || !lngOk || !std::isfinite(lat) || !std::isfinite(lng) || std::abs(lat) > 90 || std::abs(lng) > 180)
        return;
    // Tested again although chooseLocation did so, because a request may have started while the
    // picker was open; the point is then dropped.
    if (busy() || !editable())
        return;
    Branch wanted = m_branch;
    wanted.latitude = lat;
    wanted.longitude = lng;
    saveField(Branch::Field::location, wanted, [](Branch &to, const Branch &from) {
        to.latitude = from.latitude;
        to.longitude = from.longitude;
    });
}

// ---- floors ----

void BranchWidgetModel::setFloorsSwitch(bool on)
{
    if (busy() || !editable()) {
        // Makes the page read hasFloors again, so a refused tap does not leave the switch in the
        // wrong position.
        emit changed();
        return;
    }
    Lifetime::deliver(changeFloorsSwitch(on), this, [](bool) {});
}

QCoro::Task<bool> BranchWidgetModel::changeFloorsSwitch(bool on)
{
    const qsizetype floors = m_branch.floors ? m_branch.floors->size() : 0;
    // Turning on, or turning off with at most one floor, changes only what the page shows; nothing
    // is sent. With three floors, turning off goes on to the question below.
    if (on || floors <= 1) {
        m_hasFloors = on;
        emit changed();
        co_return true;
    }
    YesNoDialogOptions options;
    options.note = Lang::getDynamic(QStringLiteral("floor_duplicated_are_you_delete"), QString::number(floors));
    options.yesBtnTitle = Lang::get(QStringLiteral("delete"));
    // The value is ARGB, and fromRgba keeps its alpha of 0xDD, which the QColor constructor taking
    // a QRgb would ignore.
    options.yesBtnTitleColor = QColor::fromRgba(0xDDD10606u);
    auto question = Dialogs::instance().showYesNo(options);
    const auto yes = co_await Lifetime::whileAlive(this, std::move(question));
    if (!yes)
        co_return false;
    if (*yes != DialogAnswer::yes) {
        // The switch stays on.
        emit changed();
        co_return false;
    }
    mergeFloors();
    co_return true;
}

void BranchWidgetModel::mergeFloors()
{
    const QString branchId = m_branch.id;
    // A missing floor list becomes an empty one, so the merge then only creates the default floor.
    run(mergedFloors(m_branch.floors.value_or(QList<BranchFloor>()), branchId), [this, branchId](const MyResult &reply) {
        if (reply.status) {
            // Stands in when the creation succeeded but its reply holds no readable floor; the
            // reload that follows replaces it.
            BranchFloor stored = BranchFloor::defaultFloor(branchId);
            if (reply.hasData()) {
                if (const auto read = dataToBranchFloor(reply))
                    stored = *read;
            }
            m_branch.floors = QList<BranchFloor>{stored};
            m_hasFloors = false;
            emit changed();
        }
        // The service's floors as they now stand, whatever happened.
        refresh();
    });
}

void BranchWidgetModel::openFloors()
{
    if (busy() || !editable())
        return;
    Lifetime::deliver(editFloors(), this, [] {});
}

QCoro::Task<> BranchWidgetModel::editFloors()
{
    auto asked = floorsModal(m_branch.floors.value_or(QList<BranchFloor>()), m_branch);
    const auto floors = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!floors)
        co_return;
    // The sheet's list is taken over as it is, and no request goes out from here.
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
    auto asked = branchMoreModal(m_branch);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer)
        co_return;
    // Any other answer leaves the page open. The "refresh" passed on is the same result the back
    // button gives in edit mode.
    if (*answer && **answer == BranchMoreModel::popAnswer)
        emit closeRequested(QStringLiteral("refresh"));
}

void BranchWidgetModel::create()
{
    if (busy() || !canCreate())
        return;
    const Branch sent = m_branch;
    run(overlaidCall([sent]() { return withBranch(sent.requestCreate()); }), [this, sent](const MyResult &reply) {
        // On a failure the form stays as filled in and still in creation mode, so the button can
        // be pressed again.
        const std::optional<Branch> stored = reply.status ? dataToBranch(reply) : std::nullopt;
        if (!stored)
            return;
        m_branch = *stored;
        // A reply without a restaurant takes the one that was sent. This must come before the next
        // call, which files the branch under that id.
        if (m_branch.masterId.isEmpty())
            m_branch.masterId = sent.masterId;
        DataProvider::instance()->addMasterBranch(m_branch.masterId, m_branch);
        // Ends creation mode, so canCreate turns false and a second tap cannot create the branch
        // twice. m_loaded has to be set along with it, or editable() would turn false.
        m_isNew = false;
        m_loaded = true;
        m_hasFloors = false;
        emit changed();
    });
}
