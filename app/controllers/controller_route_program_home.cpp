#include "app/controllers/controller_route_program_home.h"

#include "app/apis/api_set_info_attend.h"
#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/program_subscription.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_blocked_info.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/models/model_subscribe_prog.h"
#include "app/navigation/dialog_presenter.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "platform/scheduler.h"

#include <QEasingCurve>
#include <QWidget>

namespace {

bool homeShown(const QPointer<QWidget> &context)
{
    return context && context->isVisible();
}

QCoro::Task<bool> changeSubscription(RouteProgramHomeController::Services services, ModelProgram program,
                                     QPointer<QWidget> context, bool subscribe)
{
    auto asking = services.dialogs->signInToGoOn(context, services.signIn);
    const bool signedIn = co_await std::move(asking);
    if (!signedIn)
        co_return false;
    const ModelSubscribeProg entry{program.ch, program.pid, program.pName, program.dispTime, program.imgThumb};
    // The local list follows the server also when the page has closed meanwhile.
    const ProgramSubscription subscription(services.myData);
    auto sending = subscription.send(entry, subscribe);
    const ProgramSubscription::Result sent = co_await std::move(sending);
    if (sent.outcome == WriteOutcome::done) {
        if (homeShown(context)) {
            DialogPresenter::Look look;
            look.barrierDismissible = true;
            auto telling =
                services.dialogs->inform(context, subscribe ? QStringLiteral("구독 설정했습니다.") : QStringLiteral("구독 해제했습니다."), look);
            co_await std::move(telling);
        }
        co_return true;
    }
    // A subscription that was not taken says nothing; a cancel that was not tells why.
    if (!subscribe && homeShown(context)) {
        co_await services.dialogs->tell(context, QStringLiteral("구독 해제에 실패하였습니다. 잠시 후 다시 시도해 주십시오.\n 사유: ") + sent.reason,
                                        DialogIcon::none);
    }
    if (sent.outcome == WriteOutcome::refused)
        co_return false;
    // No answer is no refusal: the server may have made the change. Its list of the member's
    // subscriptions says what to show.
    auto reading = subscription.reread(program.pid);
    const std::optional<bool> subscribed = co_await std::move(reading);
    co_return subscribed == subscribe;
}

} // namespace

AsyncToggle::Action RouteProgramHomeController::subscribeAction()
{
    // Holds no pointer into the controller past its first step: the answer may come after
    // the page closed, and still updates the local list.
    return [services = m_services, program = m_program, self = QPointer<RouteProgramHomeController>(this)](bool target) {
        const QPointer<QWidget> context = self ? self->m_actionContext : QPointer<QWidget>();
        return changeSubscription(services, program, context, target);
    };
}

RouteProgramHomeController::RouteProgramHomeController(ModelProgram program, Services services, QObject *parent)
    : ChangeNotifier(parent)
    , m_program(std::move(program))
    , m_services(services)
    , m_blocked(services.blocked)
    , m_tabTitles(tabTitlesFor(m_program))
    , m_subscribe(services.myData && services.myData->checkSubscribedPrograms(m_program.pid), subscribeAction())
{
    // The label and icon change when the toggle settles (after its message has closed).
    connect(&m_subscribe, &AsyncToggle::changed, this, &RouteProgramHomeController::notifyListeners);
    // A subscription changed on another screen (the schedule, the subscribed programmes)
    // shows here at once, and so does today's attendance taken on another home of the
    // programme.
    if (m_services.myData) {
        m_isAttended = m_services.myData->checkAttendedToday(m_program.pid);
        connect(m_services.myData, &MyDataManager::attendedToday, this, [this](int pid) {
            // This home's own attendance shows once its message has closed.
            if (pid != m_program.pid || m_isAttended || m_attending)
                return;
            m_isAttended = true;
            notifyListeners();
        });
        connect(m_services.myData, &MyDataManager::subscribedProgramChanged, this, [this](int pid, bool subscribed) {
            if (pid == m_program.pid)
                m_subscribe.setValue(subscribed);
        });
    }
    if (m_services.onair)
        connect(m_services.onair, &OnairProgramProvider::changed, this, &RouteProgramHomeController::notifyListeners);
}

