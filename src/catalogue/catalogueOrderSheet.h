#pragma once

#include "catalogueEntry.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// What the group or category editor answered: the record the service's reply carried after a
// save, or the deletion.
struct CatalogueEditorAnswer
{
    bool deleted = false;
    CatalogueEntry entry;
};

// The list of one opening of the groups sheet or of the categories sheet: the records in display
// order, the chosen one, the drag, the add and edit flows. Every load, drag, addition, deletion
// and change of order renumbers the list 0 to n-1 and sends every record through the kind's
// OrderSaver. The editor works on a copy, so nothing reaches the list (or a later renumbering)
// before the service has accepted it.
class CatalogueOrderModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by productGroupsModal and productCategoriesModal")
    // {"id", "title" ("1. name"), "svgUrl", "hasIcon", "chosen"} per row.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool hasChosen READ hasChosen NOTIFY changed)
    Q_PROPERTY(bool isGroups READ isGroups CONSTANT)
    Q_PROPERTY(int sheet READ sheet CONSTANT)
    Q_PROPERTY(QString titleKey READ titleKey CONSTANT)
    // Translation keys of the subtitle's lines.
    Q_PROPERTY(QStringList subTitleKeys READ subTitleKeys NOTIFY changed)
    Q_PROPERTY(bool showChoose READ showChoose NOTIFY changed)
    // The last renumbering the service refused, "" while none was.
    Q_PROPERTY(QString failure READ failure NOTIFY changed)

public:
    static inline const QString clearAnswer = QStringLiteral("clear");

    CatalogueOrderModel(CatalogueKind kind, QString masterId, QString groupId, QObject *parent = nullptr);

    // Takes a loaded list: sorted by order, renumbered and sent; marks the records whose id is
    // chosenId (the first becomes the chosen one).
    void load(QList<CatalogueEntry> entries, const std::optional<QString> &chosenId);

    CatalogueKind kind() const { return m_kind; }
    const QList<CatalogueEntry> &entries() const { return m_entries; }
    std::optional<CatalogueEntry> chosen() const;
    // The answer of "choose": the chosen record's id, or "clear".
    QString answer() const;

    QVariantList rows() const;
    int count() const { return int(m_entries.size()); }
    bool hasChosen() const { return chosen().has_value(); }
    bool isGroups() const { return m_kind == CatalogueKind::groups; }
    int sheet() const;
    QString titleKey() const;
    QStringList subTitleKeys() const;
    bool showChoose() const { return isGroups() || count() > 0; }
    QString failure() const { return m_failure; }
    // The add or edit editor is open over the sheet.
    bool editorOpen() const { return m_editorOpen; }

    // A tap on a row: the chosen row is let go, any other becomes the only chosen one.
    Q_INVOKABLE void tap(int row);
    // A drag from row `from` to the drop index `to` (0 to count).
    Q_INVOKABLE void move(int from, int to);
    // "choose": the sheet closes with answer().
    Q_INVOKABLE void choose();
    // The add and edit buttons: the editor over the sheet, on a copy of the record.
    Q_INVOKABLE void add();
    Q_INVOKABLE void edit();

    // What the editor's answers do to the list (the flows above end here).
    void applyAdded(const CatalogueEntry &entry);
    void applyEdited(const CatalogueEditorAnswer &answer, qint64 orderWhenOpened);

    // Renumbers the list and sends every record.
    void normalizeOrders();

signals:
    void changed();
    void closeRequested(const QString &answer);

private:
    QCoro::Task<> addFlow();
    QCoro::Task<> editFlow();

    CatalogueKind m_kind;
    QString m_masterId;
    QString m_groupId;
    QList<CatalogueEntry> m_entries;
    std::optional<QString> m_chosenId;
    QString m_failure;
    bool m_editorOpen = false;
};

