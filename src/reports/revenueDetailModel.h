#pragma once

#include "dashboardChart.h"
#include "reportRevenueItem.h"
#include "viewModel.h"

#include <QColor>
#include <QVariantList>
#include <qqmlintegration.h>

// The rules of the revenue detail's pie, testable without a window.
namespace RevenueDetailChart {
// A payment type and the sum of its rows.
struct Group
{
    QString name;
    double sum = 0;
};
// Cyan, amber, pink, light green, deep purple, orange, blue grey and red, by position modulo 8.
const QList<QColor> &colors();
// The payment types in order of first appearance, a row without one under unknownName.
QList<Group> groups(const QList<ReportRevenueItem> &items, const QString &unknownName);
// The sections of the groups whose sum is positive, in order, each with its share in whole
// percent (halves away from zero); the touched one is larger.
QList<PieSection> sections(const QList<Group> &groups, double total, int touchedIndex);
QList<LegendRow> legend(const QList<Group> &groups, int touchedIndex);
} // namespace RevenueDetailChart

// The revenue of one period of one restaurant and branch choice by payment type: the total, a
// pie with its legend, and every row of the reply.
class RevenueDetailModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString masterId MEMBER m_masterId NOTIFY paramsChanged)
    Q_PROPERTY(QString branchId MEMBER m_branchId NOTIFY paramsChanged)
    Q_PROPERTY(int year MEMBER m_year NOTIFY paramsChanged)
    Q_PROPERTY(int month MEMBER m_month NOTIFY paramsChanged)
    Q_PROPERTY(int day MEMBER m_day NOTIFY paramsChanged)

    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool chartShown READ chartShown NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QVariantList legend READ legend NOTIFY changed)
    Q_PROPERTY(int touchedIndex READ touchedIndex WRITE setTouchedIndex NOTIFY changed)

public:
    explicit RevenueDetailModel(QObject *parent = nullptr);

    bool loaded() const { return m_loaded; }
    const QList<ReportRevenueItem> &items() const { return m_items; }
    QList<RevenueDetailChart::Group> groups() const;
    double total() const;
    QString totalText() const;
    QVariantList rows() const;
    bool chartShown() const;
    QVariantList sections() const;
    QVariantList legend() const;
    int touchedIndex() const { return m_touchedIndex; }
    void setTouchedIndex(int index);

    // Loads the rows of the period as it stands; a failed load keeps the rows held and tells why.
    // The newest load wins.
    Q_INVOKABLE void refresh();

signals:
    void paramsChanged();
    void changed();
    void snackRequested(const QString &text);

private:
    QString m_masterId;
    QString m_branchId;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    QList<ReportRevenueItem> m_items;
    bool m_loaded = false;
    int m_touchedIndex = -1;
};
