/*
 * Runs three stacked sheets for the floors of a branch: the list of floors, one floor's details
 * and the entry of a table range. Each modal function builds a model or property map, waits for
 * the overlay's text answer and turns it into a typed result. Edits stay in the floor sheet's copy
 * until the service has stored them; the answer then updates the list, which is handed back when
 * the list sheet closes. The checks on numbers and ranges are plain functions shared by the range
 * fields and the floor sheet. A change to a model's state must be followed by its changed signal,
 * or the sheet keeps showing old values.
 */
#include "floorSheets.h"

#include "converters.h"
#include "dialogs.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "overlaidCall.h"
#include "overlayBridge.h"
#include "smallUtils.h"
#include "textEntrySheets.h"

#include <QColor>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QVariantMap>
#include <memory>

namespace {
// The value reads as alpha, red, green, blue: 0xDD is the alpha, which fromRgba keeps, and D1 06
// 06 is the red.
const QColor deleteRed = QColor::fromRgba(0xDDD10606u);

// A model handed to a sheet stays C++'s and goes once the sheet has closed.
struct LaterDelete
{
    // Deletion waits for the event loop, so code of the object that is still on the call stack can
    // return first.
    void operator()(QObject *object) const { object->deleteLater(); }
};
template <typename T>
using SheetModel = std::unique_ptr<T, LaterDelete>;

template <typename T>
SheetModel<T> sheetModel()
{
    SheetModel<T> model(new T);
    // The model has no parent, and QML may claim and collect such an object; explicit C++
    // ownership leaves the unique pointer as its one owner.
    QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::CppOwnership);
    return model;
}

// The message of a floor's problem; an overlap names the floor it overlaps.
QString problemText(const BranchFloor &floor, const QString &problem, const QList<BranchFloor> &others)
{
    // The problem key does not say which floor is in the way, so the search is run again. Only the
    // first hit is named: tables 12 to 18 against floor 2 (10-20) and floor 3 (15-30) names floor
    // 2.
    const auto other = RangeRules::overlapping(floor, others);
    if (problem == QLatin1String("floor_ranges_overlap") && other)
        return Lang::getDynamic(problem, QString::number(other->floorNo));
    return Lang::get(problem);
}

// A floor call whose reply must carry the stored floor: a success without one is a failure.
QCoro::Task<MyResult> withFloor(QCoro::Task<MyResult> call)
{
    // A failed reply passes through unchanged. A success is tested for a readable floor here, so
    // that the callback in save can take the stored floor from any reply whose status is true.
    MyResult reply = co_await std::move(call);
    if (reply.status && (!reply.hasData() || !dataToBranchFloor(reply)))
        co_return MyResult::error(Lang::get(QStringLiteral("server_reply_unreadable")));
    co_return reply;
}
} // namespace

namespace RangeText {

QString write(qint64 start, qint64 end)
{
    return QString::number(start) + QLatin1Char(':') + QString::number(end);
}

std::optional<qint64> wholeNumber(const QString &text)
{
    // The pattern is matched before the conversion, so an empty text, "1.5" and "12a" are refused
    // here; " +7 " passes and becomes 7.
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern sets no limit on the digits, so ok still matters: 9223372036854775808 matches
    // but does not fit 64 bits, and gives none.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<std::pair<qint64, qint64>> read(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    // Parts after the second are ignored: "1:99:5" reads as 1 and 99. The order of the two numbers
    // is not checked here; that is left to RangeRules.
    if (parts.size() < 2)
        return std::nullopt;
    const auto start = wholeNumber(parts.at(0));
    const auto end = wholeNumber(parts.at(1));
    if (!start || !end)
        return std::nullopt;
    return std::make_pair(*start, *end);
}

} // namespace RangeText

namespace RangeRules {

// The start is checked first and one problem is reported at a time: 0 to -5 gives the start's key,
// 5 to 3 the end's, and 5 to 5 is a valid range of one number.
QString problemOf(qint64 start, qint64 end)
{
    if (start < 1)
        return QStringLiteral("range_start_at_least_one");
    if (end < start)
        return QStringLiteral("range_end_before_start");
    return QString();
}

bool overlaps(qint64 start, qint64 end, qint64 otherStart, qint64 otherEnd)
{
    // Both ends belong to the range: 1-10 and 10-20 share table 10, while 1-9 and 10-20 fail the
    // second test because 10 is above 9. Both ranges must have their start at or below their end.
    return start <= otherEnd && otherStart <= end;
}

std::optional<BranchFloor> overlapping(const BranchFloor &floor, const QList<BranchFloor> &others)
{
    for (const BranchFloor &other : others) {
        if (overlaps(floor.startTableNo, floor.endTableNo, other.startTableNo, other.endTableNo))
            return other;
    }
    return std::nullopt;
}

} // namespace RangeRules

