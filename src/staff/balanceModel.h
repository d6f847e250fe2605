#pragma once

#include "defaultTime.h"
#include "peerResult.h"
#include "position.h"
#include "timebalance.h"
#include "viewModel.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The branch's working-time norms: the hours each job position is to work on a chosen day (the
// day view) and on each weekday by default (the weekly view), with one item at a time added or
// edited in the sheet.
//
// The first load reads the day and the weekly defaults; the service is asked to create the day
// when it has no record for it, and each weekday that has no default record, once. A record that
// exists without items is kept as it is. Items are saved only with a position and into a stored
// parent record.
class BalanceModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)
    // No load has yet got through the weekly part: the weekly view cannot open.
    Q_PROPERTY(bool isFirstLoad READ isFirstLoad NOTIFY viewChanged)
    Q_PROPERTY(bool isDayView READ isDayView NOTIFY viewChanged)
    // 1 Monday to 7 Sunday.
    Q_PROPERTY(int selectedWeekday READ selectedWeekday WRITE setSelectedWeekday NOTIFY viewChanged)
    // "12-р сар 16 лхагва": the chosen day's month, day and weekday.
    Q_PROPERTY(QString dayTitle READ dayTitle NOTIFY viewChanged)
    // The items of the view: one map per item with "positionName" and "hours" (one decimal).
    Q_PROPERTY(QVariantList items READ items NOTIFY viewChanged)
    // The view's total hours with one decimal.
    Q_PROPERTY(QString totalText READ totalText NOTIFY viewChanged)
    // The item in the sheet.
    Q_PROPERTY(QString positionName READ positionName NOTIFY tempChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY tempChanged)
    Q_PROPERTY(bool isUpdate READ isUpdate NOTIFY tempChanged)

public:
    explicit BalanceModel(QObject *parent = nullptr);

    bool isFirstLoad() const { return m_isFirstLoad; }
    bool isDayView() const { return m_isDayView; }
    int selectedWeekday() const { return m_selectedWeekday; }
    void setSelectedWeekday(int weekday);
    QDateTime date() const { return m_date; }
    QString dayTitle() const;
    QVariantList items() const;
    QString totalText() const;
    QString positionName() const;
    QString timeText() const;
    bool isUpdate() const { return !m_tempDefItem.id.isEmpty() || !m_tempBalanceItem.id.isEmpty(); }

    std::optional<Timebalance> dayBalance() const { return m_dayBalance; }
    QList<DefaultTime> defaultTimes() const { return m_defaultTimes; }
    QList<Position> positions() const { return m_positions; }
    DefaultTimeItem tempDefItem() const { return m_tempDefItem; }
    TimebalanceItem tempBalanceItem() const { return m_tempBalanceItem; }
    // The default record of the chosen weekday; an empty one (weeks 0) when there is none.
    DefaultTime currentDefTime() const;

    // "<month>-р сар <day> <weekday>", the weekday's full name in lower case.
    static QString customDayString(const QDate &day);

    // Loads the view as it stands; the newest load wins (one asked while another runs follows
    // it, and the older reply is dropped).
    Q_INVOKABLE void refresh();
    // A day of the strip: the chosen day, then a load.
    Q_INVOKABLE void pickDate(const QDateTime &day);
    // The app bar's button: the weekly view (after the first complete load); nothing is read.
    Q_INVOKABLE void openWeekly();
    // The back button: in the weekly view, back to the day view on today (true); in the day view
    // nothing (false: the page leaves).
    Q_INVOKABLE bool back();

    // The add row: a new item in the sheet.
    Q_INVOKABLE void addItem();
    // A tap on an item of the view: a copy of it in the sheet.
    Q_INVOKABLE void editItem(int index);
    // The sheet's position row: the position chooser for a new item (a note when there is no
    // position); an item that is stored keeps its position.
    Q_INVOKABLE void choosePosition();
    QCoro::Task<> choosePositionTask();
    // The position of the item in the sheet, by its index in positions().
    void selectPosition(int index);
    // The hours row's text: a decimal with a point or a comma; anything else leaves 0.
    Q_INVOKABLE void setTimeText(const QString &text);
    // "save": refuses an item without a position or without a stored parent record; otherwise
    // saves it, reloads, and closes the sheet on success.
    Q_INVOKABLE void save();
    QCoro::Task<bool> manageBalance();
    // The sheet closed, in any way: blank items again.
    Q_INVOKABLE void clearTemp();

signals:
    void viewChanged();
    void tempChanged();
    void sheetRequested();
    void saved();
    // The view went back to the day view on today: the strip selects today again.
    void todayChosen();

private:
    // What one load read: the day's norm when the day was asked, and the weekly defaults with
    // the positions when they were asked and could be read.
    struct Loaded
    {
        bool dayRead = false;
        std::optional<Timebalance> day;
        bool weeklyAsked = false;
        bool weeklyRead = false;
        QList<DefaultTime> defaults;
        QList<Position> positions;
    };
    static QCoro::Task<Result<Loaded>> read(QDateTime day, bool withDay, bool withWeekly, bool firstLoad);
    static QCoro::Task<std::optional<Timebalance>> readDay(QDateTime day);
    void apply(const Loaded &loaded);
    QCoro::Task<bool> send(std::function<QCoro::Task<MyResult>()> call);
    QCoro::Task<> refusal(QString key);

    bool m_isFirstLoad = true;
    bool m_isDayView = true;
    int m_selectedWeekday = 1;
    QDateTime m_date;
    std::optional<Timebalance> m_dayBalance;
    QList<DefaultTime> m_defaultTimes;
    QList<Position> m_positions;
    DefaultTimeItem m_tempDefItem;
    TimebalanceItem m_tempBalanceItem;
    bool m_timeRefused = false;
};
