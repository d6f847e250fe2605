#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The formatting functions for QML: Format.toMoney(total), Format.toHHmm(order.date), ...
// Pass Lang.language to the language-dependent ones so their bindings follow a language change.
class Format : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Format(QObject *parent = nullptr);

    // Numbers in the money pattern "#,###.##".
    Q_INVOKABLE QString toMoney(double value) const;
    Q_INVOKABLE QString toMoneyWithCurrency(double value) const;
    Q_INVOKABLE QString toMoneyWithPercent(double value) const;
    Q_INVOKABLE QString toExpand1K(double value) const;
    Q_INVOKABLE QString to3digitsTopComma(double value) const;
    // A text read as a number, in the money pattern ("abc" gives "0").
    Q_INVOKABLE QString textToMoney(const QString &text) const;

    // "05" for 5; "1ц : 30м" for 1.5 hours; "01:30" for 90 minutes.
    Q_INVOKABLE QString toTimeFormat(qint64 value) const;
    Q_INVOKABLE QString toHourTime(double hours) const;
    Q_INVOKABLE QString minutesToHHmm(qint64 minutes) const;

    // Date-time patterns.
    Q_INVOKABLE QString toHHmm(const QDateTime &value) const;
    Q_INVOKABLE QString toHHmmss(const QDateTime &value) const;
    Q_INVOKABLE QString toyyyyMMdd(const QDateTime &value) const;
    Q_INVOKABLE QString toyyyyMMddHHmmss(const QDateTime &value) const;
    Q_INVOKABLE QString toMMddHHmm(const QDateTime &value) const;
    Q_INVOKABLE QString toyyyyMMddMidline(const QDateTime &value) const;
    Q_INVOKABLE QString toyyyyMMddHHmmMidline(const QDateTime &value) const;
    Q_INVOKABLE QString toMMddHHmmSlash(const QDateTime &value, const QString &language = QString()) const;
    Q_INVOKABLE QString toyyyyMMddHHmmE(const QDateTime &value, const QString &language = QString()) const;

    // Texts read as numbers: "1,234.5" gives 1234.5; unreadable text gives 0.
    Q_INVOKABLE double toDouble(const QString &text) const;
    Q_INVOKABLE double toInt(const QString &text) const;
    Q_INVOKABLE bool parseBool(const QString &text) const;
    Q_INVOKABLE QString toCapitalize(const QString &text) const;

    // The inline mark-up as rich text for a Text item with textFormat: Text.RichText.
    Q_INVOKABLE QString inlineRichText(const QString &text, int bold = 700, double fontSize = 16,
                                       int fontWeight = 400, double lineHeight = 24) const;
};
