/*
 * Draws the poll card and the route that slides it in. The controller holds the poll, the choice,
 * the counts and which of the two views applies; the dialog keeps none of that itself and builds
 * its body anew from the controller in rebuild(). Button presses go to the controller, and its
 * change signals or the handler itself then lead back to rebuild(). Network work runs as tasks
 * that nobody waits for, so code resuming after a wait has to check that the dialog still exists.
 */
#include "app/widgets/dialogs/live_poll_dialog.h"

#include "app/controllers/live_poll_controller.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "app/widgets/tiles/tile_live_poll_result_view.h"
#include "app/widgets/tiles/tile_poll_info_view.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "LivePollDialog";

// The poll's card at the right edge, 180 from the top, sliding in from one full width to the
// right; the barrier fades with the slide.
class LivePollRoute final : public toolkit::ModalRoute
{
public:
    using ModalRoute::ModalRoute;

protected:
    // Runs for each value of the transition, 0 being fully out and 1 fully in. The barrier gets
    // the plain value while the card goes through curve(), so the card is nearly in place while
    // the barrier is still fading.
    void layout(toolkit::RouteHost *host, const QRect &area, double value) override
    {
        // The host takes the area itself, so barrier and card are placed from 0, 0 in host
        // coordinates, without the area's own offset.
        host->setGeometry(area);
        if (QWidget *barrier = this->barrier()) {
            barrier->setGeometry(QRect(QPoint(0, 0), area.size()));
            applyOpacity(barrier, value);
        }
        QWidget *card = content();
        if (!card)
            return;
        const int width = std::min(LivePollDialog::kWidth, area.width());
        // heightForWidth() is negative for a card whose height does not depend on its width, and
        // then the size hint decides. The result stays between 0 and the room below kTop: an area
        // 600 high allows at most 420. In one 150 high the inner max turns -30 into 0, because
        // std::clamp needs an upper bound that is not below the lower one.
        const int height = std::clamp(card->heightForWidth(width) > 0 ? card->heightForWidth(width) : card->sizeHint().height(), 0,
                                      std::max(0, area.height() - LivePollDialog::kTop));
        // The distance still to travel, measured in widths of the area. In an area 1000 wide, the
        // left edge of a 300 wide card goes from 1700 at value 0, outside the area, to 700 at
        // value 1, flush with the right edge.
        const int away = static_cast<int>(std::lround(area.width() * (1.0 - LivePollDialog::curve(value))));
        card->setGeometry(area.width() - width + away, LivePollDialog::kTop, width, height);
    }
};

QLabel *pollLabel(const QString &text, const QString &style)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    return label;
}

} // namespace

const QString LivePollDialog::kHeaderPicture = u"assets/images/설문조사1.jpeg"_s;
const QString LivePollDialog::kFailure = u"서버와의 통신이 실패하였습니다."_s;
const QString LivePollDialog::kVoteFailed = u"투표에 실패하였습니다. 잠시 후 다시 시도해 주십시오."_s;
const QString LivePollDialog::kUnsureVote = u"서버의 응답이 없어 투표가 반영되었는지 확인하지 못했습니다.\n다시 투표하면 앞선 투표를 바꾸는 것으로 보내므로 두 번 반영되지 않습니다."_s;

double LivePollDialog::curve(double t)
{
    // Built once, on the first call, and shared by later ones. Halfway along the Bezier parameter
    // the point is (0.2075, 0.875), so after about a fifth of the time the card has covered seven
    // eighths of its way.
    static const QEasingCurve fastLinearToSlowEaseIn = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.18, 1.0), QPointF(0.04, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    // The ends are answered exactly, so the card rests at its final place without a rounding
    // remainder, and values outside 0 to 1 never reach the spline.
    if (t <= 0.0)
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    return fastLinearToSlowEaseIn.valueForProgress(t);
}

toolkit::Route *LivePollDialog::route(const toolkit::AppContext &context, ModelPoll poll)
{
    toolkit::ModalRoute::Options options;
    options.barrierDismissible = true;
    options.transitionMs = kTransitionMs;
    options.reverseTransitionMs = kTransitionMs;
    // The poll is captured by value, as the dialog is made when the route calls this function and
    // not here.
    return new LivePollRoute([context, poll] { return new LivePollDialog(context, poll); }, options);
}

