#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The card sales whose money was taken and that the service does not have yet, kept on disk
// (the preference store) from the moment the processor approved them until the service
// acknowledged their report. A sale never leaves the journal on any other road, so neither a
// failed step after the approval, nor a refused report, nor a restart loses it.
class DtbSaleJournal
{
public:
    static inline const QString key = QStringLiteral("key_open_card_sales");
    // The payment types of the two terminals.
    static constexpr int readerPayment = 8;
    static constexpr int terminalPayment = 24;

    struct Entry
    {
        QString id;
        // 8: the Bluetooth card reader; 24: the Android payment terminal.
        int paymentType = 0;
        // Whom the sale pays for (the order's id).
        QString reference;
        // The sale's report fields as the terminal gave them (no track data, no PIN).
        QJsonObject sale;
        // The terminal finished the sale (register and complete). An unfinished sale is
        // reported as not approved, with the note.
        bool completed = false;
        QString note;

        QJsonObject toJson() const;
        static std::optional<Entry> fromJson(const QJsonObject &json);
    };

    static DtbSaleJournal &instance();

    // Keeps a sale; its new id, or none when the store could not be written.
    std::optional<QString> add(int paymentType, const QString &reference, const QJsonObject &sale, bool completed,
                               const QString &note = QString());
    bool update(const QString &id, bool completed, const QString &note);
    bool replaceSale(const QString &id, const QJsonObject &sale, bool completed, const QString &note);
    bool setReference(const QString &id, const QString &reference);
    bool remove(const QString &id);
    QList<Entry> entries() const;
    std::optional<Entry> entry(const QString &id) const;

private:
    DtbSaleJournal() = default;
    bool write(const QList<Entry> &entries);
};
