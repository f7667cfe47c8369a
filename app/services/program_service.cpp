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

QCoro::Task<std::optional<QString>> ProgramService::subscribe(int channel, int pid, int subscribe, int userNo)
{
    APISetInfoSubscribeProg api;
    const APIResponse<QJsonObject> response = co_await api.getData(channel, pid, subscribe, userNo);
    if (!response.success || !response.value)
        co_return std::nullopt;
    co_return response.value->value(QStringLiteral("result")).toString();
}

QCoro::Task<QString> ProgramService::likeSong(int pid, int songID, int songProgPK, QString songProgPKDate, int userNo)
{
    APISetInfoSongFeel api;
    const APIResponse<QJsonObject> response = co_await api.getData(pid, songID, songProgPK, songProgPKDate, userNo);
    if (!response.value)
        co_return QString();
    co_return response.value->value(QStringLiteral("Result")).toObject().value(QStringLiteral("RetVal")).toString();
}

QCoro::Task<QString> ProgramService::modifySongLike(int songProgPK, int userNo)
{
    APISetModifySongLike api;
    const APIResponse<QJsonObject> response = co_await api.getData(songProgPK, userNo);
    if (!response.value)
        co_return QString();
    co_return response.value->value(QStringLiteral("RetVal")).toString();
}
