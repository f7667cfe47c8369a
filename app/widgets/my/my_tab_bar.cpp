/*
 * Sets a back button and a TabStrip side by side in one bar of fixed height; the button pops the
 * navigator, while the strip does its own switching.
 */
#include "app/widgets/my/my_tab_bar.h"

#include "app/navigation/rozizi_navigator.h"
#include "app/widgets/controls/common_app_bar.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/tab_strip.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

MyTabBar::MyTabBar(QWidget *parent)
    : QWidget(parent)
    , m_back(new QToolButton(this))
    , m_tabs(new TabStrip(this))
{
    setObjectName(QStringLiteral("myTabBar"));
    // Lets a QWidget subclass paint the background its style sheet gives.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#myTabBar { background: white; }"));
    setFixedHeight(kHeight);
    m_tabs->setObjectName(QStringLiteral("myTabs"));
    auto *row = new QHBoxLayout(this);
    // The right margin equals the back button's width of 56, so the tabs sit in the middle of the
    // bar.
    row->setContentsMargins(0, 0, 56, 0);
    row->setSpacing(0);
    m_back->setObjectName(QStringLiteral("appBarBack"));
    m_back->setAutoRaise(true);
    m_back->setFocusPolicy(Qt::NoFocus);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_back->setIcon(assetIcon(QLatin1String(CommonAppBar::kBackAsset)));
    m_back->setIconSize(QSize(12, 24));
    m_back->setFixedSize(56, kHeight);
    row->addWidget(m_back);
    row->addWidget(m_tabs, 1, Qt::AlignVCenter);
    connect(m_back, &QToolButton::clicked, this, [this] { RoziziNavigator::pop(this); });
}