RouteProgramHomeController::~RouteProgramHomeController() = default;

QStringList RouteProgramHomeController::tabTitlesFor(const ModelProgram &program)
{
    QStringList titles{fromDJTitle(), toDJTitle()};
    if (program.music == 1)
        titles << musicTitle();
    if (program.replayID != 0)
        titles << replayTitle();
    titles << attendTitle();
    return titles;
}

void RouteProgramHomeController::setTabIndex(int index)
{
    if (index == m_tabIndex || index < 0 || index >= m_tabTitles.size())
        return;
    m_tabIndex = index;
    collapseAppBar();
    Q_EMIT tabChanged(index);
}

RouteProgramHomeController::HeaderSizes RouteProgramHomeController::headerSizes(double height)
{
    HeaderSizes sizes;
    sizes.homeWidgetSize = height * 0.7;
    sizes.appBarExpandedHeight = height * 0.7 / 1.5;
    sizes.collapseTarget = sizes.appBarExpandedHeight - kCollapsedHeight;
    sizes.lookSwitch = sizes.homeWidgetSize * 0.35;
    return sizes;
}

double RouteProgramHomeController::bodyTopMargin(bool entryRunning, double remaining, double topInset)
{
    const double a = kCollapsedHeight + topInset;
    if (entryRunning || remaining > a)
        return 0;
    return a - remaining;
}

double RouteProgramHomeController::bodyTopMargin(double topInset) const
{
    // The outer scroll reaches as far as the whole expanded header.
    return bodyTopMargin(m_entry.isRunning(), sizes().appBarExpandedHeight - m_offset, topInset);
}

void RouteProgramHomeController::setScreenSize(QSize size)
{
    if (size == m_screenSize)
        return;
    m_screenSize = size;
    // A collapsed header stays collapsed at the new size.
    if (!m_scroll.isRunning() && m_offset > 0)
        m_offset = sizes().collapseTarget;
}

void RouteProgramHomeController::initState(int transitionMs)
{
    m_entry.set(0, {});
    m_entry.run(
        1, kEntryMs, [this](double) { Q_EMIT frameChanged(); }, [this] { Q_EMIT frameChanged(); });
    if (m_services.panel)
        m_services.panel->toDock();
    QPointer<RouteProgramHomeController> self(this);
    platform::scheduler()
        .singleShot(
            transitionMs > 0 ? transitionMs : kHeroFallbackMs, [self] {
                if (self)
                    self->onHeroEnd();
            },
            this)
        .detach();
}

void RouteProgramHomeController::onHeroEnd()
{
    m_heroEnded = true;
    notifyListeners();
}

void RouteProgramHomeController::animateOffsetTo(double target)
{
    m_offsetFrom = m_offset;
    m_offsetTo = target;
    static const QEasingCurve easeInOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    m_scroll.set(0, {});
    m_scroll.run(
        1, kHeaderMs,
        [this](double t) {
            m_offset = m_offsetFrom + (m_offsetTo - m_offsetFrom) * easeInOut.valueForProgress(t);
            Q_EMIT frameChanged();
        },
        [this] {
            m_offset = m_offsetTo;
            Q_EMIT frameChanged();
        });
}

void RouteProgramHomeController::collapseAppBar()
{
    const double target = sizes().collapseTarget;
    if (m_offset < target)
        animateOffsetTo(target);
}

void RouteProgramHomeController::expandAppBar()
{
    if (m_offset >= sizes().collapseTarget && m_offset > 0)
        animateOffsetTo(0);
}

void RouteProgramHomeController::onPopInvoked()
{
    m_entry.set(0, {});
    notifyListeners();
}

bool RouteProgramHomeController::attendEnabled() const
{
    if (!m_services.onair)
        return false;
    for (const auto &info : m_services.onair->onairProgramTimeInfos()) {
        if (info && info->program.pid == m_program.pid)
            return true;
    }
    return false;
}

QCoro::Task<void> RouteProgramHomeController::onClickProgramInfoBtn(QPointer<QWidget> context)
{
    co_await m_services.dialogs->showProgramInfo(context, m_program);
}

