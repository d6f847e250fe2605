#pragma once

#include "branch.h"
#include "enums.h"
#include "memberSale.h"
#include "paymentRoads.h"
#include "viewModel.h"

#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <qqmlintegration.h>

// The one-shot timer of the kiosk's paid view. The screen uses a QTimer; tests hand in one
// they fire themselves.
class PaymentReturnTimer
{
public:
    virtual ~PaymentReturnTimer() = default;
    virtual void start(int ms, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;

    // The timer new payment screens use; none installed: a QTimer.
    static PaymentReturnTimer *make();
    // Installs a factory (tests); an empty one goes back to QTimer.
    static void setFactory(std::function<PaymentReturnTimer *()> factory);
};

// The payment screen of one order: creates the order on the service (or joins and reloads an
// existing one), shows its amounts, payments and methods from DataProvider's current order,
// runs the road of a tapped method (PaymentRoads) and turns into the paid view once the order
// is paid. The screen never polls: the payment hub reloads the order on every push.
class PaymentWidgetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant branch READ branchValue WRITE setBranchValue NOTIFY changed)
    Q_PROPERTY(bool isVip MEMBER m_isVip NOTIFY changed)
    Q_PROPERTY(MemberSale order READ order NOTIFY changed)
    Q_PROPERTY(bool hasLines READ hasLines NOTIFY changed)
    Q_PROPERTY(bool paid READ paid NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool readerButton READ readerButton NOTIFY changed)
    Q_PROPERTY(bool readerConnected READ readerConnected NOTIFY changed)
    Q_PROPERTY(bool canReissueEbarimt READ canReissueEbarimt NOTIFY changed)
    Q_PROPERTY(bool pagerTile READ pagerTile NOTIFY changed)
    Q_PROPERTY(QString pagerLabel READ pagerLabel NOTIFY changed)
    Q_PROPERTY(bool pagerTappable READ pagerTappable NOTIFY changed)
    Q_PROPERTY(QString tableNo READ tableNo NOTIFY changed)
    Q_PROPERTY(QString ebarimtSubtitle READ ebarimtSubtitle NOTIFY changed)
    Q_PROPERTY(QString ebarimtTypeName READ ebarimtTypeName NOTIFY changed)
    Q_PROPERTY(bool einvoiceTile READ einvoiceTile NOTIFY changed)
    Q_PROPERTY(QVariantList summaryRows READ summaryRows NOTIFY changed)
    Q_PROPERTY(bool modeSwitch READ modeSwitch NOTIFY changed)
    Q_PROPERTY(int paymentMode READ paymentMode NOTIFY changed)
    Q_PROPERTY(QVariantList methods READ methods NOTIFY changed)
    Q_PROPERTY(bool handling READ handling NOTIFY changed)
    Q_PROPERTY(QString callNumber READ callNumber NOTIFY changed)
    // "citizen" (QR, lottery), "other" (registered to a customer) or "" (no e-receipt).
    Q_PROPERTY(QString receiptKind READ receiptKind NOTIFY changed)
    Q_PROPERTY(QString receiptQr READ receiptQr NOTIFY changed)
    Q_PROPERTY(QString receiptText READ receiptText NOTIFY changed)
    Q_PROPERTY(bool returnTimerActive READ returnTimerActive NOTIFY changed)

public:
    static constexpr int returnDelayMs = 30000;

    explicit PaymentWidgetModel(QObject *parent = nullptr);
    ~PaymentWidgetModel() override;

    QVariant branchValue() const { return QVariant::fromValue(m_branch); }
    void setBranchValue(const QVariant &value);
    void setBranch(const Branch &branch) { m_branch = branch; emit changed(); }
    void setVip(bool vip) { m_isVip = vip; emit changed(); }

    MemberSale order() const { return m_order; }
    bool hasLines() const { return !m_order.items.isEmpty(); }
    bool paid() const { return isPaid(m_order); }
    static bool isPaid(const MemberSale &order);
    QString title() const;
    QString subtitle() const;
    bool readerButton() const;
    bool readerConnected() const;
    bool canReissueEbarimt() const { return m_order.isBuildVat(); }
    bool pagerTile() const { return m_branch.saleNoType != SaleNoType::auto_; }
    QString pagerLabel() const;
    bool pagerTappable() const { return mode() == AppMode::kiosk; }
    QString tableNo() const;
    QString ebarimtSubtitle() const;
    QString ebarimtTypeName() const;
    bool einvoiceTile() const { return hasMethod(PaymentTypes::credit); }
    QVariantList summaryRows() const;
    bool modeSwitch() const { return !m_creationMode || *m_creationMode != AppMode::user; }
    int paymentMode() const { return m_paymentMode; }
    QVariantList methods() const;
    bool handling() const { return m_handling; }
    QString callNumber() const;
    QString receiptKind() const;
    QString receiptQr() const;
    QString receiptText() const;
    bool returnTimerActive() const { return m_timer && m_timer->active(); }

    // Start-up: create the order from the cart, or join and reload an existing one.
    Q_INVOKABLE void start();
    QCoro::Task<> initialLoad();
    // Join the order's room and reload it quietly (pull-to-refresh and some roads).
    Q_INVOKABLE void refresh();
    // Tells why the reloaded order did not read (empty when it did or nothing was reloaded).
    QCoro::Task<QString> refreshTask();
    // The "payment_check" button: reload under the overlay.
    Q_INVOKABLE void check();
    // The payment mode switch; on a kiosk it asks the role's PIN when the role has one.
    Q_INVOKABLE void choosePaymentMode(int mode);
    QCoro::Task<> choosePaymentModeTask(int mode);
    // A tap on the method of that row.
    Q_INVOKABLE void tapMethod(int index);
    QCoro::Task<> tapMethodTask(int index);
    // Leaving by the close action or the system back action.
    Q_INVOKABLE void tapBack();
    QCoro::Task<> tapBackTask();
    // The paid view's "new_order".
    Q_INVOKABLE void newOrder();
    Q_INVOKABLE void tapPager();
    QCoro::Task<> tapPagerTask();
    Q_INVOKABLE void tapEbarimt();
    QCoro::Task<> tapEbarimtTask(bool takeAgain);
    Q_INVOKABLE void reissueEbarimt();
    // The paid view's print icon: the receipt goes to the local service program in the loading
    // overlay, which says so when it could not be printed.
    Q_INVOKABLE void print();
    QCoro::Task<> printTask();
    Q_INVOKABLE void cancelCardRead();
    // The paid view's e-receipt button: the approval keypad, then the validation dialog.
    Q_INVOKABLE void openApproval();

    // The rebuild from DataProvider's order (also on every change of it).
    void rebuild();
    AppMode mode() const;

signals:
    void changed();
    // The screen leaves its stack with this result ("" for none).
    void closeRequested(const QString &result);

private:
    bool hasMethod(int type) const;
    void tellPrintFailed(const QString &saleId, const QString &message);
    PaymentContext context() const;
    void leaveHome();
    void stopTimer();

    Branch m_branch;
    bool m_isVip = false;
    MemberSale m_order;
    std::optional<AppMode> m_creationMode;
    int m_paymentMode = 0;
    // A tapped method's flow is under way, from the tap to the road's answer: the guard that keeps
    // a second tap from charging again, kept apart from busy so that nothing else busy counts can
    // lift it.
    bool m_handling = false;
    bool m_paidAtLastBuild = false;
    bool m_started = false;
    PaymentReturnTimer *m_timer = nullptr;
};
