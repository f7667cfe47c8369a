#pragma once

#include "platform/media_engine/media_engine.h"

#include <memory>

namespace platform {

struct VlcAudioOutput;

// The media engine on libVLC 3. baseArguments go to every libVLC instance it makes
// (tests and headless runs pass "--aout=adummy"). Once a player has found that the sound
// device cannot be opened, every player made afterwards plays without audio output.
class VlcMediaEngine final : public IMediaEngine
{
public:
    explicit VlcMediaEngine(QStringList baseArguments = {});

    std::unique_ptr<IMediaPlayer> createPlayer(int id, const QStringList &arguments) override;
    std::unique_ptr<IMediaRecorder> createRecorder(int id, const MediaSource &source, const QString &outputFile) override;

    const QStringList &baseArguments() const { return m_baseArguments; }
    // Whether a player has found that the sound device cannot be opened.
    bool isAudioOutputUnavailable() const;
    // libVLC's version text.
    static QString version();

private:
    QStringList m_baseArguments;
    std::shared_ptr<VlcAudioOutput> m_audioOutput;
};

} // namespace platform
