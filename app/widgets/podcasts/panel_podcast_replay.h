#pragma once

#include "app/controllers/controller_panel_podcast_replay.h"
#include "app/controllers/paged_loader.h"
#include "app/models/model_podcast.h"
#include "toolkit/animation_ticker.h"
#include "toolkit/app_context.h"

#include <QWidget>

#include <memory>
#include <optional>

class AsyncContent;
class FastScrollArea;
class QPushButton;
class QVBoxLayout;
class TileReplayItem;

// The "팟캐스트" tab of a programme home: the episodes of the programme's podcast page by
// page (a page is asked only after the one before arrived, and none after "TotalPage", or
// after an empty page when the server gives no total), each a replay row, with an arrow
// that brings the list back to its top once it is scrolled down. The tab stays made while
// the listener switches tabs, keeping its rows and its place.
class PanelPodcastReplay : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 140;
    static constexpr int kTopButtonFrom = 100;
    static constexpr int kScrollToTopMs = 500;
    static constexpr int kScreenCode = 6;

    PanelPodcastReplay(const toolkit::AppContext &context, int progID, QWidget *parent = nullptr);
    ~PanelPodcastReplay() override;

    int progID() const { return m_controller->progID(); }
    PagedLoader<ModelPodcastEpisode> &loader() const { return m_controller->loader(); }
    AsyncContent *body() const { return m_body; }
    FastScrollArea *scrollArea() const { return m_scroll; }
    QPushButton *topButton() const { return m_top; }
    QList<TileReplayItem *> rows() const { return m_rows; }

    void scrollToTop();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showRows();
    void onScrolled(int value);

    toolkit::AppContext m_context;
    std::unique_ptr<PanelPodcastReplayController> m_controller;
    AsyncContent *m_body;
    FastScrollArea *m_scroll;
    QVBoxLayout *m_rowsLayout;
    QPushButton *m_top;
    QList<TileReplayItem *> m_rows;
    toolkit::AnimationTicker::Handle m_toTop;
};
