/*
 * Makes chat lines from two sources, a server record and the listener's own input, and gives both
 * a key by which a typed line can be matched with its echo.
 */
#include "app/managers/chat_info.h"

#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/models/model_talk.h"
#include "app/services/post_read_back.h"

#include <QTime>

std::optional<ChatInfo> ChatInfo::fromTalk(const ModelTalk &talk)
{
    // Checked before the casts below, because static_cast would turn an unknown number into an
    // enum value without complaint.
    if (talk.whisper < 0 || talk.whisper > 1 || talk.talkType < 0 || talk.talkType > 2)
        return std::nullopt;
    ChatInfo line;
    line.talkID = talk.talkID;
    line.postType = static_cast<ChatPostType>(talk.whisper);
    line.alertType = TalkAlertType::talk;
    line.talkType = static_cast<TalkType>(talk.talkType);
    line.emoClass = talk.emoClass;
    line.emoCode = talk.emoCode;
    line.userNo = talk.userNo;
    line.userID = talk.userID;
    line.dispName = talk.dispName;
    line.talkText = talk.talkText;
    line.regTime = talk.regTime;
    return line;
}

ChatInfo ChatInfo::makeMyText(ChatPostType postType, int emoClass, int emoCode, TalkType talkType, const QString &text)
{
    ChatInfo line;
    line.talkID = -AppManager::currentDate().toMSecsSinceEpoch();
    line.postType = postType;
    line.alertType = TalkAlertType::talk;
    line.talkType = talkType;
    line.emoClass = emoClass;
    line.emoCode = emoCode;
    line.userNo = AuthManager::userNo();
    line.userID = AuthManager::isSignin() ? AuthManager::userID() : QString();
    line.dispName = AuthManager::dispName();
    line.talkText = text;
    // A day has at most 86,400,000 ms, so the count fits an int.
    const QTime now = QTime::fromMSecsSinceStartOfDay(static_cast<int>(AppManager::currentTime().count()));
    line.regTime = now.toString(QStringLiteral("H:mm:ss"));
    return line;
}

QString ChatInfo::contentKey() const
{
    // The slash after emoCode keeps code 1 with text "2x" apart from code 12 with text "x". The
    // text is appended, not passed to arg(), so a "%1" typed by the listener stays as it is.
    return QStringLiteral("%1/%2/%3/%4/").arg(int(postType)).arg(int(talkType)).arg(emoClass).arg(emoCode) + PostReadBack::sentForm(talkText);
}
