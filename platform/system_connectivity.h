#pragma once

#include "platform/connectivity.h"
#include "platform/scheduler.h"

#include <QCoroTask>
#include <QNetworkInformation>

#include <functional>
#include <optional>

namespace platform {

// The system's connection kind. Where Qt has a network-information backend for the
// platform, the kind follows its reachability and transport medium and its change events;
// without one the kind is read from the network interfaces (any interface that is up,
// running and not a loopback counts, wireless by its name; otherwise none), looked at
// again every few seconds while somebody listens for changes. Where the backend cannot
// tell the medium, the interfaces tell it.
//
// Loading the backend asks the system bus which services there are and waits for the answer,
// and the backend then lives on the thread that loaded it: it is loaded on a thread of its
// own, which stays for the process and passes on each change (the process's one backend, as
// Qt keeps one). Until it has been looked for, the interfaces answer; a watcher then hears of
// the kind the backend tells when it differs.
class SystemConnectivity final : public IConnectivity
{
    Q_OBJECT
public:
    using IConnectivity::IConnectivity;
    QCoro::Task<ConnectivityKind> checkConnectivity() override;
    static ConnectivityKind interfaceKind();
    static ConnectivityKind kindFrom(QNetworkInformation::Reachability reachability,
                                     QNetworkInformation::TransportMedium medium, ConnectivityKind interfaces);

    static constexpr qint64 kFallbackPollMs = 5000;

    // What the backend says, as its thread last passed it on.
    struct BackendState
    {
        bool loaded = false; // false: there is no backend for this platform
        QNetworkInformation::Reachability reachability = QNetworkInformation::Reachability::Unknown;
        QNetworkInformation::TransportMedium medium = QNetworkInformation::TransportMedium::Unknown;
    };
    // Loads the backend on the calling thread (the backend's own); nullptr when there is none.
    using BackendLoader = std::function<QNetworkInformation *()>;
    // Tests put a loader of their own in Qt's place before the first use.
    static void setBackendLoaderForTesting(BackendLoader loader);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    static ConnectivityKind currentKind();
    void startWatching();
    void reportIfChanged();

    bool m_watching = false;
    ConnectivityKind m_lastReported = ConnectivityKind::none;
    ScheduledTimer m_poll;
};

} // namespace platform
