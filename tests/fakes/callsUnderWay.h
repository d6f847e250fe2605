#pragma once

#include <QTest>
#include <QtGlobal>

namespace TestSupport {

// The calls of a test double that have not ended yet. A call resumed after its double went would
// write into freed memory (a test may end, and its double go, while a reply is still on the way),
// so the double waits in its destructor until none is under way.
class CallsUnderWay
{
public:
    // Held by a call for as long as it runs: its coroutine frame goes only after its last use of
    // the double.
    class Held
    {
    public:
        explicit Held(CallsUnderWay &calls)
            : m_calls(calls)
        {
            ++m_calls.m_count;
        }
        ~Held() { --m_calls.m_count; }
        Held(const Held &) = delete;
        Held &operator=(const Held &) = delete;

    private:
        CallsUnderWay &m_calls;
    };

    int count() const { return m_count; }

    // Turns the event loop until every call ended; a call that never ends stops the test program
    // with the double's name instead of leaving it to touch freed memory.
    void waitForNone(const char *what) const
    {
        if (!QTest::qWaitFor([this] { return m_count == 0; }, 20000))
            qFatal("%s: %d call(s) still under way as the double goes", what, m_count);
    }

private:
    int m_count = 0;
};

} // namespace TestSupport
