#pragma once

#include "branch.h"
#include "dialogs.h"
#include "enums.h"
#include "flDroidConnection.h"
#include "loadingOverlay.h"
#include "memberSale.h"
#include "myResult.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The device's role as the payment roads read it: its login (for the local service's card
// purchase), its PIN gate and its kiosk's terminal settings. Never logged.
struct PaymentRole
{
    QString username;
    QString password;
    QString pin;
    bool hasPin = false;
    // The role's key could not be read: its PIN gate stays shut.
    bool keyUnreadable = false;
    QString terminalId;
    std::optional<QString> devport;
    QString printerName;
    // The role's kiosk settings mark it as a cash desk: the pager dialog asks with digit boxes
    // instead of the customer's pager picture.
    bool isCashDesk = false;

    bool needsPin() const { return hasPin || keyUnreadable; }
};

// What the payment screen needs of the device: its role, the card reader's flag, the local
// service program and the two card terminals. The device area installs the real one
// (PaymentDeviceLink) from above; tests install doubles. The default has no role, no reader and
// no local service.
class PaymentDevice
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    virtual ~PaymentDevice() = default;

    virtual std::optional<PaymentRole> role() const { return std::nullopt; }
    // The reader flag held now, and the reader asked afresh (the flag then follows its answer).
    virtual bool readerConnected() const { return false; }
    virtual QCoro::Task<bool> isConnected();
    // Abandons a card read that waits on the reader.
    virtual void cancelCardRead();
    // Brings the Bluetooth reader into use once in the run (the card-reader start-up service).
    virtual void startReader() {}

    virtual QCoro::Task<bool> localServiceRunning();
    virtual QCoro::Task<> restartLocalService();
    virtual QCoro::Task<MyResult> localServicePay(Headers headers);
    virtual QCoro::Task<MyResult> print(MemberSale order, QString printerName);

    // One sale on the Bluetooth reader (DtbLink::doSale, the PIN asked on the PIN pad) for the
    // order whose id is the reference (the kept sale is reported for it), and the processor's
    // text for a code.
    virtual QCoro::Task<QJsonObject> readerSale(double amount, QString traceNo, QString reference);
    virtual std::optional<QString> tranErrorMsg(const QString &code) const;
    // One sale on the Android payment terminal.
    virtual QCoro::Task<FlDroidConnection::Answer> androidSale(QString requestJson);

    static PaymentDevice &instance();
    // Installs an implementation (not owned); null goes back to the default.
    static void install(PaymentDevice *device);
};

// The dialogs and overlays the roads ask the user through. The default opens the kit's dialogs
// on the window; tests install a scripted double.
class PaymentPrompts
{
public:
    virtual ~PaymentPrompts() = default;

    virtual QCoro::Task<DialogAnswer> info(QString title, QString note);
    virtual QCoro::Task<DialogAnswer> yesNo(YesNoDialogOptions options);
    // The PIN dialog: true when the four typed digits equal the pin.
    virtual QCoro::Task<bool> pin(QString pin);
    // The number dialog: the entered text, none on close or dismissal.
    virtual QCoro::Task<std::optional<QString>> number(QString title, int maxLength, QString unit, bool allowLeadingZero);
    // The gift-card code pad: the six-character code, "cancel", or none.
    virtual QCoro::Task<std::optional<QString>> voucher(QString title);
    // The one-line text sheet (numeric keyboard).
    virtual QCoro::Task<std::optional<QString>> textField(QString hint, QString title, QString subtitle);
    // Opens the invoice's QR dialog and returns once it is open.
    virtual void qr(QString title, QString data);
    // A request under the loading overlay: the envelope on success; none after a failure, which
    // the overlay shows.
    virtual QCoro::Task<std::optional<MyResult>> request(RequestCall call, LoadingRequestOptions options);
    // The loading overlay as an error with its text (closed by the user).
    virtual QCoro::Task<> error(QString text);
    // The loading overlay with a text; closeLoading closes it.
    virtual void loading(QString text);
    virtual void closeLoading();
    // A card sale on the reader under the card-reader overlay.
    virtual QCoro::Task<CardSaleResult> cardSale(CardSaleCall call, CardSaleRecord record);
    virtual QCoro::Task<bool> launch(QString link);

    static PaymentPrompts &instance();
    static void install(PaymentPrompts *prompts);
};

