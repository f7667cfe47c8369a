/*
 * Shows the liked songs and the liked podcast episodes in two tabs, each inside a content widget
 * that switches between loading, error and ready, and for podcasts also empty. onRefresh starts
 * both loads; each one awaits its model, rebuilds its rows and only then sets the final state. The
 * songs are read straight from their model, while the podcasts are first grouped by programme into
 * m_groups, which also records what is on screen. Changes to the liked podcasts made elsewhere
 * arrive through followLikedPodcasts, which redraws only if the episodes differ. After each wait
 * the life guard is checked before any member is touched.
 */
#include "app/routes/route_my_like.h"

#include "app/managers/manager_my_data.h"
#include "app/routes/route_my_like_p.h"
#include "app/routes/settings_page.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/copy_to_clipboard.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/my/my_tab_bar.h"
#include "app/widgets/my/my_tiles.h"
#include "app/widgets/podcasts/tile_podcast_item.h"
#include "app/widgets/tiles/list_divider.h"
#include "app/widgets/tiles/tile_song.h"
#include "platform/platform_services.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kThumbSize = 50;

} // namespace

const QString RouteMyLike::kPodcastEmpty = QStringLiteral("불러올 데이터가 없습니다.");

// Builds the header once and then one row per episode, handing the same programme to each row. The
// block does not change afterwards; showPodcasts replaces it as a whole.
SubTilePodcastTitle::SubTilePodcastTitle(const toolkit::AppContext &context, QList<ModelPodcastEpisode> episodes,
                                         ModelPodcastProgram program, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("subTilePodcastTitle"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 16, 8);
    header->setSpacing(10);
    RoziziImageView::Options picture;
    picture.path = program.thumb;
    picture.fit = BoxFit::cover;
    picture.width = 50;
    picture.height = 50;
    picture.shape = BoxShape::circle;
    // The programme's picture on red, both cut to one circle: the red shows where the picture
    // leaves the disc uncovered.
    picture.cornerRadius = kThumbSize / 2.0;
    picture.ground = RoziziTheme::color(ThemeColor::dangerBright);
    auto *thumb = new RoziziImageView(picture);
    thumb->setObjectName(QStringLiteral("podcastThumb"));
    thumb->setFixedSize(kThumbSize, kThumbSize);
    header->addWidget(thumb);
    auto *name = new toolkit::BoundedLabel(program.progName, 1, this);
    name->setObjectName(QStringLiteral("podcastName"));
    name->setStyleSheet(RoziziTheme::sheet(u"QLabel { @subtitleBold; color: black; }"));
    header->addWidget(name, 1);
    layout->addLayout(header);
    for (qsizetype i = 0; i < episodes.size(); ++i) {
        if (i > 0)
            layout->addWidget(listDivider(QStringLiteral("episodeDivider")));
        layout->addWidget(new TilePodcastItem(context, episodes.at(i), program));
    }
}

