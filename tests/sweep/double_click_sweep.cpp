// The double-click sweep: every screen the gallery builds, each reachable control double
// clicked through the window as a listener does it (60 ms and 150 ms between the clicks, the
// event loop running between), counting what each double click did: the pages pushed, the
// dialogs and sheets shown (and whether they still show afterwards), the writes and account
// requests sent to the in-process servers, the addresses given to the browser and a toggle's
// state changes. An opener gives exactly one page or dialog, still showing afterwards; a
// write goes out once; a toggle (a heart, a subscription, a switch) turns once; a stepper,
// for which each press is one more step, steps twice. Each list row is pressed on
// its text and on its blank part, which must choose the same row. What the sweep opens is
// popped again before the next control. The verdict is the last line: "double-click sweep:
// passed" or the findings.
//
// With a screen's name (as kScreens names it) only that screen is swept. The screens whose
// gallery goes on from one picture to the next by what the previous one shows are swept one
// picture per process: this program runs itself once per picture (a child, which runs no
// other), each child building the gallery up to its picture from the gallery's own fixture,
// so that nothing the sweep did to one picture reaches the next.
#include "platform/platform_services.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_time.h"
#include "tests/gallery/gallery_account.h"
#include "tests/gallery/gallery_app_screens.h"
#include "tests/gallery/gallery_boards.h"
#include "tests/gallery/gallery_chat.h"
#include "tests/gallery/gallery_chrome.h"
#include "tests/gallery/gallery_cs.h"
#include "tests/gallery/gallery_kit.h"
#include "tests/gallery/gallery_live.h"
#include "tests/gallery/gallery_my.h"
#include "tests/gallery/gallery_onair.h"
#include "tests/gallery/gallery_picture.h"
#include "tests/gallery/gallery_player_bar.h"
#include "tests/gallery/gallery_podcast.h"
#include "tests/gallery/gallery_podcasts.h"
#include "tests/gallery/gallery_program_home.h"
#include "tests/gallery/gallery_replies.h"
#include "tests/gallery/gallery_schedule.h"
#include "tests/gallery/gallery_settings.h"
#include "tests/gallery/gallery_settle.h"
#include "tests/gallery/gallery_tiles.h"
#include "tests/support/double_click.h"
#include "tests/support/fake_app_control.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/fake_window_manager.h"
#include "tests/support/reachability.h"
#include "tests/support/test_helpers.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/route_host.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

// Intended exceptions: controls that must not be pressed here. Matched against the class or
// object name of the control or of a widget holding it.
const QStringList kExceptions{
    // The window's own title bar (the bar only, not the pages under it): minimising or
    // closing the window ends the run.
    QStringLiteral("titleBar"),
};

// What the application asks the servers to change or to count, and what the account pages ask
// (a sign-in, a search for an ID, a modification, a leave), by the start of the page's name.
bool isWrite(const QString &path)
{
    static const QStringList kWriting{QStringLiteral("Write_"), QStringLiteral("SetInfo_"), QStringLiteral("ModifyInfo_"),
                                      QStringLiteral("Del_"), QStringLiteral("DelInfo_"), QStringLiteral("Data_ViewCount_"),
                                      QStringLiteral("UserInfo_"), QStringLiteral("Reg_")};
    const QString page = path.section(QLatin1Char('/'), -1);
    return std::any_of(kWriting.begin(), kWriting.end(), [&page](const QString &start) { return page.startsWith(start); });
}

// Counts the routes pushed on the navigators that were there before (each push gives its
// navigator a new host; the first routes of navigators that a new page brings are part of that
// page), and the writes any in-process server receives. What was seen is kept until reset.
class PushCounter final : public QObject
{
public:
    int pushes = 0;
    int dialogs = 0;                                // of the pushes, dialogs and sheets
    QList<QPointer<toolkit::Navigator>> navigators; // the navigators that count
    QList<QPointer<toolkit::RouteHost>> hosts;
    std::map<QString, int> writes; // page path -> requests

