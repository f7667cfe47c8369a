/*
 * Builds the listener's own page: four sections, each with a heading, a see-all button and a
 * content area that shows its load state, then a row leading to the attendance record. The
 * constructor lays everything out and starts one load per section. A load ends in the error state,
 * or in a show method that empties its section and fills it from the lists in m_myData or from the
 * controller's records. The lists' show methods also run when a list changes and when a page
 * opened from here closes, so the show methods must bear repeating.
 */
#include "app/routes/route_my.h"

#include "app/controllers/reports.h"
#include "app/managers/manager_my_data.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/routes/route_my_history.h"
#include "app/routes/route_my_like.h"
#include "app/routes/route_my_lists.h"
#include "app/routes/route_my_sub_podcast.h"
#include "app/routes/route_my_sub_program.h"
#include "app/routes/route_podcast_lists.h"
#include "app/routes/settings_page.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/banner_strip.h"
#include "app/widgets/controls/common_app_bar.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/horizontal_strip.h"
#include "app/widgets/my/my_tiles.h"
#include "app/widgets/my/tile_my_reply.h"
#include "app/widgets/my/tile_my_text.h"
#include "app/widgets/podcasts/tile_podcast_square.h"
#include "app/widgets/tiles/list_divider.h"
#include "app/widgets/tiles/tile_program.h"
#include "app/widgets/tiles/tile_song.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace {

constexpr int kStripHeight = 200;

// A row of cards 200 px high that the mouse drags sideways, put at the end of column; the
// cards are made in content and added to row, where they stand (a filled widget moved into
// another has the style sheets of all its widgets applied again), and finished() then sizes
// the content to them, as the strip did when it took a filled one.
struct CardStrip
{
    // Cards are made with this widget as their parent. The struct owns neither pointer, so it can
    // be copied and dropped once the strip is filled.
    QWidget *content;
    QHBoxLayout *row;

    // Tops aligned: a card whose name takes two lines is taller, and centred it would stand
    // its picture higher than its neighbours'.
    void add(QWidget *card) const { row->addWidget(card, 0, Qt::AlignTop); }
    // Call it once, after the last add(): the stretch takes the width left over and keeps the
    // cards to the left, and a card added later would stand beyond it. The size comes from the
    // layout as it is at that moment.
    void finished() const
    {
        row->addStretch(1);
        content->adjustSize();
    }
};

// The column must already be set on a widget, because that widget becomes the strip's parent. The
// content is handed over while still empty, and the caller fills it through the returned pair and
// then calls finished().
CardStrip cardStrip(QVBoxLayout *column)
{
    auto *strip = new HorizontalStrip(column->parentWidget());
    strip->setFixedHeight(kStripHeight);
    auto *content = new QWidget;
    strip->setStripWidget(content);
    content->setObjectName(QStringLiteral("myCardRow"));
    // The rule is tied to the object name because a bare background rule would also reach the
    // cards inside.
    content->setStyleSheet(QStringLiteral("#myCardRow { background: white; }"));
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    column->addWidget(strip);
    return {content, row};
}

QLabel *header(const QString &title, QWidget *parent)
{
    auto *label = new QLabel(title, parent);
    label->setStyleSheet(RoziziTheme::sheet(u"QLabel { @titleBold; color: @textStrong; }"));
    return label;
}

} // namespace

