#pragma once

#include "fieldRowsModel.h"
#include "giftCardGroup.h"
#include "giftcard.h"
#include "viewModel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// A visible card of a batch as its row shows it.
struct CouponCardRow
{
    QString title;
    QString stateText;
    QColor stateColor;
    QString amount;
    bool marked = false;
    bool expired = false;
    bool operator==(const CouponCardRow &) const = default;
};

// The visible cards as QML reads them: "title", "stateText", "stateColor", "amount", "marked"
// and "expired" per card, changed row by row when the cards, the marks or the filter change.
class CouponCardRowsModel : public FieldRows<CouponCardRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by a batch's cards")

public:
    using Row = CouponCardRow;

    explicit CouponCardRowsModel(QObject *parent = nullptr);
};

// The cards of one gift-card batch (the page CouponDetail): the search by promotion code, the
// state filter, the marks and the change of the marked cards' state.
class CouponCardsModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // The batch (a GiftCardGroup).
    Q_PROPERTY(QVariant group READ groupValue WRITE setGroup NOTIFY changed)
    // The theme's outline colour, which an invalid card's state takes.
    Q_PROPERTY(QColor outline READ outline WRITE setOutline NOTIFY changed)
    // A row per visible card.
    Q_PROPERTY(CouponCardRowsModel *rows READ rowsModel CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString validity READ validity NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    // At least one visible card is marked.
    Q_PROPERTY(bool selecting READ selecting NOTIFY changed)
    // The select-all action still has a card to mark.
    Q_PROPERTY(bool canSelectAll READ canSelectAll NOTIFY changed)
    // The state the filter shows: 0 to 4, or noFilter.
    Q_PROPERTY(int filter READ filter NOTIFY changed)

public:
    explicit CouponCardsModel(QObject *parent = nullptr);

    static constexpr int noFilter = 10;
    static inline const QString expiredNotice = QStringLiteral("Хугацаа дууссан купоныг сэргээж болохгүйг анхаарна уу!");

    QVariant groupValue() const { return QVariant::fromValue(m_group); }
    void setGroup(const QVariant &group);
    QColor outline() const { return m_outline; }
    void setOutline(const QColor &colour);
    CouponCardRowsModel *rowsModel() const { return m_rows; }
    const QList<CouponCardRow> &rows() const { return m_rows->rows(); }
    QString countText() const;
    QString validity() const;
    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    bool selecting() const;
    bool canSelectAll() const;
    int filter() const { return m_filter; }

    // The cards the list can show (the filter's), and those the search lets through.
    const QList<Giftcard> &shown() const { return m_shown; }
    QList<Giftcard> visible() const;

    // Reads the batch's cards (busy while it runs).
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void longPress(int row);
    Q_INVOKABLE void tap(int row);
    Q_INVOKABLE void toggleAll();
    Q_INVOKABLE void chooseFilter();
    Q_INVOKABLE void changeState();

    // The filter's choice applied: a state, or clear.
    void applyFilter(int state);

signals:
    void changed();
    // A short notice at the foot of the page.
    void notice(const QString &text);

private:
    void loaded(const MyResult &result);
    QCoro::Task<> chooseFilterTask();
    QCoro::Task<> changeStateTask();
    // The visible row's card in the shown list.
    Giftcard *cardAt(int row);
    // The rows follow the cards, the marks, the filter and the search; then changed().
    void update();

    GiftCardGroup m_group;
    QColor m_outline = QColor(0x00, 0x39, 0x4D);
    QList<Giftcard> m_cards;
    QList<Giftcard> m_shown;
    QString m_search;
    int m_filter = noFilter;
    CouponCardRowsModel *m_rows;
};
