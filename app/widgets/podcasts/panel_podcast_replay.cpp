/*
 * Lists a programme's podcast episodes and lets the list grow as it is scrolled. The controller
 * owns the loader: the constructor connects to it and then starts the first load, an arriving page
 * makes showRows add the missing tiles, and reaching the end of the scroll area asks for more.
 * Scrolling also decides whether the button back to the top is seen, and that button runs a short
 * animation that moves the scroll bar itself.
 */
#include "app/widgets/podcasts/panel_podcast_replay.h"

#include "app/controllers/reports.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/podcasts/tile_replay_item.h"
#include "toolkit/animation_ticker.h"

#include <QEasingCurve>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"PanelPodcastReplay"_s;

} // namespace

PanelPodcastReplay::PanelPodcastReplay(const toolkit::AppContext &context, int progID, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_controller(std::make_unique<PanelPodcastReplayController>(progID))
{
    setObjectName(u"PanelPodcastReplay"_s);
    Reports::screenAccess(m_context, kScreenCode, 1);
    Logger::debug(kTag, u"home - replay  view count"_s);

    PagedLoader<ModelPodcastEpisode> *loader = &m_controller->loader();
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The rows have a layout of their own inside the column, so new ones can simply be appended
    // and still stand above the stretch, which keeps a short list at the top.
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(0);
    column->addLayout(m_rowsLayout);
    column->addStretch(1);
    m_scroll = new FastScrollArea(kScrollStep);
    m_scroll->setWidget(rows);
    m_body = new AsyncContent(m_scroll);
    m_body->setEmptyText(u"다시듣기 에피소드가 없습니다."_s);
    m_body->bind(loader);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
    // The button is a child of the panel but in no layout, so it floats over the list; resizeEvent
    // gives it its place.
    m_top = new QPushButton(u"↑"_s, this);
    m_top->setObjectName(u"replayTopButton"_s);
    m_top->setFixedSize(44, 44);
    m_top->setCursor(Qt::PointingHandCursor);
    m_top->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border-radius: 22px; background: white; border: 1px solid @lineSoft; @headline; }"));
    m_top->hide();

    connect(loader, &PagedLoaderBase::pageArrived, this, &PanelPodcastReplay::showRows);
    connect(m_scroll, &FastScrollArea::reachedEnd, loader, &PagedLoaderBase::loadMore);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &PanelPodcastReplay::onScrolled);
    connect(m_top, &QPushButton::clicked, this, &PanelPodcastReplay::scrollToTop);
    Logger::debug(kTag, u"check call PanelPodcastReplayController : 1"_s);
    // Loading starts after the connections are made, so the first page cannot arrive unheard.
    loader->reload();
}

PanelPodcastReplay::~PanelPodcastReplay() = default;

// Adds tiles only for episodes past those already shown: with 20 tiles and 40 loaded episodes it
// makes those at 20 to 39. This rests on the loader appending to its rows, and on m_rows holding
// tiles without dividers so that its size is the next episode's index.
void PanelPodcastReplay::showRows()
{
    const QList<ModelPodcastEpisode> &episodes = m_controller->loader().rows();
    // Until the controller knows the programme, the tiles get a default one.
    const ModelPodcastProgram program = m_controller->program().value_or(ModelPodcastProgram{});
    for (qsizetype i = m_rows.size(); i < episodes.size(); ++i) {
        auto *tile = new TileReplayItem(m_context, episodes.at(i), program);
        // Testing the tiles made so far, not the index within a page, also puts a line between the
        // last row of one page and the first of the next.
        if (!m_rows.isEmpty()) {
            auto *divider = new QWidget;
            divider->setFixedHeight(1);
            divider->setStyleSheet(RoziziTheme::sheet(u"QWidget { background: @lineLight; }"));
            m_rowsLayout->addWidget(divider);
        }
        m_rowsLayout->addWidget(tile);
        m_rows.append(tile);
    }
}

void PanelPodcastReplay::onScrolled(int value)
{
    // The bound itself does not count: at 100 the button is hidden, at 101 it is shown.
    const bool show = value > kTopButtonFrom;
    if (show != m_top->isVisible()) {
        m_top->setVisible(show);
        m_top->raise();
    }
}

// Moves the bar from its present value to 0 by the clock, so slow frames make the motion coarser
// but not longer. From 800, after 250 of the 500 ms, the curve gives 0.5 and the bar stands at
// 400. Capping t at 1 makes the last frame land exactly on 0.
void PanelPodcastReplay::scrollToTop()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int from = bar->value();
    const qint64 start = toolkit::animationTicker().nowMs();
    const QEasingCurve curve(QEasingCurve::InOutCubic);
    m_toTop = toolkit::animationTicker().everyFrame([this, bar, from, start, curve] {
        const double t = std::min(1.0, double(toolkit::animationTicker().nowMs() - start) / kScrollToTopMs);
        bar->setValue(int(std::lround(from * (1.0 - curve.valueForProgress(t)))));
        // Stops outside the frame callback, which the handle owns.
        if (t >= 1.0)
            QMetaObject::invokeMethod(
                this, [this] { m_toTop.stop(); }, Qt::QueuedConnection);
    });
}

// Keeps the button 16 pixels from the right and bottom edges: in a panel of 400 by 600 the 44
// pixel button goes to 340, 540.
void PanelPodcastReplay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_top->move(width() - m_top->width() - 16, height() - m_top->height() - 16);
}
