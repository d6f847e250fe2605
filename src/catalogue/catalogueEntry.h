#pragma once

#include "myResult.h"
#include "productCategory.h"
#include "productGroup.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The two ordered lists of the catalogue: a restaurant's product groups and a group's categories.
enum class CatalogueKind { groups, categories };

// A group or a category as the ordered sheets and their editor hold it.
struct CatalogueEntry
{
    QString id;
    // The category's group; empty for a group.
    QString groupId;
    QString name;
    // The group's icon: its name, empty for no icon (a category has none); svgNameAbsent keeps
    // a group read without one so that it goes back the same way.
    QString svgName;
    bool svgNameAbsent = false;
    QString svgUrl;
    qint64 order = 0;
    // Kept to hand a group back whole.
    QString masterName;
    bool hasPin = false;

    static CatalogueEntry fromGroup(const ProductGroup &group);
    static CatalogueEntry fromCategory(const ProductCategory &category);
    ProductGroup toGroup() const;
    ProductCategory toCategory() const;

    bool hasIcon() const { return !svgName.isEmpty(); }

    // PUT, POST or DELETE of the record of the kind.
    QCoro::Task<MyResult> requestUpdate(CatalogueKind kind) const;
    QCoro::Task<MyResult> requestCreate(CatalogueKind kind, const QString &masterId) const;
    QCoro::Task<MyResult> requestDelete(CatalogueKind kind) const;
};

namespace CatalogueOrder {
// Sorts by order, ascending; records of the same order keep their places (an added record goes
// after the others of its order).
void sortByOrder(QList<CatalogueEntry> &list);
// Gives every record its position (0, 1, 2, ...) as its order.
void renumber(QList<CatalogueEntry> &list);
// Moves the record at `from` to the drop index `to` (0 to the list's size, the gap the row was
// dropped in): a drop below its own place counts without the record itself. False when nothing
// moves.
bool move(QList<CatalogueEntry> &list, int from, int to);
} // namespace CatalogueOrder

// Sends the renumbered orders of one kind of list: one batch at a time, its PUTs one after the
// other. A newer batch supersedes the one on its way (what is left of the older one is not
// sent), so the service ends with the orders of the last renumbering. A refused PUT ends its
// batch and is told through failed().
class OrderSaver : public QObject
{
    Q_OBJECT

public:
    using Call = std::function<QCoro::Task<MyResult>()>;

    explicit OrderSaver(QObject *parent = nullptr);
    // The one saver of the kind, for the whole run (it outlives the sheets that renumber).
    static OrderSaver *of(CatalogueKind kind);

    void send(QList<Call> batch);
    bool isIdle() const { return !m_running; }

signals:
    void failed(const QString &message);
    void idle();

private:
    QCoro::Task<> drain();

    std::optional<QList<Call>> m_next;
    bool m_running = false;
};
