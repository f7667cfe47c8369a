/*
 * Gives several podcast lists one frame and lets each supply its rows. Showing the page or asking
 * for a retry runs load(), which awaits the subclass's fetchRows() and then swaps the old tiles
 * for the new ones. Two subclasses build tiles from a list they were given, the other two ask
 * their controller first. A missing result means failure, while an empty list is a valid one and
 * is shown as such. The fetched tiles have no parent until load() puts them into the layout, so
 * load() has to delete them if the page has gone.
 */
#include "app/routes/route_podcast_lists.h"

#include "app/routes/route_my_listen_podcast.h"
#include "app/routes/route_my_sub_podcast.h"
#include "app/routes/route_podcast_program_list.h"
#include "app/routes/route_podcast_recommend_list.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/common_app_bar.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/podcasts/tile_podcast_listen.h"
#include "app/widgets/podcasts/tile_podcast_program.h"
#include "app/widgets/podcasts/tile_podcast_recommend.h"
#include "toolkit/fire_and_forget.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

RouteListFrame::RouteListFrame(const toolkit::AppContext &context, CommonAppBar *appBar, int margin, QWidget *parent)
    : RouteStateBase(parent)
    , m_context(context)
    , m_appBar(appBar)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(0);
    column->addLayout(m_rowsLayout);
    // Takes up the spare height, so that a short list stays at the top.
    column->addStretch(1);
    auto *scroll = new FastScrollArea(kScrollStep);
    scroll->setWidget(rows);
    m_body = new AsyncContent(scroll);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(m_body, 1);
    connect(m_body, &AsyncContent::retryRequested, this, [this] { toolkit::fireAndForget(load(), tag()); });
}

void RouteListFrame::setNote(QWidget *note)
{
    // Index 1 lies between the app bar and the body. The cast holds because the constructor
    // installs a QVBoxLayout, so a subclass can call this from its own constructor.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, note);
}

// The first load starts here and not in the constructor, where the subclass's fetchRows() could
// not be called yet.
void RouteListFrame::showEvent(QShowEvent *event)
{
    RouteStateBase::showEvent(event);
    toolkit::fireAndForget(load(), tag());
}

QCoro::Task<void> RouteListFrame::load()
{
    // A second call during a load is dropped: two loads at once would both replace m_rows.
    if (m_loading)
        co_return;
    m_loading = true;
    // With rows on screen a reload is silent, and they stay until the new ones are there.
    if (m_rows.isEmpty())
        m_body->setState(LoadState::loading);
    auto alive = lifeGuard();
    auto fetching = fetchRows();
    std::optional<QList<QWidget *>> rows;
    // An exception counts as a failed load. If it escaped, m_loading would stay true and block
    // later loads.
    try {
        rows = co_await std::move(fetching);
    } catch (...) {
        rows.reset();
    }
    // The page has gone, so its members, m_loading included, are left alone. The new tiles have no
    // owner yet and are deleted here.
    if (!alive) {
        if (rows)
            qDeleteAll(*rows);
        co_return;
    }
    m_loading = false;
    if (!rows) {
        // A list shown before stays; without one the error with its retry.
        if (m_rows.isEmpty())
            m_body->setState(LoadState::error);
        co_return;
    }
    // The old tiles go only after a successful fetch. Deleting them also schedules the removal of
    // their dividers, through the connection made below.
    qDeleteAll(m_rows);
    m_rows = *rows;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // Dividers stand only between rows: three rows get two.
        if (i > 0 && m_dividers) {
            auto *divider = new QWidget;
            divider->setFixedHeight(1);
            divider->setStyleSheet(RoziziTheme::sheet(u"QWidget { background: @lineLight; }"));
            m_rowsLayout->addWidget(divider);
            // Ties the divider to the row below it, so that no separate list of dividers is
            // needed.
            connect(m_rows.at(i), &QObject::destroyed, divider, &QObject::deleteLater);
        }
        m_rowsLayout->addWidget(m_rows.at(i));
    }
    m_body->setState(LoadState::ready);
}

