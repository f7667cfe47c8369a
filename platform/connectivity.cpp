#include "platform/connectivity.h"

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

ConnectivityKind SystemConnectivity::currentKind()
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

QCoro::Task<ConnectivityKind> SystemConnectivity::checkConnectivity()
{
    co_return currentKind();
}

} // namespace platform