// ---- the number-range sheet ----

void RangeEntry::setStartText(const QString &text)
{
    // An unchanged text returns early, so a field that writes back the value it was just given
    // neither loses its message nor signals again.
    if (text == m_start)
        return;
    m_start = text;
    m_startError.clear();
    emit changed();
}

void RangeEntry::setEndText(const QString &text)
{
    if (text == m_end)
        return;
    m_end = text;
    m_endError.clear();
    emit changed();
}

void RangeEntry::open(const QString &start, const QString &end)
{
    // Only the exact text "0" is blanked; "00" stays as it is.
    m_start = start == QLatin1String("0") ? QString() : start;
    m_end = end == QLatin1String("0") ? QString() : end;
    m_startError.clear();
    m_endError.clear();
    emit changed();
}

QString RangeEntry::save()
{
    const auto start = RangeText::wholeNumber(m_start);
    const auto end = RangeText::wholeNumber(m_end);
    const QString notWhole = Lang::get(QStringLiteral("range_not_whole_number"));
    m_startError = start ? QString() : notWhole;
    m_endError = end ? QString() : notWhole;
    // The range rules need both numbers, so they run only when both fields were read. At most one
    // message is added here, since problemOf stops at its first finding.
    if (start && end) {
        const QString problem = RangeRules::problemOf(*start, *end);
        if (problem == QLatin1String("range_start_at_least_one"))
            m_startError = Lang::get(problem);
        else if (!problem.isEmpty())
            m_endError = Lang::get(problem);
    }
    emit changed();
    // A refused field is known by its message alone, so the translations of these keys must not be
    // empty: the line that writes the range dereferences both numbers.
    if (!m_startError.isEmpty() || !m_endError.isEmpty())
        return QString();
    return RangeText::write(*start, *end);
}

QCoro::Task<std::optional<QString>> tableNoRangeModal(QString title, QString start, QString end)
{
    const QVariantMap properties{{QStringLiteral("title"), title},
                                 {QStringLiteral("start"), start},
                                 {QStringLiteral("end"), end}};
    const QString answer = co_await OverlayBridge::instance()->ask(FloorSheets::rangeSheet, properties, true);
    // RangeEntry::save gives "" for a refusal, so an empty text never stands for a range and can
    // mean that there is no answer.
    if (answer.isEmpty())
        co_return std::nullopt;
    co_return answer;
}

// ---- the floor sheet ----

FloorDetailModel::FloorDetailModel(QObject *parent)
    : ViewModel(parent)
{
}

void FloorDetailModel::setFloor(const BranchFloor &floor, const QList<BranchFloor> &others)
{
    m_floor = floor;
    m_others = others;
    // A stored floor left from an earlier setFloor must not be reported as the result for this
    // one.
    m_saved.reset();
    emit changed();
}

QString FloorDetailModel::title() const
{
    if (m_floor.id.isEmpty())
        return Lang::get(QStringLiteral("new_floor")).toUpper();
    return (Lang::get(QStringLiteral("floor")) + QLatin1Char(' ') + QString::number(m_floor.floorNo)).toUpper();
}

QString FloorDetailModel::rangeText() const
{
    return QString::number(m_floor.startTableNo) + QLatin1Char('-') + QString::number(m_floor.endTableNo);
}

QString FloorDetailModel::numberProblemOf(qint64 floorNo) const
{
    if (floorNo < 1)
        return QStringLiteral("floor_no_at_least_one");
    // The others must not include the edited floor itself, or keeping its own number would count
    // as taken; FloorsSheetModel::othersThan leaves it out.
    for (const BranchFloor &other : m_others) {
        if (other.floorNo == floorNo)
            return QStringLiteral("floor_no_taken");
    }
    return QString();
}

QString FloorDetailModel::rangeProblemOf(const BranchFloor &floor) const
{
    const QString range = RangeRules::problemOf(floor.startTableNo, floor.endTableNo);
    if (!range.isEmpty())
        return range;
    // The overlap test comes after the order test because it gives right results only for a range
    // whose start is not above its end.
    if (RangeRules::overlapping(floor, m_others))
        return QStringLiteral("floor_ranges_overlap");
    return QString();
}

QString FloorDetailModel::problemOf(const BranchFloor &floor) const
{
    const QString number = numberProblemOf(floor.floorNo);
    return number.isEmpty() ? rangeProblemOf(floor) : number;
}

void FloorDetailModel::editFloorNo()
{
    if (busy())
        return;
    Lifetime::deliver(changeFloorNo(), this, [] {});
}

