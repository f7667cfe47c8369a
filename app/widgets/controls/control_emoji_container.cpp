/*
 * Shows an emoji picker over the bottom of a host widget and passes on the emoji that is clicked.
 * The container makes its messenger on first request and follows its changes, creating the picker
 * when the messenger is open and deleting it when it is not. The picker stacks two scrolling
 * grids, one for each emoji class, above two buttons that switch between them. A grid maps a click
 * to a code and hands class and code to the messenger, to which it keeps a plain pointer, so the
 * messenger has to outlive the grids.
 */
#include "app/widgets/controls/control_emoji_container.h"

#include "app/controllers/control_emoji_container_messenger.h"
#include "app/managers/manager_app.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_emoji_container_p.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/tiles/emoji_table.h"
#include "app/widgets/tiles/picture_button.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor kLightGrey = RoziziTheme::color(ThemeColor::surfaceMuted);

QString tabPicture(int tab, bool selected)
{
    if (tab == 0)
        return selected ? QStringLiteral("assets/images/lumy/ic_lumy_on.png") : QStringLiteral("assets/images/lumy/ic_lumy_off.png");
    return selected ? QStringLiteral("assets/images/lumy/ic_lumy_play_on.png")
                    : QStringLiteral("assets/images/lumy/ic_lumy_play_off.png");
}

} // namespace

// Codes run from 1 to one less than the row's length, so a row of 41 entries gives 40 cells; an
// empty row gives none.
EmojiGrid::EmojiGrid(int emoClass, ControlEmojiContainerMessenger &messenger, QWidget *parent)
    : QWidget(parent)
    , m_emoClass(emoClass)
    , m_count(std::max(emoji_table::rowLength(emoClass) - 1, 0))
    , m_messenger(&messenger)
{
    setObjectName(QStringLiteral("emojiGrid%1").arg(emoClass));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The resizable scroll area around the grid reads this flag and asks heightForWidth for the
    // height to scroll over.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

int EmojiGrid::cellSide(int width)
{
    // The division drops a remainder, which stays as extra space at the right. The minimum of 1
    // keeps the side positive in a very narrow widget.
    return std::max((width - 2 * kPadding - (kColumns - 1) * kSpacing) / kColumns, 1);
}

// The inverse of cellRect; 0 means no emoji, for the padding, the gaps and the places after the
// last code.
int EmojiGrid::cellAt(QPoint point, int width, int count)
{
    const int side = cellSide(width);
    const int x = point.x() - kPadding;
    const int y = point.y() - kPadding;
    // Integer division rounds towards zero, so without this check a point just inside the left or
    // top padding, such as x = -3, would count as column or row 0.
    if (x < 0 || y < 0)
        return 0;
    const int column = x / (side + kSpacing);
    const int row = y / (side + kSpacing);
    // The remainder is the place within a cell and the gap after it; from side on, it lies in the
    // gap.
    if (column >= kColumns || x % (side + kSpacing) >= side || y % (side + kSpacing) >= side)
        return 0;
    const int code = row * kColumns + column + 1;
    return code <= count ? code : 0;
}

QRect EmojiGrid::cellRect(int code, int width)
{
    const int side = cellSide(width);
    const int index = code - 1;
    return QRect(kPadding + (index % kColumns) * (side + kSpacing), kPadding + (index / kColumns) * (side + kSpacing), side, side);
}

int EmojiGrid::heightForWidth(int width) const
{
    // Rounded up, so a last row that is partly filled gets its full height. Without emojis there
    // are no rows, and the maximum below keeps the spacing from going negative.
    const int rows = (m_count + kColumns - 1) / kColumns;
    return 2 * kPadding + rows * cellSide(width) + std::max(rows - 1, 0) * kSpacing;
}

QSize EmojiGrid::sizeHint() const
{
    // Before the grid has a width, a stand-by width gives the height something to be worked out
    // from.
    const int width = this->width() > 0 ? this->width() : 432;
    return QSize(width, heightForWidth(width));
}

void EmojiGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int code = 1; code <= m_count; ++code) {
        const QRect cell = cellRect(code, width());
        // Cells outside the exposed part are skipped before their picture is looked up, so
        // pictures are loaded as they scroll into view.
        if (!cell.intersects(event->rect()))
            continue;
        const QString path = emoji_table::pickerPath(m_emoClass, code);
        // The ratio is part of the key because the picture is loaded for it; a screen with another
        // ratio needs its own entry.
        const QString key = QStringLiteral("emoji:") + path + QLatin1Char('@') + QString::number(devicePixelRatioF());
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            picture = QPixmap::fromImage(assetImage(path, devicePixelRatioF()));
            QPixmapCache::insert(key, picture);
        }
        if (!picture.isNull())
            painter.drawPixmap(cell, picture);
    }
}

void EmojiGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int code = cellAt(event->position().toPoint(), width(), m_count);
    // Kept last: if this leads the messenger to close, follow deletes the picker and this grid
    // with it.
    if (code != 0)
        m_messenger->selectEmoji(m_emoClass, code);
}

