#include "nicprobe/windows/nicprobe_plugin_c_api.h"

#include "nicprobe/windows/nicprobe_plugin.h"

void NicprobePluginRegisterWithRegistrar(DodPluginRegistrarRef registrar)
{
    // Nothing may leave through the C boundary, an exception least of all.
    try {
        if (toolkit::PluginRegistrar *cppRegistrar = toolkit::PluginRegistrarManager::instance().registrarFor(registrar))
            nicprobe::NicprobePlugin::RegisterWithRegistrar(cppRegistrar);
    } catch (...) {
    }
}
