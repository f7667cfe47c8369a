/*
 * Puts the photos, polls and notices of the board under one another in a scrolling page, each with
 * a header that opens its full list. PanelFromDJBoard creates the controller and hands setUp() a
 * function that makes the page; the page then creates three section views, which call photoRow(),
 * pollRow() and notices() whenever their list becomes ready. These builders read the lists from
 * the shared controller, and clicks on their tiles lead to the detail pages. Callbacks that may
 * run later hold the controller through a QPointer and check it first.
 */
#include "app/widgets/boards/panel_from_dj_board.h"

#include "app/controllers/reports.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/boards/from_dj_pages_p.h"
#include "app/widgets/boards/from_dj_section_view.h"
#include "app/widgets/boards/from_dj_tiles_p.h"
#include "app/widgets/boards/panel_from_dj_board_p.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/horizontal_strip.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr auto kTag = "PanelFromDJBoard";
// The board's state keeps the log tag its view count was always written under.
constexpr auto kViewCountTag = "PanelMusicRequestState";
// The strip has exactly this height: a tile 160 wide has a picture 90 high, which leaves 60 for
// the title, the date line and the spacing.
constexpr int kPhotoRowHeight = 150;
// An upper limit only; pollRow() lets the strip be lower when its cards are.
constexpr int kPollRowHeight = 340;

QString seeAllName(PanelFromDJBoardController::Section section)
{
    switch (section) {
    case PanelFromDJBoardController::Section::photo: return QStringLiteral("fromDjSeeAllPhoto");
    case PanelFromDJBoardController::Section::poll: return QStringLiteral("fromDjSeeAllPoll");
    case PanelFromDJBoardController::Section::notice: break;
    }
    return QStringLiteral("fromDjSeeAllNotice");
}

} // namespace

const QString PanelFromDJBoard::kEntryRoute = QStringLiteral("/programHomePhoto");

PanelFromDJBoardPage::PanelFromDJBoardPage(PanelFromDJBoardController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_scroll(new FastScrollArea(PanelFromDJBoardController::kScrollStep))
{
    setObjectName(QStringLiteral("fromDjBoardPage"));
    using Section = PanelFromDJBoardController::Section;
    // A section view calls its builder from its own constructor when the list is ready by then.
    // The builders can therefore run before m_photos, m_polls and m_notices are all set and before
    // the page has a parent, so they must use none of these members and cope with there being no
    // navigator.
    m_photos = new FromDJSectionView(
        controller, Section::photo, [this](QWidget *host) { return photoRow(host); }, true);
    m_polls = new FromDJSectionView(
        controller, Section::poll, [this](QWidget *host) { return pollRow(host); }, true);
    m_notices = new FromDJSectionView(
        controller, Section::notice, [this](QWidget *host) { return notices(host); }, true);

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("fromDjColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(8);
    for (FromDJSectionView *view : {m_photos, m_polls, m_notices})
        layout->addWidget(view);
    layout->addStretch(1);
    fillWithScroll(whiteBackground(this), m_scroll, column);
}

FromDJSectionView *PanelFromDJBoardPage::section(PanelFromDJBoardController::Section section) const
{
    switch (section) {
    case PanelFromDJBoardController::Section::photo: return m_photos;
    case PanelFromDJBoardController::Section::poll: return m_polls;
    case PanelFromDJBoardController::Section::notice: break;
    }
    return m_notices;
}

void PanelFromDJBoardPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Cards built before the page stood in a navigator have the width for the fallback of 432. The
    // resize corrects them, and also follows later changes of the window; cards built afterwards
    // read the current width in pollRow().
    TileFromDJPollResultItem::fitCardsIn(this);
}

QWidget *PanelFromDJBoardPage::subTitle(const QString &title, PanelFromDJBoardController::Section section, QWidget *parent)
{
    auto *header = new QPushButton(parent);
    header->setObjectName(seeAllName(section));
    header->setFlat(true);
    header->setCursor(Qt::PointingHandCursor);
    header->setMinimumHeight(44);
    header->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 16, 0);
    auto *name = new QLabel(title, header);
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textStrong; @titleSemibold; }"));
    auto *all = new QLabel(QStringLiteral("모두보기"), header);
    all->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @caption; }"));
    // The labels lie on top of the button and would otherwise take the clicks meant for it.
    for (QLabel *label : {name, all})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(name, 1);
    row->addWidget(all);
    connect(header, &QPushButton::clicked, this, [this, section] { openSeeAll(section); });
    return header;
}

void PanelFromDJBoardPage::openSeeAll(PanelFromDJBoardController::Section section)
{
    // The home controller may be null; the page is then opened without collapsing anything.
    if (RouteProgramHomeController *home = m_controller.home())
        home->collapseAppBar();
    // The route makes its page through this function, which holds the controller weakly. If the
    // controller is gone by then, an empty widget takes the place of the page, since the page
    // classes need a live controller by reference.
    QPointer<PanelFromDJBoardController> board(&m_controller);
    auto *route = new toolkit::PageRoute([board, section]() -> QWidget * {
        if (!board)
            return new QWidget;
        switch (section) {
        case PanelFromDJBoardController::Section::photo: return new PanelFromDJPhotoItem(*board);
        case PanelFromDJBoardController::Section::poll: return new PanelFromDJPollItem(*board);
        case PanelFromDJBoardController::Section::notice: break;
        }
        return new PanelFromDJNoticeItem(*board);
    });
    toolkit::fireAndForget(pushOnBoard(this, route), QString::fromLatin1(kTag));
}

