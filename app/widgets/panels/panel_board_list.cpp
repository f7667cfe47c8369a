/*
 * Shows chat lines in a scrolling list with the first line at the top, and plays the animated
 * emojis of the rows on screen. The model turns each full list it is given into a reset or an
 * insertion at the top. The delegate measures and paints rows through TileChatLayout, asking the
 * list for the text width, emoji height and emoji picture. Painting creates a movie the first time
 * an animated path is needed, and the pass after each paint then starts, resumes or pauses the
 * movies by the rows in view. Cached row heights depend on the text width, so changes of width
 * clear them.
 */
#include "app/widgets/panels/panel_board_list.h"

#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/panels/panel_board_list_p.h"
#include "app/widgets/tiles/tile_chat.h"

#include <QHideEvent>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>

#include <algorithm>

namespace {

// Compares talkIDs only, so lines whose other fields changed still match. The caller must ensure
// that from is not negative and that from + b.size() does not exceed a.size().
bool sameIds(const QList<ChatInfo> &a, qsizetype from, const QList<ChatInfo> &b)
{
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (a.at(from + i).talkID != b.at(i).talkID)
            return false;
    }
    return true;
}

} // namespace

// Takes the whole list and works out the smallest change. With 5, 4, 3 held and 7, 6, 5, 4, 3
// given, added is 2 and the tail matches, so rows 0 to 1 are inserted and the old rows stay in
// place. A shorter list, a tail that differs or an empty model leads to a reset.
void ChatLineModel::set(const QList<ChatInfo> &lines)
{
    const qsizetype added = lines.size() - m_lines.size();
    // The test for a negative count must come before sameIds, which would otherwise read at a
    // negative index.
    if (m_lines.isEmpty() || added < 0 || !sameIds(lines, added, m_lines)) {
        beginResetModel();
        m_lines = lines;
        endResetModel();
        return;
    }
    if (added > 0) {
        beginInsertRows({}, 0, int(added) - 1);
        m_lines = lines;
        endInsertRows();
    } else {
        m_lines = lines;
    }
    // The kept rows have the same IDs but may carry new contents, such as a changed isBlocked, so
    // views are told to read them again. After two insertions into three rows this covers rows 2
    // to 4.
    if (!m_lines.isEmpty())
        Q_EMIT dataChanged(index(int(added)), index(int(m_lines.size()) - 1));
}

int ChatLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant ChatLineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    if (role == ChatInfoRole)
        return QVariant::fromValue(m_lines.at(index.row()));
    if (role == Qt::DisplayRole)
        return TileChat::shownText(m_lines.at(index.row()));
    return {};
}

TileChatDelegate::TileChatDelegate(ChatLineList *list, std::function<bool(const ChatInfo &)> isMine)
    : QStyledItemDelegate(list)
    , m_list(list)
    , m_isMine(std::move(isMine))
{
}

// Measuring, painting, finding text and placing animations all take their options from here, so
// their layouts of a line agree.
TileChatOptions TileChatDelegate::optionsFor(const ChatInfo &line) const
{
    TileChatOptions options;
    options.chatInfo = line;
    options.isShowEmoji = true;
    options.isCompact = false;
    options.isMine = m_isMine(line);
    options.maxLines = 99;
    return options;
}

// Lays the line out again with the same options, width and emoji height as sizeHint, so that the
// drawing fits the row it was given. The layout works from its own origin, which lies kSideInset
// to the right of the row's left edge.
void TileChatDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    ++m_painted;
    const ChatInfo line = index.data(ChatLineModel::ChatInfoRole).value<ChatInfo>();
    const TileChatLayout layout(optionsFor(line), m_list->rowTextWidth(), m_list->emojiHeight());
    const QPoint origin = option.rect.topLeft() + QPoint(ChatLineList::kSideInset, 0);
    QPixmap emoji;
    if (!layout.emojiPath().isEmpty())
        emoji = m_list->pictureFor(layout.emojiPath(), layout.emojiRect().translated(origin));
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    layout.paint(*painter, origin, emoji);
    painter->restore();
}

