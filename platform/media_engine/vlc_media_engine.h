#pragma once

#include "platform/media_engine/media_engine.h"

namespace platform {

// The media engine on libVLC 3. baseArguments go to every libVLC instance it makes
// (tests and headless runs pass "--aout=adummy").
class VlcMediaEngine final : public IMediaEngine
{
public:
    explicit VlcMediaEngine(QStringList baseArguments = {});

    std::unique_ptr<IMediaPlayer> createPlayer(int id, const QStringList &arguments) override;
    std::unique_ptr<IMediaRecorder> createRecorder(int id, const MediaSource &source, const QString &outputFile) override;

    const QStringList &baseArguments() const { return m_baseArguments; }
    // libVLC's version text.
    static QString version();

private:
    QStringList m_baseArguments;
};

} // namespace platform
