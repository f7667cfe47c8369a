#include "app/routes/route_my.h"

#include "app/controllers/reports.h"
#include "app/managers/manager_my_data.h"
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
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace {

constexpr int kStripHeight = 200;

QString regDateOf(const MyActivity &record)
{
    return std::visit([](const auto &held) { return held.regDate; }, record);
}

std::optional<QDateTime> serverMoment(const QString &stamp)
{
    const QDateTime read = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!read.isValid())
        return std::nullopt;
    return QDateTime(read.date(), read.time(), QTimeZone(9 * 3600));
}

// A row of cards 200 px high that the mouse drags sideways, put at the end of column; the
// cards are made in content and added to row, where they stand (a filled widget moved into
// another has the style sheets of all its widgets applied again), and finished() then sizes
// the content to them, as the strip did when it took a filled one.
struct CardStrip
{
    QWidget *content;
    QHBoxLayout *row;

    // Tops aligned: a card whose name takes two lines is taller, and centred it would stand
    // its picture higher than its neighbours'.
    void add(QWidget *card) const { row->addWidget(card, 0, Qt::AlignTop); }
    void finished() const
    {
        row->addStretch(1);
        content->adjustSize();
    }
};

CardStrip cardStrip(QVBoxLayout *column)
{
    auto *strip = new HorizontalStrip(column->parentWidget());
    strip->setFixedHeight(kStripHeight);
    auto *content = new QWidget;
    strip->setStripWidget(content);
    content->setStyleSheet(QStringLiteral("background: white;"));
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    column->addWidget(strip);
    return {content, row};
}

QLabel *header(const QString &title, QWidget *parent)
{
    auto *label = new QLabel(title, parent);
    label->setStyleSheet(RoziziTheme::sheet(u"@titleBold; color: @textStrong;"));
    return label;
}

} // namespace

namespace my_activity {

std::optional<QDateTime> moment(const MyActivity &record)
{
    const QString stamp = regDateOf(record);
    return std::holds_alternative<ModelMyChat>(record) ? ModelMyChat::momentOf(stamp) : serverMoment(stamp);
}

QList<MyActivity> merged(const QList<ModelMyChat> &chats, const QList<ModelMyText> &texts, const QList<ModelMyReply> &replies)
{
    QList<std::pair<std::optional<QDateTime>, MyActivity>> dated;
    for (const ModelMyChat &chat : chats)
        dated.append({moment(chat), chat});
    for (const ModelMyText &text : texts)
        dated.append({moment(text), text});
    for (const ModelMyReply &reply : replies)
        dated.append({moment(reply), reply});
    std::stable_sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) {
        if (!a.first || !b.first)
            return a.first.has_value() && !b.first.has_value();
        return *a.first > *b.first;
    });
    QList<MyActivity> records;
    for (const auto &entry : std::as_const(dated))
        records.append(entry.second);
    return records;
}

} // namespace my_activity

