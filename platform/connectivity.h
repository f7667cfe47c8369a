#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace platform {

// The machine's connection kind, as the operating system reports it.
enum class ConnectivityKind { bluetooth, wifi, ethernet, mobile, none, vpn, other };

QString connectivityKindName(ConnectivityKind kind);

// The platform's connectivity state and its changes.
class IConnectivity : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QCoro::Task<ConnectivityKind> checkConnectivity() = 0;

Q_SIGNALS:
    void connectivityChanged(platform::ConnectivityKind kind);
};

// Reads the kind from the machine's network interfaces: any interface that is up, running
// and not a loopback counts (wireless by its name), otherwise none.
class SystemConnectivity final : public IConnectivity
{
    Q_OBJECT
public:
    using IConnectivity::IConnectivity;
    QCoro::Task<ConnectivityKind> checkConnectivity() override;
    static ConnectivityKind currentKind();
};

} // namespace platform
