/*
 * Shows one programme's episodes in a scroll area, with a header laid over it by hand. fetchPage()
 * asks the controller for a page, and the controller's podcastArrived signal brings the result to
 * onPodcast(), which appends the missing rows, refreshes the header and tries the linked episode.
 * Scrolling changes m_extent, from which layoutHeader() derives the header's geometry and
 * opacities. The subscribe button goes through m_subscribe, whose changed signal redraws its text
 * and icon. Coroutines that use the page after a wait check a life guard taken before it, since
 * the page can be gone by then.
 */
#include "app/routes/route_podcast_episode_list.h"

#include "app/controllers/async_toggle.h"
#include "app/controllers/controller_control_slide_player.h"
#include "app/controllers/pending_link.h"
#include "app/managers/manager_goto.h"
#include "app/managers/sign_in_service.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/login_gate.h"
#include "app/widgets/podcasts/podcast_tile_parts.h"
#include "app/widgets/podcasts/tile_podcast_item.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Reuses the opacity effect set by an earlier call, as layoutHeader() comes here at each scroll
// step. At zero the widget is hidden too, so that an invisible part takes no clicks.
void setOpacity(QWidget *widget, double opacity)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
    widget->setVisible(opacity > 0);
}

QWidget *thumbnail(const QString &path)
{
    RoziziImageView::Options picture;
    picture.path = path;
    picture.fit = BoxFit::cover;
    return new RoziziImageView(picture);
}

} // namespace

// Maps a height to the openness and the two opacities. With the range 56 to 270, height 163 gives
// t = 107 / 214 = 0.5, so the expanded part has opacity 0.3 and the collapsed one 0.2. The
// expanded part is gone at t = 0.35 and below, the collapsed one at 0.6 and above; between them
// both show.
RoutePodcastEpisodeList::HeaderShape RoutePodcastEpisodeList::headerShape(double height, double inset)
{
    HeaderShape shape;
    shape.t = (height - inset - kCollapsed) / double(kExpanded - kCollapsed);
    // An inset or a small height can make t negative; b stops at 0 because layoutHeader()
    // multiplies sizes by it. Neither has an upper limit here.
    shape.b = shape.t < 0 ? 0 : shape.t;
    shape.expandedOpacity = std::clamp(2 * shape.t - 0.7, 0.0, 1.0);
    shape.collapsedOpacity = std::clamp(1 - 2 * shape.b + 0.2, 0.0, 1.0);
    return shape;
}

