/*
 * Sends a member's text or its removal in one API call, then leaves it to a read-back helper to
 * settle the outcome. Posting and removing each hand that helper two closures, one that sends and
 * one that reads the member's own texts again. Nothing is sent until the helper runs the sending
 * closure. The plain write sends without any read-back, and no state is kept here between calls.
 */
#include "app/services/to_dj_text_service.h"

#include "app/apis/api_del_to_dj_item.h"
#include "app/apis/api_get_info_my_text.h"
#include "app/apis/api_write_to_dj_item.h"
#include "app/services/write_read_back.h"

#include <algorithm>
#include <stdexcept>

QCoro::Task<QString> ToDjTextService::write(ToDjText text, QString dispName, QString userID, int userNo)
{
    APIWriteToDJItem api;
    const ModelRoziziReturn answer = co_await api.getModel(text.ch, text.body, dispName, text.pid, text.reqSong, text.station,
                                                           text.textID, text.textType, text.title, userID, userNo);
    co_return answer.result;
}

namespace {

// A text as a read-back compares it: the fields a listener fills.
QString postedText(int textType, const QString &title, const QString &body, const QString &reqSong)
{
    // Both the text sent and the texts read back pass through here, so a change applies to both
    // sides of the comparison. Trimming keeps outer spaces from counting as a difference: type 1,
    // " Hi ", "play it", "Song" gives "1\nHi\nplay it\nSong".
    return QString::number(textType) + QLatin1Char('\n') + title.trimmed() + QLatin1Char('\n') + body.trimmed() + QLatin1Char('\n')
           + reqSong.trimmed();
}

// The board a text is on: the member's texts of every programme are read back at once.
QString boardOf(int station, int ch, int pid)
{
    // The slashes keep neighbouring numbers apart: 1, 12, 3 gives "1/12/3", while 11, 2, 3 gives
    // "11/2/3".
    return QStringLiteral("%1/%2/%3").arg(station).arg(ch).arg(pid);
}

QCoro::Task<QString> sendRemoval(qint64 textID, int userNo)
{
    APIDelToDJItem api;
    const ModelRoziziReturn answer = co_await api.getModel(textID, userNo);
    co_return answer.result;
}

} // namespace

QCoro::Task<PostOutcome> ToDjTextService::post(ToDjText text, QString dispName, QString userID, int userNo)
{
    PostReadBack::Post post;
    post.kind = QStringLiteral("toDJ");
    // A new text has no id yet and goes in as 0.
    post.sent.id = text.textID.value_or(0);
    post.sent.userNo = userNo;
    post.sent.text = postedText(text.textType, text.title, text.body, text.reqSong);
    post.sent.place = boardOf(text.station, text.ch, text.pid);
    // A reading without an answer throws, since an empty list would say that the member has no
    // texts.
    post.readBack = [userNo]() -> QCoro::Task<QList<PostedEntry>> {
        APIGetInfoMyText api;
        auto reading = api.getListIfAnswered(userNo);
        const std::optional<QList<ModelMyText>> texts = co_await std::move(reading);
        if (!texts)
            throw std::runtime_error("the member's texts got no answer");
        QList<PostedEntry> entries;
        for (const ModelMyText &own : *texts)
            entries.append(PostedEntry{own.textID, userNo, postedText(own.textType, own.title, own.content, own.reqSong),
                                       boardOf(own.station, own.ch, own.progID)});
        co_return entries;
    };
    // A rewrite's entry is known by its id; a new text is told from the member's texts before it.
    if (!text.textID) {
        // The closure holds its own copy of the reader, because post is moved into the run below.
        post.before = [readBack = post.readBack]() { return PostReadBack::baselineOf(readBack); };
    }
    post.write = [text, dispName, userID, userNo]() -> QCoro::Task<WriteAnswer> {
        auto writing = write(text, dispName, userID, userNo);
        WriteAnswer answer;
        // An empty result is the call that failed (see write).
        answer.result = co_await std::move(writing);
        if (answer.result->isEmpty())
            answer.failure = QStringLiteral("no readable answer");
        co_return answer;
    };
    auto running = PostReadBack::run(std::move(post));
    co_return co_await std::move(running);
}

QCoro::Task<WriteResult> ToDjTextService::remove(qint64 textID, int userNo)
{
    // The request is made only when this closure is called, so a removal already found done sends
    // nothing.
    const WriteReadBack::Write write = [textID, userNo] { return WriteReadBack::answerOf(sendRemoval(textID, userNo)); };
    // Deleted when the member's own texts no longer hold it.
    const WriteReadBack::Holds gone = [textID, userNo]() -> QCoro::Task<std::optional<bool>> {
        APIGetInfoMyText api;
        auto reading = api.getListIfAnswered(userNo);
        const std::optional<QList<ModelMyText>> texts = co_await std::move(reading);
        if (!texts)
            co_return std::nullopt;
        // An empty list gives true: a member with no texts left no longer holds this one.
        co_return std::none_of(texts->cbegin(), texts->cend(), [textID](const ModelMyText &own) { return own.textID == textID; });
    };
    // The id in the key keeps doubts apart: an unknown outcome for text 7 does not hold up
    // deleting text 8. A non-empty answer other than SUC is a refusal and is not read back.
    auto running = WriteReadBack::run(userNo, QStringLiteral("text-delete/%1").arg(textID), write, {QStringLiteral("SUC")}, gone);
    co_return co_await std::move(running);
}
