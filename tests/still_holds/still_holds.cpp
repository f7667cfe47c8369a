// The still-holds check: what the listener sees holds still while content changes. Every
// settled picture of a main screen the gallery builds is left open on virtual time through a
// banner rotation and a round of the player's subtitle, looked at every 100 ms: a control in
// view that moves or leaves the view fails it, and so does a picture in view that shows
// nothing (a rotation that took its picture away before the next one was ready). A control in
// a list is placed in the list's content (a list scrolling to a new row moves its rows on
// purpose); a control that goes away (a list rebuilt) is not followed, and one that comes
// meanwhile must lie in the view.
// The verdict is the last line: "still holds: passed" or the findings.
// Usage: still_holds "SCREEN"  (as kScreens names it)
#include "app/controllers/banner_rotator.h"
#include "app/main/app_look.h"
#include "app/routes/route_onair_podcast.h"
#include "app/widgets/controls/control_radio_player_marquee.h"
#include "app/widgets/controls/player_widget.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "platform/platform_services.h"
#include "testkit/fake_time.h"
#include "testkit/wait.h"
#include "tests/gallery/gallery_account.h"
#include "tests/gallery/gallery_app_screens.h"
#include "tests/gallery/gallery_boards.h"
#include "tests/gallery/gallery_chat.h"
#include "tests/gallery/gallery_cs.h"
#include "tests/gallery/gallery_live.h"
#include "tests/gallery/gallery_my.h"
#include "tests/gallery/gallery_onair.h"
#include "tests/gallery/gallery_picture.h"
#include "tests/gallery/gallery_podcast.h"
#include "tests/gallery/gallery_podcasts.h"
#include "tests/gallery/gallery_program_home.h"
#include "tests/gallery/gallery_schedule.h"
#include "tests/gallery/gallery_settings.h"
#include "tests/gallery/gallery_settle.h"
#include "tests/support/reachability.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <iterator>

namespace {

// How often the window is looked at, on virtual time.
constexpr int kStepMs = 100;
// Real time given to each step for what comes from outside the interface thread (a picture
// decoded on a worker, the stand-in's answers).
constexpr int kRealMsPerStep = 4;
// How long a picture that comes into view with its row may take to arrive (real time).
constexpr int kArrivingPictureMs = 2000;
// The longest a picture's window stays open: a subtitle longer than that is followed so far.
constexpr qint64 kLongestMs = 30000;

struct Screen
{
    const char *name;
    void (*render)(const QString &outDir);
};

// The main screens: the application's pages as the gallery builds them (not its dialogs,
// start screens, nor the fixtures of single parts: the list kit's, the player bar and the
// reply lists alone; the replies are followed on the boards' text pages).
const Screen kScreens[] = {
    {"main screen", renderMainScreenGallery},
    {"on-air screen", renderOnairGallery},
    {"live panel", gallery::renderLiveGallery},
    {"chat", gallery::renderChatGallery},
    {"podcast", gallery::renderPodcastGallery},
    {"account", renderAccountGallery},
    {"settings", gallery::renderSettingsGallery},
    {"customer service", gallery::renderCsGallery},
    {"my page", gallery::renderMyGallery},
    {"programme home", gallery::renderProgramHomeGallery},
    {"programme schedule", gallery::renderScheduleGallery},
    {"programme boards", gallery::renderBoardsGallery},
    {"podcast lists", gallery::renderPodcastListsGallery},
};

// The part of widget that what holds it up to window lets show (a list's viewport included),
// in window coordinates; empty when scrolled or slid out of sight.
QRect shownPart(const QWidget *widget, const QWidget *window)
{
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        shown &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    return shown & window->rect();
}

QRect placeOf(const QWidget *widget, const QWidget *window)
{
    return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
}

// The content of the list the widget scrolls in (a list's viewport cuts it on purpose), if
// any: a list scrolling to a new row moves its rows on purpose, so they are placed in it.
QWidget *listContentOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        QWidget *parent = w->parentWidget();
        const auto *area = parent ? qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()) : nullptr;
        if (area && area->viewport() == parent)
            return w;
    }
    return nullptr;
}

template<typename Holder>
bool isInside(const QWidget *widget)
{
    for (const QWidget *up = widget; up; up = up->parentWidget()) {
        if (qobject_cast<const Holder *>(up))
            return true;
    }
    return false;
}

QString describeRect(const QRect &rect)
{
    return QStringLiteral("(%1, %2, %3 × %4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

struct Held
{
    QPointer<QWidget> widget;
    QString name;
    QPointer<QWidget> list; // the list's content it scrolls in, if any
    QRect place;            // in the list's content, else in the window
};

QRect placeIn(const QWidget *widget, const QWidget *list, const QWidget *window)
{
    return placeOf(widget, list ? list : window);
}

// The visible, enabled controls shown in the window.
QList<Held> controlsShown(QWidget *window)
{
    QList<Held> shown;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->isEnabled() || !reachability::isControl(widget) || widget->width() <= 0 || widget->height() <= 0)
            continue;
        if (shownPart(widget, window).isEmpty())
            continue;
        QWidget *list = listContentOf(widget);
        shown.append({widget, reachability::describe(widget), list, placeIn(widget, list, window)});
    }
    return shown;
}

// How long the window is left open: a banner rotation (the slowest one, with a turn of the
// podcast page's banner in it) and a round of every subtitle in view.
qint64 openFor(QWidget *window)
{
    qint64 ms = std::max<qint64>(BannerRotator::kTickMs, 2 * RouteOnairPodcast::kRotationMs) + 2 * kStepMs;
    for (RadioSubtitleMarquee *marquee : window->findChildren<RadioSubtitleMarquee *>()) {
        if (!marquee->isVisible() || marquee->text().isEmpty())
            continue;
        const qreal round = marquee->fontMetrics().horizontalAdvance(marquee->text()) + RadioSubtitleMarquee::gapFor(marquee->text().size());
        ms = std::max(ms, qint64(round * 1000 / RadioSubtitleMarquee::kPixelsPerSecond) + 2 * kStepMs);
    }
    return std::min(ms, kLongestMs);
}

