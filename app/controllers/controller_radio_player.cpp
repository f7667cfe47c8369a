/*
 * Turns the state of the player, the timetables and the station service into what a player bar
 * shows, and sends the bar's actions to the player. tick() is the centre: it measures the slot or
 * episode being heard, stores the result in m_progressValue and notifies. A drag switches
 * m_canUpdateProgress off and moves the value itself until it ends. Recording is a coroutine that
 * makes sure the controller still exists after a wait before it touches a member.
 */
#include "app/controllers/controller_radio_player.h"

#include "app/controllers/reports.h"
#include "app/managers/channel_time_table.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "app/navigation/one_tap.h"
#include "app/services/media_store.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "platform/platform_services.h"
#include "toolkit/app_context.h"
#include "toolkit/fire_and_forget.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr auto kTag = "RadioPlayerController";
constexpr qint64 kDayMs = 24LL * 3600 * 1000;

// The slot before the first tick: the whole day, no programme.
ProgramTimeInfoRef wholeDaySlot()
{
    // getSubTitle and the recording's name read the slot's programme without a null test, so
    // m_programTimeInfo has to hold a slot from construction on.
    return std::make_shared<const ProgramTimeInfo>(ProgramTimeInfo::Duration(0), std::chrono::hours(24), ModelProgram{});
}

} // namespace

const QString RadioPlayerController::kRecordStartFailedText = QStringLiteral("녹음을 시작하지 못했습니다.");

RadioProgessValue RadioProgessValue::copyWith(qint64 newCurrent, std::optional<qint64> newStart, std::optional<qint64> newEnd) const
{
    // A bound that is not given keeps its present value; a drag relies on this to move only
    // current.
    return RadioProgessValue{newStart.value_or(start), newEnd.value_or(end), newCurrent};
}

QString RadioProgessValue::toString() const
{
    return QStringLiteral("{start: %1, end: %2, current: %3}").arg(start).arg(end).arg(current);
}

RadioPlayerController::RadioProgress RadioPlayerController::radioProgress(const ProgramTimeInfo &slot, qint64 positionTime,
                                                                          const QList<ProgramTimeInfoRef> &daySlots)
{
    const ChannelTimeTable::Span span = ChannelTimeTable::programSpan(slot, positionTime, daySlots);
    const RadioProgessValue measured{span.start, span.end, positionTime};
    // The end is exclusive. With a span of 1000 to 2000, position 1500 is shown as it is, while
    // 2000 or 900 gives start 0, end 2000 and current 2000, a full bar, with the true numbers kept
    // in measured.
    if (measured.current < measured.start || measured.current >= measured.end)
        return RadioProgress{RadioProgessValue{0, measured.end, measured.end}, true, measured};
    return RadioProgress{measured, false, measured};
}

RadioPlayerController::RadioPlayerController(const toolkit::AppContext &context, QObject *parent)
    : RadioPlayerController(context.get<PlayerProvider>(), context.get<ProgramInfoDataManager>(), context.get<StationManager>(),
                            context.get<OnairProgramProvider>(), context.get<MediaStore>(), parent)
{
}

