/*
 * Builds a player bar in one of two forms, fixed at construction: a full row with recording,
 * titles and volume, or a transport row with steps back and forward. The progress and time label
 * rows above are common to both. Input goes to the RadioPlayerController or its player, and the
 * controller's change notice updates the widgets through sync. Widgets of the form not built are
 * not there to use, so sync tests for them or returns early. The track counts in divisions;
 * valueOfDivision and syncProgress convert to and from the controller's values.
 */
#include "app/widgets/controls/control_radio_player.h"

#include "app/controllers/controller_radio_player.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_desktop_volume_slider.h"
#include "app/widgets/controls/control_player_icon_button.h"
#include "app/widgets/controls/control_radio_player_marquee.h"
#include "app/widgets/controls/control_radio_player_parts_p.h"
#include "app/widgets/controls/control_radio_player_track.h"
#include "app/widgets/controls/control_radio_player_track_p.h"
#include "app/widgets/dialogs/dialog_music_scheldule.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/second_press_guard.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStackedLayout>

#include <algorithm>

namespace {

constexpr auto kTag = "ControlRadioPlayer";
constexpr int kSideMargin = 10;
constexpr int kFullPlaySize = 35;
constexpr int kTransportPlaySize = 45;
constexpr int kTransportIconSize = 30;
constexpr int kScheduleSize = 27;
constexpr int kRecordGap = 10;
// The bar's own white, under everything it holds.
const QColor kPlayerGround(Qt::white);
const QColor kStartLabelColor = RoziziTheme::color(ThemeColor::black87);
const QColor kEndLabelColor = RoziziTheme::color(ThemeColor::black38);
const QColor kInactiveSymbolColor = RoziziTheme::color(ThemeColor::lineStrong);

QLabel *timeLabel(const QString &name, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    setPixelFont(label, ThemeText::tiny, false); // 12 at a text scale of 0.8
    QPalette palette = label->palette();
    // QLabel draws its text in the WindowText role.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A row of the bar, inset from its sides.
QHBoxLayout *rowLayout(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    layout->setSpacing(0);
    return layout;
}

// Shows or hides a widget only when that changes something.
void setShown(QWidget *widget, bool shown)
{
    // isHidden tells what was asked of this widget itself. isVisible would also be false while the
    // whole bar is hidden, and each sync would then set the same state again.
    if (widget && widget->isHidden() == shown)
        widget->setVisible(shown);
}

} // namespace

const QString ControlRadioPlayer::kScheduleIcon = QStringLiteral("assets/images/schedule.png");
const QString ControlRadioPlayer::kBackIcon = QStringLiteral("assets/images/ic_onair/ic_back.png");
const QString ControlRadioPlayer::kForwardIcon = QStringLiteral("assets/images/ic_onair/ic_forward.png");
const QString ControlRadioPlayer::kSkipPreviousIcon = QStringLiteral("assets/images/ic_player/ic_skip_previous.png");
const QString ControlRadioPlayer::kSkipNextIcon = QStringLiteral("assets/images/ic_player/ic_skip_next.png");

ControlRadioPlayer::ControlRadioPlayer(const toolkit::AppContext &context, bool isRadioBar, QWidget *parent)
    : QWidget(parent)
    , m_services(context)
    , m_isRadioBar(isRadioBar)
{
    setObjectName(QStringLiteral("ControlRadioPlayer"));
    m_controller = new RadioPlayerController(context, this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The labels take the height they need and the rest is shared 4 to 11: in a bar of 150 with
    // labels 15 high, that is 36 for the progress row and 99 for the buttons.
    column->addWidget(buildProgressRow(), 4);
    column->addWidget(buildLabelsRow(), 0);
    column->addWidget(isRadioBar ? buildFullRow() : buildTransportRow(), 11);
    // The transport form leaves its height to its owner; ControlPodcastPlayer, for one, sets 150.
    if (isRadioBar)
        setFixedHeight(kRadioBarHeight);

    // Connected after the rows are built, because sync uses their widgets without testing most of
    // them.
    connect(m_controller, &toolkit::ChangeNotifier::changed, this, &ControlRadioPlayer::sync);
    connect(m_controller, &RadioPlayerController::recordStartFailed, this, &ControlRadioPlayer::onRecordStartFailed);
    sync();
}

ControlRadioPlayer::~ControlRadioPlayer()
{
    // The bubble lives in the window while it is shown.
    delete m_valueLabel;
}

RadioSliderValueLabel *ControlRadioPlayer::valueLabel() const
{
    return m_valueLabel;
}

QWidget *ControlRadioPlayer::buildProgressRow()
{
    auto *row = new QWidget(this);
    // The track and the busy line share one place, and sync brings one of them to the front, so
    // the row keeps its height while loading.
    m_progressStack = new QStackedLayout(row);
    m_progressStack->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    m_track = new RadioProgressTrack(row);
    m_track->setObjectName(QStringLiteral("radioPlayerProgress"));
    m_progressLine = new RadioBusyIndicator(RadioBusyIndicator::Shape::line, row);
    m_progressLine->setObjectName(QStringLiteral("radioPlayerProgressLine"));
    m_progressStack->addWidget(m_track);
    m_progressStack->addWidget(m_progressLine);
    m_valueLabel = new RadioSliderValueLabel(this);
    m_valueLabel->setObjectName(QStringLiteral("radioPlayerValueLabel"));

    connect(m_track, &RadioProgressTrack::pressed, m_controller, &RadioPlayerController::onTapDown);
    // The lambdas convert at the moment of the signal, since the range behind the divisions can
    // change while the bar lives.
    connect(m_track, &RadioProgressTrack::dragStarted, this,
            [this](int division) { m_controller->onProgressBarDragStart(valueOfDivision(division)); });
    connect(m_track, &RadioProgressTrack::dragged, this, [this](int division) {
        m_controller->onProgressBarDrag(valueOfDivision(division));
    });
    connect(m_track, &RadioProgressTrack::dragEnded, this, [this](int division) {
        // Converted before the controller hears that the drag is over, so the result rests on the
        // range the user was dragging in.
        const qint64 value = valueOfDivision(division);
        if (m_valueLabel)
            m_valueLabel->hide();
        m_controller->onProgressBarDragEnd(value);
    });
    // Both ways out of a drag must hide the bubble: syncProgress shows it during a drag but does
    // not take it away.
    connect(m_track, &RadioProgressTrack::dragAbandoned, this, [this] {
        if (m_valueLabel)
            m_valueLabel->hide();
        m_controller->onProgressBarDragAbandoned();
    });
    return row;
}

QWidget *ControlRadioPlayer::buildLabelsRow()
{
    auto *row = new QWidget(this);
    auto *layout = rowLayout(row);
    m_startLabel = timeLabel(QStringLiteral("radioPlayerStartTime"), kStartLabelColor, row);
    m_endLabel = timeLabel(QStringLiteral("radioPlayerEndTime"), kEndLabelColor, row);
    layout->addWidget(m_startLabel);
    layout->addStretch(1);
    layout->addWidget(m_endLabel);
    return row;
}

QWidget *ControlRadioPlayer::buildFullRow()
{
    auto *row = new QWidget(this);
    auto *layout = rowLayout(row);

    // The cell has a fixed size, so swapping the button for the spinner does not shift the widgets
    // beside it.
    auto *playCell = new QWidget(row);
    playCell->setFixedSize(kFullPlaySize, kFullPlaySize);
    m_playStack = new QStackedLayout(playCell);
    m_play = new RadioPlayButton(kFullPlaySize, playCell);
    m_playSpinner = new RadioBusyIndicator(RadioBusyIndicator::Shape::circle, playCell);
    m_playSpinner->setObjectName(QStringLiteral("radioPlayerSpinner"));
    m_playStack->addWidget(m_play);
    m_playStack->addWidget(m_playSpinner);
    layout->addWidget(playCell, 0, Qt::AlignVCenter);

    m_record = new RadioRecordButton(row);
    // Stands in for the record button while that is hidden, so the texts do not touch the play
    // button; sync shows one of the two at a time.
    m_recordGap = new QWidget(row);
    m_recordGap->setFixedWidth(kRecordGap);
    layout->addWidget(m_record, 0, Qt::AlignVCenter);
    layout->addWidget(m_recordGap);

    m_texts = new QWidget;
    m_texts->setObjectName(QStringLiteral("radioPlayerTexts"));
    m_texts->setCursor(Qt::PointingHandCursor);
    auto *texts = new QVBoxLayout(m_texts);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    m_title = new RadioTitleLabel(m_texts);
    m_title->setObjectName(QStringLiteral("radioPlayerTitle"));
    m_subtitle = new RadioSubtitleMarquee(m_texts);
    m_subtitle->setObjectName(QStringLiteral("radioPlayerSubtitle"));
    // Nothing between the bar and the line paints: its frames draw the line alone.
    m_subtitle->setGround(kPlayerGround);
    // Equal stretches above and below keep the two lines together in the middle of the height.
    texts->addStretch(1);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    texts->addStretch(1);
    // A plain widget has no clicked signal, so eventFilter watches for the release.
    m_texts->installEventFilter(this);

    ControlDesktopVolumeSlider::Settings volume;
    volume.audioHandler = m_controller->player().audioHandler();
    // The texts are not added to this row's layout but handed to the slider, which takes all the
    // width left over by the fixed widgets.
    volume.hiddenChild = m_texts;
    volume.inactiveColor = RoziziTheme::color(ThemeColor::trackInactive);
    volume.backgroundColor = RoziziTheme::color(ThemeColor::trackBackground);
    m_volume = new ControlDesktopVolumeSlider(volume, row);
    layout->addWidget(m_volume, 1);

    m_schedule = new PlayerIconButton(kScheduleIcon, kScheduleSize, QColor(), row);
    m_schedule->setObjectName(QStringLiteral("radioPlayerSchedule"));
    // Larger than the icon to be easier to hit: 27 and 8 make 35, with the icon drawn in the
    // centre.
    m_schedule->setFixedSize(kScheduleSize + 8, kScheduleSize + 8);
    m_thumbnail = new RadioThumbnail(row);
    m_thumbnail->setObjectName(QStringLiteral("radioPlayerThumbnail"));
    layout->addWidget(m_schedule, 0, Qt::AlignVCenter);
    layout->addWidget(m_thumbnail, 0, Qt::AlignVCenter);

    connect(m_play, &QAbstractButton::clicked, m_controller, &RadioPlayerController::onClickPlayBtn);
    connect(m_record, &QAbstractButton::clicked, this,
            [this] { toolkit::fireAndForget(m_controller->onRecordBtnClick(), QString::fromLatin1(kTag)); });
    connect(m_schedule, &QAbstractButton::clicked, this, [this] {
        // Read at the click, so the schedule belongs to the programme on air then and not to the
        // one at construction.
        const ModelProgram &program = m_controller->onairProgram();
        Q_EMIT musicScheduleRequested(program.pid, program.pName);
        toolkit::fireAndForget(showMusicSchelduleDialog(this, program.pid, program.pName, m_services), QString::fromLatin1(kTag));
    });
    return row;
}

QWidget *ControlRadioPlayer::buildTransportRow()
{
    auto *row = new QWidget(this);
    auto *layout = rowLayout(row);
    // Each symbol starts in the inactive grey. sync later colours the rewind and forward buttons
    // alone, so the two skip symbols stay grey and look as inactive as they are.
    const auto symbol = [row](const QString &path, const QString &name) {
        auto *button = new PlayerIconButton(path, kTransportIconSize, kInactiveSymbolColor, row);
        button->setObjectName(name);
        button->setFixedSize(kTransportIconSize + 10, kTransportIconSize + 10);
        return button;
    };
    auto *previous = symbol(kSkipPreviousIcon, QStringLiteral("radioPlayerSkipPrevious"));
    previous->setCursor(Qt::ArrowCursor); // a symbol without an action
    m_rewind = symbol(kBackIcon, QStringLiteral("radioPlayerRewind"));
    m_play = new RadioPlayButton(kTransportPlaySize, row);
    m_forward = symbol(kForwardIcon, QStringLiteral("radioPlayerForward"));
    auto *next = symbol(kSkipNextIcon, QStringLiteral("radioPlayerSkipNext"));
    next->setCursor(Qt::ArrowCursor);
    // Steppers: each press is 30 s more, the second of a double click too.
    toolkit::SecondPressGuard::takesDoubleClick(m_rewind);
    toolkit::SecondPressGuard::takesDoubleClick(m_forward);
    layout->addWidget(previous, 0, Qt::AlignVCenter);
    layout->addWidget(m_rewind, 0, Qt::AlignVCenter);
    // Takes the whole free width and centres the button in it, which pushes the symbols to the two
    // sides.
    layout->addWidget(m_play, 1, Qt::AlignCenter);
    layout->addWidget(m_forward, 0, Qt::AlignVCenter);
    layout->addWidget(next, 0, Qt::AlignVCenter);

    connect(m_play, &QAbstractButton::clicked, m_controller, &RadioPlayerController::onClickPlayBtn);
    // Unlike the steps of RadioExpandControl, these pass no programme start as a limit.
    connect(m_rewind, &QAbstractButton::clicked, this, [this] { m_controller->player().beforeTo(kStepMs); });
    connect(m_forward, &QAbstractButton::clicked, this, [this] { m_controller->player().afterTo(kStepMs); });
    return row;
}

// The reverse of the conversion in syncProgress. Both use the start and end the controller holds
// at that moment, so a division means nothing apart from its range and should not be kept for
// later.
qint64 ControlRadioPlayer::valueOfDivision(int division) const
{
    const RadioProgessValue &value = m_controller->progressValue();
    return radio_track::valueForDivision(division, value.start, value.end);
}

void ControlRadioPlayer::sync()
{
    const RadioPlayerController &c = *m_controller;
    const QColor color = c.barColor();
    // Change notices also come for reasons other than colour, so the repaints below are saved
    // unless it differs.
    if (color != m_color) {
        m_color = color;
        m_track->setColor(color);
        m_progressLine->setColor(color);
        m_valueLabel->setColor(color);
        m_play->setColor(color);
        // The spinner and the volume exist only in the full row, the rewind and forward buttons
        // only in the transport row. Those two are made together, so testing m_rewind answers for
        // both.
        if (m_playSpinner)
            m_playSpinner->setColor(color);
        if (m_volume)
            m_volume->setColors(RoziziTheme::volumeActive(color), RoziziTheme::color(ThemeColor::trackInactive),
                                RoziziTheme::color(ThemeColor::trackBackground), color);
        if (m_rewind) {
            m_rewind->setColor(color);
            m_forward->setColor(color);
        }
    }

    const bool loading = c.isLoading();
    // The cast gives both branches of the condition one type; the two pointers have no common type
    // otherwise.
    m_progressStack->setCurrentWidget(loading ? static_cast<QWidget *>(m_progressLine) : m_track);
    syncProgress();
    m_play->setPlaying(c.isPlaying());
    // Everything below belongs to the full row and was not built for the transport form.
    if (!m_isRadioBar)
        return;

    m_playStack->setCurrentWidget(loading ? static_cast<QWidget *>(m_playSpinner) : m_play);
    const bool showRecord = c.showRecordBtn();
    setShown(m_record, showRecord);
    setShown(m_recordGap, !showRecord);
    // Needs running playback, so the button is dead while loading and while paused, even when it
    // is shown.
    m_record->setEnabled(!loading && c.isPlaying());
    m_record->setRecording(c.isRecording());

    const ModelProgram &program = c.onairProgram();
    m_title->setText(c.getTitle(program.pName));
    m_subtitle->setText(c.getSubTitle(program.pName));
    // Handed over at each sync, so the slider follows the player should its handler be another one
    // by now.
    m_volume->setAudioHandler(c.player().audioHandler());
    m_volume->refresh();

    // The schedule button and the thumbnail exclude each other: the first needs radio mode, the
    // second its absence. In radio mode with a music value other than 1, neither is shown.
    setShown(m_schedule, c.isRadioMode() && program.music == 1);
    setShown(m_thumbnail, !c.isRadioMode());
    if (!c.isRadioMode())
        m_thumbnail->setPath(c.player().currentThumb());
}

void ControlRadioPlayer::syncProgress()
{
    const RadioPlayerController &c = *m_controller;
    const RadioProgessValue &value = c.progressValue();
    m_track->setEnabled(!c.progressBarControlAllowed());
    m_track->setValue(radio_track::divisionForValue(value.current, value.start, value.end));
    // The latest moment that can be played lies a fixed distance behind the clock and moves on
    // with it, so it is worked out afresh at each sync.
    const qint64 liveEdge = AppManager::currentDate().toMSecsSinceEpoch() - RadioPlayerController::kLiveEdgeBehindMs;
    // Limited to the end of the range: for a programme that ended at 11:00, an edge of 11:20
    // counts as 11:00, and the reachable part does not run past the track.
    m_track->setReachableFraction(radio_track::fractionForValue(std::min(liveEdge, value.end), value.start, value.end));
    const bool radio = c.isRadioMode();
    // Holds what the two label texts depend on. In radio mode the left label shows the start, so a
    // moving position changes nothing here and the texts are not set again; otherwise the position
    // is part of it and they follow.
    const LabelsFrom labelsFrom{radio, radio ? value.start : value.current, value.end};
    if (labelsFrom != m_labelsFrom) {
        m_labelsFrom = labelsFrom;
        m_startLabel->setText(radio ? c.getStartTimeLabelText(value) : c.getCurrentPositionLabelText(value));
        m_endLabel->setText(c.getEndTimeLabelText(value));
    }
    // Comes after setValue, so that thumbCenter already gives the new place and the bubble sits
    // above the thumb and not behind it.
    if (m_track->isDragging() && m_valueLabel) {
        m_valueLabel->setText(c.getSliderLabelText(value));
        m_valueLabel->showAbove(m_track, m_track->thumbCenter());
    }
}

void ControlRadioPlayer::onRecordStartFailed()
{
    // The dialog outlives this call, so it gets a QPointer, which turns null if the bar is deleted
    // meanwhile.
    toolkit::fireAndForget(showOnebuttonDialog(QPointer<QWidget>(this), RadioPlayerController::kRecordStartFailedText),
                           QString::fromLatin1(kTag));
}

bool ControlRadioPlayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_texts && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // so the position is tested: sliding off the texts before letting go cancels the tap.
        if (mouse->button() == Qt::LeftButton && m_texts->rect().contains(mouse->position().toPoint())) {
            m_controller->toggleRadioExpandControl();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ControlRadioPlayer::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Has to stay the same plain colour that m_subtitle was given as its ground. The marquee draws
    // its frames on that colour alone, so a different one here would leave a visible patch behind
    // the moving line. Only the exposed part is filled.
    painter.fillRect(event->rect(), kPlayerGround);
}
