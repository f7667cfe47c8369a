#include "platform/connectivity.h"

#include "platform/platform_services.h"
#include "platform/system_connectivity.h"
#include "toolkit/log_sink.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaMethod>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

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

namespace {

using BackendState = SystemConnectivity::BackendState;

QNetworkInformation *loadQtBackend()
{
    if (QNetworkInformation::loadDefaultBackend() || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return QNetworkInformation::instance();
    return nullptr;
}

BackendState stateOf(const QNetworkInformation &info)
{
    BackendState state;
    state.loaded = true;
    state.reachability = info.reachability();
    state.medium = info.supports(QNetworkInformation::Feature::TransportMedium) ? info.transportMedium()
                                                                                : QNetworkInformation::TransportMedium::Unknown;
    return state;
}

// The process's backend as the application's thread knows it: only that thread reads and
// writes this; the backend's thread passes its states on through queued calls.
struct Backend
{
    SystemConnectivity::BackendLoader loader = loadQtBackend;
    bool started = false;
    std::optional<BackendState> latest; // none until the backend has been looked for
    QList<std::function<void()>> listeners;
    QThread *thread = nullptr;  // for the process: never deleted, ended at the application's end
    QObject *context = nullptr; // lives on that thread
    // Where the backend's thread passes its states: the application's object, until it goes.
    struct Relay
    {
        QMutex mutex;
        QObject *app = nullptr;
    };
    std::shared_ptr<Relay> relay = std::make_shared<Relay>();
};

Backend &backend()
{
    static Backend state;
    return state;
}

void receiveBackendState(const BackendState &state, const QString &name)
{
    Backend &b = backend();
    if (!b.latest)
        toolkit::log(toolkit::LogLevel::Debug, QStringLiteral("SystemConnectivity"),
                     state.loaded ? QStringLiteral("network information from the backend ") + name
                                  : QStringLiteral("no network information backend: reading the network interfaces"));
    b.latest = state;
    const QList<std::function<void()>> listeners = b.listeners;
    for (const std::function<void()> &listener : listeners)
        listener();
}

// Run by the application's object as it goes. Qt deletes its backend then on the backend's own
// thread, asking that thread from a clean-up of its own, which was added after this one (when
// the backend was made) and so runs before it: the request stands before this one's, and once
// this one is through the backend is gone and the thread can end. A backend still loading
// (a system bus that does not answer) is waited for only briefly.
void endBackendThread()
{
    Backend &b = backend();
    if (!b.thread)
        return;
    {
        QMutexLocker lock(&b.relay->mutex);
        b.relay->app = nullptr;
    }
    constexpr int kWaitMs = 2000;
    auto through = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        b.context, [through] { through->release(); }, Qt::QueuedConnection);
    through->tryAcquire(1, kWaitMs);
    b.thread->quit();
    b.thread->wait(kWaitMs);
}

void startBackend()
{
    Backend &b = backend();
    if (b.started)
        return;
    b.started = true;
    QObject *app = QCoreApplication::instance();
    if (!app) {
        receiveBackendState(BackendState{}, {});
        return;
    }
    b.relay->app = app;
    b.thread = new QThread;
    b.thread->setObjectName(QStringLiteral("network information"));
    b.context = new QObject;
    b.context->moveToThread(b.thread);
    qAddPostRoutine(endBackendThread);
    b.thread->start();
    QMetaObject::invokeMethod(
        b.context,
        [loader = b.loader, context = b.context, relay = b.relay] {
            const auto pass = [relay](const BackendState &state, const QString &name) {
                QMutexLocker lock(&relay->mutex);
                if (relay->app)
                    QMetaObject::invokeMethod(
                        relay->app, [state, name] { receiveBackendState(state, name); }, Qt::QueuedConnection);
            };
            QNetworkInformation *info = loader();
            if (!info) {
                pass(BackendState{}, {});
                return;
            }
            // Read where the backend lives, passed on as values.
            const auto changed = [info, pass] { pass(stateOf(*info), info->backendName()); };
            QObject::connect(info, &QNetworkInformation::reachabilityChanged, context, changed);
            QObject::connect(info, &QNetworkInformation::transportMediumChanged, context, changed);
            changed();
        },
        Qt::QueuedConnection);
}

} // namespace

void SystemConnectivity::setBackendLoaderForTesting(BackendLoader loader)
{
    backend().loader = std::move(loader);
}

ConnectivityKind SystemConnectivity::currentKind()
{
    const std::optional<BackendState> &state = backend().latest;
    if (!state || !state->loaded)
        return interfaceKind();
    const bool needInterfaces = state->reachability == QNetworkInformation::Reachability::Unknown
                                || (state->reachability != QNetworkInformation::Reachability::Disconnected
                                    && state->medium == QNetworkInformation::TransportMedium::Unknown);
    return kindFrom(state->reachability, state->medium, needInterfaces ? interfaceKind() : ConnectivityKind::none);
}

// Until the backend has been looked for, the interfaces answer, as they do without one; those
// who watch hear of a change once it is there.
QCoro::Task<ConnectivityKind> SystemConnectivity::checkConnectivity()
{
    startBackend();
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
    startBackend();
    m_lastReported = currentKind();
    QPointer<SystemConnectivity> self(this);
    backend().listeners.append([self] {
        if (self)
            self->reportIfChanged();
    });
    // Without a backend (or until it has been looked for) the interfaces are looked at now and then.
    m_poll = scheduler().periodic(
        kFallbackPollMs,
        [this] {
            const std::optional<BackendState> &state = backend().latest;
            if (!state || !state->loaded)
                reportIfChanged();
        },
        this);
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
