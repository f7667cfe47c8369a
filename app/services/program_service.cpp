#include "app/services/program_service.h"

#include "app/apis/api_get_info_program_date.h"
#include "app/apis/api_get_info_program_item.h"
#include "app/apis/api_get_info_song_list.h"
#include "app/apis/api_set_info_song_feel.h"
#include "app/apis/api_set_info_subscribe_prog.h"
#include "app/apis/api_set_modify_song_like.h"

#include <stdexcept>

QCoro::Task<ModelProgram> ProgramService::program(int pid)
{
    APIGetInfoProgramItem api;
    co_return co_await api.getItem(pid);
}

QCoro::Task<QList<ModelProgram>> ProgramService::programsOfDay(int channel, QString fetchDate, int station)
{
    APIGetInfoProgramDate api;
    co_return co_await api.getList(channel, fetchDate, station);
}

QCoro::Task<QList<ModelSong>> ProgramService::songs(QString fetchDate, int pid, int userNo)
{
    APIGetInfoSongList api;
    const APIGetInfoSongList::Models models = co_await api.getModels(fetchDate, pid, userNo);
    if (!models.first)
        throw std::runtime_error("the song list was not answered");
    co_return models.second;
}

QCoro::Task<WriteAnswer> ProgramService::subscribe(int channel, int pid, int subscribe, int userNo)
{
    try {
        APISetInfoSubscribeProg api;
        const APIResponse<QJsonObject> response = co_await api.getData(channel, pid, subscribe, userNo);
        co_return WriteAnswer::of(response, QStringLiteral("result"));
    } catch (const JsonKindError &e) {
        co_return WriteAnswer::unreadable(QString::fromUtf8(e.what()));
    }
}

QCoro::Task<WriteAnswer> ProgramService::likeSong(int pid, int songID, int songProgPK, QString songProgPKDate, int userNo)
{
    try {
        APISetInfoSongFeel api;
        const APIResponse<QJsonObject> response = co_await api.getData(pid, songID, songProgPK, songProgPKDate, userNo);
        WriteAnswer answer = WriteAnswer::of(response, QStringLiteral("Result"));
        if (answer.answered())
            answer.result = response.value->value(QStringLiteral("Result")).toObject().value(QStringLiteral("RetVal")).toString();
        co_return answer;
    } catch (const JsonKindError &e) {
        co_return WriteAnswer::unreadable(QString::fromUtf8(e.what()));
    }
}

QCoro::Task<WriteAnswer> ProgramService::modifySongLike(int songProgPK, int userNo)
{
    try {
        APISetModifySongLike api;
        const APIResponse<QJsonObject> response = co_await api.getData(songProgPK, userNo);
        co_return WriteAnswer::of(response, QStringLiteral("RetVal"));
    } catch (const JsonKindError &e) {
        co_return WriteAnswer::unreadable(QString::fromUtf8(e.what()));
    }
}