// The services are held as references and must outlive the controller.
RadioPlayerController::RadioPlayerController(PlayerProvider &player, ProgramInfoDataManager &programs, StationManager &stations,
                                             OnairProgramProvider &onair, MediaStore &mediaStore, QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_player(player)
    , m_programs(programs)
    , m_stations(stations)
    , m_onair(onair)
    , m_mediaStore(mediaStore)
    , m_programTimeInfo(wholeDaySlot())
{
    // Until the player ticks (it plays nothing yet), a timer of its own.
    m_progressTimer = platform::scheduler().periodic(
        kTickMs,
        [this] {
            // The timer and the player's signal both test isTickRunning, so whichever runs first
            // after the player starts ticking cancels the timer. The hand-over goes one way:
            // nothing here starts the timer again.
            if (m_player.isTickRunning())
                m_progressTimer.cancel();
            else
                tick();
        },
        this);
    m_playerTicks = connect(&m_player, &toolkit::ChangeNotifier::changed, this, [this] {
        if (!m_player.isTickRunning())
            return;
        m_progressTimer.cancel();
        tick();
    });
}

RadioPlayerController::~RadioPlayerController()
{
    dispose();
}

void RadioPlayerController::dispose()
{
    m_progressTimer.cancel();
    disconnect(m_playerTicks);
}

void RadioPlayerController::tick()
{
    // During a drag the bar belongs to the listener; a tick would pull the handle back to the
    // position being heard.
    if (!m_canUpdateProgress)
        return;
    if (isRadioMode()) {
        const QList<ChannelTimeTable> &tables = m_programs.channelTimeTables();
        const int channel = m_stations.currentChannelIndex();
        QList<ProgramTimeInfoRef> daySlots;
        // A channel without a table keeps the slot of the last tick, which is then measured with
        // no neighbouring slots.
        if (channel >= 0 && channel < tables.size()) {
            m_programTimeInfo = tables.at(channel).getOnairProgramTimeInfo(m_player.widgetTimeIn24H());
            daySlots = tables.at(channel).timeInfos();
        }
        const RadioProgress progress = radioProgress(*m_programTimeInfo, m_player.positionTime(), daySlots);
        // The replaced value has lost its start and position, so the log gives the measured one.
        if (progress.invalid)
            Logger::critical(kTag, QStringLiteral("time info invalid. ") + progress.measured.toString());
        m_progressValue = progress.value;
        m_isTimeInfoInvalid = progress.invalid;
    } else {
        const qint64 duration = m_player.duration().count();
        // The inner max keeps the upper bound from falling below 0, as std::clamp needs ordered
        // bounds. While the duration is 0, a position of 500 shows as 0. m_isTimeInfoInvalid keeps
        // its last radio value here, which does no harm because progressBarControlAllowed tests
        // the mode first.
        m_progressValue = RadioProgessValue{0, duration, std::clamp<qint64>(m_player.position().count(), 0, std::max<qint64>(duration, 0))};
    }
    notifyListeners();
}

bool RadioPlayerController::isLoading() const
{
    const PlayerProcessingState state = playerProcessingState();
    return state == PlayerProcessingState::loading || state == PlayerProcessingState::buffering;
}

bool RadioPlayerController::isRecording() const
{
    const DesktopAudioHandler *handler = m_player.audioHandler();
    return handler && handler->isRecording();
}

bool RadioPlayerController::progressBarControlAllowed() const
{
    // The result reads the other way round from the name: true blocks input. An episode can always
    // be sought, a station without timedMachineAllowed never, and other stations only while the
    // slot is valid.
    if (!isRadioMode())
        return false;
    if (!m_stations.currentStationInfo().timedMachineAllowed)
        return true;
    return m_isTimeInfoInvalid;
}

int RadioPlayerController::channelIndex() const
{
    return m_stations.currentChannelIndex();
}

QColor RadioPlayerController::barColor() const
{
    const int channel = channelIndex();
    // Channels 0 to 2 have colours of their own; podcasts and any other index share colour 3.
    if (!isRadioMode() || channel < 0 || channel > 2)
        return RoziziTheme::channelColor(3);
    return RoziziTheme::channelColor(channel);
}

const ModelProgram &RadioPlayerController::onairProgram() const
{
    return m_onair.onairProgram();
}

void RadioPlayerController::onClickPlayBtn()
{
    if (m_player.isPlaying())
        toolkit::fireAndForget(m_player.pause(), QString::fromLatin1(kTag));
    else
        toolkit::fireAndForget(m_player.play(), QString::fromLatin1(kTag));
}

QCoro::Task<void> RadioPlayerController::onRecordBtnClick()
{
    // Until the recorder is asked to start nothing records: a second press would start a second
    // one. (The second press of a double click never gets here: the application's guard takes
    // it away.)
    std::optional<OneTap> hold = OneTap::take(this);
    if (!hold)
        co_return;
    if (isRecording()) {
        toolkit::fireAndForget(m_player.stopRecord(), QString::fromLatin1(kTag));
        notifyListeners();
        co_return;
    }
    QPointer<RadioPlayerController> self(this);
    auto denied = m_mediaStore.isStorageAccessDenied();
    // The wait comes first in the condition, so self is tested after the coroutine resumes, when
    // the controller may have gone.
    if (co_await std::move(denied) || !self)
        co_return;

    // The programme of the press; the statistic goes out only once the recorder really
    // writes, since it can still fail then (a folder that cannot be written).
    const int channel = channelIndex();
    // Stays 0 in the report when the channel has no table.
    int pid = 0;
    const QList<ChannelTimeTable> &tables = m_programs.channelTimeTables();
    if (channel >= 0 && channel < tables.size())
        pid = tables.at(channel).getOnairProgramTimeInfo(m_player.widgetTimeIn24H())->program.pid;
    // Read before the recorder is awaited, so the report carries the account of the press even if
    // the login changes meanwhile.
    const int userNo = AuthManager::userNo();

    // Fourteen digits, down to the second, keep apart recordings of one programme that start in
    // different seconds.
    const QString name = m_programTimeInfo->program.pName + QLatin1Char('_')
                         + platform::clock().nowLocal().toString(QStringLiteral("yyyyMMddHHmmss"));
    notifyListeners();
    auto started = m_player.startRecord(name);
    // The recorder runs from here on, though it may not write yet: a press now stops it.
    hold->release();
    const int state = co_await std::move(started);
    if (!self)
        co_return;
    // Any other state sends neither the report nor the signal.
    if (state == DesktopAudioHandler::kRecordStarted)
        Reports::recordStart(channel, pid, userNo);
    else if (state == DesktopAudioHandler::kRecordFailed)
        Q_EMIT recordStartFailed();
    notifyListeners();
}

void RadioPlayerController::toggleRadioExpandControl()
{
    m_isRadioExpandControlShown = !m_isRadioExpandControlShown;
    notifyListeners();
}

void RadioPlayerController::showRadioExpandControl()
{
    m_isRadioExpandControlShown = true;
    notifyListeners();
}

void RadioPlayerController::closeRadioExpandControl()
{
    m_isRadioExpandControlShown = false;
    notifyListeners();
}

void RadioPlayerController::onTapDown()
{
    // The flag starts out true, so a drag end counts only after a press has cleared it here or a
    // drag start has done so following a cancel.
    m_ignoreNextDragEnd = false;
}

void RadioPlayerController::onHorizontalDragCancel()
{
    m_dragCancelled = true;
}

void RadioPlayerController::onProgressBarDragStart(qint64)
{
    Logger::warning(kTag, QStringLiteral("슬라이드 드래그 시작"));
    m_canUpdateProgress = false;
    // After a cancelled horizontal gesture the flag is cleared here as well, so that the end of
    // this drag is acted on.
    if (m_dragCancelled) {
        Logger::warning(kTag, QStringLiteral("제스쳐 드래그 이벤트 종료"));
        m_ignoreNextDragEnd = false;
    }
}

void RadioPlayerController::onProgressBarDrag(qint64 value)
{
    // Never beyond what has been broadcast.
    const qint64 upper = std::min(m_progressValue.end, AppManager::currentDate().toMSecsSinceEpoch());
    // With a programme from 13:00 to 14:00 and the time now 13:20, a drag to 13:45 stops at 13:20.
    // An episode's end is its duration, far smaller than the time since the epoch, so there the
    // duration is the limit. The max with start keeps the bounds in order when now lies before the
    // start.
    m_progressValue = m_progressValue.copyWith(std::clamp(value, m_progressValue.start, std::max(upper, m_progressValue.start)));
    notifyListeners();
}

void RadioPlayerController::onProgressBarDragEnd(qint64 value)
{
    Logger::warning(kTag, QStringLiteral("슬라이드 드래그 이벤트 종료"));
    m_canUpdateProgress = true;
    // One press allows one seek. The first end acts and sets the flag; a second end without a new
    // press is swallowed and clears it again. Updates resume in either case, since
    // m_canUpdateProgress is set before this test.
    if (m_ignoreNextDragEnd) {
        m_ignoreNextDragEnd = false;
        return;
    }
    m_ignoreNextDragEnd = true;
    m_dragCancelled = false;
    // The value handed over decides, not the clamped one on the bar, and a value equal to the end
    // already means live.
    if (value >= m_progressValue.end)
        toLive();
    else
        seekTo(value);
}

void RadioPlayerController::onProgressBarDragAbandoned()
{
    Logger::warning(kTag, QStringLiteral("슬라이드 드래그 이벤트 종료"));
    m_canUpdateProgress = true;
    // Set so that an end still arriving for this drag is swallowed and does not seek.
    m_ignoreNextDragEnd = true;
    m_dragCancelled = false;
}

void RadioPlayerController::seekTo(qint64 value)
{
    // The bar's start goes along with the target: the programme's start in radio mode, 0 for an
    // episode or an invalid slot.
    toolkit::fireAndForget(m_player.seekTo(value, m_progressValue.start), QString::fromLatin1(kTag));
}

void RadioPlayerController::toLive()
{
    toolkit::fireAndForget(m_player.toLive(), QString::fromLatin1(kTag));
}

QString RadioPlayerController::getTitle(const QString &name) const
{
    if (isRadioMode())
        return name;
    const QString title = m_player.currentTitle();
    return title.isEmpty() ? QStringLiteral("팟캐스트 다시듣기") : title;
}

QString RadioPlayerController::getSubTitle(const QString &name) const
{
    if (!isRadioMode()) {
        const QString subTitle = m_player.currentSubTitle();
        return subTitle.isEmpty() ? QStringLiteral(" ") : subTitle;
    }
    const std::optional<ModelSong> &song = m_programs.onairSong();
    // The song title is shown only when urbanLocal is not 1 and the title is not empty; otherwise
    // the sentence below names the programme.
    if (m_programTimeInfo->program.urbanLocal != 1 && song && !song->title.isEmpty())
        return song->title;
    return QStringLiteral("여러분께서는 지금 ") + name + getPostposition(name) + QStringLiteral(" 듣고 계십니다.");
}

QString RadioPlayerController::getPostposition(const QString &name)
{
    static const QRegularExpression parenthesised(QStringLiteral("\\([^)]*\\)"));
    static const QRegularExpression latinEnd(QStringLiteral("[a-zA-Z]\\z"));
    static const QRegularExpression hangulEnd(QStringLiteral("[가-힣]\\z"));
    // Brackets go first so that the ending before them decides: "라디오(FM)" is judged by "오". A name
    // ending in a Latin letter always takes "를".
    const QString rest = QString(name).remove(parenthesised).trimmed();
    if (latinEnd.match(rest).hasMatch())
        return QStringLiteral("를");
    if (hangulEnd.match(rest).hasMatch()) {
        // Precomposed Hangul syllables start at U+AC00 in runs of 28, one for each final
        // consonant, with 0 for none. "오" is 6692 places in, remainder 0, so "를"; "방" is 4137 in,
        // remainder 21, so "을".
        const int finalConsonant = (rest.back().unicode() - 0xAC00) % 28;
        return finalConsonant != 0 ? QStringLiteral("을") : QStringLiteral("를");
    }
    // Digits, punctuation and an empty name end here, with both forms written out.
    return QStringLiteral("을(를)");
}

qint64 RadioPlayerController::labelOffsetMs() const
{
    // Radio values are instants since the epoch and need the clock's offset to read as time of
    // day; episode values are already elapsed time.
    return isRadioMode() ? AppManager::currentDate().offsetFromUtc() * 1000LL : 0;
}

QString RadioPlayerController::radioProgessValueToDurationWithOffset(qint64 ms, qint64 offsetMs)
{
    // The second remainder brings negative sums into the day: -1 becomes 86,399,999, shown as
    // 23:59:59. A slot that ends at midnight reads 00:00:00: 54,000,000 plus an offset of
    // 32,400,000 is exactly one day, remainder 0.
    const qint64 inDay = ((ms + offsetMs) % kDayMs + kDayMs) % kDayMs;
    return PlayerProvider::toStr(std::chrono::milliseconds(inDay));
}

QString RadioPlayerController::getStartTimeLabelText(const RadioProgessValue &value) const
{
    return radioProgessValueToDurationWithOffset(value.start, labelOffsetMs());
}

QString RadioPlayerController::getEndTimeLabelText(const RadioProgessValue &value) const
{
    return radioProgessValueToDurationWithOffset(value.end, labelOffsetMs());
}

QString RadioPlayerController::getCurrentPositionLabelText(const RadioProgessValue &value) const
{
    // No offset is added, so this matches getSliderLabelText in podcast mode, while in radio mode
    // the two differ by the clock's offset.
    return radioProgessValueToDurationWithOffset(value.current, 0);
}

QString RadioPlayerController::getSliderLabelText(const RadioProgessValue &value) const
{
    return radioProgessValueToDurationWithOffset(value.current, labelOffsetMs());
}
