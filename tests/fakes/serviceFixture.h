#pragma once

#include "fakeMainService.h"

#include <memory>

namespace TestSupport {

// Starts the fake on a free port of 127.0.0.1 and points the program's main service base
// address at it; false when it could not listen.
bool serve(FakeMainService &service);

} // namespace TestSupport

// The fake main service of a test class: a fresh one started for each test (in init()) with the
// program's base address pointed at it, stopped in cleanup(). Used like a pointer to the fake.
class MainServiceFixture
{
public:
    MainServiceFixture() = default;
    MainServiceFixture(const MainServiceFixture &) = delete;
    MainServiceFixture &operator=(const MainServiceFixture &) = delete;

    // Stops the fake before (if any) and starts a fresh one; false when it could not listen.
    bool start();
    // Stops the fake; the base address keeps pointing at its (now closed) port.
    void stop() { m_service.reset(); }
    // The service goes away as a stopped one does, keeping its data: it stops listening and
    // closes every connection it accepted, so calls to it find nothing at its port.
    void stopListening();
    // The stopped service comes back on the same port (with the same data); false when the port
    // could not be taken again.
    bool listenAgain();

    FakeMainService *get() const { return m_service.get(); }
    FakeMainService *operator->() const { return m_service.get(); }
    FakeMainService &operator*() const { return *m_service; }
    explicit operator bool() const { return m_service != nullptr; }

private:
    std::unique_ptr<FakeMainService> m_service;
};
