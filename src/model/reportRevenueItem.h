#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

// One row of the revenue report: a day (with a date), a month (year and month) or a year of a
// restaurant's or branch's revenue, optionally for one payment type.
struct ReportRevenueItem
{
    Q_GADGET
    Q_PROPERTY(QString masterName MEMBER masterName)
    Q_PROPERTY(QString branchName MEMBER branchName)
    Q_PROPERTY(QDateTime date READ dateValue)
    Q_PROPERTY(qint64 year MEMBER year)
    Q_PROPERTY(qint64 month MEMBER month)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(QString paymentName MEMBER paymentName)
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(int filterDay READ filterDay)
    Q_PROPERTY(int filterMonth READ filterMonth)
    Q_PROPERTY(int filterYear READ filterYear)

public:
    QString masterName;
    QString branchName;
    // The day of a daily row; none for month and year rows.
    std::optional<QDateTime> date;
    qint64 year = 0;
    // Below 1 when the row has no month.
    qint64 month = 0;
    double price = 0;
    // The payment type of the row.
    QString paymentName;

    // Required: the texts "masterName", "branchName", the integers "year", "month" and the real
    // "price". Optional: "date" (ISO-8601 text; text that does not parse fails the read) and
    // "paymentName" ("").
    static std::optional<ReportRevenueItem> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The row's label: the date as "yyyy.MM.dd"; without one the month and year in the current
    // language (both above 0), "yyyy.MM" (only the month), the year (only the year), or else the
    // year in the language's year form followed by " | " and the price with the currency sign.
    QString title() const;
    // The day of the date, 0 without one.
    int filterDay() const;
    // The month of the date, else `month`.
    int filterMonth() const;
    // The year of the date, else `year`.
    int filterYear() const;

    QDateTime dateValue() const { return date.value_or(QDateTime()); }

    // A month and year as the language writes them in short ("Mar 2024", "2024 оны 3-р сар",
    // "2024年3月"); English for a language without its own form.
    static QString monthYearText(int year, int month, const QString &language);
    // A year as the language writes it alone ("2024", "2024年", "2024년").
    static QString yearText(int year, const QString &language);
};
