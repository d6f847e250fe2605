#pragma once

#include "groupStripModel.h"
#include "idleTicker.h"
#include "menuSeams.h"
#include "productGridModel.h"
#include "viewModel.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The menu screen of a branch: its opening (the order type in effect, a kiosk's branch from its
// role), the menu load and its failure road, the app bar's actions, the group PIN gate, the
// search, the product area's arrangement and column count, the footer and, on a kiosk, the idle
// ticker.
//
// The screen sets branchId, memberSaleId, showBackButton and kiosk, then the window's size, and
// calls open() once it is shown. Every change of the shared menu, selection or cart, and of the
// device's roles, is a redraw: it sets the idle countdown back to the whole period, as every
// touch the screen reports through touch() does.
class MenuWidgetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY paramsChanged)
    Q_PROPERTY(QString memberSaleId READ memberSaleId WRITE setMemberSaleId NOTIFY paramsChanged)
    Q_PROPERTY(bool showBackButton READ showBackButton WRITE setShowBackButton NOTIFY paramsChanged)
    Q_PROPERTY(bool kiosk READ kiosk WRITE setKiosk NOTIFY paramsChanged)
    // The window's size (the safe width is the width: the desktop has no side insets).
    Q_PROPERTY(double screenWidth READ screenWidth WRITE setScreenWidth NOTIFY screenChanged)
    Q_PROPERTY(double screenHeight READ screenHeight WRITE setScreenHeight NOTIFY screenChanged)

    Q_PROPERTY(bool kioskMode READ kioskMode NOTIFY drawn)
    Q_PROPERTY(QString menuBranchId READ menuBranchId NOTIFY drawn)
    Q_PROPERTY(GroupStripModel *strip READ strip CONSTANT)
    Q_PROPERTY(GroupCategoryModel *categories READ categories CONSTANT)
    Q_PROPERTY(ProductGridModel *cards READ cards CONSTANT)
    Q_PROPERTY(IdleTicker *idle READ idle CONSTANT)

    // The style.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY drawn)
    Q_PROPERTY(double productPadding READ productPadding NOTIFY drawn)
    Q_PROPERTY(double productRadius READ productRadius NOTIFY drawn)
    Q_PROPERTY(double groupPadding READ groupPadding NOTIFY drawn)
    Q_PROPERTY(QString title READ title NOTIFY drawn)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY drawn)
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY drawn)
    Q_PROPERTY(double titleWidth READ titleWidth NOTIFY drawn)
    Q_PROPERTY(QColor payColor READ payColor NOTIFY drawn)

    // The product area.
    Q_PROPERTY(bool vertical READ vertical NOTIFY drawn)
    Q_PROPERTY(int columns READ columns NOTIFY drawn)
    Q_PROPERTY(bool hasGroups READ hasGroups NOTIFY drawn)
    Q_PROPERTY(bool hasCategories READ hasCategories NOTIFY drawn)
    Q_PROPERTY(double headerHeight READ headerHeight NOTIFY drawn)
    Q_PROPERTY(bool groupLongPress READ groupLongPress NOTIFY drawn)

    // The app bar's actions.
    Q_PROPERTY(bool showMaker READ kioskActions NOTIFY drawn)
    Q_PROPERTY(QString supportPhone READ supportPhone NOTIFY drawn)
    Q_PROPERTY(bool showLanguage READ kioskActions NOTIFY drawn)
    Q_PROPERTY(QString flagSource READ flagSource NOTIFY drawn)
    Q_PROPERTY(bool showVip READ showVip NOTIFY drawn)
    Q_PROPERTY(bool showSettings READ kioskActions NOTIFY drawn)
    Q_PROPERTY(bool showFullScreen READ kioskActions NOTIFY drawn)
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY drawn)
    Q_PROPERTY(bool showModeSwitch READ showModeSwitch NOTIFY drawn)

    // The footer.
    Q_PROPERTY(bool showFooter READ showFooter NOTIFY drawn)
    Q_PROPERTY(bool loggedIn READ loggedIn NOTIFY drawn)
    Q_PROPERTY(bool footerIsRow READ footerIsRow NOTIFY drawn)
    Q_PROPERTY(double footerScale READ footerScale NOTIFY drawn)
    Q_PROPERTY(double footerProductsHeight READ footerProductsHeight NOTIFY drawn)
    Q_PROPERTY(double footerPayHeight READ footerPayHeight NOTIFY drawn)
    Q_PROPERTY(double footerHeight READ footerHeight NOTIFY drawn)
    Q_PROPERTY(double tileFactor READ tileFactor NOTIFY drawn)
    Q_PROPERTY(double tileWidth READ tileWidth NOTIFY drawn)
    Q_PROPERTY(QVariantList cartProducts READ cartProducts NOTIFY drawn)
    Q_PROPERTY(QString totalText READ totalText NOTIFY drawn)
    Q_PROPERTY(QString payText READ payText NOTIFY drawn)
    Q_PROPERTY(bool showCancel READ showCancel NOTIFY drawn)

    // The search.
    Q_PROPERTY(bool searchVisible READ searchVisible NOTIFY drawn)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchChanged)
    // The offers for the text typed 300 ms ago or more: {name, imageUrl} maps.
    Q_PROPERTY(QVariantList searchResults READ searchResults NOTIFY searchChanged)
    // The offers are shown (a non-empty text has settled); with none, "Бүтээгдэхүүн олдсонгүй!".
    Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY searchChanged)

