// Stall benchmark: the whole application offscreen against the stand-in, driven through its own
// widgets, opening every screen the gallery builds as a listener opens it, each in turn. For
// each opening it takes the longest time the application's event loop did not answer (the
// driver's "stall": the late ticks of a 5 ms timer inside the application) from the tap until
// the screen has settled (it showed and a while passed in which its pictures and rows came).
// The whole is done in several runs, each a fresh application with empty caches, or with
// --full-cache a picture cache as full as the application lets it grow (1,000 pictures, which
// its first use reads and checks).
//
//   bench_screen_stall [--runs N] [--settle-ms N] [--limit-ms N] [--steps] [--full-cache] [--app APPLICATION]
//
// --app measures another build of the application (this build's by default), such as an
// optimised one: a debug build's stalls are not the ones a listener meets.
// Prints one line per screen: the longest stall of its openings in each run, as min, median
// and max over the runs, and which opening gave the max, then the most CPU time the interface
// thread spent without answering, as median and max over the runs: on a quiet machine the two
// are about the same, on a busy one the first grows with the load and the second much less;
// with --steps also one line per opening. A screen none of whose openings was reached says so. Each run prints the machine's
// load and how long it took; the rests in which screens settle are timed on the monotonic
// clock. The exit code is 1 when a screen's median is over the limit (80 ms by default: meant
// for a quiet machine), 2 when a run failed or the arguments were refused.
#include "bench/bench_args.h"
#include "bench/bench_clock.h"
#include "bench/bench_driver.h"
#include "testkit/app_process.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

// The longest a screen's median may hold the event loop: five frames.
constexpr int kLimitMs = 80;
// As many pictures as the application keeps at most.
constexpr int kFullCachePictures = 1000;

// An action as the driver takes it, or one of the benchmark's own:
//   "show NAME"  waits until the widget is visible (20 s at most; the step fails without it)
//   "gone NAME"  waits until it is hidden
//   "tab SHARE"  clicks the programme home's tab strip at that share of its width
//   "rest MS"    lets the application run
//   "click NAME", "type NAME TEXT"
//                the driver's, tried again for a while when the widget does not take it yet
// Any other action is a driver command whose reply must be "ok".
struct Step
{
    QString screen; // as the gallery names it
    QString what;
    QStringList open;  // measured
    QStringList close; // not measured: back to where the next step starts
};