RoutePodcastEpisodeList::RoutePodcastEpisodeList(const toolkit::AppContext &context, int progID, QWidget *parent)
    : RouteStateBase(parent)
    , m_context(context)
    , m_controller(std::make_unique<RoutePodcastEpisodeListController>(context, progID))
{
    setObjectName(u"RoutePodcastEpisodeList"_s);
    setAutoFillBackground(true);
    if (const std::optional<PendingLink::Target> link = PendingLink::take(m_context.get<GotoManager>(), u"replay"_s))
        m_episodeToPlay = link->id;
    // Starts as not subscribed; onPodcast() puts in the real value when the first page arrives.
    m_subscribe = new AsyncToggle(
        false, [this](bool target) { return subscribeTo(target); }, this);

    auto *rows = new QWidget;
    rows->setObjectName(u"episodeRows"_s);
    auto *column = new QVBoxLayout(rows);
    // The header floats over the scroll area, so the first row starts below its fully open height.
    column->setContentsMargins(0, kExpanded, 0, 0);
    column->setSpacing(0);
    // Rows get a layout of their own, so that appending to it keeps them above the loading row.
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(0);
    column->addLayout(m_rowsLayout);
    m_loadingRow = new QLabel(u"불러오는 중…"_s);
    m_loadingRow->setObjectName(u"episodeLoadingRow"_s);
    m_loadingRow->setFixedHeight(kRowHeight);
    static_cast<QLabel *>(m_loadingRow)->setAlignment(Qt::AlignCenter);
    m_loadingRow->setStyleSheet(RoziziTheme::sheet(u"QLabel { background: @surfaceMuted; color: @textHint; }"));
    column->addWidget(m_loadingRow);
    column->addStretch(1);
    m_scroll = new FastScrollArea(kScrollStep);
    m_scroll->setWidget(rows);
    m_body = new AsyncContent(m_scroll);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
    buildHeader();

    connect(m_scroll, &FastScrollArea::reachedEnd, this, [this] { toolkit::fireAndForget(fetchPage(), tag()); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &RoutePodcastEpisodeList::onScrolled);
    // Before a first page there is nothing to show, so a retry goes back to the loading state.
    // Later the rows stay and just the retry line goes.
    connect(m_body, &AsyncContent::retryRequested, this, [this] {
        if (!podcast())
            m_body->setState(LoadState::loading);
        m_body->retryLine()->hide();
        toolkit::fireAndForget(fetchPage(), tag());
    });
    // Connected before adoptPaged() and fetchPage() below, so that a page announced during either
    // call is not missed.
    connect(m_controller.get(), &RoutePodcastEpisodeListController::podcastArrived, this, &RoutePodcastEpisodeList::onPodcast);
    connect(m_subscribe, &toolkit::ChangeNotifier::changed, this, &RoutePodcastEpisodeList::showHeaderTexts);
    // A subscription changed on another screen (a programme row) shows here at once.
    connect(m_controller.get(), &RoutePodcastEpisodeListController::subscriptionChanged, m_subscribe, &AsyncToggle::setValue);
    showHeaderTexts();
    // Another list of this programme below may have paged it already: its pages are shown
    // at once (a finished run gives nothing more).
    m_controller->adoptPaged();
    toolkit::fireAndForget(fetchPage(), tag());
}

RoutePodcastEpisodeList::~RoutePodcastEpisodeList() = default;

// Creates the header's widgets without a layout; layoutHeader() places them. The pictures are left
// out, because their path is known only with the programme, and showHeaderTexts() adds them then.
void RoutePodcastEpisodeList::buildHeader()
{
    m_header = new QWidget(this);
    m_header->setObjectName(u"episodeListHeader"_s);
    m_header->setAutoFillBackground(true);
    QPalette palette = m_header->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_header->setPalette(palette);
    auto *shadow = new QGraphicsDropShadowEffect(m_header);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 2);
    shadow->setColor(RoziziTheme::color(ThemeColor::black24));
    // A widget holds one graphics effect, and the header's is this shadow. The fading is therefore
    // done on the two child parts.
    m_header->setGraphicsEffect(shadow);

    m_expandedPart = new QWidget(m_header);
    m_name = new toolkit::BoundedLabel(QString(), 1, m_expandedPart);
    m_name->setObjectName(u"episodeListName"_s);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @largeSemibold; }"));
    m_subTitle = new toolkit::BoundedLabel(QString(), 2, m_expandedPart);
    m_subTitle->setObjectName(u"episodeListSubTitle"_s);
    m_subTitle->setAlignment(Qt::AlignCenter);
    m_subTitle->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textMeta; @caption; }"));
    m_subscribeButton = new QPushButton(m_expandedPart);
    m_subscribeButton->setObjectName(u"episodeListSubscribe"_s);
    m_subscribeButton->setFlat(true);
    m_subscribeButton->setCursor(Qt::PointingHandCursor);
    m_subscribeButton->setIconSize(QSize(20, 20));
    m_replyButton = new QPushButton(assetIcon(u"assets/images/ic_podcast/ic_reply.png"_s), u"댓글"_s, m_expandedPart);
    m_replyButton->setObjectName(u"episodeListReplies"_s);
    m_replyButton->setFlat(true);
    m_replyButton->setCursor(Qt::PointingHandCursor);
    for (QPushButton *button : {m_subscribeButton, m_replyButton})
        button->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; color: black; @body; }"));
    m_collapsedPart = new QWidget(m_header);
    m_smallName = new toolkit::BoundedLabel(QString(), 1, m_collapsedPart);
    m_smallName->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @largeSemibold; }"));
    m_back = new QPushButton(u"←"_s, m_header);
    m_back->setObjectName(u"episodeListBack"_s);
    m_back->setFlat(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFixedSize(kCollapsed, kCollapsed);
    m_back->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; color: black; @display; }"));
    // Programme names and subtitles come from data, so markup in them is shown as plain
    // characters.
    for (QLabel *label : {m_name, m_subTitle, m_smallName})
        label->setTextFormat(Qt::PlainText);

    connect(m_back, &QPushButton::clicked, this, [this] { RoziziNavigator::pop(this); });
    connect(m_subscribeButton, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(onSubscribeTapped(), tag()); });
    connect(m_replyButton, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(openReplies(), tag()); });
    // Needs every widget created above; the pictures are still null, which layoutHeader() allows
    // for.
    layoutHeader();
}

