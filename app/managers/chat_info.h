#pragma once

#include <QString>

#include <optional>

class ModelTalk;

// Whether a chat line is secret; the index is the server's "whisper" value.
enum class ChatPostType {
    normal = 0,
    secret = 1
};

// What a chat line carries; the index is the server's "talkType" value.
enum class TalkType {
    talkOnly = 0,
    emoOnly = 1,
    talkWithEmo = 2
};

// The kind of a chat line; every line the chat service makes is a talk.
enum class TalkAlertType {
    talk,
    channelChanged
};

// One line of the live chat as the chat board shows it.
struct ChatInfo
{
    qint64 talkID = 0; // the server's id; negative for the listener's own line shown at once
    ChatPostType postType = ChatPostType::normal;
    TalkAlertType alertType = TalkAlertType::talk;
    TalkType talkType = TalkType::talkOnly;
    int emoClass = 0; // 0 none, 1 still pictures, 2 animated pictures
    int emoCode = 0;  // the picture within its class, 0 none
    int userNo = 0;
    QString userID;
    QString dispName;
    QString talkText;
    QString regTime;
    bool isBlocked = false; // the author is one of the listener's hidden users

    // The line of a server talk record; nothing when its "whisper" or "talkType" is not one
    // this application knows.
    static std::optional<ChatInfo> fromTalk(const ModelTalk &talk);

    // The listener's own line, shown before the server sends it back: a negative id from the
    // Korea clock that no server line carries, the listener's number, nickname and (signed
    // in) member ID, and the Korea time of day as "9:05:07".
    static ChatInfo makeMyText(ChatPostType postType, int emoClass, int emoCode, TalkType talkType, const QString &text);

    // What the line says, as one text: two lines with the same key say the same (the text
    // compared as it goes on the wire, without surrounding blanks: a line as typed and its echo
    // have one key).
    QString contentKey() const;
};
