#pragma once

#include "app/models/model_my_chat.h"
#include "app/models/model_my_reply.h"
#include "app/models/model_my_text.h"

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class SignInService;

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

// "regDate" as the rows show it: the date and the morning/afternoon time of a
// "yyyy-MM-dd HH:mm:ss" text, any other text as it came.
QString dateLine(const QString &regDate);

// The message of a failed deletion of a reply of that kind.
QString replyDeleteFailure(int replyType);
// Deletes reply where it was written (an event reply for any kind but 1, 4, 5 and 6), with
// "parentID" as what it belongs to; the server's result, "" when no answer came.
QCoro::Task<QString> deleteReply(ModelMyReply reply, int userNo);

} // namespace my_tiles

// One own chat line: the badge "채팅", the content (three lines) and the programme and time.
class TileMyChat : public QWidget
{
    Q_OBJECT
public:
    explicit TileMyChat(const ModelMyChat &chat, QWidget *parent = nullptr);
};

// One own "to DJ" text: its kind's badge, title, content, programme and time; with a callback
// the reply count, and a tap opens the text's dialog: the callback then hears of a deletion,
// and an edit that was saved shows at once (edited).
class TileMyText : public QWidget
{
    Q_OBJECT
public:
    using Callback = std::function<void(int textID)>;
    TileMyText(const ModelMyText &text, Callback callback, SignInService *signIn = nullptr, QWidget *parent = nullptr);

    const ModelMyText &text() const { return m_text; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *replyCount() const { return m_count; }
    bool isOpening() const { return m_opening; }

Q_SIGNALS:
    void edited(const ModelMyText &text);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QCoro::Task<void> open();
    void showText();

    ModelMyText m_text;
    Callback m_callback;
    SignInService *m_signIn;
    QLabel *m_title;
    QLabel *m_content;
    QLabel *m_count = nullptr;
    bool m_opening = false;
};

// One own reply: its origin's badge, content, programme and time; with a callback "삭제",
// which deletes it where it was written and on "SUC" calls the callback with its "replyID".
class TileMyReply : public QWidget
{
    Q_OBJECT
public:
    using Callback = std::function<void(int replyID)>;
    TileMyReply(const ModelMyReply &reply, Callback callback, QWidget *parent = nullptr);

    const ModelMyReply &reply() const { return m_reply; }
    QPushButton *deleteButton() const { return m_delete; }
    bool isDeleting() const { return m_deleting; }

private:
    QCoro::Task<void> remove();

    ModelMyReply m_reply;
    Callback m_callback;
    QPushButton *m_delete = nullptr;
    bool m_deleting = false;
};
