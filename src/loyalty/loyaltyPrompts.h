#pragma once

#include "branch.h"
#include "dialogs.h"
#include "loadingOverlay.h"
#include "myResult.h"
#include "product.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The one-line entry the loyalty forms ask for: a name, an amount, a count or a percent.
struct LoyaltyEntry
{
    QString hint;
    QString title;
    QString text;         // the field's starting text
    bool numeric = false; // a number keyboard, digits and one decimal point only
    bool isNotZero = false;
    int maxLength = 0;    // 0: no limit
};

// What the card state sheet answered: a state from 0 to 4, or its clear button.
struct CardStateAnswer
{
    bool clear = false;
    int state = 0;
    bool operator==(const CardStateAnswer &) const = default;
};

// The dialogs, sheets and pickers the loyalty screens open. The program's opens them on the
// window's overlay host; tests install scripted ones.
class LoyaltyPrompts
{
public:
    virtual ~LoyaltyPrompts() = default;

    virtual QCoro::Task<DialogAnswer> info(QString note) = 0;
    // The delete question: "be_sure_to_delete" with a red yes.
    virtual QCoro::Task<DialogAnswer> confirmDelete() = 0;
    virtual QCoro::Task<DialogAnswer> confirm(QString note) = 0;
    // The entered text, none when dismissed.
    virtual QCoro::Task<std::optional<QString>> text(LoyaltyEntry entry) = 0;
    // The day dialog with the day marked; every tapped day goes to onTap at once.
    virtual QCoro::Task<DialogAnswer> day(QDate marked, std::function<void(QDate)> onTap) = 0;
    // The time-of-day picker opened at a time; none when cancelled.
    virtual QCoro::Task<std::optional<QTime>> timeOfDay(QTime initial) = 0;
    // The weekday dialog opened on a mask; the ticked days' mask, none when cancelled.
    virtual QCoro::Task<std::optional<int>> weekdays(int mask) = 0;
    // The branches of the restaurant with the chosen ones marked: the branches marked when the
    // choose button was pressed (empty: none marked), none when dismissed.
    virtual QCoro::Task<std::optional<QList<Branch>>> branches(QString masterId, QList<Branch> chosen) = 0;
    // The restaurant's products with the chosen one marked: the one chosen (empty: none), none
    // when dismissed.
    virtual QCoro::Task<std::optional<QList<Product>>> product(QList<Product> products, QList<Product> chosen) = 0;
    // The card state sheet with a state marked (any other number marks none).
    virtual QCoro::Task<std::optional<CardStateAnswer>> cardState(int current, bool showClear) = 0;
    // A call under the loading overlay: the envelope when it succeeded, none otherwise.
    virtual QCoro::Task<std::optional<MyResult>> withLoading(RequestCall call) = 0;

    // withLoading of the installed prompts as one call a view model runs (ViewModel::run): the
    // envelope, or a failed envelope without a message when the overlay told the failure.
    static QCoro::Task<MyResult> send(RequestCall call);

    // The installed prompts; the program's when none is installed.
    static LoyaltyPrompts &instance();
    // Installs prompts (not owned); null goes back to the program's.
    static void install(LoyaltyPrompts *prompts);
};
