/*
 * Wraps libVLC instances, uses one to find out whether sound can be played, and collects the sound
 * library's error lines. libVLC calls back on threads of its own, so what callbacks and callers
 * share sits behind a mutex or an atomic. The probe plays a short silent file from memory and
 * waits for whichever comes first: a logged output failure, the end of playback or the timeout.
 * Callback data is passed as raw pointers, so callbacks have to be detached before the objects
 * they point to go away.
 */
#include "platform/media_engine/vlc_instance.h"

#include <QMutexLocker>

#include <dlfcn.h>
#include <vlc/vlc.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The line a decoder logs each time it cannot get an audio output.
constexpr char kAudioOutputFailure[] = "failed to create audio output";

} // namespace

VlcInstance::VlcInstance(const QStringList &arguments, AudioOutputFailure onAudioOutputFailure)
    : m_onAudioOutputFailure(std::move(onAudioOutputFailure))
{
    // argv points into these byte arrays, so they have to live until libvlc_new() returns; the
    // reserved space keeps them from being moved meanwhile.
    std::vector<QByteArray> storage;
    storage.reserve(arguments.size());
    std::vector<const char *> argv;
    for (const QString &argument : arguments) {
        storage.push_back(argument.toUtf8());
        argv.push_back(storage.back().constData());
    }
    m_instance = libvlc_new(static_cast<int>(argv.size()), argv.data());
    if (m_instance)
        libvlc_log_set(m_instance, &VlcInstance::onLog, this);
}

VlcInstance::~VlcInstance()
{
    if (!m_instance)
        return;
    // Goes before the release and waits for a running onLog(), which still uses this object.
    libvlc_log_unset(m_instance);
    libvlc_release(m_instance);
}

QString VlcInstance::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

QString VlcInstance::version()
{
    return QString::fromUtf8(libvlc_get_version());
}

// On libVLC's threads: only record.
void VlcInstance::onLog(void *data, int level, const vlc_log_t *context, const char *format, va_list args)
{
    if (level < LIBVLC_ERROR)
        return;
    auto *self = static_cast<VlcInstance *>(data);
    // The raw format is compared, before its arguments are filled in. exchange() lets only the
    // first failure through, also when two threads log one at once.
    if (self->m_onAudioOutputFailure && std::strcmp(format, kAudioOutputFailure) == 0 && !self->m_audioOutputFailed.exchange(true))
        self->m_onAudioOutputFailure();
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    const QString text = QString::fromUtf8(line);
    QMutexLocker lock(&self->m_mutex);
    self->m_lastError = text;
}

