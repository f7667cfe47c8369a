#pragma once

#include "app/controllers/controller_program_home_panel_base.h"
#include "app/controllers/load_state.h"
#include "app/controllers/panel_detail_text_controller.h"
#include "app/models/api_response.h"
#include "app/models/model_poll.h"
#include "app/models/model_prog_notice.h"
#include "app/models/model_prog_photo.h"
#include "app/models/model_program.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <optional>

// The logic of a programme's "From DJ" board: its photos, poll results and notices, three
// lists asked for at once, each loading, failing and arriving on its own. A list is whole:
// no paging. A reload drops the answers of every older request of that list.
class PanelFromDJBoardController : public ProgramHomePanelBaseContoller
{
    Q_OBJECT
public:
    enum class Section {
        photo,
        poll,
        notice
    };
    static constexpr int kScrollStep = 80;
    static constexpr int kRowCount = 3;

    PanelFromDJBoardController(const toolkit::AppContext &context, RouteProgramHomeController *home, ModelProgram program,
                               int tabIndex, QObject *parent = nullptr);

    const toolkit::AppContext &appContext() const { return m_context; }
    RouteProgramHomeController *home() const { return m_home; }
    const ModelProgram &program() const { return m_program; }

    const std::optional<QList<ModelProgPhoto>> &photoList() const { return m_photos; }
    const std::optional<QList<ModelPoll>> &pollList() const { return m_polls; }
    const std::optional<QList<ModelProgNotice>> &noticeList() const { return m_notices; }
    bool isPhotoLoading() const { return isLoading(Section::photo); }
    bool isPollLoading() const { return isLoading(Section::poll); }
    bool isNoticeLoading() const { return isLoading(Section::notice); }
    bool photoListIsEmpty() const { return !m_photos || m_photos->isEmpty(); }
    bool pollListIsEmpty() const { return !m_polls || m_polls->isEmpty(); }
    bool noticeListIsEmpty() const { return !m_notices || m_notices->isEmpty(); }
    bool isLoading(Section section) const { return state(section) == LoadState::loading; }
    // Loading, ready, empty, or error: the request failed or its list could not be read.
    LoadState state(Section section) const;

    // All three lists again: each section loads until its own answer arrives.
    void update();
    // The one list again.
    void reload(Section section);

    // The detail of photo at in photos (its neighbours there when withShortcuts).
    DetailTextValues photoDetail(const QList<ModelProgPhoto> &photos, qsizetype at, bool withShortcuts) const;
    // The detail of the loaded photo photoID with its neighbours in the whole list; nothing
    // while it is not loaded.
    std::optional<DetailTextValues> photoLinkDetail(qint64 photoID) const;
    DetailTextValues noticeDetail(const ModelProgNotice &notice) const;

    // A poll's caption: its date padded on the left with "0" to eight characters, read as
    // "yyyy년 MM월 dd일 투표 결과".
    static QString pollCaption(const QString &eventDate);

private:
    struct Slot
    {
        LoadState state = LoadState::loading;
        int generation = 0;
    };
    Slot &slot(Section section);
    const Slot &slot(Section section) const;
    using Ask = QCoro::Task<APIResponse<QJsonObject>> (*)(ModelProgram program);
    template<typename T>
    using Read = QList<T> (*)(const APIResponse<QJsonObject> &response);
    // Asks for one list and keeps it in list, unless a newer request of it was started.
    template<typename T>
    QCoro::Task<void> load(Section section, int generation, Ask ask, Read<T> read, std::optional<QList<T>> PanelFromDJBoardController::*list);
    // An answer for the current request of section arrived (rows or failure).
    bool accept(Section section, int generation, bool failed, bool empty);
    DetailTextValues baseDetail() const;

    toolkit::AppContext m_context;
    QPointer<RouteProgramHomeController> m_home;
    ModelProgram m_program;
    std::optional<QList<ModelProgPhoto>> m_photos;
    std::optional<QList<ModelPoll>> m_polls;
    std::optional<QList<ModelProgNotice>> m_notices;
    Slot m_photoSlot;
    Slot m_pollSlot;
    Slot m_noticeSlot;
};
