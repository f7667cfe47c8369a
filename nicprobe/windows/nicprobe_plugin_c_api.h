#pragma once

#include "toolkit/method_channel/plugin_abi.h"

#if defined(_WIN32)
#define NICPROBE_PLUGIN_EXPORT __declspec(dllexport)
#else
#define NICPROBE_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The library's only export: registers the plug-in with the host's registrar. A registrar
// of an unknown boundary version is left alone, so the method stays unimplemented.
NICPROBE_PLUGIN_EXPORT void NicprobePluginRegisterWithRegistrar(DodPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