bool RoutePodcastEpisodeList::subscribed() const
{
    return m_subscribe->value();
}

// Requests one page and deals with failure; the rows themselves are added in onPodcast(). A call
// made while a request runs is dropped, not queued.
QCoro::Task<void> RoutePodcastEpisodeList::fetchPage()
{
    if (m_controller->isRequesting())
        co_return;
    // Without a podcast the first request always goes through; afterwards the end of the run stops
    // further ones.
    if (podcast() && !moreToLoad())
        co_return;
    auto alive = lifeGuard();
    // Both counts are taken before the request to tell a page that brought nothing new. With 40
    // rows shown, an answer that raises pagesHeard() but leaves 40 rows makes the code ask again,
    // until rows are added or moreToLoad() is false. Requiring a changed page count keeps an
    // answer without a page from repeating this.
    const int pagesBefore = m_controller->pagesHeard();
    const qsizetype rowsBefore = m_rows.size();
    auto request = m_controller->fetchPage();
    const bool arrived = co_await std::move(request);
    // The page may have been destroyed during the wait, so no member may be read before this
    // check.
    if (!alive)
        co_return;
    if (arrived) {
        // After another programme's list had the paging, this one's run starts over at its
        // first page: the pages already shown are asked through at once, so that a listener
        // waiting at the end gets the new rows without scrolling again.
        if (m_controller->pagesHeard() != pagesBefore && rowsBefore > 0 && m_rows.size() == rowsBefore && moreToLoad())
            toolkit::fireAndForget(fetchPage(), tag());
        co_return;
    }
    // A further page that failed is still to come: its loading row stays, so the retry line
    // under the list moves the end away and reaching it again asks once more.
    if (!podcast())
        m_body->setState(LoadState::error);
    else
        m_body->retryLine()->show();
}

// Brings the rows in line with the controller's podcast, which must be set, as it is dereferenced
// unchecked.
void RoutePodcastEpisodeList::onPodcast(bool first)
{
    const ModelPodcast &podcast = *m_controller->podcast();
    // The item list holds the earlier pages too, so building starts after the rows that exist:
    // with 20 rows and 40 items, items 20 to 39 are added. Existing tiles are not updated, and a
    // list that is not longer adds nothing.
    for (qsizetype i = m_rows.size(); i < podcast.itemList.size(); ++i) {
        auto *cell = new QWidget;
        cell->setFixedHeight(kRowHeight);
        auto *cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(0);
        auto *divider = new QWidget;
        // The divider takes what the tile leaves of kRowHeight, so that a cell is as high as the
        // loading row.
        divider->setFixedHeight(kRowHeight - TilePodcastItem::kHeight);
        divider->setStyleSheet(RoziziTheme::sheet(u"QWidget { background: @lineLight; }"));
        auto *tile = new TilePodcastItem(m_context, podcast.itemList.at(i), podcast.progInfo);
        cellLayout->addWidget(divider);
        cellLayout->addWidget(tile);
        m_rowsLayout->addWidget(cell);
        m_rows.append(tile);
    }
    m_loadingRow->setVisible(moreToLoad());
    m_body->retryLine()->hide();
    // Only the first page sets the toggle; later pages leave the listener's own changes to it
    // alone.
    if (first) {
        m_subscribe->setValue(m_controller->isSubscribed());
        m_body->setState(LoadState::ready);
    }
    showHeaderTexts();
    // Tried after each page, since the linked episode may be on a later one.
    playLinkedEpisode();
}