// The sections are made before the loads start, and that order matters: a QCoro task runs at once
// up to its first suspension, so a load with nothing to wait for would reach its show method while
// the constructor is still running.
RouteMy::RouteMy(const toolkit::AppContext &context, QWidget *parent)
    : RouteStateBase(parent)
    , m_context(context)
    , m_myData(context.get<MyDataManager>())
    , m_controller(std::make_unique<RouteMyController>(context))
    , m_rotator(new BannerRotator(kBannerKind, context.get<DialogPresenter>(), this))
{
    setObjectName(QStringLiteral("routeMy"));
    // A QWidget subclass does not paint a style sheet's background by itself; without this
    // attribute the white below would not be drawn.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#routeMy { background: white; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new CommonAppBar(false, QStringLiteral("마이 dod"), {}, false, this));

    // The page stands in its scroll area before it is filled, and each section is made in it:
    // a filled widget moved into another has the style sheets of all its widgets applied again.
    auto *page = new QWidget;
    layout->addWidget(settingspage::scrolling(page, kScrollStep), 1);
    page->setObjectName(QStringLiteral("myPage"));
    page->setStyleSheet(QStringLiteral("#myPage { background: white; }"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    // Turns one of the open coroutines into a click handler. The closure holds its own copy of the
    // member pointer, so it stays valid after the constructor returns.
    auto run = [this](QCoro::Task<void> (RouteMy::*open)()) {
        return [this, open] { toolkit::fireAndForget((this->*open)(), tag()); };
    };
    m_programs = section(column, QStringLiteral("mySubProgramEntry"), QStringLiteral("구독한 프로그램"), QStringLiteral("구독한 프로그램이 없습니다."),
                         run(&RouteMy::openSubscribedPrograms));
    column->addWidget(listDivider(QStringLiteral("myDivider"), page));
    // The strip brings its own divider, and takes no room without banners.
    m_strip = new BannerStrip(m_rotator, 1.0, false, page);
    column->addWidget(m_strip);
    m_podcasts = section(column, QStringLiteral("mySubPodcastEntry"), QStringLiteral("구독한 팟캐스트"), QStringLiteral("구독한 팟캐스트가 없습니다."),
                         run(&RouteMy::openSubscribedPodcasts));
    column->addWidget(listDivider(QStringLiteral("myDivider"), page));
    m_songs = section(column, QStringLiteral("myLikeEntry"), QStringLiteral("내가 좋아요한 음악"), QStringLiteral("좋아요한 음악이 없습니다."), run(&RouteMy::openLikes));
    column->addWidget(listDivider(QStringLiteral("myDivider"), page));
    m_activity = section(column, QStringLiteral("myHistoryEntry"), QStringLiteral("나의 활동"), QStringLiteral("활동 내역이 없습니다."), run(&RouteMy::openHistory));
    column->addWidget(listDivider(QStringLiteral("myDivider"), page));

    auto *attendRow = new QHBoxLayout;
    attendRow->setContentsMargins(16, 16, 8, 16);
    attendRow->addWidget(header(QStringLiteral("나의 출석기록"), page), 1);
    m_attend = new QPushButton(QStringLiteral("〉"), page);
    m_attend->setObjectName(QStringLiteral("myAttendEntry"));
    m_attend->setFlat(true);
    m_attend->setCursor(Qt::PointingHandCursor);
    m_attend->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; @large; color: @textSecondary; }"));
    attendRow->addWidget(m_attend);
    column->addLayout(attendRow);
    // Takes up spare height, so that on a tall window the sections stay together at the top
    // instead of spreading.
    column->addStretch(1);
    connect(m_attend, &QPushButton::clicked, this, run(&RouteMy::openAttendance));

    // Every entry into the tab makes the page anew and loads again; a section's "다시 시도"
    // loads that section again.
    m_rotator->start();
    // Ties each section to the call that loads it, so that the first load and a retry run the same
    // code. Each run asks for a new task, as a finished one cannot be used again. The lambdas are
    // plain functions returning a member coroutine's task; were they coroutines themselves, their
    // captures would have to outlive every suspension.
    const std::pair<Section RouteMy::*, std::function<QCoro::Task<void>()>> loaders[] = {
        {&RouteMy::m_programs, [this] { return loadList(m_myData.subscribedPrograms().loadOnce(), &RouteMy::m_programs, &RouteMy::showPrograms); }},
        {&RouteMy::m_podcasts, [this] { return loadList(m_myData.subscribedPodcasts().loadOnce(), &RouteMy::m_podcasts, &RouteMy::showPodcasts); }},
        {&RouteMy::m_songs, [this] { return loadList(m_myData.likedSongs().loadOnce(), &RouteMy::m_songs, &RouteMy::showSongs); }},
        {&RouteMy::m_activity, [this] { return loadActivity(); }},
    };
    // Not a structured binding: clang 14 (the fuzz build) cannot capture one.
    for (const auto &loader : loaders) {
        const std::function<QCoro::Task<void>()> &load = loader.second;
        AsyncContent *content = (this->*loader.first).content;
        // Capturing load, though it is a reference, copies the function into the connection. That
        // is needed because the loaders array is gone once the constructor returns.
        connect(content, &AsyncContent::retryRequested, this, [this, content, load] {
            // Set before the load starts: a load that finishes at once sets its own state, which
            // this line would otherwise overwrite.
            content->setState(LoadState::loading);
            toolkit::fireAndForget(load(), tag());
        });
        // No load waits for another, so the sections fill in whatever order the answers arrive,
        // and one that fails marks only its own section.
        toolkit::fireAndForget(load(), tag());
    }
    // A subscription or like changed on a page opened from here (or anywhere else) shows when
    // the listener comes back, read from the listener's lists without asking the server.
    const auto follow = [this](Section RouteMy::*section, void (RouteMy::*showSection)()) {
        // Redraws only a section that has already had its answer. One still loading is drawn when
        // its load ends, and one in error keeps its message until a retry. The empty state has to
        // pass too: dropping the last subscription turns ready into empty, and the next
        // subscription must be able to bring the strip back.
        return [this, section, showSection] {
            const LoadState state = (this->*section).content->state();
            if (state == LoadState::ready || state == LoadState::empty)
                (this->*showSection)();
        };
    };
    // The lists belong to m_myData, not to this page. Naming this page as the receiver ends the
    // connections when it is destroyed.
    connect(&m_myData.subscribedPrograms(), &toolkit::ChangeNotifier::changed, this, follow(&RouteMy::m_programs, &RouteMy::showPrograms));
    connect(&m_myData.subscribedPodcasts(), &toolkit::ChangeNotifier::changed, this, follow(&RouteMy::m_podcasts, &RouteMy::showPodcasts));
    connect(&m_myData.likedSongs(), &toolkit::ChangeNotifier::changed, this, follow(&RouteMy::m_songs, &RouteMy::showSongs));
    Reports::screenAccess(m_context, kScreenCode, 0);
}

RouteMy::~RouteMy() = default;

// True while at least one of the four loads runs; the controller answers for the activity records,
// the lists for themselves.
bool RouteMy::isLoading() const
{
    return m_controller->isLoading() || m_myData.subscribedPrograms().isLoading() || m_myData.subscribedPodcasts().isLoading()
           || m_myData.likedSongs().isLoading();
}

// Makes the heading row and the content area under it, and returns plain pointers to the parts
// that the loads and show methods need later. The widgets are made as children of the column's
// host, so the column must already be set on one.
RouteMy::Section RouteMy::section(QVBoxLayout *page, const QString &name, const QString &title, const QString &emptyText,
                                  std::function<void()> seeAll)
{
    Section made;
    QWidget *host = page->parentWidget();
    auto *top = new QHBoxLayout;
    top->setContentsMargins(16, 16, 8, 8);
    top->addWidget(header(title, host), 1);
    made.seeAll = new QPushButton(QStringLiteral("모두보기"), host);
    made.seeAll->setObjectName(name);
    made.seeAll->setFlat(true);
    made.seeAll->setCursor(Qt::PointingHandCursor);
    made.seeAll->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; color: @textSecondary; @small; }"));
    // Stays hidden until a show method finds something to list, so the full page cannot be opened
    // from here during the first load or after it fails.
    made.seeAll->hide();
    top->addWidget(made.seeAll);
    page->addLayout(top);
    connect(made.seeAll, &QPushButton::clicked, this, std::move(seeAll));
    made.rows = my_tiles::rowColumn(&made.column);
    made.content = new AsyncContent(made.rows, host);
    made.content->setEmptyText(emptyText);
    page->addWidget(made.content);
    return made;
}

