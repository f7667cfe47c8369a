#pragma once

#include "nicprobe/lib/ip_adapter_info.h"

#include <QCoroTask>
#include <QList>

// The application's side of the nicprobe plug-in.
class Nicprobe
{
public:
    Nicprobe() = delete;

    // Asks the plug-in for the machine's network adapters, in the system's order; a null
    // reply gives an empty list. Nothing is cached. Throws toolkit::MissingImplementationError
    // when no plug-in answers the method, toolkit::MethodCallError when it answers with an
    // error, toolkit::ChannelValueKindError when the reply is not a list of adapter maps.
    static QCoro::Task<QList<IpAdapterInfo>> getIpAdapterInfo();
};
