/*
 * Maps the numeric interface type codes of the plug-in's reply to the enum, and the enum to its
 * log text. The number itself is not kept, so codes that fall to the default can no longer be told
 * apart afterwards.
 */
#include "nicprobe/lib/ip_adapter_type.h"

IpAdapterType ipAdapterTypeFromCode(qint64 code)
{
    switch (code) {
    case 6: return IpAdapterType::MIB_IF_TYPE_ETHERNET;
    case 9: return IpAdapterType::IF_TYPE_ISO88025_TOKENRING;
    case 23: return IpAdapterType::MIB_IF_TYPE_PPP;
    case 24: return IpAdapterType::MIB_IF_TYPE_LOOPBACK;
    case 28: return IpAdapterType::MIB_IF_TYPE_SLIP;
    case 71: return IpAdapterType::IF_TYPE_IEEE80211;
    // Code 1 has no case of its own and ends here, as does a zero or negative one.
    default: return IpAdapterType::MIB_IF_TYPE_OTHER;
    }
}

QString toString(IpAdapterType type)
{
    // This start value also answers for an enum value that no case matches, as the switch has no
    // default.
    const char *name = "MIB_IF_TYPE_OTHER";
    switch (type) {
    case IpAdapterType::MIB_IF_TYPE_OTHER: name = "MIB_IF_TYPE_OTHER"; break;
    case IpAdapterType::MIB_IF_TYPE_ETHERNET: name = "MIB_IF_TYPE_ETHERNET"; break;
    case IpAdapterType::IF_TYPE_ISO88025_TOKENRING: name = "IF_TYPE_ISO88025_TOKENRING"; break;
    case IpAdapterType::MIB_IF_TYPE_PPP: name = "MIB_IF_TYPE_PPP"; break;
    case IpAdapterType::MIB_IF_TYPE_LOOPBACK: name = "MIB_IF_TYPE_LOOPBACK"; break;
    case IpAdapterType::MIB_IF_TYPE_SLIP: name = "MIB_IF_TYPE_SLIP"; break;
    case IpAdapterType::IF_TYPE_IEEE80211: name = "IF_TYPE_IEEE80211"; break;
    }
    return QStringLiteral("IpAdapterType.") + QLatin1String(name);
}
