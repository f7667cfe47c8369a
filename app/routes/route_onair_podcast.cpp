#include "app/routes/route_onair_podcast.h"

#include "app/controllers/controller_control_slide_player.h"
#include "app/controllers/controller_route_onair.h"
#include "app/controllers/reports.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_podcast.h"
#include "app/navigation/one_tap.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/routes/route_my_listen_podcast.h"
#include "app/routes/route_podcast_episode_list.h"
#include "app/routes/route_podcast_lists.h"
#include "app/routes/route_podcast_program_list.h"
#include "app/routes/route_podcast_recommend_list.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_onair_appbar.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/horizontal_strip.h"
#include "app/widgets/podcasts/podcast_tile_parts.h"
#include "app/widgets/podcasts/tile_podcast_listen.h"
#include "app/widgets/podcasts/tile_podcast_square.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"RouteOnairPodcast"_s;

QLabel *boldText(const QString &text, int size)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(u"QLabel { color: black; %1; font-weight: 700; }"_s.arg(RoziziTheme::fontSizeCss(size)));
    return label;
}

// The ground under the on-air screen's transparent channel tabs: once the page is scrolled, a
// band of the window's dark colour as high as the bar, so that the labels (the unselected ones
// pale) stand on one dark colour whatever scrolls beneath them, never on the titles and
// headers passing under the bar. At the top of the page the banner's picture lies under the
// bar as it is; the band comes in as the page scrolls its first bar's height, which still
// lies over the banner. While the banner shows no picture (it loads, or it failed) its light
// ground would leave the white labels unreadable: the band lies under them at the top too.
class TabsGround final : public QWidget
{
public:
    explicit TabsGround(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"podcastTabsGround"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void follow(int scrolled)
    {
        m_scrolled = scrolled;
        refresh();
    }

    void setBannerDrawn(bool drawn)
    {
        m_bannerDrawn = drawn;
        refresh();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), RoziziTheme::color(ThemeColor::windowDark, qRound(255 * m_strength)));
    }

private:
    void refresh()
    {
        const double scrolled = std::clamp(1.0 * m_scrolled / ControlOnairAppbar::kHeight, 0.0, 1.0);
        const double strength = m_bannerDrawn ? scrolled : 1.0;
        if (strength == m_strength)
            return;
        m_strength = strength;
        setVisible(strength > 0);
        update();
    }

    int m_scrolled = 0;
    bool m_bannerDrawn = false;
    double m_strength = -1;
};

} // namespace