RouteMy::RouteMy(const toolkit::AppContext &context, QWidget *parent)
    : RouteStateBase(parent)
    , m_context(context)
    , m_myData(context.get<MyDataManager>())
    , m_rotator(new BannerRotator(kBannerKind, this))
{
    setObjectName(QStringLiteral("routeMy"));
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
    page->setStyleSheet(QStringLiteral("background: white;"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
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
    column->addStretch(1);
    connect(m_attend, &QPushButton::clicked, this, run(&RouteMy::openAttendance));

    // Every entry into the tab makes the page anew and loads again; a section's "다시 시도"
    // loads that section again.
    m_rotator->start();
    const std::pair<Section RouteMy::*, std::function<QCoro::Task<void>()>> loaders[] = {
        {&RouteMy::m_programs,
         [this] {
             return loadList(m_myData.getMySubscribeProgramListIfAnswered(), &RouteMy::m_programList, &RouteMy::m_programs,
                             &RouteMy::showPrograms);
         }},
        {&RouteMy::m_podcasts,
         [this] {
             return loadList(m_myData.getMySubscribePodcastListIfAnswered(), &RouteMy::m_podcastList, &RouteMy::m_podcasts,
                             &RouteMy::showPodcasts);
         }},
        {&RouteMy::m_songs,
         [this] { return loadList(m_myData.getMyLikeSongListIfAnswered(), &RouteMy::m_songList, &RouteMy::m_songs, &RouteMy::showSongs); }},
        {&RouteMy::m_activity, [this] { return loadActivity(); }},
    };
    // Not a structured binding: clang 14 (the fuzz build) cannot capture one.
    for (const auto &loader : loaders) {
        const std::function<QCoro::Task<void>()> &load = loader.second;
        AsyncContent *content = (this->*loader.first).content;
        connect(content, &AsyncContent::retryRequested, this, [this, content, load] {
            content->setState(LoadState::loading);
            toolkit::fireAndForget(load(), tag());
        });
        toolkit::fireAndForget(load(), tag());
    }
    // A subscription or like changed on a page opened from here (or anywhere else) shows when
    // the listener comes back, read from the listener's lists without asking the server.
    const auto follow = [this](Section RouteMy::*section, auto refresh) {
        return [this, section, refresh] {
            const LoadState state = (this->*section).content->state();
            if (state == LoadState::ready || state == LoadState::empty)
                refresh();
        };
    };
    connect(&m_myData, &MyDataManager::subscribedProgramChanged, this, follow(&RouteMy::m_programs, [this] {
        m_programList = m_myData.subscribedPrograms();
        showPrograms();
    }));
    connect(&m_myData, &MyDataManager::subscribedPodcastChanged, this, follow(&RouteMy::m_podcasts, [this] {
        m_podcastList = m_myData.subscribedPodcasts();
        showPodcasts();
    }));
    connect(&m_myData, &MyDataManager::likedSongChanged, this, follow(&RouteMy::m_songs, [this] {
        m_songList = m_myData.likedSongs();
        showSongs();
    }));
    Reports::screenAccess(m_context, kScreenCode, 0);
}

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

template<typename T>
QCoro::Task<void> RouteMy::loadList(QCoro::Task<std::optional<QList<T>>> fetching, QList<T> RouteMy::*list, Section RouteMy::*section,
                                    void (RouteMy::*showSection)())
{
    auto alive = lifeGuard();
    ++m_loads;
    const std::optional<QList<T>> loaded = co_await std::move(fetching);
    if (!alive)
        co_return;
    --m_loads;
    if (!loaded) {
        (this->*section).content->setState(LoadState::error);
        co_return;
    }
    this->*list = *loaded;
    (this->*showSection)();
}

QCoro::Task<void> RouteMy::loadActivity()
{
    auto alive = lifeGuard();
    // The newest load wins: one started later (the reload after the history, a retry) makes
    // this one's answers stale, whichever comes first.
    const quint64 run = ++m_activityRun;
    ++m_loads;
    const auto superseded = [this, run] {
        if (run == m_activityRun)
            return false;
        --m_loads;
        return true;
    };
    auto chatting = m_myData.getMyChatList();
    const QList<ModelMyChat> chats = co_await std::move(chatting);
    if (!alive || superseded())
        co_return;
    auto writing = m_myData.getMyTextListIfAnswered();
    const std::optional<QList<ModelMyText>> texts = co_await std::move(writing);
    if (!alive || superseded())
        co_return;
    auto replying = m_myData.getMyReplyListIfAnswered();
    const std::optional<QList<ModelMyReply>> replies = co_await std::move(replying);
    if (!alive || superseded())
        co_return;
    --m_loads;
    if (!texts || !replies) {
        m_activity.content->setState(LoadState::error);
        m_activity.seeAll->hide();
        co_return;
    }
    m_chats = chats;
    m_texts = *texts;
    m_replies = *replies;
    m_records = my_activity::merged(m_chats, m_texts, m_replies);
    showActivity();
}

void RouteMy::showPrograms()
{
    settingspage::clearRows(m_programs.column);
    m_programs.seeAll->setVisible(!m_programList.isEmpty());
    if (m_programList.isEmpty()) {
        m_programs.content->setState(LoadState::empty);
        return;
    }
    const CardStrip strip = cardStrip(m_programs.column);
    for (const ModelSubscribeProg &program : std::as_const(m_programList))
        strip.add(tileProgramSubscribeSquare(m_context, program, strip.content));
    strip.finished();
    m_programs.content->setState(LoadState::ready);
}

void RouteMy::showPodcasts()
{
    settingspage::clearRows(m_podcasts.column);
    m_podcasts.seeAll->setVisible(!m_podcastList.isEmpty());
    if (m_podcastList.isEmpty()) {
        m_podcasts.content->setState(LoadState::empty);
        return;
    }
    const CardStrip strip = cardStrip(m_podcasts.column);
    for (const ModelPodcastProgram &program : std::as_const(m_podcastList))
        strip.add(new TilePodcastSquare(m_context, program, std::nullopt, {}, strip.content));
    strip.finished();
    m_podcasts.content->setState(LoadState::ready);
}

void RouteMy::showSongs()
{
    settingspage::clearRows(m_songs.column);
    m_songs.seeAll->setVisible(!m_songList.isEmpty());
    if (m_songList.isEmpty()) {
        m_songs.content->setState(LoadState::empty);
        return;
    }
    for (qsizetype i = 0; i < std::min<qsizetype>(kSongsShown, m_songList.size()); ++i) {
        TileSong::Options options;
        options.showLike = false;
        m_songs.column->addWidget(new TileSong(m_context, std::make_shared<ModelSong>(m_songList.at(i)), options, m_songs.rows));
    }
    m_songs.content->setState(LoadState::ready);
}

void RouteMy::showActivity()
{
    settingspage::clearRows(m_activity.column);
    m_activity.seeAll->setVisible(!m_records.isEmpty());
    if (m_records.isEmpty()) {
        m_activity.content->setState(LoadState::empty);
        return;
    }
    // The preview's rows have no callbacks: no count, no dialog, no deletion.
    for (qsizetype i = 0; i < std::min<qsizetype>(kActivityShown, m_records.size()); ++i) {
        QWidget *rows = m_activity.rows;
        if (i > 0)
            m_activity.column->addWidget(listDivider(QStringLiteral("activityDivider"), rows));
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
            m_records.at(i));
        m_activity.column->addWidget(row);
    }
    m_activity.content->setState(LoadState::ready);
}

void RouteMy::rereadLists()
{
    m_programList = m_myData.subscribedPrograms();
    m_podcastList = m_myData.subscribedPodcasts();
    m_songList = m_myData.likedSongs();
    if (m_programs.content->state() != LoadState::error)
        showPrograms();
    if (m_podcasts.content->state() != LoadState::error)
        showPodcasts();
    if (m_songs.content->state() != LoadState::error)
        showSongs();
}

QCoro::Task<void> RouteMy::openSubscribedPrograms()
{
    auto alive = lifeGuard();
    const toolkit::AppContext context = m_context;
    const QList<ModelSubscribeProg> programs = m_programList;
    auto *route = new toolkit::PageRoute([context, programs] { return new RouteMySubProgram(context, programs); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
    if (alive)
        rereadLists();
}

QCoro::Task<void> RouteMy::openSubscribedPodcasts()
{
    auto alive = lifeGuard();
    const toolkit::AppContext context = m_context;
    const QList<ModelPodcastProgram> podcasts = m_podcastList;
    auto *route = new toolkit::PageRoute([context, podcasts] { return new RouteMySubPodcast(context, podcasts); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
    if (alive)
        rereadLists();
}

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

QCoro::Task<void> RouteMy::openHistory()
{
    auto alive = lifeGuard();
    const toolkit::AppContext context = m_context;
    const QList<ModelMyChat> chats = m_chats;
    const QList<ModelMyReply> replies = m_replies;
    const QList<ModelMyText> texts = m_texts;
    auto *route = new toolkit::PageRoute([context, chats, replies, texts] { return new RouteMyHistory(context, chats, replies, texts); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
    if (!alive)
        co_return;
    auto loading = loadActivity();
    co_await std::move(loading);
}

QCoro::Task<void> RouteMy::openAttendance()
{
    const toolkit::AppContext context = m_context;
    auto *route = new toolkit::PageRoute([context] { return new RouteMyAttend(context); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
}
