/*
 * Feeds a board's list through a PagedLoader and decides from each row whether this listener may
 * open it. The constructor gives the loader its fetch function and starts the first load; filter
 * changes, edits and the writing sheet all come back through update(), which loads the list again.
 * isBlocked() feeds accessAble(), which both the tap and the neighbour list of the detail go by,
 * so a text that a tap refuses is not reached through previous or next either. Coroutines and
 * callbacks hold the controller by QPointer, since it may go while they wait.
 */
#include "app/controllers/panel_to_dj_board_controller.h"

#include "app/apis/api_get_info_to_dj_list.h"
#include "app/apis/api_paged_list.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_blocked_info.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/sign_in_service.h"
#include "app/models/model_utils.h"
#include "app/navigation/dialog_presenter.h"
#include "toolkit/fire_and_forget.h"

namespace {

constexpr auto kTag = "PanelToDJBoardController";

} // namespace

const QString PanelToDJBoardController::kSecretRefusal = QStringLiteral("비밀글입니다.\n작성자와 제작진만 확인할 수 있습니다.");
const QString PanelToDJBoardController::kBlockedRefusal =
    QStringLiteral("글 접근 권한이 없습니다.\n자세한 사항은 고객센터를 통해 문의 바랍니다.");
const QString PanelToDJBoardController::kWriteBlocked =
    QStringLiteral("글쓰기 차단된 사용자입니다.\n채팅 공지사항 확인 후 이의신청을 통해 문의 바랍니다.");

PanelToDJBoardController::PanelToDJBoardController(const toolkit::AppContext &context, RouteProgramHomeController *home,
                                                   ModelProgram program, int tabIndex, QObject *parent)
    : ProgramHomePanelBaseContoller(home, tabIndex, parent)
    , m_context(context)
    , m_home(home)
    , m_program(std::move(program))
{
    QPointer<PanelToDJBoardController> self(this);
    auto fetch = [self](int page) -> QCoro::Task<QList<ModelToDJText>> {
        // With the controller gone there is no programme to ask for, so the page fails the way a
        // network error does.
        if (!self)
            throw PageFailed(APIErrorType::unstableNetwork);
        const int ch = self->m_program.ch;
        const int pid = self->m_program.pid;
        const int station = self->m_program.station;
        const int songsOnly = self->reqSongOnly();
        APIGetInfoToDJList api;
        // The request values were copied out above, and nothing after this wait reads self, so the
        // controller may go while the answer is under way.
        auto asking = api.getData(ch, page, pid, songsOnly, station);
        const APIResponse<QJsonObject> response = co_await std::move(asking);
        QList<ModelToDJText> texts;
        for (const QJsonValue &value : pagedList(response, QStringLiteral("ToDJ_Text"))) {
            if (std::optional<ModelToDJText> text = ModelUtils::entryOf(value.toObject(), &ModelToDJText::fromJson))
                texts.append(*text);
        }
        co_return texts;
    };
    // A full page may have a page after it.
    auto hasMore = [](const QList<ModelToDJText> &rows, int) { return rows.size() == kPageSize; };
    m_loader = std::make_unique<PagedLoader<ModelToDJText>>(fetch, hasMore);
    connect(m_loader.get(), &PagedLoaderBase::changed, this, &PanelToDJBoardController::notifyListeners);
    // A listener hidden or shown again on another screen shows so here while the board is up.
    connect(&m_context.get<MyDataManager>().blockedUsers(), &toolkit::ChangeNotifier::changed, this, &PanelToDJBoardController::notifyListeners);
    // Started after the connections above, so no change the first load announces is missed.
    m_loader->reloadList(reqSongOnly());
}

PanelToDJBoardController::~PanelToDJBoardController() = default;

void PanelToDJBoardController::setFilter(WriteType filter)
{
    // Any value other than songRequest counts as normal, which keeps reqSongOnly() in step with
    // the stored filter. The list reloads even when the same filter is chosen again.
    m_filter = filter == WriteType::songRequest ? WriteType::songRequest : WriteType::normal;
    update();
}

void PanelToDJBoardController::update()
{
    Q_EMIT scrollToTop();
    // Each filter is its own list: the texts of the other one go at once.
    m_loader->reloadList(reqSongOnly());
}

void PanelToDJBoardController::pagination()
{
    // Goes on only when the loaded pages are all full: page 2 with 20 rows asks for the next one,
    // page 2 with 17 rows does not.
    if (m_loader->page() * kPageSize != m_loader->count())
        return;
    m_loader->loadMore();
}

bool PanelToDJBoardController::isSignedIn() const
{
    return m_context.get<SignInService>().isSignin();
}

