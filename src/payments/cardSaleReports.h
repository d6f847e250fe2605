#pragma once

#include "myResult.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <qcoro/qcorotask.h>

// Reports the card sales kept in the card link's journal (DtbSaleJournal) to the service
// ("databank/bt") until the service has them. A sale leaves the journal only when the service
// acknowledged its report; a refused or unanswered report stays and goes again on the next
// round (report(), reportAll(), or the retry timer), so a sale is neither lost nor left out by
// a restart. One report of a sale is on its way at a time: asking again while it is, waits for
// that report instead of sending a second one.
//
// The report of a reader sale says "status_code" "true" only when the processor approved it
// ("resp_code" "000") and the terminal finished it; an unfinished one goes as "false" with the
// reason as its note, for the staff to settle with the bank; so does a sale in doubt (its
// processor reply was lost), with the note that the card may have been charged. A sale still
// waiting for its reply is not reported; one left waiting by a run that ended is taken as in
// doubt by the next round (reportAll), so a restart reports it once.
class CardSaleReports : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)

public:
    static CardSaleReports &instance();
    explicit CardSaleReports(QObject *parent = nullptr);

    int pendingCount() const;

    // Keeps an approved sale of the Android terminal (its answer's "ret") for the order; the
    // journal id, none when it could not be kept.
    std::optional<QString> keepPosSale(const QString &memberSaleId, const QJsonObject &ret);

    // Reports one kept sale; success once the service has it (also when it already had it).
    QCoro::Task<MyResult> report(QString journalId);
    // Reports every kept sale; the number still kept afterwards.
    QCoro::Task<int> reportAll();
    // Reports every kept sale now and then again every intervalMs while any is kept.
    void startRetrying(int intervalMs);

    // The report body of a kept sale; none (with the reason) when it cannot be built.
    static std::optional<QJsonObject> bodyOf(const QString &journalId, QString *error = nullptr);

signals:
    void changed();
    void reported(const QString &journalId, bool ok);

private:
    QSet<QString> m_sending;
    QTimer m_retry;
};