RouteOnairPodcast::RouteOnairPodcast(const toolkit::AppContext &context, QWidget *parent)
    : RouteStateBase(parent)
    , m_context(context)
    , m_controller(context)
    , m_goto(&context.get<GotoManager>())
{
    setObjectName(kTag);
    Logger::debug(kTag, u"RouteOnairPodcast initState"_s);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    // The page stands in its scroll area, and the area in this page, before it is filled: a
    // filled widget moved into another has the style sheets of all its widgets applied again.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new FastScrollArea(RouteOnairController::kFasterScrollStep, this);
    layout->addWidget(m_scroll);
    auto *content = new QWidget;
    content->setObjectName(u"onairPodcastContent"_s);
    m_scroll->setWidget(content);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, kBottomMargin);
    m_column->setSpacing(0);

    // Every banner's picture is fetched at once, so that the rotation shows it from the cache.
    for (const ModelPodcast &banner : m_controller.banners().value_or(QList<ModelPodcast>{})) {
        RoziziImageView::Options picture;
        picture.path = banner.progInfo.img;
        picture.width = 0;
        picture.height = 0;
        auto *preload = new RoziziImageView(picture, content);
        preload->setFixedSize(0, 0);
    }

    m_banner = new QPushButton(content);
    m_banner->setObjectName(u"podcastBanner"_s);
    m_banner->setFlat(true);
    m_banner->setCursor(Qt::PointingHandCursor);
    m_banner->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; background: @surfaceMuted; }"));
    m_banner->installEventFilter(this);
    m_column->addWidget(m_banner);
    connect(m_banner, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(onBannerTapped(), tag()); });

    auto *titleRow = new QWidget(content);
    auto *titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(16, 16, 16, 8);
    titleLayout->addWidget(boldText(u"팟캐스트"_s, RoziziTheme::textStyle(ThemeText::large).pixelSize));
    titleLayout->addStretch(1);
    // Podcast search is not offered: the icon has no action (and is drawn white on white).
    RoziziImageView::Options searchIcon;
    searchIcon.path = u"assets/images/ic_schedule/ic_search.png"_s;
    searchIcon.width = 30;
    searchIcon.height = 30;
    searchIcon.color = Qt::white;
    auto *search = new RoziziImageView(searchIcon, titleRow);
    search->setObjectName(u"podcastSearchIcon"_s);
    search->setFixedSize(30, 30);
    titleLayout->addWidget(search);
    m_column->addWidget(titleRow);

    m_recommendSection = new QWidget(content);
    m_recommendSection->setObjectName(u"podcastRecommendSection"_s);
    auto *recommendLayout = new QVBoxLayout(m_recommendSection);
    recommendLayout->setContentsMargins(0, 0, 0, 0);
    recommendLayout->setSpacing(0);
    recommendLayout->addWidget(divider(m_recommendSection));
    recommendLayout->addWidget(sectionHeader(m_recommendSection, u"회원님을 위한 추천"_s, u"seeAllRecommend"_s, [this] {
        const toolkit::AppContext services = m_context;
        const QList<ModelPodcast> recommended = m_controller.recommends().value_or(QList<ModelPodcast>{});
        push([services, recommended] { return new RoutePodcastRecommendList(services, recommended); });
    }));
    auto *recommendStrip = new HorizontalStrip;
    m_recommendRow = new QWidget;
    recommendStrip->setStripWidget(m_recommendRow);
    m_recommendBody = new AsyncContent(recommendStrip, m_recommendSection);
    m_recommendBody->setFixedHeight(kRecommendHeight);
    recommendLayout->addWidget(m_recommendBody);
    m_column->addWidget(m_recommendSection);
    connect(m_recommendBody, &AsyncContent::retryRequested, this, [this] { toolkit::fireAndForget(loadRecommends(), tag()); });

    m_listenSection = new QWidget(content);
    m_listenSection->setObjectName(u"podcastListenSection"_s);
    auto *listenLayout = new QVBoxLayout(m_listenSection);
    listenLayout->setContentsMargins(0, 0, 0, 0);
    listenLayout->setSpacing(0);
    listenLayout->addWidget(divider(m_listenSection));
    listenLayout->addWidget(sectionHeader(m_listenSection, u"최근에 청취한 팟캐스트"_s, u"seeAllListen"_s,
                                          [this] { toolkit::fireAndForget(openListened(), tag()); }));
    m_listenRows = new QVBoxLayout;
    m_listenRows->setSpacing(0);
    listenLayout->addLayout(m_listenRows);
    m_listenSection->hide();
    m_column->addWidget(m_listenSection);

    for (const int category : kCategories) {
        const QString title = categoryTitle(category);
        m_column->addWidget(divider(content));
        m_column->addWidget(sectionHeader(content, title, u"seeAllCategory%1"_s.arg(category), [this, title, category] {
            const toolkit::AppContext services = m_context;
            push([services, title, category] { return new RoutePodcastProgramList(services, title, category); });
        }));
        auto *strip = new HorizontalStrip;
        auto *row = new QWidget;
        strip->setStripWidget(row);
        auto *body = new AsyncContent(strip, content);
        body->setObjectName(u"podcastCategory%1"_s.arg(category));
        body->setEmptyText(title + u" 팟캐스트가 없습니다."_s);
        body->setFixedHeight(kCategoryHeight);
        m_column->addWidget(body);
        m_categoryBodies.insert(category, body);
        m_categoryRows.insert(category, row);
        connect(body, &AsyncContent::retryRequested, this, [this, category] { toolkit::fireAndForget(loadCategory(category), tag()); });
    }
    m_column->addStretch(1);

    // The page scrolls under the on-air screen's channel tabs; its scroll bar runs below them.
    m_scroll->verticalScrollBar()->setStyleSheet(u"QScrollBar:vertical { margin-top: %1px; }"_s.arg(ControlOnairAppbar::kHeight));
    auto *ground = new TabsGround(this);
    m_tabsGround = ground;
    ground->follow(0);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, ground, &TabsGround::follow);

    const bool hasRecommends = m_controller.recommends() && !m_controller.recommends()->isEmpty();
    m_recommendSection->setVisible(hasRecommends);
    if (hasRecommends) {
        // Until the refreshed list is in, the one loaded at start-up.
        showRecommends(*m_controller.recommends());
    }
    if (m_controller.banners() && !m_controller.banners()->isEmpty())
        m_shownBanner = m_controller.banners()->first();
    showBanner();

    // The pending link after the first frame, and each link to this page while it lives.
    QMetaObject::invokeMethod(
        this, [this] { followLink(); }, Qt::QueuedConnection);
    connect(m_goto, &GotoManager::changed, this, [this] {
        if (m_goto->screen() == u"replay"_s)
            followLink();
    });
    connect(this, &QObject::destroyed, [] { Logger::debug(kTag, u"RouteOnairPodcast dispose"_s); });
}