// From the on-air screen at channel 0, signed out, with the guide seen; every step leaves the
// application where the next one starts. A step not reached leaves it where it stopped: the
// steps after it may then not be reached either.
const std::vector<Step> &steps()
{
    static const std::vector<Step> kSteps{
        {"on-air screen", "channel 1", {"click onairTab1", "show onairChannelPage1"}, {}},
        {"on-air screen", "channel 0", {"click onairTab0", "show onairChannelPage0"}, {}},
        {"player bar", "volume", {"click volumeIcon", "show volumeSlider"}, {"click volumeIcon"}},
        {"dialogs", "music schedule", {"click radioPlayerSchedule", "show modalBarrier"}, {"key Escape", "gone modalBarrier"}},
        {"live panel", "notice", {"click liveNoticeIcon", "rest 300"}, {"key Escape"}},
        // Signed out, the my tab asks for the login first; the stand-in's demo member signs in.
        {"dialogs", "login question", {"click bottomTab3", "show dialogCard"}, {}},
        {"account", "login page", {"click dialogFirstButton", "show LoginPage"}, {}},
        // Signed in, the login page goes back to where the question was asked.
        {"my page", "after signing in", {"type idField demo", "type pwdField demo1234", "click loginButton", "gone LoginPage", "click bottomTab3", "show routeMy"}, {}},
        {"main screen", "on-air tab", {"click bottomTab2", "show RouteOnair"}, {"show onairChannelPage0"}},
        // The chat's preview shows to a member only.
        {"chat", "open", {"click PanelBoardPreview", "show boardList"}, {"drag slideChatHandle 0.5,0.5 0.5,40", "show PanelBoardPreview", "rest 300"}},
        // The home of channel 0's programme on air, its tabs by where they lie on the strip of
        // five (From DJ, 게시판, 선곡표, 팟캐스트, 출석랭킹; with four, one of the middle ones
        // is missing and the others move over).
        {"programme home", "open (From DJ)", {"click onairChannelPage0", "show programHomePage"}, {}},
        {"programme boards", "tab at 0.3 (게시판)", {"tab 0.3", "rest 300"}, {}},
        {"replies", "a board entry", {"click toDjRowTitle", "show PanelDetailText"}, {"key Escape", "gone PanelDetailText"}},
        {"programme home", "tab at 0.5 (선곡표)", {"tab 0.5", "rest 300"}, {}},
        {"podcast lists", "tab at 0.7 (팟캐스트)", {"tab 0.7", "rest 300"}, {}},
        {"programme home", "tab at 0.9 (출석랭킹)", {"tab 0.9", "rest 300"}, {}},
        {"programme boards", "tab at 0.1 (From DJ)", {"tab 0.1", "rest 300"}, {"click homeBack", "gone programHomePage"}},
        {"podcast lists", "podcast page", {"click onairTab3", "show RouteOnairPodcast"}, {}},
        {"podcast lists", "category list", {"scrollto seeAllCategory1", "click seeAllCategory1", "show RoutePodcastProgramList"}, {}},
        // An episode of the category's first programme: the programme on air has no replay
        // tab at every hour, the podcast lists always have episodes.
        {"podcast", "the slide player", {"click programName", "show RoutePodcastEpisodeList", "scrollto podcastItemPlay", "click podcastItemPlay", "show ControlPodcastPlayer"}, {"drag ControlPodcastPlayer 0.5,0.1 0.5,0.95", "gone ControlPodcastPlayer", "click episodeListBack", "gone RoutePodcastEpisodeList"}},
        {"podcast lists", "back to the on-air screen", {"click appBarBack", "gone RoutePodcastProgramList", "click onairTab0", "show onairChannelPage0"}, {}},
        {"programme schedule", "schedule tab", {"click bottomTab1", "show programListTabs"}, {}},
        {"programme schedule", "search", {"click programSearchButton", "show RouteProgramSearch"}, {"click appBarBack", "gone RouteProgramSearch"}},
        {"list tiles", "events tab", {"click bottomTab0", "show eventTabs"}, {}},
        {"customer service", "all-menu tab", {"click bottomTab4", "show allMenuRows"}, {}},
        {"settings", "preferences", {"click allMenuPreferences", "show appBarBack"}, {"click appBarBack", "show allMenuRows"}},
        {"settings", "regions", {"click allMenuRegions", "show appBarBack"}, {"click appBarBack", "show allMenuRows"}},
        {"settings", "tips", {"click allMenuTips", "show appBarBack"}, {"click appBarBack", "show allMenuRows"}},
        {"settings", "storage", {"click allMenuStorage", "show appBarBack"}, {"click appBarBack", "show allMenuRows"}},
        {"customer service", "centre", {"click allMenuCsCenter", "show csFaq"}, {"click appBarBack", "show allMenuRows"}},
        {"window chrome", "simple mode", {"click allMenuSimpleMode", "show simplePages"}, {"click simpleExitButton", "gone simplePages"}},
        {"main screen", "back to on-air", {"click bottomTab2", "show RouteOnair"}, {}},
        {"my page", "my tab", {"click bottomTab3", "show routeMy"}, {"click bottomTab2", "show RouteOnair"}},
    };
    return kSteps;
}

// The gallery's screens, in its order. "list kit" has no screen of its own: its pieces are in
// every list above.
const QStringList kScreens{"start screens", "main screen", "window chrome", "dialogs", "on-air screen",
                           "player bar", "live panel", "chat", "podcast", "account",
                           "settings", "customer service", "my page", "programme home", "programme schedule",
                           "programme boards", "replies", "list kit", "podcast lists", "list tiles"};

// The driver's "stall": the longest time the event loop did not answer, and the most CPU time
// the interface thread spent without answering (the application's own share of a stall on a
// busy machine); -1 for an opening not reached.
struct Stall
{
    qint64 ms = -1;
    qint64 cpuMs = -1;
};

struct Measure
{
    QString screen;
    QString what;
    Stall stall;
};