QWidget *PanelFromDJBoardPage::photoRow(QWidget *host)
{
    // Each part is made where it stands: the strip holds its row before the tiles are made in it.
    auto *box = new QWidget(host);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(subTitle(QStringLiteral("사진"), PanelFromDJBoardController::Section::photo, box));
    auto *strip = new HorizontalStrip(box);
    strip->setObjectName(QStringLiteral("fromDjPhotoRow"));
    strip->setFixedHeight(kPhotoRowHeight);
    strip->setFrameShape(QFrame::NoFrame);
    auto *tiles = new QWidget;
    strip->setStripWidget(tiles);
    auto *row = new QHBoxLayout(tiles);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    // A list that has not arrived counts as empty, and mid() returns a shorter list whole, so no
    // length check is needed.
    const QList<ModelProgPhoto> shown = m_controller.photoList().value_or(QList<ModelProgPhoto>{}).mid(0, PanelFromDJBoardController::kRowCount);
    QPointer<PanelFromDJBoardController> board(&m_controller);
    for (qsizetype at = 0; at < shown.size(); ++at) {
        auto *tile = new TileFromDJPhotoItem(shown.at(at), TileFromDJPhotoItem::kWidth, tiles);
        // The list is captured by value together with the index, so the index stays valid and the
        // neighbours stay those seen in the row even after the controller has loaded another list.
        // Having the page as context ends the connection with it.
        connect(tile, &TileFromDJPhotoItem::tapped, this, [this, board, shown, at] {
            // The neighbours among the photos of the row.
            if (board)
                openPhotoDetail(*board, this, shown, at, true);
        });
        row->addWidget(tile);
    }
    row->addStretch(1);
    // Comes after the last tile, as the size hint it uses grows with each one.
    tiles->adjustSize();
    layout->addWidget(strip);
    return box;
}

QWidget *PanelFromDJBoardPage::pollRow(QWidget *host)
{
    auto *box = new QWidget(host);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(subTitle(QStringLiteral("투표"), PanelFromDJBoardController::Section::poll, box));
    auto *strip = new HorizontalStrip(box);
    strip->setObjectName(QStringLiteral("fromDjPollRow"));
    strip->setMaximumHeight(kPollRowHeight);
    strip->setFrameShape(QFrame::NoFrame);
    auto *tiles = new QWidget;
    strip->setStripWidget(tiles);
    auto *row = new QHBoxLayout(tiles);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    // Read from the page and not from the new tiles, which may not yet stand under the navigator.
    const int screenWidth = TileFromDJPollResultItem::screenWidthFor(this);
    const QList<ModelPoll> shown = m_controller.pollList().value_or(QList<ModelPoll>{}).mid(0, PanelFromDJBoardController::kRowCount);
    // Aligned to the top, each card keeps its own height instead of being stretched to that of the
    // tallest one.
    for (const ModelPoll &poll : shown)
        row->addWidget(new TileFromDJPollResultItem(poll, TileFromDJPollResultItem::widthFor(screenWidth), tiles), 0, Qt::AlignTop);
    row->addStretch(1);
    tiles->adjustSize();
    // Card heights vary with the poll, so the lower bound is taken from the finished row: a hint
    // of 280 gives 280, while 400 gives 340, equal to the maximum set above, and the strip then
    // has a fixed height.
    strip->setMinimumHeight(std::min(kPollRowHeight, tiles->sizeHint().height()));
    layout->addWidget(strip);
    return box;
}

QWidget *PanelFromDJBoardPage::notices(QWidget *host)
{
    auto *box = new QWidget(host);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(subTitle(QStringLiteral("공지"), PanelFromDJBoardController::Section::notice, box));
    QPointer<PanelFromDJBoardController> board(&m_controller);
    // Unlike the photos and polls, the notices are not cut to kRowCount; the whole list is shown.
    // The callback may hold the page as a plain pointer because the tile stands inside the page
    // and goes with it.
    layout->addWidget(new TileFromDJNoticeItem(
        m_controller.noticeList().value_or(QList<ModelProgNotice>{}),
        [this, board](const ModelProgNotice &notice) {
            if (board)
                openNoticeDetail(*board, this, notice);
        },
        box));
    return box;
}

PanelFromDJBoard::PanelFromDJBoard(const toolkit::AppContext &context, RouteProgramHomeController *home, ModelProgram program,
                                   int tabIndex, QWidget *parent)
    : ProgramHomeBoard(parent)
    , m_board(new PanelFromDJBoardController(context, home, std::move(program), tabIndex))
{
    setObjectName(QStringLiteral("PanelFromDJBoard"));
    // Runs once for each board constructed, not each time it is shown.
    Reports::screenAccess(context, kScreenCode, 1);
    Logger::debug(kViewCountTag, QStringLiteral("home - from DJ  view count"));

    // The functions given to setUp() can be called after the board or its controller is gone.
    // Without a controller the first returns an empty widget and the second no detail; without the
    // board the page is still made but not remembered in m_page.
    QPointer<PanelFromDJBoardController> board(m_board);
    QPointer<PanelFromDJBoard> self(this);
    setUp(
        context, home, m_board,
        [board, self]() -> QWidget * {
            auto *page = board ? new PanelFromDJBoardPage(*board) : nullptr;
            if (self)
                self->m_page = page;
            return page ? static_cast<QWidget *>(page) : new QWidget;
        },
        kEntryRoute, [board](qint64 photoID) { return board ? board->photoLinkDetail(photoID) : std::nullopt; });
}

PanelFromDJBoardPage *PanelFromDJBoard::page() const
{
    // Has a page only once the function given to setUp() has run with a live controller, so
    // callers must be ready for null.
    return m_page.data();
}
