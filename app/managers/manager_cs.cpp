/*
 * Sends the customer-service requests and turns their answers into question lists or settled write
 * outcomes. The reads differ in their API class and in the JSON key that holds the list. Writing
 * and deleting pass closures to PostReadBack and WriteReadBack, and the read-backs of both go
 * through getOneToOneList(). The closures capture plain values and not the manager, so they do not
 * depend on its lifetime.
 */
#include "app/managers/manager_cs.h"

#include "app/apis/api_del_cs_question.h"
#include "app/apis/api_forms.h"
#include "app/apis/api_get_cs_tips_list.h"
#include "app/apis/api_get_info_cs_faq.h"
#include "app/apis/api_get_info_cs_my_question.h"
#include "app/apis/api_write_cs_question.h"
#include "app/models/model_rozizi_return.h"
#include "app/services/post_read_back.h"
#include "app/services/write_read_back.h"

#include <algorithm>

CsManager::CsManager(QObject *parent)
    : ChangeNotifier(parent)
{
}

QCoro::Task<QList<ModelCSQuestion>> CsManager::getTipList()
{
    // The API object lives in the coroutine's frame, so it outlasts the request and is still there
    // when the answer is unpacked.
    APIGetCSTipsList api;
    auto request = api.getData();
    const APIResponse<QJsonObject> response = co_await std::move(request);
    co_return apiforms::listRequired(api, response, "VAV_Tips", &ModelCSQuestion::fromJson);
}

QCoro::Task<QList<ModelCSQuestion>> CsManager::getFaqList()
{
    APIGetInfoCSFAQ api;
    auto request = api.getData();
    const APIResponse<QJsonObject> response = co_await std::move(request);
    co_return apiforms::listRequired(api, response, "CS_FAQ", &ModelCSQuestion::fromJson);
}

QCoro::Task<QList<ModelCSQuestion>> CsManager::getOneToOneList(int userNo)
{
    APIGetInfoCSMyQuestion api;
    auto request = api.getData(userNo);
    const APIResponse<QJsonObject> response = co_await std::move(request);
    // A failed request throws here, so a read-back built on this list cannot mistake the failure
    // for a member without questions.
    co_return apiforms::listRequired(api, response, "My_CS_List", &ModelCSQuestion::fromJson);
}

namespace {

// A question as a read-back compares it. The server keeps the device's data under the text,
// after this line.
QString postedQuestion(const QString &title, const QString &question)
{
    // Has to match the server's separator exactly, blank line included; otherwise the device data
    // would stay in the listed text and no comparison would match.
    static const QString kDeviceData = QStringLiteral("\n\n##########UserInfo##########");
    const qsizetype cut = question.indexOf(kDeviceData);
    // Both the sent and the listed question pass through here, so trimming and cutting affect them
    // alike. Title " Login " with text "Help " followed by the separator and device data becomes
    // "Login", a line break and "Help", the same as the question without that data.
    return title.trimmed() + QLatin1Char('\n') + (cut < 0 ? question : question.left(cut)).trimmed();
}

} // namespace

QCoro::Task<PostOutcome> CsManager::writeOneToOneQuestion(int appVer, QString devName, int osVer, QString question, QString title,
                                                          int userNo)
{
    PostReadBack::Post post;
    post.kind = QStringLiteral("question");
    post.sent.userNo = userNo;
    post.sent.text = postedQuestion(title, question);
    // A lambda's captures live in the closure and not in its coroutine, so the closure has to stay
    // alive until the task it returned has finished.
    post.readBack = [userNo]() -> QCoro::Task<QList<PostedEntry>> {
        auto reading = getOneToOneList(userNo);
        const QList<ModelCSQuestion> questions = co_await std::move(reading);
        QList<PostedEntry> entries;
        // The listed entries are given the same user number and text form as post.sent, so that
        // the two can be compared; the id tells newer entries from older ones.
        for (const ModelCSQuestion &own : questions)
            entries.append(PostedEntry{own.itemID, userNo, postedQuestion(own.title, own.question), {}});
        co_return entries;
    };
    // Takes a copy of the read-back, so post.readBack itself stays filled when the post is moved
    // into run().
    post.before = [readBack = post.readBack]() { return PostReadBack::baselineOf(readBack); };
    post.write = [appVer, devName, osVer, question, title, userNo]() -> QCoro::Task<WriteAnswer> {
        APIWriteCSQuestion api;
        auto request = api.getData(appVer, devName, osVer, question, title, userNo);
        const APIResponse<QJsonObject> response = co_await std::move(request);
        WriteAnswer answer;
        // An unreadable reply does not throw here: the answer then carries the error type as its
        // failure and no result.
        if (const std::optional<ModelRoziziReturn> record = apiforms::recordOrNone(response, nullptr, &ModelRoziziReturn::fromJson))
            answer.result = record->result;
        else
            answer.failure = toString(response.errorType);
        co_return answer;
    };
    auto running = PostReadBack::run(std::move(post));
    co_return co_await std::move(running);
}

namespace {

// The server's result text of a question's deletion; throws when no reply could be read.
QCoro::Task<QString> sendQuestionRemoval(qint64 itemID, int userNo)
{
    APIDelCSQuestion api;
    auto request = api.getData(itemID, userNo);
    const APIResponse<QJsonObject> response = co_await std::move(request);
    co_return apiforms::recordRequired(api, response, nullptr, &ModelRoziziReturn::fromJson).result;
}

} // namespace

QCoro::Task<WriteResult> CsManager::delOneToOneQuestion(qint64 itemID, int userNo)
{
    const WriteReadBack::Write write = [itemID, userNo] { return WriteReadBack::answerOf(sendQuestionRemoval(itemID, userNo)); };
    // Deleted when the member's questions no longer hold it; a list that cannot be had throws.
    const WriteReadBack::Holds gone = [itemID, userNo]() -> QCoro::Task<std::optional<bool>> {
        auto reading = getOneToOneList(userNo);
        const QList<ModelCSQuestion> questions = co_await std::move(reading);
        // An empty list makes none_of() true, so deleting the member's last question counts as
        // done.
        co_return std::none_of(questions.cbegin(), questions.cend(), [itemID](const ModelCSQuestion &own) { return own.itemID == itemID; });
    };
    // The item id is part of the key, as in "question-delete/57" for item 57, which keeps
    // deletions of different questions apart. "SUC" is the one result text passed as success.
    auto running = WriteReadBack::run(userNo, QStringLiteral("question-delete/%1").arg(itemID), write, {QStringLiteral("SUC")}, gone);
    co_return co_await std::move(running);
}
