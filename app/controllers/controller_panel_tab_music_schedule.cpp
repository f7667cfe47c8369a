#include "app/controllers/controller_panel_tab_music_schedule.h"

#include "app/apis/api_get_info_song_list.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "toolkit/fire_and_forget.h"

#include <QLocale>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "PanelTabMusicScheduleController";

// The day's songs; none when the request failed or its answer has no result record (that
// shows the error with its retry rather than a day without songs).
QCoro::Task<std::optional<PanelTabMusicScheduleController::Songs>> songsOf(QString day, int pid)
{
    APIGetInfoSongList api;
    const APIGetInfoSongList::Models models = co_await api.getModels(day, pid, AuthManager::userNo());
    if (!models.first)
        co_return std::nullopt;
    PanelTabMusicScheduleController::Songs songs;
    for (const ModelSong &song : models.second)
        songs.append(std::make_shared<ModelSong>(song));
    co_return songs;
}

} // namespace

PanelTabMusicScheduleController::PanelTabMusicScheduleController(int pid, QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_pid(pid)
    , m_currentDate(AppManager::currentDate())
    , m_songs(kTag, u"the day's songs"_s, [this] { return songsOf(m_askedDate, m_pid); })
{
    // Only the latest load's answer is kept: it is of the day that load asked for.
    connect(&m_songs, &toolkit::ChangeNotifier::changed, this, [this] { m_songsDate = m_askedDate; });
    update();
}

QString PanelTabMusicScheduleController::fetchDate() const
{
    return m_currentDate.toString(u"yyyy-MM-dd"_s);
}

LoadState PanelTabMusicScheduleController::state() const
{
    if (m_songs.isLoading())
        return LoadState::loading;
    if (m_songs.hasFailed())
        return LoadState::error;
    return m_songs.items().isEmpty() ? LoadState::empty : LoadState::ready;
}

void PanelTabMusicScheduleController::update(std::optional<QDateTime> fetchDate)
{
    if (fetchDate)
        m_currentDate = *fetchDate;
    m_askedDate = this->fetchDate();
    toolkit::fireAndForget(load(), QString::fromLatin1(kTag));
}

void PanelTabMusicScheduleController::previousDay()
{
    update(m_currentDate.addMSecs(-kDayMs));
}

bool PanelTabMusicScheduleController::canGoForward() const
{
    // Instants, not calendar days: today is reached but never passed.
    return m_currentDate < AppManager::currentDate().addMSecs(-kDayMs);
}

void PanelTabMusicScheduleController::nextDay()
{
    if (canGoForward())
        update(m_currentDate.addMSecs(kDayMs));
}

QString PanelTabMusicScheduleController::dayText(const QDate &date)
{
    const QString weekday = QLocale(QLocale::Korean, QLocale::SouthKorea).toString(date, u"ddd"_s);
    return u"%1월 %2일 (%3)"_s.arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.day(), 2, 10, QLatin1Char('0')).arg(weekday);
}

QCoro::Task<void> PanelTabMusicScheduleController::load()
{
    QPointer<PanelTabMusicScheduleController> self(this);
    // The fetch reads the day as the load starts.
    auto loading = m_songs.load();
    notifyListeners();
    co_await std::move(loading);
    if (self)
        notifyListeners();
}
