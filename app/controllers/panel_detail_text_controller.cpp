/*
 * Runs the page that shows one text: it picks the set of controls for the viewer, carries out
 * delete, edit and report, and closes the page. showControls hands the home controller three
 * callbacks, which start the matching coroutines without waiting for them. A successful delete or
 * report ends in onPopInvoked, while an edit keeps the page open and notifies its listeners. Each
 * of the three sets m_changed on success, and the route returns that flag as its result when the
 * page closes.
 */
#include "app/controllers/panel_detail_text_controller.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/sign_in_service.h"
#include "app/navigation/dialog_presenter.h"
#include "app/services/to_dj_text_service.h"
#include "app/utils/logger.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/route.h"

namespace {

constexpr auto kTag = "PanelDetailTextController";

} // namespace

PanelDetailTextController::PanelDetailTextController(const toolkit::AppContext &context, RouteProgramHomeController *home,
                                                     DetailTextValues values, QWidget *page, QObject *parent)
    : ChangeNotifier(parent)
    , m_values(std::move(values))
    , m_home(home)
    , m_page(page)
    , m_signIn(&context.get<SignInService>())
    , m_myData(&context.get<MyDataManager>())
    , m_dialogs(&context.get<DialogPresenter>())
{
}

bool PanelDetailTextController::isSignedIn() const
{
    return m_signIn->isSignin();
}

// A missing author wins over everything else. With author 7, a signed-in user 7 gets my, but the
// same number while signed out gets normal, because userNo counts only together with signedIn.
TextDetailControlType PanelDetailTextController::controlTypeFor(std::optional<int> authorUserNo, bool signedIn, int userNo)
{
    if (!authorUserNo)
        return TextDetailControlType::notice;
    if (signedIn && *authorUserNo == userNo)
        return TextDetailControlType::my;
    return TextDetailControlType::normal;
}

TextDetailControlType PanelDetailTextController::controlType() const
{
    return controlTypeFor(m_values.authorUserNo, isSignedIn(), AuthManager::userNo());
}

// The control type is worked out at the moment of the call, so a later sign-in shows only after
// another call. Once the page has been popped this does nothing, or the controls just hidden would
// come back for a closed page.
void PanelDetailTextController::showControls()
{
    if (!m_home || m_popped)
        return;
    // The callbacks capture this guarded pointer instead of the raw this, so a press after the
    // controller is destroyed does nothing.
    QPointer<PanelDetailTextController> self(this);
    m_home->showContols(
        controlType(),
        [self] {
            if (self)
                toolkit::fireAndForget(self->onDelete(), QString::fromLatin1(kTag));
        },
        [self](QWidget *context) {
            if (self)
                toolkit::fireAndForget(self->onEdit(context), QString::fromLatin1(kTag));
        },
        [self] {
            if (self)
                toolkit::fireAndForget(self->onReport(), QString::fromLatin1(kTag));
        });
}

void PanelDetailTextController::onPopInvoked()
{
    if (m_popped)
        return;
    // Set before the controls are hidden and the route is popped, so a call that comes back here
    // during either step returns at once.
    m_popped = true;
    if (m_home)
        m_home->hideContols();
    toolkit::Route *route = m_page ? toolkit::Route::of(m_page) : nullptr;
    toolkit::Navigator *navigator = route ? route->navigator() : nullptr;
    if (!navigator || !route->isActive())
        return;
    // pop takes the topmost route. When something else lies above this page, such as a dialog, the
    // page's own route has to be removed by name, or the wrong one would close.
    if (route->isCurrent())
        navigator->pop(QVariant(m_changed));
    else
        navigator->removeRoute(route, QVariant(m_changed));
}

QCoro::Task<void> PanelDetailTextController::onReport()
{
    Logger::debug(kTag, QStringLiteral("onReport"));
    if (!m_values.authorUserNo) {
        Logger::warning(kTag, QStringLiteral("textUserNo is null"));
        co_return;
    }
    // Members do not report their own text. A signed-out viewer passes this check, and the sign-in
    // service goes along to the report dialog.
    if (isSignedIn() && *m_values.authorUserNo == AuthManager::userNo())
        co_return;
    // The controller can be destroyed while a coroutine is suspended, so self is tested after each
    // co_await before any member is touched.
    QPointer<PanelDetailTextController> self(this);
    ReportedContent content;
    content.kind = ReplyService::ReportKind::toDjText;
    content.ch = m_values.ch;
    content.pid = m_values.pid;
    content.problemText = m_values.body;
    content.authorUserNo = *m_values.authorUserNo;
    content.authorDispName = m_values.author;
    auto reporting = m_dialogs->report(m_page, m_signIn, m_myData, content);
    const bool reported = co_await std::move(reporting);
    if (!self || !reported)
        co_return;
    // Recorded even if the page widget is already gone; only the closing needs the page.
    m_changed = true;
    if (m_page)
        onPopInvoked();
}

QCoro::Task<void> PanelDetailTextController::onDelete()
{
    if (!m_values.id)
        co_return;
    QPointer<PanelDetailTextController> self(this);
    auto asking = m_dialogs->confirm(m_page, QStringLiteral("게시글을 삭제하시겠습니까?"));
    const bool confirmed = co_await std::move(asking);
    // The page may have closed while the question was open, in which case nothing is deleted.
    if (!self || !confirmed || !m_page)
        co_return;
    const qint64 textID = *m_values.id;
    auto deleting = ToDjTextService::remove(textID, AuthManager::userNo());
    const WriteResult removed = co_await std::move(deleting);
    if (!self || !m_page)
        co_return;
    if (removed.done()) {
        // Started without waiting, so the page closes at once instead of staying until the notice
        // is dismissed.
        toolkit::fireAndForget(m_dialogs->tell(m_page, QStringLiteral("삭제되었습니다."), DialogIcon::none), QString::fromLatin1(kTag));
        m_changed = true;
        onPopInvoked();
        co_return;
    }
    // The page stays open and m_changed keeps its value, so the delete can be tried again.
    toolkit::fireAndForget(m_dialogs->tellNotDone(m_page, removed, QStringLiteral("삭제에 실패하였습니다. 잠시 후 다시 시도해 주십시오.")),
                           QString::fromLatin1(kTag));
}

QCoro::Task<void> PanelDetailTextController::onEdit(QPointer<QWidget> context)
{
    QPointer<PanelDetailTextController> self(this);
    ToDjWriteTarget target;
    target.programId = m_values.pid;
    target.channel = m_values.ch;
    target.station = m_values.station;
    if (m_values.textType)
        target.kind = WriteType(*m_values.textType);
    target.modifyTextId = m_values.id;
    target.modifyBody = m_values.body;
    target.modifyTitle = m_values.title;
    // An empty textType compares unequal to 1, so modifySong is then left unset. For type 1 the
    // title is passed twice, as modifyTitle and as modifySong.
    if (m_values.textType == 1)
        target.modifySong = m_values.title;
    auto editing = m_dialogs->writeToDj(context ? context : m_page, target, m_signIn, m_values.textType);
    const std::optional<ToDjTextInfo> edited = co_await std::move(editing);
    // No value means there is no edited text to take over, so the shown values and m_changed stay
    // as they were.
    if (!self || !edited)
        co_return;
    m_changed = true;
    m_values.title = edited->title;
    m_values.body = edited->body;
    notifyListeners();
}
