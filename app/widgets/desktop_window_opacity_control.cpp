/*
 * Lays out a row of two stepper arrows around a brightness icon and a level number, and keeps it
 * in step with the opacity manager it creates. Presses go straight to the manager, whose changed
 * signal comes back to update(), so the widget stores no level of its own. The settings' changed
 * signal leads to the same update(), which also rereads the simple mode flag for the icon. The
 * constructor sets no overall size; that comes from layoutForWindowWidth().
 */
#include "app/widgets/desktop_window_opacity_control.h"

#include "app/desktop/desktop_window_opacity_manager.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/controls/widget_utils.h"
#include "toolkit/second_press_guard.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// The button is returned without a parent; adding it to the row layout gives it one.
QToolButton *arrowButton(const QString &icon, const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(assetIcon(icon));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // A click on an arrow leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    // A stepper: each press is one more step, the second of a double click too.
    toolkit::SecondPressGuard::takesDoubleClick(button);
    return button;
}

} // namespace

DesktopWindowOpacityControl::DesktopWindowOpacityControl(AppSettingManager &settings, QWidget *parent)
    : QWidget(parent)
    , m_manager(new DesktopWindowOpacityManager(settings, this))
    , m_down(arrowButton(QStringLiteral(":/assets/images/ic_titleBar/ic_opacity_down.png"), QStringLiteral("opacityDownButton")))
    , m_brightness(new AssetIcon(QStringLiteral("assets/images/ic_titleBar/ic_brightness.png"), QSize(8, 8)))
    , m_level(new QLabel)
    , m_up(arrowButton(QStringLiteral(":/assets/images/ic_titleBar/ic_opacity_up.png"), QStringLiteral("opacityUpButton")))
{
    setObjectName(QStringLiteral("opacityControl"));
    // White at 70 %; the icons are drawn so.
    m_level->setObjectName(QStringLiteral("opacityLevel"));
    m_level->setAlignment(Qt::AlignCenter);
    m_level->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @white70; background: transparent; @caption; }"));
    m_brightness->setObjectName(QStringLiteral("opacityBrightness"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_down);
    row->addStretch();
    row->addWidget(m_brightness);
    row->addStretch();
    row->addWidget(m_level);
    row->addStretch();
    row->addWidget(m_up);

    connect(m_down, &QToolButton::clicked, m_manager, &DesktopWindowOpacityManager::setWindowOpacityMinus);
    connect(m_up, &QToolButton::clicked, m_manager, &DesktopWindowOpacityManager::setWindowOpacityPlus);
    connect(m_manager, &DesktopWindowOpacityManager::changed, this, &DesktopWindowOpacityControl::update);
    connect(&settings, &AppSettingManager::changed, this, &DesktopWindowOpacityControl::update);
    // Called after the connections, so that a change it signals already reaches update(); the
    // direct call below fills the label even when it signals nothing.
    m_manager->initialize();
    update();
}

DesktopWindowOpacityControl::~DesktopWindowOpacityControl()
{
    // The manager is a child and is deleted only after this body has run, so it still exists here.
    m_manager->dispose();
}

// Hides QWidget::update(): a plain update() in this class refreshes the contents and does not just
// schedule a repaint.
void DesktopWindowOpacityControl::update()
{
    m_level->setText(QString::number(m_manager->level()));
    m_brightness->setVisible(!AppManager::isSimpleMode);
}

// A window 400 wide gives a margin of 4, a control of 80 x 20 and an icon of 14. At 200 the icon
// would be 7 and is raised to 8. The margins lie inside the fixed width, so at 400 the row gets 72
// of the 80.
void DesktopWindowOpacityControl::layoutForWindowWidth(int windowWidth)
{
    const int margin = std::max(1, static_cast<int>(std::lround(windowWidth * 0.01)));
    setFixedSize(static_cast<int>(std::lround(windowWidth * 0.2)), 20);
    setContentsMargins(margin, 0, margin, 0);
    const int iconSize = std::max(8, static_cast<int>(std::lround(windowWidth * 0.035)));
    m_brightness->setFixedSize(iconSize, iconSize);
    for (QToolButton *b : {m_down, m_up})
        b->setIconSize(QSize(14, 14));
}
