/*
 * Reduces the reachability and transport medium of Qt's QNetworkInformation to one Connectivity
 * value. The value is computed afresh in read() for a direct question as well as for either change
 * signal, so both give the same verdict.
 */
#include "connectivitySource.h"

#include "shellLogging.h"

#include <QNetworkInformation>

std::unique_ptr<ConnectivitySource> ConnectivitySource::make()
{
    if (factory)
        return factory();
    return std::make_unique<SystemConnectivity>();
}

SystemConnectivity::SystemConnectivity(QObject *parent)
    : ConnectivitySource(parent)
{
    // The backend is shared by the whole process: once one is loaded, instance() is non-null and a
    // later object reuses it. If loading fails, m_info stays null and nothing is connected.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCInfo(lcShell) << "no network information backend; the network state is not observed";
        return;
    }
    m_info = QNetworkInformation::instance();
    connect(m_info, &QNetworkInformation::reachabilityChanged, this, [this] { report(read()); });
    connect(m_info, &QNetworkInformation::transportMediumChanged, this, [this] { report(read()); });
}

std::optional<Connectivity> SystemConnectivity::current()
{
    return read();
}

Connectivity SystemConnectivity::read() const
{
    if (!m_info)
        return Connectivity::other;
    // Disconnected wins over whatever medium is reported.
    if (m_info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return Connectivity::none;
    switch (m_info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet: return Connectivity::ethernet;
    case QNetworkInformation::TransportMedium::WiFi: return Connectivity::wifi;
    case QNetworkInformation::TransportMedium::Cellular: return Connectivity::mobile;
    case QNetworkInformation::TransportMedium::Bluetooth: return Connectivity::bluetooth;
    default: return Connectivity::other;
    }
}
