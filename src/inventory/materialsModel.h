#pragma once

#include "materialRecords.h"
#include "inventoryRowModel.h"
#include "stockRecords.h"
#include "viewModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <qqmlintegration.h>

// The materials screen (MaterialsPage.qml) in its four uses: management (the restaurant's
// materials with the material sheet and the groups drawer), movement history (isSearch: a tap
// asks for the material's movements), and the two pickers that add materials as lines of a
// technology card (a product given) or of a stock document (isInvoice).
//
// Navigation: group chips, then the selected group's categories, then the selected category's
// search field and materials. Searching lists up to five suggestions: the local matches first
// and, in management only and only with fewer than five, the service's similar materials not
// already listed. The list shows one list at a time, so its row count and its rows always come
// from the same list.
class MaterialsModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // The restaurant's oid; the signed-in inventory restaurant's while empty.
    Q_PROPERTY(QString masterId READ masterId WRITE setMasterId NOTIFY changed)
    Q_PROPERTY(bool isSearch READ isSearch WRITE setIsSearch NOTIFY changed)
    Q_PROPERTY(bool isInvoice READ isInvoice WRITE setIsInvoice NOTIFY changed)
    Q_PROPERTY(bool isDialog READ isDialog NOTIFY changed)
    Q_PROPERTY(bool isManagement READ isManagement NOTIFY changed)
    // {"id", "name", "selected"} per group of the restaurant.
    Q_PROPERTY(QVariantList chips READ shownChips NOTIFY chipsChanged)
    Q_PROPERTY(bool showChips READ showChips NOTIFY changed)
    // {"id", "name", "selected"} per category of the selected group.
    Q_PROPERTY(QVariantList categories READ shownCategories NOTIFY categoriesChanged)
    Q_PROPERTY(bool showCategories READ showCategories NOTIFY changed)
    Q_PROPERTY(bool showSearchField READ showSearchField NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    // "plus", "search", or "" (pickers: no button).
    Q_PROPERTY(QString searchButton READ searchButton NOTIFY changed)
    Q_PROPERTY(bool showSearch READ showSearch NOTIFY changed)
    // {"name", "used"} per suggestion.
    Q_PROPERTY(QVariantList suggestions READ shownSuggestions NOTIFY suggestionsChanged)
    // The material rows, {"title", "subtitle", "trailing" ("arrow", "tick", "box", "edit")} each
    // (rows()), as a list model changed row by row.
    Q_PROPERTY(InventoryRowModel *rowModel READ rowModel CONSTANT)
    // {"id", "name", "ticked", "linked", "categories": [{"id", "name", "ticked"}]} per catalogue
    // group; categories only for a ticked group.
    Q_PROPERTY(QVariantList drawerGroups READ shownDrawerGroups NOTIFY drawerGroupsChanged)
    // Pickers: the line view, its lines {"name", "subtitle", "sizeText", "qtyText", "showQty",
    // "isNew", "line" (the line as the line editor ParentItemWidget reads it)} and the bottom
    // button's label.
    Q_PROPERTY(bool showLines READ showLines NOTIFY changed)
    Q_PROPERTY(QVariantList lines READ shownLines NOTIFY linesChanged)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed)
    Q_PROPERTY(bool hasNewLines READ hasNewLines NOTIFY changed)

public:
    enum class Use { management, history, technologyCard, stockDocument };

    explicit MaterialsModel(QObject *parent = nullptr);

    // The restaurant; the signed-in inventory restaurant unless set.
    void setMasterId(const QString &id) { m_masterId = id; }
    QString masterId() const;

    bool isSearch() const { return m_isSearch; }
    void setIsSearch(bool value);
    bool isInvoice() const { return m_isInvoice; }
    void setIsInvoice(bool value);
    Use use() const;
    bool isDialog() const { return m_product.has_value() || m_isInvoice; }
    bool isManagement() const { return use() == Use::management; }

    // The pickers' start (nothing is requested): the caller's materials and groups and, for a
    // technology card, the product whose lines it opens on.
    void initDialog(std::optional<IProduct> product, QList<IGroup> groups, QList<IMaterial> materials);

    QVariantList chips() const;
    bool showChips() const { return !showSearch(); }
    QVariantList categoryTiles() const;
    bool showCategories() const { return m_selectedGroup && !showSearch(); }
    bool showSearchField() const { return m_selectedCategory.has_value(); }
    QString searchText() const { return m_searchText; }
    QString searchButton() const;
    bool showSearch() const;
    QVariantList suggestionRows() const;
    QVariantList rows() const;
    InventoryRowModel *rowModel() { return &m_rowModel; }
    QVariantList drawerGroups() const;
    bool showLines() const { return m_showLines; }
    QVariantList lineRows() const;
    QString buttonLabel() const;
    bool hasNewLines() const;

    // The materials the list shows: the selected category's, or the suggestions while the
    // search text is not empty and the suggestion box is closed.
    QList<IMaterial> shownMaterials() const;
    const QList<IMaterial> &materials() const { return m_materials; }
    const QList<IMaterial> &searchResults() const { return m_searchResults; }
    const QList<IGroup> &masterGroups() const { return m_masterGroups; }
    const QList<IGroup> &allGroups() const { return m_allGroups; }
    const QHash<QString, bool> &groupChecks() const { return m_groupChecks; }
    const QHash<QString, bool> &categoryChecks() const { return m_categoryChecks; }
    const std::optional<IGroup> &selectedGroup() const { return m_selectedGroup; }
    const std::optional<ICategory> &selectedCategory() const { return m_selectedCategory; }
    const QList<IProductMaterial> &productMaterials() const { return m_lines; }
    std::optional<IMaterial> materialById(const QString &id) const;

    // The management and history uses' load (the restaurant's groups, the catalogue's groups,
    // then the materials; busy meanwhile, the first failure's text as the error); the refresh
    // button runs it again (the newest load wins).
    Q_INVOKABLE void start();
    Q_INVOKABLE void refresh() { start(); }
    Q_INVOKABLE void selectGroup(int index);
    Q_INVOKABLE void selectCategory(int index);
    Q_INVOKABLE void setSearchText(const QString &text);
    Q_INVOKABLE void setSearchFocused(bool focused);
    Q_INVOKABLE void tapRow(int row);
    Q_INVOKABLE void tapSuggestion(int row);
    // The search field's "+": a new material named after the typed text.
    Q_INVOKABLE void pressPlus();
    // The drawer: a catalogue group ticked or unticked, a category of a ticked group tapped.
    Q_INVOKABLE void tickGroup(int index, bool tick);
    Q_INVOKABLE void tapDrawerCategory(int groupIndex, int categoryIndex);
    Q_INVOKABLE void drawerClosed();
    // Pickers.
    Q_INVOKABLE void pressButton();
    Q_INVOKABLE void backToList();
    Q_INVOKABLE void chooseLineVariant(int index);
    Q_INVOKABLE void removeLine(int index);
    Q_INVOKABLE void setLineQty(int index, const QString &text);
    Q_INVOKABLE void lineQtyFocusLost(int index);

    // The material sheet of a material (a row, a suggestion or a new one); done when it closed.
    QCoro::Task<> openMaterialSheet(IMaterial material);

    // The short lists as the screen shows them: each tells its own change, and only when it reads
    // differently (a letter typed changes the suggestions, not every chip and tile).
    QVariantList shownChips() const { return m_shown.chips; }
    QVariantList shownCategories() const { return m_shown.categories; }
    QVariantList shownSuggestions() const { return m_shown.suggestions; }
    QVariantList shownDrawerGroups() const { return m_shown.drawerGroups; }
    QVariantList shownLines() const { return m_shown.lines; }