// Both content widgets exist before the tabs do, so a load can set their states whether or not its
// tab has been opened. The tab functions hand out these same widgets instead of making new ones.
RouteMyLike::RouteMyLike(const toolkit::AppContext &context, QWidget *parent)
    : RouteStateBase(parent)
    , m_context(context)
    , m_myData(context.get<MyDataManager>())
    , m_bar(new MyTabBar(this))
    , m_music(new AsyncContent(nullptr, this))
    , m_podcasts(new AsyncContent(nullptr, this))
{
    setObjectName(QStringLiteral("routeMyLike"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#routeMyLike { background: white; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(tabs()->pages(), 1);

    // Music: the note and, from two songs, the export; the songs under them.
    auto *music = new QWidget;
    auto *musicLayout = new QVBoxLayout(music);
    musicLayout->setContentsMargins(0, 0, 0, 0);
    musicLayout->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(16, 8, 16, 8);
    auto *note = new QLabel(QStringLiteral("좋아요한 음악은 최근 50개까지 저장됩니다."), music);
    note->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSecondary; @small; }"));
    // In the narrower window the note goes on to a second line beside the export.
    note->setWordWrap(true);
    top->addWidget(note, 1);
    m_export = new QPushButton(QStringLiteral("선곡표 내보내기"), music);
    m_export->setCursor(Qt::PointingHandCursor);
    m_export->setStyleSheet(RoziziTheme::sheet(u"QPushButton { background: @highlight; color: black; @body; border: none; "
                                               "border-radius: 10px; padding: 6px 12px; }"));
    // Hidden until showSongs has counted the songs.
    m_export->hide();
    top->addWidget(m_export);
    musicLayout->addLayout(top);
    // Returns the widget that holds the rows and sets m_songColumn to its layout, which showSongs
    // later clears and fills.
    m_songRows = my_tiles::rowColumn(&m_songColumn);
    musicLayout->addWidget(settingspage::scrolling(m_songRows, kScrollStep), 1);
    m_music->setContent(music);
    connect(m_export, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(onExport(), tag()); });
    connect(m_music, &AsyncContent::retryRequested, this, [this] { toolkit::fireAndForget(loadSongs(), tag()); });

    m_podcastRows = my_tiles::rowColumn(&m_podcastColumn);
    m_podcasts->setContent(settingspage::scrolling(m_podcastRows, kScrollStep));
    m_podcasts->setEmptyText(kPodcastEmpty);
    connect(m_podcasts, &AsyncContent::retryRequested, this, [this] { toolkit::fireAndForget(getData(), tag()); });
    connect(&m_myData.likedPodcasts(), &toolkit::ChangeNotifier::changed, this, &RouteMyLike::followLikedPodcasts);

    // Until a tab takes them up, both are plain children of this page outside its layout, and
    // would otherwise be drawn over its corner.
    m_music->hide();
    m_podcasts->hide();
    tabs()->addTab(QStringLiteral("좋아요한 음악"), [this] { return m_music; });
    tabs()->addTab(QStringLiteral("팟캐스트"), [this] { return m_podcasts; });
    tabs()->setCurrentIndex(0);
    // Comes last because the coroutines run at once up to their first wait, and they use the rows,
    // the columns and the export button made above.
    toolkit::fireAndForget(onRefresh(), tag());
}

RouteMyLike::~RouteMyLike() = default;

const QList<ModelSong> &RouteMyLike::songs() const
{
    return m_myData.likedSongs().items();
}

// Asks the models rather than this page, so a load of the same lists begun elsewhere counts too.
bool RouteMyLike::isLoading() const
{
    return m_myData.likedSongs().isLoading() || m_myData.likedPodcasts().isLoading();
}

TabStrip *RouteMyLike::tabs() const
{
    return m_bar->tabs();
}

QList<TileSong *> RouteMyLike::songRows() const
{
    // Direct children only: rows are created with m_songRows as their parent, and nothing nested
    // deeper is searched.
    return m_songRows->findChildren<TileSong *>(Qt::FindDirectChildrenOnly);
}

QList<SubTilePodcastTitle *> RouteMyLike::podcastBlocks() const
{
    return m_podcastRows->findChildren<SubTilePodcastTitle *>(Qt::FindDirectChildrenOnly);
}

// Each line already ends in a newline and the join adds another, so two songs give "A - x", an
// empty line, then "B - y" and a single final newline. An empty list leaves just the heading and
// the day.
QString RouteMyLike::exportText(const QList<ModelSong> &songs, const QDate &day)
{
    QString text = QStringLiteral("[ VAVdod에서 내가 좋아요한 음악 ]\n\n내보낸 날 : ") + day.toString(QStringLiteral("yyyy-MM-dd"))
                   + QStringLiteral("\n\n");
    QStringList lines;
    for (const ModelSong &song : songs)
        lines.append(song.artist + QStringLiteral(" - ") + TileSong::shownTitle(song) + QLatin1Char('\n'));
    return text + lines.join(QLatin1Char('\n'));
}

QCoro::Task<void> RouteMyLike::onRefresh()
{
    auto alive = lifeGuard();
    // Both tasks are started before the first is awaited, so the two loads overlap instead of
    // running one after the other.
    auto songs = loadSongs();
    auto podcasts = getData();
    co_await std::move(songs);
    if (!alive)
        co_return;
    co_await std::move(podcasts);
}

QCoro::Task<void> RouteMyLike::loadSongs()
{
    auto alive = lifeGuard();
    // The loading state is set only when there are no songs to show. On a reload after a like, the
    // present rows stay visible until the new ones are ready.
    if (m_myData.likedSongs().items().isEmpty())
        m_music->setState(LoadState::loading);
    auto fetching = m_myData.likedSongs().loadOnce();
    const std::optional<QList<ModelSong>> loaded = co_await std::move(fetching);
    if (!alive)
        co_return;
    // No value means the load failed, which is different from a list with no songs. The error
    // state then stands until a retry or another refresh.
    if (!loaded) {
        m_music->setState(LoadState::error);
        co_return;
    }
    // The rows are built before the state turns to ready, so old rows are not shown as the result.
    // An empty list is ready as well: the note stays and the export is hidden.
    showSongs();
    m_music->setState(LoadState::ready);
}