    PushCounter()
    {
        fakes::FakeHttpServer::setRequestWatcher([this](const fakes::RecordedRequest &request) {
            // An advertisement's views come with what is shown, not with what was clicked.
            const bool view = request.path.endsWith(QLatin1String("/Reg_AdverAction.asp")) && request.queryValue(QStringLiteral("action")) == QLatin1String("0");
            if (isWrite(request.path) && !view)
                ++writes[request.path];
        });
    }
    ~PushCounter() override { fakes::FakeHttpServer::setRequestWatcher({}); }
    PushCounter(const PushCounter &) = delete;
    PushCounter &operator=(const PushCounter &) = delete;

    void reset(QList<QPointer<toolkit::Navigator>> counted)
    {
        pushes = 0;
        dialogs = 0;
        brief = 0;
        ++m_generation;
        navigators = std::move(counted);
        hosts.clear();
        writes.clear();
    }

    // A host is told to its navigator once it is whole: when it is first polished, as it is
    // shown (while it is being added, it is not a host yet).
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *navigator = qobject_cast<toolkit::Navigator *>(watched);
        if (event->type() != QEvent::ChildPolished || !navigator || !navigators.contains(navigator))
            return false;
        auto *host = qobject_cast<toolkit::RouteHost *>(static_cast<QChildEvent *>(event)->child());
        if (host && !hosts.contains(host)) {
            ++pushes;
            dialogs += qobject_cast<toolkit::ModalRoute *>(host->route()) ? 1 : 0;
            hosts.append(host);
            // A route the second click took away again goes within its exit; a message that
            // closes by itself stays up for seconds (on the run's clock, virtual or not).
            const qint64 shownAtMs = platform::clock().nowMsecsSinceEpoch();
            connect(host, &QObject::destroyed, this, [this, shownAtMs, generation = m_generation] {
                if (generation == m_generation && platform::clock().nowMsecsSinceEpoch() - shownAtMs < kBriefMs)
                    ++brief;
            });
        }
        return false;
    }

    static constexpr qint64 kBriefMs = 1000;
    int brief = 0; // of the pushes, routes gone again within kBriefMs

private:
    int m_generation = 0; // the double click that the hosts belong to
};

void stepVirtualTime(int ms)
{
    if (auto *scheduler = dynamic_cast<fakes::FakeScheduler *>(&platform::scheduler()))
        scheduler->advance(ms);
}

// Lets transitions and the stand-in's answers run for a while of real (and virtual) time.
void letRun(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    gallery::waitFor([&] { return elapsed.elapsed() >= testing_support::scaledWaitMs(ms); });
}

// The steppers: each press is one more step (the window's opacity, the time-shift's 30 s,
// a day of the music schedule, a month of the calendar), so a double click is two steps.
// Swept wherever they are, the title bar too.
const QStringList kSteppers{
    QStringLiteral("opacityDownButton"),
    QStringLiteral("opacityUpButton"),
    QStringLiteral("timeMachineBack"),
    QStringLiteral("timeMachineForward"),
    QStringLiteral("radioPlayerRewind"),
    QStringLiteral("radioPlayerForward"),
    QStringLiteral("musicScheduleBackward"),
    QStringLiteral("musicScheduleForward"),
    QStringLiteral("qt_calendar_prevmonth"),
    QStringLiteral("qt_calendar_nextmonth"),
};

bool isStepper(const QWidget *control)
{
    return kSteppers.contains(control->objectName());
}

bool excepted(const QWidget *control)
{
    if (isStepper(control))
        return false;
    for (const QWidget *widget = control; widget; widget = widget->parentWidget()) {
        if (kExceptions.contains(widget->objectName()) || kExceptions.contains(QLatin1String(widget->metaObject()->className())))
            return true;
    }
    return false;
}

QString nameOf(const QWidget *control)
{
    const auto *button = qobject_cast<const QAbstractButton *>(control);
    const QString text = button && !button->text().isEmpty() ? QStringLiteral(" \"") + button->text() + QLatin1Char('"') : QString();
    return reachability::describe(control) + text;
}

