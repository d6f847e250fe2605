/*
 * Sends addresses to the installed opener or, when there is none, to a desktop one made on first
 * use.
 */
#include "linkOpener.h"

#include <QDesktopServices>

namespace {
class DesktopLinkOpener final : public LinkOpener
{
public:
    QCoro::Task<bool> openUrl(QUrl url) override { co_return QDesktopServices::openUrl(url); }
};

LinkOpener *&installedOpener()
{
    static LinkOpener *opener = nullptr;
    return opener;
}
} // namespace

LinkOpener &LinkOpener::instance()
{
    // Looked up on each call, so an install counts from the next instance().
    if (auto *opener = installedOpener())
        return *opener;
    static DesktopLinkOpener desktop;
    return desktop;
}

void LinkOpener::install(LinkOpener *opener)
{
    installedOpener() = opener;
}
