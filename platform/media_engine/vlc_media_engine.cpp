#include "platform/media_engine/vlc_media_engine.h"

#include "platform/media_engine/stream_mp3_recorder.h"
#include "platform/media_engine/threaded_media_player.h"
#include "platform/media_engine/vlc_instance.h"
#include "platform/media_engine/vlc_media_player.h"
#include "toolkit/log_sink.h"

namespace platform {

namespace {

IMediaEngine *s_installedEngine = nullptr;

} // namespace

VlcMediaEngine::VlcMediaEngine(QStringList baseArguments)
    : m_baseArguments(std::move(baseArguments))
    , m_audioOutput(std::make_shared<VlcAudioOutput>())
{
    if (!m_baseArguments.contains(VlcAudioOutput::kNoOutputArgument)) {
        keepSoundLibraryMessages();
        m_audioOutputOpens = std::async(std::launch::async, [arguments = m_baseArguments] { return vlcAudioOutputOpens(arguments); });
    }
}

VlcMediaEngine::~VlcMediaEngine()
{
    if (m_audioOutputOpens.valid())
        m_audioOutputOpens.wait();
}

void VlcMediaEngine::settleAudioOutput()
{
    const bool opens = !m_audioOutputOpens.valid() || m_audioOutputOpens.get();
    // The sound library's complaints (a missing card) are details of the verdict below.
    for (const QString &line : takeSoundLibraryMessages())
        toolkit::log(toolkit::LogLevel::Debug, QStringLiteral("VlcMediaPlayer"), line);
    if (!opens && !m_audioOutput->unavailable.exchange(true))
        toolkit::log(toolkit::LogLevel::Warning, QStringLiteral("VlcMediaPlayer"),
                     VlcAudioOutput::kUnavailableMessage);
}

std::unique_ptr<IMediaPlayer> VlcMediaEngine::createPlayer(int id, const QStringList &arguments)
{
    settleAudioOutput();
    // The player lives on threads of its own: libVLC's stop waits for a silent server.
    return std::make_unique<ThreadedMediaPlayer>(
        id, [id, arguments = m_baseArguments + arguments, audioOutput = m_audioOutput] {
            return std::make_unique<VlcMediaPlayer>(id, arguments, audioOutput);
        });
}

bool VlcMediaEngine::isAudioOutputUnavailable()
{
    settleAudioOutput();
    return m_audioOutput->unavailable;
}

std::unique_ptr<IMediaRecorder> VlcMediaEngine::createRecorder(int id, const MediaSource &source, const QString &outputFile)
{
    // libVLC's stream output loses seconds of a live stream at each of its breaks: the
    // recorder reads the source with FFmpeg's libraries instead.
    return std::make_unique<StreamMp3Recorder>(id, source, outputFile);
}

QString VlcMediaEngine::version()
{
    return VlcInstance::version();
}

IMediaEngine &mediaEngine()
{
    if (s_installedEngine)
        return *s_installedEngine;
    static VlcMediaEngine engine;
    return engine;
}

void installMediaEngine(IMediaEngine *engine)
{
    s_installedEngine = engine;
}

} // namespace platform
