/*
 * Plays one source at a time, the radio (live or behind live) or a podcast episode, through the
 * audio handler made in init(). setSrc() replaces the source and starts a periodic tick, which
 * recomputes the moment being heard and notifies the listeners. For the radio the central state is
 * m_secTimedMachine, the distance behind live in ms; m_positionTime is the clock minus it. Seeks
 * store the newest offset, and one running applyNewestOffset() loop brings the stream up to it.
 * The coroutines can outlive a source or the provider itself, hence the tests of self and
 * m_sourceNumber after waits.
 */
#include "app/managers/manager_player_provider.h"

#include "app/apis/api_app_action_user_time_machine.h"
#include "app/apis/api_report.h"
#include "app/desktop/desktop_file_manager.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/manager_station.h"
#include "app/navigation/player_dialog_presenter.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace {

constexpr auto kTag = "PlayerProvider";
constexpr qint64 kMsPerMinute = 60000;
constexpr qint64 kMaxScaledOffset = 30;
constexpr qint64 kDayMs = 24LL * 3600 * 1000;

// A prefix test, so "https" matches too. Only such addresses go through the connection checks and
// are paused by checkStop().
bool looksLikeHttp(const QString &url)
{
    return url.startsWith(QLatin1String("http"));
}

} // namespace

// Appended to the live address to get the time-shift stream; its presence in the handler's address
// tells the two apart.
const QString PlayerProvider::kTimeShiftSuffix = QStringLiteral("?DVR");
const QString PlayerProvider::kStopRecordingQuestion = QStringLiteral("현재 방송 녹음이 진행 중입니다. 녹음을 중단하시겠습니까?");
// onError() appends the reason. init() builds the same string again to close the dialog, so both
// must be composed alike.
const QString PlayerProvider::kPlaybackFailureText = QStringLiteral("재생에 실패하였습니다.\n앱을 종료한 후 재시작해주시기 바랍니다.\n사유:");
const QString PlayerProvider::kStreamLostReason = QStringLiteral("라이브 방송에 연결할 수 없습니다");
const QString PlayerProvider::kRecordingNotWritableText =
    QStringLiteral("저장 공간이 부족하거나 녹음 파일을 저장할 수 없어 녹음이 중단되었습니다.");
const QString PlayerProvider::kRecordingStoppedText = QStringLiteral("방송을 받을 수 없어 녹음이 중단되었습니다.");
const QString PlayerProvider::kRecordingKeptText = QStringLiteral("\n중단되기 전까지 녹음된 내용은 저장되었습니다.");
const QString PlayerProvider::kRecordingTooShortText = QStringLiteral("녹음된 내용이 1초보다 짧아 저장하지 않았습니다.");
const QString PlayerProvider::kRecordingShortText = QStringLiteral("방송이 고르게 들어오지 않아 녹음한 %1초 중 %2초만 저장되었습니다.");
const QString PlayerProvider::kTimeShiftWindowLeftText =
    QStringLiteral("방송 연결이 끊긴 동안 듣던 부분을 더 이상 들을 수 없게 되어, 들을 수 있는 가장 이른 부분부터 재생합니다.");

QString toString(PlayerMode mode)
{
    switch (mode) {
    case PlayerMode::radioStreaming: return QStringLiteral("PlayerMode.radioStreaming");
    case PlayerMode::podcastPlayer: return QStringLiteral("PlayerMode.podcastPlayer");
    }
    return {};
}

// Begins at the live offset, with a logging presenter and a reader returning 0, so both can be
// used before their setters are called.
PlayerProvider::PlayerProvider(StationManager &stationManager, ConnectivityManager &connectivity, DesktopFileManager &files,
                               QObject *parent)
    : ChangeNotifier(parent)
    , m_stationManager(stationManager)
    , m_connectivity(connectivity)
    , m_files(files)
    , m_dialogs(std::make_shared<LoggingPlayerDialogPresenter>())
    , m_onairProgramId([] { return 0; })
    , m_positionTime(now() - kLiveOffsetMs)
{
}

PlayerProvider::~PlayerProvider() = default;

void PlayerProvider::setDialogPresenter(std::shared_ptr<PlayerDialogPresenter> presenter)
{
    m_dialogs = presenter ? std::move(presenter) : std::make_shared<LoggingPlayerDialogPresenter>();
}

