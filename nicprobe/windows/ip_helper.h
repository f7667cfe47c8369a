#pragma once

// The IP Helper interface: the system's on Windows, our own layer elsewhere.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// The Windows headers in the order they need: winsock2.h, windows.h, then iphlpapi.h.
// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on
#else
#include "nicprobe/linux/ip_helper_linux.h"
#endif