class StallRun
{
public:
    StallRun(const QString &app, int settleMs, bool verbose, bool fullCache)
        : m_run(app, QStringLiteral(DOD_STANDIN_BINARY))
        , m_driver(m_run)
        , m_settleMs(settleMs)
        , m_verbose(verbose)
        , m_fullCache(fullCache)
    {
    }

    // The measures of one run; empty when it failed.
    std::vector<Measure> run()
    {
        QTextStream err(stderr);
        QString error;
        if (!m_run.startStandin()) {
            err << "bench_screen_stall: the stand-in did not start\n"
                << m_run.standin.output() << Qt::endl;
            return {};
        }
        if (!m_driver.markGuideSeen(&error) || (m_fullCache && !m_driver.fillPictureCache(kFullCachePictures, &error))
            || !m_driver.startApp(&error)) {
            err << "bench_screen_stall: " << error << Qt::endl;
            return {};
        }
        // The start: from the driver's connection (Qt's plug-ins are loaded) to the main screen.
        m_driver.ask(QStringLiteral("stall"));
        std::vector<Measure> measures;
        const bool main = m_driver.becomesVisible(QStringLiteral("RouteMain"), 60000);
        measures.push_back({QStringLiteral("start screens"), QStringLiteral("to the main screen"), main ? stall() : Stall{}});
        const auto playing = [&] { return m_run.standin.output().contains(".stream/media_"); };
        if (!main || !waitGently([&] { return playing() || !m_run.app.isRunning(); }, 120000, 100) || !playing()) {
            err << "bench_screen_stall: the application never played live\n"
                << m_run.app.output() << Qt::endl;
            return {};
        }
        rest(m_settleMs);
        measures.push_back({QStringLiteral("main screen"), QStringLiteral("first live audio"), stall()});
        for (const Step &step : steps()) {
            if (!m_run.app.isRunning())
                return {};
            stall();
            const bool reached = perform(step.open);
            if (reached)
                rest(m_settleMs);
            measures.push_back({step.screen, step.what, reached ? stall() : Stall{}});
            if (m_verbose) {
                const Stall &last = measures.back().stall;
                QTextStream(stdout) << "  " << step.screen << " / " << step.what << ": "
                                    << (reached ? QStringLiteral("%1 ms (CPU %2 ms)").arg(last.ms).arg(last.cpuMs) : m_failure) << Qt::endl;
            }
            perform(step.close);
        }
        m_run.stop();
        return measures;
    }

private:
    Stall stall()
    {
        const QStringList reply = m_driver.ask(QStringLiteral("stall")).split(QLatin1Char(' '));
        return {reply.value(0, QStringLiteral("-1")).toLongLong(), reply.value(1, QStringLiteral("-1")).toLongLong()};
    }
    // On the monotonic clock, not stretched by the load: the time a screen has to settle is
    // the same on a busy machine.
    void rest(int ms)
    {
        restFor(ms, [&] { return !m_run.app.isRunning(); });
    }

