#pragma once

#include "app/controllers/main_check_sequence.h"
#include "app/models/model_intro_ad.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// The start-up: the checks run one after the other (the order, the step reached and what a
// stop means) and their work with the services and the servers, for the splash page and the
// page of the intro advertisements after it, which show the dialogs and the pages the start
// leads to. Each operation reads the services it needs from the context when it runs and
// keeps nothing of the controller across its waits: a step may go on after the splash page
// has gone (the window closing).
class RouteSplashController
{
public:
    // The number of tries of the application information and the pause after each failed one.
    static constexpr int kAppInfoTries = 3;
    static constexpr qint64 kAppInfoRetryDelayMs = 1000;

    // How the checks ended: every one done (the intro advertisements and "/main" follow),
    // stopped at the application information while the internet answers (the safe-mode
    // screen), or stopped otherwise (the network dialog, without a way out).
    enum class Stop {
        finished,
        safeMode,
        offline
    };

    struct IntroAds
    {
        QList<ModelIntroAd> images;
        QList<ModelIntroAd> videos;
    };

    explicit RouteSplashController(const toolkit::AppContext &context);

    // The step running, or the one the checks stopped at.
    MainCheckSequence currentStep() const { return m_step; }
    // Runs the checks from the first while page exists (a step that throws is logged and
    // counts as done); askRetry is the first step's network dialog. How they ended; nothing
    // when the page went first (the window closing). The caller keeps this alive meanwhile.
    QCoro::Task<std::optional<Stop>> runChecks(QPointer<QWidget> page, std::function<QCoro::Task<bool>()> askRetry);

    // The first step: the connectivity watch; without a connection askRetry runs (the network
    // dialog with its retry button) and the internet is probed after each "retry" until it
    // answers or the listener stops asking; then the application, the member, the alarms'
    // preferences and the stations are set up. A failure of the set-up is logged.
    QCoro::Task<void> initialize(std::function<QCoro::Task<bool>()> askRetry) const;
    // The application information: applied when the server gave it (its server state may
    // switch safe mode on and stop there), safe mode otherwise. True when it was answered.
    QCoro::Task<bool> checkAppInfo() const;
    // The member's information; a member signed in without an ID is signed out. The answer
    // of the check.
    QCoro::Task<bool> checkUserInfo() const;
    // The programmes on air now; a channel without one gets its whole day asked for again.
    QCoro::Task<void> fetchProgramNowInfo() const;
    // The main audio spots, unless the server said there are no advertisements; their
    // entries are not used on the desktop.
    QCoro::Task<void> fetchMainAudio() const;
    // Starts the download of the channel's term banner (not awaited).
    void downloadTermBanner() const;
    // The podcast banners, then the recommended podcasts.
    QCoro::Task<void> fetchPodcast() const;
    // The alarms set again and the sleep timer read; a failure is logged.
    QCoro::Task<void> reprogramAlarms() const;
    // Whether the internet answers the probe.
    QCoro::Task<bool> isInternetReachable() const;

    // The application information, asked up to tries times with a pause of pauseMs after each
    // try that was not answered; the last reply, nothing when no try was answered.
    QCoro::Task<std::optional<QJsonObject>> appInfo(int tries, qint64 pauseMs) const;
    // Whether the intro advertisements are shown: not when the server said there are none,
    // nor when an alarm started the application and asked to skip them (the preferences file
    // read again for it).
    bool showsIntroAds() const;
    // The intro pictures (one try), then the intro videos; a list whose call failed is empty.
    QCoro::Task<IntroAds> introAds() const;
    // The alarm's wish to skip the intro advertisements holds for one start.
    void forgetAlarmSkipAd() const;
    // The start is over: the application runs normally, in the mode the listener chose
    // (simple or not).
    void finishStart() const;

private:
    // The step's work (or what a test put in its place); whether the checks go on.
    QCoro::Task<bool> runStep(MainCheckSequence step, std::function<QCoro::Task<bool>()> askRetry);

    toolkit::AppContext m_context;
    MainCheckSequence m_step = MainCheckSequence::appInitialize;
};