using Stacks = QList<std::pair<QPointer<toolkit::Navigator>, QList<QPointer<toolkit::Route>>>>;

Stacks stacksOf(QWidget *window)
{
    Stacks stacks;
    for (toolkit::Navigator *navigator : window->findChildren<toolkit::Navigator *>()) {
        QList<QPointer<toolkit::Route>> routes;
        for (toolkit::Route *route : navigator->routes())
            routes.append(route);
        stacks.append({navigator, routes});
    }
    return stacks;
}

// Routes on the stacks of the navigators there before that were not on them then: pages, and
// dialogs and sheets (the first routes of navigators a new page brings are part of that page).
struct Showing
{
    int pages = 0;
    int dialogs = 0;
    int all() const { return pages + dialogs; }
};

Showing newRoutes(const Stacks &before)
{
    Showing added;
    for (const auto &[navigator, routes] : before) {
        if (!navigator)
            continue;
        for (toolkit::Route *route : navigator->routes()) {
            if (!routes.contains(route))
                ++(qobject_cast<toolkit::ModalRoute *>(route) ? added.dialogs : added.pages);
        }
    }
    return added;
}

// Pops what came since before, so that the next control finds the screen as it was.
void restore(const Stacks &before)
{
    for (const auto &[navigator, routes] : before) {
        while (navigator && navigator->canPop() && !routes.contains(navigator->currentRoute()))
            navigator->pop();
    }
    letRun(400);
}

class Sweep
{
public:
    QStringList findings;
    int swept = 0;   // controls double clicked
    int screens = 0; // pictures swept
    int acted = 0;   // double clicks and row presses made: what may have changed the screens' state
    // Whether a list is pressed once per screen (as a control is), not on every picture.
    bool rowsOncePerScreen = false;

