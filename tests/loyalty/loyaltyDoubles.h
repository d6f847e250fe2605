#pragma once

#include "loyaltyPrompts.h"

#include <QList>
#include <QQueue>
#include <QString>

// Prompts that answer from queues and record what they were asked. An empty queue answers as a
// dismissal; the loading overlay runs the call and hands back its envelope when it succeeded.
class ScriptedLoyaltyPrompts final : public LoyaltyPrompts
{
public:
    QStringList infos;
    QStringList confirms;
    int deleteQuestions = 0;
    QList<LoyaltyEntry> entries;
    QList<QString> branchMasters;
    QList<QList<QString>> productOffers;
    QList<int> cardStateCurrents;
    QList<QTime> timesOpened;
    QList<int> weekdayMasksOpened;

    QQueue<DialogAnswer> deleteAnswers;
    QQueue<DialogAnswer> confirmAnswers;
    QQueue<std::optional<QString>> texts;
    // The days tapped in the next day dialog, then its answer.
    QQueue<QList<QDate>> dayTaps;
    QQueue<std::optional<QTime>> times;
    QQueue<std::optional<int>> weekdayAnswers;
    QQueue<std::optional<QList<Branch>>> branchAnswers;
    // The id of the product tapped (the chosen list comes back with it, or empty for "").
    QQueue<std::optional<QString>> productAnswers;
    QQueue<std::optional<CardStateAnswer>> cardStates;

    QCoro::Task<DialogAnswer> info(QString note) override
    {
        infos << note;
        co_return DialogAnswer::done;
    }
    QCoro::Task<DialogAnswer> confirmDelete() override
    {
        ++deleteQuestions;
        co_return deleteAnswers.isEmpty() ? DialogAnswer::none : deleteAnswers.dequeue();
    }
    QCoro::Task<DialogAnswer> confirm(QString note) override
    {
        confirms << note;
        co_return confirmAnswers.isEmpty() ? DialogAnswer::none : confirmAnswers.dequeue();
    }
    QCoro::Task<std::optional<QString>> text(LoyaltyEntry entry) override
    {
        entries << entry;
        co_return texts.isEmpty() ? std::nullopt : texts.dequeue();
    }
    QCoro::Task<DialogAnswer> day(QDate, std::function<void(QDate)> onTap) override
    {
        const QList<QDate> taps = dayTaps.isEmpty() ? QList<QDate>() : dayTaps.dequeue();
        for (const QDate &d : taps)
            onTap(d);
        co_return DialogAnswer::no;
    }
    QCoro::Task<std::optional<QTime>> timeOfDay(QTime initial) override
    {
        timesOpened << initial;
        co_return times.isEmpty() ? std::nullopt : times.dequeue();
    }
    QCoro::Task<std::optional<int>> weekdays(int mask) override
    {
        weekdayMasksOpened << mask;
        co_return weekdayAnswers.isEmpty() ? std::nullopt : weekdayAnswers.dequeue();
    }
    QCoro::Task<std::optional<QList<Branch>>> branches(QString masterId, QList<Branch>) override
    {
        branchMasters << masterId;
        co_return branchAnswers.isEmpty() ? std::nullopt : branchAnswers.dequeue();
    }
    QCoro::Task<std::optional<QList<Product>>> product(QList<Product> products, QList<Product>) override
    {
        QList<QString> ids;
        for (const Product &p : products)
            ids << p.id;
        productOffers << ids;
        if (productAnswers.isEmpty())
            co_return std::nullopt;
        const std::optional<QString> id = productAnswers.dequeue();
        if (!id)
            co_return std::nullopt;
        QList<Product> chosen;
        for (const Product &p : products) {
            if (p.id == *id)
                chosen << p;
        }
        co_return chosen;
    }
    QCoro::Task<std::optional<CardStateAnswer>> cardState(int current, bool) override
    {
        cardStateCurrents << current;
        co_return cardStates.isEmpty() ? std::nullopt : cardStates.dequeue();
    }
    QCoro::Task<std::optional<MyResult>> withLoading(RequestCall call) override
    {
        // Nothing of this object is touched once the call was sent: a test may end before the
        // reply comes.
        auto task = call();
        const MyResult result = co_await std::move(task);
        if (!result.status)
            co_return std::nullopt;
        co_return result;
    }
};
