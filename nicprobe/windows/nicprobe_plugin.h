#pragma once

#include "nicprobe/windows/ip_helper.h"
#include "toolkit/method_channel/method_channel.h"
#include "toolkit/method_channel/plugin_registrar.h"

#include <memory>

namespace nicprobe {

using GetAdaptersInfoFunction = decltype(&GetAdaptersInfo);

// Answers "getIpAdapterInfo" on the channel "nicprobe" with the machine's network adapters.
// It keeps nothing between calls.
class NicprobePlugin : public toolkit::Plugin
{
public:
    static void RegisterWithRegistrar(toolkit::PluginRegistrar *registrar);

    NicprobePlugin() = default;
    ~NicprobePlugin() override;

    // Success with the adapter list (or with null when building or sending it failed);
    // not implemented for any other method. Never an error.
    void HandleMethodCall(const toolkit::MethodCall &call, std::unique_ptr<toolkit::MethodResult> result);
};

// One map per adapter in the system's order, each with the record's sixteen fields; an
// empty list when the buffer cannot be allocated or the system call fails.
toolkit::ChannelValue EnumerateAdapters(GetAdaptersInfoFunction getAdaptersInfo = &GetAdaptersInfo);

// The address chain that starts at first, as maps of "IpAddress" and "IpMask".
toolkit::ChannelValue IpAddrStringList(const IP_ADDR_STRING *first);

} // namespace nicprobe
