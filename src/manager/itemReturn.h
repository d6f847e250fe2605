#pragma once

#include "memberSaleItem.h"

#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// What the return dialog closes with: how many of the line go back, and the manager's note.
struct ItemReturnAnswer
{
    qint64 qty = 0;
    QString note;
    bool operator==(const ItemReturnAnswer &) const = default;

    // The words the dialog closes with ({"qty", "note"} as JSON) and their one reading; none
    // for a dismissal or anything else.
    QString toAnswer() const;
    static std::optional<ItemReturnAnswer> answerOf(const QString &answer);
};

// The return dialog's fields and rules: the quantity (starts "1"), the note and the code. The
// code must be the installation's return code, typed exactly; the quantity a whole number from 1
// to what is left on the line. A wrong code or a refused quantity is told and the dialog stays
// open with everything typed kept; nothing is sent.
class ItemReturnEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString qty READ qty WRITE setQty NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    // The expected code, kept from the moment the dialog opens.
    Q_PROPERTY(QString pin MEMBER m_pin NOTIFY changed)
    // What is left on the line (its quantity with its returns counted off).
    Q_PROPERTY(double left MEMBER m_left NOTIFY changed)

public:
    using QObject::QObject;

    QString qty() const { return m_qty; }
    QString note() const { return m_note; }
    QString code() const { return m_code; }
    void setQty(const QString &text);
    void setNote(const QString &text);
    void setCode(const QString &text);

    // The quantity text read: a whole number from 1 to `left`; none otherwise.
    static std::optional<qint64> readQty(const QString &text, double left);

    // "close": the quantity is emptied and the dialog closes without an answer.
    Q_INVOKABLE void close();
    // "return": the code, then the quantity; a good pair closes the dialog with its answer.
    Q_INVOKABLE void confirm();
    QCoro::Task<bool> confirmTask();

signals:
    void changed();
    // The dialog closes with this answer ("" for none).
    void finished(const QString &answer);

private:
    QString m_qty = QStringLiteral("1");
    QString m_note;
    QString m_code;
    QString m_pin;
    double m_left = 0;
    bool m_asking = false;
};

// The return of one order line, as the order's detail runs it.
namespace ItemReturn {
// What is left on the line to return: its quantity plus its (negative) returned quantity.
double leftOf(const MemberSaleItem &line);
// The dialog over the page, titled with the line's name, expecting the code: its answer, none
// when it was closed or dismissed.
QCoro::Task<std::optional<ItemReturnAnswer>> dialog(MemberSaleItem line, QString pin);
// POST "member/sale/item/return" for the line inside the loading overlay: true when the
// service took it (a failure shows in the overlay). An answer outside the line's rules sends
// nothing.
QCoro::Task<bool> send(MemberSaleItem line, ItemReturnAnswer answer);
// The dialog with the installation's return code, then the request: true when a request was
// sent (whatever its outcome: the detail reloads then).
QCoro::Task<bool> run(MemberSaleItem line);
} // namespace ItemReturn
