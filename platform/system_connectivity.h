#pragma once

#include "platform/connectivity.h"
#include "platform/scheduler.h"

#include <QCoroTask>
#include <QNetworkInformation>

namespace platform {

// The system's connection kind. Where Qt has a network-information backend for the
// platform, the kind follows its reachability and transport medium and its change events;
// without one the kind is read from the network interfaces (any interface that is up,
// running and not a loopback counts, wireless by its name; otherwise none), looked at
// again every few seconds while somebody listens for changes. Where the backend cannot
// tell the medium, the interfaces tell it.
class SystemConnectivity final : public IConnectivity
{
    Q_OBJECT
public:
    using IConnectivity::IConnectivity;
    QCoro::Task<ConnectivityKind> checkConnectivity() override;
    static ConnectivityKind currentKind();
    static ConnectivityKind interfaceKind();
    static ConnectivityKind kindFrom(QNetworkInformation::Reachability reachability,
                                     QNetworkInformation::TransportMedium medium, ConnectivityKind interfaces);

    static constexpr qint64 kFallbackPollMs = 5000;

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    static QNetworkInformation *backend();
    void startWatching();
    void reportIfChanged();

    bool m_watching = false;
    ConnectivityKind m_lastReported = ConnectivityKind::none;
    ScheduledTimer m_poll;
};

} // namespace platform
