#pragma once

#include "platform/media_engine/media_recorder.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

// What a player is doing; one value of its stream of changes.
struct MediaPlaybackState
{
    bool playing = false;
    bool seekable = false;
    bool completed = false; // the source has played to its end
    bool failed = false;    // the source could not be played on; errorText says why

    bool operator==(const MediaPlaybackState &) const = default;
};

// A source to open: a network address (http or https) or a local file.
struct MediaSource
{
    enum class Kind {
        network,
        file
    };
    Kind kind = Kind::network;
    QString address; // the URL's text or the file's path

    static MediaSource network(QString url) { return {Kind::network, std::move(url)}; }
    static MediaSource file(QString path) { return {Kind::file, std::move(path)}; }
};

// One player of the media engine. Every operation and signal is on the UI thread; the
// engine's own threads never reach a listener directly.
class IMediaPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int id() const = 0;
    // Opening replaces the source and starts playing it.
    virtual void open(const MediaSource &source) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 positionMs) = 0;
    // 0.0 to 1.0.
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
    // Sent with the HTTP requests of the sources opened afterwards.
    virtual void setUserAgent(const QString &userAgent) = 0;

    virtual MediaPlaybackState playbackState() const = 0;
    virtual qint64 position() const = 0;       // ms; 0 when unknown
    virtual qint64 duration() const = 0;       // ms; 0 when unknown
    virtual int bufferingProgress() const = 0; // 0 to 100
    // Empty unless the source failed.
    virtual QString errorText() const = 0;
    // The latest video frame; null until the first one (always, for a player without video).
    virtual QImage videoFrame() const = 0;

Q_SIGNALS:
    void playbackStateChanged(platform::MediaPlaybackState state);
    void positionChanged(qint64 positionMs);
    void videoFrameChanged();
};

// The media engine: makes players and MP3 recorders.
class IMediaEngine
{
public:
    virtual ~IMediaEngine() = default;
    // arguments: the engine's command-line arguments for this player ("--no-video").
    virtual std::unique_ptr<IMediaPlayer> createPlayer(int id, const QStringList &arguments) = 0;
    // A recorder that transcodes the source to MP3 into outputFile.
    virtual std::unique_ptr<IMediaRecorder> createRecorder(int id, const MediaSource &source, const QString &outputFile) = 0;
};

// The run's media engine: libVLC unless one is installed (tests install a fake).
IMediaEngine &mediaEngine();
void installMediaEngine(IMediaEngine *engine); // nullptr restores the default

} // namespace platform