    void operator()(QWidget *window, const QString &picture)
    {
        if (!window)
            return;
        ++screens;
        // Each control once per screen (the part of the picture's name before its state).
        QSet<QString> &done = m_done[picture.section(QLatin1Char('-'), 0, 0)];
        // Held weakly: what a double click opened, and what the pop after it took away, goes.
        QList<QPointer<QWidget>> widgets;
        for (QWidget *found : window->findChildren<QWidget *>())
            widgets.append(found);
        const QPointer<QWidget> shown(window);
        for (const QPointer<QWidget> &control : std::as_const(widgets)) {
            if (!shown)
                return;
            if (!control)
                continue;
            QWidget *found = control.data();
            const bool tappable = qobject_cast<QAbstractButton *>(found) || found->cursor().shape() == Qt::PointingHandCursor;
            if (!tappable || !found->isVisible() || excepted(found))
                continue;
            const QString name = nameOf(found);
            if (done.contains(name) || reachability::reachAt(found, found->rect().center()).reach != reachability::Reach::reached)
                continue;
            done.insert(name);
            ++swept;
            ++acted;
            for (const int gap : testing_support::kDoubleClickGapsMs) {
                if (!control || !control->isVisible())
                    break;
                doubleClickOnce(window, control, gap, picture + QStringLiteral(": ") + name);
            }
        }
        QList<QPointer<QAbstractItemView>> views;
        for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
            views.append(view);
        for (const QPointer<QAbstractItemView> &view : std::as_const(views)) {
            if (!shown || !view || !view->isVisible() || excepted(view))
                continue;
            const QString rows = QStringLiteral("rows of ") + reachability::describe(view);
            if (rowsOncePerScreen && done.contains(rows))
                continue;
            if (pressRow(window, view, picture) && rowsOncePerScreen)
                done.insert(rows);
        }
    }

private:
    void doubleClickOnce(QWidget *window, QWidget *control, int gap, const QString &what)
    {
        const Stacks before = stacksOf(window);
        const qsizetype launchedBefore = m_browser ? m_browser->launched.size() : 0;
        QList<QPointer<toolkit::Navigator>> navigators;
        for (const auto &[navigator, routes] : before)
            navigators.append(navigator);
        m_counter.reset(navigators);
        // A toggle turns once for a double click: its state changes are counted.
        int turned = 0;
        QMetaObject::Connection turning;
        if (auto *button = qobject_cast<QAbstractButton *>(control); button && button->isCheckable())
            turning = QObject::connect(button, &QAbstractButton::toggled, [&turned] { ++turned; });
        // A stepper steps twice: its clicks are counted.
        int stepped = 0;
        QMetaObject::Connection stepping;
        auto *stepper = isStepper(control) ? qobject_cast<QAbstractButton *>(control) : nullptr;
        const bool enabled = control->isEnabled();
        if (stepper)
            stepping = QObject::connect(stepper, &QAbstractButton::clicked, [&stepped] { ++stepped; });
        testing_support::doubleClick(control, gap, stepVirtualTime);
        letRun(600);
        QObject::disconnect(turning);
        QObject::disconnect(stepping);
        const int pushed = m_counter.pushes;
        const int pushedDialogs = m_counter.dialogs;
        const Showing showing = newRoutes(before);
        const qsizetype launched = m_browser ? m_browser->launched.size() - launchedBefore : 0;
        QStringList writes;
        for (const auto &[path, count] : m_counter.writes)
            writes.append(QStringLiteral("%1 x%2").arg(path.section(QLatin1Char('/'), -1)).arg(count));
        const QString at = what + QStringLiteral(": a double click %1 ms apart").arg(gap);
        if (m_log && (pushed > 0 || showing.all() > 0 || launched > 0 || !writes.isEmpty()))
            *m_log << "  " << at << QStringLiteral(": pushed %1 (%2 dialogs or sheets), still showing %3 pages and %4 dialogs or sheets").arg(pushed).arg(pushedDialogs).arg(showing.pages).arg(showing.dialogs)
                   << (writes.isEmpty() ? QString() : QStringLiteral(", sent ") + writes.join(QStringLiteral(", ")))
                   << (launched ? QStringLiteral(", opened %1 addresses").arg(launched) : QString()) << Qt::endl;
        if (pushed > 1)
            findings.append(at + QStringLiteral(" pushed %1 routes (%2 of them dialogs or sheets)").arg(pushed).arg(pushedDialogs));
        else if (m_counter.brief > 0)
            findings.append(at + QStringLiteral(" opened a route that was gone again within a second"));
        for (const auto &[path, count] : m_counter.writes) {
            const QString page = path.section(QLatin1Char('/'), -1);
            if (count > 1)
                findings.append(at + QStringLiteral(" sent %1 %2 times").arg(page).arg(count));
        }
        if (launched > 1)
            findings.append(at + QStringLiteral(" opened %1 addresses in the browser").arg(launched));
        if (turned > 1)
            findings.append(at + QStringLiteral(" changed its state %1 times").arg(turned));
        if (stepper && enabled && stepped != 2)
            findings.append(at + QStringLiteral(" stepped %1 times, not twice").arg(stepped));
        restore(before);
    }

    // The first row showing a text of its own is pressed on that text and on a blank part of
    // the row: both must press the row. Answers whether a row was pressed.
    bool pressRow(QWidget *window, QAbstractItemView *view, const QString &picture)
    {
        const QAbstractItemModel *model = view->model();
        for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view->rootIndex());
            QWidget *cell = view->indexWidget(index);
            QLabel *text = cell ? cell->findChild<QLabel *>() : nullptr;
            const QRect rect = view->visualRect(index);
            if (!text || !text->isVisible() || !view->viewport()->rect().contains(rect))
                continue;
            const QPoint onText = text->mapTo(window, text->rect().center());
            QPoint blank(-1, -1);
            for (int x = rect.right() - 2; x > rect.left() && blank.x() < 0; x -= 4) {
                const QPoint point = view->viewport()->mapTo(window, QPoint(x, rect.center().y()));
                QWidget *under = window->childAt(point);
                if (under == view->viewport() || under == cell)
                    blank = point;
            }
            if (blank.x() < 0)
                return false;
            ++acted;
            const int onTextPresses = pressesAt(window, view, onText);
            const int onBlankPresses = pressesAt(window, view, blank);
            if (onTextPresses != onBlankPresses)
                findings.append(picture + QStringLiteral(": ") + reachability::describe(view)
                                + QStringLiteral(": a click on a row's text presses it %1 times, on its blank part %2 times")
                                      .arg(onTextPresses)
                                      .arg(onBlankPresses));
            return true;
        }
        return false;
    }

    int pressesAt(QWidget *window, QAbstractItemView *view, QPoint point)
    {
        const Stacks before = stacksOf(window);
        QSignalSpy pressed(view, &QAbstractItemView::pressed);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
        const int count = int(pressed.count());
        letRun(300);
        restore(before);
        return count;
    }

