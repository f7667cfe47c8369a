#pragma once

#include "app/controllers/paged_loader.h"
#include "app/models/kept_list.h"
#include "app/models/model_blocked_user.h"
#include "app/models/model_reply.h"
#include "app/models/reply_target.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class DialogPresenter;
class MyBlockedInfoProvider;
class MyDataManager;
class OnairProgramProvider;
class QWidget;
class SignInService;

namespace toolkit {
class AppContext;
}

// The one controller behind every reply list: it loads the replies (the podcast lists grow
// 10 at a time as the listener reaches the end), writes the listener's reply, deletes the
// listener's own, reports another listener's, lifts a local block, guards the input against
// signed-out and blocked listeners, and opens a shortened list. One write, delete or report
// of a list runs at a time; a further press meanwhile does nothing.
class TileReplyController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kPodcastPage = 10;
    static const QString kBlockedWriter;
    static const QString kBlankReply;
    // Told when a delete was refused (with the server's reason) or found not made.
    static const QString kDeleteFailed;
    // A reply refused, or found not made after its answer was lost.
    static const QString kWriteFailed;

    // Reads the personal data, the sign-in service and, when provided, the blocked flag and
    // the programme on air from context. A request size makes the list grow page by page.
    // Starts the first load.
    TileReplyController(const toolkit::AppContext &context, ReplyKind kind, ReplyTarget target,
                        std::optional<int> reqSize = std::nullopt, QObject *parent = nullptr);
    ~TileReplyController() override;

    ReplyKind kind() const { return m_kind; }
    const ReplyTarget &target() const { return m_target; }
    PagedLoader<ModelReply> &loader() const { return *m_loader; }
    const QList<ModelReply> &replyList() const { return m_loader->rows(); }
    bool isReplyEmpty() const { return replyList().isEmpty(); }
    bool isLoading() const { return m_loader->isLoading(); }
    bool isOpenAll() const { return m_openAll; }
    bool isBusy() const { return m_busy; }
    bool isSignedIn() const;
    // The listeners hidden here, whose changes change isBlocked(): the list follows them.
    const KeptList<ModelBlockedUser> &blockedUsers() const;
    SignInService *signIn() const { return m_signIn; }

    // Loads again from the top at the size shown now, dropping a running load's answer.
    void reload();
    // The end of a growing list was reached: the next size, unless a load runs.
    void update();

    // Writes text (untrimmed). A blank text sends nothing and says so. When it was made (also
    // read back after a lost answer) the list reloads and inputSent is emitted (a podcast list
    // also scrollToTop); when that cannot be known, the listener is told so and the next press
    // of the same text reads it back before it writes; otherwise the text stays and nothing is
    // shown.
    QCoro::Task<void> sendBtnCallback(QPointer<QWidget> context, QString text);
    // Asks "삭제하시겠습니까?", then deletes the listener's reply: done (also when its answer was
    // lost but the member's replies no longer hold it) reloads; otherwise tells kDeleteFailed
    // with the server's reason, or that it is not sure.
    QCoro::Task<void> onRemoveReply(QPointer<QWidget> context, qint64 replyID);
    // Reports another listener's reply (the listener's own is ignored); row is the reply's row,
    // which shows the message only while it is there.
    QCoro::Task<void> onNotifyReply(QPointer<QWidget> row, ModelReply reply);
    // A tap on a reply's row: a report when it is shown, the unblock question when only the
    // local list hides it, nothing when the server blocked it.
    QCoro::Task<void> onTapReply(QPointer<QWidget> row, ModelReply reply);
    // The input field gained the focus: for the board kinds the blocked flag is refreshed
    // (not waited for) and the flag known now is tested; false (and the message) when the
    // listener may not write.
    bool onCatchTextFieldFocus(QPointer<QWidget> context);
    // The tap on the inert input of a signed-out listener: the login question and login;
    // notifies once signed in.
    QCoro::Task<void> checkLogin(QPointer<QWidget> context);
    void onOpenAllReply();

    // Whether the reply is hidden: blocked by the server, or its author in the local list.
    bool isBlocked(const ModelReply &reply) const;
    static bool isServerBlocked(const ModelReply &reply) { return reply.blocked == 1; }
    bool isOwn(const ModelReply &reply) const;

Q_SIGNALS:
    // A reply was made of sent: it leaves the input field, and what was typed meanwhile stays.
    void inputSent(const QString &sent);
    // A podcast list goes back to its top.
    void scrollToTop();

private:
    QCoro::Task<bool> runGuarded(std::function<QCoro::Task<bool>()> work);

    ReplyKind m_kind;
    ReplyTarget m_target;
    std::optional<int> m_reqSize;
    int m_pagesBefore = 0; // pages already shown when the list was reloaded at its size
    int m_shownPages = 0;  // pages the list holds (its size / reqSize)
    std::unique_ptr<PagedLoader<ModelReply>> m_loader;
    MyDataManager *m_myData;
    MyBlockedInfoProvider *m_blocked;
    OnairProgramProvider *m_onair;
    SignInService *m_signIn;
    DialogPresenter *m_dialogs;
    bool m_openAll = false;
    bool m_busy = false;
};