// Returns the full viewport width, while the height comes from wrapping at the narrower text
// width. A cached height is used only if it was measured at the current text width; otherwise the
// new measurement replaces it.
QSize TileChatDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ChatInfo line = index.data(ChatLineModel::ChatInfoRole).value<ChatInfo>();
    const int rowWidth = m_list->viewport()->width();
    const int width = m_list->rowTextWidth();
    // The hidden mark changes the row: it is part of the key.
    const qint64 key = line.isBlocked ? ~line.talkID : line.talkID;
    // The complement gives a blocked line its own entry: ID 12 is stored under -13, so hiding a
    // line does not pick up the height of its visible form.
    const auto cached = m_heights.constFind(key);
    if (cached != m_heights.constEnd() && cached->first == width)
        return QSize(rowWidth, cached->second);
    Q_UNUSED(option);
    // The gap is part of the row's height but lies below the drawn line; mouseReleaseEvent takes
    // it off again.
    const int height = TileChatLayout(optionsFor(line), width, m_list->emojiHeight()).height() + kGap;
    m_heights.insert(key, qMakePair(width, height));
    return QSize(rowWidth, height);
}

struct ChatLineList::Animation
{
    std::unique_ptr<QMovie> movie;
    QList<QRect> rects; // where its rows stand on screen
};

// The delegate is a child of the list and keeps a pointer back to it for widths and pictures. Rows
// differ in height, so uniform sizes stay off, and Adjust lays them out again when the view is
// resized.
ChatLineList::ChatLineList(std::function<bool(const ChatInfo &)> isMine, QWidget *parent)
    : QListView(parent)
    , m_delegate(new TileChatDelegate(this, std::move(isMine)))
{
    setObjectName(QStringLiteral("boardList"));
    setModel(&m_model);
    setItemDelegate(m_delegate);
    // A reset replaces the lines (another programme, the first lines again, hidden authors
    // gone): the sizes of the lines before would otherwise be kept for as long as the board
    // is open, a new one for every line the chat ever showed.
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { m_delegate->clearSizes(); });
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(true);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(colours);
}

ChatLineList::~ChatLineList() = default;

int ChatLineList::emojiHeight() const
{
    return window() ? window()->width() / 5 : 0;
}

// Still pictures come from the shared pixmap cache, and GIFs from one movie per path, which all
// rows showing that emoji share.
QPixmap ChatLineList::pictureFor(const QString &path, const QRect &rect)
{
    if (!path.endsWith(QLatin1String(".gif"))) {
        // The pixel ratio is in the key because the image is made for it; a screen with another
        // ratio needs its own copy.
        const QString key = QStringLiteral("chat:") + path + QLatin1Char('@') + QString::number(devicePixelRatioF());
        QPixmap still;
        if (!QPixmapCache::find(key, &still)) {
            still = QPixmap::fromImage(assetImage(path, devicePixelRatioF()));
            QPixmapCache::insert(key, still);
        }
        return still;
    }
    std::shared_ptr<Animation> &animation = m_animations[path];
    if (!animation) {
        animation = std::make_shared<Animation>();
        animation->movie = std::make_unique<QMovie>(QStringLiteral(":/") + path);
        animation->movie->setCacheMode(QMovie::CacheAll);
        // Loads the first frame so that currentPixmap has something to draw at once. The movie is
        // not started here: settleAnimations does that after the paint, once it knows which rows
        // show it.
        animation->movie->jumpToFrame(0);
        QMovie *movie = animation->movie.get();
        // Each new frame repaints only the places recorded for this path, not the whole viewport.
        // The path is captured and looked up again, so the handler holds no reference into the
        // hash.
        connect(movie, &QMovie::frameChanged, this, [this, path] {
            const auto it = m_animations.constFind(path);
            if (it == m_animations.constEnd())
                return;
            for (const QRect &where : std::as_const((*it)->rects))
                viewport()->update(where);
        });
    }
    Q_UNUSED(rect);
    return animation->movie->currentPixmap();
}

bool ChatLineList::isPlaying(const QString &path) const
{
    const auto it = m_animations.constFind(path);
    return it != m_animations.constEnd() && (*it)->movie->state() == QMovie::Running;
}

// The width left for a row's contents after both side insets and the room kept on the right. It
// never drops below 1, even if the viewport is narrower than those together.
int ChatLineList::rowTextWidth() const
{
    return std::max(1, viewport()->width() - 2 * kSideInset - m_rightRoom);
}

// Negative room counts as 0, and an unchanged value returns early, which spares a new layout of
// all rows.
void ChatLineList::setRightRoom(int room)
{
    room = std::max(0, room);
    if (room == m_rightRoom)
        return;
    m_rightRoom = room;
    // Every row is as high as its text wraps at the new width.
    m_delegate->clearSizes();
    scheduleDelayedItemsLayout();
    viewport()->update();
}