// Uses the answer only to tell failure from success; the show method then reads the items from
// m_myData, the same source as for later changes. No value at all gives the error state, while a
// list of 0 items counts as success and ends in the empty state.
template<typename T>
QCoro::Task<void> RouteMy::loadList(QCoro::Task<std::optional<QList<T>>> loading, Section RouteMy::*section, void (RouteMy::*showSection)())
{
    // Taken before the suspension, because the page may be destroyed during it. Afterwards no
    // member may be touched until this local has been asked.
    auto alive = lifeGuard();
    const std::optional<QList<T>> loaded = co_await std::move(loading);
    if (!alive)
        co_return;
    if (!loaded) {
        (this->*section).content->setState(LoadState::error);
        co_return;
    }
    (this->*showSection)();
}

// A stale answer changes nothing: the section keeps the rows or state it has. Only a failed or a
// current answer is shown.
QCoro::Task<void> RouteMy::loadActivity()
{
    auto alive = lifeGuard();
    auto loading = m_controller->loadActivity();
    const RouteMyController::Loaded loaded = co_await std::move(loading);
    if (!alive || loaded == RouteMyController::Loaded::stale)
        co_return;
    if (loaded == RouteMyController::Loaded::failed) {
        m_activity.content->setState(LoadState::error);
        // Unlike the lists, the activity is loaded again after it has been shown, when the history
        // page closes, so the button may still be visible from an earlier answer.
        m_activity.seeAll->hide();
        co_return;
    }
    showActivity();
}