RouteMyListenPodcast::RouteMyListenPodcast(const toolkit::AppContext &context, QList<ModelPodcast> listened, QWidget *parent)
    : RouteListFrame(context, new CommonAppBar(true, u"최근에 청취한 팟캐스트"_s), 0, parent)
    , m_listened(std::move(listened))
{
    setObjectName(u"RouteMyListenPodcast"_s);
    setDividers(true);
    auto *note = new QLabel(u"최근에 청취하신 20개까지 저장됩니다."_s);
    note->setObjectName(u"listenNote"_s);
    note->setContentsMargins(16, 8, 16, 8);
    note->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textMeta; @small; }"));
    setNote(note);
}

// Waits for nothing and cannot report failure; a reload makes new tiles from the same stored list.
QCoro::Task<std::optional<QList<QWidget *>>> RouteMyListenPodcast::fetchRows()
{
    QList<QWidget *> rows;
    for (const ModelPodcast &podcast : m_listened)
        rows.append(new TilePodcastListen(m_context, podcast));
    co_return rows;
}

RouteMySubPodcast::RouteMySubPodcast(const toolkit::AppContext &context, QList<ModelPodcastProgram> subscribed, QWidget *parent)
    : RouteListFrame(context, new CommonAppBar(true, u"구독한 팟캐스트"_s), 0, parent)
    , m_subscribed(std::move(subscribed))
{
    setObjectName(u"RouteMySubPodcast"_s);
}

// Also built from the stored list, so a change of subscriptions elsewhere does not alter which
// programmes are listed here.
QCoro::Task<std::optional<QList<QWidget *>>> RouteMySubPodcast::fetchRows()
{
    QList<QWidget *> rows;
    for (const ModelPodcastProgram &program : m_subscribed)
        rows.append(new TilePodcastProgram(m_context, program));
    co_return rows;
}

RoutePodcastProgramList::RoutePodcastProgramList(const toolkit::AppContext &context, QString title, int category, QWidget *parent)
    : RouteListFrame(context, new CommonAppBar(true, title), 0, parent)
    , m_controller(category)
{
    setObjectName(u"RoutePodcastProgramList"_s);
}

// The controller's list has no value for failure: an empty one gives an empty page, and only an
// exception leads to the error state.
QCoro::Task<std::optional<QList<QWidget *>>> RoutePodcastProgramList::fetchRows()
{
    // The screen can be closed while the list is on its way.
    auto alive = lifeGuard();
    auto request = m_controller.programs();
    const QList<ModelPodcastProgram> programs = co_await std::move(request);
    // m_context belongs to the page, so no tile may be built once it has gone; load() makes the
    // same check and ignores the result.
    if (!alive)
        co_return std::nullopt;
    QList<QWidget *> rows;
    for (const ModelPodcastProgram &program : programs)
        rows.append(new TilePodcastProgram(m_context, program));
    co_return rows;
}

RoutePodcastRecommendList::RoutePodcastRecommendList(const toolkit::AppContext &context, QList<ModelPodcast> recommended,
                                                     QWidget *parent)
    : RouteListFrame(context, new CommonAppBar(true, u"회원님을 위한 추천"_s, {}, true), 10, parent)
    , m_controller(std::move(recommended))
{
    setObjectName(u"RoutePodcastRecommendList"_s);
    setDividers(true);
}

QCoro::Task<std::optional<QList<QWidget *>>> RoutePodcastRecommendList::fetchRows()
{
    auto alive = lifeGuard();
    auto fetching = m_controller.currentEpisodes();
    const std::optional<QList<ModelPodcast>> current = co_await std::move(fetching);
    // The guard covers a closed page. A missing answer is passed on as a failure, so load() keeps
    // the rows it shows or, without any, offers the retry.
    if (!alive || !current)
        co_return std::nullopt;
    QList<QWidget *> rows;
    for (const ModelPodcast &podcast : *current)
        rows.append(new TilePodcastRecommend(m_context, podcast));
    co_return rows;
}
