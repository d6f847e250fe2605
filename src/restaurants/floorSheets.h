#pragma once

#include "branch.h"
#include "branchFloor.h"
#include "rowListModel.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>
#include <utility>

// A range of whole numbers as it travels between the range sheet and its callers: the start,
// ":" and the end ("1:99").
namespace RangeText {
QString write(qint64 start, qint64 end);
// Both numbers, or none when the text has fewer than two parts or a part is not a whole number.
std::optional<std::pair<qint64, qint64>> read(const QString &text);
// A field's text as a whole number (sign allowed, white space around); none otherwise ("12a").
std::optional<qint64> wholeNumber(const QString &text);
} // namespace RangeText

// The rules every number range keeps: 1 <= start <= end.
namespace RangeRules {
// The translation key of what is wrong with the range, or empty when it holds.
QString problemOf(qint64 start, qint64 end);
// Whether two table ranges share a number.
bool overlaps(qint64 start, qint64 end, qint64 otherStart, qint64 otherEnd);
// The first of the other floors whose table range shares a number with the floor's; none when
// there is none.
std::optional<BranchFloor> overlapping(const BranchFloor &floor, const QList<BranchFloor> &others);
} // namespace RangeRules

// The number-range sheet's two fields: a text equal to "0" opens as an empty field; save reads
// both, shows what is wrong under the field it concerns (a text that is not a whole number, a
// start below 1, an end below the start) and answers the range text only when both hold.
class RangeEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString startText READ startText WRITE setStartText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText WRITE setEndText NOTIFY changed)
    Q_PROPERTY(QString startError READ startError NOTIFY changed)
    Q_PROPERTY(QString endError READ endError NOTIFY changed)

public:
    using QObject::QObject;

    static constexpr int maxLength = 4;

    QString startText() const { return m_start; }
    QString endText() const { return m_end; }
    QString startError() const { return m_startError; }
    QString endError() const { return m_endError; }
    // Typing clears the field's message.
    void setStartText(const QString &text);
    void setEndText(const QString &text);

    Q_INVOKABLE void open(const QString &start, const QString &end);
    // The range text, or "" when a field is refused (its message then shows).
    Q_INVOKABLE QString save();

signals:
    void changed();

private:
    QString m_start;
    QString m_end;
    QString m_startError;
    QString m_endError;
};

// The floor sheet: one floor, edited on a copy. Its number (at least 1, not another floor's)
// and its table range (not sharing a number with another floor's) are changed in the copy;
// save stores it (created when it has no id, updated otherwise) and closes with "saved", the
// stored floor read from the reply; a reply without a floor is a failure. Delete asks first and
// closes with "delete". The list the floor came from changes only through the answer.
class FloorDetailModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString floorNoText READ floorNoText NOTIFY changed)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY changed)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)

public:
    explicit FloorDetailModel(QObject *parent = nullptr);

    static inline const QString savedAnswer = QStringLiteral("saved");
    static inline const QString deleteAnswer = QStringLiteral("delete");

    // The floor and the branch's other floors (which the checks compare with).
    void setFloor(const BranchFloor &floor, const QList<BranchFloor> &others);
    const BranchFloor &floor() const { return m_floor; }
    // The stored floor after a successful save.
    const std::optional<BranchFloor> &saved() const { return m_saved; }

    QString title() const;
    QString floorNoText() const { return QString::number(m_floor.floorNo); }
    QString rangeText() const;
    bool canDelete() const { return !m_floor.id.isEmpty(); }

    // The number row: the text sheet (up to four digits).
    Q_INVOKABLE void editFloorNo();
    QCoro::Task<> changeFloorNo();
    // The table-number row: the range sheet.
    Q_INVOKABLE void editRange();
    QCoro::Task<> changeRange();
    // Stores the floor unless it has a problem (told, nothing sent): false when nothing was
    // sent. The sheet closes with "saved" once the service has stored it.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void remove();
    QCoro::Task<bool> removeFloor();

    // The translation key of what is wrong with the floor against the other floors, or empty:
    // its number (below 1, or another floor's) or its table range (not 1 <= start <= end, or
    // sharing a number with another floor's).
    QString problemOf(const BranchFloor &floor) const;
    QString numberProblemOf(qint64 floorNo) const;
    QString rangeProblemOf(const BranchFloor &floor) const;

signals:
    void changed();
    // The sheet closes with the answer.
    void finished(const QString &answer);

private:
    BranchFloor m_floor;
    QList<BranchFloor> m_others;
    std::optional<BranchFloor> m_saved;
};

// What the floor sheet closed with: the stored floor, or the news that the floor was deleted.
struct FloorDetailAnswer
{
    bool deleted = false;
    BranchFloor floor;
};

// The floors sheet: the branch's floors in list order, each with its table range; a row opens
// the floor sheet for a copy of that floor, the button a new floor (next number, tables 1 to
// 99). A stored floor replaces the row (or is appended), a deleted one leaves the list.
class FloorsSheetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // The floors as a list model, changed row by row: roles "floorId", "floorName", "range".
    Q_PROPERTY(RowListModel *rows READ rowList CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    explicit FloorsSheetModel(QObject *parent = nullptr);

    // The sheet's heights: row, header, button area.
    static constexpr double rowHeight = 64;
    static constexpr double headerHeight = 76;
    static constexpr double footerHeight = 88;

    void setFloors(const QList<BranchFloor> &floors, const Branch &branch);
    const QList<BranchFloor> &floors() const { return m_floors; }

    // The rows' maps as they stand now; rowList() follows them.
    QList<QVariantMap> rows() const;
    RowListModel *rowList() const { return m_list; }
    int count() const { return int(m_floors.size()); }
    // The number a new floor gets: one above the highest, 1 without floors.
    qint64 newFloorNo() const;

    Q_INVOKABLE void openFloor(int index);
    QCoro::Task<> editFloor(QString id);
    Q_INVOKABLE void addFloor();
    QCoro::Task<> newFloor();

signals:
    void changed();

private:
    QList<BranchFloor> othersThan(qsizetype index) const;

    QList<BranchFloor> m_floors;
    Branch m_branch;
    RowListModel *m_list;
};

namespace FloorSheets {
inline const QString rangeSheet = QStringLiteral("qrc:/Vurn/Restaurants/qml/TableNoRangeSheet.qml");
inline const QString floorSheet = QStringLiteral("qrc:/Vurn/Restaurants/qml/FloorDetailSheet.qml");
inline const QString floorsSheet = QStringLiteral("qrc:/Vurn/Restaurants/qml/FloorsSheet.qml");
} // namespace FloorSheets

// The number-range sheet with its title and the start and end texts: the range text when saved,
// none when dismissed.
QCoro::Task<std::optional<QString>> tableNoRangeModal(QString title, QString start, QString end);
// The floor sheet for a copy of the floor; none when dismissed.
QCoro::Task<std::optional<FloorDetailAnswer>> floorDetailModal(BranchFloor floor, QList<BranchFloor> others = {});
// The floors sheet of the branch: the floors as they stand when it closes.
QCoro::Task<QList<BranchFloor>> floorsModal(QList<BranchFloor> floors, Branch branch);