public:
    PushCounter m_counter;
    // Counts the addresses a double click gave the browser, when set.
    const fakes::FakeUrlLauncher *m_browser = nullptr;
    // Takes a line for each double click that did something, when set.
    QTextStream *m_log = nullptr;
    // The controls swept so far, by screen: each is swept once per screen.
    QHash<QString, QSet<QString>> m_done;
};

struct Screen
{
    const char *name;
    void (*render)(const QString &outDir);
    // Swept one picture per process: its gallery's next step needs what its picture shows.
    bool picturePerProcess = false;
};

const Screen kScreens[] = {
    {"main screen", renderMainScreenGallery},
    {"on-air screen", renderOnairGallery},
    {"dialogs", renderDialogGallery},
    {"start screens", renderStartScreenGallery},
    {"account", renderAccountGallery, true},
    {"player bar", gallery::renderPlayerBarGallery},
    {"chat", gallery::renderChatGallery, true},
    {"podcast", gallery::renderPodcastGallery},
    {"window chrome", gallery::renderChromeGallery},
    {"live panel", gallery::renderLiveGallery},
    {"list kit", gallery::renderKitGallery},
    {"replies", gallery::renderRepliesGallery, true},
    {"settings", gallery::renderSettingsGallery},
    {"programme home", gallery::renderProgramHomeGallery, true},
    {"podcast lists", gallery::renderPodcastListsGallery},
    {"programme schedule", gallery::renderScheduleGallery, true},
    {"programme boards", gallery::renderBoardsGallery, true},
    {"customer service", gallery::renderCsGallery},
    {"list tiles", gallery::renderTilesGallery},
    {"my page", gallery::renderMyGallery},
};

// Marks a process as a child of the sweep: it sweeps the pictures it is given and never
// starts another process.
constexpr auto kChildMark = "DOD_DOUBLE_CLICK_SWEEP_CHILD";
// More children than any screen's gallery needs: a gallery that never ends stops there.
constexpr int kMostChildren = 80;
constexpr auto kVerdictPassed = "double-click sweep: passed";
constexpr auto kVerdictFailed = "double-click sweep: FAILED";
// A child's last words before its verdict: where the next child starts, or that the gallery
// has no more pictures.
constexpr auto kNextPicture = "double-click sweep: next picture ";
constexpr auto kGalleryEnded = "double-click sweep: the gallery ended";

struct Options
{
    QString screen;
    std::optional<int> from; // a child's first picture to sweep, counted from 0
    QString doneFile;        // the controls swept before, and after it those the child swept
    QString picturesDir;
};

Options optionsOf(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--from") && i + 1 < arguments.size())
            options.from = arguments.at(++i).toInt();
        else if (argument == QLatin1String("--done") && i + 1 < arguments.size())
            options.doneFile = arguments.at(++i);
        else if (argument == QLatin1String("--pictures") && i + 1 < arguments.size())
            options.picturesDir = arguments.at(++i);
        else
            options.screen = argument;
    }
    return options;
}

