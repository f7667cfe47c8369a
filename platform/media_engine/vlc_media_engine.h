#pragma once

#include "platform/media_engine/media_engine.h"

#include <future>
#include <memory>

namespace platform {

struct VlcAudioOutput;

// The media engine on libVLC 3. baseArguments go to every libVLC instance it makes
// (tests and headless runs pass "--aout=adummy"). Unless they choose the dummy output, the
// engine finds out once, in the background from its construction and before its first
// player is made, whether the sound device opens; without one every player plays into no
// audio output from the start (libVLC would otherwise retry the device with every block of
// audio, each try printing lines of the sound library's errors). A player that finds the
// device gone later falls back on its own, and so do the players made after it.
class VlcMediaEngine final : public IMediaEngine
{
public:
    explicit VlcMediaEngine(QStringList baseArguments = {});
    ~VlcMediaEngine() override;

    std::unique_ptr<IMediaPlayer> createPlayer(int id, const QStringList &arguments) override;
    std::unique_ptr<IMediaRecorder> createRecorder(int id, const MediaSource &source, const QString &outputFile) override;

    const QStringList &baseArguments() const { return m_baseArguments; }
    // Whether the sound device cannot be opened (waits for the check when it still runs).
    bool isAudioOutputUnavailable();
    // libVLC's version text.
    static QString version();

private:
    // Waits for the sound-device check, once, and takes its answer.
    void settleAudioOutput();

    QStringList m_baseArguments;
    std::shared_ptr<VlcAudioOutput> m_audioOutput;
    std::future<bool> m_audioOutputOpens; // valid until settled
};

} // namespace platform
