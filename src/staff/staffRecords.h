#pragma once

#include "gadgetListModel.h"
#include "loadingOverlay.h"
#include "myResult.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// One row of the staff and position lists: the title, the subtitle and the mark at its end
// ("" for none), with the record's id.
struct StaffRow
{
    Q_GADGET
    Q_PROPERTY(QString recordId MEMBER recordId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subTitle MEMBER subTitle)
    Q_PROPERTY(QString traling MEMBER traling)

public:
    QString recordId;
    QString title;
    QString subTitle;
    QString traling;

    bool operator==(const StaffRow &) const = default;
};

// What the staff list and the positions list share: their rows, the load that fills them, and
// the add/edit sheet over one record at a time, saved under the loading overlay (which tells a
// refusal) and followed by a load of the list.
class StaffRecordsModel : public ViewModel
{
    Q_OBJECT
    QML_ANONYMOUS
    // A load is under way (the pull indicator spins).
    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)
    Q_PROPERTY(GadgetListModel *rows READ rowModel CONSTANT)
    // The record in the sheet can be saved.
    Q_PROPERTY(bool isActive READ isActive NOTIFY tempChanged)
    // The record in the sheet is a stored one.
    Q_PROPERTY(bool isUpdate READ isUpdate NOTIFY tempChanged)

public:
    explicit StaffRecordsModel(QObject *parent = nullptr);

    GadgetListModel *rowModel() const { return m_rows; }
    virtual bool isActive() const = 0;
    virtual bool isUpdate() const = 0;

    // Loads the list; the newest load wins.
    Q_INVOKABLE virtual void refresh() = 0;
    // "save": sends the record of the sheet (created without an id, changed with one); on
    // success the list loads again and the sheet closes.
    Q_INVOKABLE void save();
    QCoro::Task<bool> saveTask();

signals:
    void tempChanged();
    // The screen opens the sheet over this model.
    void sheetRequested();
    // A save succeeded: the sheet closes.
    void saved();

protected:
    // The call that stores the record of the sheet as it is now (it holds a copy).
    virtual RequestCall saveCall() const = 0;
    void setRows(const QList<StaffRow> &rows) { m_rows->setRecords(rows); }

private:
    GadgetListModel *m_rows;
};