// Runs at construction, on toggle changes and after each page. The button can be drawn without a
// programme; the rest waits for one.
void RoutePodcastEpisodeList::showHeaderTexts()
{
    const bool on = m_subscribe->value();
    m_subscribeButton->setText(on ? u"구독중"_s : u"구독"_s);
    m_subscribeButton->setIcon(assetIcon(on ? u"assets/images/ic_podcast/ic_subscribe_active.png"_s
                                            : u"assets/images/ic_podcast/ic_subscribe_normal.png"_s));
    if (!podcast())
        return;
    const ModelPodcastProgram &program = podcast()->progInfo;
    m_name->setText(program.progName);
    m_smallName->setText(program.progName);
    m_subTitle->setText(program.subTitle);
    // The pictures are made once, from the first programme seen. Setting a parent hides a widget,
    // hence the show() calls, and the new pictures have no place until layoutHeader() runs.
    if (!m_thumb) {
        m_thumb = thumbnail(program.thumb);
        m_thumb->setParent(m_expandedPart);
        m_thumb->show();
        m_smallThumb = thumbnail(program.thumb);
        m_smallThumb->setParent(m_collapsedPart);
        m_smallThumb->show();
        layoutHeader();
    }
}

void RoutePodcastEpisodeList::playLinkedEpisode()
{
    if (m_linkDone || !m_episodeToPlay || !podcast())
        return;
    const auto found = std::find_if(podcast()->itemList.cbegin(), podcast()->itemList.cend(),
                                    [id = *m_episodeToPlay](const ModelPodcastEpisode &episode) { return episode.itemID == id; });
    // Not among the pages loaded so far: m_linkDone stays false and the next page tries again.
    if (found == podcast()->itemList.cend())
        return;
    // Set before playing starts, because a second call for the same episode would find it playing
    // and pause it.
    m_linkDone = true;
    toolkit::fireAndForget(playOrToggle(*found), tag());
}

// Takes the episode by value: the caller passes an item of the controller's list, and the
// coroutine's own copy stays valid while it is suspended.
QCoro::Task<void> RoutePodcastEpisodeList::playOrToggle(ModelPodcastEpisode episode)
{
    ControllerControlSlidePlayer *slide = m_context.find<ControllerControlSlidePlayer>();
    if (!slide || !podcast())
        co_return;
    PlayerProvider &player = slide->playerProvider();
    // The player already has this stream, so it is paused or resumed and not started anew.
    if (player.isPlayingUrl(episode.streamUrl)) {
        if (player.isPlaying()) {
            auto pausing = player.pause();
            co_await std::move(pausing);
        } else {
            auto playing = player.play();
            co_await std::move(playing);
        }
        co_return;
    }
    // Copied so that the programme does not depend on the controller's podcast during the wait.
    const ModelPodcastProgram program = podcast()->progInfo;
    auto playing = podcasttiles::play(m_context, program, episode);
    co_await std::move(playing);
}

// The action behind m_subscribe: true only when the write is known to be done. A refused login, a
// closed page, a missing programme, a failure and an unknown outcome all give false.
QCoro::Task<bool> RoutePodcastEpisodeList::subscribeTo(bool target)
{
    // Signed out: the login question (and the login it may open), and nothing subscribed.
    auto alive = lifeGuard();
    auto gate = LoginGate::orStop(this, &m_context.get<SignInService>());
    const bool signedIn = co_await std::move(gate);
    // The guard is tested first, so that podcast() is not called on a destroyed page.
    if (!alive || !signedIn || !podcast())
        co_return false;
    auto request = m_controller->setSubscribed(target);
    const WriteOutcome outcome = co_await std::move(request);
    // Neither the answer nor the subscriptions read again told: the button stays, and the
    // listener hears that it is not sure.
    if (alive && outcome == WriteOutcome::unknown)
        toolkit::fireAndForget(showOnebuttonDialog(this, QString::fromUtf8(kUnsureWriteText)), tag());
    // The outcome is a local value, so it can still be returned when the page has gone during the
    // request.
    co_return outcome == WriteOutcome::done;
}