QString RouteOnairPodcast::categoryTitle(int category)
{
    switch (category) {
    case 0:
        return u"오리지널"_s;
    case 1:
        return u"시사"_s;
    case 2:
        return u"음악"_s;
    case 3:
        return u"크리스천"_s;
    default:
        return QString();
    }
}

QWidget *RouteOnairPodcast::divider(QWidget *parent) const
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(RoziziTheme::sheet(u"QWidget { background: @lineLight; }"));
    return line;
}

QWidget *RouteOnairPodcast::sectionHeader(QWidget *parent, const QString &title, const QString &seeAllName, std::function<void()> seeAll)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 8, 4);
    row->addWidget(boldText(title, RoziziTheme::textStyle(ThemeText::title).pixelSize));
    row->addStretch(1);
    auto *button = new QPushButton(u"모두보기"_s, header);
    button->setObjectName(seeAllName);
    button->setFlat(true);
    button->setFixedSize(100, 30);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; color: black; @bodyLight; text-align: right; }"));
    row->addWidget(button);
    connect(button, &QPushButton::clicked, this, std::move(seeAll));
    return header;
}

QPushButton *RouteOnairPodcast::seeAllButton(const QString &section) const
{
    return findChild<QPushButton *>(section);
}

QList<TilePodcastSquare *> RouteOnairPodcast::recommendCards() const
{
    return m_recommendRow->findChildren<TilePodcastSquare *>();
}

QList<TilePodcastListen *> RouteOnairPodcast::listenRows() const
{
    return m_listenSection->findChildren<TilePodcastListen *>();
}

QList<TilePodcastSquare *> RouteOnairPodcast::categoryCards(int category) const
{
    const QWidget *row = m_categoryRows.value(category);
    return row ? row->findChildren<TilePodcastSquare *>() : QList<TilePodcastSquare *>{};
}

void RouteOnairPodcast::showCards(QWidget *holder, const QList<QWidget *> &cards)
{
    for (QWidget *old : holder->findChildren<TilePodcastSquare *>(Qt::FindDirectChildrenOnly))
        delete old;
    delete holder->layout();
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    for (QWidget *card : cards) {
        row->addWidget(card, 0, Qt::AlignTop);
        // Shown now, so that the row's size below counts it.
        card->setVisible(true);
    }
    row->addStretch(1);
    // The strip scrolls its row at the row's own size.
    holder->adjustSize();
}

void RouteOnairPodcast::showBanner()
{
    // A next picture not ready yet gives way to the newer one.
    delete m_nextBannerImage;
    RoziziImageView::Options picture;
    picture.path = m_shownBanner ? m_shownBanner->progInfo.img : PodcastManager::dummyPodcast().progInfo.img;
    picture.fit = BoxFit::cover;
    // The picture fills the banner's square area, whatever its own size: placed by the banner,
    // not by a layout, which laid the first one out at the area's height before it was made
    // square (1.6 times too large, its caption cut off, until the next banner).
    auto *image = new RoziziImageView(picture, m_banner);
    image->setGeometry(m_banner->rect());
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setObjectName(u"podcastBannerNext"_s);
    image->setAccessibleName(m_shownBanner ? m_shownBanner->progInfo.progName : PodcastManager::dummyPodcast().progInfo.progName);
    m_nextBannerImage = image;
    // The picture shown stays until the next one is ready (read from the cache and decoded
    // on a worker, out of sight meanwhile): the banner never shows blank between two pictures.
    image->hide();
    image->whenReady([this, image] {
        if (m_nextBannerImage != image)
            return;
        delete m_bannerImage;
        image->setObjectName(u"podcastBannerImage"_s);
        image->show();
        m_bannerImage = image;
        m_nextBannerImage = nullptr;
        static_cast<TabsGround *>(m_tabsGround)->setBannerDrawn(image->state() == RoziziImageView::State::picture);
    });
}