// The editor of one group or category: name, rank and (groups) icon; save or delete. It edits
// its own copy; the opener gets the saved record only through the answer.
class CatalogueEditorModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by productGroupDetailModal and productCategoryDetailModal")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool hasId READ hasId CONSTANT)
    Q_PROPERTY(bool isGroups READ isGroups CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString orderText READ orderText NOTIFY changed)
    Q_PROPERTY(QString svgUrl READ svgUrl NOTIFY changed)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)

public:
    static inline const QString savedAnswer = QStringLiteral("saved");
    static inline const QString deleteAnswer = QStringLiteral("delete");

    CatalogueEditorModel(CatalogueKind kind, CatalogueEntry entry, QString masterId, QObject *parent = nullptr);

    const CatalogueEntry &entry() const { return m_entry; }
    std::optional<CatalogueEditorAnswer> result() const { return m_result; }

    QString title() const;
    bool hasId() const { return !m_entry.id.isEmpty(); }
    bool isGroups() const { return m_kind == CatalogueKind::groups; }
    QString name() const { return m_entry.name; }
    QString orderText() const { return QString::number(m_entry.order); }
    QString svgUrl() const { return m_entry.svgUrl; }
    bool hasIcon() const { return m_entry.hasIcon(); }
    bool canSave() const { return !m_entry.name.isEmpty(); }

    // The answers of the rows' sheets; a rank that is not a whole number changes nothing.
    void setName(const QString &name);
    void setRankText(const QString &text);
    void setIcon(const QString &name, const QString &url);

    // The rows open their sheets (the text sheet, the icon picker).
    Q_INVOKABLE void editName();
    Q_INVOKABLE void editRank();
    Q_INVOKABLE void pickIcon();
    Q_INVOKABLE void save();
    Q_INVOKABLE void remove();

    QCoro::Task<bool> removeEntry();

signals:
    void changed();
    void finished(const QString &answer);

private:
    QCoro::Task<> nameFlow();
    QCoro::Task<> rankFlow();
    QCoro::Task<> iconFlow();
    // The saved record of an accepted save becomes the answer; a reply that does not say what
    // was saved keeps the editor open and tells the owner.
    void takeSaved(CatalogueKind kind, const MyResult &reply);

    CatalogueKind m_kind;
    CatalogueEntry m_entry;
    QString m_masterId;
    std::optional<CatalogueEditorAnswer> m_result;
};

namespace CatalogueSheetFiles {
inline const QString orderSheet = QStringLiteral("qrc:/Vurn/Catalogue/qml/CatalogueOrderSheet.qml");
inline const QString editorSheet = QStringLiteral("qrc:/Vurn/Catalogue/qml/CatalogueEditorSheet.qml");
} // namespace CatalogueSheetFiles

// The answer of the groups or categories sheet: the chosen record, or "clear" when confirmed
// with none chosen.
struct GroupChoice
{
    bool clear = false;
    ProductGroup group;
};
struct CategoryChoice
{
    bool clear = false;
    ProductCategory category;
};

// The restaurant's groups in the loading overlay, then the sheet; none when the load failed or
// the sheet was dismissed.
QCoro::Task<std::optional<GroupChoice>> productGroupsModal(QString masterId, std::optional<QString> groupId);
// A group's categories; without a group id the overlay tells "Group ID is required." and no
// request goes out.
QCoro::Task<std::optional<CategoryChoice>> productCategoriesModal(QString masterId, std::optional<QString> groupId,
                                                                  std::optional<QString> categoryId);

// The editors; masterId is needed only to create.
QCoro::Task<std::optional<CatalogueEditorAnswer>> productGroupDetailModal(ProductGroup group, QString masterId = {});
QCoro::Task<std::optional<CatalogueEditorAnswer>> productCategoryDetailModal(ProductCategory category,
                                                                             QString masterId = {});
QCoro::Task<std::optional<CatalogueEditorAnswer>> catalogueEditorModal(CatalogueKind kind, CatalogueEntry entry,
                                                                       QString masterId);