LivePollDialog::LivePollDialog(const toolkit::AppContext &context, ModelPoll poll, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::make_unique<LivePollController>(context, std::move(poll)))
{
    setObjectName(u"livePollDialog"_s);
    setAccessibleName(u"투표"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new QWidget(this);
    card->setObjectName(u"livePollCard"_s);
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background and the radius off the widgets inside the card. Only
    // the left corners are rounded, since the right side touches the edge of the area.
    card->setStyleSheet(u"#livePollCard { background: white; border-top-left-radius: %1px; border-bottom-left-radius: %1px; }"_s
                            .arg(kRadius));
    outer->addWidget(card);
    m_cardLayout = new QVBoxLayout(card);
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->setSpacing(0);

    // The header strip with its picture and "투표중".
    auto *header = new QWidget(card);
    header->setFixedHeight(40);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(15, 0, 15, 0);
    headerLayout->setSpacing(8);
    headerLayout->addWidget(new RoziziImageView(RoziziImageView::Options{.path = kHeaderPicture, .fit = BoxFit::contain, .height = 30}));
    headerLayout->addWidget(pollLabel(u"투표중"_s, RoziziTheme::sheet(u"color: @live; @smallBold;")));
    headerLayout->addStretch(1);
    m_cardLayout->addWidget(header);

    // Read from the controller because the poll parameter has been moved into it. Header and title
    // are made once; rebuild() replaces only what stands below them.
    auto *title = new toolkit::BoundedLabel(m_controller->poll().eventTitle, 0);
    title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @subtitleBold; }"));
    title->setObjectName(u"pollTitle"_s);
    title->setAlignment(Qt::AlignCenter);
    title->setContentsMargins(15, 6, 15, 6);
    m_cardLayout->addWidget(title);

    // The counts that arrive redraw the view they belong to, when it is the one shown.
    connect(m_controller.get(), &LivePollController::countPollChanged, this, [this] {
        if (isVotingView())
            rebuild();
    });
    connect(m_controller.get(), &LivePollController::resultCountsChanged, this, [this] {
        if (!isVotingView())
            rebuild();
    });
    // The first body is built before the counts are asked for, so the card has its content and
    // size at once; counts that arrive later come in through the connections above.
    rebuild();
    loadCountPoll();
}

LivePollDialog::~LivePollDialog() = default;

void LivePollDialog::loadCountPoll()
{
    toolkit::fireAndForget(m_controller->loadCountPoll(), QString::fromLatin1(kTag));
}

void LivePollDialog::loadResultCounts()
{
    toolkit::fireAndForget(m_controller->loadResultCounts(), QString::fromLatin1(kTag));
}

QCoro::Task<void> LivePollDialog::vote()
{
    // The dialog can be closed and deleted while the vote is under way. Nothing of this object may
    // be touched after the wait until self has been checked.
    QPointer<LivePollDialog> self(this);
    auto voting = m_controller->vote();
    const LivePollController::Vote outcome = co_await std::move(voting);
    if (!self)
        co_return;
    switch (outcome) {
    // Nothing went out, so the view and its counts are still right and stay as they are.
    case LivePollController::Vote::notSent:
        break;
    case LivePollController::Vote::refused:
    case LivePollController::Vote::unsure:
        // The voting view stays with the choice; an unsure vote may have been counted, so the
        // shares shown are read again.
        toolkit::fireAndForget(showOnebuttonDialog(QPointer<QWidget>(this), m_controller->lastVote().told(kVoteFailed, kUnsureVote)),
                               QString::fromLatin1(kTag));
        loadCountPoll();
        break;
    case LivePollController::Vote::counted:
        // The rebuild in refreshCounts() asks the controller again which view applies, so the
        // change of view needs no step of its own here.
        refreshCounts();
        break;
    }
}

void LivePollDialog::voteAgain()
{
    m_controller->voteAgain();
    rebuild();
}

void LivePollDialog::refreshCounts()
{
    // The load is started before the redraw, so that the body is drawn from the state the
    // controller has once the request is under way.
    loadResultCounts();
    rebuild();
}

