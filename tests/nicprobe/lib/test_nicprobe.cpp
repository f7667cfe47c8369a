/*
 * Checks how the application turns the plug-in's adapter reply into IpAdapterInfo objects and a
 * device identifier. One group of tests decodes hand-built channel maps with
 * IpAdapterInfo::fromMap and looks at fields, rejected maps, type codes and text forms. The other
 * group puts a scripted handler on the process-wide messenger under the name nicprobe, runs
 * AuthManager::initialize() and reads the identifier back through fcmToken(). The messenger, the
 * AuthManager state and the installed preferences are shared by the whole process, so the fixture
 * prepares them before a test and clears them afterwards.
 */
#include "app/managers/manager_auth.h"
#include "nicprobe/lib/ip_adapter_info.h"
#include "nicprobe/lib/nicprobe.h"
#include "platform/platform_services.h"
#include "tests/support/test_helpers.h"
#include "toolkit/method_channel/host_messenger.h"
#include "toolkit/method_channel/method_channel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using testing_support::LogCapture;
using testing_support::runTask;
using toolkit::ChannelBytes;
using toolkit::ChannelList;
using toolkit::ChannelMap;
using toolkit::ChannelValue;

namespace {

ChannelValue entry(const char *address, const char *mask)
{
    return ChannelMap{{"IpAddress", address}, {"IpMask", mask}};
}

// One adapter as the plug-in sends it.
ChannelMap adapterMap(ChannelBytes address = {0x00, 0x1A, 0x2B, 0x03, 0x04, 0x05, 0xAA, 0xBB},
                      std::int32_t addressLength = 6, std::int32_t type = 6)
{
    // The defaults make a valid adapter, so a test passes only what it wants to vary. Lease times
    // are 64-bit because 4102444800 does not fit an int32. Address carries eight bytes while
    // AddressLength says 6, so AA and BB have to stay out of the hardware address text.
    return ChannelMap{
        {"ComboIndex", std::int32_t(7)},
        {"AdapterName", "{GUID}"},
        {"Description", "Network \xEC\x96\xB4\xEB\x8C\x91\xED\x84\xB0"},
        {"AddressLength", addressLength},
        {"Address", std::move(address)},
        {"Index", std::int32_t(8)},
        {"Type", type},
        {"DhcpEnabled", std::int32_t(1)},
        {"IpAddressList", ChannelList{entry("192.168.0.10", "255.255.255.0"), entry("10.0.0.2", "255.0.0.0")}},
        {"GatewayList", ChannelList{entry("", "")}},
        {"DhcpServer", ChannelList{entry("192.168.0.1", "255.255.255.255")}},
        {"HaveWins", false},
        {"PrimaryWinsServer", ChannelList{entry("", "")}},
        {"SecondaryWinsServer", ChannelList{entry("", "")}},
        {"LeaseObtained", std::int64_t(1700000000)},
        {"LeaseExpires", std::int64_t(4102444800)},
    };
}

TEST(IpAdapterInfo, ReadsEveryFieldOfTheMap)
{
    const IpAdapterInfo info = IpAdapterInfo::fromMap(adapterMap());
    EXPECT_EQ(info.comboIndex, 7);
    EXPECT_EQ(info.adapterName, QStringLiteral("{GUID}"));
    // The escaped bytes in adapterMap are the UTF-8 form of this text, so reading them byte by
    // byte would fail here.
    EXPECT_EQ(info.description, QStringLiteral("Network 어댑터"));
    EXPECT_EQ(info.addressLength, 6);
    // All eight bytes are kept although addressLength is 6; the cut is made in macAddress().
    EXPECT_EQ(info.address, QByteArray::fromHex("001a2b030405aabb"));
    EXPECT_EQ(info.index, 8);
    EXPECT_EQ(info.type, IpAdapterType::MIB_IF_TYPE_ETHERNET);
    EXPECT_EQ(info.dhcpEnabled, 1);
    // ASSERT rather than EXPECT, because the next lines index into the list.
    ASSERT_EQ(info.ipAddressList.size(), 2);
    EXPECT_EQ(info.ipAddressList[1].ipAddress, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(info.ipAddressList[1].ipMask, QStringLiteral("255.0.0.0"));
    ASSERT_EQ(info.gatewayList.size(), 1);
    EXPECT_TRUE(info.gatewayList[0].ipAddress.isEmpty());
    EXPECT_EQ(info.dhcpServer[0].ipAddress, QStringLiteral("192.168.0.1"));
    EXPECT_FALSE(info.haveWins);
    EXPECT_EQ(info.primaryWinsServer.size(), 1);
    EXPECT_EQ(info.secondaryWinsServer.size(), 1);
    EXPECT_EQ(info.leaseObtained, 1700000000);
    EXPECT_EQ(info.leaseExpires, 4102444800LL);
}

TEST(IpAdapterInfo, RejectsAMapWithAMissingKeyOrAValueOfAnotherKind)
{
    // Each entry spoils one thing: a key is gone, a string, a byte array or a bool has another
    // kind, a nested pair lacks IpMask, or a list has a second item that is not a map. The last
    // two show that nested values are checked as strictly as the top level.
    const std::function<void(ChannelMap &)> breakages[] = {
        [](ChannelMap &map) { map.erase(ChannelValue("LeaseExpires")); },
        [](ChannelMap &map) { map[ChannelValue("AdapterName")] = std::int32_t(1); },
        [](ChannelMap &map) { map[ChannelValue("Address")] = ChannelList{std::int32_t(1)}; },
        [](ChannelMap &map) { map[ChannelValue("HaveWins")] = std::int32_t(0); },
        [](ChannelMap &map) { map[ChannelValue("GatewayList")] = ChannelList{ChannelMap{{"IpAddress", ""}}}; },
        [](ChannelMap &map) { map[ChannelValue("DhcpServer")] = ChannelList{entry("", "").as<ChannelMap>(), std::int32_t(1)}; },
    };
    for (const auto &breakIt : breakages) {
        // A fresh map for each round keeps the breakages from adding up.
        ChannelMap map = adapterMap();
        breakIt(map);
        // A missing key must raise the same error type as a value of the wrong kind, so callers
        // need to handle just one.
        EXPECT_THROW(IpAdapterInfo::fromMap(map), toolkit::ChannelValueKindError);
    }
}

TEST(IpAdapterInfo, DecodesTypeCodesAndUnknownOnesAsOther)
{
    // Code 53 decodes to the same value as code 1, so an unknown code is not an error and cannot
    // be told from "other" by the type.
    const std::pair<std::int32_t, IpAdapterType> cases[] = {
        {1, IpAdapterType::MIB_IF_TYPE_OTHER},
        {6, IpAdapterType::MIB_IF_TYPE_ETHERNET},
        {9, IpAdapterType::IF_TYPE_ISO88025_TOKENRING},
        {23, IpAdapterType::MIB_IF_TYPE_PPP},
        {24, IpAdapterType::MIB_IF_TYPE_LOOPBACK},
        {28, IpAdapterType::MIB_IF_TYPE_SLIP},
        {71, IpAdapterType::IF_TYPE_IEEE80211},
        {53, IpAdapterType::MIB_IF_TYPE_OTHER},
    };
    for (const auto &[code, type] : cases)
        EXPECT_EQ(IpAdapterInfo::fromMap(adapterMap({0, 0, 0, 0, 0, 0, 0, 0}, 6, code)).type, type) << code;
    EXPECT_EQ(toString(IpAdapterType::IF_TYPE_IEEE80211), QStringLiteral("IpAdapterType.IF_TYPE_IEEE80211"));
}

// The number of bytes printed is the smaller of AddressLength and the bytes sent: length 6 with
// eight bytes drops the last two, length 6 with two bytes gives "ff:10", and length 0 gives an
// empty text.
TEST(IpAdapterInfo, MacAddressIsTheMeaningfulBytesInUnpaddedHex)
{
    const struct
    {
        ChannelBytes address;
        std::int32_t length;
        const char *mac;
    } cases[] = {
        {{0x00, 0x1A, 0x2B, 0x03, 0x04, 0x05, 0xAA, 0xBB}, 6, "0:1a:2b:3:4:5"},
        {{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0, 0}, 6, "a:b:c:d:e:f"},
        {{0xFF, 0x10, 0, 0, 0, 0, 0, 0}, 0, ""},
        {{0xFF, 0x10, 0, 0, 0, 0, 0, 0}, 8, "ff:10:0:0:0:0:0:0"},
        {{0xFF, 0x10}, 6, "ff:10"}, // a length beyond the bytes sent
    };
    for (const auto &c : cases)
        EXPECT_EQ(IpAdapterInfo::fromMap(adapterMap(c.address, c.length)).macAddress(), QString::fromLatin1(c.mac));
}

TEST(IpAdapterInfo, LogTextShowsTheDhcpAndWinsPartsOnlyWhenInUse)
{
    // The map has DHCP on and WINS off; the second half of the test swaps both, so each optional
    // part is seen present and absent.
    IpAdapterInfo info = IpAdapterInfo::fromMap(adapterMap({1, 2, 3, 4, 5, 6, 7, 8}, 6));
    EXPECT_EQ(info.toString(),
              QStringLiteral("{comboIndex: 7, adapterName: {GUID}, description: Network 어댑터, addressLength: 6, "
                             "address: [1, 2, 3, 4, 5, 6, 7, 8], index: 8, type: IpAdapterType.MIB_IF_TYPE_ETHERNET, "
                             "dhcpEnabled: 1, ipAddressList: [{IpAddress: 192.168.0.10, IpMask: 255.255.255.0}, "
                             "{IpAddress: 10.0.0.2, IpMask: 255.0.0.0}], gatewayList: [{IpAddress: , IpMask: }], "
                             "dhcpServer: [{IpAddress: 192.168.0.1, IpMask: 255.255.255.255}], haveWins: false, "
                             "leaseObtained: 1700000000, leaseExpires: 4102444800}"));
    info.dhcpEnabled = 0;
    info.haveWins = true;
    info.ipAddressList.clear();
    // The expected piece has haveWins directly after gatewayList, which proves that dhcpServer was
    // left out.
    EXPECT_TRUE(info.toString().contains(
        QStringLiteral("ipAddressList: [], gatewayList: [{IpAddress: , IpMask: }], haveWins: true, "
                       "primaryWinsServer: [{IpAddress: , IpMask: }], secondaryWinsServer: [{IpAddress: , IpMask: }], "
                       "leaseObtained: ")));
}

// Stands in for the plug-in on the application's messenger for one test.
class DeviceIdentifierTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // AuthManager is static, so state from an earlier test would otherwise carry over.
        AuthManager::resetForTesting();
        platform::installPreferences(&prefs); // initialize() also restores the stored member
    }
    void TearDown() override
    {
        // The messenger outlives the test, so the handler has to be taken off or the next test
        // would still find a plug-in.
        toolkit::HostMessenger::processWide().setMessageHandler("nicprobe", {});
        AuthManager::resetForTesting();
        // The installed pointer refers to the prefs member, which is destroyed with the fixture.
        platform::installPreferences(nullptr);
    }

