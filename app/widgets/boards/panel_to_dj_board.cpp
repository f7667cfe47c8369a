/*
 * Builds the to-DJ board tab: a scrolling column of texts under a notice and a filter, with a
 * round write button floating over it. PanelToDJBoard makes the controller and hands setUp a
 * builder, through which the nested navigator gets its list page. The list reads texts, filter and
 * sign-in state from that controller; a filter press goes to the controller, and its changed
 * signal makes the list build its rows again. A tapped row starts a coroutine that asks the
 * controller for detail values, pushes the detail page and tells the controller how it closed.
 */
#include "app/widgets/boards/panel_to_dj_board.h"

#include "app/controllers/board_date.h"
#include "app/controllers/panel_to_dj_board_controller.h"
#include "app/controllers/reports.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/boards/panel_detail_text.h"
#include "app/widgets/boards/panel_to_dj_board_p.h"
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/controls/control_floating_bottom_panel_padding.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/others_text.h"
#include "toolkit/page_route.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kTag = "PanelToDJBoard";

// Channels 0 to 2 have their own colour; any other number falls back to channel 0, so 2 stays 2
// while 3 and -1 both become 0.
QColor channelColour(int ch)
{
    return RoziziTheme::channelColor(ch >= 0 && ch < 3 ? ch : 0);
}

// A row's text, kept inside the row: at most maxLines lines (0: all), the last cut with "…".
QLabel *boardLabel(const QString &text, const QString &style, int maxLines = 0)
{
    auto *label = new toolkit::BoundedLabel(text, maxLines);
    label->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    // Presses pass through the label to the widget beneath, so a tap on a row's words still
    // reaches the row's own mouseReleaseEvent.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget *iconLabel(const QString &asset, int size)
{
    auto *icon = new AssetIcon(asset, QSize(size, size));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icon;
}

} // namespace

const QString ToDJBoardRow::kBlockedText = QStringLiteral("차단된 사용자의 글입니다.");
const QString PanelToDJBoard::kEntryRoute = QStringLiteral("/programHomeToDj");

// The row is laid out once from the values given here and has no way to change them: a new text or
// blocked state needs a new row, which is why the list rebuilds. A blocked row hides author, date,
// kind and title but still shows its reply count.
ToDJBoardRow::ToDJBoardRow(const ModelToDJText &text, bool blocked, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_blocked(blocked)
{
    setObjectName(QStringLiteral("toDjRow"));
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 10);
    layout->setSpacing(6);
    if (blocked) {
        QLabel *hidden = boardLabel(kBlockedText, RoziziTheme::sheet(u"color: @textHint; @body;"), 2);
        hidden->setObjectName(QStringLiteral("toDjRowBlocked"));
        layout->addWidget(hidden);
    } else {
        auto *byline = new QHBoxLayout;
        QLabel *author = boardLabel(QString(), RoziziTheme::sheet(u"color: @textHint; @caption;"), 1);
        toolkit::others_text::show(author, text.dispName);
        author->setObjectName(QStringLiteral("toDjRowAuthor"));
        QLabel *date = boardLabel(BoardDate::date(text.modDate), RoziziTheme::sheet(u"color: @textHint; @caption;"));
        date->setObjectName(QStringLiteral("toDjRowDate"));
        byline->addWidget(author, 1);
        byline->addWidget(date);
        layout->addLayout(byline);
        auto *titleLine = new QHBoxLayout;
        titleLine->setSpacing(4);
        const QString icon = kindIcon(text.textType);
        // Past this check textType is 1 or 2, as kindIcon gives nothing for other values, so the
        // object name below may treat "not 1" as 2. A third kind with an icon would need its own
        // name there.
        if (!icon.isEmpty()) {
            QWidget *kind = iconLabel(icon, 15);
            kind->setObjectName(text.textType == 1 ? QStringLiteral("toDjRowSongIcon") : QStringLiteral("toDjRowSecretIcon"));
            titleLine->addWidget(kind);
        }
        QLabel *title = boardLabel(QString(), RoziziTheme::sheet(u"color: @textStrong; @subtitle;"));
        toolkit::others_text::show(title, text.title);
        title->setObjectName(QStringLiteral("toDjRowTitle"));
        titleLine->addWidget(title, 1);
        layout->addLayout(titleLine);
    }
    auto *replies = new QHBoxLayout;
    replies->setSpacing(4);
    replies->addStretch(1);
    replies->addWidget(iconLabel(QStringLiteral("assets/images/ic_programhome/ic_reply.png"), 15));
    QLabel *count = boardLabel(QString::number(text.cntReply), RoziziTheme::sheet(u"color: @textHint; @small;"));
    count->setObjectName(QStringLiteral("toDjRowReplies"));
    replies->addWidget(count);
    layout->addLayout(replies);
}