// Builds the close button and the view's own action, each taking half the width. What the action
// does is fixed here from the view the controller reports now, so the controller has to have
// changed views before the row is built.
QWidget *LivePollDialog::buttonRow(const QString &action, const QString &actionName)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPushButton *close = dialog_parts::textButton(u"닫기"_s);
    close->setObjectName(u"pollCloseButton"_s);
    connect(close, &QPushButton::clicked, this, [this] { dialog_parts::closeDialog(this); });
    layout->addWidget(close, 1);
    layout->addWidget(dialog_parts::divider(Qt::Vertical, 24), 0, Qt::AlignVCenter);
    QPushButton *button = dialog_parts::textButton(action);
    button->setObjectName(actionName);
    layout->addWidget(button, 1);
    if (isVotingView())
        connect(button, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(vote(), QString::fromLatin1(kTag)); });
    else
        connect(button, &QPushButton::clicked, this, [this] { voteAgain(); });
    return row;
}

// Replaces the whole body with one for the controller's current view. It runs after each change of
// view and for counts that belong to the view shown, so the body may hold no state that has to
// survive; the choice, for one, is passed in again from the controller.
void LivePollDialog::rebuild()
{
    // The old body goes at once from the tree (a button of it may be the one being pressed)
    // and is deleted afterwards.
    if (QWidget *old = m_body.data()) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    auto *body = new QWidget;
    body->setObjectName(u"pollBody"_s);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(6);
    if (isVotingView()) {
        layout->addWidget(new TilePollInfoView(poll(), countPoll(), choice(), [this](int choice) { setChoice(choice); }));
        layout->addWidget(dialog_parts::divider());
        layout->addWidget(buttonRow(u"투표하기"_s, u"pollVoteButton"_s));
    } else {
        // A poll that opens in the result view has had no request for its counts yet. The check
        // keeps later redraws, such as the one for arriving counts, from starting another.
        if (!m_controller->resultsAsked())
            loadResultCounts();
        switch (resultCounts()) {
        case Counts::loading: {
            auto *progress = new QProgressBar;
            progress->setObjectName(u"pollLoading"_s);
            // An empty range makes the bar a busy indicator without a percentage.
            progress->setRange(0, 0);
            progress->setTextVisible(false);
            progress->setFixedHeight(4);
            layout->addWidget(progress);
            break;
        }
        case Counts::failed: {
            auto *failure = pollLabel(kFailure, RoziziTheme::sheet(u"color: @textSubtle; @small;"));
            failure->setObjectName(u"pollCountsFailed"_s);
            failure->setAlignment(Qt::AlignCenter);
            layout->addWidget(failure);
            break;
        }
        case Counts::loaded:
            // Dereferencing the optional relies on the controller having counts whenever it
            // reports loaded.
            layout->addWidget(new TileLivePollResultView(poll(), *m_controller->resultCounts(), mySelect(), previous()));
            break;
        }
        // Added in all three states, so counts that failed to load can be asked for again from
        // here.
        auto *refresh = new QPushButton(u"업데이트"_s);
        refresh->setObjectName(u"pollUpdateButton"_s);
        refresh->setFlat(true);
        refresh->setCursor(Qt::PointingHandCursor);
        refresh->setIcon(assetIcon(u"assets/images/ic_live/ic_refresh.png"_s));
        refresh->setIconSize(assetSize(u"assets/images/ic_live/ic_refresh.png"_s));
        refresh->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; color: @textSubtle; @caption; }"));
        connect(refresh, &QPushButton::clicked, this, [this] { refreshCounts(); });
        layout->addWidget(refresh, 0, Qt::AlignHCenter);
        layout->addWidget(dialog_parts::divider());
        layout->addWidget(buttonRow(u"재투표하기"_s, u"pollRevoteButton"_s));
    }
    m_body = body;
    m_cardLayout->addWidget(body);
    // A child added to a visible parent stays hidden until it is shown, and layouts leave hidden
    // widgets out of their size hint. This therefore has to come before the resize below.
    body->show();
    // Shown, the card takes its new height where it stands.
    if (parentWidget())
        resize(width() > 0 ? width() : kWidth, sizeHint().height());
    Q_EMIT redrawn();
}
