/*
 * Checks the plug-in's side of the adapter query, from the system call up to the built library.
 * EnumerateAdapters runs against a fake GetAdaptersInfo that takes its script from a FakeSystem
 * through a global pointer, which has to be set before the call. The method handler is asked with
 * encoded calls through a messenger, and once directly with a result object that throws. The
 * remaining tests cover the Linux code that fills Windows-style records from network interfaces,
 * and the shared library loaded with dlopen. Where the machine's own interfaces are used, the
 * checks are about shape and not about fixed values.
 */
#include "nicprobe/windows/nicprobe_plugin.h"
#include "toolkit/method_channel/host_registrar.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using nicprobe::EnumerateAdapters;
using toolkit::ChannelBytes;
using toolkit::ChannelList;
using toolkit::ChannelMap;
using toolkit::ChannelValue;

namespace {

// A scripted GetAdaptersInfo: the first call may ask for more room, the calls are recorded.
struct FakeSystem
{
    std::vector<IP_ADAPTER_INFO> adapters;
    ULONG firstAnswer = ERROR_SUCCESS; // ERROR_BUFFER_OVERFLOW asks for room for every adapter
    // Returned from the second call on when it is not ERROR_SUCCESS, leaving the buffer unfilled.
    ULONG lastAnswer = ERROR_SUCCESS;
    // One entry per call, holding the length the caller offered. Its size also tells the fake
    // which call it is in.
    std::vector<ULONG> lengthsSeen;
    // The first record's Next can point here. Copying the record into the caller's buffer keeps
    // that pointer, so this object has to stay in place while the result is read.
    IP_ADDR_STRING secondAddress{}; // chained after the first adapter's first address
};
// The function under test takes a plain function pointer, which cannot carry state, so the fake
// finds its script here.
FakeSystem *fake = nullptr;

ULONG WINAPI fakeGetAdaptersInfo(PIP_ADAPTER_INFO buffer, PULONG length)
{
    // Recorded before the overflow branch overwrites *length.
    fake->lengthsSeen.push_back(*length);
    // Counts whole records only; the chained second address stays outside the caller's buffer.
    const ULONG needed = static_cast<ULONG>(fake->adapters.size() * sizeof(IP_ADAPTER_INFO));
    if (fake->lengthsSeen.size() == 1 && fake->firstAnswer == ERROR_BUFFER_OVERFLOW) {
        *length = needed;
        return ERROR_BUFFER_OVERFLOW;
    }
    if (fake->lengthsSeen.size() > 1 && fake->lastAnswer != ERROR_SUCCESS)
        return fake->lastAnswer;
    if (*length < needed)
        return ERROR_BUFFER_OVERFLOW;
    for (std::size_t i = 0; i < fake->adapters.size(); ++i) {
        buffer[i] = fake->adapters[i];
        // The links are rebuilt to point into the caller's buffer, and the null in the last record
        // ends the walk.
        buffer[i].Next = i + 1 < fake->adapters.size() ? &buffer[i + 1] : nullptr;
    }
    return ERROR_SUCCESS;
}

// Writes no terminating zero when the text fills the field: 300 characters into a 260-byte field
// copy exactly 260. Shorter text is followed by zeros from the memset.
template<std::size_t N>
void setText(char (&field)[N], const std::string &text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

IP_ADAPTER_INFO adapter(const std::string &name, DWORD index)
{
    IP_ADAPTER_INFO info;
    // Zeroing leaves the gateway and WINS strings empty and the Next pointers null, so each of
    // those lists reads as one empty pair.
    std::memset(&info, 0, sizeof info);
    info.ComboIndex = index;
    setText(info.AdapterName, name);
    setText(info.Description, name + " adapter");
    info.AddressLength = 6;
    const BYTE address[8] = {0x00, 0x1A, 0x2B, 0x03, 0x04, 0x05, 0xAA, 0xBB};
    std::memcpy(info.Address, address, sizeof address);
    info.Index = index;
    info.Type = 6;
    info.DhcpEnabled = 1;
    setText(info.IpAddressList.IpAddress.String, "192.168.0.10");
    setText(info.IpAddressList.IpMask.String, "255.255.255.0");
    setText(info.DhcpServer.IpAddress.String, "192.168.0.1");
    setText(info.DhcpServer.IpMask.String, "255.255.255.255");
    // Neither 0 nor 1, to show that any such non-zero value is sent as true and not as a number.
    info.HaveWins = 5;
    info.LeaseObtained = 1700000000;
    info.LeaseExpires = 4102444800; // beyond 32 bits
    return info;
}

class EnumerateAdaptersTest : public ::testing::Test
{
protected:
    void SetUp() override { fake = &system; }
    // The script is a member of the fixture, so the pointer must not outlive it.
    void TearDown() override { fake = nullptr; }

    ChannelList run()
    {
        // Standard output is captured so that tests can require the enumeration to print nothing.
        testing::internal::CaptureStdout();
        const ChannelValue result = EnumerateAdapters(&fakeGetAdaptersInfo);
        printed = testing::internal::GetCapturedStdout();
        // The result has to be a list even when the system call fails.
        return result.as<ChannelList>();
    }

    FakeSystem system;
    std::string printed;
};

ChannelValue entry(const char *address, const char *mask)
{
    return ChannelMap{{"IpAddress", address}, {"IpMask", mask}};
}

TEST_F(EnumerateAdaptersTest, OneAdapterFitsTheFirstBufferAndIsStillAskedTwice)
{
    system.adapters.push_back(adapter("{GUID-1}", 7));
    // A reference into the vector, so no adapter may be added after this line.
    IP_ADAPTER_INFO &first = system.adapters[0];
    setText(first.AdapterName, std::string(300, 'n')); // fills the field with no terminating zero
    setText(system.secondAddress.IpAddress.String, "10.0.0.2");
    setText(system.secondAddress.IpMask.String, "255.0.0.0");
    first.IpAddressList.Next = &system.secondAddress;

    const ChannelList adapters = run();

    // 704 is the size of one record. The first buffer has room for one, so the second call is made
    // with the same length although the first one already succeeded.
    EXPECT_EQ(system.lengthsSeen, (std::vector<ULONG>{704, 704}));
    ASSERT_EQ(adapters.size(), 1u);
    // The name has to stop after 260 characters, at the end of its field, since no zero ends it.
    // The two IpAddressList entries come from following Next to secondAddress.
    const ChannelMap expected{
        {"ComboIndex", std::int32_t(7)},
        {"AdapterName", std::string(260, 'n')},
        {"Description", "{GUID-1} adapter"},
        {"AddressLength", std::int32_t(6)},
        {"Address", ChannelBytes{0x00, 0x1A, 0x2B, 0x03, 0x04, 0x05, 0xAA, 0xBB}},
        {"Index", std::int32_t(7)},
        {"Type", std::int32_t(6)},
        {"DhcpEnabled", std::int32_t(1)},
        {"IpAddressList", ChannelList{entry("192.168.0.10", "255.255.255.0"), entry("10.0.0.2", "255.0.0.0")}},
        {"GatewayList", ChannelList{entry("", "")}},
        {"DhcpServer", ChannelList{entry("192.168.0.1", "255.255.255.255")}},
        {"HaveWins", true},
        {"PrimaryWinsServer", ChannelList{entry("", "")}},
        {"SecondaryWinsServer", ChannelList{entry("", "")}},
        {"LeaseObtained", std::int64_t(1700000000)},
        {"LeaseExpires", std::int64_t(4102444800)},
    };
    EXPECT_EQ(adapters[0], ChannelValue(expected));
    EXPECT_EQ(printed, "");
}

TEST_F(EnumerateAdaptersTest, SeveralAdaptersRegrowTheBufferOnceToTheNamedLength)
{
    for (DWORD i = 1; i <= 3; ++i)
        system.adapters.push_back(adapter("adapter " + std::to_string(i), i));
    // Type 24 on the last adapter shows that the enumeration passes on this type instead of
    // dropping the adapter.
    system.adapters[2].Type = 24;
    system.firstAnswer = ERROR_BUFFER_OVERFLOW;

    const ChannelList adapters = run();

    // The second length is the one the first call wrote back, 3 * 704 = 2112, and there is no
    // third call.
    EXPECT_EQ(system.lengthsSeen, (std::vector<ULONG>{704, 3 * 704}));
    ASSERT_EQ(adapters.size(), 3u);
    // The order of the system's list is kept.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(toolkit::mapEntry(adapters[i].as<ChannelMap>(), "AdapterName"), ChannelValue("adapter " + std::to_string(i + 1)));
    EXPECT_EQ(toolkit::mapEntry(adapters[2].as<ChannelMap>(), "Type"), ChannelValue(std::int32_t(24)));
}

TEST_F(EnumerateAdaptersTest, AFailedFinalCallGivesAnEmptyListAndPrintsNothing)
{
    system.adapters.push_back(adapter("a", 1));
    for (ULONG firstAnswer : {ERROR_SUCCESS, ERROR_BUFFER_OVERFLOW, ERROR_NO_DATA}) {
        system.firstAnswer = firstAnswer;
        system.lastAnswer = ERROR_NO_DATA;
        // The fake recognises a first call by this list's size, so without clearing it the next
        // round would begin as a later call.
        system.lengthsSeen.clear();
        EXPECT_TRUE(run().empty());
        // A failed second call is final; it is not tried again.
        EXPECT_EQ(system.lengthsSeen.size(), 2u);
        EXPECT_EQ(printed, "");
    }
}

// The plug-in's answers, through the channel it registers.
std::string answerKind(toolkit::HostMessenger &messenger, const std::string &method, ChannelValue *result = nullptr)
{
    const auto message = toolkit::StandardMethodCodec::encodeMethodCall({method, ChannelValue()});
    toolkit::MethodReply reply;
    // The reply is captured by reference and read right after send, so this relies on the handler
    // answering before send returns.
    messenger.send("nicprobe", message.data(), message.size(), [&](const std::uint8_t *data, std::size_t size) {
        reply = toolkit::StandardMethodCodec::decodeEnvelope(data, size);
    });
    if (result)
        *result = reply.result;
    switch (reply.kind) {
    case toolkit::MethodReply::Kind::Success: return "success";
    case toolkit::MethodReply::Kind::Error: return "error";
    case toolkit::MethodReply::Kind::NotImplemented: return "not implemented";
    }
    // Reached only if kind holds a value outside the three cases.
    return "";
}

TEST(NicprobePlugin, AnswersOnlyTheExactMethodName)
{
    toolkit::HostMessenger messenger;
    toolkit::HostRegistrar registrar(messenger);
    nicprobe::NicprobePlugin::RegisterWithRegistrar(toolkit::PluginRegistrarManager::instance().registrarFor(registrar.handle()));

    ChannelValue result;
    EXPECT_EQ(answerKind(messenger, "getIpAdapterInfo", &result), "success");
    // Only the kind is checked, because the content depends on the machine.
    EXPECT_EQ(result.kind(), ChannelValue::Kind::List);
    // The third name is given with length 17, the 16 letters plus a zero byte. A comparison that
    // stopped at the zero would wrongly take it for the real method.
    for (const std::string &name : {std::string("getIpAdapterInf"), std::string("getIpAdapterInfoX"),
                                    std::string("getIpAdapterInfo\0", 17), std::string("GETIPADAPTERINFO"), std::string()})
        EXPECT_EQ(answerKind(messenger, name), "not implemented") << name;
}

// A result whose first answer fails on the way out, as a reply that cannot be sent would.
class FailingOnceResult : public toolkit::MethodResult
{
public:
    // The log is borrowed, not owned. The plug-in receives the result object itself, so the test
    // needs a log that outlives it.
    explicit FailingOnceResult(std::vector<std::string> *log)
        : m_log(log)
    {
    }

protected:
    void onSuccess(const ChannelValue &result) override
    {
        // An empty log marks the first answer. The entry is added before the throw, so a second
        // answer gets through.
        if (m_log->empty()) {
            m_log->push_back("failed");
            throw std::runtime_error("cannot send");
        }
        m_log->push_back(result.isNull() ? "success null" : "success");
    }
    void onError(const std::string &, const std::optional<std::string> &, const ChannelValue &) override
    {
        m_log->push_back("error");
    }
    void onNotImplemented() override { m_log->push_back("not implemented"); }

private:
    std::vector<std::string> *m_log;
};

TEST(NicprobePlugin, AnswersNullWhenTheListCannotBeSent)
{
    nicprobe::NicprobePlugin plugin;
    std::vector<std::string> log;
    // The exception must not leave HandleMethodCall. It has to be caught inside and followed by a
    // null success on the same result, so that the caller still gets a reply.
    plugin.HandleMethodCall({"getIpAdapterInfo", ChannelValue()}, std::make_unique<FailingOnceResult>(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"failed", "success null"}));
}

TEST(LinuxIpHelper, FillsTheWindowsRecordShapeFromTheInterfaces)
{
    using nicprobe::linux_ip_helper::fillAdaptersInfo;
    using nicprobe::linux_ip_helper::InterfaceFacts;
    std::vector<InterfaceFacts> interfaces(3);
    interfaces[0].name = "eth0";
    interfaces[0].index = 2;
    interfaces[0].type = 6;
    interfaces[0].hardwareAddress = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
    interfaces[0].ipv4 = {{"10.0.0.5", "255.255.255.0"}, {"10.0.1.5", "255.255.0.0"}, {"10.0.2.5", "255.0.0.0"}};
    interfaces[1].name = std::string(300, 'w'); // cut to fit its field
    interfaces[1].index = 3;
    interfaces[1].hardwareAddress = std::vector<BYTE>(20, 0x11); // at most eight bytes are kept
    interfaces[2].name = "tun0";

    // Length 0 with no buffer is the way to ask for the size needed.
    ULONG length = 0;
    EXPECT_EQ(fillAdaptersInfo(interfaces, nullptr, &length), ERROR_BUFFER_OVERFLOW);
    // The first address of an interface lives inside its record. eth0 has three, so two more need
    // room of their own after the three records.
    EXPECT_EQ(length, 3 * sizeof(IP_ADAPTER_INFO) + 2 * sizeof(IP_ADDR_STRING));
    // Elements of 64 bits give the storage the alignment that the pointers in the records need.
    std::vector<std::uint64_t> storage(length / 8);
    auto *buffer = reinterpret_cast<IP_ADAPTER_INFO *>(storage.data());
    // A separate variable, so that the refused call cannot disturb the right length needed by the
    // next one. Even one byte too few is refused.
    ULONG tooShort = length - 1;
    EXPECT_EQ(fillAdaptersInfo(interfaces, buffer, &tooShort), ERROR_BUFFER_OVERFLOW);
    ASSERT_EQ(fillAdaptersInfo(interfaces, buffer, &length), ERROR_SUCCESS);

    EXPECT_EQ(buffer[0].Next, &buffer[1]);
    EXPECT_EQ(buffer[2].Next, nullptr);
    EXPECT_STREQ(buffer[0].AdapterName, "eth0");
    EXPECT_EQ(buffer[0].AddressLength, 6u);
    EXPECT_EQ(ChannelValue(ChannelBytes(buffer[0].Address, buffer[0].Address + 8)),
              ChannelValue(ChannelBytes{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0, 0}));
    // Walks the chain with the plug-in's own reader, from the address in the record to the two
    // placed in the extra room, in their original order.
    EXPECT_EQ(nicprobe::IpAddrStringList(&buffer[0].IpAddressList),
              ChannelValue(ChannelList{entry("10.0.0.5", "255.255.255.0"), entry("10.0.1.5", "255.255.0.0"),
                                       entry("10.0.2.5", "255.0.0.0")}));
    // The 300 characters are cut to 259, which leaves the last of the field's 260 bytes for the
    // terminating zero.
    EXPECT_EQ(std::strlen(buffer[1].AdapterName), 259u);
    EXPECT_EQ(buffer[1].AddressLength, 8u);
    // The test sets no type for this interface, so 1 is the default.
    EXPECT_EQ(buffer[1].Type, 1u);
    // An interface without an IPv4 address still gives one empty pair, because the head of the
    // list is part of the record.
    EXPECT_EQ(nicprobe::IpAddrStringList(&buffer[2].IpAddressList), ChannelValue(ChannelList{entry("", "")}));

    // No interfaces is reported as an error code of its own, not as success with an empty list.
    EXPECT_EQ(fillAdaptersInfo({}, buffer, &length), ERROR_NO_DATA);
    EXPECT_EQ(fillAdaptersInfo(interfaces, buffer, nullptr), ERROR_INVALID_PARAMETER);
}

TEST(LinuxIpHelper, LeavesTheLoopbackInterfaceOut)
{
    for (const auto &facts : nicprobe::linux_ip_helper::systemInterfaces()) {
        EXPECT_NE(facts.name, "lo");
        // rfind with position 0 looks only at the start of the text and gives 0 on a match. On a
        // machine with no other interface the loops do not run and the test passes.
        for (const auto &ip : facts.ipv4)
            EXPECT_NE(ip.address.rfind("127.", 0), 0u) << facts.name;
    }
}

// The built libnicprobe_plugin.so, loaded the way the application loads it.
TEST(NicprobePluginLibrary, RegistersThroughItsOnlyExportAndAnswersWithAdapterMaps)
{
    // RTLD_NOW makes an unresolved symbol fail here rather than at a later call, and RTLD_LOCAL
    // keeps the library's symbols from serving others.
    void *library = ::dlopen(NICPROBE_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    using RegisterFunction = void (*)(DodPluginRegistrarRef);
    const auto registerPlugin = reinterpret_cast<RegisterFunction>(::dlsym(library, "NicprobePluginRegisterWithRegistrar"));
    ASSERT_NE(registerPlugin, nullptr);
    // The codec inside the library is its own, not exported to clash with the application's.
    EXPECT_EQ(::dlsym(library, "_ZN7toolkit20StandardMessageCodec13encodeMessageERKNS_12ChannelValueE"), nullptr);

    // Declared outside the block so that it outlives the registrar and can be examined after the
    // registrar is gone.
    toolkit::HostMessenger messenger;
    {
        toolkit::HostRegistrar registrar(messenger);
        registerPlugin(registrar.handle());
        ChannelValue result;
        ASSERT_EQ(answerKind(messenger, "getIpAdapterInfo", &result), "success");
        const std::set<std::string> keys{"ComboIndex", "AdapterName", "Description", "AddressLength", "Address",
                                         "Index", "Type", "DhcpEnabled", "IpAddressList", "GatewayList", "DhcpServer",
                                         "HaveWins", "PrimaryWinsServer", "SecondaryWinsServer", "LeaseObtained",
                                         "LeaseExpires"};
        // An empty list passes, since a machine may have nothing but loopback.
        for (const ChannelValue &item : result.as<ChannelList>()) {
            std::set<std::string> seen;
            for (const auto &[key, value] : item.as<ChannelMap>())
                seen.insert(key.as<std::string>());
            // Comparing whole sets catches an extra key as well as a missing one.
            EXPECT_EQ(seen, keys);
            // The full eight-byte field is sent, whatever AddressLength says.
            EXPECT_EQ(toolkit::mapEntry(item.as<ChannelMap>(), "Address").as<ChannelBytes>().size(), 8u);
            // Type 24 is loopback, which the Linux interface list leaves out.
            EXPECT_NE(toolkit::mapEntry(item.as<ChannelMap>(), "Type"), ChannelValue(std::int32_t(24)));
        }
        EXPECT_EQ(answerKind(messenger, "getIpAdapterInfoX"), "not implemented");
    }
    // The end of the registrar must take the handler off the messenger, or later calls would still
    // reach the plug-in.
    EXPECT_FALSE(messenger.hasHandler("nicprobe"));
    // The library stays loaded, as in the application.
}

} // namespace
