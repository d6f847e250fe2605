#pragma once

#include "master.h"
#include "viewModel.h"
#include "walletModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class GadgetListModel;

// One row of the wallet page, as it shows.
struct WalletRow
{
    Q_GADGET
    // The reason's translation, upper-cased.
    Q_PROPERTY(QString title MEMBER title)
    // "yyyy.MM.dd HH:mm:ss".
    Q_PROPERTY(QString dateText MEMBER dateText)
    // amount × att with its sign and "₮".
    Q_PROPERTY(QString amountText MEMBER amountText)
    // Money in (green, a downward arrow); otherwise out (red, an upward arrow).
    Q_PROPERTY(bool incoming MEMBER incoming)

public:
    QString title;
    QString dateText;
    QString amountText;
    bool incoming = false;

    bool operator==(const WalletRow &) const = default;
    static WalletRow of(const WalletModel &movement);
};

// The wallet page: the member's wallet movements restaurant by restaurant, with the chosen
// restaurant's balance. Everything lives with the page; nothing goes to the shared state.
//
// A load (GET "member/wallet/history", the page's pull) replaces the movements and appends the
// restaurants it names that the list does not hold yet (restaurants are never dropped while the
// page lives); the first restaurant is chosen when none is. A failed load, or a reply that does
// not read, changes nothing and shows nothing.
class WalletHistoryModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasMovements READ hasMovements NOTIFY changed)
    // The chosen restaurant's name on the chooser, cut to 10 characters and "...".
    Q_PROPERTY(QString chosenName READ chosenName NOTIFY changed)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY changed)
    Q_PROPERTY(GadgetListModel *rows READ rows CONSTANT)

public:
    explicit WalletHistoryModel(QObject *parent = nullptr);

    bool hasMovements() const { return !m_movements.isEmpty(); }
    QString chosenName() const;
    double balance() const;
    QString balanceText() const;
    GadgetListModel *rows() const { return m_rows; }
    const QList<Master> &restaurants() const { return m_restaurants; }
    std::optional<Master> chosen() const;
    // The movements of the chosen restaurant, in the service's order.
    QList<WalletModel> shown() const;

    // A restaurant's name as the chooser shows it: longer than 10 characters, the first 10
    // and "...".
    static QString shortName(const QString &name);
    // The balance's text: the money pattern and "₮".
    static QString balanceTextOf(double balance);

    // The page's pull (and its first load).
    Q_INVOKABLE void refresh();
    // The chooser: the restaurant sheet; the restaurant tapped becomes the chosen one.
    Q_INVOKABLE void choose();

    // A reply's movements, as a load takes them.
    void take(const QList<WalletModel> &movements);
    void setChosen(const QString &masterId);

signals:
    void changed();

private:
    QCoro::Task<> runChoose();
    void rebuild();

    QList<WalletModel> m_movements;
    QList<Master> m_restaurants;
    int m_chosen = -1;
    GadgetListModel *m_rows;
};
