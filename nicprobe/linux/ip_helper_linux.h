#pragma once

// The part of the Windows IP Helper interface that the network-adapter plug-in uses, for
// its Linux build: the same names, record layout and answers, filled from the system's
// interfaces. The plug-in's source compiles unchanged against it.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#define WINAPI

using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using PULONG = ULONG *;
using UINT = unsigned int;
using BOOL = int;
using BYTE = std::uint8_t;

constexpr ULONG ERROR_SUCCESS = 0;
constexpr ULONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr ULONG ERROR_INVALID_PARAMETER = 87;
constexpr ULONG ERROR_BUFFER_OVERFLOW = 111;
constexpr ULONG ERROR_NO_DATA = 232;

constexpr std::size_t MAX_ADAPTER_DESCRIPTION_LENGTH = 128;
constexpr std::size_t MAX_ADAPTER_NAME_LENGTH = 256;
constexpr std::size_t MAX_ADAPTER_ADDRESS_LENGTH = 8;

struct IP_ADDRESS_STRING
{
    char String[16];
};
using IP_MASK_STRING = IP_ADDRESS_STRING;

struct IP_ADDR_STRING
{
    IP_ADDR_STRING *Next;
    IP_ADDRESS_STRING IpAddress;
    IP_MASK_STRING IpMask;
    DWORD Context;
};
using PIP_ADDR_STRING = IP_ADDR_STRING *;

struct IP_ADAPTER_INFO
{
    IP_ADAPTER_INFO *Next;
    DWORD ComboIndex;
    char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
    char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
    UINT AddressLength;
    BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
    DWORD Index;
    UINT Type;
    UINT DhcpEnabled;
    PIP_ADDR_STRING CurrentIpAddress;
    IP_ADDR_STRING IpAddressList;
    IP_ADDR_STRING GatewayList;
    IP_ADDR_STRING DhcpServer;
    BOOL HaveWins;
    IP_ADDR_STRING PrimaryWinsServer;
    IP_ADDR_STRING SecondaryWinsServer;
    std::int64_t LeaseObtained;
    std::int64_t LeaseExpires;
};
using PIP_ADAPTER_INFO = IP_ADAPTER_INFO *;

static_assert(sizeof(void *) != 8 || sizeof(IP_ADAPTER_INFO) == 704, "the 64-bit Windows record is 704 bytes");

// The adapters except loopback, in the system's order. With a buffer too small (or none)
// it answers ERROR_BUFFER_OVERFLOW and writes the length it needs; with no adapter
// ERROR_NO_DATA. Address entries beyond each list's first are placed in the buffer after
// the records.
ULONG WINAPI GetAdaptersInfo(PIP_ADAPTER_INFO AdapterInfo, PULONG SizePointer);

namespace nicprobe::linux_ip_helper {

// What the system says about one interface, already in the record's terms.
struct InterfaceFacts
{
    std::string name;
    DWORD index = 0;
    UINT type = 1;
    std::vector<BYTE> hardwareAddress; // at most MAX_ADAPTER_ADDRESS_LENGTH bytes are used
    struct Ipv4
    {
        std::string address;
        std::string mask;
    };
    std::vector<Ipv4> ipv4;
};

// The interfaces of this machine, loopback left out.
std::vector<InterfaceFacts> systemInterfaces();

// GetAdaptersInfo over the given interfaces.
ULONG fillAdaptersInfo(const std::vector<InterfaceFacts> &interfaces, PIP_ADAPTER_INFO buffer, PULONG length);

} // namespace nicprobe::linux_ip_helper
