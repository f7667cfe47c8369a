/*
 * Shows a podcast programme as a row and lets the listener subscribe, unsubscribe or open its
 * episodes. The controller owns the programme and the subscription state; the row reads both from
 * it. A press on the button runs subscribe() or unsubscribe(), which meet in changeSubscription(),
 * and the returned bool says whether the change is certain. The controller's signal also sets the
 * button, so it follows changes that did not start here.
 */
#include "app/widgets/podcasts/tile_podcast_program.h"

#include "app/managers/sign_in_service.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/two_state_button.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/kit/login_gate.h"
#include "app/widgets/podcasts/podcast_tile_parts.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"TilePodcastProgram"_s;

} // namespace

TilePodcastProgram::TilePodcastProgram(const toolkit::AppContext &context, ModelPodcastProgram program, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_controller(context, std::move(program))
{
    // The parameter was moved into the controller, so the programme has to be read back from
    // there.
    const ModelPodcastProgram &shown = m_controller.program();
    setObjectName(u"TilePodcastProgram"_s);
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    // A QWidget subclass paints the background and border of its style sheet only with this
    // attribute. The sheet selects by object name, so the border stays off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(RoziziTheme::sheet(u"#TilePodcastProgram { background: white; border-bottom: 1px solid @lineLight; }"));
    const bool subscribed = m_controller.isSubscribed();
    // Labels and callbacks come in the same order: "구독중" goes with unsubscribe(), "구독하기+" with
    // subscribe().
    m_button = new TwoStateButton(
        subscribed, u"구독중"_s, u"구독하기+"_s, [this] { return unsubscribe(); }, [this] { return subscribe(); });
    m_button->setObjectName(u"programSubscribe"_s);
    // A subscription changed on another screen (the programme's episode list, another row of
    // it) shows here at once.
    connect(&m_controller, &TilePodcastProgramController::subscriptionChanged, m_button, &TwoStateButton::setState);

    RoziziImageView::Options picture;
    picture.path = shown.thumb;
    picture.fit = BoxFit::fitWidth;
    picture.width = 108;
    // Square while the picture loads, so the row does not grow under the pointer when it comes.
    picture.placeholder = QSize(108, 108);
    auto *thumb = new RoziziImageView(picture);
    thumb->setFixedWidth(108);
    auto *name = new toolkit::BoundedLabel(shown.progName, 2);
    name->setObjectName(u"programName"_s);
    name->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @titleHeavy; }"));
    auto *texts = new QVBoxLayout;
    texts->addStretch(1);
    texts->addWidget(name);
    texts->addWidget(m_button, 0, Qt::AlignLeft);
    texts->addStretch(1);
    auto *row = new QHBoxLayout(this);
    // The fixed height of 140 less 16 above and 16 below leaves 108, the side of the square
    // placeholder.
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(thumb);
    row->addLayout(texts, 1);
}

// Waits for the login gate first and sends the request only when the listener is signed in. Giving
// up the login returns false, as a change that was not made.
QCoro::Task<bool> TilePodcastProgram::subscribe()
{
    QPointer<TilePodcastProgram> self(this);
    auto gate = LoginGate::orStop(this, &m_context.get<SignInService>());
    const bool signedIn = co_await std::move(gate);
    // The row may be deleted while the gate is open, so self is tested before any member is used.
    if (!self || !signedIn)
        co_return false;
    auto request = changeSubscription(true);
    co_return co_await std::move(request);
}

// Goes straight to the request, without the login gate of subscribe().
QCoro::Task<bool> TilePodcastProgram::unsubscribe()
{
    auto request = changeSubscription(false);
    co_return co_await std::move(request);
}

// Sends the change through the controller and reduces its three-way outcome to a bool. The row can
// be deleted or hidden during the wait; then the dialog is skipped, but the result is still
// returned, since it lives in the coroutine and not in the row.
QCoro::Task<bool> TilePodcastProgram::changeSubscription(bool on)
{
    QPointer<TilePodcastProgram> self(this);
    auto request = m_controller.setSubscribed(on);
    const WriteOutcome outcome = co_await std::move(request);
    // Neither the answer nor the subscriptions read again told: the button stays, and the
    // listener hears that it is not sure.
    if (outcome == WriteOutcome::unknown && self && isVisible())
        toolkit::fireAndForget(showOnebuttonDialog(this, QString::fromUtf8(kUnsureWriteText)), QStringLiteral("TilePodcastProgram"));
    // Both refused and unknown return false, so a caller cannot tell them apart; unknown differs
    // only by the dialog above.
    co_return outcome == WriteOutcome::done;
}

QCoro::Task<void> TilePodcastProgram::openEpisodes()
{
    auto opening = podcasttiles::openEpisodeList(this, m_context, m_controller.program().progID);
    co_await std::move(opening);
}

void TilePodcastProgram::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toolkit::fireAndForget(openEpisodes(), kTag);
    QWidget::mouseReleaseEvent(event);
}
