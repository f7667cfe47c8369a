// The double-click sweep: every screen the gallery builds, each reachable control double
// clicked through the window as a listener does it (60 ms and 150 ms between the clicks, the
// event loop running between), counting the routes pushed (pages, dialogs, sheets): an opener
// gives exactly one, still showing afterwards. Each list row is pressed on its text and on its
// blank part, which must choose the same row. What the sweep opens is popped again before the
// next control. The verdict is the last line: "double-click sweep: passed" or the findings.
// With a screen's name (as kScreens names it) only that screen is swept.
#include "app/utils/logger.h"
#include "platform/platform_services.h"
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
#include "toolkit/navigator.h"
#include "toolkit/route_host.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

// Intended exceptions: controls that may act on both clicks, or must not be pressed here.
// Matched against the class or object name of the control or of a widget holding it.
const QStringList kExceptions{
    // Toggles (subscriptions, switches): a second click turns them back, as the listener asked.
    QStringLiteral("TwoStateButton"),
    QStringLiteral("TwoStateSwitch"),
    QStringLiteral("MultiStateSwitch"),
    // The window's own chrome: minimising or closing the window ends the run.
    QStringLiteral("DeskTopWindowTitleBar"),
};

// Counts the routes pushed on any navigator: each push gives its navigator a new host.
class PushCounter final : public QObject
{
public:
    int pushes = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && qobject_cast<toolkit::Navigator *>(watched)
            && qobject_cast<toolkit::RouteHost *>(static_cast<QChildEvent *>(event)->child()))
            ++pushes;
        return false;
    }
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

bool excepted(const QWidget *control)
{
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

// Routes on the stacks now that were not there before.
int newRoutes(QWidget *window, const Stacks &before)
{
    int added = 0;
    for (toolkit::Navigator *navigator : window->findChildren<toolkit::Navigator *>()) {
        for (toolkit::Route *route : navigator->routes()) {
            bool known = false;
            for (const auto &[stacked, routes] : before)
                known = known || (stacked == navigator && routes.contains(route));
            added += known ? 0 : 1;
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
            if (shown && view && view->isVisible() && !excepted(view))
                pressRow(window, view, picture);
        }
    }

private:
    void doubleClickOnce(QWidget *window, QWidget *control, int gap, const QString &what)
    {
        const Stacks before = stacksOf(window);
        m_counter.pushes = 0;
        testing_support::doubleClick(control, gap, stepVirtualTime);
        letRun(600);
        const int pushed = m_counter.pushes;
        const int showing = newRoutes(window, before);
        if (pushed > 1)
            findings.append(what + QStringLiteral(": a double click %1 ms apart pushed %2 routes").arg(gap).arg(pushed));
        else if (pushed == 1 && showing == 0)
            findings.append(what + QStringLiteral(": a double click %1 ms apart opened a route that did not stay").arg(gap));
        restore(before);
    }

    // The first row showing a text of its own is pressed on that text and on a blank part of
    // the row: both must press the row.
    void pressRow(QWidget *window, QAbstractItemView *view, const QString &picture)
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
                return;
            const int onTextPresses = pressesAt(window, view, onText);
            const int onBlankPresses = pressesAt(window, view, blank);
            if (onTextPresses != onBlankPresses)
                findings.append(picture + QStringLiteral(": ") + reachability::describe(view)
                                + QStringLiteral(": a click on a row's text presses it %1 times, on its blank part %2 times")
                                      .arg(onTextPresses)
                                      .arg(onBlankPresses));
            return;
        }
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

private:
    QHash<QString, QSet<QString>> m_done;
};

struct Screen
{
    const char *name;
    void (*render)(const QString &outDir);
};

const Screen kScreens[] = {
    {"main screen", renderMainScreenGallery},
    {"on-air screen", renderOnairGallery},
    {"dialogs", renderDialogGallery},
    {"start screens", renderStartScreenGallery},
    {"account", renderAccountGallery},
    {"player bar", gallery::renderPlayerBarGallery},
    {"chat", gallery::renderChatGallery},
    {"podcast", gallery::renderPodcastGallery},
    {"window chrome", gallery::renderChromeGallery},
    {"live panel", gallery::renderLiveGallery},
    {"list kit", gallery::renderKitGallery},
    {"replies", gallery::renderRepliesGallery},
    {"settings", gallery::renderSettingsGallery},
    {"programme home", gallery::renderProgramHomeGallery},
    {"podcast lists", gallery::renderPodcastListsGallery},
    {"programme schedule", gallery::renderScheduleGallery},
    {"programme boards", gallery::renderBoardsGallery},
    {"customer service", gallery::renderCsGallery},
    {"list tiles", gallery::renderTilesGallery},
    {"my page", gallery::renderMyGallery},
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK KR")));
    Logger::installToolkitSink();
    gallery::installCountingAnimationTicker();

    // What a control may ask of the system is only counted: no restart, quit, browser or
    // window change leaves the run.
    fakes::FakeAppControl appControl;
    fakes::FakeUrlLauncher urlLauncher;
    fakes::FakeWindowManager windowManager;
    Sweep sweep;
    app.installEventFilter(&sweep.m_counter);
    gallery::setAfterPicture([&sweep](QWidget *shown, const QString &picture) { sweep(shown, picture); });

    // The pictures are the gallery's business: they go to a folder of their own, then away.
    QTemporaryDir pictures;
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTextStream out(stdout);
    bool known = only.isEmpty();
    for (const Screen &screen : kScreens) {
        if (!only.isEmpty() && QLatin1String(screen.name) != only)
            continue;
        known = true;
        out << "double-click sweep: " << screen.name << Qt::endl;
        screen.render(pictures.path());
    }
    if (!known) {
        out << "double-click sweep: no screen named " << only << Qt::endl;
        return 2;
    }
    out << "double-click sweep: " << sweep.swept << " controls on " << sweep.screens << " pictures" << Qt::endl;
    for (const QString &finding : std::as_const(sweep.findings))
        out << "DOUBLE CLICK " << finding << Qt::endl;
    out << (sweep.findings.isEmpty() ? "double-click sweep: passed" : "double-click sweep: FAILED") << Qt::endl;
    return sweep.findings.isEmpty() ? 0 : 1;
}
