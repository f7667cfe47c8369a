/*
 * Turns a channel map describing one network adapter into a typed record, and that record into
 * text. Reading goes key by key through small helpers that convert texts, range-checked integers
 * and address lists; the list helper hands each nested map to IpAddrString. The record keeps the
 * hardware address as raw bytes beside a separately sent length, and the two are reconciled only
 * when the address is formatted. The DHCP and WINS flags decide what the text shows, not what is
 * read.
 */
#include "nicprobe/lib/ip_adapter_info.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <string>

namespace {

using toolkit::ChannelValue;
using toolkit::mapEntry;

QString text(const toolkit::ChannelMap &map, const char *key)
{
    return QString::fromStdString(mapEntry(map, key).as<std::string>());
}

// Narrows the channel's 64-bit integer only after checking its range: 2147483648 throws, naming
// the key, where a bare cast would give another number.
int int32(const toolkit::ChannelMap &map, const char *key)
{
    const qint64 value = mapEntry(map, key).asInteger();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw toolkit::ChannelValueKindError(std::string("value of \"") + key + "\" out of range");
    return static_cast<int>(value);
}

QList<IpAddrString> addressList(const toolkit::ChannelMap &map, const char *key)
{
    QList<IpAddrString> entries;
    for (const ChannelValue &entry : mapEntry(map, key).as<toolkit::ChannelList>())
        entries.append(IpAddrString::fromMap(entry.as<toolkit::ChannelMap>()));
    return entries;
}

QString listText(const QList<IpAddrString> &entries)
{
    QStringList parts;
    for (const IpAddrString &entry : entries)
        parts.append(entry.toString());
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Bytes print as unsigned decimals: without the cast, 0xFF would come out as -1 instead of 255
// where char is signed.
QString bytesText(const QByteArray &bytes)
{
    QStringList parts;
    for (const char byte : bytes)
        parts.append(QString::number(static_cast<uchar>(byte)));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

// An exception from any entry leaves the caller with no record at all, never a half-filled one.
// The DHCP server and WINS lists are read even when their flags are off.
IpAdapterInfo IpAdapterInfo::fromMap(const toolkit::ChannelMap &map)
{
    IpAdapterInfo info;
    info.comboIndex = int32(map, "ComboIndex");
    info.adapterName = text(map, "AdapterName");
    info.description = text(map, "Description");
    info.addressLength = int32(map, "AddressLength");
    // QByteArray copies from this pointer and size, so the record does not depend on the map's
    // bytes afterwards.
    const auto &bytes = mapEntry(map, "Address").as<toolkit::ChannelBytes>();
    info.address = QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    info.index = int32(map, "Index");
    info.type = ipAdapterTypeFromCode(mapEntry(map, "Type").asInteger());
    info.dhcpEnabled = int32(map, "DhcpEnabled");
    info.ipAddressList = addressList(map, "IpAddressList");
    info.gatewayList = addressList(map, "GatewayList");
    info.dhcpServer = addressList(map, "DhcpServer");
    info.haveWins = mapEntry(map, "HaveWins").as<bool>();
    info.primaryWinsServer = addressList(map, "PrimaryWinsServer");
    info.secondaryWinsServer = addressList(map, "SecondaryWinsServer");
    // Lease times are not passed through int32, so its range limit does not apply to them.
    info.leaseObtained = mapEntry(map, "LeaseObtained").asInteger();
    info.leaseExpires = mapEntry(map, "LeaseExpires").asInteger();
    return info;
}

QString IpAdapterInfo::macAddress() const
{
    // A length beyond the bytes sent (or below zero) cannot be honoured; use what is there.
    const qsizetype count = std::clamp<qsizetype>(addressLength, 0, address.size());
    QStringList parts;
    // With 6 bytes held, a length of 8 formats 6 and a length of -1 gives an empty text. Bytes are
    // lower-case hex without padding, so 0x0A gives "a".
    for (qsizetype i = 0; i < count; ++i)
        parts.append(QString::number(static_cast<uchar>(address.at(i)), 16));
    return parts.join(QLatin1Char(':'));
}

QString IpAdapterInfo::toString() const
{
    QString out = QStringLiteral("{comboIndex: ") + QString::number(comboIndex)
                  + QStringLiteral(", adapterName: ") + adapterName
                  + QStringLiteral(", description: ") + description
                  + QStringLiteral(", addressLength: ") + QString::number(addressLength)
                  + QStringLiteral(", address: ") + bytesText(address)
                  + QStringLiteral(", index: ") + QString::number(index)
                  + QStringLiteral(", type: ") + ::toString(type)
                  + QStringLiteral(", dhcpEnabled: ") + QString::number(dhcpEnabled)
                  + QStringLiteral(", ipAddressList: ") + listText(ipAddressList)
                  + QStringLiteral(", gatewayList: ") + listText(gatewayList) + QStringLiteral(", ");
    // Each optional part brings its own trailing separator, so leaving it out keeps the commas
    // right.
    if (dhcpEnabled != 0)
        out += QStringLiteral("dhcpServer: ") + listText(dhcpServer) + QStringLiteral(", ");
    out += QStringLiteral("haveWins: ") + (haveWins ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(", ");
    if (haveWins)
        out += QStringLiteral("primaryWinsServer: ") + listText(primaryWinsServer)
               + QStringLiteral(", secondaryWinsServer: ") + listText(secondaryWinsServer) + QStringLiteral(", ");
    out += QStringLiteral("leaseObtained: ") + QString::number(leaseObtained) + QStringLiteral(", leaseExpires: ")
           + QString::number(leaseExpires) + QLatin1Char('}');
    return out;
}
