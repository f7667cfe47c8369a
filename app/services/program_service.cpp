/*
 * Forwards programme, schedule and song requests to their endpoint classes, and turns the replies
 * of the three writes into a WriteAnswer. Reads let exceptions pass to the caller. Writes go
 * through replyOf, which turns a reply of the wrong JSON kind into an unreadable answer, and then
 * pick the result text from the key their endpoint uses.
 */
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
    // An unanswered list is thrown, so that the caller does not take it for a programme that
    // played no songs.
    if (!models.first)
        throw std::runtime_error("the song list was not answered");
    co_return models.second;
}

namespace {

// The reply of a write, or none when it was not of the kind the endpoint reads (why goes to
// unreadable). The request is awaited into a variable and nothing returns from inside the
// try: g++ 12 corrupts the result of a coroutine that returns from both a try block holding
// a co_await and its handler.
QCoro::Task<std::optional<APIResponse<QJsonObject>>> replyOf(QCoro::Task<APIResponse<QJsonObject>> request, QString *unreadable)
{
    std::optional<APIResponse<QJsonObject>> reply;
    try {
        // Only JsonKindError is caught below; other exceptions pass through to the caller of the
        // write. The pointer unreadable must stay valid until this task ends, which holds because
        // the callers await it while their own local is alive.
        reply = co_await std::move(request);
    } catch (const JsonKindError &e) {
        *unreadable = QString::fromUtf8(e.what());
    }
    co_return reply;
}

} // namespace

QCoro::Task<WriteAnswer> ProgramService::subscribe(int channel, int pid, int subscribe, int userNo)
{
    APISetInfoSubscribeProg api;
    QString unreadable;
    auto reading = replyOf(api.getData(channel, pid, subscribe, userNo), &unreadable);
    const std::optional<APIResponse<QJsonObject>> response = co_await std::move(reading);
    if (!response)
        co_return WriteAnswer::unreadable(unreadable);
    // JSON keys are case-sensitive and the three writes differ: "result" here, "Result" for a
    // like, "RetVal" for a switched like.
    co_return WriteAnswer::of(*response, QStringLiteral("result"));
}

QCoro::Task<WriteAnswer> ProgramService::likeSong(int pid, qint64 songID, qint64 songProgPK, QString songProgPKDate, int userNo)
{
    APISetInfoSongFeel api;
    QString unreadable;
    auto reading = replyOf(api.getData(pid, songID, songProgPK, songProgPKDate, userNo), &unreadable);
    const std::optional<APIResponse<QJsonObject>> response = co_await std::move(reading);
    if (!response)
        co_return WriteAnswer::unreadable(unreadable);
    WriteAnswer answer = WriteAnswer::of(*response, QStringLiteral("Result"));
    // The text sits one level deeper here: {"Result":{"RetVal":"SUC"}} gives "SUC". The reply's
    // value is dereferenced only once the answer counts as answered. A missing or non-text RetVal
    // gives an empty string, which is still no "SUC".
    if (answer.answered())
        answer.result = response->value->value(QStringLiteral("Result")).toObject().value(QStringLiteral("RetVal")).toString();
    co_return answer;
}

QCoro::Task<WriteAnswer> ProgramService::modifySongLike(qint64 songProgPK, int userNo)
{
    APISetModifySongLike api;
    QString unreadable;
    auto reading = replyOf(api.getData(songProgPK, userNo), &unreadable);
    const std::optional<APIResponse<QJsonObject>> response = co_await std::move(reading);
    if (!response)
        co_return WriteAnswer::unreadable(unreadable);
    co_return WriteAnswer::of(*response, QStringLiteral("RetVal"));
}
