#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdarg>
#include <functional>
#include <span>

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_event_t;
struct vlc_log_t;

namespace platform {

// One libVLC instance with its command-line arguments. It keeps the last error line that
// libVLC logged, so a failure can say what went wrong; libVLC's other lines are dropped.
class VlcInstance
{
public:
    // Called once, on one of libVLC's threads, when a decoder of this instance could not open
    // the audio output (no sound device). libVLC then tries again with every audio block,
    // dozens of times a second, for as long as it plays.
    using AudioOutputFailure = std::function<void()>;

    explicit VlcInstance(const QStringList &arguments, AudioOutputFailure onAudioOutputFailure = {});
    ~VlcInstance();
    VlcInstance(const VlcInstance &) = delete;
    VlcInstance &operator=(const VlcInstance &) = delete;

    // nullptr when libVLC could not start (no plug-ins, a bad argument).
    libvlc_instance_t *get() const { return m_instance; }
    QString lastError() const;

    static QString version();

private:
    static void onLog(void *data, int level, const vlc_log_t *context, const char *format, va_list args);

    libvlc_instance_t *m_instance = nullptr;
    const AudioOutputFailure m_onAudioOutputFailure;
    std::atomic_bool m_audioOutputFailed{false};
    mutable QMutex m_mutex;
    QString m_lastError;
};

// Whether an instance with these arguments can open its audio output: plays a moment of
// silence (from memory) and watches for the engine failing to create the output. Blocks
// for some tens of milliseconds; an engine that says nothing within timeoutMs counts as able.
// Safe to call on any thread.
bool vlcAudioOutputOpens(const QStringList &arguments, int timeoutMs = 3000);

// libasound, which libVLC's ALSA output loads, writes its errors straight to stderr: on a
// machine without a sound card the probe above alone prints some eight "ALSA lib ... error"
// lines at every start. Once this was called its lines are kept instead (the last 100, from
// whichever thread they come) until takeSoundLibraryMessages() hands them over to be logged.
// Does nothing where libasound is not installed. Safe to call on any thread, more than once.
void keepSoundLibraryMessages();
QStringList takeSoundLibraryMessages();

// Attaches the callback to each of the player's events, or detaches it; detaching waits for
// a callback that is running.
void setVlcEventsAttached(libvlc_media_player_t *player, std::span<const int> events, void (*callback)(const libvlc_event_t *, void *),
                          void *data, bool attached);

} // namespace platform
