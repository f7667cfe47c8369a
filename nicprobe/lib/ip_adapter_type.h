#pragma once

#include <QString>

// A network adapter's kind, by the Windows interface type code. The value names are the
// system's own constant names.
enum class IpAdapterType {
    MIB_IF_TYPE_OTHER,
    MIB_IF_TYPE_ETHERNET,
    IF_TYPE_ISO88025_TOKENRING,
    MIB_IF_TYPE_PPP,
    MIB_IF_TYPE_LOOPBACK,
    MIB_IF_TYPE_SLIP,
    IF_TYPE_IEEE80211,
};

// The type of a code; a code not listed is MIB_IF_TYPE_OTHER.
IpAdapterType ipAdapterTypeFromCode(qint64 code);

// "IpAdapterType." followed by the value's name.
QString toString(IpAdapterType type);
