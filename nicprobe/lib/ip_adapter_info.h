#pragma once

#include "nicprobe/lib/ip_adapter_type.h"
#include "nicprobe/lib/ip_addr_string.h"
#include "toolkit/method_channel/channel_value.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One network adapter as the nicprobe plug-in reports it.
class IpAdapterInfo
{
public:
    int comboIndex = 0;
    QString adapterName;
    QString description;
    int addressLength = 0;
    QByteArray address; // the plug-in always sends 8 bytes; addressLength of them count
    int index = 0;
    IpAdapterType type = IpAdapterType::MIB_IF_TYPE_OTHER;
    int dhcpEnabled = 0;
    QList<IpAddrString> ipAddressList;
    QList<IpAddrString> gatewayList;
    QList<IpAddrString> dhcpServer;
    bool haveWins = false;
    QList<IpAddrString> primaryWinsServer;
    QList<IpAddrString> secondaryWinsServer;
    qint64 leaseObtained = 0; // seconds since 1970-01-01 UTC
    qint64 leaseExpires = 0;

    // From one map of the plug-in's reply; toolkit::ChannelValueKindError when a key is
    // missing or carries a value of another kind.
    static IpAdapterInfo fromMap(const toolkit::ChannelMap &map);

    // The first addressLength bytes of the address in lower-case hexadecimal without
    // leading zeros, joined by ":" (00 1a 2b gives "0:1a:2b").
    QString macAddress() const;

    // The text form for the log.
    QString toString() const;
};
