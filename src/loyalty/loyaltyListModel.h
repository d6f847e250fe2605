#pragma once

#include "fieldRowsModel.h"
#include "viewModel.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// A row of a loyalty list.
struct LoyaltyRow
{
    QString title;
    QString subTitle;
    QString value;
    bool operator==(const LoyaltyRow &) const = default;
};

// The rows of a loyalty list as QML reads them: "title", "subTitle" and "value" per row,
// changed row by row when the list is read again.
class LoyaltyRowsModel : public FieldRows<LoyaltyRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by a loyalty list")

public:
    using Row = LoyaltyRow;

    explicit LoyaltyRowsModel(QObject *parent = nullptr);
};

// A restaurant's list of the loyalty screens (gift-card batches, product discounts): its loads
// through the base's shared load (the first, a pull, a reload after a page closed with
// "refresh" or a delete), the rows, and the delete of a row after the question. A failed load
// keeps the rows and tells the message.
class LoyaltyListModel : public ViewModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString masterId READ masterId WRITE setMasterId NOTIFY masterIdChanged)
    // True from the start until the first load has ended, whatever its outcome.
    Q_PROPERTY(bool loading READ firstLoading NOTIFY loadingChanged)
    Q_PROPERTY(LoyaltyRowsModel *rows READ rowsModel CONSTANT)

public:
    explicit LoyaltyListModel(QObject *parent = nullptr);

    QString masterId() const { return m_masterId; }
    void setMasterId(const QString &id);
    bool firstLoading() const { return !m_loaded; }
    LoyaltyRowsModel *rowsModel() const { return m_rows; }
    const QList<LoyaltyRowsModel::Row> &rows() const { return m_rows->rows(); }

    // Loads the list; a load asked for while one runs follows it.
    Q_INVOKABLE void refresh();
    // A page opened from the list closed with its result: "refresh" reloads after a zero-length
    // delay, anything else changes nothing.
    Q_INVOKABLE void pageClosed(const QString &result);
    // The delete of the row's record, after the question.
    Q_INVOKABLE void remove(int row);

signals:
    void masterIdChanged();
    void loadingChanged();

protected:
    // The call that reads the restaurant's list.
    virtual QCoro::Task<MyResult> request(QString masterId) const = 0;
    // Takes a successful reply: false with the reason when its data does not read.
    virtual bool take(const MyResult &reply, QString *why) = 0;
    // The id of a row's record; none when it cannot be deleted (it has no id).
    virtual std::optional<QString> idAt(int row) const = 0;
    // The delete of the record with that id.
    virtual QCoro::Task<MyResult> deleteCall(QString id) const = 0;
    // Whether a failed load ends (and the first load counts as done) only once its message was
    // closed.
    virtual bool loadWaitsForMessage() const { return false; }
    void setRows(const QList<LoyaltyRowsModel::Row> &rows) { m_rows->setRows(rows); }

private:
    void loaded(const MyResult &reply);
    void markLoaded();
    QCoro::Task<> removeTask(std::optional<QString> id);

    QString m_masterId;
    bool m_loaded = false;
    LoyaltyRowsModel *m_rows;
};