// Rebuilds the section from nothing on every call. Without clearing the rows first, a second call
// would put another strip below the old one.
void RouteMy::showPrograms()
{
    const QList<ModelSubscribeProg> programs = m_myData.subscribedPrograms().items();
    settingspage::clearRows(m_programs.column);
    m_programs.seeAll->setVisible(!programs.isEmpty());
    if (programs.isEmpty()) {
        m_programs.content->setState(LoadState::empty);
        return;
    }
    const CardStrip strip = cardStrip(m_programs.column);
    for (const ModelSubscribeProg &program : programs)
        strip.add(tileProgramSubscribeSquare(m_context, program, strip.content));
    strip.finished();
    m_programs.content->setState(LoadState::ready);
}

// Follows the same steps as showPrograms: every podcast gets a card, with no upper limit, since
// the strip scrolls sideways.
void RouteMy::showPodcasts()
{
    const QList<ModelPodcastProgram> podcasts = m_myData.subscribedPodcasts().items();
    settingspage::clearRows(m_podcasts.column);
    m_podcasts.seeAll->setVisible(!podcasts.isEmpty());
    if (podcasts.isEmpty()) {
        m_podcasts.content->setState(LoadState::empty);
        return;
    }
    const CardStrip strip = cardStrip(m_podcasts.column);
    for (const ModelPodcastProgram &program : podcasts)
        strip.add(new TilePodcastSquare(m_context, program, std::nullopt, {}, strip.content));
    strip.finished();
    m_podcasts.content->setState(LoadState::ready);
}

// Puts the songs straight into the column as rows, up to kSongsShown. The see-all button appears
// from the first song on, even when all of them fit here.
void RouteMy::showSongs()
{
    const QList<ModelSong> songs = m_myData.likedSongs().items();
    settingspage::clearRows(m_songs.column);
    m_songs.seeAll->setVisible(!songs.isEmpty());
    if (songs.isEmpty()) {
        m_songs.content->setState(LoadState::empty);
        return;
    }
    // The smaller of the two numbers keeps the index inside a short list: with a single song, only
    // index 0 is read.
    for (qsizetype i = 0; i < std::min<qsizetype>(kSongsShown, songs.size()); ++i) {
        TileSong::Options options;
        options.showLike = false;
        // Each tile gets its own copy of the song, so it does not depend on the list that is
        // released when this method ends.
        m_songs.column->addWidget(new TileSong(m_context, std::make_shared<ModelSong>(songs.at(i)), options, m_songs.rows));
    }
    m_songs.content->setState(LoadState::ready);
}

