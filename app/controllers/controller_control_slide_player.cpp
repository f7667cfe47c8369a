/*
 * Starts podcast episodes at their stored position, records where listening ended and keeps the
 * state of the pull-up panel. setPodcastSrc() gives the player an end callback carrying the
 * episode's record; onEpisodeEnd() later turns it into a report and a stored record by way of
 * endOfListening(). Panel movement arrives through the slide, opened and closed handlers, while
 * checkPanelState() collapses an open panel when the player has switched to radio.
 */
#include "app/controllers/controller_control_slide_player.h"

#include "app/controllers/reports.h"
#include "app/managers/manager_my_data.h"
#include "app/models/model_podcast.h"
#include "app/utils/logger.h"
#include "platform/web_address.h"
#include "toolkit/fire_and_forget.h"

#include <QEasingCurve>
#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"ControllerControlSlidePlayer"_s;

// The ease-in-out curve of the panel's fades.
double easeInOut(double t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

// The share of the interval [begin, end] of the animation that value has passed.
double within(double value, double begin, double end)
{
    // A value of 0.15 in 0.1 to 0.2 gives 0.5. begin and end must differ.
    return std::clamp((value - begin) / (end - begin), 0.0, 1.0);
}

int wholeSeconds(qint64 ms)
{
    // Cuts off the fraction: 1999 ms counts as 1 s.
    return static_cast<int>(ms / 1000);
}

// A length listed as HHMMSS, in seconds.
int listedSeconds(int hhmmss)
{
    // 13005 is 1 h, 30 min and 5 s: 3600 + 1800 + 5 = 5405.
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

} // namespace

const QString ControllerControlSlidePlayer::kInvalidAddressReason = u"url invalid"_s;

ControllerControlSlidePlayer::ControllerControlSlidePlayer(PlayerProvider &playerProvider, MyDataManager &myData, QObject *parent)
    : ChangeNotifier(parent)
    , m_player(playerProvider)
    , m_myData(myData)
{
    // The panel closes by itself once the radio replaces the podcast.
    connect(&m_player, &toolkit::ChangeNotifier::changed, this, &ControllerControlSlidePlayer::checkPanelState);
}

QCoro::Task<void> ControllerControlSlidePlayer::setPodcastSrc(QString url, PlayingContentInfo info, PodcastPanelData panelData)
{
    // An empty address passes this test and still reaches the player, but the panel is not opened
    // for it further down.
    if (!url.isEmpty() && !platform::isWebAddress(url)) {
        // Opening the panel on a source that never plays would leave a dead bar.
        Logger::warning(kTag, u"the episode's address is not a web address; not played: "_s + url);
        m_player.onError(kInvalidAddressReason);
        co_return;
    }
    // The controller may be gone after a co_await, so the player and the data manager are taken as
    // local references here; both must outlive the coroutine.
    QPointer<ControllerControlSlidePlayer> self(this);
    PlayerProvider &player = m_player;
    MyDataManager &myData = m_myData;
    // Set before the first suspension, so podcastPanelData() gives the new episode while its
    // record is still being looked up.
    m_podcastPanelData = panelData;

    auto listened = myData.checkListenPodcast(panelData.episode.itemID);
    std::optional<ModelPodcast> stored = co_await std::move(listened);
    // Without a stored record a new one is built from the program and the episode.
    const ModelPodcast record = stored ? *stored : ModelPodcast::fromSinglePodcastItem(panelData.program, panelData.episode);

    // Captures the two managers and a copy of the record instead of this, because listening can
    // end after the controller has gone.
    PlayerProvider::OnEnd onEnd = [player = &player, myData = &myData, record] { onEpisodeEnd(*player, *myData, record); };
    auto setting = player.setSrc(url, record.savedTime, PlayerMode::podcastPlayer, std::move(onEnd), info);
    co_await std::move(setting);
    if (!self)
        co_return;
    // Another source may have taken over during the wait, so the mode is checked again before
    // opening.
    if (!url.isEmpty() && m_player.mode() == PlayerMode::podcastPlayer && m_podcastPanelData)
        openPanel();
    notifyListeners();
}

ControllerControlSlidePlayer::EndOfListening ControllerControlSlidePlayer::endOfListening(qint64 positionMs, qint64 durationMs,
                                                                                          bool completed, int listedDuration)
{
    EndOfListening end;
    end.playbackTime = listedDuration > 0 ? listedSeconds(listedDuration) : wholeSeconds(durationMs);
    // The engine reports the end a little short of the length: a completed episode counts
    // as heard to its last second.
    end.savedTime = completed ? end.playbackTime : std::min(wholeSeconds(positionMs), end.playbackTime);
    // Heard to the end, 90 of 90, stores 0, so the next play starts from the beginning; 40 of 90
    // stores 40.
    end.storedSavedTime = end.savedTime == end.playbackTime ? 0 : end.savedTime;
    return end;
}

void ControllerControlSlidePlayer::onEpisodeEnd(PlayerProvider &player, MyDataManager &myData, ModelPodcast record)
{
    const bool completed = player.processingState() == PlayerProcessingState::completed;
    const int listed = record.itemList.isEmpty() ? 0 : record.itemList.first().duration;
    const EndOfListening end = endOfListening(player.position().count(), player.duration().count(), completed, listed);
    const ModelPodcastProgram &program = record.progInfo;
    const qint64 itemID = record.itemList.isEmpty() ? 0 : record.itemList.first().itemID;
    Logger::debug(kTag, u"end of listening: item %1 at %2 of %3 s"_s.arg(itemID).arg(end.savedTime).arg(end.playbackTime));
    // The report carries the position really reached, whereas the record below gets the one to
    // resume from.
    Reports::podcastPlayEnd(program.category, end.playbackTime, itemID, program.progID, end.savedTime);
    record.savedTime = end.storedSavedTime;
    record.playbackTime = end.playbackTime;
    toolkit::fireAndForget(myData.addListenPodcast(std::move(record)), kTag);
}

void ControllerControlSlidePlayer::openPanel()
{
    // An attached widget is only asked to move; the state here changes when it calls the slide and
    // opened handlers.
    if (m_panelAttached) {
        Q_EMIT panelOpenRequested();
        return;
    }
    // With no widget, the handlers are run here in the order a finished movement would call them.
    onPanelSlide(1.0);
    onPanelOpened();
}

void ControllerControlSlidePlayer::closePanel()
{
    if (m_panelAttached) {
        Q_EMIT panelCloseRequested();
        return;
    }
    // Already collapsed: nothing changes, so no listener is notified.
    if (m_panelPosition <= 0.0 && m_aniValue <= 0.0)
        return;
    onPanelSlide(0.0);
    onPanelClosed();
}

void ControllerControlSlidePlayer::setPanelAttached(bool attached)
{
    m_panelAttached = attached;
}

void ControllerControlSlidePlayer::showReplyPage()
{
    m_isShowReplyPage = true;
    notifyListeners();
}

void ControllerControlSlidePlayer::closeReplyPage()
{
    m_isShowReplyPage = false;
    notifyListeners();
}

bool ControllerControlSlidePlayer::isDraggable() const
{
    return m_player.mode() == PlayerMode::podcastPlayer && m_podcastPanelData.has_value();
}

void ControllerControlSlidePlayer::onPanelSlide(double position)
{
    m_panelPosition = std::clamp(position, 0.0, 1.0);
    // Over positions 0 to 1 the value only climbs to 1 / 5 = 0.2, which is where both fades are
    // complete: the player bar is gone at position 0.25 and the podcast content appears from 0.5
    // to 1. onPanelOpened() then lifts the value to 1.
    m_aniValue = position < 5 ? position / 5 : 1.0;
    notifyListeners();
}

void ControllerControlSlidePlayer::onPanelOpened()
{
    m_panelPosition = 1.0;
    m_aniValue = 1.0;
    notifyListeners();
    // The radio may have taken over while the panel was still moving, when checkPanelState()
    // ignored it.
    checkPanelState();
}

void ControllerControlSlidePlayer::onPanelClosed()
{
    m_panelPosition = 0.0;
    m_aniValue = 0.0;
    // Its notification also announces the position and value set above.
    closeReplyPage();
    checkPanelState();
}

void ControllerControlSlidePlayer::checkPanelState()
{
    // Closing sets the position to 0 and calls back here, so this test also ends the recursion.
    if (m_panelPosition != 1.0 || m_player.mode() != PlayerMode::radioStreaming)
        return;
    closePanel();
    // An attached widget has only been asked to close so far, so the reply page is hidden now;
    // without a widget onPanelClosed() has already done it.
    if (m_isShowReplyPage)
        closeReplyPage();
}

double ControllerControlSlidePlayer::playerOpacity() const
{
    return 1.0 - easeInOut(within(m_aniValue, 0.0, 0.05));
}

double ControllerControlSlidePlayer::podcastOpacity() const
{
    return easeInOut(within(m_aniValue, 0.1, 0.2));
}
