/*
 * Carries messages between plug-ins and their host through a table of C function pointers. The
 * manager keeps one registrar per host handle, made on first request, and each registrar owns a
 * messenger and its plug-ins. Outgoing messages go straight to the host's functions; incoming ones
 * reach a heap-held handler through a static function that lets no exception out. The host's
 * destruction callback erases the registrar, and its plug-ins go with it.
 */
#include "toolkit/method_channel/plugin_registrar.h"

#include <memory>
#include <new>
#include <string>
#include <utility>

namespace toolkit {

namespace {

// What the host's reply pointer stays valid for: the handler's own call. A reply attempted
// after the handler returned is dropped instead of reaching a stale host context.
struct ReplyTarget
{
    DodReplyFunction reply;
    void *context;
    bool open = true;
};

void handleForeignMessage(void *handlerContext, const std::uint8_t *message, std::size_t size,
                          DodReplyFunction reply, void *replyContext) noexcept
{
    try {
        const auto &handler = *static_cast<const BinaryMessageHandler *>(handlerContext);
        // Shared because the handler may keep a copy of the reply closure after this call; that
        // copy then still finds a live target, with open set to false.
        auto target = std::make_shared<ReplyTarget>(ReplyTarget{reply, replyContext});
        // The inner try lets a handler that throws still reach the line that closes the target.
        try {
            handler(message, size, [target](const std::uint8_t *data, std::size_t length) {
                if (target->open && target->reply) {
                    // Closed before the call, so a second reply, even one made from inside the
                    // first, does nothing.
                    target->open = false;
                    target->reply(target->context, data, length);
                }
            });
        } catch (...) {
        }
        target->open = false;
    } catch (...) {
    }
}

void releaseHandler(void *handlerContext) noexcept
{
    delete static_cast<BinaryMessageHandler *>(handlerContext);
}

// The host's messenger seen through the boundary.
class ForeignMessenger : public BinaryMessenger
{
public:
    explicit ForeignMessenger(DodPluginRegistrarRef handle)
        : m_handle(handle)
    {
    }

    void send(const std::string &channel, const std::uint8_t *message, std::size_t size,
              BinaryReply reply) const override
    {
        m_handle->send_message(m_handle->host, channel.c_str(), message, size, reply ? &replyThroughBoundary : nullptr,
                               &reply);
    }

    void setMessageHandler(const std::string &channel, BinaryMessageHandler handler) override
    {
        // An empty handler unregisters the channel, with no context to release.
        if (!handler) {
            m_handle->set_message_handler(m_handle->host, channel.c_str(), nullptr, nullptr, nullptr);
            return;
        }
        // The handler moves to the heap because it must outlive this call; the raw pointer goes to
        // the host together with releaseHandler, which deletes it.
        auto *context = new BinaryMessageHandler(std::move(handler));
        m_handle->set_message_handler(m_handle->host, channel.c_str(), &handleForeignMessage, context,
                                      &releaseHandler);
    }

private:
    DodPluginRegistrarRef m_handle;
};

} // namespace

PluginRegistrar::PluginRegistrar(DodPluginRegistrarRef handle)
    : m_messenger(std::make_unique<ForeignMessenger>(handle))
{
}

// Members are destroyed in reverse order of declaration: the plug-ins go first, while the
// messenger they may use still exists.
PluginRegistrar::~PluginRegistrar() = default;

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin)
{
    m_plugins.push_back(std::move(plugin));
}

PluginRegistrarManager &PluginRegistrarManager::instance()
{
    static PluginRegistrarManager manager;
    return manager;
}

bool PluginRegistrarManager::isSupported(DodPluginRegistrarRef handle)
{
    // The order matters: null is ruled out before any field is read, and version and size before
    // the function pointers. A struct larger than ours passes.
    return handle != nullptr && handle->abi_version == DOD_PLUGIN_ABI_VERSION
           && handle->struct_size >= sizeof(DodPluginRegistrar) && handle->set_message_handler != nullptr
           && handle->send_message != nullptr && handle->add_destruction_callback != nullptr;
}

PluginRegistrar *PluginRegistrarManager::registrarFor(DodPluginRegistrarRef handle)
{
    if (!isSupported(handle))
        return nullptr;
    auto it = m_registrars.find(handle);
    if (it == m_registrars.end()) {
        it = m_registrars.emplace(handle, std::make_unique<PluginRegistrar>(handle)).first;
        // Registered only when the entry is new, so repeated lookups add no further callbacks. The
        // handle itself is the context, which is the map key to erase.
        handle->add_destruction_callback(handle->host, &PluginRegistrarManager::onRegistrarDestroyed, handle);
    }
    return it->second.get();
}

void PluginRegistrarManager::onRegistrarDestroyed(void *handle) noexcept
{
    try {
        instance().m_registrars.erase(static_cast<DodPluginRegistrarRef>(handle));
    } catch (...) {
    }
}

} // namespace toolkit
