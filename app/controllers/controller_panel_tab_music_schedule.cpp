#include "app/controllers/controller_panel_tab_music_schedule.h"

#include "app/apis/api_get_info_song_list.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/utils/logger.h"
#include "toolkit/fire_and_forget.h"

#include <QLocale>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "PanelTabMusicScheduleController";

} // namespace

PanelTabMusicScheduleController::PanelTabMusicScheduleController(int pid, QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_pid(pid)
    , m_currentDate(AppManager::currentDate())
{
    update();
}

QString PanelTabMusicScheduleController::fetchDate() const
{
    return m_currentDate.toString(u"yyyy-MM-dd"_s);
}

LoadState PanelTabMusicScheduleController::state() const
{
    if (m_loading)
        return LoadState::loading;
    if (m_failed)
        return LoadState::error;
    return m_songs && !m_songs->isEmpty() ? LoadState::ready : LoadState::empty;
}

void PanelTabMusicScheduleController::update(std::optional<QDateTime> fetchDate)
{
    if (fetchDate)
        m_currentDate = *fetchDate;
    m_loading = true;
    notifyListeners();
    toolkit::fireAndForget(getSongList(this->fetchDate(), ++m_generation), QString::fromLatin1(kTag));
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

QCoro::Task<void> PanelTabMusicScheduleController::getSongList(QString day, quint64 generation)
{
    QPointer<PanelTabMusicScheduleController> self(this);
    const int pid = m_pid;
    std::optional<APIGetInfoSongList::Models> models;
    try {
        APIGetInfoSongList api;
        APIGetInfoSongList::Models got = co_await api.getModels(day, pid, AuthManager::userNo());
        models = std::move(got);
    } catch (const std::exception &e) {
        Logger::warning(kTag, u"songs of %1 not read: "_s.arg(day) + QString::fromUtf8(e.what()));
    }
    // Gone, or another day (or the same day again) asked since: this answer is not shown.
    if (!self || generation != m_generation)
        co_return;
    // A failed request has no result record; it shows the error with its retry rather
    // than a day without songs.
    m_failed = !models || !models->first;
    Songs songs;
    if (!m_failed) {
        for (const ModelSong &song : models->second)
            songs.append(std::make_shared<ModelSong>(song));
    }
    m_songs = songs;
    m_songsDate = day;
    m_loading = false;
    notifyListeners();
}