    // The plug-in answers success with reply, or with an error when reply is not given.
    void pluginAnswers(std::optional<ChannelValue> reply)
    {
        // The channel object is a temporary, while the handler stays on the messenger. The lambda
        // therefore holds its own copy of reply.
        toolkit::MethodChannel(&toolkit::HostMessenger::processWide(), "nicprobe")
            .setMethodCallHandler([reply](const toolkit::MethodCall &call, std::unique_ptr<toolkit::MethodResult> result) {
                if (call.method != "getIpAdapterInfo")
                    result->notImplemented();
                else if (reply)
                    result->success(*reply);
                else
                    result->error("E_ADAPTERS", std::string("no adapters today"));
            });
    }

    // Must stay declared before prefs, whose initialiser asks it for the file path.
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
};

TEST_F(DeviceIdentifierTest, IsTheFirstAdaptersAddressInUpperCaseJoinedByDashes)
{
    // An empty list and a null reply both give the fixed 02-00-00-00-00-00. An adapter with
    // address length 0 is different: it exists, so its empty address is used as it is. In the last
    // case a type 24 adapter comes first and still wins over the Ethernet one behind it.
    const struct
    {
        const char *name;
        ChannelValue reply;
        const char *identifier;
    } cases[] = {
        {"no adapter", ChannelList{}, "02-00-00-00-00-00"},
        {"null reply", ChannelValue(), "02-00-00-00-00-00"},
        {"unpadded bytes", ChannelList{adapterMap()}, "0-1A-2B-3-4-5"},
        {"address length 0", ChannelList{adapterMap({1, 2, 3, 4, 5, 6, 7, 8}, 0)}, ""},
        {"first adapter whatever its kind",
         ChannelList{adapterMap({0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0, 0}, 6, 24), adapterMap()}, "A-B-C-D-E-F"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pluginAnswers(c.reply);
        LogCapture log;
        // AuthManager is not reset between rounds, so this also needs initialize() to ask the
        // plug-in again each time.
        runTask(AuthManager::initialize());
        EXPECT_EQ(AuthManager::fcmToken(), QString::fromLatin1(c.identifier));
        // Tells an identifier that is rightly empty, as with address length 0, from one left empty
        // by a failed query.
        EXPECT_FALSE(log.contains(QStringLiteral("device identifier unavailable")));
        // A null reply counts as no adapters, not as an error.
        EXPECT_EQ(runTask(Nicprobe::getIpAdapterInfo()).size(), c.reply.isNull() ? 0 : qsizetype(c.reply.as<ChannelList>().size()));
    }
}

TEST_F(DeviceIdentifierTest, StaysEmptyWithAWarningWhenThePluginCannotBeAsked)
{
    const struct
    {
        const char *name;
        // Takes the fixture by reference to call pluginAnswers, which has to be public for that:
        // the generated test class could not reach a protected member through a base class
        // reference.
        std::function<void(DeviceIdentifierTest &)> arrange;
        const char *reason;
    } cases[] = {
        {"no plug-in", [](DeviceIdentifierTest &) {}, "No implementation found for method getIpAdapterInfo on channel nicprobe"},
        {"plug-in declines",
         [](DeviceIdentifierTest &) {
             // pluginAnswers would accept this method name, so a handler that declines everything
             // is set here. The caller sees the same message as with no handler at all.
             toolkit::MethodChannel(&toolkit::HostMessenger::processWide(), "nicprobe")
                 .setMethodCallHandler([](const toolkit::MethodCall &, std::unique_ptr<toolkit::MethodResult> result) {
                     result->notImplemented();
                 });
         },
         "No implementation found"},
        {"error answer", [](DeviceIdentifierTest &t) { t.pluginAnswers(std::nullopt); }, "no adapters today"},
        {"malformed adapter", [](DeviceIdentifierTest &t) { t.pluginAnswers(ChannelList{std::string("eth0")}); }, "expected map"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the handler of the previous round, so a case starts with no plug-in unless its
        // arrange step sets one.
        toolkit::HostMessenger::processWide().setMessageHandler("nicprobe", {});
        c.arrange(*this);
        LogCapture log;
        runTask(AuthManager::initialize()); // initialisation goes on
        EXPECT_TRUE(AuthManager::isInitialized());
        EXPECT_EQ(AuthManager::fcmToken(), QString());
        // Exactly one warning per failed query, with the reason after the colon.
        EXPECT_EQ(log.count(QStringLiteral("device identifier unavailable, left empty: ")), 1);
        EXPECT_TRUE(log.contains(QLatin1String(c.reason))) << log.plainLines().join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