QString ToDJBoardRow::kindIcon(int textType)
{
    switch (textType) {
    case 1: return QStringLiteral("assets/images/신청곡.png");
    case 2: return QStringLiteral("assets/images/비밀.png");
    default: return {};
    }
}

void ToDJBoardRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must fall inside the row: pressing and then dragging off it before letting go
    // cancels the tap. A blocked row emits tapped() as well; whether its text opens is decided
    // later, by the controller's onTapText.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    QWidget::mouseReleaseEvent(event);
}

// Keeps the controller by reference, so the controller must stay alive while the list is in use.
// m_rowsLayout is made from m_rowsHost, so the header has to go on declaring m_rowsHost first. The
// write button is a direct child of the list and not of the scrolled column, so it stays in place
// while the texts move.
PanelToDJBoardList::PanelToDJBoardList(PanelToDJBoardController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_scroll(new FastScrollArea(PanelToDJBoardController::kScrollStep))
    , m_content(new AsyncContent)
    , m_rowsHost(new QWidget)
    , m_rowsLayout(new QVBoxLayout(m_rowsHost))
    , m_write(new QPushButton(this))
{
    setObjectName(QStringLiteral("toDjList"));
    whiteBackground(this);

    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_content->setContent(m_rowsHost);
    m_content->setEmptyText(QString());
    m_content->bind(&m_controller.loader());

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("toDjColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHead());
    layout->addWidget(m_content);
    // The column is stretched to at least the height of the view; this takes up the spare room, so
    // a short list stays at the top.
    layout->addStretch(1);
    fillWithScroll(this, m_scroll, column);

    m_write->setObjectName(QStringLiteral("toDjWriteButton"));
    m_write->setFixedSize(kWriteButtonSize, kWriteButtonSize);
    m_write->setCursor(Qt::PointingHandCursor);
    m_write->setIcon(assetIcon(QStringLiteral("assets/images/toDJ.png")));
    m_write->setIconSize(QSize(25, 25));
    // A radius of half the side makes the square button a circle: 50 / 2 gives 25px.
    m_write->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: %2px; }")
                               .arg(channelColour(m_controller.program().ch).name())
                               .arg(kWriteButtonSize / 2));
    connect(m_write, &QPushButton::clicked, this, [this] {
        toolkit::fireAndForget(m_controller.onClickWriteButton(this), QString::fromLatin1(kTag));
    });

    // Reaching the end of the scroll range asks the controller for more texts; they come back
    // through changed, like every other change of the rows.
    connect(m_scroll, &FastScrollArea::reachedEnd, &m_controller, &PanelToDJBoardController::pagination);
    connect(&m_controller, &PanelToDJBoardController::scrollToTop, this, [this] { m_scroll->verticalScrollBar()->setValue(0); });
    // The controller tells its texts and the listeners hidden here (which rows are hidden).
    connect(&m_controller, &PanelToDJBoardController::changed, this, [this] {
        rebuildRows();
        refreshWriteButton();
    });
    // The connection above hears later changes only, so what the controller already holds is shown
    // here. The button's place is provisional until the list is resized and shown in its page.
    rebuildRows();
    refreshWriteButton();
}

