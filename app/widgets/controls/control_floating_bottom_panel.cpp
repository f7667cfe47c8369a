#include "app/widgets/controls/control_floating_bottom_panel.h"

#include "app/controllers/controller_control_slide_chat.h"
#include "app/controllers/controller_control_slide_player.h"
#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/widgets/controls/control_banner.h"
#include "app/widgets/controls/control_radio_expand.h"
#include "app/widgets/controls/control_radio_player.h"
#include "app/widgets/controls/control_slide_chat.h"
#include "app/widgets/controls/control_slide_player.h"
#include "app/widgets/controls/rounded_clip.h"
#include "app/widgets/panels/panel_board.h"
#include "app/widgets/panels/panel_board_preview.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The chat's slot where no chat is provided (screens shown without the main screen's
// controllers): a white strip of its height.
class WhitePart : public QWidget
{
public:
    WhitePart(const QString &name, int height, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(name);
        setFixedHeight(height);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
    }
};

} // namespace

// Shows the lower part of its one child, as much of it as the clip is high.
class ControlFloatingBottomPanel::Clip : public QWidget
{
public:
    Clip(QWidget *child, int naturalHeight, QWidget *parent)
        : QWidget(parent)
        , m_child(child)
        , m_naturalHeight(naturalHeight)
    {
        child->setParent(this);
    }

    void place(const QRect &visible)
    {
        setVisible(visible.height() > 0);
        setGeometry(visible);
        if (m_child)
            m_child->setGeometry(0, visible.height() - m_naturalHeight, visible.width(), m_naturalHeight);
    }

private:
    QPointer<QWidget> m_child;
    int m_naturalHeight;
};

const QString ControlFloatingBottomPanel::kBuiltInBannerTitle = QStringLiteral("플레이어 하단 광고. 함께라면 할 수 있어요.");