EmojiPicker::EmojiPicker(ControlEmojiContainerMessenger &messenger, QWidget *parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget(this))
    , m_firstTab(new QPushButton(this))
    , m_secondTab(new QPushButton(this))
{
    setObjectName(QStringLiteral("EmojiPicker"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kLightGrey);
    setPalette(colours);
    // Read once for each picker. The container's place takes this height back from the widget to
    // find the picker's top.
    setFixedHeight(int(std::lround(AppManager::keyboardHeight())));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The order ties things together: class 1 is page 0 and tab 0, class 2 is page 1 and tab 1.
    for (int emoClass : {1, 2}) {
        auto *scroll = new QScrollArea(m_pages);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(new EmojiGrid(emoClass, messenger));
        m_pages->addWidget(scroll);
    }
    column->addWidget(m_pages, 1);

    auto *bar = new QWidget(this);
    bar->setFixedHeight(kTabBarHeight);
    auto *tabs = new QHBoxLayout(bar);
    tabs->setContentsMargins(20, 0, 20, 0);
    tabs->setSpacing(0);
    int index = 0;
    for (QPushButton *tab : {m_firstTab, m_secondTab}) {
        tab->setObjectName(QStringLiteral("emojiTab%1").arg(index));
        tab->setCursor(Qt::PointingHandCursor);
        tab->setFixedHeight(kTabBarHeight);
        tab->setIconSize(QSize(24, 24));
        tabs->addWidget(tab, 1);
        // The index is captured by value, since the variable goes on counting after the connection
        // is made.
        connect(tab, &QPushButton::clicked, this, [this, index] { setTabIndex(index); });
        ++index;
    }
    column->addWidget(bar);
    // Called directly, as setTabIndex returns early for the tab that is already selected.
    updateTabs();
}

// Null for an index without a page.
EmojiGrid *EmojiPicker::page(int index) const
{
    auto *scroll = qobject_cast<QScrollArea *>(m_pages->widget(index));
    return scroll ? qobject_cast<EmojiGrid *>(scroll->widget()) : nullptr;
}

void EmojiPicker::setTabIndex(int index)
{
    if (index == m_tabIndex)
        return;
    m_tabIndex = index;
    m_pages->setCurrentIndex(index);
    updateTabs();
}

void EmojiPicker::updateTabs()
{
    int index = 0;
    // The same order as in the constructor, so that index means the same tab in both.
    for (QPushButton *tab : {m_firstTab, m_secondTab}) {
        const bool selected = index == m_tabIndex;
        tab->setIcon(assetIcon(tabPicture(index, selected)));
        // The selected tab has a white box behind its picture.
        tab->setStyleSheet(selected ? QStringLiteral("QPushButton { background: white; border: none; }")
                                    : QStringLiteral("QPushButton { background: transparent; border: none; }"));
        ++index;
    }
}

ControlEmojiContainer::ControlEmojiContainer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ControlEmojiContainer"));
}

// Both are deleted by hand because QWidget deletes its children only after this class's members,
// and so the messenger, are gone.
ControlEmojiContainer::~ControlEmojiContainer()
{
    // The content may read the messenger while it goes.
    delete m_picker.data();
    delete m_child.data();
}

ControlEmojiContainerMessenger &ControlEmojiContainer::messenger()
{
    if (!m_messenger) {
        m_messenger = std::make_unique<ControlEmojiContainerMessenger>();
        connect(m_messenger.get(), &toolkit::ChangeNotifier::changed, this, &ControlEmojiContainer::follow);
    }
    return *m_messenger;
}

// Takes the child over and deletes the former one; null leaves the container without a child.
void ControlEmojiContainer::setChild(QWidget *child)
{
    delete m_child.data();
    m_child = child;
    if (child) {
        child->setParent(this);
        // A widget added to a parent that is already visible stays hidden until it is shown.
        child->show();
    }
    place();
}

// Runs on every change of the messenger, so it acts only when the picker and the open state
// disagree. Deleting the picker clears the QPointer, and the next opening builds a new one.
void ControlEmojiContainer::follow()
{
    const bool open = m_messenger && m_messenger->isOpen();
    if (open && !m_picker) {
        m_picker = new EmojiPicker(*m_messenger, this);
        m_picker->show();
    } else if (!open && m_picker) {
        delete m_picker.data();
    }
    place();
}

void ControlEmojiContainer::place()
{
    if (m_child)
        m_child->setGeometry(rect());
    if (m_picker) {
        // In a container 800 high, a picker of 300 starts at y 500. The child keeps its full size
        // beneath it.
        const int height = m_picker->height();
        m_picker->setGeometry(0, this->height() - height, width(), height);
        // A child set while the picker is open is added on top of it, so the picker has to be
        // raised again.
        m_picker->raise();
    }
}

void ControlEmojiContainer::resizeEvent(QResizeEvent *)
{
    place();
}

EmojiPicker *ControlEmojiContainer::picker() const
{
    return m_picker;
}