void RouteOnairPodcast::tick()
{
    if (!m_controller.banners() || m_controller.banners()->isEmpty())
        return;
    m_shownBanner = m_controller.banners()->at(m_bannerIndex % m_controller.banners()->size());
    ++m_bannerIndex;
    showBanner();
}

void RouteOnairPodcast::showEvent(QShowEvent *event)
{
    RouteStateBase::showEvent(event);
    if (m_controller.banners() && !m_controller.banners()->isEmpty() && !m_rotation.isActive())
        m_rotation = platform::scheduler().periodic(
            kRotationMs, [this] { tick(); }, this);
    reloadSections();
}

void RouteOnairPodcast::hideEvent(QHideEvent *event)
{
    RouteStateBase::hideEvent(event);
    m_rotation.cancel();
}

void RouteOnairPodcast::resizeEvent(QResizeEvent *event)
{
    RouteStateBase::resizeEvent(event);
    m_tabsGround->setGeometry(0, 0, width(), ControlOnairAppbar::kHeight);
    m_tabsGround->raise();
    m_banner->setFixedHeight(m_banner->width());
}

bool RouteOnairPodcast::eventFilter(QObject *watched, QEvent *event)
{
    // The banner is a square: as high as it is wide; its picture fills it.
    if (watched == m_banner && event->type() == QEvent::Resize) {
        if (m_banner->height() != m_banner->width())
            m_banner->setFixedHeight(m_banner->width());
        for (RoziziImageView *image : {m_bannerImage.data(), m_nextBannerImage.data()}) {
            if (image)
                image->setGeometry(m_banner->rect());
        }
    }
    return RouteStateBase::eventFilter(watched, event);
}

void RouteOnairPodcast::reloadSections()
{
    if (m_controller.recommends() && !m_controller.recommends()->isEmpty())
        toolkit::fireAndForget(loadRecommends(), tag());
    toolkit::fireAndForget(loadListened(), tag());
    for (const int category : kCategories)
        toolkit::fireAndForget(loadCategory(category), tag());
}

void RouteOnairPodcast::push(std::function<QWidget *()> build)
{
    toolkit::fireAndForget(RoziziNavigator::push(this, new toolkit::PageRoute(std::move(build))), tag());
}

QCoro::Task<void> RouteOnairPodcast::onBannerTapped()
{
    // Held until the banner's page or player is opened.
    auto hold = OneTap::take(m_banner);
    if (!hold)
        co_return;
    if (!m_shownBanner || m_shownBanner->itemList.isEmpty()) {
        const int progID = m_shownBanner ? m_shownBanner->progInfo.progID : PodcastManager::kDummyProgID;
        Reports::podcastBannerView(QVariant(progID));
        auto opening = podcasttiles::openEpisodeList(this, m_context, progID);
        co_await std::move(opening);
        co_return;
    }
    const ModelPodcast banner = *m_shownBanner;
    Reports::podcastBannerView(QVariant(banner.itemList.first().itemID));
    auto alive = lifeGuard();
    auto fetching = m_controller.currentEpisodes(QList<ModelPodcast>{banner});
    const QList<ModelPodcast> current = co_await std::move(fetching);
    // Nothing plays once the page is gone or out of view, nor when the episode cannot be had.
    if (!alive || !isVisible() || current.isEmpty() || current.first().itemList.isEmpty())
        co_return;
    const ModelPodcastProgram program = current.first().progInfo;
    const ModelPodcastEpisode episode = current.first().itemList.first();
    // A banner's episode goes by its own title alone.
    PlayingContentInfo info;
    info.title = episode.itemTitle;
    info.thumb = program.thumb;
    auto playing = podcasttiles::play(m_context, program, episode, info);
    co_await std::move(playing);
}

QCoro::Task<void> RouteOnairPodcast::playRecommended(ModelPodcastProgram program, ModelPodcastEpisode episode)
{
    Reports::podcastBannerView(QVariant(episode.itemID));
    auto playing = podcasttiles::play(m_context, program, episode);
    co_await std::move(playing);
}

