#include "tests/gallery/gallery_settle.h"

#include "app/utils/logger.h"
#include "app/widgets/banner_strip.h"
#include "app/widgets/controls/radio_busy_indicator.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/kit/sliced_rows.h"
#include "platform/animation_ticker.h"
#include "platform/platform_services.h"
#include "testkit/fake_time.h"
#include "tests/support/own_home.h"
#include "tests/support/reachability.h"
#include "tests/support/test_helpers.h"
#include "toolkit/animation_ticker.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace gallery {

namespace {

// Real time a picture may take to settle; the stand-in answers within milliseconds, a
// request it leaves unanswered ends with the application's time-out of a few seconds.
constexpr int kSettleLimitMs = 10000;
// The most virtual time one round moves on, however long the round took: a loaded machine
// must not jump past a time-out in one step.
constexpr qint64 kMaxStepMs = 50;

// The platform's ticker, counting the frame subscriptions that are alive: a transition holds
// one from its start until its last frame.
class CountingAnimationTicker final : public toolkit::AnimationTicker
{
public:
    explicit CountingAnimationTicker(std::shared_ptr<toolkit::AnimationTicker> inner)
        : m_inner(std::move(inner))
    {
    }

    qint64 nowMs() const override { return m_inner->nowMs(); }

    Handle everyFrame(std::function<void()> onFrame) override
    {
        auto frames = std::make_shared<Handle>(m_inner->everyFrame(std::move(onFrame)));
        auto running = m_running;
        ++*running;
        return Handle([frames, running] {
            --*running;
            frames->stop();
        });
    }

    int running() const { return *m_running; }

private:
    std::shared_ptr<toolkit::AnimationTicker> m_inner;
    std::shared_ptr<int> m_running = std::make_shared<int>(0);
};

std::weak_ptr<CountingAnimationTicker> &installedTicker()
{
    static std::weak_ptr<CountingAnimationTicker> ticker;
    return ticker;
}

int runningTransitions()
{
    const auto ticker = installedTicker().lock();
    return ticker ? ticker->running() : 0;
}

// Shown in the window and not cut off by what holds it (a row scrolled out of its list is
// not in view). A widget without a size yet (a picture loading without a placeholder) is in
// view where it stands.
bool inView(const QWidget *widget)
{
    if (!widget->isVisible())
        return false;
    if (!widget->size().isEmpty())
        return !widget->visibleRegion().isEmpty();
    const QWidget *holder = widget->parentWidget();
    return holder && holder->visibleRegion().intersects(QRect(widget->pos(), QSize(1, 1)));
}

// Where a part of a kit control sits: the screen or panel that holds the control.
QString holderOf(const QWidget *part)
{
    const QWidget *control = part->parentWidget();
    const QWidget *holder = control ? control->parentWidget() : nullptr;
    return reachability::describe(holder ? holder : control);
}

void stepVirtualTime(qint64 ms)
{
    if (auto *scheduler = dynamic_cast<fakes::FakeScheduler *>(&platform::scheduler()))
        scheduler->advance(ms);
    else
        QCoreApplication::sendPostedEvents();
}

} // namespace

std::unique_ptr<QApplication> startDrawingProgram(int &argc, char **argv, const Variant &variant)
{
    setCurrentVariant(variant);
    // The pictures' cache and every other folder of the user's stay in a home of the run's
    // own, which goes when the program ends.
    static const testing_support::OwnHome home;
    // The offscreen platform gets the listener's screen; a platform named otherwise (a real
    // display) keeps its own, which the program's check of the window then judges.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        QFile screen(QDir(home.path()).filePath(QStringLiteral("listeners-screen.json")));
        if (!home.path().isEmpty() && screen.open(QIODevice::WriteOnly) && screen.write(offscreenScreenConfig(variant)) > 0 && screen.flush())
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
        else
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_SCALE_FACTOR", QByteArray::number(variant.ratio));
    auto app = std::make_unique<QApplication>(argc, argv);
    Logger::installToolkitSink();
    installCountingAnimationTicker();
    return app;
}