// Gives the visible parts of the text in viewport coordinates. Rows outside the viewport are
// skipped before the costly layout, and a text rectangle cut by an edge is clipped to it.
QList<QRect> ChatLineList::shownTextRects() const
{
    QList<QRect> rects;
    const QRect area = viewport()->rect();
    const int width = rowTextWidth();
    for (int i = 0; i < m_model.rowCount(); ++i) {
        const QModelIndex index = m_model.index(i);
        const QRect row = visualRect(index);
        if (!row.intersects(area))
            continue;
        const ChatInfo line = index.data(ChatLineModel::ChatInfoRole).value<ChatInfo>();
        const TileChatLayout layout(m_delegate->optionsFor(line), width, emojiHeight());
        for (const QRect &text : layout.textRects()) {
            const QRect shown = text.translated(row.topLeft() + QPoint(kSideInset, 0)) & area;
            if (!shown.isEmpty())
                rects.append(shown);
        }
    }
    return rects;
}

// Settling must follow the base paint, since that is where pictureFor creates the movies for newly
// shown emojis.
void ChatLineList::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    settleAnimations();
}

// Rebuilds the on-screen places of every movie from nothing, then sets its state by them. A movie
// without a place is paused and keeps its frame; one with a place resumes or starts. While the
// list is hidden no places are gathered, so running movies are paused.
void ChatLineList::settleAnimations()
{
    if (m_animations.isEmpty())
        return;
    for (const std::shared_ptr<Animation> &animation : std::as_const(m_animations))
        animation->rects.clear();
    // The rows on screen decide, not the part of the screen just painted.
    if (isVisible()) {
        const QRect area = viewport()->rect();
        // Starts at the row under the top edge and walks down until one begins below the viewport,
        // so the cost follows the rows in view and not the length of the chat.
        QModelIndex index = indexAt(QPoint(area.width() / 2, 0));
        const int width = rowTextWidth();
        while (index.isValid()) {
            const QRect row = visualRect(index);
            if (row.top() > area.bottom())
                break;
            const ChatInfo line = index.data(ChatLineModel::ChatInfoRole).value<ChatInfo>();
            const TileChatLayout layout(m_delegate->optionsFor(line), width, emojiHeight());
            const auto it = m_animations.constFind(layout.emojiPath());
            if (it != m_animations.constEnd())
                (*it)->rects.append(layout.emojiRect().translated(row.topLeft() + QPoint(kSideInset, 0)));
            index = m_model.index(index.row() + 1);
        }
    }
    for (const std::shared_ptr<Animation> &animation : std::as_const(m_animations)) {
        QMovie *movie = animation->movie.get();
        if (animation->rects.isEmpty()) {
            if (movie->state() == QMovie::Running)
                movie->setPaused(true);
        } else if (movie->state() == QMovie::Paused) {
            movie->setPaused(false);
        } else if (movie->state() == QMovie::NotRunning) {
            movie->start();
        }
    }
}

// No paint follows hiding, so the movies are paused here. The paint after the list is shown again
// resumes those still in view.
void ChatLineList::hideEvent(QHideEvent *event)
{
    QListView::hideEvent(event);
    for (const std::shared_ptr<Animation> &animation : std::as_const(m_animations)) {
        if (animation->movie->state() == QMovie::Running)
            animation->movie->setPaused(true);
    }
}

// Heights are cleared before the base class handles the resize, so its layout measures at the new
// width. A change of height alone keeps them, as wrapping does not depend on it.
void ChatLineList::resizeEvent(QResizeEvent *event)
{
    if (viewport()->width() != m_lastWidth) {
        m_lastWidth = viewport()->width();
        m_delegate->clearSizes();
    }
    QListView::resizeEvent(event);
}

// Reports a left click either as a line or as empty area. The bottom kGap pixels of a row count as
// empty, so a click between two lines does not pick the upper one.
void ChatLineList::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    const QRect row = index.isValid() ? visualRect(index).adjusted(0, 0, 0, -TileChatDelegate::kGap) : QRect();
    if (index.isValid() && row.contains(event->position().toPoint()))
        Q_EMIT lineClicked(index.data(ChatLineModel::ChatInfoRole).value<ChatInfo>());
    else
        Q_EMIT emptyAreaClicked();
}
