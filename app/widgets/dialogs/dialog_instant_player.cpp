/*
 * Plays a recording in a bottom sheet by borrowing the shared player, then gives the player back.
 * showInstantRecordPlayer first takes a PlayerSource snapshot, then opens the sheet, whose
 * constructor sets the recording as the source. While the sheet is open it listens to the player
 * and reports when something else takes over. After the sheet has closed, the snapshot is restored
 * unless such a takeover was reported.
 */
#include "app/widgets/dialogs/dialog_instant_player.h"

#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_desktop_volume_slider.h"
#include "app/widgets/controls/control_radio_player.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "toolkit/fire_and_forget.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString kTag = u"ControlInstantPlayer"_s;
} // namespace

PlayerSource PlayerSource::of(const PlayerProvider &player)
{
    PlayerSource source;
    source.url = player.audioHandler() ? player.audioHandler()->url() : QString();
    source.mode = player.mode();
    source.info = PlayingContentInfo{player.currentTitle(), player.currentSubTitle(), player.currentThumb()};
    // The count is divided by 1000 and the fraction dropped: 93700 becomes 93.
    source.positionSeconds = static_cast<int>(player.position().count() / 1000);
    source.onEnd = player.onEnd();
    return source;
}

// The task works on this object's members, so the PlayerSource has to stay alive until it
// finishes; showInstantRecordPlayer keeps it in its own coroutine frame.
QCoro::Task<void> PlayerSource::restore(PlayerProvider &player) const
{
    const QString live = QString(url).remove(PlayerProvider::kTimeShiftSuffix);
    // Only the podcast mode passes on the saved second; in every other mode positionSeconds is
    // ignored and no position is given.
    const std::optional<int> position = mode == PlayerMode::podcastPlayer ? std::optional<int>(positionSeconds) : std::nullopt;
    auto setting = player.setSrc(live, position, mode, onEnd, info);
    co_await std::move(setting);
}

ControlInstantPlayer::ControlInstantPlayer(const toolkit::AppContext &context, PlayingContentInfo info, QString relativePath,
                                           QWidget *parent)
    : BottomSheet(kHeightShare, parent)
    , m_player(context.get<PlayerProvider>())
    , m_relativePath(std::move(relativePath))
    , m_title(new QLabel(info.title.value_or(QString())))
    , m_bar(new ControlRadioPlayer(context, false))
    , m_volume(nullptr)
{
    m_title->setObjectName(u"instantPlayerTitle"_s);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @large; }"));
    m_bar->setObjectName(u"PodcastPlayer-ControlRadioPlayer"_s);
    m_bar->setFixedHeight(kBarHeight);

    ControlDesktopVolumeSlider::Settings volume;
    volume.audioHandler = m_player.audioHandler();
    volume.activeColor = RoziziTheme::color(ThemeColor::black54);
    volume.inactiveColor = RoziziTheme::color(ThemeColor::trackInactive);
    volume.backgroundColor = RoziziTheme::color(ThemeColor::trackBackground);
    volume.thumbColor = Qt::black;
    volume.isAlwaysShowVolume = true;
    m_volume = new ControlDesktopVolumeSlider(volume);
    m_volume->setFixedHeight(kVolumeHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, kBottomSpace);
    layout->setSpacing(0);
    layout->addWidget(m_title, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
    layout->addWidget(m_bar);
    layout->addWidget(m_volume);

    // Connected before setSrc, so that the change to the recording itself is not missed;
    // onPlayerChanged needs to see it before it can notice a takeover.
    connect(&m_player, &toolkit::ChangeNotifier::changed, this, &ControlInstantPlayer::onPlayerChanged);
    auto playing = m_player.setSrc(m_relativePath, std::nullopt, PlayerMode::podcastPlayer, {}, info);
    // A constructor cannot await, so the task is left to run by itself while the sheet is already
    // being shown.
    toolkit::fireAndForget(std::move(playing), kTag);
}

// Works in two stages. If the changes report the old source, the recording, the recording and then
// another source, the first is ignored, the second sets m_recordingPlayed, the third does nothing
// and the fourth emits sourceReplaced.
void ControlInstantPlayer::onPlayerChanged()
{
    // Watched only once the recording has started: until then the player still plays what
    // it played before.
    const bool playsRecording = m_player.isPlayingUrl(m_relativePath);
    if (!m_recordingPlayed) {
        m_recordingPlayed = playsRecording;
        return;
    }
    if (!playsRecording) {
        Logger::info(kTag, u"another source took the player over; the recording's sheet closes"_s);
        // Cut off before the signal is emitted, so further changes while the sheet is closing
        // cannot report the takeover a second time.
        disconnect(&m_player, nullptr, this, nullptr);
        Q_EMIT sourceReplaced();
    }
}

QCoro::Task<void> showInstantRecordPlayer(QPointer<QWidget> context, toolkit::AppContext services, PlayingContentInfo info,
                                          QString relativePath)
{
    if (!dialog_parts::rootNavigator(context)) {
        Logger::error(kTag, u"no navigator to show the sheet on"_s);
        co_return;
    }
    PlayerProvider &player = services.get<PlayerProvider>();
    // Has to be taken before the sheet is built, because the sheet's constructor already replaces
    // the player's source.
    const PlayerSource previous = PlayerSource::of(player);
    // Set when another source (a change of channel, an alarm) took the player over: that
    // source stays, the former one is not put back over it.
    auto replaced = std::make_shared<bool>(false);
    auto shown = bottom_sheet::show(
        context,
        [services, info, relativePath, replaced]() -> BottomSheet * {
            auto *sheet = new ControlInstantPlayer(services, info, relativePath);
            QObject::connect(sheet, &ControlInstantPlayer::sourceReplaced, sheet, [sheet, replaced] {
                *replaced = true;
                bottom_sheet::closeSheet(sheet);
            });
            return sheet;
        },
        kTag);
    // Resumes however the sheet was closed; only the shared flag tells a takeover from a close by
    // the listener.
    co_await std::move(shown);
    if (*replaced)
        co_return;
    auto restoring = previous.restore(player);
    co_await std::move(restoring);
}
