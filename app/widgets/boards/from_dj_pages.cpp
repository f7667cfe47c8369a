/*
 * Builds the see-all pages for notices, photos and polls. Each constructor gives a
 * FromDJSectionView a builder that reads the controller's list at the moment it runs. Notices and
 * photos then go into a scrolling column that can be pulled to refresh, while the poll builder
 * makes a scroll area of its own. Taps on a notice or photo go through the open functions to
 * pushDetail, which puts a detail page on the navigator.
 */
#include "app/navigation/rozizi_navigator.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/boards/from_dj_pages_p.h"
#include "app/widgets/boards/from_dj_section_view.h"
#include "app/widgets/boards/from_dj_tiles_p.h"
#include "app/widgets/boards/panel_detail_text.h"
#include "app/widgets/boards/program_home_board.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr auto kTag = "FromDJPages";
constexpr int kPageStep = 100;

QLabel *pageTitle(const QString &text)
{
    auto *title = new toolkit::BoundedLabel(text, 0);
    title->setObjectName(QStringLiteral("fromDjPageTitle"));
    title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textStrong; @titleSemibold; padding: 16px 16px 8px 16px; }"));
    return title;
}

// Makes section, over a stretch, the scrolling column of page; pulled down at its top, the
// page reloads the board.
FastScrollArea *refreshingPage(PanelFromDJBoardController &controller, QWidget *page, QWidget *section)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(section);
    // Takes up the spare height, so a short section stays at the top instead of being spread over
    // the page.
    layout->addStretch(1);
    auto *scroll = fillWithScroll(whiteBackground(page), new FastScrollArea(kPageStep), column);
    scroll->setPullToRefresh(true);
    QObject::connect(scroll, &FastScrollArea::refreshRequested, &controller, &PanelFromDJBoardController::update);
    return scroll;
}

// The photo page's two columns, sized from the width the page has: the programme home keeps
// its body clear of the main screen's live icons, so that is less than the window's.
class FromDJPhotoGrid : public QWidget
{
public:
    static constexpr int kMargin = 16;
    static constexpr int kSpacing = 12;

    TileFromDJPhotoItem *add(const ModelProgPhoto &photo)
    {
        // kWidth is only a starting size: place sets the real width before this returns.
        auto *tile = new TileFromDJPhotoItem(photo, TileFromDJPhotoItem::kWidth, this);
        m_tiles.append(tile);
        // Placing after each tile keeps the grid's fixed height in step with the number of tiles,
        // without waiting for a resize.
        place();
        return tile;
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    // Positions the tiles by hand, row by row, and fixes the grid's own height to match. At width
    // 360 a cell is 158 wide and, if its content fits, int(158 / 1.3) = 121 high. The columns then
    // start at x = 16 and x = 186, leaving 16 at the right edge.
    void place()
    {
        const int cellWidth = PanelFromDJPhotoItem::cellWidthFor(width());
        // 1.3 times as wide as high, unless a narrow cell could not hold its picture, title
        // and date: then as high as they need, so that nothing is drawn over the picture.
        int cellHeight = int(cellWidth / PanelFromDJPhotoItem::kCellRatio);
        // The width goes first because the minimum height is read after it. The tallest need
        // raises every cell, so the rows stay even.
        for (TileFromDJPhotoItem *tile : std::as_const(m_tiles)) {
            tile->setTileWidth(cellWidth);
            cellHeight = std::max(cellHeight, tile->layout()->minimumSize().height());
        }
        for (qsizetype at = 0; at < m_tiles.size(); ++at) {
            TileFromDJPhotoItem *tile = m_tiles.at(at);
            tile->setFixedHeight(cellHeight);
            // An even index goes left, an odd one right. With cells 121 high, the third tile (at =
            // 2) lands in the left column at y = 133.
            tile->move(kMargin + int(at % 2) * (cellWidth + kSpacing), int(at / 2) * (cellHeight + kSpacing));
        }
        // Rounded up, so an odd last photo gets its own row: 3 photos make 2 rows, 2 * 121 + 12 =
        // 254 high. No photos give height 0, not a negative spacing.
        const qsizetype rows = (m_tiles.size() + 1) / 2;
        const int height = rows == 0 ? 0 : int(rows) * cellHeight + int(rows - 1) * kSpacing;
        // This also runs from resizeEvent, so the height is set only when it differs, to avoid
        // needless further layout work.
        if (maximumHeight() != height || minimumHeight() != height)
            setFixedHeight(height);
    }

    QList<TileFromDJPhotoItem *> m_tiles;
};

// The page is made by the route's factory, not here. The factory therefore holds its own copies of
// the context and values and a guarded pointer to the home, and does not refer to the controller,
// which may be gone by then.
void pushDetail(PanelFromDJBoardController &controller, QWidget *context, DetailTextValues values)
{
    const toolkit::AppContext appContext = controller.appContext();
    QPointer<RouteProgramHomeController> home = controller.home();
    auto *route = new toolkit::PageRoute([appContext, home, values] { return new PanelDetailText(appContext, home, values); });
    // The push is a task nobody here waits for; the tag goes along with it.
    toolkit::fireAndForget(RoziziNavigator::push(context, route), QString::fromLatin1(kTag));
}

} // namespace

const QString PanelFromDJPollItem::kNoPolls = QStringLiteral("진행된 투표가 없습니다.");

void openNoticeDetail(PanelFromDJBoardController &controller, QWidget *context, const ModelProgNotice &notice)
{
    pushDetail(controller, context, controller.noticeDetail(notice));
}

