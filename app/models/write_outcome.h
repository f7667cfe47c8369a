#pragma once

#include "app/models/api_response.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// What became of a write of the member's state (a subscription, a like, a vote, an
// attendance), as far as its answer tells. A write that got no readable answer (it timed out,
// the connection broke, the reply could not be read) may have been carried out or not: it is
// unknown, not refused, and the screens read the member's state again to show what the server
// holds.
enum class WriteOutcome {
    done,
    refused,
    unknown
};

// The wait before a write or a post that a read-back did not find is looked for once more,
// before it counts as not made: a server may carry a write out after its answer's wait (the
// stand-in's "late" fault does so 6 s after the request, 1 s past the 5 s wait).
inline constexpr qint64 kReadBackSecondLookMs = 4000;

// What a screen tells the listener when neither a write's answer nor a read-back of what the
// server holds could say whether it was carried out. The screen keeps what the listener typed
// or chose, and its next press reads back before it writes again, so nothing is made twice.
inline constexpr auto kUnsurePostText = "전송되었는지 확인하지 못했습니다.\n작성한 내용은 그대로 두었습니다. 다시 누르면 먼저 전송 여부를 확인합니다.";
inline constexpr auto kUnsureWriteText = "서버의 응답이 없어 처리되었는지 확인하지 못했습니다.\n다시 시도하면 먼저 처리 여부를 확인합니다.";

// The answer to one write: the server's result text, or none when no readable answer came;
// failure then names what went wrong ("APIErrorType.timeout").
struct WriteAnswer
{
    std::optional<QString> result;
    QString failure;

    bool answered() const { return result.has_value(); }
    // The result text, or the failure when there is none: the reason a screen shows.
    QString reason() const { return result.value_or(failure); }

    // The answer of a call: the text under key of its reply object, "" when the reply has none.
    static WriteAnswer of(const APIResponse<QJsonObject> &response, const QString &key)
    {
        WriteAnswer answer;
        if (response.success && response.value)
            answer.result = response.value->value(key).toString();
        else
            answer.failure = toString(response.errorType);
        return answer;
    }
    static WriteAnswer unreadable(const QString &why)
    {
        WriteAnswer answer;
        answer.failure = why;
        return answer;
    }
};