void step(fakes::FakeScheduler &scheduler)
{
    scheduler.advance(kStepMs);
    QElapsedTimer real;
    real.start();
    while (real.elapsed() < kRealMsPerStep)
        QCoreApplication::processEvents(QEventLoop::AllEvents, kRealMsPerStep);
}

// Leaves the picture's window open and answers its findings, one line each.
QStringList stillHolds(QWidget *window, const QString &picture, fakes::FakeScheduler &scheduler)
{
    QStringList findings;
    QSet<QString> said;
    const auto find = [&](const QString &key, const QString &line) {
        if (!said.contains(key)) {
            said.insert(key);
            findings.append(picture + QStringLiteral(": ") + line);
        }
    };
    const QList<Held> held = controlsShown(window);
    QSet<const QWidget *> heldWidgets;
    for (const Held &control : held)
        heldWidgets.insert(control.widget);
    const qint64 open = openFor(window);
    QList<QRect> shownBefore;
    QHash<const RoziziImageView *, QElapsedTimer> loadingSince;
    for (qint64 elapsed = kStepMs; elapsed <= open; elapsed += kStepMs) {
        step(scheduler);
        const QString when = QStringLiteral(" after %1 ms").arg(elapsed);
        for (const Held &control : held) {
            if (!control.widget || (control.list.isNull() != !listContentOf(control.widget)))
                continue; // gone with its list's rows: the new rows are looked at below
            // Scrolled out of its list is the list's doing; anywhere else it left the view. The
            // video player's controls hide after a few idle seconds on purpose (a tap brings
            // them back).
            const bool hidesWhenIdle = isInside<PlayerWidget>(control.widget);
            if (!hidesWhenIdle && (!control.widget->isVisible() || (!control.list && shownPart(control.widget, window).isEmpty()))) {
                find(control.name + QStringLiteral("/left"), control.name + QStringLiteral(" left the view") + when);
                continue;
            }
            const QRect place = placeIn(control.widget, control.list, window);
            if (place != control.place)
                find(control.name + QStringLiteral("/moved"), control.name + QStringLiteral(" moved from ") + describeRect(control.place)
                                                                  + QStringLiteral(" to ") + describeRect(place) + when);
        }
        for (const Held &control : controlsShown(window)) {
            // A control that came meanwhile lies in the view (one there from the start is
            // followed above). Cut by a list's viewport is scrolling; anywhere else, part of it
            // is out of view.
            if (!heldWidgets.contains(control.widget) && !control.list && !window->rect().contains(control.place))
                find(control.name + QStringLiteral("/outside"),
                     control.name + QStringLiteral(" reaches out of the view at ") + describeRect(control.place) + when);
        }
        // A picture is blank where one was shown a step before (a rotation that drops the
        // shown picture before the next is ready), or when it comes and stays without its
        // picture. A picture that comes into view with a row gets the time its decode takes
        // on a busy machine: that is loading, not a blank of a rotation.
        QList<QRect> shownNow;
        for (RoziziImageView *view : window->findChildren<RoziziImageView *>()) {
            if (!view->isVisible() || shownPart(view, window).isEmpty())
                continue;
            const QRect place = placeOf(view, window);
            if (view->state() != RoziziImageView::State::loading) {
                loadingSince.remove(view);
                if (view->state() == RoziziImageView::State::picture)
                    shownNow.append(place);
                continue;
            }
            auto since = loadingSince.find(view);
            if (since == loadingSince.end()) {
                since = loadingSince.insert(view, QElapsedTimer());
                since->start();
            }
            if (!shownBefore.contains(place) && since->elapsed() < testing_support::scaledLimitMs(kArrivingPictureMs))
                continue;
            const QString name = reachability::describe(view);
            find(name + QStringLiteral("/blank"), name + QStringLiteral(" shows no picture at ") + describeRect(place) + when);
        }
        shownBefore = shownNow;
    }
    return findings;
}

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<QApplication> app = gallery::startDrawingProgram(argc, argv);
    setUpAppLook(*app);
    QTextStream out(stdout);
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const Screen *const named = std::find_if(std::begin(kScreens), std::end(kScreens),
                                             [&](const Screen &screen) { return QLatin1String(screen.name) == name; });
    if (named == std::end(kScreens)) {
        out << "still holds: no main screen named \"" << name << "\"" << Qt::endl;
        return 2;
    }

    QStringList findings;
    int looked = 0;
    gallery::setAfterPicture([&](QWidget *shown, const QString &picture) {
        // A moment of a transition, or a picture that did not settle, moves on purpose.
        if (!gallery::stillWaitingFor(shown).isEmpty())
            return;
        auto *scheduler = dynamic_cast<fakes::FakeScheduler *>(&platform::scheduler());
        if (!scheduler)
            return;
        ++looked;
        findings += stillHolds(shown, picture, *scheduler);
    });
    QTemporaryDir pictures;
    named->render(pictures.path());
    out << "still holds: " << named->name << ", " << looked << " pictures left open" << Qt::endl;
    for (const QString &finding : std::as_const(findings))
        out << "MOVES " << finding << Qt::endl;
    const bool failed = looked == 0 || !findings.isEmpty();
    out << (failed ? "still holds: FAILED" : "still holds: passed") << Qt::endl;
    return failed ? 1 : 0;
}
