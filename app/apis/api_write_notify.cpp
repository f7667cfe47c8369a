/*
 * Reports a listener's content to the server, with one public method for each place where content
 * can appear. Each of these picks its place code and hands over to report, which sends the request
 * through getData and turns the reply into a record. Event replies differ in two ways: they carry
 * no channel, and their raw reply is logged before it is read.
 */
#include "app/apis/api_write_notify.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {
// Where the reported content was. 2 is not used.
enum CodeWhere {
    // These numbers are sent to the server as codeWhere, so renumbering one would file reports
    // under the wrong place.
    chat = 0,
    fromDjPhotoReply = 1,
    toDjText = 3,
    toDjReply = 4,
    podcastProgReply = 5,
    podcastItemReply = 6,
    // report also compares against this value to decide whether to log the reply.
    eventItemReply = 7,
};
} // namespace

QUrl APIWriteNotify::baseUrl() const
{
    return APIManager::writeNotifyUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIWriteNotify::getData(int codeWhere, int codeWhy, qint64 pid, QString problemText,
                                                              int suspectUserNo, int userNo, std::optional<int> ch)
{
    // Without a channel, "ch" stays in the list with a null string as its value, while channel 0
    // is sent as "0". The two cases must stay distinct.
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"suspectUserNo"_s, QString::number(suspectUserNo)},
        {u"codeWhere"_s, QString::number(codeWhere)},
        {u"codeWhy"_s, QString::number(codeWhy)},
        {u"problemText"_s, problemText},
        {u"ch"_s, ch ? QString::number(*ch) : QString()},
        {u"pid"_s, QString::number(pid)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIWriteNotify::report(int codeWhere, std::optional<int> ch, int codeWhy, qint64 pid,
                                                      QString problemText, int suspectUserNo, int userNo)
{
    // getData takes ch last, while report takes it second, so the arguments are reordered here.
    const APIResponse<QJsonObject> response = co_await getData(codeWhere, codeWhy, pid, problemText, suspectUserNo, userNo, ch);
    // Logging comes before the conversion below because that throws on a failed call; this way a
    // failed event report leaves a trace as well, with "null" when there is no value.
    if (codeWhere == eventItemReply) {
        const QString value = response.value ? QString::fromUtf8(QJsonDocument(*response.value).toJson(QJsonDocument::Compact))
                                             : u"null"_s;
        Logger::critical(tag(), u"RESPONSE: "_s + value);
    }
    // Throws when the call failed, and the exception passes through the public methods to their
    // caller.
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}

QCoro::Task<ModelRoziziReturn> APIWriteNotify::notifyChat(int ch, int codeWhy, qint64 pid, QString problemText,
                                                          int suspectUserNo, int userNo)
{
    co_return co_await report(chat, ch, codeWhy, pid, problemText, suspectUserNo, userNo);
}

QCoro::Task<ModelRoziziReturn> APIWriteNotify::notifyFromDjPhoto(int ch, int codeWhy, qint64 pid, QString problemText,
                                                                 int suspectUserNo, int userNo)
{
    co_return co_await report(fromDjPhotoReply, ch, codeWhy, pid, problemText, suspectUserNo, userNo);
}

QCoro::Task<ModelRoziziReturn> APIWriteNotify::notifyToDjText(int ch, int codeWhy, qint64 pid, QString problemText,
                                                              int suspectUserNo, int userNo)
{
    co_return co_await report(toDjText, ch, codeWhy, pid, problemText, suspectUserNo, userNo);
}

// For example, notifyToDjReply(1, 2, 500, text, 88, 77) sends codeWhere=4, ch=1, codeWhy=2 and
// pid=500, with user 77 reporting user 88.
QCoro::Task<ModelRoziziReturn> APIWriteNotify::notifyToDjReply(int ch, int codeWhy, qint64 pid, QString problemText,
                                                               int suspectUserNo, int userNo)
{
    co_return co_await report(toDjReply, ch, codeWhy, pid, problemText, suspectUserNo, userNo);
}

QCoro::Task<ModelRoziziReturn> APIWriteNotify::notifyPodcastProgReply(int ch, int codeWhy, qint64 pid, QString problemText,
                                                                      int suspectUserNo, int userNo)
{
    co_return co_await report(podcastProgReply, ch, codeWhy, pid, problemText, suspectUserNo, userNo);
}

QCoro::Task<ModelRoziziReturn> APIWriteNotify::notifyPodcastItemReply(int ch, int codeWhy, qint64 pid, QString problemText,
                                                                      int suspectUserNo, int userNo)
{
    co_return co_await report(podcastItemReply, ch, codeWhy, pid, problemText, suspectUserNo, userNo);
}

// Takes no channel, so codeWhy comes first here, where the other methods have ch.
QCoro::Task<ModelRoziziReturn> APIWriteNotify::notifyEventItemReply(int codeWhy, qint64 pid, QString problemText,
                                                                    int suspectUserNo, int userNo)
{
    co_return co_await report(eventItemReply, std::nullopt, codeWhy, pid, problemText, suspectUserNo, userNo);
}
