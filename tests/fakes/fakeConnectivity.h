#pragma once

#include "connectivitySource.h"

#include <memory>
#include <optional>

// A network state the test sets: current() answers `state`; set() changes it and tells the shell.
class FakeConnectivity final : public ConnectivitySource
{
public:
    explicit FakeConnectivity(std::optional<Connectivity> state = Connectivity::ethernet)
        : state(state)
    {
    }

    std::optional<Connectivity> current() override { return state; }
    void set(Connectivity value)
    {
        state = value;
        report(value);
    }

    std::optional<Connectivity> state;
};

// Hands every new home shell a scripted source in the given state.
class FakeConnectivityFactory final : public ConnectivityFactory
{
public:
    explicit FakeConnectivityFactory(Connectivity state = Connectivity::ethernet)
        : state(state)
    {
    }

    std::unique_ptr<ConnectivitySource> make() override { return std::make_unique<FakeConnectivity>(state); }

    Connectivity state;
};