QCoro::Task<> FloorDetailModel::changeFloorNo()
{
    TextFieldModalOptions options;
    options.text = QString::number(m_floor.floorNo);
    options.keyboardType = Qt::ImhDigitsOnly;
    options.mask = Utils::inputPinMask();
    auto asked = textFieldModal(QStringLiteral("0"), Lang::get(QStringLiteral("floor_no")), options);
    const auto typed = co_await Lifetime::whileAlive(this, std::move(asked));
    // There are two layers of optional: the outer one comes from whileAlive, the inner one is the
    // sheet's own answer. Both must hold before the text is read or a member is touched.
    if (!typed || !*typed)
        co_return;
    const auto number = RangeText::wholeNumber(**typed);
    // A missing number is turned into its own key first, so the dereference further down is
    // reached only with a number that was read and accepted.
    const QString problem = number ? numberProblemOf(*number) : QStringLiteral("range_not_whole_number");
    if (!problem.isEmpty()) {
        auto told = Dialogs::instance().showInfoDialog(Lang::get(problem));
        co_await Lifetime::whileAlive(this, std::move(told));
        co_return;
    }
    m_floor.floorNo = *number;
    emit changed();
}

void FloorDetailModel::editRange()
{
    if (busy())
        return;
    Lifetime::deliver(changeRange(), this, [] {});
}

QCoro::Task<> FloorDetailModel::changeRange()
{
    auto asked = tableNoRangeModal(Lang::get(QStringLiteral("table_number")), QString::number(m_floor.startTableNo),
                                   QString::number(m_floor.endTableNo));
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return;
    const auto range = RangeText::read(**answer);
    if (!range)
        co_return;
    // The new range is tried on a copy, so a refused one leaves the floor as it was. With "5:20"
    // the copy gets start 5 and end 20, and replaces the floor only after the check.
    BranchFloor wanted = m_floor;
    wanted.startTableNo = range->first;
    wanted.endTableNo = range->second;
    const QString problem = rangeProblemOf(wanted);
    if (!problem.isEmpty()) {
        auto told = Dialogs::instance().showInfoDialog(problemText(wanted, problem, m_others));
        co_await Lifetime::whileAlive(this, std::move(told));
        co_return;
    }
    m_floor = wanted;
    emit changed();
}

bool FloorDetailModel::save()
{
    if (busy())
        return false;
    // The whole floor is checked again, because its starting values, such as a new floor's default
    // tables, may clash without either row having been edited.
    const QString problem = problemOf(m_floor);
    if (!problem.isEmpty()) {
        // Nothing is sent; the sheet stays open with the floor as typed.
        [[maybe_unused]] auto told = Dialogs::instance().showInfoDialog(problemText(m_floor, problem, m_others));
        return false;
    }
    // The request works on its own copy, so it does not depend on the model's floor while the call
    // is under way.
    const BranchFloor sent = m_floor;
    run(overlaidCall([sent]() { return withFloor(sent.requestSave()); }), [this](const MyResult &reply) {
        if (!reply.status)
            return;
        // The stored floor must be set before finished is emitted, since floorDetailModal reads it
        // once the sheet has answered "saved".
        m_saved = dataToBranchFloor(reply);
        emit finished(savedAnswer);
    });
    return true;
}

void FloorDetailModel::remove()
{
    if (busy() || !canDelete())
        return;
    Lifetime::deliver(removeFloor(), this, [](bool) {});
}

QCoro::Task<bool> FloorDetailModel::removeFloor()
{
    YesNoDialogOptions options;
    options.note = Lang::getDynamic(QStringLiteral("are_you_remove_floor"), QString::number(m_floor.floorNo));
    options.yesBtnTitle = Lang::get(QStringLiteral("delete"));
    options.yesBtnTitleColor = deleteRed;
    const BranchFloor sent = m_floor;
    RequestCall call = [sent]() { return sent.requestDelete(); };
    // Named first: no temporary lives across the co_await.
    auto asking = confirmAndSend(options, call);
    const std::optional<bool> deleted = co_await std::move(asking);
    // No value and false are treated alike: the floor sheet stays open and no answer is emitted.
    if (!deleted.value_or(false))
        co_return false;
    emit finished(deleteAnswer);
    co_return true;
}

QCoro::Task<std::optional<FloorDetailAnswer>> floorDetailModal(BranchFloor floor, QList<BranchFloor> others)
{
    SheetModel<FloorDetailModel> model = sheetModel<FloorDetailModel>();
    model->setFloor(floor, others);
    const QVariantMap properties{{QStringLiteral("sheetModel"), QVariant::fromValue<QObject *>(model.get())}};
    const QString answer = co_await OverlayBridge::instance()->ask(FloorSheets::floorSheet, properties, true);
    // A deletion returns the floor as it was passed in, without edits made in the sheet.
    if (answer == FloorDetailModel::deleteAnswer)
        co_return FloorDetailAnswer{true, floor};
    // The saved floor is copied into the answer, because the model is released when this coroutine
    // ends.
    if (answer == FloorDetailModel::savedAnswer && model->saved())
        co_return FloorDetailAnswer{false, *model->saved()};
    co_return std::nullopt;
}