// An empty reader gives way to one returning 0, as applyNewestOffset() calls it without a test.
void PlayerProvider::setOnairProgramIdReader(OnairProgramIdReader reader)
{
    m_onairProgramId = reader ? std::move(reader) : OnairProgramIdReader([] { return 0; });
}

qint64 PlayerProvider::now()
{
    return AppManager::currentDate().toMSecsSinceEpoch();
}

QString PlayerProvider::withoutTimeShift(QString url)
{
    return url.remove(kTimeShiftSuffix);
}

// Handed to the audio handler by init(). Only the offset changes here; m_positionTime follows at
// the next tick.
void PlayerProvider::onPauseHook()
{
    // A paused time-shift resumes at live.
    if (m_mode == PlayerMode::radioStreaming && m_secTimedMachine >= kTimeShiftFromMs)
        m_secTimedMachine = kLiveOffsetMs;
}

// Asks for a seek back to the old distance behind live, which only a time-shift source needs. The
// place is worked out when the handler asks for it, so an offset or a window that changed
// meanwhile counts.
void PlayerProvider::onLiveSourceReopened()
{
    if (m_mode != PlayerMode::radioStreaming || m_secTimedMachine < kTimeShiftFromMs || !m_audioHandler->url().contains(kTimeShiftSuffix))
        return;
    QPointer<PlayerProvider> self(this);
    DesktopAudioHandler::SeekTarget target = [self] {
        return self ? self->reopenedTimeShiftPosition() : std::nullopt;
    };
    toolkit::fireAndForget(m_audioHandler->seekWhenSeekable(std::move(target)), QString::fromLatin1(kTag));
}

// Gives the place in the reopened stream for the offset held before, or nothing when there is no
// seek to make. An offset beyond the window is cut to it: 40 min behind live in a 30 min window
// becomes 30 min, m_positionTime moves along, and the listener is told.
std::optional<std::chrono::milliseconds> PlayerProvider::reopenedTimeShiftPosition()
{
    // The listener may have gone back to live, or to another source, since the reopening.
    if (!m_audioHandler || m_mode != PlayerMode::radioStreaming || m_secTimedMachine < kTimeShiftFromMs
        || !m_audioHandler->url().contains(kTimeShiftSuffix))
        return std::nullopt;
    const qint64 window = m_audioHandler->duration().count();
    if (window < kLiveOffsetMs)
        return std::nullopt;
    if (m_secTimedMachine > window) {
        Logger::warning(kTag, QStringLiteral("the moment heard left the time-shift window meanwhile (%1 ms behind live, the window %2 ms); "
                                             "playing from its oldest moment")
                                  .arg(m_secTimedMachine)
                                  .arg(window));
        m_secTimedMachine = window;
        m_positionTime = now() - window;
        m_dialogs->showOnebuttonDialog(kTimeShiftWindowLeftText);
        notifyFromEvent();
    } else {
        Logger::info(kTag, QStringLiteral("the time-shift stream goes on %1 ms behind live, as before it stopped").arg(m_secTimedMachine));
    }
    return std::chrono::milliseconds(timeShiftPosition(window, m_secTimedMachine));
}

// Turns a distance behind live into ms from the window's oldest moment. In a window of 3600000 an
// offset of 600000 gives 3000000 before the correction. An offset 150000 beyond kLiveOffsetMs
// holds two whole minutes and adds 2000; from 30 minutes on the addition stays 30000.
qint64 PlayerProvider::timeShiftPosition(qint64 window, qint64 offset)
{
    // One second later per whole minute beyond the live offset, at most kMaxScaledOffset.
    const qint64 scaledOffset = std::clamp<qint64>((offset - kLiveOffsetMs) / kMsPerMinute, 0, kMaxScaledOffset);
    return window - offset + 1000 * scaledOffset;
}

