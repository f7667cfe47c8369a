/*
 * Tells which of the three live icons have data and opens what a tap on each asks for. The queries
 * read ProgramInfoDataManager at the moment of the call and cache nothing, and a change of the
 * manager is passed on as this controller's own notification. The three openers first take a
 * OneTap, then check that the data is still there, and only then navigate or show a dialog. After
 * dispose the manager pointer is null, so the queries report empty and the openers return without
 * doing anything.
 */
#include "app/controllers/panel_floating_live_controller.h"

#include "app/managers/manager_app.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/manager_program_info_data.h"
#include "app/models/model_poll.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/one_tap.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/screen_pages.h"
#include "app/utils/int_extension.h"
#include "app/utils/logger.h"
#include "platform/web_address.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "PanelFloatingLiveController";

} // namespace

PanelFloatingLiveController::PanelFloatingLiveController(const toolkit::AppContext &context, QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_context(context)
    , m_programs(&context.get<ProgramInfoDataManager>())
{
    // The animation starts at the value openLivePanle runs to, so the panel is open from the start
    // without a first run.
    m_animation.set(1.0, {});
    connect(m_programs.data(), &toolkit::ChangeNotifier::changed, this, [this] { notifyListeners(); });
}

PanelFloatingLiveController::~PanelFloatingLiveController()
{
    dispose();
}

// Runs from the destructor and may have been called before it: the second time the pointer is
// already null and the disconnect is skipped.
void PanelFloatingLiveController::dispose()
{
    if (m_programs)
        disconnect(m_programs.data(), nullptr, this, nullptr);
    m_programs = nullptr;
    m_animation.stop();
}

// openVisibleRadio relies on this check before it dereferences both the manager and its optional
// record.
bool PanelFloatingLiveController::visibleRadioIsEmpty() const
{
    // Only an address the player may open makes a visible radio: another would open a black
    // page with nothing to watch.
    return !m_programs || !m_programs->visibleRadio().has_value() || !platform::isWebAddress(m_programs->visibleRadio()->url1);
}

bool PanelFloatingLiveController::pollIsEmpty() const
{
    return !m_programs || !m_programs->poll().has_value();
}

bool PanelFloatingLiveController::noticeIsEmpty() const
{
    return !m_programs || !m_programs->newNotice().has_value();
}

std::optional<ModelNotice> PanelFloatingLiveController::noticeInfo() const
{
    return m_programs ? m_programs->newNotice() : std::nullopt;
}

void PanelFloatingLiveController::openLivePanle()
{
    m_animation.run(1.0, kAnimationMs, [this](double) { notifyListeners(); }, {});
}

void PanelFloatingLiveController::closeLivePanel()
{
    m_animation.run(0.0, kAnimationMs, [this](double) { notifyListeners(); }, {});
}

// Example: at 23:30 a record with start 2300 and end 100 gives 23:00 today and, because 01:00 is
// earlier than 23:30, an end of 2500, which is 01:00 tomorrow.
PanelFloatingLiveController::Window PanelFloatingLiveController::visibleRadioWindow(const ModelVisibleRadio &record,
                                                                                    const QDateTime &koreaNow)
{
    // Midnight is built with koreaNow's own UTC offset, so the device's time zone does not shift
    // the window.
    const QDateTime midnight(koreaNow.date(), QTime(0, 0), Qt::OffsetFromUTC, koreaNow.offsetFromUtc());
    int endTime = record.endTime;
    const auto nowOfDay = std::chrono::milliseconds(koreaNow.time().msecsSinceStartOfDay());
    // The comparison is strict: an end equal to the present time stays on today's date.
    if (IntExtension::roziziTime(endTime) < nowOfDay)
        endTime += 2400;
    const auto at = [&midnight](int hhmm) {
        return midnight.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(IntExtension::roziziTime(hhmm)).count());
    };
    return {at(record.startTime), at(endTime)};
}

// The photo's ID travels as boardID, and the quotes around the redirect are part of its value.
QString PanelFloatingLiveController::noticeRoute(const ModelNotice &notice)
{
    return u"/home?programID="_s + QString::number(notice.pid) + u"&boardID="_s + QString::number(notice.photoID)
           + u"&redirect=\"/programHomePhoto\""_s;
}

QCoro::Task<void> PanelFloatingLiveController::openVisibleRadio(QWidget *context)
{
    // The hold lives in the coroutine's frame, so it is released only when the pushed page is
    // popped or an early return ends the call.
    std::optional<OneTap> hold = OneTap::take(context);
    if (!hold || visibleRadioIsEmpty())
        co_return;
    const ModelVisibleRadio record = *m_programs->visibleRadio();
    const Window window = visibleRadioWindow(record, AppManager::currentDate());
    auto *navigator = qobject_cast<toolkit::Navigator *>(RoziziNavigator::getRootNavigatorContext(context));
    if (!navigator) {
        Logger::warning(kTag, u"no main navigator: the visible radio is not opened"_s);
        co_return;
    }
    ScreenPages::VisibleRadio radio;
    radio.url = record.url1;
    radio.title = record.title;
    radio.start = window.start;
    radio.end = window.end;
    ScreenPages *pages = &m_context.get<ScreenPages>();
    // The route's builder captures copies and no this, so it does not depend on the controller
    // when it runs.
    const toolkit::AppContext services = m_context;
    auto *route = new toolkit::PageRoute([pages, services, radio] { return pages->visibleRadio(services, radio); });
    co_await navigator->push(route);
}

QCoro::Task<void> PanelFloatingLiveController::pollViewDialog(QWidget *context)
{
    std::optional<OneTap> hold = OneTap::take(context);
    if (!hold || !m_programs || !m_programs->poll())
        co_return;
    auto showing = m_context.get<DialogPresenter>().showPoll(context, m_context, *m_programs->poll());
    co_await std::move(showing);
}

QCoro::Task<void> PanelFloatingLiveController::openNotice(QWidget *context)
{
    std::optional<OneTap> hold = OneTap::take(context);
    const std::optional<ModelNotice> notice = noticeInfo();
    NavigatorManager *manager = NavigatorManager::of(context);
    if (!hold || !notice || !manager)
        co_return;
    // The notice was copied before this step, so the route is that of the notice present at the
    // tap, even if the manager's data changes on the way back.
    manager->returnToFirstNavigator();
    co_await manager->pushNamed(noticeRoute(*notice));
}
