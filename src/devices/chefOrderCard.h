#pragma once

#include "chefOrder.h"
#include "viewModel.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <memory>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class SoundPlayer;

// One card of the kitchen grid: the order's header (where it goes, its numbers, its time and how
// long it has waited), its lines, and what the kitchen does on it: the whole paid order to ready
// (header tap, in chef mode), single lines on to ready or completed, the delivery details, and
// the call-out: the number the order is called by and a second word through the speaker, then
// the waiters called when a kitchen role of the device asks for it.
//
// Moves and calls await their replies and show a failure when one comes.
class ChefOrderCard : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChefOrder order READ order WRITE setOrder NOTIFY orderChanged)
    // The state of the list the card stands in (an OrderStatus index).
    Q_PROPERTY(int status READ statusIndex WRITE setStatusIndex NOTIFY orderChanged)
    // The device's record asks for the re-announcement.
    Q_PROPERTY(bool speaker MEMBER m_speaker NOTIFY orderChanged)
    Q_PROPERTY(QString located READ located NOTIFY orderChanged)
    Q_PROPERTY(QString numberLine READ numberLine NOTIFY orderChanged)
    // "" stands for the theme's outline colour.
    Q_PROPERTY(QString typeColor READ typeColor NOTIFY orderChanged)
    Q_PROPERTY(QString placeColor READ placeColor NOTIFY orderChanged)
    // The row under the numbers: pickup time, the delivery word, or nothing.
    Q_PROPERTY(QString pickupLabel READ pickupLabel NOTIFY orderChanged)
    Q_PROPERTY(QString pickupTime READ pickupTime NOTIFY orderChanged)
    Q_PROPERTY(QString deliveryLabel READ deliveryLabel NOTIFY orderChanged)
    Q_PROPERTY(bool isDelivery READ isDelivery NOTIFY orderChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY orderChanged)
    Q_PROPERTY(QString waitText READ waitText NOTIFY waitChanged)
    Q_PROPERTY(bool headerTappable READ headerTappable NOTIFY orderChanged)
    // One map per line: {name, qtyText, badgeColor, imageUrl, tappable}.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY orderChanged)

public:
    static inline const QString pickupColor = QStringLiteral("#F4841A");
    static inline const QString deliveryColor = QStringLiteral("#00C5A8");
    static inline const QString vipColor = QStringLiteral("#E10000");
    static inline const QString pickupBarColor = QStringLiteral("#007CCF");
    static inline const QString plainBadgeColor = QStringLiteral("#00394D");
    static inline const QString againQuestion = QStringLiteral(" дахин зарлах уу?");
    static inline const QString printQuestion = QStringLiteral("Захиалгын билл хэвлэх үү");
    static inline const QString secondWord = QStringLiteral("audios/others/second-2.wav");
    // The pause after each word of the call-out; tests shorten it.
    static int &callOutPauseMs();

    explicit ChefOrderCard(QObject *parent = nullptr);
    ~ChefOrderCard() override;

    ChefOrder order() const { return m_order; }
    void setOrder(const ChefOrder &order);
    OrderStatus status() const { return m_status; }
    int statusIndex() const { return enumIndex(m_status); }
    void setStatusIndex(int index);
    void setStatus(OrderStatus status);
    void setSpeaker(bool speaker) { m_speaker = speaker; }

    QString located() const { return m_order.located(); }
    QString numberLine() const { return m_order.no + QStringLiteral(" / #") + QString::number(m_order.dayNo); }
    QString typeColor() const;
    QString placeColor() const;
    QString pickupLabel() const;
    QString pickupTime() const;
    QString deliveryLabel() const;
    bool isDelivery() const { return m_order.orderType == OrderType::delivery; }
    QString timeText() const;
    QString waitText() const;
    bool headerTappable() const;
    QVariantList lines() const;
    // A line can be tapped (its state is under payment, paid or ready), and the tap acts (the
    // line is not paid, or the program is in chef mode).
    bool lineTappable(int index) const;
    bool lineActs(int index) const;
    // The state a tapped line moves to: completed in the ready list, ready in the others.
    OrderStatus nextLineStatus() const { return m_status == OrderStatus::ready ? OrderStatus::completed : OrderStatus::ready; }

    // How long the order has waited at `now`: whole hours (not wrapped at 24), minutes, seconds.
    static QString waitingText(const QDateTime &date, const QDateTime &now);
    // The call-out's first word: base + "audios" + "/numbers/table" (vip up to table 30) or
    // "/numbers/" + the called number + ".wav"; none when the number is not a plain number or
    // has 8 characters.
    static std::optional<QString> numberSoundPath(const ChefOrder &order);
    // The delivery details' note.
    static QString deliveryNote(const ChefOrder &order);

    Q_INVOKABLE void tapHeader();
    QCoro::Task<bool> tapHeaderTask();
    Q_INVOKABLE void longPressHeader();
    QCoro::Task<bool> longPressHeaderTask();
    Q_INVOKABLE void tapLine(int index);
    QCoro::Task<bool> tapLineTask(int index);
    Q_INVOKABLE void longPressLine(int index);
    Q_INVOKABLE void openAddress();
    QCoro::Task<> openAddressTask();
    Q_INVOKABLE void callToMember();
    // The call-out under the loading overlay; its envelope (a failure of the waiters' call).
    QCoro::Task<std::optional<MyResult>> callToMemberTask();

signals:
    void orderChanged();
    void waitChanged();
    // The list the card stands in must be loaded again.
    void refreshRequested();

private:
    ChefOrder m_order;
    OrderStatus m_status = OrderStatus::paid;
    bool m_speaker = false;
    QTimer m_ticker;
    std::shared_ptr<SoundPlayer> m_player;
};
