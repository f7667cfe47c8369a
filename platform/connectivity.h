#pragma once

#include "platform/scheduler.h"

#include <QCoroTask>
#include <QNetworkInformation>
#include <QObject>
#include <QString>

namespace platform {

// The machine's connection kind, as the operating system reports it.
enum class ConnectivityKind {
    bluetooth,
    wifi,
    ethernet,
    mobile,
    none,
    vpn,
    other
};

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

} // namespace platform
