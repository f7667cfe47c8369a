/*
 * Plays a bundled sound by handing the media engine a file copied from the resource. play() gets
 * the path from fileFor(), then creates or reuses the player; dispose() drops both player and
 * folder, and a later play() builds them anew.
 */
#include "platform/short_sound_player.h"

#include "platform/media_engine/media_engine.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

namespace platform {

ShortSoundPlayer::ShortSoundPlayer(QString identifier, int playerId, QObject *parent)
    : QObject(parent)
    , m_identifier(std::move(identifier))
    , m_playerId(playerId)
{
}

ShortSoundPlayer::~ShortSoundPlayer()
{
    dispose();
}

QString ShortSoundPlayer::fileFor(const QString &resourcePath)
{
    if (!m_dir) {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return {};
    }
    // The hash covers the whole path, so equal file names in different folders stay apart;
    // ":/a/ding.wav" becomes 40 hex digits plus ".wav".
    const QString name = QString::fromLatin1(QCryptographicHash::hash(resourcePath.toUtf8(), QCryptographicHash::Sha1).toHex())
                         + QStringLiteral(".") + resourcePath.section(QLatin1Char('.'), -1);
    const QString path = m_dir->filePath(name);
    if (QFile::exists(path))
        return path;
    QFile source(resourcePath);
    QFile target(path);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return {};
    const QByteArray data = source.readAll();
    // A partial copy left behind would pass the exists check on the next call and be played.
    if (target.write(data) != data.size()) {
        target.remove();
        return {};
    }
    return path;
}

bool ShortSoundPlayer::play(const QString &resourcePath, double volume)
{
    const QString file = fileFor(resourcePath);
    if (file.isEmpty())
        return false;
    if (!m_player)
        m_player = mediaEngine().createPlayer(m_playerId, {QStringLiteral("--no-video")});
    if (!m_player)
        return false;
    m_player->setVolume(volume);
    m_player->open(MediaSource::file(file));
    return true;
}

void ShortSoundPlayer::dispose()
{
    // The player goes first, since resetting m_dir deletes the files it may still be reading.
    if (m_player) {
        m_player->stop();
        m_player.reset();
    }
    m_dir.reset();
}

} // namespace platform
