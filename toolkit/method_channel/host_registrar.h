#pragma once

// Plain C++ (no Qt): the host's side of the registration boundary (plugin_abi.h), also
// used by the Windows check program.

#include "toolkit/method_channel/host_messenger.h"
#include "toolkit/method_channel/plugin_abi.h"

#include <utility>
#include <vector>

namespace toolkit {

// One registrar handed to a plug-in's registration function. Handlers that the plug-in
// installs through it go to the host messenger; when the registrar is destroyed it removes
// them and then tells the plug-in, which destroys its objects. It must not outlive the
// messenger, and the plug-in's library must stay loaded until it is gone.
class HostRegistrar
{
public:
    explicit HostRegistrar(HostMessenger &messenger);
    ~HostRegistrar();
    HostRegistrar(const HostRegistrar &) = delete;
    HostRegistrar &operator=(const HostRegistrar &) = delete;

    DodPluginRegistrarRef handle() { return &m_abi; }

private:
    static int setMessageHandler(void *host, const char *channel, DodMessageHandlerFunction handler,
                                 void *context, DodReleaseFunction release) noexcept;
    static void sendMessage(void *host, const char *channel, const std::uint8_t *message, std::size_t size,
                            DodReplyFunction reply, void *replyContext) noexcept;
    static void addDestructionCallback(void *host, DodReleaseFunction onDestroy, void *context) noexcept;

    HostMessenger &m_messenger;
    DodPluginRegistrar m_abi;
    std::vector<std::pair<DodReleaseFunction, void *>> m_destructionCallbacks;
};

} // namespace toolkit