namespace {

// A WAV file of silence: 8 kHz, mono, 16 bits, 20 ms (one block of audio, so a device that
// cannot be opened is tried about once).
QByteArray silentWav()
{
    constexpr quint32 kRate = 8000;
    // 8000 / 50 = 160 samples of 2 bytes are 320 bytes, so the RIFF size below is 36 + 320 = 356
    // and the file has 364 bytes.
    constexpr quint32 kDataBytes = kRate / 50 * 2;
    QByteArray wav;
    // WAV numbers are little-endian: 8000 (0x1f40) becomes 40 1f 00 00.
    const auto put32 = [&wav](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto put16 = [&wav](quint16 v) {
        wav.append(static_cast<char>(v & 0xff));
        wav.append(static_cast<char>(v >> 8));
    };
    wav.append("RIFF");
    put32(36 + kDataBytes);
    wav.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(kRate);
    put32(kRate * 2); // bytes per second
    put16(2);         // bytes per frame
    put16(16);        // bits
    wav.append("data");
    put32(kDataBytes);
    wav.append(QByteArray(kDataBytes, '\0'));
    return wav;
}

// Feeds a byte array to libVLC through its media callbacks. libVLC is given a plain pointer to it,
// so it has to outlive the media and the player.
struct MemoryMedia
{
    QByteArray bytes;
    qsizetype at = 0;

    static int open(void *opaque, void **data, uint64_t *size)
    {
        auto *self = static_cast<MemoryMedia *>(opaque);
        self->at = 0;
        *data = self;
        *size = static_cast<uint64_t>(self->bytes.size());
        return 0;
    }
    static ssize_t read(void *data, unsigned char *buffer, size_t length)
    {
        auto *self = static_cast<MemoryMedia *>(data);
        // At the end this is 0, which tells libVLC the stream is over: a read of 4096 bytes gets
        // 364, the next one 0.
        const qsizetype n = std::min<qsizetype>(static_cast<qsizetype>(length), self->bytes.size() - self->at);
        std::memcpy(buffer, self->bytes.constData() + self->at, static_cast<size_t>(n));
        self->at += n;
        return n;
    }
    static int seek(void *data, uint64_t offset)
    {
        auto *self = static_cast<MemoryMedia *>(data);
        // The end itself is a valid place; a read there gets 0 bytes.
        if (offset > static_cast<uint64_t>(self->bytes.size()))
            return -1;
        self->at = static_cast<qsizetype>(offset);
        return 0;
    }
    static void close(void *) {}
};

// Set on libVLC's threads and awaited by the probe; over also becomes true on a failure, which
// ends the wait early.
struct ProbeOutcome
{
    std::mutex mutex;
    std::condition_variable changed;
    bool failed = false; // the output could not be created
    bool over = false;   // the silence played to its end, or could not be played
};

// libasound's error handler: snd_lib_error_set_handler() takes it, snd_strerror() names an
// error code. Both are looked up at run time, so that the build needs no sound headers.
using SoundLibraryHandler = void (*)(const char *file, int line, const char *function, int error, const char *format, ...);
using SetSoundLibraryHandler = int (*)(SoundLibraryHandler);
using SoundLibraryErrorName = const char *(*)(int);

constexpr qsizetype kKeptSoundLibraryMessages = 100;

struct SoundLibraryMessages
{
    std::mutex mutex;
    QStringList lines;
    SoundLibraryErrorName errorName = nullptr;
};

SoundLibraryMessages &soundLibraryMessages()
{
    static SoundLibraryMessages messages;
    return messages;
}

void keepSoundLibraryMessage(const char *file, int line, const char *function, int error, const char *format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    auto &messages = soundLibraryMessages();
    // The last arg() fills %3 and %4 in one go, so a percent sign in the function's name is not
    // taken for a place to fill.
    QString message = QStringLiteral("ALSA lib %1:%2:(%3) %4").arg(QString::fromUtf8(file)).arg(line).arg(QString::fromUtf8(function), QString::fromUtf8(text));
    if (error != 0 && messages.errorName)
        message += QStringLiteral(": ") + QString::fromUtf8(messages.errorName(error));
    std::lock_guard lock(messages.mutex);
    // Full at 100: the oldest line makes room for the newest.
    if (messages.lines.size() >= kKeptSoundLibraryMessages)
        messages.lines.removeFirst();
    messages.lines.append(message);
}

} // namespace

void keepSoundLibraryMessages()
{
    // A static's initializer runs once even when several threads arrive together.
    static const bool installed = [] {
        // Kept loaded for the process's life: the handler lives in the library.
        void *library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        const auto setHandler = reinterpret_cast<SetSoundLibraryHandler>(dlsym(library, "snd_lib_error_set_handler"));
        // Set before the handler is installed, since the handler reads it without the lock.
        soundLibraryMessages().errorName = reinterpret_cast<SoundLibraryErrorName>(dlsym(library, "snd_strerror"));
        return setHandler && setHandler(&keepSoundLibraryMessage) == 0;
    }();
    Q_UNUSED(installed);
}

QStringList takeSoundLibraryMessages()
{
    auto &messages = soundLibraryMessages();
    std::lock_guard lock(messages.mutex);
    return std::exchange(messages.lines, {});
}

bool vlcAudioOutputOpens(const QStringList &arguments, int timeoutMs)
{
    ProbeOutcome outcome;
    const auto settle = [&outcome](bool failed) {
        {
            std::lock_guard lock(outcome.mutex);
            outcome.failed = outcome.failed || failed;
            outcome.over = true;
        }
        outcome.changed.notify_all();
    };
    // Declared after outcome and settle, so it is destroyed first and its log callback cannot
    // reach them once they are gone.
    VlcInstance instance(arguments + QStringList{QStringLiteral("--no-video")}, [&settle] { settle(true); });
    if (!instance.get())
        return true; // nothing to tell; the players report their own start
    MemoryMedia memory{silentWav()};
    libvlc_media_t *media =
        libvlc_media_new_callbacks(instance.get(), &MemoryMedia::open, &MemoryMedia::read, &MemoryMedia::seek, &MemoryMedia::close, &memory);
    libvlc_media_player_t *player = media ? libvlc_media_player_new_from_media(media) : nullptr;
    if (media)
        libvlc_media_release(media);
    if (!player)
        return true;
    // An end by error only sets over: just a failure to create the audio output makes the answer
    // false.
    constexpr int kEnds[] = {libvlc_MediaPlayerEndReached, libvlc_MediaPlayerEncounteredError};
    const auto onEnd = [](const libvlc_event_t *, void *data) {
        auto *self = static_cast<ProbeOutcome *>(data);
        {
            std::lock_guard lock(self->mutex);
            self->over = true;
        }
        self->changed.notify_all();
    };
    // Attached before playing starts, so that even an immediate end is seen.
    setVlcEventsAttached(player, kEnds, onEnd, &outcome, true);
    libvlc_media_player_play(player);
    bool failed = false;
    {
        std::unique_lock lock(outcome.mutex);
        // On a timeout failed is still false, so the result is true.
        outcome.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&outcome] { return outcome.over; });
        failed = outcome.failed;
    }
    libvlc_media_player_stop(player);
    setVlcEventsAttached(player, kEnds, onEnd, &outcome, false);
    libvlc_media_player_release(player);
    return !failed;
}

// Detaching has to name the same callback and data as attaching did, since libVLC finds the
// registration by them.
void setVlcEventsAttached(libvlc_media_player_t *player, std::span<const int> events, void (*callback)(const libvlc_event_t *, void *),
                          void *data, bool attached)
{
    libvlc_event_manager_t *manager = libvlc_media_player_event_manager(player);
    for (const int type : events) {
        if (attached)
            libvlc_event_attach(manager, type, callback, data);
        else
            libvlc_event_detach(manager, type, callback, data);
    }
}

} // namespace platform
