#pragma once

#include "app/models/model_sub_banner.h"
#include "platform/scheduler.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class DialogPresenter;
class QWidget;

// Where a rotator's banners and their order come from; tests give fixed ones.
struct BannerSources
{
    // Puts the list in a random order (in place); by default uniformly random.
    using Shuffle = std::function<void(QList<ModelSubBanner> &)>;
    // The banners of a kind; by default the advertising server's (empty when it fails).
    using Fetch = std::function<QCoro::Task<QList<ModelSubBanner>>(int adverType)>;
    Shuffle shuffle{};
    Fetch fetch{};
};

// The rotating advertising banners of one screen (my page, events, a programme home's
// attendance and music schedule tabs), each screen with its own kind. It belongs to its
// screen (its parent): once the screen is gone nothing is shown or reported.
//
// start() loads the screen's banners, puts them in a random order and reports the first
// one's view; every 10 s the next one is shown (after the last the first) and its view
// reported, unless the application is in the background. A tick that finds fewer than two
// banners ends the rotation for good, so a list that comes later than the first tick stays
// on its first banner.
class BannerRotator : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kTickMs = 10000;
    static constexpr int kViewAction = 0;
    static constexpr int kClickAction = 1;

    using Shuffle = BannerSources::Shuffle;
    using Fetch = BannerSources::Fetch;
    using Sources = BannerSources;

    // dialogs tells the listener when nothing could open a banner's page.
    BannerRotator(int adverType, DialogPresenter &dialogs, QObject *parent = nullptr, Sources sources = {});
    ~BannerRotator() override;

    // Every host's random order: uniformly random.
    static void shuffleUniformly(QList<ModelSubBanner> &banners);

    int adverType() const { return m_adverType; }
    // Loads the banners (not awaited) and starts the rotation timer.
    void start();

    const QList<ModelSubBanner> &banners() const { return m_banners; }
    int index() const { return m_index; }
    std::optional<ModelSubBanner> current() const;
    bool isRotating() const { return m_timer.isActive(); }

    // A tap on the banner shown (from: the view tapped): a web link is reported as a click
    // and opened; any other link is ignored.
    void tap(QPointer<QWidget> from);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> load();
    void tick();
    void reportView() const;

    int m_adverType;
    DialogPresenter &m_dialogs;
    Shuffle m_shuffle;
    Fetch m_fetch;
    QList<ModelSubBanner> m_banners;
    int m_index = 0;
    platform::ScheduledTimer m_timer;
};
