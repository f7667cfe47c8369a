#pragma once

#include "app/controllers/controller_route_event_detail.h"
#include "app/controllers/paged_loader.h"
#include "app/models/model_vav_event.h"
#include "app/models/model_vav_event_reply.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class AsyncContent;
class FastScrollArea;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The page of one event: its kind, title, date, picture, text and link, then its replies,
// ten a page in a box of their own, with the field to write one. A listener deletes their
// own reply, reports another's (which hides its author) and lifts the hiding of an author.
// Opening the page counts one view of the event. Its controller holds what the page does.
class RouteEventDetail : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPageSize = RouteEventDetailController::kPageSize;
    static constexpr int kScrollStep = 100;
    static constexpr int kReplyBoxHeight = 250;
    // A reply's length, as the replies written under a text take.
    static constexpr int kReplyMaxLength = 100;
    static const QString kBlockedReply; // "차단된 사용자의 댓글입니다."
    static constexpr const QString &kWriteFailed = RouteEventDetailController::kWriteFailed;
    static constexpr const QString &kDeleteFailed = RouteEventDetailController::kDeleteFailed;

    RouteEventDetail(const toolkit::AppContext &context, ModelVavEvent event, QWidget *parent = nullptr);
    ~RouteEventDetail() override;

    RouteEventDetailController &controller() const { return *m_controller; }
    const ModelVavEvent &eventModel() const { return m_controller->eventModel(); }
    PagedLoader<ModelVavEventReply> &loader() const { return m_controller->loader(); }
    const QList<ModelVavEventReply> &replies() const { return loader().rows(); }
    bool isBusy() const { return m_controller->isBusy(); }

    QPlainTextEdit *input() const { return m_input; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *linkButton() const { return m_linkButton; }
    QWidget *picture() const { return m_picture; }
    FastScrollArea *replyScroll() const { return m_replyScroll; }
    AsyncContent *replyContent() const { return m_replyContent; }
    // The shown rows, in order.
    QList<QWidget *> replyRows() const;
    // A row's parts.
    static QLabel *rowText(QWidget *row);
    static QPushButton *rowDelete(QWidget *row);

    // The operations of the page (the taps call them).
    QCoro::Task<void> onSend();
    QCoro::Task<void> onDelete(ModelVavEventReply reply);
    QCoro::Task<void> onTapReply(ModelVavEventReply reply);
    void openLink();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildEventPart();
    QWidget *buildReplyField();
    void rebuildRows();
    void followBlockedUsers();

    toolkit::AppContext m_context;
    std::unique_ptr<RouteEventDetailController> m_controller;
    const ModelVavEvent &m_event; // the controller's
    bool m_scrollToTopOnReload = false;
    FastScrollArea *m_page = nullptr;
    QPlainTextEdit *m_input = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_linkButton = nullptr;
    QWidget *m_picture = nullptr;
    FastScrollArea *m_replyScroll = nullptr;
    AsyncContent *m_replyContent = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
};