// Leaves the button's look alone; that follows from the toggle's changed signal.
QCoro::Task<void> RoutePodcastEpisodeList::onSubscribeTapped()
{
    auto toggling = m_subscribe->toggle();
    co_await std::move(toggling);
}

QCoro::Task<void> RoutePodcastEpisodeList::openReplies()
{
    if (!podcast())
        co_return;
    const ModelPodcastProgram program = podcast()->progInfo;
    auto shown = podcasttiles::showReplySheet(this, m_context, program, QString(), std::nullopt);
    co_await std::move(shown);
}

void RoutePodcastEpisodeList::didPop()
{
    RouteStateBase::didPop();
    m_controller->endPaging();
}

// The header is in no layout, so its width has to be adjusted here.
void RoutePodcastEpisodeList::resizeEvent(QResizeEvent *event)
{
    RouteStateBase::resizeEvent(event);
    layoutHeader();
}

// For example, scrolling from 0 to 100 takes the extent from 270 to 170, and on to 300 takes it to
// the minimum of 56. Going back to 250 then opens it to 106, far from the top of the list.
void RoutePodcastEpisodeList::onScrolled(int value)
{
    // Pinned and floating: scrolling down folds the header to its bar, scrolling up brings
    // it back at once by as much as the list moved.
    const int delta = value - m_lastScroll;
    m_lastScroll = value;
    // At the top the header is fully open whatever the steps before added up to, as the space
    // above the first row is exactly that high.
    m_extent = value <= 0 ? kExpanded : std::clamp(m_extent - delta, int(kCollapsed), int(kExpanded));
    layoutHeader();
}

// Places the header's children from m_extent and the page's width. Fully open, the picture spans
// 56 to 156, the name 172 to 198, the subtitle ends at 230 and the buttons at 265, within the 270
// available. At extent 163 b is 0.5 and the buttons end at 145.
void RoutePodcastEpisodeList::layoutHeader()
{
    const int w = width();
    m_header->setGeometry(0, 0, w, m_extent);
    m_header->raise();
    const HeaderShape shape = headerShape(m_extent);
    const double b = shape.b;
    m_expandedPart->setGeometry(0, 0, w, m_extent);
    int y = int(kCollapsed * b);
    const int thumbSize = int(100 * b);
    if (m_thumb)
        m_thumb->setGeometry((w - thumbSize) / 2, y, thumbSize, thumbSize);
    y += thumbSize + int(16 * b);
    // The name keeps its height of 26 while its neighbours shrink to nothing; it disappears
    // through the opacity.
    m_name->setGeometry(0, y, w, 26);
    y += 26;
    const int subHeight = int(32 * b);
    // The lower limit of 0 avoids a negative width on a page narrower than the two margins of 24.
    m_subTitle->setGeometry(24, y, std::max(0, w - 48), subHeight);
    y += subHeight;
    const int rowHeight = int(35 * b);
    // Two buttons of 100 with a gap of 20 around the centre: at width 360 they start at 70 and
    // 190.
    m_subscribeButton->setGeometry(w / 2 - 110, y, 100, rowHeight);
    m_replyButton->setGeometry(w / 2 + 10, y, 100, rowHeight);
    setOpacity(m_expandedPart, shape.expandedOpacity);

    // Leaves the back button's width free on both sides, which keeps the bar centred: at width 360
    // it is 248 wide, from 56 on.
    m_collapsedPart->setGeometry(kCollapsed, 0, std::max(0, w - 2 * kCollapsed), kCollapsed);
    const int small = 37;
    if (m_smallThumb)
        m_smallThumb->setGeometry(0, (kCollapsed - small) / 2, small, small);
    m_smallName->setGeometry(small + 8, 0, std::max(0, m_collapsedPart->width() - small - 8), kCollapsed);
    setOpacity(m_collapsedPart, shape.collapsedOpacity);
    m_back->move(0, 0);
    // The expanded part covers the whole header, so the back button must lie above it to get its
    // clicks.
    m_back->raise();
}
