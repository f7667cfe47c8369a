#pragma once

#include "toolkit/send_port.h"

#include <QString>

#include <optional>

namespace toolkit {

// The process-wide registry of named message ports: code that has no reference to a service
// (timer and alarm callbacks, other threads) finds its port by name. Thread-safe.
class PortNameServer
{
public:
    PortNameServer() = delete;

    // False when the name is already taken; the existing mapping stays.
    static bool registerPortWithName(const SendPort &port, const QString &name);
    // The port registered under the name, if any.
    static std::optional<SendPort> lookupPortByName(const QString &name);
    // False when nothing was registered under the name.
    static bool removePortNameMapping(const QString &name);
};

} // namespace toolkit