void installCountingAnimationTicker()
{
    auto ticker = std::make_shared<CountingAnimationTicker>(platform::schedulerAnimationTicker());
    installedTicker() = ticker;
    toolkit::setAnimationTicker(std::move(ticker));
}

QStringList stillWaitingFor(QWidget *window)
{
    QStringList waiting;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!inView(widget))
            continue;
        const QString name = widget->objectName();
        if (name == QLatin1String("asyncLoading"))
            waiting.append(QStringLiteral("the loading row in ") + holderOf(widget));
        else if (name == QLatin1String("pollLoading"))
            waiting.append(QStringLiteral("the poll's counts"));
        else if (qobject_cast<RadioBusyIndicator *>(widget))
            waiting.append(QStringLiteral("the player's busy indicator ") + reachability::describe(widget));
        else if (auto *strip = qobject_cast<BannerStrip *>(widget); strip && !strip->picture())
            waiting.append(QStringLiteral("the first banner picture of ") + reachability::describe(widget));
        else if (auto *image = qobject_cast<RoziziImageView *>(widget); image && image->state() == RoziziImageView::State::loading)
            waiting.append(QStringLiteral("the picture ") + image->options().path);
        else if (image && image->isFitting())
            waiting.append(QStringLiteral("the picture ") + image->options().path + QStringLiteral(" decoded at its laid-out size"));
    }
    for (const SlicedRows *rows : window->findChildren<SlicedRows *>()) {
        const auto *list = qobject_cast<const QWidget *>(rows->parent());
        if (rows->isBuilding())
            waiting.append(QStringLiteral("the rows still coming in ") + (list ? reachability::describe(list) : QStringLiteral("a list")));
    }
    if (const int transitions = runningTransitions(); transitions > 0)
        waiting.append(QStringLiteral("%1 running transition(s)").arg(transitions));
    return waiting;
}

bool waitFor(const std::function<bool()> &done)
{
    // What was posted so far first (a widget added to a shown layout shows only then), the
    // clock standing still.
    stepVirtualTime(0);
    if (done())
        return true;
    const qint64 limitMs = testing_support::scaledWaitMs(kSettleLimitMs);
    QElapsedTimer limit;
    limit.start();
    QElapsedTimer pace;
    pace.start();
    while (limit.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        stepVirtualTime(std::clamp<qint64>(pace.restart(), 1, kMaxStepMs));
        if (done())
            return true;
    }
    return false;
}

QStringList waitUntilSettled(QWidget *window)
{
    QPointer<QWidget> watched(window);
    QStringList waiting;
    const auto check = [&] {
        waiting = watched ? stillWaitingFor(watched) : QStringList{QStringLiteral("its window, which went away")};
        return waiting.isEmpty() || !watched;
    };
    waitFor([&] {
        if (!check())
            return false;
        // What just arrived (a picture, the last rows) has asked for a layout that is still
        // posted: the window is settled only once that layout ran and asked for nothing more.
        QCoreApplication::sendPostedEvents();
        return check();
    });
    return waiting;
}

QStringList shownErrors(QWidget *window)
{
    QStringList errors;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        if ((name == QLatin1String("asyncError") || name == QLatin1String("asyncRetryLine")) && inView(widget))
            errors.append(QStringLiteral("the kit's error in ") + holderOf(widget));
    }
    return errors;
}

QStringList shownPictureBoxes(QWidget *window)
{
    QStringList boxes;
    for (auto *image : window->findChildren<RoziziImageView *>()) {
        if (image->state() == RoziziImageView::State::error && inView(image))
            boxes.append(QStringLiteral("the grey box of the picture \"%1\" in ").arg(image->options().path) + holderOf(image));
    }
    return boxes;
}

} // namespace gallery