QCoro::Task<void> RouteMyLike::getData()
{
    auto alive = lifeGuard();
    // Judged by the groups last drawn, not by the model, since the model may already hold episodes
    // that this page has not shown.
    if (m_groups.programs.isEmpty())
        m_podcasts->setState(LoadState::loading);
    auto fetching = m_myData.likedPodcasts().loadOnce();
    const std::optional<QList<ModelPodcast>> loaded = co_await std::move(fetching);
    if (!alive)
        co_return;
    if (!loaded) {
        m_podcasts->setState(LoadState::error);
        co_return;
    }
    // The answer serves only to tell success from failure; the groups are made from what the model
    // holds at this moment.
    m_groups = LikedPodcastGroups::of(m_myData.likedPodcasts().items());
    showPodcasts();
    m_podcasts->setState(m_groups.programs.isEmpty() ? LoadState::empty : LoadState::ready);
}

void RouteMyLike::showSongs()
{
    settingspage::clearRows(m_songColumn);
    const QList<ModelSong> songs = m_myData.likedSongs().items();
    // One song hides the export, two or more show it. This is decided anew at each rebuild, so an
    // unlike that leaves one song takes the button away.
    m_export->setVisible(songs.size() >= 2);
    for (qsizetype i = 0; i < songs.size(); ++i) {
        if (i > 0)
            m_songColumn->addWidget(listDivider(QStringLiteral("songDivider")));
        TileSong::Options options;
        options.showLike = true;
        // The callback runs inside a row that the refresh will clear away, so the refresh is
        // queued. The pointer is tested when the row calls and again when the queued call runs, as
        // the page may be closed in between.
        options.showLikeCount = false;
        // A like or unlike reloads both pages, after the row has finished its own work.
        options.onChanged = [self = QPointer<RouteMyLike>(this)] {
            if (!self)
                return;
            QMetaObject::invokeMethod(
                self, [self] {
                    if (self)
                        toolkit::fireAndForget(self->onRefresh(), self->tag());
                },
                Qt::QueuedConnection);
        };
        // Each row gets its own copy of the song, so it does not depend on the model's list, which
        // may be replaced while the row is alive.
        m_songColumn->addWidget(new TileSong(m_context, std::make_shared<ModelSong>(songs.at(i)), options, m_songRows));
    }
    m_songColumn->addStretch(1);
}

void RouteMyLike::showPodcasts()
{
    settingspage::clearRows(m_podcastColumn);
    const LikedPodcastGroups groups = m_groups;
    for (qsizetype i = 0; i < groups.programs.size(); ++i) {
        if (i > 0)
            m_podcastColumn->addWidget(listDivider(QStringLiteral("podcastDivider")));
        const ModelPodcastProgram &program = groups.programs.at(i);
        // Episodes are looked up by the programme's name, the key under which the groups hold
        // them. A name without an entry gives a block with only its header.
        m_podcastColumn->addWidget(
            new SubTilePodcastTitle(m_context, groups.episodes.value(program.progName), program, m_podcastRows));
    }
    m_podcastColumn->addStretch(1);
}

void RouteMyLike::followLikedPodcasts()
{
    // While the first load is running, a change needs no answer here: getData reads the model when
    // it finishes.
    const LoadState state = m_podcasts->state();
    if (state != LoadState::ready && state != LoadState::empty)
        return; // not shown yet, or its failure stays until a retry
    if (!m_myData.likedPodcasts().isLoaded())
        return;
    LikedPodcastGroups groups = LikedPodcastGroups::of(m_myData.likedPodcasts().items());
    // If the same episodes are already on screen, the blocks are left alone. This also spares a
    // second rebuild when the signal comes from a load whose result brings no change.
    if (groups.episodeIDs() == m_groups.episodeIDs())
        return;
    m_groups = std::move(groups);
    showPodcasts();
    m_podcasts->setState(m_groups.programs.isEmpty() ? LoadState::empty : LoadState::ready);
}

// Takes the songs from the model at the moment of the click and dates the text by the local day of
// the platform's clock.
QCoro::Task<void> RouteMyLike::onExport()
{
    // The desktop has no share sheet: the text goes to the clipboard.
    const QString text = exportText(songs(), platform::clock().nowLocal().date());
    auto copying = copyToClipboard(this, text);
    co_await std::move(copying);
}