// Makes the handler, connects its signals and only then loads the current station, so that a
// failure of this first source is reported too. setSrc() gives up without a handler, so the order
// matters.
QCoro::Task<void> PlayerProvider::init()
{
    m_audioHandler = std::make_unique<DesktopAudioHandler>([this] { onPauseHook(); }, platform::mediaEngine(), m_connectivity, m_files);
    // Both change what the listeners show (the play button, the record dot) at once.
    // The engine's own words (logged by the handler) are not for the listener.
    connect(m_audioHandler.get(), &DesktopAudioHandler::liveSourceFailed, this, [this] {
        onError(kStreamLostReason);
        notifyFromEvent();
    });
    connect(m_audioHandler.get(), &DesktopAudioHandler::liveSourceReopened, this, &PlayerProvider::onLiveSourceReopened);
    // The handler goes on trying; once the radio is back, its failure dialog is moot.
    connect(m_audioHandler.get(), &DesktopAudioHandler::liveSourceRecovered, this, [this] {
        // The dialog is found by its text, which must equal what onError() showed for the lost
        // stream.
        const bool closed = m_dialogs->closeOnebuttonDialog(kPlaybackFailureText + kStreamLostReason);
        Logger::info(kTag, closed ? QStringLiteral("the radio plays again; the failure dialog is closed")
                                  : QStringLiteral("the radio plays again"));
        notifyFromEvent();
    });
    // A recording that stops by itself is told, or the listener would go on believing it records.
    connect(m_audioHandler.get(), &DesktopAudioHandler::recordingEnded, this,
            [this](const QString &, bool fileNotWritable, bool fileKept) {
                notifyFromEvent();
                m_dialogs->showOnebuttonDialog((fileNotWritable ? kRecordingNotWritableText : kRecordingStoppedText)
                                               + (fileKept ? kRecordingKeptText : QString()));
            });
    // Nothing was saved though the listener recorded: a silent removal would leave them
    // looking for a file.
    connect(m_audioHandler.get(), &DesktopAudioHandler::recordingTooShort, this,
            [this] { m_dialogs->showOnebuttonDialog(kRecordingTooShortText); });
    // A file shorter than the time recorded is no recording of all of it: the listener
    // would find the gap only when playing it.
    connect(m_audioHandler.get(), &DesktopAudioHandler::recordingShort, this, [this](int heldSeconds, int recordedSeconds) {
        // The signal gives the held seconds first, the text names the recorded ones first, so the
        // arguments are swapped.
        m_dialogs->showOnebuttonDialog(kRecordingShortText.arg(recordedSeconds).arg(heldSeconds));
    });
    m_handlerInitialized = true;
    co_await onStationChange();
}

// An empty address is passed on all the same: setSrc() shows the failure to the listener.
QCoro::Task<void> PlayerProvider::onStationChange()
{
    const QString url = m_stationManager.currentStationInfo().streamingUrl;
    if (url.isEmpty())
        Logger::critical(kTag, QStringLiteral("scrUrl is empty"));
    co_await setSrc(url);
}

