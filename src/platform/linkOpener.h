#pragma once

#include <QUrl>
#include <qcoro/qcorotask.h>

// Opens web addresses, telephone numbers, mail addresses and apps' deep links with the
// system's handler for their scheme.
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;

    // Hands the address to the system; true when a handler took it.
    virtual QCoro::Task<bool> openUrl(QUrl url) = 0;

    // The installed opener, or the desktop's (QDesktopServices) when none is installed.
    static LinkOpener &instance();
    // Installs an opener (not owned); null goes back to the desktop's.
    static void install(LinkOpener *opener);
};