// Called once, from the constructor, and sets m_notice, m_normal and m_songs, which are null
// before it. Rebuilding the rows leaves the head alone, so the notice keeps the text read here.
QWidget *PanelToDJBoardList::buildHead()
{
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("toDjHead"));
    auto *layout = new QVBoxLayout(head);
    layout->setContentsMargins(16, 12, 16, 8);
    layout->setSpacing(8);

    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("toDjNoticeBox"));
    box->setStyleSheet(RoziziTheme::sheet(u"#toDjNoticeBox { background: @surfaceMuted; border-radius: 8px; }"));
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(12, 10, 12, 10);
    boxLayout->setSpacing(8);
    QLabel *word = boardLabel(QStringLiteral("공지"), RoziziTheme::sheet(u"color: @textStrong; @smallBold;"));
    // The stretch factors 1 and 5 share out the width: of 300 pixels, the word gets 50 and the
    // notice 250, unless a minimum width prevents it.
    boxLayout->addWidget(word, 1);
    const RouteProgramHomeController *home = m_controller.home();
    // The home's programme is preferred for the notice; the controller's own copy serves when
    // there is no home.
    m_notice = boardLabel(home ? home->program().noticeProg : m_controller.program().noticeProg, RoziziTheme::sheet(u"color: @textHint; @small;"));
    m_notice->setObjectName(QStringLiteral("toDjNotice"));
    boxLayout->addWidget(m_notice, 5);
    layout->addWidget(box);

    auto *filters = new QHBoxLayout;
    filters->setSpacing(24);
    filters->addStretch(1);
    const QString colour = channelColour(m_controller.program().ch).name();
    const QString style = RoziziTheme::sheet(u"QRadioButton { @small; color: @textStrong; }"
                                             "QRadioButton::indicator:checked { background: %1; border: 3px solid white; "
                                             "outline: none; border-radius: 7px; width: 8px; height: 8px; }")
                              .arg(colour);
    m_normal = new QRadioButton(QStringLiteral("일반"));
    m_normal->setObjectName(QStringLiteral("toDjFilterNormal"));
    m_songs = new QRadioButton(QStringLiteral("신청곡"));
    m_songs->setObjectName(QStringLiteral("toDjFilterSong"));
    // The group is exclusive by default, so checking one button unchecks the other. It belongs to
    // head and goes with it.
    auto *group = new QButtonGroup(head);
    for (QRadioButton *button : {m_normal, m_songs}) {
        button->setStyleSheet(style);
        button->setCursor(Qt::PointingHandCursor);
        group->addButton(button);
        filters->addWidget(button);
    }
    // Checking a button from code does not emit clicked, so showing the controller's present
    // filter cannot set that filter again.
    m_normal->setChecked(m_controller.filter() == WriteType::normal);
    m_songs->setChecked(m_controller.filter() == WriteType::songRequest);
    filters->addStretch(1);
    layout->addLayout(filters);
    // clicked also comes when the button already checked is pressed; comparing with the
    // controller's filter keeps such a press from setting the same filter once more.
    connect(m_normal, &QRadioButton::clicked, this, [this] {
        if (m_controller.filter() != WriteType::normal)
            m_controller.setFilter(WriteType::normal);
    });
    connect(m_songs, &QRadioButton::clicked, this, [this] {
        if (m_controller.filter() != WriteType::songRequest)
            m_controller.setFilter(WriteType::songRequest);
    });
    return head;
}

// The dividers share the same host but are plain frames, so the type leaves them out. Children are
// found in the order they were made, which is the order shown. The pointers die at the next
// rebuildRows().
QList<ToDJBoardRow *> PanelToDJBoardList::rows() const
{
    return m_rowsHost->findChildren<ToDJBoardRow *>(Qt::FindDirectChildrenOnly);
}

// Replaces every row instead of comparing old with new. The old widgets are deleted at once, not
// later, so rows() never returns rows of both generations.
void PanelToDJBoardList::rebuildRows()
{
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        // takeAt hands over the layout item alone, and deleting an item does not delete its
        // widget, so both must go.
        delete item->widget();
        delete item;
    }
    bool first = true;
    for (const ModelToDJText &text : m_controller.texts()) {
        // A divider goes before each row but the first: three texts get two dividers, and one text
        // or none gets no divider.
        if (!first) {
            auto *divider = new QFrame(m_rowsHost);
            divider->setFixedHeight(1);
            divider->setStyleSheet(RoziziTheme::sheet(u"QFrame { background: @lineLight; }"));
            m_rowsLayout->addWidget(divider);
        }
        first = false;
        auto *row = new ToDJBoardRow(text, m_controller.isBlocked(text), m_rowsHost);
        // The handler keeps its own copy of the text, so it does not depend on the controller's
        // list, which may change while the row stands.
        connect(row, &ToDJBoardRow::tapped, this, [this, text] {
            toolkit::fireAndForget(openText(text), QString::fromLatin1(kTag));
        });
        m_rowsLayout->addWidget(row);
    }
}

