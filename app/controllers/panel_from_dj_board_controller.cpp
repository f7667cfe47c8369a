/*
 * Loads a programme's photos, polls and notices as three independent requests, and turns photo and
 * notice rows into the values of a detail page. An update marks the three sections as loading and
 * starts a reload for each; the reload hands a numbered request to the shared load template, which
 * asks, reads the reply and lets accept decide whether the answer still counts. The number kept in
 * each section's slot is what ties an answer to its latest request. The detail functions work on
 * rows already loaded and ask for nothing.
 */
#include "app/controllers/panel_from_dj_board_controller.h"

#include "app/apis/api_get_info_from_dj_notice_list.h"
#include "app/apis/api_get_info_from_dj_photo_list.h"
#include "app/apis/api_get_info_from_dj_poll_list.h"
#include "app/apis/api_paged_list.h"
#include "app/controllers/paged_loader.h"
#include "app/models/model_json.h"
#include "app/models/model_utils.h"
#include "toolkit/fire_and_forget.h"

namespace {

constexpr auto kTag = "PanelFromDJBoardController";

// The api object and the program copy live in this coroutine's frame until the reply is in.
// Returning the inner task without awaiting it would destroy the api object while its call was
// still running.
QCoro::Task<APIResponse<QJsonObject>> askPhotos(ModelProgram program)
{
    APIGetInfoFromDJPhotoList api;
    co_return co_await api.getData(program.ch, program.pid, program.station);
}

QCoro::Task<APIResponse<QJsonObject>> askPolls(ModelProgram program)
{
    APIGetInfoFromDJPollList api;
    co_return co_await api.getData(program.ch, program.pid);
}

QCoro::Task<APIResponse<QJsonObject>> askNotices(ModelProgram program)
{
    APIGetInfoFromDJNoticeList api;
    co_return co_await api.getData(program.ch, program.pid, program.station);
}

// A photo list whose records lack "modDate" or "title" cannot be read.
QList<ModelProgPhoto> readPhotos(const APIResponse<QJsonObject> &response)
{
    const QJsonArray list = pagedList(response, QStringLiteral("Prog_Photo"));
    for (const QJsonValue &value : list) {
        const QJsonObject record = value.toObject();
        // One such record rejects the whole list rather than being skipped: the throw ends in
        // load's catch and the section goes to the error state.
        if (!record.value(QLatin1String("modDate")).isString() || !record.value(QLatin1String("title")).isString())
            throw JsonTypeError(QStringLiteral("Prog_Photo"), "a photo with modDate and title", value);
    }
    return ModelUtils::modelListCreater(QJsonValue(list), &ModelProgPhoto::fromJson);
}

QList<ModelPoll> readPolls(const APIResponse<QJsonObject> &response)
{
    return ModelUtils::modelListCreater(QJsonValue(pagedList(response, QStringLiteral("Prog_Poll"))), &ModelPoll::fromJson);
}

QList<ModelProgNotice> readNotices(const APIResponse<QJsonObject> &response)
{
    return ModelUtils::modelListCreater(QJsonValue(pagedList(response, QStringLiteral("Prog_Notice"))), &ModelProgNotice::fromJson);
}

} // namespace

PanelFromDJBoardController::PanelFromDJBoardController(const toolkit::AppContext &context, RouteProgramHomeController *home,
                                                       ModelProgram program, int tabIndex, QObject *parent)
    : ProgramHomePanelBaseContoller(home, tabIndex, parent)
    , m_context(context)
    , m_home(home)
    , m_program(std::move(program))
{
    // Must come after the members are set, since the requests started here read m_program.
    update();
}

PanelFromDJBoardController::Slot &PanelFromDJBoardController::slot(Section section)
{
    switch (section) {
    case Section::photo: return m_photoSlot;
    case Section::poll: return m_pollSlot;
    case Section::notice: break;
    }
    // Notice leaves the switch by break, so this return also ends the function for a value outside
    // the enum.
    return m_noticeSlot;
}

const PanelFromDJBoardController::Slot &PanelFromDJBoardController::slot(Section section) const
{
    // The cast is sound because the other overload only picks a member and changes nothing.
    return const_cast<PanelFromDJBoardController *>(this)->slot(section);
}

LoadState PanelFromDJBoardController::state(Section section) const
{
    return slot(section).state;
}

void PanelFromDJBoardController::update()
{
    // The three states are set before the one notification, so listeners see them change together.
    // Each reload below then finds its section already loading and does not notify again.
    for (Section section : {Section::photo, Section::poll, Section::notice})
        slot(section).state = LoadState::loading;
    notifyListeners();
    for (Section section : {Section::photo, Section::poll, Section::notice})
        reload(section);
}