    bool perform(const QStringList &actions)
    {
        for (const QString &action : actions) {
            const QString verb = action.section(QLatin1Char(' '), 0, 0);
            const QString rest = action.section(QLatin1Char(' '), 1);
            bool done = true;
            QString reply;
            if (verb == QLatin1String("show"))
                done = m_driver.becomesVisible(rest, 20000);
            else if (verb == QLatin1String("gone"))
                done = m_driver.becomesHidden(rest, 20000);
            else if (verb == QLatin1String("tab"))
                done = (reply = m_driver.clickTabs(QStringLiteral("TabStrip"), rest.toDouble())) == QLatin1String("ok");
            else if (verb == QLatin1String("rest"))
                this->rest(rest.toInt());
            else if (verb == QLatin1String("click"))
                done = (reply = m_driver.click(rest)) == QLatin1String("ok");
            else if (verb == QLatin1String("type"))
                done = (reply = m_driver.type(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1))) == QLatin1String("ok");
            else
                done = (reply = m_driver.ask(action)) == QLatin1String("ok");
            if (!done) {
                m_failure = QStringLiteral("not reached (%1%2)").arg(action, reply.isEmpty() ? QString() : QStringLiteral(": ") + reply);
                return false;
            }
        }
        return true;
    }

    apprun::AppRun m_run;
    BenchDriver m_driver;
    int m_settleMs;
    bool m_verbose;
    bool m_fullCache;
    QString m_failure;
};

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchCommandLine line(QStringLiteral("bench_screen_stall"), {BenchCommandLine::numeric(QStringLiteral("--runs")),
                                                                 BenchCommandLine::numeric(QStringLiteral("--settle-ms")),
                                                                 BenchCommandLine::numeric(QStringLiteral("--limit-ms")),
                                                                 BenchCommandLine::flag(QStringLiteral("--steps")),
                                                                 BenchCommandLine::flag(QStringLiteral("--full-cache")),
                                                                 BenchCommandLine::text(QStringLiteral("--app"), QStringLiteral("APPLICATION"))});
    if (const std::optional<int> exitCode = readBenchArguments(line, app.arguments()))
        return *exitCode;
    const int runs = std::max(1, line.number(QStringLiteral("--runs"), 3));
    // Long enough for a screen's pictures and rows to come from the stand-in.
    const int settleMs = line.number(QStringLiteral("--settle-ms"), 1500);
    const int limitMs = line.number(QStringLiteral("--limit-ms"), kLimitMs);
    const bool verbose = line.isSet(QStringLiteral("--steps"));
    const bool fullCache = line.isSet(QStringLiteral("--full-cache"));
    const QString appBinary = line.value(QStringLiteral("--app"), QStringLiteral(DOD_APP_BINARY));
    QTextStream out(stdout);

    // Per screen, per run: the longest stall and the opening that gave it, and the most CPU time
    // of its openings.
    struct Worst
    {
        qint64 ms = -1;
        QString what;
        qint64 cpuMs = -1;
    };
    std::map<QString, std::vector<Worst>> worst;
    for (int i = 0; i < runs; ++i) {
        out << "run " << i + 1 << " of " << runs << (fullCache ? ", picture cache full" : ", picture cache empty") << ", "
            << MachineLoad::now().text() << Qt::endl;
        BenchWindow window;
        StallRun run(appBinary, settleMs, verbose, fullCache);
        const std::vector<Measure> measures = run.run();
        if (measures.empty())
            return 2;
        window.end();
        out << "run " << i + 1 << " took " << window.text() << Qt::endl;
        std::map<QString, Worst> ofRun;
        for (const Measure &m : measures) {
            Worst &entry = ofRun[m.screen];
            if (m.stall.ms > entry.ms) {
                entry.ms = m.stall.ms;
                entry.what = m.what;
            }
            entry.cpuMs = std::max(entry.cpuMs, m.stall.cpuMs);
        }
        for (const auto &[screen, entry] : ofRun)
            worst[screen].push_back(entry);
    }

    bool over = false;
    for (const QString &screen : kScreens) {
        out << screen.leftJustified(20) << ' ';
        const auto found = worst.find(screen);
        std::vector<qint64> values;
        std::vector<qint64> cpuValues;
        QString maxWhat;
        qint64 max = -1;
        if (found != worst.end()) {
            for (const Worst &run : found->second) {
                if (run.ms < 0)
                    continue;
                values.push_back(run.ms);
                cpuValues.push_back(run.cpuMs);
                if (run.ms > max) {
                    max = run.ms;
                    maxWhat = run.what;
                }
            }
        }
        if (values.empty()) {
            out << (screen == QLatin1String("list kit") ? "no screen of its own: its pieces are in the lists above" : "not reached")
                << Qt::endl;
            continue;
        }
        const qint64 med = median(values);
        over = over || med > limitMs;
        out << "min " << *std::min_element(values.begin(), values.end()) << " ms, median " << med << " ms, max " << max
            << " ms (" << maxWhat << "), " << values.size() << " runs; CPU median " << median(cpuValues) << " ms, max "
            << *std::max_element(cpuValues.begin(), cpuValues.end()) << " ms" << (med > limitMs ? "  OVER" : "") << Qt::endl;
    }
    out << "limit " << limitMs << " ms for the median: " << (over ? "over" : "within") << Qt::endl;
    return over ? 1 : 0;
}