signals:
    void changed();
    void chipsChanged();
    void categoriesChanged();
    void suggestionsChanged();
    void drawerGroupsChanged();
    void linesChanged();
    // History use: a material was tapped; its movement history opens over the screen.
    void movementRequested(const QString &materialId);
    // A short note at the foot of the screen.
    void toastRequested(const QString &text);
    // The search field gives up its focus.
    void searchFocusCleared();
    // Pickers: close, with the lines (productMaterials) or without a value.
    void closeRequested(bool withLines);

private:
    struct MaterialLists
    {
        QList<IGroup> groups;
        QList<IGroup> allGroups;
        QList<IMaterial> materials;
    };
    static QCoro::Task<Result<MaterialLists>> loadLists(QString masterId);
    // The materials again, under the loading overlay (the drawer closed).
    QCoro::Task<> fetchMaterialsTask();
    QCoro::Task<> searchTask(QString text, std::optional<QString> categoryId);
    QCoro::Task<> tickGroupTask(QString groupId, bool tick);
    QCoro::Task<> tapCategoryTask(IGroup catalogueGroup, ICategory category);
    QCoro::Task<> updateOrAddGroup(QString groupId);
    QCoro::Task<> saveLinesTask();
    QCoro::Task<> chooseVariantTask(int index);
    QCoro::Task<> removeLineTask(int index);
    QCoro::Task<> sendQtyTask(int index);
    // The delete under the overlay; removed (the list's part) only when it succeeded.
    static QCoro::Task<bool> deleteMaterial(IMaterial material, std::function<void(const IMaterial &)> removed);
    void materialRemoved(const IMaterial &material);
    void materialAdded(const IMaterial &material);
    void materialUpdated(const IMaterial &material);
    void onSearchChanged();
    void initializeGroupCheckboxState();
    void updateCategoryState(const IGroup &group);
    void resetChecks();
    void followSelectedGroup();
    void addLine(const IMaterial &material);
    QList<IMaterial> categoryMaterials() const;
    QVariantMap rowOf(const IMaterial &material) const;
    // Makes the rows again when what they show changed (see RowsSource).
    void updateRows();
    // Reads the short lists again and tells those that read differently.
    void updateShownLists();
    struct ShownLists
    {
        QVariantList chips;
        QVariantList categories;
        QVariantList suggestions;
        QVariantList drawerGroups;
        QVariantList lines;
    };
    ShownLists m_shown;

    // What the rows were made from: the shown materials, the use, the materials of the picked
    // lines (ticked rows) and the words of the subtitle. Most changes (a letter typed while the
    // suggestions are open, the search field's focus, the drawer) leave all of it as it was.
    struct RowsSource
    {
        QList<IMaterial> materials;
        Use use = Use::management;
        QList<std::optional<QString>> picked;
        QString countLabel;
        bool operator==(const RowsSource &) const = default;
    };
    std::optional<RowsSource> m_rowsSource;

    InventoryRowModel m_rowModel;
    QString m_masterId;
    bool m_isSearch = false;
    bool m_isInvoice = false;
    std::optional<IProduct> m_product;
    QList<IMaterial> m_materials;
    QList<IGroup> m_masterGroups;
    QList<IGroup> m_allGroups;
    QHash<QString, bool> m_groupChecks;
    QHash<QString, bool> m_categoryChecks;
    std::optional<IGroup> m_selectedGroup;
    std::optional<ICategory> m_selectedCategory;
    QString m_searchText;
    bool m_searchFocused = false;
    QList<IMaterial> m_searchResults;
    QList<IProductMaterial> m_lines;
    QList<std::optional<double>> m_firstQty; // each line's quantity when it was first shown
    bool m_showLines = false;
};
