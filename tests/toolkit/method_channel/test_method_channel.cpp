/*
 * Sends method calls end to end inside one process: a HostMessenger carries encoded calls from a
 * MethodChannel to the handler registered under the same channel name and brings the answer back.
 * callAndDescribe folds the possible answers into one string, while the invokeMethod test awaits
 * the same traffic as a task. The registrar tests reach the messenger through a C handle and tie
 * handler and plug-in lifetime to the host's registrar. Each test has its own messenger, so no
 * handler carries over to the next.
 */
#include "tests/support/test_helpers.h"
#include "toolkit/method_channel/host_registrar.h"
#include "toolkit/method_channel/method_channel.h"
#include "toolkit/method_channel/plugin_registrar.h"
#include "toolkit/method_channel/qt/invoke_method.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using testing_support::runTask;
using toolkit::ChannelValue;
using toolkit::HostMessenger;
using toolkit::MethodCall;
using toolkit::MethodChannel;
using toolkit::MethodResult;

namespace {

// What a call came back with, as one comparable text.
std::string callAndDescribe(HostMessenger &messenger, const std::string &channel, const std::string &method)
{
    // The callbacks write to this local by reference, so the answer has to arrive before the
    // function returns. If none does, this text comes back and the caller's comparison fails.
    std::string outcome = "no answer";
    MethodChannel(&messenger, channel)
        .invokeMethod(method, std::int32_t(1),
                      std::make_unique<toolkit::MethodResultFunctions>(
                          [&](const ChannelValue &value) {
                              outcome = value.isNull() ? "success null" : "success " + value.as<std::string>();
                          },
                          [&](const std::string &code, const std::optional<std::string> &message, const ChannelValue &) {
                              // The details are left out of the text, so a test that cares about
                              // them has to inspect the error itself, as the invokeMethod test
                              // does.
                              outcome = "error " + code + (message ? " " + *message : "");
                          },
                          [&] { outcome = "not implemented"; }));
    return outcome;
}

TEST(MethodChannel, CarriesCallsAndEachKindOfAnswer)
{
    HostMessenger messenger;
    MethodChannel channel(&messenger, "probe");
    int answersAfterTheFirst = 0;
    channel.setMethodCallHandler([&](const MethodCall &call, std::unique_ptr<MethodResult> result) {
        EXPECT_EQ(call.arguments, ChannelValue(std::int32_t(1)));
        if (call.method == "ok") {
            result->success(std::string("fine"));
            result->error("late"); // ignored: the call is answered
            // Counted outside the handler because result is gone once the handler returns.
            answersAfterTheFirst += result->answered() ? 1 : 0;
        } else if (call.method == "fail") {
            result->error("E_FAIL", std::string("it broke"));
        } else if (call.method == "throw") {
            // The exception must not travel out through the messenger to the caller, who sees the
            // same outcome as for an unknown method.
            throw std::runtime_error("handler failed");
        } else if (call.method == "drop") {
            // the result is dropped unanswered
        } else {
            result->notImplemented();
        }
    });

    EXPECT_EQ(callAndDescribe(messenger, "probe", "ok"), "success fine");
    EXPECT_EQ(answersAfterTheFirst, 1);
    EXPECT_EQ(callAndDescribe(messenger, "probe", "fail"), "error E_FAIL it broke");
    EXPECT_EQ(callAndDescribe(messenger, "probe", "other"), "not implemented");
    EXPECT_EQ(callAndDescribe(messenger, "probe", "throw"), "not implemented");
    EXPECT_EQ(callAndDescribe(messenger, "probe", "drop"), "not implemented");
    // No handler is registered under this name, which the caller cannot tell apart from a handler
    // that declines the method.
    EXPECT_EQ(callAndDescribe(messenger, "nobody", "ok"), "not implemented");

    // A message that is not a method call gets an empty answer.
    std::size_t answerSize = 99;
    // These bytes are a well-formed int32 1, so the message fails as a call because it does not
    // start with a method name, not because it is cut short.
    const std::uint8_t garbage[] = {3, 1, 0, 0, 0};
    messenger.send("probe", garbage, sizeof garbage, [&](const std::uint8_t *, std::size_t size) { answerSize = size; });
    EXPECT_EQ(answerSize, 0u);
    // An answer that is not an envelope reaches the caller as an error.
    messenger.setMessageHandler("garbled", [](const std::uint8_t *, std::size_t, toolkit::BinaryReply reply) {
        // An envelope starts with 0 for success or 1 for an error, so 7 fits neither.
        const std::uint8_t bad[] = {7};
        reply(bad, sizeof bad);
    });
    // rfind with position 0 is a prefix test, which leaves the wording after the code free to
    // change.
    EXPECT_EQ(callAndDescribe(messenger, "garbled", "ok").rfind("error invalid-reply", 0), 0u);
}

TEST(MethodChannel, InvokeMethodTaskReturnsTheResultOrThrowsTheFailure)
{
    HostMessenger messenger;
    // The channel is a temporary, yet the handler stays registered with the messenger under the
    // name, and the calls below depend on that.
    MethodChannel(&messenger, "probe").setMethodCallHandler([](const MethodCall &call, std::unique_ptr<MethodResult> result) {
        if (call.method == "echo")
            result->success(call.arguments);
        else if (call.method == "fail")
            result->error("E_FAIL", std::nullopt, std::int32_t(7));
        else
            result->notImplemented();
    });

    EXPECT_EQ(runTask(toolkit::invokeMethod(&messenger, "probe", "echo", std::string("hi"))), ChannelValue("hi"));
    try {
        runTask(toolkit::invokeMethod(&messenger, "probe", "fail"));
        // Without this line the test would pass silently if nothing was thrown.
        ADD_FAILURE() << "no error";
    } catch (const toolkit::MethodCallError &e) {
        EXPECT_EQ(e.code, "E_FAIL");
        EXPECT_EQ(e.details, ChannelValue(std::int32_t(7)));
    }
    EXPECT_THROW(runTask(toolkit::invokeMethod(&messenger, "probe", "missing")), toolkit::MissingImplementationError);
    EXPECT_THROW(runTask(toolkit::invokeMethod(&messenger, "absent", "echo")), toolkit::MissingImplementationError);
}

// A plug-in registered through the C boundary, as a native library would.
struct CountingPlugin : toolkit::Plugin
{
    // The counter is borrowed, so it must outlive the plug-in, whose destructor writes to it.
    explicit CountingPlugin(int *destroyedCount)
        : destroyed(destroyedCount)
    {
    }
    ~CountingPlugin() override { ++*destroyed; }
    int *destroyed;
};

void registerCountingPlugin(DodPluginRegistrarRef handle, int *destroyed)
{
    toolkit::PluginRegistrar *registrar = toolkit::PluginRegistrarManager::instance().registrarFor(handle);
    // ASSERT_NE returns from the enclosing function on failure, so this helper has to return void,
    // and a failure ends only the helper, not the test that called it.
    ASSERT_NE(registrar, nullptr);
    MethodChannel(registrar->messenger(), "counting")
        .setMethodCallHandler([](const MethodCall &, std::unique_ptr<MethodResult> result) {
            result->success(std::string("counted"));
        });
    registrar->addPlugin(std::make_unique<CountingPlugin>(destroyed));
}

TEST(PluginRegistrar, RegistersAcrossTheCBoundaryAndTearsDownWithTheHost)
{
    HostMessenger messenger;
    int destroyed = 0;
    {
        // The inner block ends the registrar's life before the messenger's, so the effects of its
        // teardown can be checked on a messenger that still exists.
        toolkit::HostRegistrar registrar(messenger);
        registerCountingPlugin(registrar.handle(), &destroyed);
        EXPECT_EQ(callAndDescribe(messenger, "counting", "any"), "success counted");
        // Replacing the handler through the boundary releases the old one and keeps working.
        MethodChannel(toolkit::PluginRegistrarManager::instance().registrarFor(registrar.handle())->messenger(),
                      "counting")
            .setMethodCallHandler([](const MethodCall &, std::unique_ptr<MethodResult> result) { result->notImplemented(); });
        EXPECT_EQ(callAndDescribe(messenger, "counting", "any"), "not implemented");
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(messenger.hasHandler("counting"));
}

TEST(PluginRegistrar, RefusesAHostOfAnotherBoundaryVersion)
{
    HostMessenger messenger;
    toolkit::HostRegistrar registrar(messenger);
    // Each case starts from a copy of the valid handle and spoils one field, so a refusal can only
    // come from that field.
    DodPluginRegistrar other = *registrar.handle();
    other.abi_version = DOD_PLUGIN_ABI_VERSION + 1;
    EXPECT_EQ(toolkit::PluginRegistrarManager::instance().registrarFor(&other), nullptr);
    other = *registrar.handle();
    // One pointer short of the full struct, for example 8 bytes less where pointers have 8 bytes.
    other.struct_size = sizeof(DodPluginRegistrar) - sizeof(void *);
    EXPECT_EQ(toolkit::PluginRegistrarManager::instance().registrarFor(&other), nullptr);
    EXPECT_EQ(toolkit::PluginRegistrarManager::instance().registrarFor(nullptr), nullptr);
}

} // namespace
