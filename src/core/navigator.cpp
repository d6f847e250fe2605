#include "navigator.h"

namespace {
class SilentNavigator final : public Navigator
{
public:
    void open(const QString &, const QVariantMap &, Transition) override {}
};

Navigator *&installed()
{
    static Navigator *navigator = nullptr;
    return navigator;
}
} // namespace

Navigator &Navigator::instance()
{
    static SilentNavigator silent;
    Navigator *n = installed();
    return n ? *n : silent;
}

void Navigator::install(Navigator *navigator)
{
    installed() = navigator;
}
