#pragma once

#include "toolkit/method_channel/channel_value.h"

#include <QString>

// One address entry of an adapter: an IPv4 address and its mask, as dotted texts.
class IpAddrString
{
public:
    QString ipAddress;
    QString ipMask;

    // From the plug-in's map; toolkit::ChannelValueKindError when "IpAddress" or "IpMask"
    // is missing or not a text.
    static IpAddrString fromMap(const toolkit::ChannelMap &map);

    // "{IpAddress: <address>, IpMask: <mask>}"
    QString toString() const;
};
