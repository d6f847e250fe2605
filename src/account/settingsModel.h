#pragma once

#include "branchMember.h"
#include "enums.h"
#include "myResult.h"
#include "reportMemberSaleProduct.h"
#include "viewModel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The settings tab, also pushed by the kiosk as a page with a back button and its branch: which
// rows show for the mode and the sign-in, the member card, the language code, the kiosk menu
// orientation, and the roads of every row and of the app bar's actions (the sales workbook, the
// card terminal settlement, the mode switch), the device detach and the sign-out.
//
// It follows the signed-in member, the device's roles, the mode, the token and the language:
// every change of them notifies changed().
class SettingsModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showBackButton READ showBackButton WRITE setShowBackButton NOTIFY paramsChanged)
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY paramsChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString memberTitle READ memberTitle NOTIFY changed)
    Q_PROPERTY(QString memberImage READ memberImage NOTIFY changed)
    Q_PROPERTY(QStringList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool userMode READ userMode NOTIFY changed)
    Q_PROPERTY(bool kioskMode READ kioskMode NOTIFY changed)
    Q_PROPERTY(bool staffEntries READ staffEntries NOTIFY changed)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY changed)
    Q_PROPERTY(bool vertical READ vertical NOTIFY changed)
    Q_PROPERTY(QString orientationTitle READ orientationTitle NOTIFY changed)
    Q_PROPERTY(int salesCount READ salesCount NOTIFY changed)
    Q_PROPERTY(QString detachTitle READ detachTitleText CONSTANT)

public:
    // The rows by name, in the screen's order.
    static inline const QString memberCardRow = QStringLiteral("memberCard");
    static inline const QString loginRow = QStringLiteral("login");
    static inline const QString orderHistoryRow = QStringLiteral("orderHistory");
    static inline const QString walletRow = QStringLiteral("wallet");
    static inline const QString vatRow = QStringLiteral("vat");
    static inline const QString languageRow = QStringLiteral("language");
    static inline const QString darkModeRow = QStringLiteral("darkMode");
    static inline const QString orientationRow = QStringLiteral("orientation");
    static inline const QString detachRow = QStringLiteral("detach");
    static inline const QString helpRow = QStringLiteral("help");
    static inline const QString createRestaurantRow = QStringLiteral("createRestaurant");
    static inline const QString logoutRow = QStringLiteral("logout");
    static inline const QString footerRow = QStringLiteral("footer");

    // The texts the screen shows as they stand.
    static inline const QString phonePrefix = QStringLiteral("(+976) ");
    static inline const QString detachTitle = QStringLiteral("Төхөөрөмжийг салгах");
    static inline const QString detachWarning = QStringLiteral("АНХААР");
    static inline const QString detachNote = QStringLiteral(
        "Санамж: САЛГАХ товчийг дарсанаар энэ төхөөрөмж дээр бүртгэлтэй бүх эрхээс салгана. Та итгэлтэй байна уу?");
    static inline const QString detachYes = QStringLiteral("Салгах");
    static inline const QString noSalesNote = QStringLiteral("Сонгогдсон хугацаанд борлуулалт хийгдээгүй байна");
    static inline const QString fileInUse = QStringLiteral("being used by another process");
    static inline const QString fileInUseNote = QStringLiteral("Нээлттэй байгаа Excel файлыг хаана уу!");
    static inline const QString settlementNoAnswer = QStringLiteral("Хариу ирсэнгүй.");
    static inline const QString settlementDone = QStringLiteral("Өндөрлөгөө амжилттай хийгдлээ");
    // The red of the confirming buttons that detach or sign out.
    static constexpr QRgb dangerColor = 0xDDD10606;

    explicit SettingsModel(QObject *parent = nullptr);

    bool showBackButton() const { return m_showBackButton; }
    void setShowBackButton(bool value);
    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &value);

    QString title() const;
    bool signedIn() const;
    QString memberTitle() const;
    QString memberImage() const;
    QStringList rows() const;
    bool userMode() const;
    bool kioskMode() const;
    bool staffEntries() const;
    QString languageCode() const;
    bool vertical() const { return m_vertical; }
    QString orientationTitle() const;
    int salesCount() const { return int(m_sales.size()); }
    QString detachTitleText() const { return detachTitle; }
    QList<ReportMemberSaleProduct> sales() const { return m_sales; }

    // The rows that show in a mode, for a signed-in member or nobody, and for a member who owns
    // restaurants, in the screen's order.
    static QStringList rowsFor(AppMode mode, bool signedIn, bool hasMaster);
    // The modes of a branch role (manager, chef, kiosk, waiter): only there do the member card
    // and the language row open the inventory sign-in and the printer test page.
    static bool isStaffMode(AppMode mode);
    // The member card's title: the name, or "(+976) " and the phone when the name is empty.
    static QString memberTitleOf(const QString &name, const QString &phone);

    // The row and action roads.
    Q_INVOKABLE void back();
    Q_INVOKABLE void openProfile();
    Q_INVOKABLE void openLogin();
    Q_INVOKABLE void openOrderHistory();
    Q_INVOKABLE void openWallet();
    Q_INVOKABLE void openVat();
    Q_INVOKABLE void openTerms();
    Q_INVOKABLE void openSupport();
    Q_INVOKABLE void openContact();
    Q_INVOKABLE void openLanguage();
    Q_INVOKABLE void createRestaurant();
    Q_INVOKABLE void toggleTheme();
    Q_INVOKABLE void toggleVertical();
    // Long presses: the inventory sign-in (member card) and the printer test page (language row),
    // only in the staff modes; the icon catalogue (footer).
    Q_INVOKABLE void openInventory();
    Q_INVOKABLE void openPrinterPage();
    Q_INVOKABLE void openIcons();
    Q_INVOKABLE void logout();
    Q_INVOKABLE void detach();
    Q_INVOKABLE void switchMode();
    Q_INVOKABLE void settle();
    Q_INVOKABLE void downloadReport();

    // The flows, for the taps above and for tests.
    QCoro::Task<> logoutTask();
    QCoro::Task<> detachTask();
    QCoro::Task<> switchModeTask();
    QCoro::Task<> settleTask();
    QCoro::Task<> downloadTask();

    // On a device with a role, the role's PIN: true when it was typed right (a role whose PIN
    // cannot be read never opens); true at once on a device without roles.
    static QCoro::Task<bool> passRolePin();
    // Empties the device id of every role and sends each update ("deviceId"); all are sent at
    // once and every reply is awaited. Success only when every update succeeded; otherwise a
    // failed envelope that names the failure.
    static QCoro::Task<MyResult> detachRoles(QList<BranchMember> roles);
    // The card terminal settlement through the local service program (restarted first when it
    // does not answer), then its record with the service ("pos/raises"). No answer from the
    // program: "Хариу ирсэнгүй."; its failure: its message; a failed record: the translated
    // note and the record's message. Success: "Өндөрлөгөө амжилттай хийгдлээ".
    static QCoro::Task<MyResult> settlement(QString terminalId, QString branchId);

signals:
    void changed();
    void paramsChanged();
    // Leave the page with the result ("refresh" from the back button).
    void closeRequested(const QString &result);

private:
    bool m_showBackButton = false;
    QString m_branchId;
    bool m_vertical = false;
    QList<ReportMemberSaleProduct> m_sales;
};