namespace PaymentTexts {
inline const QString unavailable = QStringLiteral("Тухайн төлбөрийн төрөл ашиглах боломжгүй эсвэл засвартай байна.");
inline const QString readerNotFoundTitle = QStringLiteral("Төхөөрөмж олдсонгүй");
inline const QString readerNotFoundNote = QStringLiteral("Төхөөрөмжийг асаагаад дахин оролдоно уу");
inline const QString noTerminalId = QStringLiteral("Төхөөрөмжийн ID тохируулаагүй тул картаар гүйлгээ хийх боломжгүй байна");
inline const QString noTrc = QStringLiteral("Төхөөрөмжийн TRC тохируулаагүй тул картаар гүйлгээ хийх боломжгүй байна");
inline const QString noComPort = QStringLiteral("Төхөөрөмжийн COM порт тохируулаагүй тул картаар гүйлгээ хийх боломжгүй байна");
inline const QString moreThanDue = QStringLiteral("Төлөх дүнгээс их байна");
inline const QString employeeCode = QStringLiteral("Ажилтны код");
inline const QString unsuccessful = QStringLiteral("Амжилтгүй");
inline const QString tokiTitle = QStringLiteral("Токи апп-р уншуулна уу");
inline const QString digipayTitle = QStringLiteral("DigiPay апп-р уншуулна уу");
inline const QString hipaySuffix = QStringLiteral(" апп-р уншуулна уу");
inline const QString unknownSale = QStringLiteral("Unkown sale result");
inline const QString failedSale = QStringLiteral("Failed to sale.");
inline const QString badLink = QStringLiteral("Төлбөрийн холбоос нээх боломжгүй байна");
} // namespace PaymentTexts

// The payment types of the methods the service offers.
namespace PaymentTypes {
enum : int {
    unavailable = 0,
    hipay = 6,
    toki = 7,
    reader = 8,
    cardConfirmed = 9,
    cash = 10,
    qpay = 12,
    socialPay = 13,
    giftCard = 14,
    wallet = 15,
    localCard = 16,
    fixedLink = 19,
    employeeCode = 20,
    account = 21,
    credit = 22,
    digipay = 23,
    terminal = 24,
};
// Whether a payment of the type, confirmed on the screen, asks the role's PIN (when the role has
// one): staff-confirmed card, cash and account always; credit on a kiosk, where the customer
// stands at the screen. The one rule of the confirmed payments' PIN gate.
bool asksRolePin(int type, AppMode mode);
// Types that never ask an amount in instalment mode.
bool asksNoAmount(int type);
} // namespace PaymentTypes

// What a road starts from: taken when the tap is handled and kept for the whole road, so a hub
// reload meanwhile changes none of its amounts or ids.
struct PaymentContext
{
    MemberSale order;
    Branch branch;
    AppMode mode = AppMode::user;
    std::optional<PaymentRole> role;

    // What is left to pay, never below zero; a figure that is not a number stays one, so that
    // the road refuses it for what it is.
    double due() const
    {
        const double left = order.pricePay - order.pricePaid;
        return left != left ? left : std::max(0.0, left);
    }
};

// What a road asks its screen for afterwards.
enum class RoadFollowUp { none, refresh };

// The road of every payment type.
class PaymentRoads
{
public:
    // The amount a road sends: the instalment amount when one is given, never more than is due;
    // otherwise what is due.
    static double amountOf(const PaymentContext &context, std::optional<double> price);
    // An amount rounded to the cent (a figure that is not finite stays as it is).
    static double toCents(double amount);
    // Why an amount, rounded to the cent, may not be asked of any peer (translated): not
    // finite, not above zero or above PaymentAmount::maximum(); nothing when it may.
    static std::optional<QString> refusalOf(double amount);
    // The amount as the local service takes it: a decimal number with at least one decimal
    // digit ("15000.0", "12.5").
    static QString decimalText(double amount);
    // Whether the type charges a card through a peer that takes the amount as text:
    // the card reader (8), the local service (16, and 24 on a kiosk) or the Android terminal (24).
    static bool isCardRoad(int type);
    // The amount of a card road as its peer gets it, cut toward zero to what that peer takes, so
    // that a card is never asked for more than is due: the card reader two decimals ("0.50"),
    // the local service a decimal number to the cent ("15000.0", "0.5"), the Android terminal a
    // whole number ("15000"). The figure of this text is what the road checks and sends.
    static QString cardAmountText(int type, AppMode mode, double amount);
    // The local service's card purchase headers of type 16 or 24, in the order it reads them.
    static PaymentDevice::Headers localCardHeaders(int type, const PaymentContext &context, double amount);
    // Whether an invoice's deep link may be opened: https or a known payment app's scheme, with
    // no user information before its host (the host it names is the host it opens).
    static bool isPaymentLink(const QString &link);

    // Runs the road of the type. The road has done its part when the task ends (a QR road once
    // its dialog is open); the follow-up tells the screen to reload the order.
    static QCoro::Task<RoadFollowUp> run(int type, QString name, std::optional<double> price, PaymentContext context);

private:
    static QCoro::Task<RoadFollowUp> confirmed(int type, double amount, PaymentContext context);
    static QCoro::Task<RoadFollowUp> invoice(int type, QString name, double amount, PaymentContext context);
    static QCoro::Task<RoadFollowUp> giftCard(PaymentContext context);
    static QCoro::Task<RoadFollowUp> wallet(PaymentContext context);
    static QCoro::Task<RoadFollowUp> employee(PaymentContext context);
    static QCoro::Task<RoadFollowUp> reader(double amount, PaymentContext context);
    static QCoro::Task<RoadFollowUp> localCard(int type, double amount, PaymentContext context);
    static QCoro::Task<RoadFollowUp> androidTerminal(double amount, PaymentContext context);
    static QCoro::Task<MyResult> pay(int type, double amount, PaymentContext context);
};
