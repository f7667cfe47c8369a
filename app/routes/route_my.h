#pragma once

#include "app/controllers/controller_route_my.h"
#include "app/navigation/route_state_base.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class AsyncContent;
class BannerRotator;
class MyDataManager;
class BannerStrip;
class QPushButton;
class QVBoxLayout;

// The listener's own page (the "MY" tab, made anew at each entry): subscribed programmes, the
// banner strip, subscribed podcasts, the first liked songs, the latest activity and the way to
// the attendance record, each section leading to its full list. The subscriptions and liked
// songs are the member's data's models, read and followed as they change; the controller
// reads and merges the activity.
class RouteMy : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 100;
    static constexpr int kBannerKind = 11;
    static constexpr int kScreenCode = 11;
    static constexpr int kSongsShown = 3;
    static constexpr int kActivityShown = 5;

    explicit RouteMy(const toolkit::AppContext &context, QWidget *parent = nullptr);
    ~RouteMy() override;

    // A section: its header's "모두보기" (shown only with something to show) and its body.
    struct Section
    {
        QPushButton *seeAll = nullptr;
        AsyncContent *content = nullptr;
        QWidget *rows = nullptr;
        QVBoxLayout *column = nullptr;
    };
    const Section &programs() const { return m_programs; }
    const Section &podcasts() const { return m_podcasts; }
    const Section &songs() const { return m_songs; }
    const Section &activity() const { return m_activity; }
    QPushButton *attendButton() const { return m_attend; }
    BannerRotator *rotator() const { return m_rotator; }
    BannerStrip *bannerStrip() const { return m_strip; }
    RouteMyController &controller() const { return *m_controller; }
    const QList<MyActivity> &activityRecords() const { return m_controller->activity(); }
    // Whether a list of the page is being read.
    bool isLoading() const;

    // Loads the chats, texts and replies (one after the other) and shows them.
    QCoro::Task<void> loadActivity();
    QCoro::Task<void> openSubscribedPrograms();
    QCoro::Task<void> openSubscribedPodcasts();
    QCoro::Task<void> openLikes();
    QCoro::Task<void> openHistory();
    QCoro::Task<void> openAttendance();

private:
    // name: the object name of its "모두보기".
    Section section(QVBoxLayout *page, const QString &name, const QString &title, const QString &emptyText,
                    std::function<void()> seeAll);
    // Shows the list once loading has answered, or the section's error.
    template<typename T>
    QCoro::Task<void> loadList(QCoro::Task<std::optional<QList<T>>> loading, Section RouteMy::*section, void (RouteMy::*showSection)());
    void showPrograms();
    void showPodcasts();
    void showSongs();
    void showActivity();
    // Shows again the lists that the screens opened from here may have changed.
    void rereadLists();

    toolkit::AppContext m_context;
    MyDataManager &m_myData;
    std::unique_ptr<RouteMyController> m_controller;
    BannerRotator *m_rotator;
    BannerStrip *m_strip = nullptr;
    Section m_programs;
    Section m_podcasts;
    Section m_songs;
    Section m_activity;
    QPushButton *m_attend = nullptr;
};
