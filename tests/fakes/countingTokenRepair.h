#pragma once

#include "myResult.h"
#include "request.h"
#include "utils.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

// A token repairer that counts the refusals it is handed and answers each with a fixed result;
// with sendAgain, it sends the request once more instead (the repeat forbidden), as the real
// repair does after a new token. Installs itself in the application state while it lives.
class CountingTokenRepair final : public TokenRepairer
{
public:
    explicit CountingTokenRepair(MyResult answer = MyResult::success()) : m_answer(std::move(answer))
    {
        Utils::state().setTokenRepairer(this);
    }
    ~CountingTokenRepair() override
    {
        if (Utils::state().tokenRepairer() == this)
            Utils::state().setTokenRepairer(nullptr);
    }
    CountingTokenRepair(const CountingTokenRepair &) = delete;
    CountingTokenRepair &operator=(const CountingTokenRepair &) = delete;

    int repairs = 0;
    QUrl lastUrl;
    QString lastFailure;
    bool sendAgain = false;

    QCoro::Task<MyResult> repair(QUrl url, RequestOptions options, QString failure) override
    {
        ++repairs;
        lastUrl = url;
        lastFailure = failure;
        if (!sendAgain) {
            // A copy: GCC 12 moves from a member named in co_return.
            MyResult answer = m_answer;
            co_return answer;
        }
        options.isTokenRefreshAgainRequestCall = false;
        QCoro::Task<MyResult> again = Utils::request(url, options);
        MyResult repeated = co_await std::move(again);
        co_return repeated;
    }

private:
    MyResult m_answer;
};
