/*
 * Shows one advertisement as a full page that decides itself when to close. The constructor builds
 * the picture or video view, then queues the start of the countdown. After that the timer, the
 * player's signals, the skip button and a tap on the page each lead to closePage by their own
 * route. They share m_remainSeconds, which drives the button's text and, for a video, whether a
 * skip is accepted. The controller's pending flag links a tap to the timer: while it is set, ticks
 * count nothing and further taps do nothing.
 */
#include "app/routes/route_ad.h"

#include "app/controllers/controller_route_ad.h"
#include "app/desktop/desktop_video_player.h"
#include "app/managers/manager_goto.h"
#include "app/models/model_goto_link.h"
#include "app/navigation/dialog_presenter.h"
#include "app/routes/route_pages.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "platform/media_engine/media_engine.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "platform/web_address.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr auto kTag = "RouteAd";
constexpr int kSkipMargin = 8;

QString skipStyle()
{
    return RoziziTheme::sheet(u"QPushButton { background-color: @black30; color: white; border: 1px solid white;"
                              " border-radius: 0px; padding: 6px 12px; }");
}

} // namespace

const QString RouteAd::kSkipText = QStringLiteral("건너뛰기");
const QString RouteAd::kSkipCountdownText = QStringLiteral("초 후 건너뛰기");

// The controller is built from m_adInfo, not from the moved-from parameter. That relies on
// m_adInfo being declared before m_controller in the class, because members are initialised in
// declaration order.
RouteAd::RouteAd(const toolkit::AppContext &context, AdInfo adInfo, bool isMainAd, QWidget *parent)
    : RouteStateBase(parent)
    , m_gotoManager(&context.get<GotoManager>())
    , m_dialogs(&context.get<DialogPresenter>())
    , m_adInfo(std::move(adInfo))
    , m_controller(std::make_unique<RouteAdController>(m_adInfo.adverID))
    , m_isMainAd(isMainAd)
{
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    m_controller->reportShown();
    Logger::debug(kTag, QStringLiteral("RouteAd initState Ad type : ") + toString(m_adInfo.type));
    m_remainSeconds = m_adInfo.seconds;

    // openVideo has to come first: the view is handed the player that openVideo creates.
    if (m_adInfo.type == AdType::video) {
        openVideo();
        auto *view = new DesktopVideoPlayer(m_videoPlayer.get(), this);
        m_videoView = view;
        m_mainView = view;
    } else {
        RoziziImageView::Options options;
        options.path = m_adInfo.url;
        options.fit = BoxFit::contain;
        options.ground = QColor(Qt::black); // the page's, while it loads and beside it
        m_mainView = new RoziziImageView(options, this);
    }
    m_mainView->setObjectName(QStringLiteral("adMainView"));
    // Taps on the advertisement reach the page.
    m_mainView->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_skip = new QPushButton(this);
    m_skip->setObjectName(QStringLiteral("adSkipButton"));
    m_skip->setStyleSheet(skipStyle());
    m_skip->setCursor(Qt::PointingHandCursor);
    connect(m_skip, &QPushButton::clicked, this, &RouteAd::onSkip);
    rebuild();

    // Queued, so the countdown starts only once control is back in the event loop and the
    // constructor has finished. With this as the context object, the call is dropped if the page
    // is destroyed before then.
    QMetaObject::invokeMethod(
        this, [this] { afterFirstFrame(); }, Qt::QueuedConnection);
}

RouteAd::~RouteAd()
{
    // Both sources of callbacks are cut before the members go. The player is disconnected before
    // stop(), so a state change caused by stopping cannot reach a page that is being destroyed.
    m_countdownTimer.cancel();
    if (m_videoPlayer) {
        m_videoPlayer->disconnect(this);
        m_videoPlayer->stop();
    }
}

bool RouteAd::isExternalWorkPending() const
{
    return m_controller->isExternalWorkPending();
}

toolkit::Route *RouteAd::route(const toolkit::AppContext &context, AdInfo adInfo, bool isMainAd)
{
    // The page is made inside the factory, so the arguments are captured by value and do not
    // depend on the caller's objects.
    auto *route = new toolkit::PageRoute([context, adInfo, isMainAd] { return new RouteAd(context, adInfo, isMainAd); });
    route->setWillPop([] { return false; });
    return route;
}

void RouteAd::openVideo()
{
    m_videoPlayer = platform::mediaEngine().createPlayer(DesktopVideoPlayer::idGenerator(), {});
    // A volume that cannot be read or set is only logged; the video is still opened below.
    try {
        m_videoPlayer->setVolume(m_controller->videoVolume());
    } catch (const std::exception &e) {
        Logger::error(kTag, QStringLiteral("get/setVolume error: ") + QString::fromUtf8(e.what()));
    }
    // Only a web address from the server is played.
    if (platform::isWebAddress(m_adInfo.url))
        m_videoPlayer->open(platform::MediaSource::network(m_adInfo.url));
    else
        Logger::warning(kTag, QStringLiteral("the video is not a web address; not played"));
    connect(m_videoPlayer.get(), &platform::IMediaPlayer::positionChanged, this, &RouteAd::onVideoPosition);
    // The engine may report the end without a position at the full length. A video that
    // could not be opened has no length: it ends nothing and waits for the skip button.
    connect(m_videoPlayer.get(), &platform::IMediaPlayer::playbackStateChanged, this, [this](platform::MediaPlaybackState state) {
        if (state.completed && m_videoPlayer && m_videoPlayer->duration() > 0) {
            Logger::debug(kTag, QStringLiteral("the video ended"));
            stopVideo();
            closePage();
        }
    });
}

