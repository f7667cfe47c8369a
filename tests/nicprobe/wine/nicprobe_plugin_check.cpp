// Runs under wine: loads the real nicprobe_plugin.dll from this program's folder, registers
// it with a host registrar and checks its answers over the "nicprobe" channel. Exit code 0
// when every check holds.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include "toolkit/method_channel/host_registrar.h"
#include "toolkit/method_channel/standard_method_codec.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

using toolkit::ChannelValue;
using Kind = ChannelValue::Kind;

namespace {

// Failed checks are only counted here, so the run goes on after one; main() turns a count other
// than zero into exit code 1.
int failures = 0;

// Returns nothing and does not stop the caller. Code that goes on to read a checked value has to
// test the same condition again, as the helpers below do before each as<>().
void check(bool condition, const std::string &what)
{
    if (!condition) {
        ++failures;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

// Sends one call and returns its decoded reply. The reply has to arrive before send() returns: the
// callback writes to this function's locals, and they are read straight after. The bytes are
// copied within the callback, so nothing here relies on the buffer outliving it. Without an answer
// the check fails and the decoder gets zero bytes.
toolkit::MethodReply call(toolkit::HostMessenger &messenger, const std::string &method)
{
    const auto message = toolkit::StandardMethodCodec::encodeMethodCall({method, ChannelValue()});
    std::vector<std::uint8_t> answer;
    bool answered = false;
    messenger.send("nicprobe", message.data(), message.size(), [&](const std::uint8_t *data, std::size_t size) {
        answered = true;
        answer.assign(data, data + size);
    });
    check(answered, method + ": answered");
    return toolkit::StandardMethodCodec::decodeEnvelope(answer.data(), answer.size());
}

// Used for all five list fields of an adapter, so the DHCP and WINS server lists too must hold at
// least one entry, even where no such server is set.
void checkAddressList(const ChannelValue &value, const std::string &where)
{
    check(value.kind() == Kind::List, where + " is a list");
    if (value.kind() != Kind::List)
        return;
    const auto &entries = value.as<toolkit::ChannelList>();
    check(!entries.empty(), where + " has at least one entry");
    for (const ChannelValue &entry : entries) {
        check(entry.kind() == Kind::Map, where + " entry is a map");
        if (entry.kind() != Kind::Map)
            continue;
        const auto &map = entry.as<toolkit::ChannelMap>();
        // A size of two and both lookups below together rule out any further key.
        check(map.size() == 2, where + " entry has two keys");
        for (const char *key : {"IpAddress", "IpMask"}) {
            const auto it = map.find(ChannelValue(key));
            check(it != map.end() && it->second.kind() == Kind::String, where + "." + key + " is a text");
        }
    }
}

void checkAdapter(const ChannelValue &adapter, std::size_t position)
{
    const std::string where = "adapter " + std::to_string(position);
    check(adapter.kind() == Kind::Map, where + " is a map");
    if (adapter.kind() != Kind::Map)
        return;
    const auto &map = adapter.as<toolkit::ChannelMap>();
    // The keys an adapter map must have and the kind of each. A new key needs a row here and a
    // higher number in the size check below, which is written out by hand.
    const struct
    {
        const char *key;
        Kind kind;
    } expected[] = {
        {"ComboIndex", Kind::Int32},
        {"AdapterName", Kind::String},
        {"Description", Kind::String},
        {"AddressLength", Kind::Int32},
        {"Address", Kind::Bytes},
        {"Index", Kind::Int32},
        {"Type", Kind::Int32},
        {"DhcpEnabled", Kind::Int32},
        {"IpAddressList", Kind::List},
        {"GatewayList", Kind::List},
        {"DhcpServer", Kind::List},
        {"HaveWins", Kind::Bool},
        {"PrimaryWinsServer", Kind::List},
        {"SecondaryWinsServer", Kind::List},
        {"LeaseObtained", Kind::Int64},
        {"LeaseExpires", Kind::Int64},
    };
    check(map.size() == 16, where + " has exactly sixteen keys");
    for (const auto &field : expected) {
        const auto it = map.find(ChannelValue(field.key));
        const bool present = it != map.end();
        check(present && it->second.kind() == field.kind,
              where + "." + field.key + " is a " + ChannelValue::kindName(field.kind));
        // Goes by the expected kind, not the one found: checkAddressList() tests the value's own
        // kind before it reads any entry.
        if (present && field.kind == Kind::List)
            checkAddressList(it->second, where + "." + field.key);
    }
    // The size is 8 whatever AddressLength says, so a six-byte hardware address must still come
    // with 8 bytes.
    const auto address = map.find(ChannelValue("Address"));
    if (address != map.end() && address->second.kind() == Kind::Bytes)
        check(address->second.as<toolkit::ChannelBytes>().size() == 8, where + ".Address carries 8 bytes");
    const auto name = map.find(ChannelValue("AdapterName"));
    const auto length = map.find(ChannelValue("AddressLength"));
    if (name != map.end() && name->second.kind() == Kind::String && length != map.end()
        && length->second.kind() == Kind::Int32)
        std::printf("adapter %zu: %s, address length %d\n", position, name->second.as<std::string>().c_str(),
                    static_cast<int>(length->second.as<std::int32_t>()));
}

// A full path makes LoadLibraryW take the DLL beside this program instead of searching for one of
// that name. Empty if Windows cannot tell the program's path.
std::wstring pluginPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return L"";
        // A path that does not fit is cut and the buffer's size returned, so only a smaller n is a
        // whole path. With MAX_PATH at 260, a result of 260 means another try with 520.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Keeps the last separator. Without one, npos + 1 wraps to 0 and only the file name remains.
    path.resize(path.find_last_of(L"\\/") + 1);
    return path + L"nicprobe_plugin.dll";
}

} // namespace

int main()
{
    const std::wstring path = pluginPath();
    HMODULE library = LoadLibraryW(path.c_str());
    if (!library) {
        std::printf("FAILED: cannot load nicprobe_plugin.dll (error %lu)\n", GetLastError());
        return 1;
    }
    using RegisterFunction = void (*)(DodPluginRegistrarRef);
    // The step through void * avoids the compiler's warning about a cast between unlike function
    // types.
    const auto registerPlugin = reinterpret_cast<RegisterFunction>(
        reinterpret_cast<void *>(GetProcAddress(library, "NicprobePluginRegisterWithRegistrar")));
    if (!registerPlugin) {
        std::printf("FAILED: NicprobePluginRegisterWithRegistrar is not exported\n");
        return 1;
    }

    {
        // Both objects go at the end of this block, while the library is still loaded, so a
        // handler the plug-in registered can still be released by its own code.
        toolkit::HostMessenger messenger;
        toolkit::HostRegistrar registrar(messenger);
        registerPlugin(registrar.handle());
        check(messenger.hasHandler("nicprobe"), "the plug-in registered the channel");

        // An exception while encoding, decoding or reading a reply becomes one more failed check,
        // so the summary below is still printed.
        try {
            const toolkit::MethodReply reply = call(messenger, "getIpAdapterInfo");
            check(reply.kind == toolkit::MethodReply::Kind::Success, "getIpAdapterInfo succeeds");
            check(reply.result.kind() == Kind::List, "getIpAdapterInfo answers a list");
            if (reply.result.kind() == Kind::List) {
                const auto &adapters = reply.result.as<toolkit::ChannelList>();
                std::printf("getIpAdapterInfo: %zu adapter(s)\n", adapters.size());
                for (std::size_t i = 0; i < adapters.size(); ++i)
                    checkAdapter(adapters[i], i);
            }
            // One letter more and one letter less than the real name: a match by prefix would
            // answer one of them.
            for (const char *other : {"getIpAdapterInfoX", "getIpAdapterInf", "getMacAddress"})
                check(call(messenger, other).kind == toolkit::MethodReply::Kind::NotImplemented,
                      std::string(other) + " is not implemented");
        } catch (const std::exception &e) {
            check(false, std::string("unexpected exception: ") + e.what());
        }
    }
    if (failures != 0) {
        std::printf("nicprobe_plugin_check: %d failure(s)\n", failures);
        return 1;
    }
    std::printf("nicprobe_plugin_check: passed\n");
    return 0;
}
