#pragma once

#include "app/controllers/controller_route_onair_podcast.h"
#include "app/models/model_podcast.h"
#include "app/navigation/route_state_base.h"
#include "platform/scheduler.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

class AsyncContent;
class FastScrollArea;
class GotoManager;
class HorizontalStrip;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RoziziImageView;
class TilePodcastListen;
class TilePodcastSquare;

// The on-air screen's podcast page: a square banner of featured podcasts that turns every
// 3 s while the page is shown (the placeholder podcast when there is none), the podcasts
// recommended to the listener, the three listened last and the leading programmes of the four
// categories, each section with its full list behind "모두보기". The banner and
// recommendation lists are those loaded at start-up; the sections load again each time the
// page is shown. It also completes a pending "replay" link: a programme opens its episode
// list (which takes the link's episode), a category its programme list.
class RouteOnairPodcast : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr qint64 kRotationMs = 3000;
    static constexpr int kBottomMargin = 156;
    static constexpr int kRecommendHeight = 200;
    static constexpr int kCategoryHeight = 180;
    static constexpr int kListenedShown = 3;
    // The categories in the order of their sections.
    static constexpr int kCategories[] = {1, 0, 2, 3};

    explicit RouteOnairPodcast(const toolkit::AppContext &context, QWidget *parent = nullptr);

    // A category's title ("시사", …); empty for an unknown one.
    static QString categoryTitle(int category);

    // The banner shown; none while the placeholder podcast shows.
    const std::optional<ModelPodcast> &shownBanner() const { return m_shownBanner; }
    bool isRotating() const { return m_rotation.isActive(); }
    QPushButton *banner() const { return m_banner; }
    FastScrollArea *scrollArea() const { return m_scroll; }
    // The dark ground under the channel tabs, shown once the page is scrolled.
    QWidget *tabsGround() const { return m_tabsGround; }
    // The recommendation section (hidden without recommendations) and its body.
    QWidget *recommendSection() const { return m_recommendSection; }
    AsyncContent *recommendBody() const { return m_recommendBody; }
    QList<TilePodcastSquare *> recommendCards() const;
    // The listened section (hidden while nothing was listened) and its rows.
    QWidget *listenSection() const { return m_listenSection; }
    QList<TilePodcastListen *> listenRows() const;
    AsyncContent *categoryBody(int category) const { return m_categoryBodies.value(category); }
    QList<TilePodcastSquare *> categoryCards(int category) const;
    QPushButton *seeAllButton(const QString &section) const;

    QCoro::Task<void> onBannerTapped();
    // Loads every section again.
    void reloadSections();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Made in parent, where they stand.
    QWidget *sectionHeader(QWidget *parent, const QString &title, const QString &seeAllName, std::function<void()> seeAll);
    QWidget *divider(QWidget *parent) const;
    void showBanner();
    void tick();
    void followLink();
    void push(std::function<QWidget *()> build);
    QCoro::Task<void> openListened();
    QCoro::Task<void> loadRecommends();
    QCoro::Task<void> loadListened();
    QCoro::Task<void> loadCategory(int category);
    QCoro::Task<void> playRecommended(ModelPodcastProgram program, ModelPodcastEpisode episode);
    void showCards(QWidget *holder, const QList<QWidget *> &cards);
    void showRecommends(const QList<ModelPodcast> &recommends);

    toolkit::AppContext m_context;
    RouteOnairPodcastController m_controller;
    GotoManager *m_goto;
    std::optional<ModelPodcast> m_shownBanner;
    int m_bannerIndex = 1;
    platform::ScheduledTimer m_rotation;
    QList<ModelPodcast> m_listened;

    FastScrollArea *m_scroll;
    QVBoxLayout *m_column;
    QPushButton *m_banner;
    QWidget *m_tabsGround;
    // The banner's picture shown, and the next one while it is being made ready.
    QPointer<RoziziImageView> m_bannerImage;
    QPointer<RoziziImageView> m_nextBannerImage;
    QWidget *m_recommendSection;
    AsyncContent *m_recommendBody;
    QWidget *m_recommendRow;
    QWidget *m_listenSection;
    QVBoxLayout *m_listenRows;
    QHash<int, AsyncContent *> m_categoryBodies;
    QHash<int, QWidget *> m_categoryRows;
    QSet<QString> m_loading;
};