// Compares whole seconds, so the page may close a little before the true end: with a length of
// 15400 ms it closes at the first position from 15000 ms on. A video shorter than one second gives
// 0 here and is left to the completed state, as is a length that is not known yet.
void RouteAd::onVideoPosition(qint64 positionMs)
{
    const qint64 durationMs = m_videoPlayer ? m_videoPlayer->duration() : 0;
    Logger::debug(kTag, QString::number(positionMs) + QStringLiteral(" == ") + QString::number(durationMs));
    const qint64 durationSeconds = durationMs / 1000;
    if (durationSeconds != 0 && durationSeconds == positionMs / 1000) {
        stopVideo();
        closePage();
    }
}

void RouteAd::stopVideo()
{
    if (!m_videoPlayer)
        return;
    // Disconnecting first keeps signals raised by stop() from closing the page a second time.
    // Repeated calls do no harm to that order, and a picture has no player, so onSkip can call
    // this for both kinds.
    m_videoPlayer->disconnect(this);
    m_videoPlayer->stop();
}

void RouteAd::afterFirstFrame()
{
    // Without seconds no timer is started. A video can then be skipped at once, since the button
    // already has its plain text.
    if (m_remainSeconds == 0)
        return;
    m_countdownTimer = platform::scheduler().periodic(
        1000, [this] { onTick(); }, this);
}

// Returning before the decrement while a link is open elsewhere is what pauses the countdown: it
// goes on from the same number. With 3 seconds, three ticks lead to 2, 1 and 0, and the fourth
// tick closes a picture. For a video the fourth tick only ends the timer.
void RouteAd::onTick()
{
    if (m_controller->isExternalWorkPending())
        return;
    if (m_remainSeconds == 0) {
        m_countdownTimer.cancel();
        if (m_adInfo.type == AdType::banner)
            closePage();
        return;
    }
    --m_remainSeconds;
    rebuild();
}

void RouteAd::onSkip()
{
    // The button stays enabled during a video's countdown, so the early click is turned away here.
    // A picture can be skipped at any time.
    if (m_adInfo.type == AdType::video && m_remainSeconds > 0)
        return;
    stopVideo();
    m_countdownTimer.cancel();
    closePage();
}

QCoro::Task<void> RouteAd::onTap()
{
    const QString link = m_adInfo.linkURL;
    // A second tap while the link is open elsewhere would open it again.
    if (link.isEmpty() || m_controller->isExternalWorkPending())
        co_return;
    // The page can be destroyed while the browser has the listener's attention, so self is tested
    // before any member is used after the wait.
    QPointer<RouteAd> self(this);
    const QUrl url(link);
    if (platform::urlLauncher().canLaunch(url)) {
        auto following = m_controller->followWebLink(*m_dialogs, this, url);
        const bool wentThere = co_await std::move(following);
        // Nothing opened the page: the listener was told so and stays with the advertisement.
        if (!self || !wentThere)
            co_return;
        closePage();
        m_controller->endExternalWork();
        co_return;
    }
    if (!link.startsWith(QLatin1String("goto:"))) {
        Logger::warning(kTag, QStringLiteral("advertisement link ignored: neither a web address nor an in-app link"));
        co_return;
    }
    // The link is followed only while the page is still mounted, and before closePage, because
    // goto_ takes this page as its context.
    if (routepages::isMounted(this)) {
        if (m_isMainAd)
            toolkit::fireAndForget(m_gotoManager->goto_(this, ModelGotoLink::fromScheme(link)), QString::fromLatin1(kTag));
        else
            m_gotoManager->gotoParse(link);
    }
    // Stopped before closing, so that no later tick asks for a second close.
    m_countdownTimer.cancel();
    closePage();
}

void RouteAd::closePage()
{
    routepages::close(this);
}

void RouteAd::rebuild()
{
    Logger::build(kTag);
    // With 5 seconds left a video's button reads "5초 후 건너뛰기". The text changes the button's width,
    // so each rebuild also places the children again to keep it in the corner.
    if (m_adInfo.type == AdType::video && m_remainSeconds > 0)
        m_skip->setText(QString::number(m_remainSeconds) + kSkipCountdownText);
    else
        m_skip->setText(kSkipText);
    placeChildren();
}

void RouteAd::placeChildren()
{
    if (m_adInfo.type == AdType::video) {
        // The video in a centred 16:9 box.
        const QSize box = QSize(16, 9).scaled(size(), Qt::KeepAspectRatio);
        // A page of 1600 by 1000 gives a box of 1600 by 900, placed 50 pixels down; the black page
        // shows above and below it.
        m_mainView->setGeometry(QRect(QPoint((width() - box.width()) / 2, (height() - box.height()) / 2), box));
    } else {
        m_mainView->setGeometry(rect());
    }
    m_skip->adjustSize();
    m_skip->move(width() - kSkipMargin - m_skip->width(), height() - kSkipMargin - m_skip->height());
    // Keeps the button above the advertisement, which would otherwise cover it where they overlap.
    m_skip->raise();
}

void RouteAd::resizeEvent(QResizeEvent *event)
{
    RouteStateBase::resizeEvent(event);
    placeChildren();
}

// A press that is dragged off the page also ends here, so the release position is checked and such
// a drag does not count as a tap.
void RouteAd::mouseReleaseEvent(QMouseEvent *event)
{
    // The skip button takes its own clicks; every other place belongs to the advertisement.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toolkit::fireAndForget(onTap(), QString::fromLatin1(kTag));
    RouteStateBase::mouseReleaseEvent(event);
}