// The controls swept so far, one "screen<TAB>control" a line.
void readDone(const QString &path, QHash<QString, QSet<QString>> &done)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.contains(QLatin1Char('\t')))
            done[line.section(QLatin1Char('\t'), 0, 0)].insert(line.section(QLatin1Char('\t'), 1));
    }
}

void writeDone(const QString &path, const QHash<QString, QSet<QString>> &done)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (auto it = done.constBegin(); it != done.constEnd(); ++it) {
        for (const QString &control : it.value())
            out << it.key() << '\t' << control << '\n';
    }
}

// Sweeps a screen in child processes, one after the other: each builds the gallery from its
// own fixture up to the first picture not swept yet and sweeps on until a picture where it
// acted (what it did there could change what the gallery's next step finds), then ends.
// Gives the children's findings and the run's verdict; answers the exit code.
int sweepPicturePerProcess(const QString &screen, QTextStream &out)
{
    // A child never starts children: whatever asks it to, it refuses.
    if (qEnvironmentVariableIsSet(kChildMark)) {
        out << "double-click sweep: a child of the sweep starts no other" << Qt::endl;
        return 2;
    }
    QTemporaryDir work;
    const QString doneFile = work.filePath(QStringLiteral("done.txt"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildMark), QStringLiteral("1"));
    // A child builds the gallery up to its picture and sweeps: its time grows with the
    // picture's place; the sweep's waits scale with the machine's load.
    const int childLimitMs = testing_support::scaledLimitMs(300000);
    QStringList findings;
    int pictures = 0;
    int children = 0;
    bool ended = false;
    for (int from = 0; !ended && children < kMostChildren; ++children) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {screen, QStringLiteral("--from"), QString::number(from), QStringLiteral("--done"),
                                                              doneFile, QStringLiteral("--pictures"), work.path()});
        if (!child.waitForStarted(testing_support::scaledLimitMs(30000)) || !child.waitForFinished(childLimitMs)) {
            child.kill();
            child.waitForFinished(testing_support::scaledLimitMs(30000));
            findings.append(QStringLiteral("%1, from picture %2: the sweep did not end in time").arg(screen).arg(from));
            break;
        }
        const QString said = QString::fromLocal8Bit(child.readAllStandardOutput());
        std::optional<int> next;
        for (const QString &line : said.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("DOUBLE CLICK ")))
                findings.append(line.mid(13));
            else if (line.startsWith(QLatin1String(kNextPicture)))
                next = line.mid(int(qstrlen(kNextPicture))).toInt();
            else if (line == QLatin1String(kGalleryEnded))
                ended = true;
            else if (!line.startsWith(QLatin1String("double-click sweep: ")))
                out << line << Qt::endl;
            pictures += line.startsWith(QLatin1String("picture ")) ? 1 : 0;
        }
        const bool verdict = said.contains(QLatin1String(child.exitCode() == 0 ? kVerdictPassed : kVerdictFailed));
        if (child.exitStatus() != QProcess::NormalExit || !verdict || (!ended && (!next || *next <= from))) {
            findings.append(QStringLiteral("%1, from picture %2: the sweep ended without its verdict (exit code %3)").arg(screen).arg(from).arg(child.exitCode()));
            break;
        }
        if (next)
            from = *next;
    }
    if (!ended && children >= kMostChildren)
        findings.append(QStringLiteral("%1: the gallery did not end after %2 children").arg(screen).arg(children));
    QHash<QString, QSet<QString>> done;
    readDone(doneFile, done);
    int swept = 0;
    for (const QSet<QString> &controls : std::as_const(done)) {
        for (const QString &control : controls)
            swept += control.startsWith(QLatin1String("rows of ")) ? 0 : 1;
    }
    out << "double-click sweep: " << swept << " controls on " << pictures << " pictures in " << children << " processes" << Qt::endl;
    for (const QString &finding : std::as_const(findings))
        out << "DOUBLE CLICK " << finding << Qt::endl;
    const bool passed = findings.isEmpty() && pictures > 0;
    out << (passed ? kVerdictPassed : kVerdictFailed) << Qt::endl;
    return passed ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<QApplication> app = gallery::startDrawingProgram(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK KR")));
    QTextStream out(stdout);
    const Options options = optionsOf(QCoreApplication::arguments());

    const Screen *const begin = std::begin(kScreens);
    const Screen *const end = std::end(kScreens);
    const Screen *const named = std::find_if(begin, end, [&](const Screen &screen) { return QLatin1String(screen.name) == options.screen; });
    if (!options.screen.isEmpty() && named == end) {
        out << "double-click sweep: no screen named " << options.screen << Qt::endl;
        return 2;
    }
    if (named != end && named->picturePerProcess && !options.from) {
        out << "double-click sweep: " << named->name << Qt::endl;
        return sweepPicturePerProcess(options.screen, out);
    }
    // Only a child of the sweep sweeps part of a gallery, and only of such a screen.
    if (options.from && (named == end || !named->picturePerProcess || !qEnvironmentVariableIsSet(kChildMark))) {
        out << "double-click sweep: part of a gallery is swept only by a child of the sweep" << Qt::endl;
        return 2;
    }

    // What a control may ask of the system is only counted: no restart, quit, browser or
    // window change leaves the run.
    fakes::FakeAppControl appControl;
    fakes::FakeUrlLauncher urlLauncher;
    fakes::FakeWindowManager windowManager;
    // A popup or a window-modal dialog of the toolkit's own (a menu, a combo box's list) runs
    // its own event loop, which no later click of the sweep would leave: it is closed soon.
    QTimer closePopups;
    QObject::connect(&closePopups, &QTimer::timeout, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closePopups.start(1000);
    Sweep sweep;
    sweep.m_browser = &urlLauncher;
    sweep.m_log = &out;
    app->installEventFilter(&sweep.m_counter);
    const auto verdict = [&sweep, &out] {
        out << "double-click sweep: " << sweep.swept << " controls on " << sweep.screens << " pictures" << Qt::endl;
        for (const QString &finding : std::as_const(sweep.findings))
            out << "DOUBLE CLICK " << finding << Qt::endl;
        const bool failed = !sweep.findings.isEmpty();
        out << (failed ? kVerdictFailed : kVerdictPassed) << Qt::endl;
        return failed ? 1 : 0;
    };
    if (options.from) {
        // A child: the gallery builds its pictures from its own fixture; from the first one
        // not swept yet each is swept, until one where the sweep acted. The process ends
        // there, before the gallery's next step could meet what the sweep did.
        readDone(options.doneFile, sweep.m_done);
        sweep.rowsOncePerScreen = true;
        const auto finish = [&](const QString &lastWords) {
            writeDone(options.doneFile, sweep.m_done);
            out << lastWords << Qt::endl;
            const int code = verdict();
            out.flush();
            std::fflush(stdout);
            std::_Exit(code); // what the gallery would do next is no business of this child
        };
        int seen = 0;
        gallery::setAfterPicture([&](QWidget *shown, const QString &picture) {
            const int index = seen++;
            if (index < *options.from)
                return;
            out << "picture " << index << " (" << picture << ")" << Qt::endl;
            const int actedBefore = sweep.acted;
            sweep(shown, picture);
            if (sweep.acted != actedBefore)
                finish(QLatin1String(kNextPicture) + QString::number(index + 1));
        });
        named->render(options.picturesDir);
        finish(QLatin1String(kGalleryEnded));
    }

    gallery::setAfterPicture([&sweep](QWidget *shown, const QString &picture) { sweep(shown, picture); });
    // The pictures are the gallery's business: they go to a folder of their own, then away.
    QTemporaryDir pictures;
    for (const Screen *screen = begin; screen != end; ++screen) {
        if (named != end && screen != named)
            continue;
        if (screen->picturePerProcess && named == end) {
            out << "double-click sweep: " << screen->name << " is swept one picture per process; name it" << Qt::endl;
            continue;
        }
        out << "double-click sweep: " << screen->name << Qt::endl;
        screen->render(pictures.path());
    }
    return verdict();
}
