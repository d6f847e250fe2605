#pragma once

#include "fieldRowsModel.h"
#include "menu.h"
#include "viewModel.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// A product row of the day's plan: its place among the shown products, name, picture (empty for
// none), planned and sold pieces as the row writes them, and the remaining pieces with their colour.
struct PlanRow
{
    int row = 0;
    QString name;
    QString image;
    QString subTitle;
    QString note;
    QString remaining;
    QColor remainingColour;
    bool operator==(const PlanRow &) const = default;
};

// The plan's rows as QML reads them, changed row by row.
class PlanRowsModel : public FieldRows<PlanRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the day's plan")

public:
    explicit PlanRowsModel(QObject *parent = nullptr);
};

// The sale plan of one branch for one day: per product of the plan the pieces planned for sale,
// the pieces sold and those that remain (red at ten or fewer). The manager chooses the day in the
// calendar, creates the day's plan, changes a product's planned pieces and deletes the plan.
// The day starts as the moment the screen opens; days chosen in the calendar are midnights.
class DailySalePlanModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY branchIdChanged)
    Q_PROPERTY(bool loading READ firstLoading NOTIFY changed)
    Q_PROPERTY(QString selectedDay READ selectedDay NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)
    Q_PROPERTY(PlanRowsModel *rows READ rowsModel CONSTANT)
    Q_PROPERTY(bool hasProducts READ hasProducts NOTIFY changed)
    Q_PROPERTY(QColor chipColor READ chipColor NOTIFY changed)
    Q_PROPERTY(double chipRadius READ chipRadius NOTIFY changed)

public:
    explicit DailySalePlanModel(QObject *parent = nullptr);

    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &id);
    bool firstLoading() const { return !m_plan.has_value(); }
    QDateTime day() const { return m_day; }
    // The calendar's key of the day, "yyyy-MM-dd".
    QString selectedDay() const { return m_day.date().toString(QStringLiteral("yyyy-MM-dd")); }
    QVariantList groups() const;
    QVariantList categories() const;
    const QList<PlanRow> &rows() const { return m_rows->rows(); }
    PlanRowsModel *rowsModel() const { return m_rows; }
    bool hasProducts() const;
    QColor chipColor() const;
    double chipRadius() const { return m_plan ? m_plan->style.groupRadius : 0; }
    const std::optional<Menu> &plan() const { return m_plan; }

    // The day as the calls send it: "yyyy-MM-dd HH:mm:ss.zzz".
    static QString dayText(const QDateTime &day);
    static qint64 remaining(qint64 saleQty, qint64 soldQty) { return saleQty - soldQty; }
    // Red at ten or fewer pieces left (none and fewer than none too), the accent colour above.
    static QColor remainingColour(qint64 remaining);
    // The quantity typed in the sheet: a whole number above 0, or none.
    static std::optional<qint64> quantityOf(const QString &text);
    // The delete question's note for a day.
    static QString deleteNote(const QDateTime &day);

    // Loads the plan of the branch and the day (busy while it runs).
    Q_INVOKABLE void reload();
    // A day tapped in the calendar ("yyyy-MM-dd"): its midnight becomes the day, and it loads.
    Q_INVOKABLE void chooseDay(const QString &key);
    Q_INVOKABLE void create();
    // True once the plan was created (or, for removeTask, deleted); its reload follows.
    QCoro::Task<bool> createTask();
    Q_INVOKABLE void remove();
    QCoro::Task<bool> removeTask();
    Q_INVOKABLE void tapGroup(const QString &groupId);
    Q_INVOKABLE void tapCategory(const QString &categoryId);
    // A product row tapped: the quantity sheet, then the change.
    Q_INVOKABLE void openProduct(int row);
    QCoro::Task<bool> openProductTask(int row);
    // The change of a row's planned pieces to a quantity the sheet answered.
    QCoro::Task<bool> changeQuantity(int row, qint64 quantity);

    static inline const QString sheetUrl = QStringLiteral("qrc:/Vurn/Catalogue/qml/DailySalePlanSheet.qml");

signals:
    void branchIdChanged();
    void changed();

private:
    QList<Product> shownProducts() const;
    // The rows follow every change of the plan, the day or the chosen group and category.
    void updateRows();

    QString m_branchId;
    QDateTime m_day;
    std::optional<Menu> m_plan;
    PlanRowsModel *m_rows;
};

// The quantity sheet's rule for QML: DailySalePlanRules.acceptsQuantity(text).
class DailySalePlanRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static bool acceptsQuantity(const QString &text) { return DailySalePlanModel::quantityOf(text).has_value(); }
};