void RouteMy::showActivity()
{
    // A reference is enough, as the method never suspends and does not keep it.
    const QList<MyActivity> &records = m_controller->activity();
    settingspage::clearRows(m_activity.column);
    m_activity.seeAll->setVisible(!records.isEmpty());
    if (records.isEmpty()) {
        m_activity.content->setState(LoadState::empty);
        return;
    }
    // The preview's rows have no callbacks: no count, no dialog, no deletion.
    for (qsizetype i = 0; i < std::min<qsizetype>(kActivityShown, records.size()); ++i) {
        QWidget *rows = m_activity.rows;
        // Dividers stand between rows, not above the first: three rows get two.
        if (i > 0)
            m_activity.column->addWidget(listDivider(QStringLiteral("activityDivider"), rows));
        // The return type is spelled out because std::visit needs the same one for every
        // alternative, and the tiles are of different classes. The last branch takes whatever type
        // is left, so a new kind of record needs a branch of its own before it.
        QWidget *row = std::visit(
            [rows](const auto &record) -> QWidget * {
                using T = std::decay_t<decltype(record)>;
                if constexpr (std::is_same_v<T, ModelMyChat>)
                    return new TileMyChat(record, rows);
                else if constexpr (std::is_same_v<T, ModelMyText>)
                    return new TileMyText(record, {}, nullptr, rows);
                else
                    return new TileMyReply(record, {}, rows);
            },
            records.at(i));
        m_activity.column->addWidget(row);
    }
    m_activity.content->setState(LoadState::ready);
}

// Redraws from the lists in memory without loading. A section in error is passed over, so that its
// message and retry are not replaced by an empty list. The activity is left out because
// openHistory loads it again.
void RouteMy::rereadLists()
{
    if (m_programs.content->state() != LoadState::error)
        showPrograms();
    if (m_podcasts.content->state() != LoadState::error)
        showPodcasts();
    if (m_songs.content->state() != LoadState::error)
        showSongs();
}

// Stays suspended while the pushed page is open, and redraws the lists once it closes if this page
// still exists.
QCoro::Task<void> RouteMy::openSubscribedPrograms()
{
    auto alive = lifeGuard();
    // The route's builder captures copies of the context and the list, not this page, so it holds
    // no pointer that could outlive it. The pushed page starts from the list as it was at the
    // click.
    const toolkit::AppContext context = m_context;
    const QList<ModelSubscribeProg> programs = m_myData.subscribedPrograms().items();
    auto *route = new toolkit::PageRoute([context, programs] { return new RouteMySubProgram(context, programs); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
    if (alive)
        rereadLists();
}

// Works as openSubscribedPrograms does, and on return rereads all three lists, not only the
// podcasts.
QCoro::Task<void> RouteMy::openSubscribedPodcasts()
{
    auto alive = lifeGuard();
    const toolkit::AppContext context = m_context;
    const QList<ModelPodcastProgram> podcasts = m_myData.subscribedPodcasts().items();
    auto *route = new toolkit::PageRoute([context, podcasts] { return new RouteMySubPodcast(context, podcasts); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
    if (alive)
        rereadLists();
}

// Hands over only the context, without a copy of the songs.
QCoro::Task<void> RouteMy::openLikes()
{
    auto alive = lifeGuard();
    const toolkit::AppContext context = m_context;
    auto *route = new toolkit::PageRoute([context] { return new RouteMyLike(context); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
    if (alive)
        rereadLists();
}

// On return the activity is loaded again rather than reread, as no change signal is followed for
// it here. The state is not set to loading, so the old rows stay up until the answer comes.
QCoro::Task<void> RouteMy::openHistory()
{
    auto alive = lifeGuard();
    const toolkit::AppContext context = m_context;
    auto *route = new toolkit::PageRoute([context] { return new RouteMyHistory(context); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
    if (!alive)
        co_return;
    auto loading = loadActivity();
    co_await std::move(loading);
}

// Needs no life guard because nothing of this page is used after the wait; a step added there
// would need one.
QCoro::Task<void> RouteMy::openAttendance()
{
    const toolkit::AppContext context = m_context;
    auto *route = new toolkit::PageRoute([context] { return new RouteMyAttend(context); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
}
