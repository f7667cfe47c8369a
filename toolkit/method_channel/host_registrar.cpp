/*
 * Lets a plug-in reach the host messenger through a table of C function pointers. Each static
 * function turns the host pointer back into its registrar, does the work there and stops C++
 * exceptions at the boundary. A handler's context lives in a ForeignHandler shared by the copies
 * of the installed function, so replacing or removing the handler leads to its release.
 */
#include "toolkit/method_channel/host_registrar.h"

#include <memory>
#include <string>

namespace toolkit {

namespace {

// A plug-in's handler context, released through the plug-in's own function once the last
// copy of the handler that uses it is gone.
struct ForeignHandler
{
    ForeignHandler(DodMessageHandlerFunction handleFunction, void *handlerContext, DodReleaseFunction releaseFunction)
        : handle(handleFunction)
        , context(handlerContext)
        , release(releaseFunction)
    {
    }
    ForeignHandler(const ForeignHandler &) = delete;
    ForeignHandler &operator=(const ForeignHandler &) = delete;

    DodMessageHandlerFunction handle;
    void *context;
    DodReleaseFunction release;

    ~ForeignHandler()
    {
        if (release)
            release(context);
    }
};

} // namespace

HostRegistrar::HostRegistrar(HostMessenger &messenger)
    : m_messenger(messenger)
{
    m_abi.abi_version = DOD_PLUGIN_ABI_VERSION;
    m_abi.struct_size = sizeof(DodPluginRegistrar);
    // The plug-in passes this pointer back as the first argument of each call, so the registrar
    // has to stay at the same address.
    m_abi.host = this;
    m_abi.set_message_handler = &HostRegistrar::setMessageHandler;
    m_abi.send_message = &HostRegistrar::sendMessage;
    m_abi.add_destruction_callback = &HostRegistrar::addDestructionCallback;
}

HostRegistrar::~HostRegistrar()
{
    // Handlers go first, so that no later message is delivered to objects that the callbacks below
    // destroy.
    m_messenger.removeHandlersOf(this);
    // Callbacks run in reverse order of registration, so what was set up last is torn down first.
    for (auto it = m_destructionCallbacks.rbegin(); it != m_destructionCallbacks.rend(); ++it)
        it->first(it->second);
}

int HostRegistrar::setMessageHandler(void *host, const char *channel, DodMessageHandlerFunction handler,
                                     void *context, DodReleaseFunction release) noexcept
{
    auto *self = static_cast<HostRegistrar *>(host);
    if (!handler) {
        try {
            if (channel)
                self->m_messenger.setMessageHandler(channel, {}, self);
            return 0;
        } catch (...) {
            return -1;
        }
    }
    std::shared_ptr<ForeignHandler> foreign;
    try {
        foreign = std::make_shared<ForeignHandler>(handler, context, release);
    } catch (...) {
        // No ForeignHandler was built, so nothing else would release the context.
        if (release)
            release(context);
        return -1;
    }
    if (!channel)
        return -1; // foreign releases the context
    try {
        self->m_messenger.setMessageHandler(
            channel,
            [foreign](const std::uint8_t *message, std::size_t size, BinaryReply reply) {
                // The reply context points at this call's own parameter, which is gone once the
                // lambda returns; the plug-in therefore has to reply before its handler returns.
                foreign->handle(foreign->context, message, size, &replyThroughBoundary, &reply);
            },
            self);
        return 0;
    } catch (...) {
        // foreign still holds the context and releases it on return; an explicit release here
        // would be a second one.
        return -1;
    }
}

void HostRegistrar::sendMessage(void *host, const char *channel, const std::uint8_t *message, std::size_t size,
                                DodReplyFunction reply, void *replyContext) noexcept
{
    auto *self = static_cast<HostRegistrar *>(host);
    try {
        self->m_messenger.send(channel ? channel : "", message, size,
                               [reply, replyContext](const std::uint8_t *data, std::size_t length) {
                                   if (reply)
                                       reply(replyContext, data, length);
                               });
    } catch (...) {
    }
}

void HostRegistrar::addDestructionCallback(void *host, DodReleaseFunction onDestroy, void *context) noexcept
{
    if (!onDestroy)
        return;
    try {
        static_cast<HostRegistrar *>(host)->m_destructionCallbacks.emplace_back(onDestroy, context);
    } catch (...) {
    }
}

} // namespace toolkit
