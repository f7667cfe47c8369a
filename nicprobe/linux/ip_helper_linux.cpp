/*
 * Answers GetAdaptersInfo on Linux in two stages. The first gathers the system's interfaces into
 * plain facts, merging the separate entries getifaddrs gives for one interface. The second lays
 * those facts out in the caller's buffer as linked records followed by spare address entries. The
 * second stage makes no system calls, so it can run on any given list. Callers follow the usual
 * two-call pattern: learn the length, then call again with a large enough buffer.
 */
#include "nicprobe/linux/ip_helper_linux.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace nicprobe::linux_ip_helper {

namespace {

// Windows interface type codes.
constexpr UINT kTypeOther = 1;
constexpr UINT kTypeEthernet = 6;
constexpr UINT kTypeTokenRing = 9;
constexpr UINT kTypePpp = 23;
constexpr UINT kTypeSlip = 28;
constexpr UINT kTypeIeee80211 = 71;

// Translates the kernel's ARPHRD hardware type to the Windows code the record carries; types
// without a case become kTypeOther.
UINT typeCode(const std::string &name, unsigned short hardwareType)
{
    switch (hardwareType) {
    case ARPHRD_ETHER: {
        // Wireless interfaces report themselves as Ethernet; the kernel marks them here.
        struct stat info;
        const std::string marker = "/sys/class/net/" + name + "/wireless";
        // Only the existence of the marker matters, so any stat failure counts as wired Ethernet.
        return ::stat(marker.c_str(), &info) == 0 ? kTypeIeee80211 : kTypeEthernet;
    }
    case ARPHRD_IEEE80211: return kTypeIeee80211;
    case ARPHRD_IEEE802_TR: return kTypeTokenRing;
    case ARPHRD_PPP: return kTypePpp;
    case ARPHRD_SLIP: return kTypeSlip;
    default: return kTypeOther;
    }
}

// Gives an empty text for a null address or another family; a netmask may be null in getifaddrs
// results.
std::string dotted(const sockaddr *address)
{
    char text[INET_ADDRSTRLEN] = {};
    if (address && address->sa_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(address)->sin_addr, text, sizeof text);
    return text;
}

// Copies text into a fixed field, cut to leave room for the terminating zero.
template<std::size_t N>
void copyText(char (&field)[N], const std::string &text)
{
    // For a 16-byte field at most 15 characters are copied, and a longer text is cut without
    // notice.
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

void fillEntry(IP_ADDR_STRING &entry, const InterfaceFacts::Ipv4 &ip)
{
    copyText(entry.IpAddress.String, ip.address);
    copyText(entry.IpMask.String, ip.mask);
}

} // namespace

// Interfaces keep the order in which getifaddrs first names them. A failing getifaddrs gives an
// empty list, which fillAdaptersInfo then reports as ERROR_NO_DATA.
std::vector<InterfaceFacts> systemInterfaces()
{
    std::vector<InterfaceFacts> interfaces;
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0)
        return interfaces;
    try {
        for (const ifaddrs *item = list; item; item = item->ifa_next) {
            if (!item->ifa_name || (item->ifa_flags & IFF_LOOPBACK))
                continue;
            const std::string name = item->ifa_name;
            // getifaddrs returns one item per address, so an interface with a link address and two
            // IPv4 addresses appears three times and must end up in one record.
            auto it = std::find_if(interfaces.begin(), interfaces.end(),
                                   [&](const InterfaceFacts &known) { return known.name == name; });
            if (it == interfaces.end()) {
                InterfaceFacts facts;
                facts.name = name;
                facts.index = ::if_nametoindex(name.c_str());
                interfaces.push_back(std::move(facts));
                // push_back may move the elements, which makes the old iterator invalid, so it is
                // taken anew.
                it = interfaces.end() - 1;
            }
            // The interface is already listed at this point, so one without an address is still
            // reported, with type 1 and no hardware address.
            if (!item->ifa_addr)
                continue;
            if (item->ifa_addr->sa_family == AF_PACKET) {
                const auto *link = reinterpret_cast<const sockaddr_ll *>(item->ifa_addr);
                // sll_halen is a byte and can name more than sll_addr holds; the limit keeps the
                // copy inside the array.
                const std::size_t length = std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr);
                it->hardwareAddress.assign(link->sll_addr, link->sll_addr + length);
                it->type = typeCode(name, link->sll_hatype);
            } else if (item->ifa_addr->sa_family == AF_INET) {
                it->ipv4.push_back({dotted(item->ifa_addr), dotted(item->ifa_netmask)});
            }
        }
    } catch (...) {
        ::freeifaddrs(list);
        // The list belongs to the C library and has no owner object, so it is freed by hand before
        // the exception goes on.
        throw;
    }
    ::freeifaddrs(list);
    return interfaces;
}