public:
    static constexpr int searchDelayMs = 300;
    static constexpr int searchLimit = 5;
    static inline const QString noMatchText = QStringLiteral("Бүтээгдэхүүн олдсонгүй!");

    explicit MenuWidgetModel(QObject *parent = nullptr);
    ~MenuWidgetModel() override;

    // The order type in effect when a menu opens: the selected one, on a kiosk pickup or vip as
    // selected and eat-in in every other case.
    static Enums::OrderType orderTypeOnOpening(Enums::AppMode mode, Enums::OrderType selected);
    // The product grid's cell columns (screen width above 1200 or not; vertical arrangement,
    // else portrait or landscape window).
    static int columnsFor(bool vertical, bool portrait, double screenWidth);
    // At most `limit` products, in menu order, whose name or code holds the text, ignoring case.
    static QList<Product> matching(const QList<Product> &products, const QString &text, int limit);

    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &id);
    QString memberSaleId() const { return m_memberSaleId; }
    void setMemberSaleId(const QString &id);
    bool showBackButton() const { return m_showBackButton; }
    void setShowBackButton(bool show);
    bool kiosk() const { return m_kiosk; }
    void setKiosk(bool kiosk);
    double screenWidth() const { return m_screenWidth; }
    void setScreenWidth(double width);
    double screenHeight() const { return m_screenHeight; }
    void setScreenHeight(double height);

    bool kioskMode() const;
    QString menuBranchId() const { return m_menuBranchId; }
    GroupStripModel *strip() const { return m_strip; }
    GroupCategoryModel *categories() const { return m_categories; }
    ProductGridModel *cards() const { return m_cards; }
    IdleTicker *idle() const { return m_idle; }
    // Tests drive the ticks (not owned).
    void setTickSource(HomeTicker *source) { m_idle->setSource(source); }

    QColor backgroundColor() const;
    double productPadding() const;
    double productRadius() const;
    double groupPadding() const;
    QString title() const;
    QString subtitle() const;
    QString logoUrl() const;
    double titleWidth() const;
    QColor payColor() const;

    bool portrait() const { return !(m_screenWidth > m_screenHeight); }
    bool vertical() const;
    int columns() const { return columnsFor(vertical(), portrait(), m_screenWidth); }
    bool hasGroups() const;
    bool hasCategories() const;
    double headerHeight() const;
    bool groupLongPress() const;

    bool kioskActions() const { return m_kiosk && kioskMode(); }
    QString supportPhone() const;
    QString flagSource() const;
    bool showVip() const;
    bool isFullScreen() const;
    bool showModeSwitch() const;

    bool showFooter() const;
    bool loggedIn() const;
    bool footerIsRow() const;
    double footerScale() const;
    double footerProductsHeight() const;
    double footerPayHeight() const;
    double footerHeight() const;
    double tileFactor() const;
    double tileWidth() const;
    QVariantList cartProducts() const;
    QString totalText() const;
    QString payText() const;
    bool showCancel() const { return m_role.isKiosk; }

    bool searchVisible() const { return kioskMode() && m_useSearch; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QVariantList searchResults() const;
    bool searchOpen() const { return m_searchOpen; }

    // Runs the opening steps once (the screen calls it after its first frame).
    Q_INVOKABLE void open();
    QCoro::Task<> openTask();
    // Loads the menu (also the pull to refresh); the newest load wins.
    Q_INVOKABLE void refreshData();

    // A touch on the screen that no control took, a pointer movement or hover.
    Q_INVOKABLE void touch();
    // A page opened above the menu closed and the menu shows again.
    Q_INVOKABLE void shownAgain();

    Q_INVOKABLE void tapGroup(int row);
    QCoro::Task<> tapGroupTask(QString groupId);
    Q_INVOKABLE void tapGroupLongPress(int row);
    Q_INVOKABLE void tapCategory(int row);

    // Enter in the search field: the first product that matches the text now goes to the cart.
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void chooseSearchResult(int index);
    // The clear button: the text when there is one; false when there was none (the field then
    // gives its focus away).
    Q_INVOKABLE bool clearSearch();

    // The app bar.
    Q_INVOKABLE void back();
    Q_INVOKABLE void openLanguage();
    Q_INVOKABLE void openVip();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void toggleFullScreen();
    Q_INVOKABLE void openModeSwitch();

    // The footer.
    Q_INVOKABLE void signIn();
    Q_INVOKABLE void cancelOrder();
    Q_INVOKABLE void pay();
    QCoro::Task<> payTask();

signals:
    void paramsChanged();
    void screenChanged();
    void drawn();
    void searchChanged();
    // The screen closes with the answer ("" for none).
    void closeRequested(const QString &result);

private:
    // The menu's reply: a failure is told and closes the screen; a fresh menu redraws the cards.
    void tookMenu(const MyResult &reply);
    enum class Covered { none, vip, settings };

    void draw();
    // As draw(), leaving the idle countdown where it stands.
    void drawKeepingIdle();
    void syncMenu();
    void runSearch();
    void askQuestion();
    void clearByTimeout();
    QCoro::Task<> questionTask();
    bool pickupBranch() const;

    QString m_branchId;
    QString m_memberSaleId;
    bool m_showBackButton = false;
    bool m_kiosk = false;
    double m_screenWidth = 1280;
    double m_screenHeight = 800;

    QString m_menuBranchId;
    MenuRole m_role;
    bool m_useSearch = false;
    bool m_opened = false;
    Covered m_covered = Covered::none;

    GroupStripModel *m_strip;
    GroupCategoryModel *m_categories;
    ProductGridModel *m_cards;
    IdleTicker *m_idle;
    QString m_shownKey;

    QString m_searchText;
    QString m_searchedText;
    QList<Product> m_searchResults;
    bool m_searchOpen = false;
    QTimer m_searchTimer;

    int m_questionId = -1;
    bool m_clearedByTimeout = false;
};
