#pragma once

#include "app/navigation/route_state_base.h"
#include "app/routes/ad_info.h"
#include "platform/scheduler.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>

class DesktopVideoPlayer;
class DialogPresenter;
class GotoManager;
class QPushButton;
class RouteAdController;

namespace platform {
class IMediaPlayer;
}
namespace toolkit {
class Route;
}

// A full page with one advertisement, a picture or a video, its skip button and countdown.
// It reports its view when it starts and a click on a web link to the advertising server.
// A picture closes itself when its countdown has run out (one tick after 0; a picture
// without a time stays until skipped); a video closes at its end and may be skipped once its
// countdown has run out. A tap on the advertisement follows its link: a web link opens in the
// browser and the page waits, countdown paused, until the listener comes back to the
// application, then closes; a "goto:" link goes to the in-app links and closes the page; any
// other link is ignored.
class RouteAd : public RouteStateBase
{
    Q_OBJECT
public:
    static const QString kSkipText;          // "건너뛰기"
    static const QString kSkipCountdownText; // "초 후 건너뛰기", after the seconds left

    // isMainAd: shown by the main screen on a return to the application (in-app links are then
    // followed at once), not on the way in.
    RouteAd(const toolkit::AppContext &context, AdInfo adInfo, bool isMainAd, QWidget *parent = nullptr);
    ~RouteAd() override;

    // A page route holding the advertisement; the back action cannot close it.
    static toolkit::Route *route(const toolkit::AppContext &context, AdInfo adInfo, bool isMainAd);

    const AdInfo &adInfo() const { return m_adInfo; }
    bool isMainAd() const { return m_isMainAd; }
    int remainSeconds() const { return m_remainSeconds; }
    bool isCountingDown() const { return m_countdownTimer.isActive(); }
    bool isExternalWorkPending() const;
    QPushButton *skipButton() const { return m_skip; }
    QWidget *mainView() const { return m_mainView; }
    platform::IMediaPlayer *videoPlayer() const { return m_videoPlayer.get(); }

    // A tap on the advertisement.
    QCoro::Task<void> onTap();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void openVideo();
    void onVideoPosition(qint64 positionMs);
    void afterFirstFrame();
    void onTick();
    void onSkip();
    void stopVideo();
    void closePage();
    void rebuild();
    void placeChildren();

    GotoManager *m_gotoManager;
    DialogPresenter *m_dialogs;
    AdInfo m_adInfo;
    std::unique_ptr<RouteAdController> m_controller;
    bool m_isMainAd;
    int m_remainSeconds = AdInfo::kVideoDefaultSeconds;
    platform::ScheduledTimer m_countdownTimer;
    std::unique_ptr<platform::IMediaPlayer> m_videoPlayer;
    QWidget *m_mainView = nullptr;
    QPointer<DesktopVideoPlayer> m_videoView;
    QPushButton *m_skip = nullptr;
};
