/*
 * Keeps one program-wide navigator pointer. instance() reads it on each call and falls back to a
 * do-nothing object while it is null.
 */
#include "navigator.h"

namespace {
class SilentNavigator final : public Navigator
{
public:
    void open(const QString &, const QVariantMap &, Transition) override {}
};

Navigator *&installedNavigator()
{
    static Navigator *navigator = nullptr;
    return navigator;
}
} // namespace

Navigator &Navigator::instance()
{
    static SilentNavigator silent;
    Navigator *n = installedNavigator();
    return n ? *n : silent;
}

void Navigator::install(Navigator *navigator)
{
    installedNavigator() = navigator;
}