void openPhotoDetail(PanelFromDJBoardController &controller, QWidget *context, const QList<ModelProgPhoto> &photos, qsizetype at,
                     bool withShortcuts)
{
    pushDetail(controller, context, controller.photoDetail(photos, at, withShortcuts));
}

PanelFromDJNoticeItem::PanelFromDJNoticeItem(PanelFromDJBoardController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelFromDJNoticeItem"));
    // The builder and the tap handler can run long after this constructor, so they hold the
    // controller through a guarded pointer and check it at each use.
    QPointer<PanelFromDJBoardController> board(&controller);
    m_section = new FromDJSectionView(
        controller, PanelFromDJBoardController::Section::notice, [board](QWidget *host) -> QWidget * {
            auto *list = new QWidget(host);
            auto *layout = new QVBoxLayout(list);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            layout->addWidget(pageTitle(QStringLiteral("공지")));
            if (board) {
                // A list that has no value yet counts as an empty one.
                layout->addWidget(new TileFromDJNoticeItem(board->noticeList().value_or(QList<ModelProgNotice>{}),
                                                           [board, list](const ModelProgNotice &notice) {
                                                               // Capturing list as a plain pointer works because
                                                               // the tile becomes its child through the layout and
                                                               // so does not outlive it. It also serves as the
                                                               // context from which the navigator is found.
                                                               if (board)
                                                                   openNoticeDetail(*board, list, notice);
                                                           }));
            }
            return list;
        },
        false);
    // Comes after m_section is made, since the section is placed inside the scrolling column.
    m_scroll = refreshingPage(controller, this, m_section);
}

PanelFromDJPhotoItem::PanelFromDJPhotoItem(PanelFromDJBoardController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelFromDJPhotoItem"));
    QPointer<PanelFromDJBoardController> board(&controller);
    m_section = new FromDJSectionView(
        controller, PanelFromDJBoardController::Section::photo, [board](QWidget *host) -> QWidget * {
            auto *list = new QWidget(host);
            auto *layout = new QVBoxLayout(list);
            layout->setContentsMargins(0, 0, 0, 16);
            layout->setSpacing(0);
            layout->addWidget(pageTitle(QStringLiteral("사진")));
            auto *grid = new FromDJPhotoGrid;
            const QList<ModelProgPhoto> photos = board ? board->photoList().value_or(QList<ModelProgPhoto>{}) : QList<ModelProgPhoto>{};
            for (qsizetype at = 0; at < photos.size(); ++at) {
                auto *tile = grid->add(photos.at(at));
                // Each handler keeps the list its tile was built from, so the index still points
                // at the tapped photo after the board has reloaded. QList shares its data, so
                // these copies are cheap. With list as the context, the connection ends when the
                // list is destroyed.
                QObject::connect(tile, &TileFromDJPhotoItem::tapped, list, [board, list, photos, at] {
                    if (board)
                        openPhotoDetail(*board, list, photos, at, false);
                });
            }
            layout->addWidget(grid);
            return list;
        },
        false);
    m_scroll = refreshingPage(controller, this, m_section);
}

// Takes both margins and the gap off the width and halves the rest: (360 - 32 - 12) / 2 = 158.
// Before layout, or in a very narrow page, the result would be negative (width 0 gives -22), so it
// is held at 1 or more.
int PanelFromDJPhotoItem::cellWidthFor(int width)
{
    return std::max(1, (width - 2 * FromDJPhotoGrid::kMargin - FromDJPhotoGrid::kSpacing) / 2);
}

PanelFromDJPollItem::PanelFromDJPollItem(PanelFromDJBoardController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelFromDJPollItem"));
    QPointer<PanelFromDJBoardController> board(&controller);
    // The builder needs the page itself, not only its host, to find the screen width that the
    // cards are sized from.
    QPointer<QWidget> self(this);
    m_section = new FromDJSectionView(
        controller, PanelFromDJBoardController::Section::poll, [board, self](QWidget *host) -> QWidget * {
            // The scroll area is part of what the builder returns, so it is made anew with each
            // build. Pull to refresh is not turned on here.
            auto *scroll = new FastScrollArea(kPageStep, host);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            auto *list = new QWidget;
            auto *layout = new QVBoxLayout(list);
            layout->setContentsMargins(0, 0, 0, 30);
            layout->setSpacing(0);
            layout->addWidget(pageTitle(QStringLiteral("투표")));
            const int screenWidth = TileFromDJPollResultItem::screenWidthFor(self);
            // Puts a divider before every poll but the first, so none stands above the first or
            // below the last.
            bool first = true;
            for (const ModelPoll &poll : board ? board->pollList().value_or(QList<ModelPoll>{}) : QList<ModelPoll>{}) {
                if (!first) {
                    auto *divider = new QFrame;
                    divider->setFixedHeight(1);
                    divider->setStyleSheet(RoziziTheme::sheet(u"QFrame { background: @lineLight; }"));
                    layout->addWidget(divider);
                }
                first = false;
                auto *row = new QHBoxLayout;
                row->setContentsMargins(0, 12, 0, 12);
                // Equal stretches on both sides centre the card in the row.
                row->addStretch(1);
                row->addWidget(new TileFromDJPollResultItem(poll, TileFromDJPollResultItem::widthFor(screenWidth)));
                row->addStretch(1);
                layout->addLayout(row);
            }
            layout->addStretch(1);
            scroll->setWidget(whiteBackground(list));
            return scroll;
        },
        false);
    m_section->setEmptyText(kNoPolls);
    auto *outer = new QVBoxLayout(whiteBackground(this));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_section);
}

void PanelFromDJPollItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cards got their width when they were built, so a page whose size changes later has to
    // have them fitted again.
    TileFromDJPollResultItem::fitCardsIn(this);
}
