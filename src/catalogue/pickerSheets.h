#pragma once

#include "branch.h"
#include "fieldRowsModel.h"
#include "product.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// A row of a picker: "id", "name" and whether it is "chosen".
struct PickerRow
{
    QString id;
    QString name;
    bool chosen = false;
    bool operator==(const PickerRow &) const = default;
};

// The rows of a picker as QML reads them, changed row by row: a tap redraws the rows whose mark
// changed, a search keeps the rows that still show.
class PickerRowsModel : public FieldRows<PickerRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by a picker")

public:
    explicit PickerRowsModel(QObject *parent = nullptr);
};

// The product picker: a copy of the shared catalogue (DataProvider's products), sorted once as
// it opens (chosen products first, then by name in character-code order), filtered by a name
// search. It works on its own copy of the caller's chosen list: a tap leaves at most one product
// chosen, and only "choose" hands the list back.
class ProductPickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by productModal")
    // A row per product that passes the search.
    Q_PROPERTY(PickerRowsModel *rows READ rowsModel CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // Every product of the catalogue: the sheet's height follows it, not the search.
    Q_PROPERTY(int total READ total CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)

public:
    explicit ProductPickerModel(QList<Product> chosen, QObject *parent = nullptr);

    // Chosen products before the others; otherwise by name, compared by UTF-16 code units.
    static bool customComparator(const Product &a, const Product &b, const QList<Product> &chosen);

    const QList<Product> &chosen() const { return m_chosen; }
    QList<Product> shown() const;
    const QList<PickerRow> &rows() const { return m_rows->rows(); }
    PickerRowsModel *rowsModel() const { return m_rows; }
    int count() const { return int(shown().size()); }
    int total() const { return int(m_catalogue.size()); }
    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);

    Q_INVOKABLE void tap(int row);
    Q_INVOKABLE void choose();

signals:
    void changed();
    void finished(const QString &answer);

private:
    // The rows follow the search and the choice.
    void update();

    QList<Product> m_catalogue;
    QList<Product> m_chosen;
    QString m_search;
    PickerRowsModel *m_rows;
};

// The branch picker: the branches of a restaurant of the owner (the default one unless the caller
// names another) in their stored order, any number of them chosen. It works on a copy of the
// caller's list; "choose" hands it back.
class BranchPickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by branchModal")
    // A row per branch.
    Q_PROPERTY(PickerRowsModel *rows READ rowsModel CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    static inline const QString clearAnswer = QStringLiteral("clear");

    // masterId: the restaurant whose branches are offered; empty (or one the shared state does
    // not hold) for the default restaurant.
    explicit BranchPickerModel(QList<Branch> chosen, QString masterId = {}, QObject *parent = nullptr);

    QList<Branch> branches() const;
    const QList<Branch> &chosen() const { return m_chosen; }
    const QList<PickerRow> &rows() const { return m_rows->rows(); }
    PickerRowsModel *rowsModel() const { return m_rows; }
    int count() const { return int(branches().size()); }

    Q_INVOKABLE void tap(int row);
    Q_INVOKABLE void choose();

signals:
    void changed();
    void finished(const QString &answer);

private:
    // The rows follow the restaurant's branches and the choice.
    void update();

    QList<Branch> m_chosen;
    QString m_masterId;
    PickerRowsModel *m_rows;
};

namespace PickerSheets {
inline const QString productSheet = QStringLiteral("qrc:/Vurn/Catalogue/qml/ProductPickerSheet.qml");
inline const QString branchSheet = QStringLiteral("qrc:/Vurn/Catalogue/qml/BranchPickerSheet.qml");
inline const QString chooseAnswer = QStringLiteral("choose");
} // namespace PickerSheets

// The chosen products (at most one, possibly none) on "choose"; none when dismissed, and the
// caller's list is never changed.
QCoro::Task<std::optional<QList<Product>>> productModal(QList<Product> chosen);

// "choose" answers the chosen branches, or "clear" when none is chosen.
struct BranchPick
{
    bool clear = false;
    QList<Branch> branches;
};
// The branches offered are those of the named restaurant, or of the default one (see
// BranchPickerModel).
QCoro::Task<std::optional<BranchPick>> branchModal(QList<Branch> chosen, QString masterId = {});
