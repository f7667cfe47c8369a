#pragma once

#include "app/managers/manager_player_provider.h"
#include "app/managers/program_time_info.h"
#include "platform/scheduler.h"
#include "toolkit/change_notifier.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class MediaStore;
class OnairProgramProvider;
class ProgramInfoDataManager;
class StationManager;

namespace toolkit {
class AppContext;
}

// What the player bar's progress shows. In radio mode milliseconds since the epoch on the
// Korea clock (the programme's start and end today and the moment being heard); in podcast
// mode milliseconds from the start of the episode (0, its duration and the position).
struct RadioProgessValue
{
    qint64 start = 0;
    qint64 end = 0;
    qint64 current = 0;

    RadioProgessValue copyWith(qint64 newCurrent, std::optional<qint64> newStart = std::nullopt,
                               std::optional<qint64> newEnd = std::nullopt) const;
    // "{start: S, end: E, current: C}".
    QString toString() const;

    bool operator==(const RadioProgessValue &) const = default;
};

// The player bar's logic: every 200 ms (while the listener is not dragging the bar) the
// progress of the programme or episode being heard, and the bar's actions on the player.
// Notifies on every tick, and at once after an action. Its tick is the player's own once the
// player ticks, so that the two wake the application once, not twice.
class RadioPlayerController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr qint64 kTickMs = 200;
    // The live edge lies this far behind the Korea clock.
    static constexpr qint64 kLiveEdgeBehindMs = PlayerProvider::kLiveOffsetMs;
    static const QString kRecordStartFailedText; // "녹음을 시작하지 못했습니다."

    // The radio-mode progress of the slot around the moment being heard (positionTime), placed
    // on the Korea day of that moment: after midnight a moment heard before it belongs to the
    // day before. A programme that runs across midnight is one slot ending at 24:00 and one of
    // the same programme starting at 00:00 in daySlots; its progress runs from its start on
    // the one day to its end on the next. A moment outside the slot gives a full bar from 0
    // (invalid set).
    struct RadioProgress
    {
        RadioProgessValue value;
        bool invalid = false;
        RadioProgessValue measured; // before an invalid value was replaced
    };
    static RadioProgress radioProgress(const ProgramTimeInfo &slot, qint64 positionTime,
                                       const QList<ProgramTimeInfoRef> &daySlots = {});

    // Starts the tick.
    RadioPlayerController(PlayerProvider &player, ProgramInfoDataManager &programs, StationManager &stations,
                          OnairProgramProvider &onair, MediaStore &mediaStore, QObject *parent = nullptr);
    // The same with the root's services of context.
    explicit RadioPlayerController(const toolkit::AppContext &context, QObject *parent = nullptr);
    ~RadioPlayerController() override;

    PlayerProvider &player() const { return m_player; }
    const RadioProgessValue &progressValue() const { return m_progressValue; }
    const ProgramTimeInfoRef &programTimeInfo() const { return m_programTimeInfo; }
    bool canUpdateProgress() const { return m_canUpdateProgress; }
    bool ignoreNextDragEnd() const { return m_ignoreNextDragEnd; }
    bool dragCancelled() const { return m_dragCancelled; }
    bool isRadioExpandControlShown() const { return m_isRadioExpandControlShown; }
    bool isTimeInfoInvalid() const { return m_isTimeInfoInvalid; }
    bool isTickRunning() const { return m_progressTimer.isActive() || (m_playerTicks && m_player.isTickRunning()); }

    bool isPlaying() const { return m_player.isPlaying(); }
    PlayerProcessingState playerProcessingState() const { return m_player.processingState(); }
    // The state in which the bar shows a progress line instead of its tracks.
    bool isLoading() const;
    bool isRadioMode() const { return m_player.mode() == PlayerMode::radioStreaming; }
    bool isLive() const { return m_player.secTimedMachine() < PlayerProvider::kTimeShiftFromMs; }
    bool isRecording() const;
    bool showRecordBtn() const { return isLive() && isRadioMode(); }
    // True when the progress bar takes no input.
    bool progressBarControlAllowed() const;
    // The bar's colour: the channel's, red for podcasts.
    QColor barColor() const;
    // The programme on air on the current channel.
    const ModelProgram &onairProgram() const;
    int channelIndex() const;

    void onClickPlayBtn();
    // Stops a running recording, or starts one named after the programme and the local time;
    // the report follows once the recorder writes. When it does not start, recordStartFailed.
    QCoro::Task<void> onRecordBtnClick();
    void toggleRadioExpandControl();
    void showRadioExpandControl();
    void closeRadioExpandControl();

    // The progress bar's gestures, with values in the units of progressValue.
    void onTapDown();
    void onHorizontalDragCancel();
    void onProgressBarDragStart(qint64 value);
    void onProgressBarDrag(qint64 value);
    void onProgressBarDragEnd(qint64 value);
    // A drag that ends without a release (the bar stopped taking input or went away): the
    // progress follows the player again and nothing is sought.
    void onProgressBarDragAbandoned();
    void seekTo(qint64 value);
    void toLive();

    // The texts; name is the name of the programme on air.
    QString getTitle(const QString &name) const;
    QString getSubTitle(const QString &name) const;
    static QString getPostposition(const QString &name);

    QString getStartTimeLabelText(const RadioProgessValue &value) const;
    QString getEndTimeLabelText(const RadioProgessValue &value) const;
    QString getCurrentPositionLabelText(const RadioProgessValue &value) const;
    QString getSliderLabelText(const RadioProgessValue &value) const;
    // "HH:MM:SS" of (ms + offset) within a day.
    static QString radioProgessValueToDurationWithOffset(qint64 ms, qint64 offsetMs);

    void dispose();

Q_SIGNALS:
    // A recording was asked for and the recorder did not start.
    void recordStartFailed();

private:
    void tick();
    // The offset that makes the labels read as Korea time of day (radio) or elapsed time.
    qint64 labelOffsetMs() const;

    PlayerProvider &m_player;
    ProgramInfoDataManager &m_programs;
    StationManager &m_stations;
    OnairProgramProvider &m_onair;
    MediaStore &m_mediaStore;

    RadioProgessValue m_progressValue;
    ProgramTimeInfoRef m_programTimeInfo;
    platform::ScheduledTimer m_progressTimer;
    QMetaObject::Connection m_playerTicks;
    bool m_canUpdateProgress = true;
    bool m_ignoreNextDragEnd = true;
    bool m_dragCancelled = false;
    bool m_isRadioExpandControlShown = false;
    bool m_isTimeInfoInvalid = false;
};