QCoro::Task<void> RouteOnairPodcast::loadRecommends()
{
    if (m_loading.contains(u"recommend"_s) || !m_controller.recommends() || m_controller.recommends()->isEmpty())
        co_return;
    m_loading.insert(u"recommend"_s);
    if (m_recommendBody->state() == LoadState::error)
        m_recommendBody->setState(LoadState::loading);
    auto alive = lifeGuard();
    auto fetching = m_controller.currentEpisodes(m_controller.recommends());
    const QList<ModelPodcast> current = co_await std::move(fetching);
    if (!alive)
        co_return;
    m_loading.remove(u"recommend"_s);
    // Every one failing is a failure of the row, not a row without recommendations.
    if (current.isEmpty()) {
        m_recommendBody->setState(LoadState::error);
        co_return;
    }
    showRecommends(current);
}

void RouteOnairPodcast::showRecommends(const QList<ModelPodcast> &recommends)
{
    // A podcast with an episode plays it; one without shows its programme, which opens its list.
    QList<QWidget *> cards;
    for (const ModelPodcast &podcast : recommends) {
        if (podcast.itemList.isEmpty()) {
            cards.append(new TilePodcastSquare(m_context, podcast.progInfo));
            continue;
        }
        const ModelPodcastProgram program = podcast.progInfo;
        const ModelPodcastEpisode episode = podcast.itemList.first();
        cards.append(new TilePodcastSquare(m_context, program, episode, [this, program, episode] { return playRecommended(program, episode); }));
    }
    showCards(m_recommendRow, cards);
    m_recommendBody->setState(LoadState::ready);
}

QCoro::Task<void> RouteOnairPodcast::loadListened()
{
    MyDataManager *myData = &m_context.get<MyDataManager>();
    if (m_loading.contains(u"listen"_s))
        co_return;
    m_loading.insert(u"listen"_s);
    auto alive = lifeGuard();
    auto reading = myData->getListenPodcastList();
    const QList<ModelPodcast> listened = co_await std::move(reading);
    if (!alive)
        co_return;
    m_loading.remove(u"listen"_s);
    m_listened = listened;
    while (QLayoutItem *item = m_listenRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < listened.size() && i < kListenedShown; ++i)
        m_listenRows->addWidget(new TilePodcastListen(m_context, listened.at(i)));
    m_listenSection->setVisible(!listened.isEmpty());
}

QCoro::Task<void> RouteOnairPodcast::openListened()
{
    auto alive = lifeGuard();
    const toolkit::AppContext services = m_context;
    const QList<ModelPodcast> listened = m_listened;
    auto *route = new toolkit::PageRoute([services, listened] { return new RouteMyListenPodcast(services, listened); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
    if (!alive)
        co_return;
    auto reading = loadListened();
    co_await std::move(reading);
}

QCoro::Task<void> RouteOnairPodcast::loadCategory(int category)
{
    const QString key = u"category%1"_s.arg(category);
    AsyncContent *body = m_categoryBodies.value(category);
    if (!body || m_loading.contains(key))
        co_return;
    m_loading.insert(key);
    if (body->state() != LoadState::ready)
        body->setState(LoadState::loading);
    auto alive = lifeGuard();
    auto request = m_controller.topPrograms(category);
    const std::optional<QList<ModelPodcastProgram>> programs = co_await std::move(request);
    if (!alive)
        co_return;
    m_loading.remove(key);
    if (!programs) {
        // Programmes shown before stay; without them the error with its retry.
        if (body->state() != LoadState::ready)
            body->setState(LoadState::error);
        co_return;
    }
    QList<QWidget *> cards;
    for (const ModelPodcastProgram &program : *programs)
        cards.append(new TilePodcastSquare(m_context, program));
    showCards(m_categoryRows.value(category), cards);
    body->setState(programs->isEmpty() ? LoadState::empty : LoadState::ready);
}

void RouteOnairPodcast::followLink()
{
    if (m_goto->link().isEmpty() || m_goto->screen() != u"replay"_s)
        return;
    const std::optional<int> category = m_goto->category();
    if (!category) {
        // A programme without a category leads nowhere: it is dropped, not left for later.
        m_goto->clear();
        return;
    }
    if (const std::optional<int> prog = m_goto->prog()) {
        // The episode list takes the link (and its episode) on.
        Reports::podcastBannerView(QVariant(*prog));
        toolkit::fireAndForget(podcasttiles::openEpisodeList(this, m_context, *prog), tag());
        return;
    }
    m_goto->clear();
    const QString title = categoryTitle(*category);
    if (title.isEmpty())
        return;
    const toolkit::AppContext services = m_context;
    const int chosen = *category;
    push([services, title, chosen] { return new RoutePodcastProgramList(services, title, chosen); });
}