void PanelFromDJBoardController::reload(Section section)
{
    Slot &loading = slot(section);
    // Raising the number makes older requests stale. If request 1 is still running when a reload
    // starts request 2, the answer to 1 no longer matches and is dropped, whichever arrives first.
    const int generation = ++loading.generation;
    if (loading.state != LoadState::loading) {
        loading.state = LoadState::loading;
        notifyListeners();
    }
    const QString tag = QString::fromLatin1(kTag);
    switch (section) {
    // The reader and the member pointer must agree on the row type, as load deduces T from both.
    case Section::photo: toolkit::fireAndForget(load(section, generation, &askPhotos, &readPhotos, &PanelFromDJBoardController::m_photos), tag); break;
    case Section::poll: toolkit::fireAndForget(load(section, generation, &askPolls, &readPolls, &PanelFromDJBoardController::m_polls), tag); break;
    case Section::notice:
        toolkit::fireAndForget(load(section, generation, &askNotices, &readNotices, &PanelFromDJBoardController::m_notices), tag);
        break;
    }
}

// Returns false and leaves the slot untouched for a stale answer, so the newer request keeps its
// loading state.
bool PanelFromDJBoardController::accept(Section section, int generation, bool failed, bool empty)
{
    Slot &arrived = slot(section);
    if (arrived.generation != generation)
        return false;
    // Failure is tested first because the rows are empty after a failure too, and would otherwise
    // pass for an empty list.
    arrived.state = failed ? LoadState::error : empty ? LoadState::empty
                                                      : LoadState::ready;
    return true;
}

template<typename T>
QCoro::Task<void> PanelFromDJBoardController::load(Section section, int generation, Ask ask, Read<T> read,
                                                   std::optional<QList<T>> PanelFromDJBoardController::*list)
{
    // The controller may be destroyed during the wait. Once the request has been awaited, self is
    // checked before a member is touched.
    QPointer<PanelFromDJBoardController> self(this);
    QList<T> rows;
    bool failed = false;
    try {
        auto asking = ask(m_program);
        const APIResponse<QJsonObject> response = co_await std::move(asking);
        // Reading stays inside the try, so a malformed reply ends as an error just like a failed
        // request.
        rows = read(response);
    } catch (const std::exception &) {
        failed = true;
    }
    if (!self || !accept(section, generation, failed, rows.isEmpty()))
        co_return;
    // A failed reload keeps the rows of the last good one, so a section can be in the error state
    // and still have a list.
    if (!failed)
        this->*list = rows;
    notifyListeners();
}

DetailTextValues PanelFromDJBoardController::baseDetail() const
{
    DetailTextValues values;
    values.pid = m_program.pid;
    values.ch = m_program.ch;
    values.station = m_program.station;
    // Once the home is gone its pointer is null, and the name comes from the program given at
    // construction.
    values.programName = m_home ? m_home->program().pName : m_program.pName;
    return values;
}

DetailTextValues PanelFromDJBoardController::photoDetail(const QList<ModelProgPhoto> &photos, qsizetype at, bool withShortcuts) const
{
    DetailTextValues values = baseDetail();
    // An index outside the list gives the programme's fields alone, without ID, picture or
    // replies.
    if (at < 0 || at >= photos.size())
        return values;
    const ModelProgPhoto &photo = photos.at(at);
    values.title = photo.title;
    values.author = photo.writer;
    values.date = photo.modDate;
    values.body = photo.content;
    values.photo = photo.img;
    values.id = photo.photoID;
    values.showReplies = true;
    if (withShortcuts) {
        // The entries keep the order and length of photos, so the index at means the same photo in
        // both lists.
        QList<BoardEntryRef> entries;
        for (const ModelProgPhoto &each : photos)
            entries.append(BoardEntryRef{each.photoID, each.title});
        const BoardNeighbours around = boardNeighbours(entries, at, DetailTextType::photo);
        values.previous = around.previous;
        values.next = around.next;
    }
    return values;
}

std::optional<DetailTextValues> PanelFromDJBoardController::photoLinkDetail(qint64 photoID) const
{
    // Looks at the rows and not at the section's state, so a photo from an earlier load is still
    // found while a reload runs or after it failed.
    if (!m_photos)
        return std::nullopt;
    for (qsizetype at = 0; at < m_photos->size(); ++at) {
        if (m_photos->at(at).photoID == photoID)
            return photoDetail(*m_photos, at, true);
    }
    return std::nullopt;
}

DetailTextValues PanelFromDJBoardController::noticeDetail(const ModelProgNotice &notice) const
{
    DetailTextValues values = baseDetail();
    values.title = notice.title;
    values.author = notice.writer;
    values.date = notice.regDate;
    values.body = notice.content;
    return values;
}

// Example: "20240305" becomes "2024년 03월 05일 투표 결과", and the seven characters "9991231" are padded
// to "09991231" and read as year 0999. Characters after the eighth are ignored.
QString PanelFromDJBoardController::pollCaption(const QString &eventDate)
{
    const QString date = eventDate.rightJustified(8, QLatin1Char('0'));
    return date.mid(0, 4) + QStringLiteral("년 ") + date.mid(4, 2) + QStringLiteral("월 ") + date.mid(6, 2) + QStringLiteral("일 투표 결과");
}
