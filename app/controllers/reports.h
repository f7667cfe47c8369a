#pragma once

#include <QVariant>

namespace toolkit {
class AppContext;
}

// The statistics reports of the screens and their controllers, sent without waiting and
// never read. A failed report is logged by its endpoint and otherwise forgotten. The
// listener's number is the signed-in member's (0 when nobody is).
class Reports
{
public:
    Reports() = delete;

    // The screens whose opening is counted under a number of their own.
    enum Screen {
        simpleMode = 19,
        safeMode = 20
    };
    // What an item's view is counted as.
    enum class Viewed {
        event,
        faq,
        tips,
        podcastRecommend
    };
    enum class AdverAction {
        view = 0,
        click = 1
    };

    // A screen (or a programme home's tab, from 1) was opened: with the current channel and
    // the programme on air on it (also inside a programme home, whose programme may be
    // another) and the member's number. Uses the context's StationManager and
    // OnairProgramProvider; channel 0 and PID 0 without them.
    static void screenAccess(const toolkit::AppContext &context, int screen, int from = 0);
    // A screen of its own was opened on channel, with pid on air there.
    static void screenAccessOn(int channel, int pid, int screen);
    // The application came to the foreground (screen 1) or left it (0); pause as the
    // statistics server reads it.
    static void appScreen(int appVer, int channel, int pause, int pid, int screen);

    // One view of an item.
    static void viewCount(Viewed what, qint64 itemID);
    // A podcast banner was tapped; the ID is sent in its text form, whatever it holds.
    static void podcastBannerView(const QVariant &itemID);
    // An advertisement was seen or clicked.
    static void adverAction(AdverAction action, qint64 adverID);

    // A song was picked from the song request's search results on the channel's programme.
    static void songSearchChosen(int channel, int pid);
    // A recording started on the channel's programme (userNo the member's when it began).
    static void recordStart(int channel, int pid, int userNo);
    // The listener left a podcast episode: how long it runs and where listening ended.
    static void podcastPlayEnd(int category, int playbackTime, qint64 itemID, int progID, int savedTime);

    // Start-up anomalies: no device identifier, and no user number after the user check.
    static void introWithoutFcmCode();
    static void introWithoutUserInfo();
};
