#pragma once

#include "countLines.h"
#include "stockRecords.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The balance and stock-count page of the chosen branch (InventoryProvider): the live balance,
// a new count with the counted quantity typed beside each balance, or a saved count, closed or
// not. It is opened with a count-mode flag (a new count) and, from the count history, a saved
// count's JSON; every request carries the inventory restaurant's oid.
//
// - Balance: title "Үлдэгдэл", read-only lines, the branch chooser, no note, no button.
// - New count: title "Тооллого", editable quantities and note, the branch chooser, "Хадгалах"
//   (enabled only once a record is loaded). Choosing another branch after quantities were typed
//   asks before they are discarded. Saving with lines not counted asks first and sends them as
//   not counted ("qty": null), never as a counted zero.
// - Saved count: read-only, no chooser; "Хаалт хийх" while it is not closed.
// A failed load shows its text in place of the lines; a record without a list reads as empty.
class BalancePageModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool countMode READ countMode WRITE setCountMode NOTIFY changed)
    // A saved count as the service sent it (from the count history); empty for none.
    Q_PROPERTY(QVariantMap count READ countData WRITE setCountData NOTIFY changed)
    Q_PROPERTY(bool loading READ firstLoading NOTIFY busyChanged)
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subTitle READ subTitle NOTIFY changed)
    Q_PROPERTY(bool showBranchChooser READ showBranchChooser NOTIFY changed)
    Q_PROPERTY(bool showNote READ showNote NOTIFY changed)
    Q_PROPERTY(bool noteEditable READ noteEditable NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool linesEditable READ linesEditable NOTIFY changed)
    Q_PROPERTY(bool showSave READ showSave NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool showClose READ showClose NOTIFY changed)
    // The text shown in place of the lines: the load's failure (red), or, with a record of no
    // lines, the empty balance's text; "" otherwise.
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // After an answer of "no" to saving with lines not counted: those lines are marked.
    Q_PROPERTY(bool markUncounted READ markUncounted NOTIFY changed)
    Q_PROPERTY(CountLinesModel *lines READ lines CONSTANT)

public:
    enum class State { balance, newCount, savedCount };
    Q_ENUM(State)

    explicit BalancePageModel(QObject *parent = nullptr);

    bool countMode() const { return m_countMode; }
    void setCountMode(bool on);
    QVariantMap countData() const { return m_countData; }
    void setCountData(const QVariantMap &count);
    // The same from C++.
    void setCount(IInventory count);

    // The first read under way: nothing is shown yet (a later read keeps what is shown under the
    // loading overlay). The screen's "loading".
    bool firstLoading() const { return busy() && !m_record; }
    State state() const;
    QString title() const;
    QString subTitle() const;
    bool showBranchChooser() const { return !m_record || !m_record->oid; }
    bool showNote() const { return state() != State::balance; }
    bool noteEditable() const { return state() == State::newCount; }
    QString note() const { return m_note; }
    void setNote(const QString &note);
    bool linesEditable() const { return state() == State::newCount; }
    bool showSave() const { return state() == State::newCount; }
    bool canSave() const { return showSave() && m_record.has_value() && m_loadError.isEmpty() && !busy(); }
    bool showClose() const { return state() == State::savedCount && !m_record->isClosed.value_or(false); }
    QString loadError() const { return m_loadError; }
    QString emptyText() const;
    bool markUncounted() const { return m_markUncounted; }
    CountLinesModel *lines() { return &m_lines; }
    const std::optional<IInventory> &record() const { return m_record; }

    // Opening: the saved count is shown as it is; otherwise the chosen branch's balance loads.
    Q_INVOKABLE void start();
    QCoro::Task<> startTask();
    // The branch chooser's choice (the branch's oid). In a new count with typed quantities the
    // page asks first; "no" keeps the count and the branch it was made for. A choice the page
    // takes becomes InventoryProvider's chosen branch and is loaded through the shared load (one
    // made while a balance loads is loaded after it); during a save or a close none is taken.
    Q_INVOKABLE void chooseBranch(const QString &oid);
    QCoro::Task<> changeBranch(QString oid);
    // "Хадгалах" and "Хаалт хийх".
    Q_INVOKABLE void save();
    QCoro::Task<> saveTask();
    Q_INVOKABLE void close();
    QCoro::Task<> closeTask();

signals:
    void changed();
    void noteChanged();

private:
    // Loads the balance of a branch into the shown record; false when it failed. The failure
    // text stays on the page.
    // Read through ViewModel::load (the newest branch wins); done once it is shown.
    QCoro::Task<bool> loadBalance(std::optional<QString> branchId, bool showLoading);
    static QCoro::Task<MyResult> balanceOf(QString master, std::optional<QString> branchId, bool showLoading);
    bool applyBalance(const MyResult &result, const std::optional<QString> &branchId);
    // A saved count's reply: the stored count in view mode, or the unreadable reply told.
    void showSaved(const MyResult &result);
    void show(IInventory record);
    QString masterOid() const;

    bool m_countMode = false;
    QVariantMap m_countData;
    std::optional<IInventory> m_record;
    QString m_note;
    QString m_loadError;
    bool m_markUncounted = false;
    // The branch the shown lines belong to.
    std::optional<QString> m_branchOid;
    CountLinesModel m_lines;
};
