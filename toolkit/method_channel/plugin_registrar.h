#pragma once

// Plain C++ (no Qt): the plug-in's side of the registration boundary (plugin_abi.h).

#include "toolkit/method_channel/binary_messenger.h"
#include "toolkit/method_channel/plugin_abi.h"

#include <map>
#include <memory>
#include <vector>

namespace toolkit {

// Base of every native plug-in object; the registrar that owns it destroys it.
class Plugin
{
public:
    virtual ~Plugin() = default;
};

// The plug-in's view of one host registrar: its messenger and the plug-ins it owns.
class PluginRegistrar
{
public:
    explicit PluginRegistrar(DodPluginRegistrarRef handle);
    ~PluginRegistrar();
    PluginRegistrar(const PluginRegistrar &) = delete;
    PluginRegistrar &operator=(const PluginRegistrar &) = delete;

    BinaryMessenger *messenger() const { return m_messenger.get(); }
    // Takes the plug-in; it lives until the host destroys the registrar.
    void addPlugin(std::unique_ptr<Plugin> plugin);

private:
    std::unique_ptr<BinaryMessenger> m_messenger;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
};

// The process-wide table of registrars, one per host handle.
class PluginRegistrarManager
{
public:
    static PluginRegistrarManager &instance();

    // The registrar of the handle, made on first use; nullptr for a null handle or a host
    // that speaks another version of the boundary.
    PluginRegistrar *registrarFor(DodPluginRegistrarRef handle);

    static bool isSupported(DodPluginRegistrarRef handle);

private:
    PluginRegistrarManager() = default;
    static void onRegistrarDestroyed(void *handle) noexcept;

    std::map<DodPluginRegistrarRef, std::unique_ptr<PluginRegistrar>> m_registrars;
};

} // namespace toolkit