// Replaces the source in a fixed order: end the old seek, wait for connectivity, prepare, check
// the network, seek, play, start the tick. The arguments are values because a reference could
// dangle once the coroutine is suspended. An empty address only ends the seek and shows a dialog;
// the handler keeps what it had.
QCoro::Task<void> PlayerProvider::setSrc(QString url, std::optional<int> initPosition, PlayerMode mode, OnEnd onEnd,
                                         std::optional<PlayingContentInfo> playingContentInfo)
{
    // With the flag cleared, the next time-shift opens its own stream and is reported anew.
    m_isTimeMachine = false;
    // A seek of the old source stops where it is.
    ++m_sourceNumber;
    // Zero lets seekTo() start a loop for the new source at once. An old loop still suspended
    // finds a number other than its own and ends.
    m_runningSeek = 0;
    m_podcastTarget.reset();
    Logger::debug(kTag, QStringLiteral("set source start.. handler init? ") + boolText(m_handlerInitialized));
    if (url.isEmpty()) {
        Logger::warning(kTag, QStringLiteral("url is empty"));
        onError(QStringLiteral("url empty"));
        co_return;
    }
    QPointer<PlayerProvider> self(this);
    co_await m_connectivity.initCompleter();
    if (!self)
        co_return;
    if (!m_audioHandler) {
        Logger::debug(kTag, QStringLiteral("check trying setSrc w/o player Initialized!"));
        co_return;
    }

    // C++ allows no co_await inside a catch block, so the text is carried out and stop() is
    // awaited below.
    std::optional<QString> failure;
    try {
        // Otherwise tick() could put the old episode's callback back for the new source.
        m_savedOnEnd = {};
        m_secTimedMachine = kLiveOffsetMs;
        // The previous episode stores its position and reports its end.
        if (OnEnd previous = std::exchange(m_onEnd, {}))
            previous();
        // The exchange above has emptied m_onEnd, so the previous callback cannot run twice, even
        // if it sets a source itself.
        m_onEnd = std::move(onEnd);
        m_mode = mode;
        Logger::debug(kTag, QStringLiteral("setSrc / mode : ") + toString(mode));

        co_await m_audioHandler->prepareAudioContent(url, mode == PlayerMode::radioStreaming, playingContentInfo);
        if (!self || !m_audioHandler)
            co_return;

        if (looksLikeHttp(url)) {
            const QString connection = co_await m_connectivity.isConnectionSuccess();
            if (!self)
                co_return;
            if (connection != QLatin1String("SUC")) {
                // The network did not answer: the source stays paused, and the listener is
                // told why, as nothing starts it again by itself.
                co_await checkStop();
                if (self)
                    m_connectivity.showStopperDialog(ConnectivityManager::kDisconnectedStopperMessage);
                co_return;
            }
            if (!m_connectivity.communicationAllowed()) {
                co_await checkStop(); // the restriction shows its own notice
                co_return;
            }
        }
        // In seconds, unlike the ms of seekTo(). The seek comes before play(), so that playback
        // begins at this place.
        if (initPosition) {
            co_await m_audioHandler->seek(std::chrono::seconds(*initPosition));
            if (!self || !m_audioHandler)
                co_return;
        }
        toolkit::fireAndForget(m_audioHandler->play(), QString::fromLatin1(kTag));
        // A return to live still armed belongs to the old source.
        resetToLiveTask();
        // The tick keeps the mode of the source it was started for, whatever m_mode becomes later.
        m_progressTimer = platform::scheduler().periodic(
            kTickMs, [this, mode] { tick(mode); }, this);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure && self) {
        Logger::error(kTag, QStringLiteral("player_provider Exception : ") + *failure);
        // The listener gets a general reason; the exception's own text goes to the log only.
        onError(QStringLiteral("play error"));
        if (m_audioHandler)
            co_await m_audioHandler->stop();
    }
}

// Handles the end of an episode first, then moves m_positionTime, then notifies, so listeners read
// the new moment and not that of the last tick.
void PlayerProvider::tick(PlayerMode modeOfSource)
{
    if (modeOfSource == PlayerMode::podcastPlayer && m_audioHandler
        && m_audioHandler->processingState() == PlayerProcessingState::completed) {
        // Once per end: the callback waits in savedOnEnd until the episode plays again. It
        // runs from a copy of its own, as it may set a new source, which replaces both.
        if (m_onEnd) {
            const OnEnd fired = std::exchange(m_onEnd, {});
            m_savedOnEnd = fired;
            fired();
        }
    } else if (!m_onEnd) {
        // Reached while the episode is not at its end, or when its callback has fired. Only the
        // first case has to restore something; in the second the callback is put back when it is
        // next seen playing.
        m_onEnd = m_savedOnEnd;
    }
    // Taken from the clock and not from the engine, so with a constant offset it goes on in a
    // pause too.
    m_positionTime = now() - m_secTimedMachine;
    forgetPodcastTargetWhenReached();
    if (const std::optional<QString> failure = notifyCatching()) {
        Logger::error(kTag, QStringLiteral("a listener failed; the tick stops: ") + *failure);
        // Without this the same failure could come back every kTickMs. The ticks begin again with
        // the next setSrc().
        m_progressTimer.cancel();
    }
}

