#include "platform/connectivity.h"

#include "platform/platform_services.h"
#include "platform/system_connectivity.h"
#include "toolkit/log_sink.h"

#include <QMetaMethod>
#include <QNetworkInterface>

namespace platform {

QString connectivityKindName(ConnectivityKind kind)
{
    switch (kind) {
    case ConnectivityKind::bluetooth: return QStringLiteral("ConnectivityResult.bluetooth");
    case ConnectivityKind::wifi: return QStringLiteral("ConnectivityResult.wifi");
    case ConnectivityKind::ethernet: return QStringLiteral("ConnectivityResult.ethernet");
    case ConnectivityKind::mobile: return QStringLiteral("ConnectivityResult.mobile");
    case ConnectivityKind::none: return QStringLiteral("ConnectivityResult.none");
    case ConnectivityKind::vpn: return QStringLiteral("ConnectivityResult.vpn");
    case ConnectivityKind::other: return QStringLiteral("ConnectivityResult.other");
    }
    return QStringLiteral("ConnectivityResult.other");
}

ConnectivityKind SystemConnectivity::interfaceKind()
{
    ConnectivityKind best = ConnectivityKind::none;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        switch (iface.type()) {
        case QNetworkInterface::Wifi:
            best = ConnectivityKind::wifi;
            break;
        case QNetworkInterface::Ethernet:
            return ConnectivityKind::ethernet;
        case QNetworkInterface::Virtual:
            if (best == ConnectivityKind::none)
                best = ConnectivityKind::vpn;
            break;
        default:
            if (best == ConnectivityKind::none)
                best = ConnectivityKind::other;
            break;
        }
    }
    return best;
}

ConnectivityKind SystemConnectivity::kindFrom(QNetworkInformation::Reachability reachability,
                                              QNetworkInformation::TransportMedium medium, ConnectivityKind interfaces)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    if (reachability == R::Unknown)
        return interfaces;
    if (reachability == R::Disconnected)
        return ConnectivityKind::none;
    switch (medium) {
    case M::Ethernet: return ConnectivityKind::ethernet;
    case M::WiFi: return ConnectivityKind::wifi;
    case M::Cellular: return ConnectivityKind::mobile;
    case M::Bluetooth: return ConnectivityKind::bluetooth;
    case M::Unknown: break;
    }
    // Connected, but the backend cannot tell how.
    return interfaces == ConnectivityKind::none ? ConnectivityKind::other : interfaces;
}

QNetworkInformation *SystemConnectivity::backend()
{
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (QNetworkInformation::loadDefaultBackend()
            || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
            toolkit::log(toolkit::LogLevel::Debug, QStringLiteral("SystemConnectivity"),
                         QStringLiteral("network information from the backend ") + QNetworkInformation::instance()->backendName());
        } else {
            toolkit::log(toolkit::LogLevel::Debug, QStringLiteral("SystemConnectivity"),
                         QStringLiteral("no network information backend: reading the network interfaces"));
        }
    }
    return QNetworkInformation::instance();
}

ConnectivityKind SystemConnectivity::currentKind()
{
    QNetworkInformation *info = backend();
    if (!info)
        return interfaceKind();
    const auto medium = info->supports(QNetworkInformation::Feature::TransportMedium) ? info->transportMedium()
                                                                                      : QNetworkInformation::TransportMedium::Unknown;
    const bool needInterfaces = info->reachability() == QNetworkInformation::Reachability::Unknown
                                || (info->reachability() != QNetworkInformation::Reachability::Disconnected
                                    && medium == QNetworkInformation::TransportMedium::Unknown);
    return kindFrom(info->reachability(), medium, needInterfaces ? interfaceKind() : ConnectivityKind::none);
}

QCoro::Task<ConnectivityKind> SystemConnectivity::checkConnectivity()
{
    co_return currentKind();
}

void SystemConnectivity::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&IConnectivity::connectivityChanged))
        startWatching();
}

void SystemConnectivity::startWatching()
{
    if (m_watching)
        return;
    m_watching = true;
    m_lastReported = currentKind();
    if (QNetworkInformation *info = backend()) {
        connect(info, &QNetworkInformation::reachabilityChanged, this, &SystemConnectivity::reportIfChanged);
        connect(info, &QNetworkInformation::transportMediumChanged, this, &SystemConnectivity::reportIfChanged);
        return;
    }
    m_poll = scheduler().periodic(
        kFallbackPollMs, [this] { reportIfChanged(); }, this);
}

void SystemConnectivity::reportIfChanged()
{
    const ConnectivityKind kind = currentKind();
    if (kind == m_lastReported)
        return;
    m_lastReported = kind;
    Q_EMIT connectivityChanged(kind);
}

} // namespace platform
