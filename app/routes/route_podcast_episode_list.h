#pragma once

#include "app/controllers/controller_route_podcast_episode_list.h"
#include "app/models/model_podcast.h"
#include "app/navigation/route_state_base.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

class AsyncContent;
class AsyncToggle;
class FastScrollArea;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TilePodcastItem;

// The episodes of one podcast programme, page after page as the listener reaches the end,
// under a header that collapses from the programme's picture, name and subtitle (with the
// subscribe toggle and the programme's replies) to a bar with its name, and comes back as
// soon as the listener scrolls up. The paging itself is the podcast service's; the list's
// controller keeps what it was given, so it still shows its rows while it slides out after
// the service was reset. A "replay" link naming an episode plays it (or pauses or resumes it when it is
// the player's source) once the page holding it has arrived.
class RoutePodcastEpisodeList : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 120;
    static constexpr int kExpanded = 270;
    static constexpr int kCollapsed = 56;
    static constexpr int kScrollStep = 100;

    // How far the header is open at height (0 collapsed … 1 open) and its two opacities.
    struct HeaderShape
    {
        double t = 0;
        double b = 0;
        double expandedOpacity = 0;
        double collapsedOpacity = 0;
    };
    static HeaderShape headerShape(double height, double inset = 0);

    RoutePodcastEpisodeList(const toolkit::AppContext &context, int progID, QWidget *parent = nullptr);
    ~RoutePodcastEpisodeList() override;

    int progID() const { return m_controller->progID(); }
    // The episode the pending link named when the list was built.
    std::optional<qint64> episodeToPlay() const { return m_episodeToPlay; }
    const std::optional<ModelPodcast> &podcast() const { return m_controller->podcast(); }
    bool subscribed() const;
    bool moreToLoad() const { return m_controller->moreToLoad(); }

    AsyncContent *body() const { return m_body; }
    FastScrollArea *scrollArea() const { return m_scroll; }
    QWidget *loadingRow() const { return m_loadingRow; }
    QWidget *header() const { return m_header; }
    int headerExtent() const { return m_extent; }
    HeaderShape shownHeaderShape() const { return headerShape(m_extent); }
    QPushButton *subscribeButton() const { return m_subscribeButton; }
    AsyncToggle *subscribeToggle() const { return m_subscribe; }
    QPushButton *replyButton() const { return m_replyButton; }
    QList<TilePodcastItem *> rows() const { return m_rows; }

    // Asks the podcast service for the next page, unless a request of this list runs.
    QCoro::Task<void> fetchPage();
    QCoro::Task<void> onSubscribeTapped();
    QCoro::Task<void> openReplies();

    // Ends the service's paging run, so that the next list starts at its first page. Not in
    // the destructor: that runs when the exit has ended, maybe after another list started.
    void didPop() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildHeader();
    void onPodcast(bool first);
    void showHeaderTexts();
    void playLinkedEpisode();
    QCoro::Task<void> playOrToggle(ModelPodcastEpisode episode);
    QCoro::Task<bool> subscribeTo(bool target);
    void onScrolled(int value);
    void layoutHeader();

    toolkit::AppContext m_context;
    std::unique_ptr<RoutePodcastEpisodeListController> m_controller;
    std::optional<qint64> m_episodeToPlay;
    bool m_linkDone = false;
    AsyncToggle *m_subscribe;
    AsyncContent *m_body;
    FastScrollArea *m_scroll;
    QVBoxLayout *m_rowsLayout;
    QWidget *m_loadingRow;
    QList<TilePodcastItem *> m_rows;
    int m_extent = kExpanded;
    int m_lastScroll = 0;
    QWidget *m_header;
    QWidget *m_expandedPart;
    QWidget *m_collapsedPart;
    QWidget *m_thumb = nullptr;
    QWidget *m_smallThumb = nullptr;
    QLabel *m_name;
    QLabel *m_subTitle;
    QLabel *m_smallName;
    QPushButton *m_back;
    QPushButton *m_subscribeButton;
    QPushButton *m_replyButton;
};
