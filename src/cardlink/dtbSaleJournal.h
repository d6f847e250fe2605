#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The card sales that may have taken money and that the service does not have yet, kept on disk
// (the preference store) from the moment the sale request is about to go to the processor until
// the service acknowledged their report. While the request waits for its reply the sale is
// pending; a reply that never arrives or does not read leaves it in doubt (the card may have been
// charged), and so does a pending sale that no running sale holds any more (the program ended
// while it waited). Only a processor's readable refusal or decline takes a sale out unreported;
// otherwise a sale never leaves the journal but by an accepted report, so neither a failed step
// after the approval, nor a refused report, nor a restart loses it.
class DtbSaleJournal
{
public:
    enum class Stage {
        answered, // the processor answered; "completed" and the note say how far the terminal got
        pending,  // the sale request is out and its reply not read yet
        inDoubt,  // the reply was lost: the card may have been charged
    };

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
        Stage stage = Stage::answered;

        QJsonObject toJson() const;
        static std::optional<Entry> fromJson(const QJsonObject &json);
    };

    static DtbSaleJournal &instance();

    // Keeps a sale; its new id, or none when the store could not be written.
    std::optional<QString> add(int paymentType, const QString &reference, const QJsonObject &sale, bool completed,
                               const QString &note = QString());
    // Keeps a sale whose request is about to go out, pending and held by the running sale
    // (hold); its id, or none when the store could not be written (the request must then not
    // go out).
    std::optional<QString> addPending(int paymentType, const QString &reference, const QJsonObject &sale,
                                      const QString &note);
    // A pending sale whose reply was lost: in doubt, with the note; no longer held.
    bool markInDoubt(const QString &id, const QString &note);
    // Every pending sale that no running sale holds (kept by a run that ended while it waited)
    // becomes in doubt with the note; the number of them.
    int settleAbandoned(const QString &note);
    // The running sales' hold on their pending entries (in memory only: a restart holds none).
    void hold(const QString &id);
    void release(const QString &id);
    bool isHeld(const QString &id) const { return m_held.contains(id); }

    // These mark the sale answered.
    bool update(const QString &id, bool completed, const QString &note);
    bool replaceSale(const QString &id, const QJsonObject &sale, bool completed, const QString &note);
    bool setReference(const QString &id, const QString &reference);
    bool remove(const QString &id);
    QList<Entry> entries() const;
    std::optional<Entry> entry(const QString &id) const;

private:
    DtbSaleJournal() = default;
    bool write(const QList<Entry> &entries);
    // Appends the entry under a new id; the id, or none when the journal could not be written.
    std::optional<QString> append(Entry entry);

    QSet<QString> m_held;
};
