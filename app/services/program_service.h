#pragma once

#include "app/apis/api_write_outcome.h"
#include "app/models/model_program.h"
#include "app/models/model_song.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The radio programmes: one programme, a channel's schedule of a day, the songs played in a
// programme, the member's subscriptions and song likes. fetchDate is the day as the server
// reads it.
class ProgramService
{
public:
    ProgramService() = delete;

    // One programme with its own channel and station; throws when the call failed.
    static QCoro::Task<ModelProgram> program(int pid);
    // The channel's programmes of a day; throws when the call failed.
    static QCoro::Task<QList<ModelProgram>> programsOfDay(int channel, QString fetchDate, int station);
    // The songs of a programme's day; throws when the call failed.
    static QCoro::Task<QList<ModelSong>> songs(QString fetchDate, int pid, int userNo);

    // The writes answer the server's result text, none when no readable answer came (the
    // write may have been made or not).
    // Subscribes to (1) or cancels (0) a programme.
    static QCoro::Task<WriteAnswer> subscribe(int channel, int pid, int subscribe, int userNo);
    // Likes a song played in a programme.
    static QCoro::Task<WriteAnswer> likeSong(int pid, qint64 songID, qint64 songProgPK, QString songProgPKDate, int userNo);
    // Switches the member's like of a song that has one (off, or on again).
    static QCoro::Task<WriteAnswer> modifySongLike(qint64 songProgPK, int userNo);
};