QCoro::Task<void> RouteProgramHomeController::onClickSubscribeBtn(QPointer<QWidget> context)
{
    if (m_subscribe.isBusy())
        co_return; // a double click asks once
    m_actionContext = context;
    auto toggling = m_subscribe.toggle();
    co_await std::move(toggling);
}

QCoro::Task<void> RouteProgramHomeController::onClickAttendBtn(QPointer<QWidget> context)
{
    if (m_attending)
        co_return; // a double click asks once
    QPointer<RouteProgramHomeController> self(this);
    m_attending = true;
    const int pid = m_program.pid;
    const int attendTab = attendIndex();
    SignInService *signIn = m_services.signIn;
    DialogPresenter *dialogs = m_services.dialogs;
    auto asking = dialogs->signInToGoOn(context, signIn);
    const bool signedIn = co_await std::move(asking);
    if (!self)
        co_return;
    if (!signedIn) {
        m_attending = false;
        co_return;
    }
    APISetInfoAttend api;
    auto sending = api.getData(AuthManager::dispName(), AuthManager::gender(), pid, AuthManager::regiName(), AuthManager::regiZone(),
                               AuthManager::userID(), AuthManager::userNo());
    const APIResponse<QJsonObject> response = co_await std::move(sending);
    if (!self)
        co_return;
    if (!response.success) {
        if (homeShown(context)) {
            co_await dialogs->tell(context,
                                   QStringLiteral("출석체크에 실패하였습니다. 잠시 후 다시 시도해 주십시오.\n 사유: ") + toString(response.errorType),
                                   DialogIcon::none);
        }
        if (!self)
            co_return;
        m_attending = false;
        // Without an answer the attendance may have been taken: the ranking tab is made anew
        // and reads the member's count from the server. Only the server's answer to a check
        // says whether today's was taken (a second tap hears "이미 출석체크를 완료했습니다.").
        ++m_attendKey;
        notifyListeners();
        co_return;
    }
    const bool recorded = response.value && response.value->value(QStringLiteral("result")).toString() == QLatin1String("SUC");
    // Taken now or before: either way the listener has attended today.
    if (m_services.myData)
        m_services.myData->addAttendedToday(pid);
    if (homeShown(context)) {
        DialogPresenter::Look look;
        look.barrierDismissible = true;
        look.icon = DialogIcon::redCheck;
        auto asked = dialogs->ask(context, QStringLiteral("출석랭킹 보기"), QStringLiteral("확인"),
                                  recorded ? QStringLiteral("오늘의 출석체크를 완료했습니다.") : QStringLiteral("이미 출석체크를 완료했습니다."), look);
        const std::optional<int> chosen = co_await std::move(asked);
        if (!self)
            co_return;
        if (chosen == 0)
            Q_EMIT showAttendTabRequested(attendTab);
    }
    m_attending = false;
    m_isAttended = true;
    ++m_attendKey;
    notifyListeners();
}

QCoro::Task<void> RouteProgramHomeController::updateBlocked() const
{
    // The home may close while the list is read: nothing of it is used after the request.
    MyBlockedInfoProvider *blocked = m_blocked;
    if (!blocked)
        co_return;
    auto updating = blocked->update(m_program.ch, m_program.pid);
    co_await std::move(updating);
}

void RouteProgramHomeController::showContols(TextDetailControlType type, Callback deleteCallback, EditCallback editCallback,
                                             Callback reportCallback)
{
    m_deleteCallback = std::move(deleteCallback);
    m_editCallback = std::move(editCallback);
    m_reportCallback = std::move(reportCallback);
    m_controlsVisible = true;
    m_controlType = type;
    notifyListeners();
}

void RouteProgramHomeController::hideContols()
{
    m_deleteCallback = {};
    m_editCallback = {};
    m_reportCallback = {};
    m_controlsVisible = false;
    notifyListeners();
}

void RouteProgramHomeController::runEdit(QWidget *context) const
{
    if (m_editCallback)
        m_editCallback(context);
}

void RouteProgramHomeController::runDelete() const
{
    if (m_deleteCallback)
        m_deleteCallback();
}

void RouteProgramHomeController::runReport() const
{
    if (m_reportCallback)
        m_reportCallback();
}
