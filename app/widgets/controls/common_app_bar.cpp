/*
 * Creates the bar's children once in the constructor and places them by hand, without a layout.
 * placeChildren shares out the width from both ends: the back button or a margin at the left, the
 * actions from the right, and the title gets what lies between. It runs at the end of construction
 * and again on each resize.
 */
#include "app/widgets/controls/common_app_bar.h"

#include "app/managers/manager_navigator.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"

#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kLeadingWidth = 48;
constexpr int kTitleSpacing = 16;
constexpr int kActionsMargin = 8;
constexpr int kTitleSize = RoziziTheme::textStyle(ThemeText::headline).pixelSize;
constexpr int kBackIconWidth = 12;

} // namespace

CommonAppBar::CommonAppBar(bool showBack, const QString &title, QList<QWidget *> actions, std::optional<bool> centreTitle,
                           QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_centreTitle(centreTitle.value_or(false))
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // Plain text shows a title that holds markup as it is written; a label's default format would
    // guess at rich text.
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(kTitleSize);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    QPalette black = m_title->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    m_title->setPalette(black);

    if (showBack) {
        m_back = new QToolButton(this);
        m_back->setObjectName(QStringLiteral("appBarBack"));
        m_back->setAutoRaise(true);
        // Never holding the focus, a Space or Enter meant for the page never leaves it.
        m_back->setFocusPolicy(Qt::NoFocus);
        m_back->setCursor(Qt::PointingHandCursor);
        m_back->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        m_back->setIcon(assetIcon(QLatin1String(kBackAsset)));
        const QSize file = assetSize(QLatin1String(kBackAsset));
        // Without a file size the icon takes a 12 × 24 box; a 24 × 48 file is fitted to that same
        // size.
        const QSize natural = file.isEmpty() ? QSize(kBackIconWidth, 2 * kBackIconWidth) : file;
        m_back->setIconSize(natural.scaled(kBackIconWidth, kHeight, Qt::KeepAspectRatio));
        // The navigator is looked up at the click, so the bar's place in the widget tree at that
        // moment counts. With none found the click does nothing.
        connect(m_back, &QToolButton::clicked, this, [this] {
            if (NavigatorManager *navigators = NavigatorManager::of(this))
                navigators->pop();
        });
    }
    for (QWidget *action : actions) {
        action->setParent(this);
        // Only buttons give up the focus; a text field among the actions could still take it.
        if (qobject_cast<QAbstractButton *>(action))
            action->setFocusPolicy(Qt::NoFocus);
        m_actions.append(action);
    }
    setFixedHeight(kHeight);
    placeChildren();
}

QSize CommonAppBar::sizeHint() const
{
    return QSize(QWIDGETSIZE_MAX, kHeight);
}

void CommonAppBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void CommonAppBar::placeChildren()
{
    int left = kTitleSpacing;
    if (m_back) {
        m_back->setGeometry(0, 0, kLeadingWidth, kHeight);
        left = kLeadingWidth;
    }
    int right = width() - kActionsMargin;
    // Walking backwards puts the last action at the right edge, so the list reads left to right.
    // In a bar 400 wide, two actions 40 wide start from 392 and land at x 352 and 312. A deleted
    // action is null here and takes no room.
    for (auto it = m_actions.crbegin(); it != m_actions.crend(); ++it) {
        if (QWidget *action = *it) {
            const QSize size = action->sizeHint().boundedTo(QSize(width(), kHeight));
            right -= size.width();
            action->setGeometry(right, (kHeight - size.height()) / 2, size.width(), size.height());
        }
    }
    const int available = std::max(0, right - left);
    const int titleWidth = std::min(m_title->sizeHint().width(), available);
    int x = left;
    // Centred on the whole bar, then pushed aside where it would meet a neighbour. The inner max
    // keeps the upper bound from falling below left, which std::clamp does not allow.
    if (m_centreTitle)
        x = std::clamp((width() - titleWidth) / 2, left, std::max(left, right - titleWidth));
    m_title->setGeometry(x, 0, titleWidth, kHeight);
}
