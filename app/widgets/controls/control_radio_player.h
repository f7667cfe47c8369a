#pragma once

#include "toolkit/app_context.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ControlDesktopVolumeSlider;
class PlayerIconButton;
class QLabel;
class QStackedLayout;
class RadioBusyIndicator;
class RadioPlayButton;
class RadioPlayerController;
class RadioProgressTrack;
class RadioRecordButton;
class RadioSliderValueLabel;
class RadioSubtitleMarquee;
class RadioThumbnail;
class RadioTitleLabel;

// The player bar: the progress of the programme (or podcast episode) being heard, its start
// and end times, and a row of controls. With isRadioBar the full layout of the floating
// bottom panel (play, record, the programme's texts under the volume slider, the music
// schedule or the podcast's picture), 100 high; otherwise the transport layout (back and
// forward 30 s around the play button) at the height its parent gives.
//
// It makes its own RadioPlayerController and follows it: each notification updates only
// what changed, so the 200 ms tick repaints the bar only when a value moves on screen.
class ControlRadioPlayer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRadioBarHeight = 100;
    static constexpr qint64 kStepMs = 30000;
    static const QString kScheduleIcon;
    static const QString kBackIcon;
    static const QString kForwardIcon;
    static const QString kSkipPreviousIcon;
    static const QString kSkipNextIcon;

    ControlRadioPlayer(const toolkit::AppContext &context, bool isRadioBar, QWidget *parent = nullptr);
    ~ControlRadioPlayer() override;

    bool isRadioBar() const { return m_isRadioBar; }
    RadioPlayerController &controller() const { return *m_controller; }

    RadioProgressTrack *track() const { return m_track; }
    RadioBusyIndicator *progressLine() const { return m_progressLine; }
    // The bubble over the thumb while the listener drags.
    RadioSliderValueLabel *valueLabel() const;
    QLabel *startLabel() const { return m_startLabel; }
    QLabel *endLabel() const { return m_endLabel; }
    RadioPlayButton *playButton() const { return m_play; }
    // Full layout only (else nullptr).
    RadioBusyIndicator *playSpinner() const { return m_playSpinner; }
    RadioRecordButton *recordButton() const { return m_record; }
    RadioTitleLabel *titleLabel() const { return m_title; }
    RadioSubtitleMarquee *subtitle() const { return m_subtitle; }
    QWidget *programTexts() const { return m_texts; }
    ControlDesktopVolumeSlider *volume() const { return m_volume; }
    PlayerIconButton *scheduleButton() const { return m_schedule; }
    RadioThumbnail *thumbnail() const { return m_thumbnail; }
    // Transport layout only (else nullptr).
    PlayerIconButton *rewindButton() const { return m_rewind; }
    PlayerIconButton *forwardButton() const { return m_forward; }

Q_SIGNALS:
    // The music-schedule button was pressed for this programme.
    void musicScheduleRequested(int pid, const QString &programName);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    toolkit::AppContext m_services;
    QWidget *buildProgressRow();
    QWidget *buildLabelsRow();
    QWidget *buildFullRow();
    QWidget *buildTransportRow();
    // Brings everything shown in line with the controller.
    void sync();
    void syncProgress();
    void onRecordStartFailed();
    qint64 valueOfDivision(int division) const;

    bool m_isRadioBar;
    RadioPlayerController *m_controller = nullptr;

    QStackedLayout *m_progressStack = nullptr;
    RadioProgressTrack *m_track = nullptr;
    RadioBusyIndicator *m_progressLine = nullptr;
    QPointer<RadioSliderValueLabel> m_valueLabel;
    QLabel *m_startLabel = nullptr;
    QLabel *m_endLabel = nullptr;
    RadioPlayButton *m_play = nullptr;
    QStackedLayout *m_playStack = nullptr;
    RadioBusyIndicator *m_playSpinner = nullptr;
    RadioRecordButton *m_record = nullptr;
    QWidget *m_recordGap = nullptr;
    QWidget *m_texts = nullptr;
    RadioTitleLabel *m_title = nullptr;
    RadioSubtitleMarquee *m_subtitle = nullptr;
    ControlDesktopVolumeSlider *m_volume = nullptr;
    PlayerIconButton *m_schedule = nullptr;
    RadioThumbnail *m_thumbnail = nullptr;
    PlayerIconButton *m_rewind = nullptr;
    PlayerIconButton *m_forward = nullptr;
    QColor m_color;
    // What the time labels were written from: live, they change only with the programme,
    // not on every tick of the player.
    struct LabelsFrom
    {
        bool radio;
        qint64 start; // the programme's start on the radio, the position otherwise
        qint64 end;
        bool operator==(const LabelsFrom &) const = default;
    };
    std::optional<LabelsFrom> m_labelsFrom;
};
