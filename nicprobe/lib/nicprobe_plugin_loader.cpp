/*
 * Loads the plug-in library, looks up its registration function and hands it a registrar tied to
 * the process-wide messenger. Each way out is logged, and a failed attempt leaves nothing behind
 * that blocks a later one.
 */
#include "nicprobe/lib/nicprobe_plugin_loader.h"

#include "toolkit/log_sink.h"
#include "toolkit/method_channel/host_registrar.h"

#include <QDir>
#include <QLibrary>

namespace {
constexpr auto kTag = "Nicprobe";

#ifdef Q_OS_WIN
constexpr auto kLibraryName = "nicprobe_plugin.dll";
#else
constexpr auto kLibraryName = "libnicprobe_plugin.so";
#endif
} // namespace

bool loadNicprobePlugin(const QString &folder)
{
    // Set only after registration, so a failed load can be tried again, with another folder for
    // instance.
    static bool loaded = false;
    if (loaded) {
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("nicprobe plug-in already registered"));
        return false;
    }
    const QString path = QDir(folder).absoluteFilePath(QLatin1String(kLibraryName));
    // Kept for the life of the process: the messenger holds handlers inside the library.
    auto *library = new QLibrary(path);
    using RegisterFunction = void (*)(DodPluginRegistrarRef);
    // QLibrary::resolve loads the library on demand, so a null result covers both a library that
    // cannot be loaded and one without this symbol.
    const auto registerPlugin = reinterpret_cast<RegisterFunction>(library->resolve("NicprobePluginRegisterWithRegistrar"));
    if (!registerPlugin) {
        toolkit::log(toolkit::LogLevel::Warning, kTag,
                     QStringLiteral("nicprobe plug-in not loaded: ") + library->errorString());
        delete library;
        return false;
    }
    auto *registrar = new toolkit::HostRegistrar(toolkit::HostMessenger::processWide());
    registerPlugin(registrar->handle());
    loaded = true;
    toolkit::log(toolkit::LogLevel::Info, kTag, QStringLiteral("nicprobe plug-in registered from ") + path);
    return true;
}