ControlFloatingBottomPanel::ControlFloatingBottomPanel(const toolkit::AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_controller(context.get<FloatingBottomPanelController>())
    , m_playerProvider(context.get<PlayerProvider>())
    , m_programs(&context.get<ProgramInfoDataManager>())
{
    setObjectName(QStringLiteral("controlFloatingBottomPanel"));
    // The column is painted whole and nothing outside it belongs to the panel (the mask): what
    // lies under it is never drawn again when a part of the panel changes.
    setAttribute(Qt::WA_OpaquePaintEvent);

    if (context.find<ControlSlideChatController>()) {
        // The open chat is laid over the screen that holds this panel, below whatever that
        // screen's navigator opens above it (the chat's own sheets and dialogs).
        m_chat = new ControlSlideChat(context, parent, nullptr);
        m_chat->setFixedHeight(kChatSlotHeight);
    } else {
        m_chat = new WhitePart(QStringLiteral("slideChatSlot"), kChatSlotHeight, nullptr);
    }
    m_chatClip = new Clip(m_chat, kChatSlotHeight, this);
    m_timeMachine = new RadioExpandControl(m_playerProvider, context.get<OnairProgramProvider>(), nullptr);
    m_timeMachineClip = new Clip(m_timeMachine, RadioExpandControl::kHeight, this);
    if (context.find<ControllerControlSlidePlayer>()) {
        // The slide player's panel grows over the page the panel lies on.
        m_slidePlayer = new ControlSlidePlayer(context, parentWidget(), this);
        m_playerSlot = m_slidePlayer;
        m_player = m_slidePlayer->playerBar();
    } else {
        m_player = new ControlRadioPlayer(context, true, this);
        m_playerSlot = m_player;
        // On the white column: its own white ground keeps its scrolling subtitle and ticks
        // from drawing the panel again.
        m_player->setAutoFillBackground(true);
        QPalette ground = m_player->palette();
        ground.setColor(QPalette::Window, Qt::white);
        m_player->setPalette(ground);
    }
    m_adver = new ControlBanner(context, bannersOf(m_programs->termBanners()), this);
    m_adver->setObjectName(QStringLiteral("adverStrip"));

    connect(&m_controller, &FloatingBottomPanelController::frameChanged, this, &ControlFloatingBottomPanel::placeParts);
    connect(&m_controller, &toolkit::ChangeNotifier::changed, this, &ControlFloatingBottomPanel::placeParts);
    // Tied to the panel: the lambda reads the panel, which may go before the controller.
    connect(&m_playerProvider, &toolkit::ChangeNotifier::changed, this,
            [this] { m_controller.checkTimeMachineMode(m_playerProvider); });
    connect(m_programs, &toolkit::ChangeNotifier::changed, this, &ControlFloatingBottomPanel::followBanners);
    followBanners();
}

void ControlFloatingBottomPanel::setLiveIconsOverChat(const QRect &icons)
{
    if (auto *chat = qobject_cast<ControlSlideChat *>(m_chat))
        chat->setLiveIcons(icons);
}

ModelSubBanner ControlFloatingBottomPanel::builtInBanner()
{
    ModelSubBanner banner;
    banner.adverID = 0;
    banner.title = kBuiltInBannerTitle;
    banner.adverURL = QString::fromLatin1(kBuiltInBannerPicture);
    banner.linkURL = QString();
    banner.time = 5;
    return banner;
}

QList<ModelSubBanner> ControlFloatingBottomPanel::bannersOf(const std::optional<QList<ModelSubBanner>> &termBanners)
{
    if (termBanners && !termBanners->isEmpty())
        return *termBanners;
    return {builtInBanner()};
}

void ControlFloatingBottomPanel::followBanners()
{
    // The same list again changes nothing in the strip.
    m_adver->setBanners(bannersOf(m_programs->termBanners()));
}

ControlFloatingBottomPanel::Geometry ControlFloatingBottomPanel::geometryFor(QSize size, const FloatingBottomPanelController &controller)
{
    const double floating = 1.0 - controller.paddingAnimation();
    const double margin = kMargin * floating;
    const int left = static_cast<int>(std::lround(margin));
    const int width = std::max(0, size.width() - 2 * left);
    const int bottom = size.height() - left;
    const int adver = static_cast<int>(std::lround(kAdverHeight * controller.adverAnimation()));
    const int chat = static_cast<int>(std::lround(kChatSlotHeight * controller.chatPanelAnimation()));
    const int timeMachine = static_cast<int>(std::lround(RadioExpandControl::kHeight * controller.timeMachinePanelAnimation()));
    const int slot = std::max(chat, timeMachine);
    const int playerTop = bottom - adver - kPlayerHeight;

    Geometry g;
    g.column = QRect(left, playerTop - slot, width, slot + kPlayerHeight + adver);
    g.chat = QRect(left, playerTop - chat, width, chat);
    g.timeMachine = QRect(left, playerTop - timeMachine, width, timeMachine);
    g.player = QRect(left, playerTop, width, kPlayerHeight);
    g.adver = QRect(left, bottom - adver, width, adver);
    g.radius = kRadius * floating;
    return g;
}

int ControlFloatingBottomPanel::columnHeight() const
{
    return height() - m_column.top();
}

void ControlFloatingBottomPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

void ControlFloatingBottomPanel::placeParts()
{
    const Geometry g = geometryFor(size(), m_controller);
    m_chatClip->place(g.chat);
    m_timeMachineClip->place(g.timeMachine);
    m_timeMachineClip->raise();
    m_playerSlot->setGeometry(g.player);
    m_adver->setHeightFactor(m_controller.adverAnimation());
    m_adver->setGeometry(g.adver);
    m_adver->setVisible(g.adver.height() > 0);
    if (g.column != m_column || g.radius != m_radius || mask().isEmpty()) {
        m_column = g.column;
        m_radius = g.radius;
        // Input and drawing stay within the column; the corners are cut round, their edge
        // pixels drawn smooth by a layer under the panel.
        if (!m_edge && parentWidget())
            m_edge = new RoundedEdge(this, Qt::white);
        if (m_edge)
            m_edge->setShape(g.column, g.radius);
        else
            setMask(rounded_clip::inside(g.column, g.radius));
        update();
    }
    const int column = columnHeight();
    if (column != m_lastColumnHeight) {
        m_lastColumnHeight = column;
        Q_EMIT columnHeightChanged(column);
    }
}

void ControlFloatingBottomPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect().intersected(m_column), Qt::white);
}
