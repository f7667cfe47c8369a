#pragma once

#include "app/models/model_reply.h"
#include "app/services/reply_service.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AsyncContent;
class FastScrollArea;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class TileReplyController;

namespace toolkit {
class AppContext;
}

// What differs between the screens that show reply rows (the reply lists, the event page, the
// my-text dialog).
struct ReplyRowOptions
{
    // The row's date and time; by default the board date of "modDate".
    std::function<QString(const ModelReply &)> dateText;
    // Whether the row is hidden (server or local block); by default: nothing is.
    std::function<bool(const ModelReply &)> isBlocked;
    QString deleteText = QStringLiteral("삭제");
    QString blockedText = QStringLiteral("차단된 사용자의 댓글입니다.");
};

// One reply: author, date and time, "삭제" on the listener's own reply, and the content (or the
// blocked text). A press on the row is tapped(); on "삭제" deleteTapped().
class ReplyRow : public QWidget
{
    Q_OBJECT
public:
    ReplyRow(const ModelReply &reply, bool own, const ReplyRowOptions &options, QWidget *parent = nullptr);
    const ModelReply &reply() const { return m_reply; }
    bool isShownBlocked() const { return m_blocked; }
    QLabel *contentLabel() const { return m_content; }
    QPushButton *deleteButton() const { return m_delete; }

Q_SIGNALS:
    void tapped();
    void deleteTapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ModelReply m_reply;
    bool m_blocked;
    QLabel *m_content;
    QPushButton *m_delete = nullptr;
};

// The input row under a reply list: the field and its send button. While input is not
// allowed (a signed-out listener) the field cannot be focused, the button does nothing and a
// transparent layer over the row reports the tap (inertTapped).
class TextFieldArea : public QWidget
{
    Q_OBJECT
public:
    explicit TextFieldArea(QWidget *parent = nullptr);
    QPlainTextEdit *field() const { return m_field; }
    QPushButton *sendButton() const { return m_send; }
    QWidget *inertLayer() const { return m_layer; }
    void setEmptyList(bool empty);
    void setInputAllowed(bool allowed);
    bool inputAllowed() const { return m_allowed; }
    void reset();

Q_SIGNALS:
    void sendRequested(const QString &text);
    void focusGained();
    void inertTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_field;
    QPushButton *m_send;
    QWidget *m_layer;
    bool m_allowed = true;
};

// The header of a reply list: the reply icon, "댓글", the count and "개"; with the open-all
// text in the shortened list.
QWidget *replyHeader(int count, bool openAll, QWidget *parent = nullptr);

// The rows of a reply list, wired to its controller.
class TileReplyNormalView : public QWidget
{
    Q_OBJECT
public:
    // preview: the first three rows under the open-all header; podcast: no header, grey.
    enum class Variant { board, podcast, preview };
    TileReplyNormalView(TileReplyController &controller, Variant variant, const ReplyRowOptions &options,
        QWidget *parent = nullptr);
    QList<ReplyRow *> rows() const;
    QWidget *header() const { return m_header; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TileReplyController &m_controller;
    QWidget *m_header = nullptr;
};

// Shared by both reply views: the controller, its row options, the input row and rebuilding
// when the controller or the blocked list change.
class ReplyViewBase : public QWidget
{
    Q_OBJECT
public:
    TileReplyController &controller() const { return *m_controller; }
    TextFieldArea *input() const { return m_input; }
    AsyncContent *content() const { return m_content; }
    TileReplyNormalView *listView() const { return m_list; }
    void setRowOptions(ReplyRowOptions options);

protected:
    ReplyViewBase(const toolkit::AppContext &context, ReplyService::Kind kind, ReplyTarget target,
        std::optional<int> reqSize, QWidget *parent);
    ~ReplyViewBase() override;
    void rebuild();
    virtual TileReplyNormalView::Variant variant() const = 0;

    std::unique_ptr<TileReplyController> m_controller;
    ReplyRowOptions m_options;
    QWidget *m_host;          // holds the list view
    QVBoxLayout *m_listHost;
    AsyncContent *m_content = nullptr;
    TextFieldArea *m_input = nullptr;
    QPointer<TileReplyNormalView> m_list;
};

// The replies under a "to DJ" text or a "from DJ" photo: the whole list in place, shortened to
// three under the open-all header from four replies, and the input under it.
class TileReply : public ReplyViewBase
{
    Q_OBJECT
public:
    TileReply(const toolkit::AppContext &context, ReplyService::Kind kind, ReplyTarget target, QWidget *parent = nullptr);

protected:
    TileReplyNormalView::Variant variant() const override;
};

// The replies to a podcast programme or episode: a scrolling list that grows by 10 at its end,
// and the input at the bottom.
class TilePodcastReply : public ReplyViewBase
{
    Q_OBJECT
public:
    TilePodcastReply(const toolkit::AppContext &context, ReplyService::Kind kind, ReplyTarget target,
        QWidget *parent = nullptr);
    FastScrollArea *scrollArea() const { return m_scroll; }

protected:
    TileReplyNormalView::Variant variant() const override { return TileReplyNormalView::Variant::podcast; }

private:
    FastScrollArea *m_scroll;
};
