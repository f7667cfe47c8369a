#pragma once

#include "app/controllers/paged_loader.h"
#include "app/models/kept_list.h"
#include "app/models/model_blocked_user.h"
#include "app/models/model_vav_event.h"
#include "app/models/model_vav_event_reply.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>

class MyDataManager;
class QWidget;
class DialogPresenter;
class SignInService;

namespace toolkit {
class AppContext;
}

// The logic of an event's page: its replies ten a page, writing one, deleting the
// listener's own, reporting another's (which hides its author) and lifting the hiding of an
// author. One write, delete or report runs at a time; a further tap meanwhile does nothing.
// The dialogs show over the page passed in.
class RouteEventDetailController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static const QString kWriteFailed;
    static const QString kDeleteFailed;

    // Reads the personal data (required) and the sign-in service from context; starts the
    // first page.
    RouteEventDetailController(const toolkit::AppContext &context, ModelVavEvent event, QObject *parent = nullptr);
    ~RouteEventDetailController() override;

    const ModelVavEvent &eventModel() const { return m_event; }
    PagedLoader<ModelVavEventReply> &loader() const { return *m_loader; }
    // The listeners hidden here, whose changes change isBlocked(): the rows follow them.
    const KeptList<ModelBlockedUser> &blockedUsers() const;
    bool isBusy() const { return m_busy; }
    bool isOwn(const ModelVavEventReply &reply) const;
    bool isBlocked(const ModelVavEventReply &reply) const;

    // Writes text: a blank one is refused with its message, a signed-out listener is asked
    // to log in (and sends again). True when it was written (also read back after a lost
    // answer); the replies then reload. When that cannot be known the listener is told so, and
    // the next press of the same text reads it back before it writes.
    QCoro::Task<bool> send(QPointer<QWidget> page, QString text);
    // Asks, then deletes the listener's own reply.
    QCoro::Task<void> remove(QPointer<QWidget> page, ModelVavEventReply reply);
    // A tap on a reply: the unblock question when its author is hidden, else a report.
    QCoro::Task<void> tapReply(QPointer<QWidget> page, ModelVavEventReply reply);

Q_SIGNALS:
    // The replies load again from the top after a write or a delete.
    void reloadedFromTop();

private:
    QCoro::Task<void> report(QPointer<QWidget> page, ModelVavEventReply reply);
    QCoro::Task<void> unblock(QPointer<QWidget> page, ModelVavEventReply reply);

    ModelVavEvent m_event;
    QPointer<MyDataManager> m_myData;
    SignInService *m_signIn;
    DialogPresenter *m_dialogs;
    std::unique_ptr<PagedLoader<ModelVavEventReply>> m_loader;
    bool m_busy = false;
};
