#include "app/controllers/controller_route_program_home.h"

#include "app/apis/api_get_info_attend_my_cnt.h"
#include "app/apis/api_set_info_attend.h"
#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/program_subscription.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_blocked_info.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/models/model_subscribe_prog.h"
#include "app/navigation/dialog_presenter.h"
#include "app/services/write_read_back.h"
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
    // Neither the answer nor the member's list could tell: the listener hears so, and the
    // next press reads the list before it sends.
    if (sent.outcome == WriteOutcome::unknown) {
        if (homeShown(context))
            co_await services.dialogs->tellUnsure(context, QString::fromUtf8(kUnsureWriteText));
        co_return false;
    }
    // A subscription that was not taken says nothing; a cancel that was not tells why.
    if (!subscribe && homeShown(context))
        co_await services.dialogs->tellNotDone(context, sent, QStringLiteral("구독 해제에 실패하였습니다. 잠시 후 다시 시도해 주십시오."));
    co_return false;
}

// What became of a check-in: done when the listener has attended today (recordedNow: this
// check-in took it; otherwise the server had one of today already).
struct Attendance
{
    WriteOutcome outcome = WriteOutcome::unknown;
    bool recordedNow = false;
};

// The member's check-ins in programme pid as the server counts them; none when that could
// not be read.
QCoro::Task<std::optional<int>> attendCount(int pid)
{
    std::optional<int> count;
    try {
        APIGetInfoAttendMyCnt api;
        auto reading = api.getModels(pid, AuthManager::userNo());
        const std::optional<ModelAttendMyRank> mine = co_await std::move(reading);
        if (mine)
            count = mine->myAttendCnt;
    } catch (const std::exception &e) {
        Logger::warning(QStringLiteral("RouteProgramHome"), QStringLiteral("the attendance count is unreadable: ") + QString::fromUtf8(e.what()));
    }
    co_return count;
}

// Checks in on programme pid. "SUC" took today's check-in, any other result of an answer means
// the server had one of today already. Without an answer the member's count, read before the
// check-in, is read again (WriteReadBack): one more is today's check-in taken; the same is
// none taken; a count that cannot be read leaves the outcome unknown.
QCoro::Task<Attendance> attend(int pid)
{
    auto counting = attendCount(pid);
    const std::optional<int> before = co_await std::move(counting);
    APISetInfoAttend api;
    auto sending = api.getData(AuthManager::dispName(), AuthManager::gender(), pid, AuthManager::regiName(), AuthManager::regiZone(),
                               AuthManager::userID(), AuthManager::userNo());
    const APIResponse<QJsonObject> response = co_await std::move(sending);
    const WriteAnswer answer = WriteAnswer::of(response, QStringLiteral("result"));
    Attendance attended;
    if (answer.answered() && !answer.result->isEmpty()) {
        attended.outcome = WriteOutcome::done;
        attended.recordedNow = *answer.result == QLatin1String("SUC");
        co_return attended;
    }
    const WriteReadBack::Holds taken = [pid, before]() -> QCoro::Task<std::optional<bool>> {
        if (!before)
            co_return std::nullopt;
        auto recounting = attendCount(pid);
        const std::optional<int> after = co_await std::move(recounting);
        if (!after)
            co_return std::nullopt;
        co_return *after > *before;
    };
    auto settling = WriteReadBack::settle(answer, {QStringLiteral("SUC")}, taken);
    const WriteResult settled = co_await std::move(settling);
    attended.outcome = settled.outcome;
    attended.recordedNow = settled.done();
    co_return attended;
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
        connect(&m_services.myData->subscribedPrograms(), &toolkit::ChangeNotifier::changed, this,
                [this] { m_subscribe.setValue(m_services.myData->checkSubscribedPrograms(m_program.pid)); });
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
    auto attending = attend(pid);
    const Attendance attended = co_await std::move(attending);
    if (!self)
        co_return;
    if (attended.outcome != WriteOutcome::done) {
        if (homeShown(context)) {
            // No internal name of the failure: the listener hears that it failed, or that
            // nothing could tell (a second tap is safe: the server takes one a day).
            WriteResult told;
            told.outcome = attended.outcome;
            co_await dialogs->tellNotDone(context, told, QStringLiteral("출석체크에 실패하였습니다. 잠시 후 다시 시도해 주십시오."));
        }
        if (!self)
            co_return;
        m_attending = false;
        // The ranking tab is made anew and reads the member's count from the server.
        ++m_attendKey;
        notifyListeners();
        co_return;
    }
    const bool recorded = attended.recordedNow;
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
