/*
 * Runs a fake service for tests, where start() swaps in a new object while stopListening() and
 * listenAgain() work on the same one.
 */
#include "serviceFixture.h"

#include "testSupport.h"

#include <QTcpServer>
#include <QTcpSocket>

bool TestSupport::serve(FakeMainService &service)
{
    if (!service.start())
        return false;
    // A failed start leaves the earlier base address in place.
    useBaseUrl(service.baseUrl());
    return true;
}

bool MainServiceFixture::start()
{
    // Assignment alone would build the new fake before destroying the old.
    m_service.reset();
    m_service = std::make_unique<FakeMainService>();
    return TestSupport::serve(*m_service);
}

void MainServiceFixture::stopListening()
{
    if (!m_service)
        return;
    for (QTcpServer *server : m_service->servers())
        server->close();
    // The connections it accepted (kept alive between calls) close as well.
    for (QTcpSocket *socket : m_service->findChildren<QTcpSocket *>())
        socket->abort();
}

bool MainServiceFixture::listenAgain()
{
    if (!m_service)
        return false;
    const quint16 port = m_service->port();
    // Without the zero test, port 0 and a failed start's 0 would compare equal.
    return port != 0 && m_service->start(port) == port;
}