// Returns the text of a listener's exception, so that each caller decides: tick() stops itself,
// notifyFromEvent() only logs. Exceptions not derived from std::exception pass through.
std::optional<QString> PlayerProvider::notifyCatching()
{
    try {
        notifyListeners();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// For notifications sent from the handler's signals: Qt does not support exceptions that leave a
// slot.
void PlayerProvider::notifyFromEvent()
{
    if (const std::optional<QString> failure = notifyCatching())
        Logger::error(kTag, QStringLiteral("a listener failed: ") + *failure);
}

// Without a handler, init() loads the station and starts it, so nothing more is done here. A
// network source without a permitted connection is paused instead. The radio goes back to live, an
// episode goes on from where it stands.
QCoro::Task<void> PlayerProvider::play()
{
    Logger::debug(kTag, QStringLiteral("PlayerProvider play start!"));
    if (!m_audioHandler) {
        Logger::debug(kTag, QStringLiteral("check PlayerProvider play : init first!"));
        co_await init();
        co_return;
    }
    if (looksLikeHttp(m_audioHandler->url())
        && (m_connectivity.connectivityResult() == platform::ConnectivityKind::none || !m_connectivity.communicationAllowed())) {
        co_await checkStop();
        co_return;
    }
    if (m_mode == PlayerMode::radioStreaming)
        co_await toLive();
    else
        toolkit::fireAndForget(m_audioHandler->play(), QString::fromLatin1(kTag));
}

// The question may stay open for long, so the provider and the handler are both tested again after
// it.
QCoro::Task<void> PlayerProvider::pause()
{
    QPointer<PlayerProvider> self(this);
    const bool agreed = co_await showCheckStopRecordingDialog();
    if (self && agreed && m_audioHandler)
        co_await m_audioHandler->pause();
}

// True when nothing is being recorded or the first button (index 0) was chosen. A dialog closed
// without an answer gives an empty optional, which is not equal to 0 and so counts as a refusal.
// The recording itself is not stopped here.
QCoro::Task<bool> PlayerProvider::showCheckStopRecordingDialog()
{
    if (!m_audioHandler || !m_audioHandler->isRecording())
        co_return true;
    // This copy keeps the presenter alive until the answer, even if setDialogPresenter() replaces
    // it meanwhile.
    std::shared_ptr<PlayerDialogPresenter> dialogs = m_dialogs;
    const std::optional<int> answer =
        co_await dialogs->showTwobuttonDialog(kStopRecordingQuestion, QStringLiteral("예"), QStringLiteral("아니오"), true);
    co_return answer == 0;
}

QCoro::Task<void> PlayerProvider::toLive()
{
    resetToLiveTask();
    if (!m_audioHandler)
        co_return;
    // Pausing returns a time-shift offset to live; playing reopens a live source at its
    // live point. A "?DVR" address keeps its form.
    toolkit::fireAndForget(
        [](QPointer<DesktopAudioHandler> handler) -> QCoro::Task<void> {
            // The handler is a parameter and not a capture: the lambda object is gone after the
            // first suspension, while parameters live on in the coroutine.
            co_await handler->pause();
            if (handler)
                co_await handler->play();
        }(m_audioHandler.get()),
        QString::fromLatin1(kTag));
}

// Pauses a network source; other sources play on. Further calls do nothing until the guard timer
// clears the flag, however soon the pause is done.
QCoro::Task<void> PlayerProvider::checkStop()
{
    if (m_isCheckingStop)
        co_return;
    m_isCheckingStop = true;
    Logger::debug(kTag, QStringLiteral("f: checkStop"));
    // Started before the wait, so the flag is cleared even when pausing takes long or fails.
    m_checkStopGuard = platform::scheduler().singleShot(
        kCheckStopGuardMs, [this] { m_isCheckingStop = false; }, this);
    if (m_audioHandler && looksLikeHttp(m_audioHandler->url()))
        co_await m_audioHandler->pause();
}

// Times are ms since the epoch for the radio and ms from the start for an episode. An episode is
// sought directly. For the radio the target becomes a distance behind live, which is stored and
// left to applyNewestOffset(). Nothing changes if the listener refuses to stop a recording.
QCoro::Task<void> PlayerProvider::seekTo(qint64 targetTime, std::optional<qint64> limitTime)
{
    QPointer<PlayerProvider> self(this);
    const bool agreed = co_await showCheckStopRecordingDialog();
    if (!self || !agreed || !m_audioHandler)
        co_return;
    QPointer<DesktopAudioHandler> handler(m_audioHandler.get());
    const qint64 window = m_audioHandler->duration().count();
    // Read once, so that the offset, the limit and m_positionTime refer to the same instant.
    const qint64 nowMs = now();

    if (m_mode == PlayerMode::podcastPlayer) {
        const qint64 base = podcastStepBase();
        qint64 target = targetTime;
        if (limitTime && base < *limitTime && target >= base)
            target = *limitTime;
        // An episode shorter than the margin, or of length 0, leaves no room to seek. It would
        // also give the clamp below an upper bound under 0, which std::clamp does not allow.
        if (window < kPodcastEndMarginMs)
            co_return;
        target = std::clamp<qint64>(target, 0, window - kPodcastEndMarginMs);
        // The next step goes on from here, also before the engine has got there.
        m_podcastTarget = target;
        co_await m_audioHandler->seek(std::chrono::milliseconds(target));
        if (self)
            forgetPodcastTargetWhenReached();
        co_return;
    }

    // A shorter window would put the clamp's upper bound below its lower one.
    if (window < kLiveOffsetMs) {
        Logger::warning(kTag, QStringLiteral("no time-shift window to seek in: %1 ms").arg(window));
        co_return;
    }
    // In a window of 1800000, a target 10 min ago gives 600000 and one 3 h ago gives 1800000. A
    // target in the future gives a negative distance and so kLiveOffsetMs.
    qint64 offset = std::clamp<qint64>(nowMs - targetTime, kLiveOffsetMs, window);
    if (limitTime && offset > nowMs - *limitTime) {
        Logger::warning(kTag, QStringLiteral("seek limited to the limit time: %1 -> %2").arg(offset).arg(nowMs - *limitTime));
        // The limit is the earliest moment allowed: with a limit 5 min ago, an offset of 600000
        // becomes 300000.
        offset = nowMs - *limitTime;
    }
    Logger::info(kTag, QStringLiteral("secTimedMachine updated %1 -> %2").arg(m_secTimedMachine).arg(offset));
    m_secTimedMachine = offset;
    // Kept with the offset: the place in the stream is worked out from this pair later, after the
    // stream may have been reopened.
    m_seekWindow = window;
    // The moment being heard moves with the offset at once: whoever reads both before the
    // next tick (the return to live is armed from them) must not get a stale pair.
    m_positionTime = nowMs - offset;
    if (m_runningSeek != 0) {
        // A step pressed while the stream opens: the seek under way goes on to the newest offset.
        Logger::debug(kTag, QStringLiteral("the seek under way goes on to %1 ms behind live").arg(offset));
        co_return;
    }
    auto applying = applyNewestOffset();
    co_await std::move(applying);
}

// Brings the stream to m_secTimedMachine and goes round again while newer steps have moved it. A
// pass either reopens the live address, or opens the time-shift one if needed, seeks in it and
// plays. If a step to 60 s is followed by one to 120 s while the stream opens, the seek already
// reads 120000 and one pass is enough.
QCoro::Task<void> PlayerProvider::applyNewestOffset()
{
    QPointer<PlayerProvider> self(this);
    // The run number tells this loop from a later one; the source number shows whether setSrc()
    // was called during a wait.
    const quint64 run = ++m_seekRuns;
    const quint64 source = m_sourceNumber;
    m_runningSeek = run;
    // Two offsets within the live range open the same live stream.
    const auto sameStream = [](qint64 a, qint64 b) { return a == b || (a <= kTimeShiftFromMs && b <= kTimeShiftFromMs); };
    qint64 applied = 0;
    do {
        if (!m_audioHandler)
            break;
        // Noted before the waits, for the loop condition to compare with the offset wanted by
        // then.
        applied = m_secTimedMachine;
        QPointer<DesktopAudioHandler> handler(m_audioHandler.get());
        // The open address may already carry the suffix, which would otherwise be appended twice.
        const QString liveUrl = withoutTimeShift(handler->url());
        if (applied <= kTimeShiftFromMs) {
            co_await handler->prepareAudioContent(liveUrl, true);
            if (!self)
                co_return;
            if (!handler || source != m_sourceNumber)
                break;
            co_await handler->play();
            if (!self)
                co_return;
            m_isTimeMachine = false;
            Logger::debug(kTag, QStringLiteral("라이브 모드로 돌아왔다고 판단합니다."));
            // In a do-while loop this goes to the condition, so a step pressed while the live
            // stream opened gets another pass.
            continue;
        }

        const bool inTimeShift = m_isTimeMachine && handler->url().contains(kTimeShiftSuffix);
        // Pausing stops a live source, so a time-shift source that stays must still be open.
        if (!inTimeShift || !handler->isSourceOpen()) {
            co_await handler->prepareAudioContent(liveUrl + kTimeShiftSuffix, true);
            if (!self)
                co_return;
            if (!handler || source != m_sourceNumber)
                break;
            // One report per time-shift: reopening a stopped source that was already shifted sends
            // none.
            if (!inTimeShift) {
                apireport::send<APIAppActionUserTimeMachine>(m_stationManager.currentChannelIndex(), m_onairProgramId(),
                                                             AuthManager::userNo());
                m_isTimeMachine = true;
            }
            // Steps pressed while it opened moved the offset: back to live needs the live stream.
            if (m_secTimedMachine <= kTimeShiftFromMs)
                continue;
        }
        // Read when the stream can be sought: steps pressed while it opened count.
        m_soughtOffset = m_secTimedMachine;
        // Notes the offset it really used. If the listener is back in the live range it asks for
        // no seek and leaves m_soughtOffset at the older value, so the loop condition sees a
        // difference and the next pass opens the live stream.
        DesktopAudioHandler::SeekTarget newest = [self]() -> std::optional<std::chrono::milliseconds> {
            if (!self || self->m_secTimedMachine <= kTimeShiftFromMs)
                return std::nullopt;
            self->m_soughtOffset = self->m_secTimedMachine;
            return std::chrono::milliseconds(timeShiftPosition(self->m_seekWindow, self->m_secTimedMachine));
        };
        auto seeking = handler->seekWhenSeekable(std::move(newest));
        co_await std::move(seeking);
        if (!self)
            co_return;
        // May be newer than the value noted at the top of the pass. A step pressed after the seek
        // differs from it and brings another pass.
        applied = m_soughtOffset;
        if (!handler || source != m_sourceNumber)
            break;
        // A source just opened has to be started; one that plays on through the seek is left
        // alone.
        if (!handler->player().playbackState().playing) {
            Logger::debug(kTag, QStringLiteral("check lets play!"));
            co_await handler->play();
            if (!self)
                co_return;
        }
    } while (m_runningSeek == run && !sameStream(m_secTimedMachine, applied));
    // Only the loop that still holds the number clears it, or one cut off by setSrc() would end
    // the claim of its successor.
    if (m_runningSeek == run)
        m_runningSeek = 0;
}

// The target still on its way, or else the engine's position. Two steps of 10 s from 60 s so reach
// 80 s, even if the engine still reports 60 s at the second.
qint64 PlayerProvider::podcastStepBase() const
{
    return m_podcastTarget.value_or(position().count());
}

// Within kPodcastLandedMs the engine's position is good enough as a base again. A tolerance is
// needed because the position reported need not equal the target.
void PlayerProvider::forgetPodcastTargetWhenReached()
{
    if (m_podcastTarget && m_audioHandler && std::abs(m_audioHandler->position().count() - *m_podcastTarget) <= kPodcastLandedMs)
        m_podcastTarget.reset();
}

void PlayerProvider::afterTo(qint64 step, std::optional<qint64> limitTime)
{
    // From the newest target: a step pressed while the last one is still on its way counts.
    const qint64 base = m_mode == PlayerMode::radioStreaming ? m_positionTime : podcastStepBase();
    toolkit::fireAndForget(seekTo(base + step, limitTime), QString::fromLatin1(kTag));
}

// Takes a positive step, like afterTo(). A target before the window or the start of the episode is
// brought back into range by seekTo().
void PlayerProvider::beforeTo(qint64 step, std::optional<qint64> limitTime)
{
    const qint64 base = m_mode == PlayerMode::radioStreaming ? m_positionTime : podcastStepBase();
    toolkit::fireAndForget(seekTo(base - step, limitTime), QString::fromLatin1(kTag));
}

// Aims at the oldest moment of the window, the largest offset seekTo() allows; a later limitTime
// then cuts it. The target is epoch time, so it fits the radio.
void PlayerProvider::toStart(qint64 limitTime)
{
    toolkit::fireAndForget(seekTo(now() - duration().count(), limitTime), QString::fromLatin1(kTag));
}

// Ignores a call with the offset already armed, since the delay shrinks as the clock runs: 600000
// ms now and 590000 ms ten seconds later name the same instant. Another offset replaces the timer.
void PlayerProvider::setToLiveTask(std::chrono::milliseconds delay)
{
    if (m_toLiveArmedOffset == m_secTimedMachine)
        return;
    m_toLiveTimer.cancel();
    m_toLiveArmedOffset = m_secTimedMachine;
    m_toLiveTimer = platform::scheduler().singleShot(
        delay.count(),
        [this] {
            // Disarmed even when nothing is playing, so that the same offset can be armed again
            // later.
            resetToLiveTask();
            if (isPlaying())
                toolkit::fireAndForget(toLive(), QString::fromLatin1(kTag));
        },
        this);
}

// The offset must be forgotten along with the timer, or setToLiveTask() would ignore the same
// offset with no timer running.
void PlayerProvider::resetToLiveTask()
{
    m_toLiveTimer.cancel();
    m_toLiveArmedOffset.reset();
}

// Passes on the handler's state code; without a handler the answer is kRecordFailed and no
// exception.
QCoro::Task<int> PlayerProvider::startRecord(QString name)
{
    if (!m_audioHandler) {
        Logger::debug(kTag, QStringLiteral("player record start: no player yet"));
        co_return DesktopAudioHandler::kRecordFailed;
    }
    const int state = co_await m_audioHandler->startRecord(std::move(name));
    Logger::debug(kTag, QStringLiteral("player record start state: %1").arg(state));
    co_return state;
}

QCoro::Task<void> PlayerProvider::stopRecord()
{
    if (m_audioHandler)
        co_await m_audioHandler->stopRecord();
}

// A volume set before init() is not kept for the handler made later.
void PlayerProvider::setVolume(double volume)
{
    if (m_audioHandler)
        m_audioHandler->setVolume(volume);
}

void PlayerProvider::onError(const QString &reason)
{
    m_dialogs->showOnebuttonDialog(kPlaybackFailureText + reason);
}

// The ticks go on until the handler is disposed of, as the timer is cancelled only after that
// wait.
QCoro::Task<void> PlayerProvider::dispose()
{
    QPointer<PlayerProvider> self(this);
    if (m_audioHandler)
        co_await m_audioHandler->dispose();
    if (self)
        m_progressTimer.cancel();
}

// Drops the fraction of a second and does not wrap the hours. 3725000 ms gives "1:02:05", which
// the padding makes "01:02:05"; 100 hours or more simply take more characters.
QString PlayerProvider::toStr(std::chrono::milliseconds duration)
{
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(seconds / 3600)
                             .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return text.rightJustified(8, QLatin1Char('0'));
}

// Video is asked for separately from the player's own state; either one counts.
bool PlayerProvider::isPlaying() const
{
    if (!m_audioHandler)
        return false;
    return m_audioHandler->videoPlaying() || m_audioHandler->player().playbackState().playing;
}

// Compares the whole address, so during a time-shift the plain live address gives false.
bool PlayerProvider::isPlayingUrl(const QString &url) const
{
    return m_audioHandler && m_audioHandler->url() == url;
}

// For the radio this is the length of the time-shift window; 0 without a handler, which makes a
// seek end early.
std::chrono::milliseconds PlayerProvider::duration() const
{
    return m_audioHandler ? m_audioHandler->duration() : std::chrono::milliseconds(0);
}

std::chrono::milliseconds PlayerProvider::position() const
{
    return m_audioHandler ? m_audioHandler->position() : std::chrono::milliseconds(0);
}

PlayerProcessingState PlayerProvider::processingState() const
{
    return m_audioHandler ? m_audioHandler->processingState() : PlayerProcessingState::loading;
}

// The Korean time of day of the moment heard, from 0 up to but not including kDayMs. 20:00 UTC
// plus 9 h is 104400000 ms, which gives 18000000, or 05:00. The second modulo is for negative
// values, as % keeps the sign of the dividend.
std::chrono::milliseconds PlayerProvider::widgetTimeIn24H() const
{
    const qint64 korea = m_positionTime + AppManager::kKoreaUtcOffsetSeconds * 1000LL;
    return std::chrono::milliseconds(((korea % kDayMs) + kDayMs) % kDayMs);
}

QString PlayerProvider::currentTitle() const
{
    return m_audioHandler ? m_audioHandler->title() : QString();
}

QString PlayerProvider::currentSubTitle() const
{
    return m_audioHandler ? m_audioHandler->subTitle() : QString();
}

QString PlayerProvider::currentThumb() const
{
    return m_audioHandler ? m_audioHandler->thumb() : QString();
}