// ---- the floors sheet ----

FloorsSheetModel::FloorsSheetModel(QObject *parent)
    : ViewModel(parent)
    , m_list(new RowListModel({QStringLiteral("floorId"), QStringLiteral("floorName"), QStringLiteral("range")}, this))
{
    // This connection is what keeps the list model in step: each change to the floors has to end
    // with changed, or the rows shown stay behind.
    connect(this, &FloorsSheetModel::changed, this, [this] { m_list->setRows(rows()); });
}

void FloorsSheetModel::setFloors(const QList<BranchFloor> &floors, const Branch &branch)
{
    m_floors = floors;
    m_branch = branch;
    emit changed();
}

QList<QVariantMap> FloorsSheetModel::rows() const
{
    QList<QVariantMap> out;
    const QString floorWord = Lang::get(QStringLiteral("floor"));
    for (const BranchFloor &f : m_floors) {
        out.append(QVariantMap{{QStringLiteral("floorId"), f.id},
                               {QStringLiteral("floorName"), floorWord + QLatin1Char(' ') + QString::number(f.floorNo)},
                               {QStringLiteral("range"), QString::number(f.startTableNo) + QLatin1Char('-')
                                                             + QString::number(f.endTableNo)}});
    }
    return out;
}

qint64 FloorsSheetModel::newFloorNo() const
{
    // The floors held here replace those of the branch copy, so floors added or deleted during
    // this opening count towards the next number.
    Branch shown = m_branch;
    shown.floors = m_floors;
    return shown.newFloorNo();
}

// The index must be valid; editFloor makes sure of that before calling.
QList<BranchFloor> FloorsSheetModel::othersThan(qsizetype index) const
{
    QList<BranchFloor> out = m_floors;
    out.removeAt(index);
    return out;
}

void FloorsSheetModel::openFloor(int index)
{
    if (busy() || index < 0 || index >= m_floors.size())
        return;
    // The row is turned into an id at once, because its index may point to another floor by the
    // time the sheet answers.
    Lifetime::deliver(editFloor(m_floors.at(index).id), this, [] {});
}

QCoro::Task<> FloorsSheetModel::editFloor(QString id)
{
    const auto at = [this](const QString &floorId) {
        for (qsizetype i = 0; i < m_floors.size(); ++i) {
            if (m_floors.at(i).id == floorId)
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype index = at(id);
    if (index < 0)
        co_return;
    auto asked = floorDetailModal(m_floors.at(index), othersThan(index));
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer)
        co_return;
    // The list may have changed meanwhile: the floor is found again by its id.
    const qsizetype now = at(id);
    if (now < 0)
        co_return;
    if ((*answer)->deleted) {
        m_floors.removeAt(now);
    } else {
        // The reference is taken only after the wait, as a change to the list could leave an
        // earlier one dangling. Just the number, range and id are taken over; the row's other
        // fields stay. An empty id in the reply does not replace the known one, by which later
        // edits find the row.
        BranchFloor &kept = m_floors[now];
        const BranchFloor &stored = (*answer)->floor;
        kept.floorNo = stored.floorNo;
        kept.startTableNo = stored.startTableNo;
        kept.endTableNo = stored.endTableNo;
        if (!stored.id.isEmpty())
            kept.id = stored.id;
    }
    emit changed();
}

void FloorsSheetModel::addFloor()
{
    if (busy())
        return;
    Lifetime::deliver(newFloor(), this, [] {});
}

QCoro::Task<> FloorsSheetModel::newFloor()
{
    BranchFloor floor = BranchFloor::defaultFloor(m_branch.id);
    floor.floorNo = newFloorNo();
    // The new floor is not in the list yet, so the full list serves as the others to compare with.
    auto asked = floorDetailModal(floor, m_floors);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || !*answer || (*answer)->deleted)
        co_return;
    // The stored floor goes to the end whatever its number: adding floor 2 after 1 and 3 shows 1,
    // 3, 2.
    m_floors.append((*answer)->floor);
    emit changed();
}

QCoro::Task<QList<BranchFloor>> floorsModal(QList<BranchFloor> floors, Branch branch)
{
    SheetModel<FloorsSheetModel> model = sheetModel<FloorsSheetModel>();
    model->setFloors(floors, branch);
    const QVariantMap properties{{QStringLiteral("sheetModel"), QVariant::fromValue<QObject *>(model.get())}};
    // The answer is not used: however the sheet closes, the floors are returned as they stand,
    // since each accepted edit was stored by its own floor sheet.
    co_await OverlayBridge::instance()->ask(FloorSheets::floorsSheet, properties, true);
    co_return model->floors();
}