// Checks run before anything is written to the buffer: ERROR_NO_DATA leaves the length untouched,
// and a short buffer changes only the length.
ULONG fillAdaptersInfo(const std::vector<InterfaceFacts> &interfaces, PIP_ADAPTER_INFO buffer, PULONG length)
{
    if (!length)
        return ERROR_INVALID_PARAMETER;
    if (interfaces.empty())
        return ERROR_NO_DATA;
    std::size_t extraEntries = 0;
    for (const InterfaceFacts &facts : interfaces)
        extraEntries += facts.ipv4.size() > 1 ? facts.ipv4.size() - 1 : 0;
    // Each record holds its first address itself, so only further ones need room. Two interfaces
    // with one and three addresses have two extra entries: on 64-bit that is 2 * 704 + 2 * 48 =
    // 1504 bytes.
    const std::size_t needed = interfaces.size() * sizeof(IP_ADAPTER_INFO) + extraEntries * sizeof(IP_ADDR_STRING);
    // The length is reported in a 32-bit ULONG, and the cast below would cut a larger value.
    if (needed > 0xFFFFFFFFu)
        return ERROR_NOT_ENOUGH_MEMORY;
    if (!buffer || *length < needed) {
        *length = static_cast<ULONG>(needed);
        return ERROR_BUFFER_OVERFLOW;
    }

    // Zeroing ends every chain with a null Next and leaves the fields not filled below, such as
    // gateways, DHCP and leases, at zero or empty text.
    std::memset(static_cast<void *>(buffer), 0, needed);
    // The spare entries start right behind the last record and are handed out in order across all
    // records.
    auto *spare = reinterpret_cast<IP_ADDR_STRING *>(buffer + interfaces.size());
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        const InterfaceFacts &facts = interfaces[i];
        IP_ADAPTER_INFO &record = buffer[i];
        record.Next = i + 1 < interfaces.size() ? &buffer[i + 1] : nullptr;
        record.ComboIndex = facts.index;
        copyText(record.AdapterName, facts.name);
        copyText(record.Description, facts.name);
        record.AddressLength = static_cast<UINT>(std::min(facts.hardwareAddress.size(), MAX_ADAPTER_ADDRESS_LENGTH));
        if (record.AddressLength > 0) // an interface without a hardware address has no data to copy
            std::memcpy(record.Address, facts.hardwareAddress.data(), record.AddressLength);
        record.Index = facts.index;
        record.Type = facts.type;
        // The first address goes into the record's own entry, where entry equals last. Linking it
        // then would point the entry at itself, and a walk along the chain would never end.
        IP_ADDR_STRING *last = &record.IpAddressList;
        for (std::size_t k = 0; k < facts.ipv4.size(); ++k) {
            IP_ADDR_STRING *entry = k == 0 ? &record.IpAddressList : spare++;
            fillEntry(*entry, facts.ipv4[k]);
            if (entry != last)
                last->Next = entry;
            last = entry;
        }
    }
    return ERROR_SUCCESS;
}

} // namespace nicprobe::linux_ip_helper

ULONG WINAPI GetAdaptersInfo(PIP_ADAPTER_INFO AdapterInfo, PULONG SizePointer)
{
    // Gathering the interfaces allocates memory and may throw; callers of this interface expect an
    // error code instead.
    try {
        return nicprobe::linux_ip_helper::fillAdaptersInfo(nicprobe::linux_ip_helper::systemInterfaces(), AdapterInfo,
                                                           SizePointer);
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}