// The listener's own texts are tested first, so one the server marked with blocked == 1 still
// shows to its author. Signed out, no text counts as one's own.
bool PanelToDJBoardController::isBlocked(const ModelToDJText &text) const
{
    if (isSignedIn() && text.userNo == AuthManager::userNo())
        return false;
    return text.blocked == 1 || m_context.get<MyDataManager>().checkBlockedUser(text.userNo);
}

bool PanelToDJBoardController::accessAble(const ModelToDJText &text) const
{
    // Tested before the secret type, so a blocked author's text stays shut whatever its type is.
    // One's own text passes here and then passes the secret test as well.
    if (isBlocked(text))
        return false;
    if (text.textType != 2)
        return true;
    return isSignedIn() && text.userNo == AuthManager::userNo();
}

// Meant for a text that accessAble() turned down. The type decides first, so a secret text by a
// blocked author gets the secret message.
QString PanelToDJBoardController::refusalFor(const ModelToDJText &text)
{
    return text.textType == 2 ? kSecretRefusal : kBlockedRefusal;
}

// Walks the rows once, collecting those that may be opened and noting where textID falls among
// them. A textID that is not loaded, or that may not be opened, gives nothing.
std::optional<DetailTextValues> PanelToDJBoardController::detailFor(qint64 textID) const
{
    QList<BoardEntryRef> open;
    qsizetype at = -1;
    const ModelToDJText *found = nullptr;
    for (const ModelToDJText &text : texts()) {
        if (!accessAble(text))
            continue;
        if (text.textID == textID && !found) {
            // The position counts the open texts, not the rows: with rows A, B, C and B hidden, C
            // is at 1, not 2.
            at = open.size();
            // Points into the loader's rows, so the list must not change before the values below
            // are copied from it.
            found = &text;
        }
        open.append(BoardEntryRef{text.textID, text.title});
    }
    if (!found)
        return std::nullopt;
    // The callback outlives this const call and has to reload the list, hence the cast. The
    // QPointer makes it do nothing once the board has gone.
    QPointer<PanelToDJBoardController> self(const_cast<PanelToDJBoardController *>(this));
    const BoardNeighbours around = boardNeighbours(open, at, DetailTextType::todj, [self](bool changed) {
        if (changed && self)
            self->update();
    });
    DetailTextValues values;
    values.pid = m_program.pid;
    values.ch = m_program.ch;
    values.station = m_program.station;
    // The home's own programme name comes first; the one given at construction serves when there
    // is no home or it has gone.
    values.programName = m_home ? m_home->program().pName : m_program.pName;
    values.title = found->title;
    values.author = found->dispName;
    values.date = found->modDate;
    values.body = found->content;
    values.id = found->textID;
    values.showReplies = true;
    values.textType = found->textType;
    values.authorUserNo = found->userNo;
    values.previous = around.previous;
    values.next = around.next;
    return values;
}

// An empty result means that no page is to be opened: the text was refused and the message shown,
// the view has gone, or the text is no longer among the loaded rows.
std::optional<DetailTextValues> PanelToDJBoardController::onTapText(QPointer<QWidget> context, const ModelToDJText &text)
{
    if (!accessAble(text)) {
        toolkit::fireAndForget(m_context.get<DialogPresenter>().tell(context, refusalFor(text), DialogIcon::none), QString::fromLatin1(kTag));
        return std::nullopt;
    }
    if (!context)
        return std::nullopt;
    return detailFor(text.textID);
}

void PanelToDJBoardController::onDetailClosed(bool changed)
{
    if (changed)
        update();
}

QCoro::Task<void> PanelToDJBoardController::onClickWriteButton(QPointer<QWidget> context)
{
    QPointer<PanelToDJBoardController> self(this);
    if (auto *blocked = m_context.find<MyBlockedInfoProvider>()) {
        // The refresh is not waited for, so the check below may still go by what was known before
        // the press.
        toolkit::fireAndForget(blocked->update(m_program.ch, m_program.pid), QString::fromLatin1(kTag));
        if (blocked->isBlocked()) {
            toolkit::fireAndForget(m_context.get<DialogPresenter>().inform(context, kWriteBlocked, {}), QString::fromLatin1(kTag));
            co_return;
        }
    }
    // The modify fields are left unset, so the sheet starts empty and writes a new text.
    ToDjWriteTarget target;
    target.programId = m_program.pid;
    target.channel = m_program.ch;
    target.station = m_program.station;
    auto writing = m_context.get<DialogPresenter>().writeToDj(context, target, &m_context.get<SignInService>(), std::nullopt);
    co_await std::move(writing);
    // Reloads however the sheet was closed, since its result is not looked at here.
    if (self)
        update();
}
