#pragma once

#include "homeSeams.h"

#include <QString>
#include <optional>

// The home tab's seams as tests drive them.

// A tick source that ticks when the test says so; counts its starts and stops.
class ManualTicker final : public HomeTicker
{
public:
    using HomeTicker::HomeTicker;
    void start(int intervalMs) override
    {
        ++starts;
        interval = intervalMs;
        m_active = true;
    }
    void stop() override
    {
        ++stops;
        m_active = false;
    }
    bool isActive() const override { return m_active; }
    // One tick, as the timer would give it (only while started).
    void fire()
    {
        if (m_active)
            emit ticked();
    }

    int starts = 0;
    int stops = 0;
    int interval = 0;

private:
    bool m_active = false;
};

// A scanner that answers the given code (none: closed without one); installs itself while it lives.
class FakeScanner final : public HomeScanner
{
public:
    explicit FakeScanner(std::optional<QString> code = std::nullopt) : code(std::move(code)) { HomeScanner::install(this); }
    ~FakeScanner() override { HomeScanner::install(nullptr); }
    QCoro::Task<std::optional<QString>> scan() override
    {
        ++scans;
        co_return code;
    }
    std::optional<QString> code;
    int scans = 0;
};

// A sign-in that records when it ran; installs itself while it lives.
class FakeSignIn final : public HomeSignIn
{
public:
    FakeSignIn() { HomeSignIn::install(this); }
    ~FakeSignIn() override { HomeSignIn::install(nullptr); }
    QCoro::Task<> signIn() override
    {
        ++calls;
        co_return;
    }
    int calls = 0;
};
