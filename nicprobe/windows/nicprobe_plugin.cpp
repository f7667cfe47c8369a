/*
 * Serves the adapter query on the plug-in's method channel. Registration ties a handler to the
 * channel, and a matching call reads the system's linked adapter records into a temporary buffer
 * and copies them into channel values. The records point into that buffer, so each text, byte and
 * address chain is copied before it is freed. System and allocation failures give an empty list,
 * while an exception is answered with null.
 */
#include "nicprobe/windows/nicprobe_plugin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace nicprobe {

namespace {

constexpr char kChannelName[] = "nicprobe";
constexpr char kMethodName[] = "getIpAdapterInfo";
// One 64-bit record: enough for a machine with a single adapter.
constexpr ULONG kInitialBufferLength = 704;
constexpr char kAllocationFailed[] = "Error allocating memory needed to call GetAdaptersinfo\n";

struct FreeDeleter
{
    void operator()(void *memory) const { std::free(memory); }
};
using AdapterBuffer = std::unique_ptr<IP_ADAPTER_INFO, FreeDeleter>;

// The memory is not initialised, and a failed malloc gives a null holder that the caller has to
// check.
AdapterBuffer allocate(ULONG length)
{
    return AdapterBuffer(static_cast<IP_ADAPTER_INFO *>(std::malloc(length)));
}

// A fixed-size text field up to its terminating zero, never past the field's end.
template<std::size_t N>
toolkit::ChannelValue text(const char (&field)[N])
{
    // Without a terminating zero in the field, all N characters are taken.
    const void *end = std::memchr(field, '\0', N);
    const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char *>(end) - field) : N;
    return std::string(field, length);
}

// The key names are the contract with the reader on the application's side; a rename here must be
// made there too.
toolkit::ChannelValue adapterMap(const IP_ADAPTER_INFO &adapter)
{
    toolkit::ChannelMap map;
    map["ComboIndex"] = static_cast<std::int32_t>(adapter.ComboIndex);
    map["AdapterName"] = text(adapter.AdapterName);
    map["Description"] = text(adapter.Description);
    map["AddressLength"] = static_cast<std::int32_t>(adapter.AddressLength);
    // Sends the whole fixed array whatever AddressLength says, so the receiver has to cut it: a
    // 6-byte address travels with two further bytes.
    map["Address"] = toolkit::ChannelBytes(std::begin(adapter.Address), std::end(adapter.Address));
    map["Index"] = static_cast<std::int32_t>(adapter.Index);
    map["Type"] = static_cast<std::int32_t>(adapter.Type);
    map["DhcpEnabled"] = static_cast<std::int32_t>(adapter.DhcpEnabled);
    map["IpAddressList"] = IpAddrStringList(&adapter.IpAddressList);
    map["GatewayList"] = IpAddrStringList(&adapter.GatewayList);
    map["DhcpServer"] = IpAddrStringList(&adapter.DhcpServer);
    map["HaveWins"] = adapter.HaveWins != 0;
    map["PrimaryWinsServer"] = IpAddrStringList(&adapter.PrimaryWinsServer);
    map["SecondaryWinsServer"] = IpAddrStringList(&adapter.SecondaryWinsServer);
    map["LeaseObtained"] = static_cast<std::int64_t>(adapter.LeaseObtained);
    map["LeaseExpires"] = static_cast<std::int64_t>(adapter.LeaseExpires);
    return map;
}

} // namespace

void NicprobePlugin::RegisterWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    const toolkit::MethodChannel channel(registrar->messenger(), kChannelName);
    auto plugin = std::make_unique<NicprobePlugin>();
    // The handler keeps a plain pointer, which stays valid when the unique_ptr is moved, because
    // the object itself does not move. The registrar then owns the plug-in and must keep it as
    // long as calls can arrive.
    NicprobePlugin *handler = plugin.get();
    channel.setMethodCallHandler([handler](const toolkit::MethodCall &call, std::unique_ptr<toolkit::MethodResult> result) {
        handler->HandleMethodCall(call, std::move(result));
    });
    registrar->addPlugin(std::move(plugin));
}

NicprobePlugin::~NicprobePlugin() = default;

void NicprobePlugin::HandleMethodCall(const toolkit::MethodCall &call, std::unique_ptr<toolkit::MethodResult> result)
{
    if (call.method != kMethodName) {
        result->notImplemented();
        return;
    }
    // The outer catch covers both building the list and sending it. The inner one drops a failure
    // of the null answer, so no exception from either attempt reaches the channel.
    try {
        result->success(EnumerateAdapters());
    } catch (...) {
        try {
            result->success(toolkit::ChannelValue());
        } catch (...) {
        }
    }
}

toolkit::ChannelValue EnumerateAdapters(GetAdaptersInfoFunction getAdaptersInfo)
{
    toolkit::ChannelList adapters;
    ULONG length = kInitialBufferLength;
    AdapterBuffer buffer = allocate(length);
    if (!buffer) {
        std::printf("%s", kAllocationFailed);
        return adapters;
    }
    // On overflow the call has replaced length with the size it needs, and the buffer is allocated
    // again with that size. The old one is released first, so the two never exist together.
    if (getAdaptersInfo(buffer.get(), &length) == ERROR_BUFFER_OVERFLOW) {
        buffer.reset();
        buffer = allocate(length);
        if (!buffer) {
            std::printf("%s", kAllocationFailed);
            return adapters;
        }
    }
    // This call fills the buffer that is read below, also when the first one already succeeded. If
    // the adapters grew in between and no longer fit, the result is an empty list; there is no
    // further retry.
    if (getAdaptersInfo(buffer.get(), &length) != ERROR_SUCCESS)
        return adapters;
    for (const IP_ADAPTER_INFO *adapter = buffer.get(); adapter; adapter = adapter->Next)
        adapters.push_back(adapterMap(*adapter));
    return adapters;
}

toolkit::ChannelValue IpAddrStringList(const IP_ADDR_STRING *first)
{
    toolkit::ChannelList entries;
    // The first entry sits inside the record and is reported even when blank, so an adapter
    // without a gateway yields one entry with two empty texts when its field is zeroed.
    for (const IP_ADDR_STRING *entry = first; entry; entry = entry->Next) {
        toolkit::ChannelMap map;
        map["IpAddress"] = text(entry->IpAddress.String);
        map["IpMask"] = text(entry->IpMask.String);
        entries.push_back(std::move(map));
    }
    return entries;
}

} // namespace nicprobe
