#include "clock.h"

namespace {
std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

namespace Clock {
QDateTime now() { return source() ? source()() : QDateTime::currentDateTime(); }
void set(std::function<QDateTime()> s) { source() = std::move(s); }
void fix(const QDateTime &instant) { source() = [instant] { return instant; }; }
void reset() { source() = {}; }
} // namespace Clock