// Takes the text by value because a coroutine can outlive its caller's arguments. No values from
// onTapText means that this text is not to be opened, and nothing is pushed.
QCoro::Task<void> PanelToDJBoardList::openText(ModelToDJText text)
{
    const std::optional<DetailTextValues> values = m_controller.onTapText(this, text);
    if (!values)
        co_return;
    // The list and its controller may be gone by the time the detail page closes. What is needed
    // later is therefore copied or guarded here, and after the co_await no member is touched.
    QPointer<PanelToDJBoardController> controller(&m_controller);
    const toolkit::AppContext context = m_controller.appContext();
    QPointer<RouteProgramHomeController> home = m_controller.home();
    auto *route = new toolkit::PageRoute([context, home, detail = *values] { return new PanelDetailText(context, home, detail); });
    auto pushing = pushOnBoard(this, route);
    const QVariant result = co_await std::move(pushing);
    // An empty result, which pushOnBoard also gives when it could not push, turns into false; only
    // a result that converts to true is reported as true.
    if (controller)
        controller->onDetailClosed(result.toBool());
}

void PanelToDJBoardList::refreshWriteButton()
{
    m_write->setVisible(m_controller.isSignedIn());
    placeWriteButton();
}

int PanelToDJBoardList::coveredBottom() const
{
    return ControlFloatingBottomPanelPadding::coveredBottom(this);
}

// The button is in no layout, so its place must be worked out again whenever the size or the
// covered height changes. In a list of 400 by 700 with 120 covered, it goes to x = 400 - 50 - 10 =
// 340 and y = 700 - 120 - 50 - 10 = 520.
void PanelToDJBoardList::placeWriteButton()
{
    // 10 in from the corner that the listener sees, clear of the player bar over the list.
    m_write->move(width() - kWriteButtonSize - 10, height() - coveredBottom() - kWriteButtonSize - 10);
    // The scroll area became a child of the list after the button did and would otherwise lie on
    // top of it.
    m_write->raise();
}

void PanelToDJBoardList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeWriteButton();
}

void PanelToDJBoardList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Known only once the list stands in its page.
    if (!m_followsBottomPanel) {
        // When no padding is found the flag stays false and the next show looks again. Once one is
        // found, the flag prevents a second connection, which would otherwise be added at every
        // show.
        if (ControlFloatingBottomPanelPadding *padding = ControlFloatingBottomPanelPadding::of(this)) {
            m_followsBottomPanel = true;
            connect(padding, &ControlFloatingBottomPanelPadding::metricsChanged, this, &PanelToDJBoardList::placeWriteButton);
        }
    }
    // Signing in or out happens on other pages: the button follows when the list shows again.
    refreshWriteButton();
}

PanelToDJBoard::PanelToDJBoard(const toolkit::AppContext &context, RouteProgramHomeController *home, ModelProgram program,
                               int tabIndex, QWidget *parent)
    : ProgramHomeBoard(parent)
    , m_board(new PanelToDJBoardController(context, home, std::move(program), tabIndex))
{
    setObjectName(QStringLiteral("PanelToDJBoard"));
    Logger::debug(kTag, QStringLiteral("home - to dj view count"));
    // Runs when the board is made, so returning to a tab that was kept does not report it again.
    Reports::screenAccess(context, kScreenCode, 1);

    // The navigator keeps both functions below beyond this constructor, so they hold guarded
    // pointers. With the controller gone, the first yields an empty page and the second finds no
    // entry.
    QPointer<PanelToDJBoardController> board(m_board);
    QPointer<PanelToDJBoard> self(this);
    setUp(
        context, home, m_board,
        [board, self]() -> QWidget * {
            auto *list = board ? new PanelToDJBoardList(*board) : nullptr;
            // m_list is filled only when the builder runs, so list() answers null until then, and
            // again once the page is destroyed.
            if (self)
                self->m_list = list;
            return list ? static_cast<QWidget *>(list) : new QWidget;
        },
        kEntryRoute, [board](qint64 textID) { return board ? board->detailFor(textID) : std::nullopt; });
}

PanelToDJBoardList *PanelToDJBoard::list() const
{
    return m_list.data();
}
