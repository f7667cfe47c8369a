#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QTemporaryDir;

namespace platform {

class IMediaPlayer;

// Plays short sounds bundled as Qt resources (":/...") through the media engine, one at a
// time: a new sound replaces the one playing. The engine reads files, so each sound is copied
// once to a private temporary folder of the run. The player is made on the first sound.
class ShortSoundPlayer : public QObject
{
    Q_OBJECT
public:
    // identifier: names the player in logs; playerId: the media engine's id for it.
    ShortSoundPlayer(QString identifier, int playerId, QObject *parent = nullptr);
    ~ShortSoundPlayer() override;

    // Starts the sound at volume (the engine's range, 0 to 1) without waiting for its end;
    // false when the resource cannot be read.
    bool play(const QString &resourcePath, double volume);
    void dispose();

    const QString &identifier() const { return m_identifier; }

private:
    QString fileFor(const QString &resourcePath);

    QString m_identifier;
    int m_playerId;
    std::unique_ptr<IMediaPlayer> m_player;
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace platform
