/*
 * Reads one address entry from a channel map and prints it, converting the channel's std::string
 * texts from UTF-8 to QString on the way in.
 */
#include "nicprobe/lib/ip_addr_string.h"

IpAddrString IpAddrString::fromMap(const toolkit::ChannelMap &map)
{
    IpAddrString entry;
    entry.ipAddress = QString::fromStdString(toolkit::mapEntry(map, "IpAddress").as<std::string>());
    entry.ipMask = QString::fromStdString(toolkit::mapEntry(map, "IpMask").as<std::string>());
    return entry;
}

QString IpAddrString::toString() const
{
    return QStringLiteral("{IpAddress: ") + ipAddress + QStringLiteral(", IpMask: ") + ipMask + QLatin1Char('}');
}
