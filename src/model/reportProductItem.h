#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

// One row of the product report and of the dashboard's lists: a product's quantity and amount
// on a day (with a date), in a month or in a year.
struct ReportProductItem
{
    Q_GADGET
    Q_PROPERTY(QString masterName MEMBER masterName)
    Q_PROPERTY(QString branchName MEMBER branchName)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QDateTime date READ dateValue)
    Q_PROPERTY(qint64 year MEMBER year)
    Q_PROPERTY(qint64 month MEMBER month)
    Q_PROPERTY(double qty MEMBER qty)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(QDateTime dateTime READ dateTime)
    Q_PROPERTY(QString timestampString READ timestampString)
    Q_PROPERTY(QString hint READ hint)
    Q_PROPERTY(QString subTitle READ subTitle)

public:
    QString masterName;
    QString branchName;
    // The product.
    QString id;
    QString name;
    std::optional<QDateTime> date;
    qint64 year = 0;
    qint64 month = 0;
    // Quantity sold and its amount.
    double qty = 0;
    double price = 0;

    // Required: the texts "masterName", "branchName", "id", "name", the integers "year",
    // "month" and the reals "qty", "price". Optional: "date" (ISO-8601 text; text that does
    // not parse fails the read).
    static std::optional<ReportProductItem> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The date; without one, the start of the first day of `month` in `year` in local time, a
    // month below 1 counting as January.
    QDateTime dateTime() const;
    // dateTime() as "yyyy-MM-dd".
    QString timestampString() const;
    // "<masterName> | <branchName>".
    QString hint() const;
    // The date as "yyyy.MM.dd"; without one the year (month below 1) or "yyyy.MM"; then " | "
    // and the price with the currency sign.
    QString subTitle() const;

    QDateTime dateValue() const { return date.value_or(QDateTime()); }
};
