#pragma once

#include "app/models/model_my_chat.h"
#include "app/models/model_my_reply.h"
#include "app/models/model_my_text.h"

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// The rows of the listener's own writing: a chat line, a "to DJ" text and a reply. Given a
// callback, a text row opens its dialog and a reply row can be deleted; without one (the my
// page's preview) they are inert.
namespace my_tiles {

struct Badge
{
    QString text;
    QColor colour;
};

// A white widget holding a column of rows, without margins or spacing; column is its layout.
QWidget *rowColumn(QVBoxLayout **column);

// The badge of a text by "textType" and of a reply by "replyType".
Badge textBadge(int textType);
Badge replyBadge(int replyType);

// The message of a failed deletion of a reply of that kind.
QString replyDeleteFailure(int replyType);

} // namespace my_tiles

// One own chat line: the badge "채팅", the content (three lines) and the programme and time.
class TileMyChat : public QWidget
{
    Q_OBJECT
public:
    // What an emoji-only line kept without its picture shows.
    static inline const QString kEmojiOnlyText = QStringLiteral("이모티콘");

    explicit TileMyChat(const ModelMyChat &chat, QWidget *parent = nullptr);
};
