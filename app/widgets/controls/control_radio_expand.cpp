/*
 * Paints the time-machine strip and turns its buttons into jumps of the player. START and the two
 * steps pass the player the start of the programme being heard, looked up at each click, while
 * LIVE starts a task that nobody waits for. START and LIVE sit in a row inside a DisableWidget,
 * which followPlayer switches on the player's change notices; the steps are children of the strip
 * itself and escape it. There is no layout: resizeEvent places everything by hand.
 */
#include "app/widgets/controls/control_radio_expand.h"

#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/second_press_guard.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr auto kTag = "RadioExpandControl";
const QColor kBorderGrey = RoziziTheme::color(ThemeColor::lineMedium);

// "START" and "LIVE": a word in a box with a grey border and round ends.
class WordBox : public QAbstractButton
{
public:
    WordBox(const QString &word, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(word);
        setCursor(Qt::PointingHandCursor);
        QFont font = this->font();
        font = RoziziTheme::font(ThemeText::captionBold, font);
        setFont(font);
    }

    // The 24 leaves 12 on each side of the word. The height of 30 goes with the corner radius of
    // 15 in paintEvent: together they make the ends half circles, so change both or neither.
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(text()) + 24, 30); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kBorderGrey, 1.0));
        painter.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path, so the half pixel inset puts the line on whole
        // pixels and keeps its outer half from being cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// The 30 s steps: an icon of the application's assets, 24 × 24.
class StepIcon : public QAbstractButton
{
public:
    StepIcon(const QString &asset, QWidget *parent)
        : QAbstractButton(parent)
    {
        setIcon(assetIcon(asset));
        setIconSize(QSize(24, 24));
        setCursor(Qt::PointingHandCursor);
        // A stepper: each press is 30 s more, the second of a double click too.
        toolkit::SecondPressGuard::takesDoubleClick(this);
    }

    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Centred in whatever size the strip gives the button: in 40 × 40 the icon starts at 8, 8,
        // and the rest is extra room to press.
        const QRect box(QPoint((width() - iconSize().width()) / 2, (height() - iconSize().height()) / 2), iconSize());
        icon().paint(&painter, box, Qt::AlignCenter);
    }
};

} // namespace

RadioExpandControl::RadioExpandControl(PlayerProvider &player, OnairProgramProvider &onair, QWidget *parent)
    : QWidget(parent)
    , m_player(player)
    , m_onair(onair)
{
    setObjectName(QStringLiteral("radioExpandControl"));
    m_row = new QWidget;
    m_start = new WordBox(QStringLiteral("START"), m_row);
    m_start->setObjectName(QStringLiteral("timeMachineStart"));
    m_live = new WordBox(QStringLiteral("LIVE"), m_row);
    m_live->setObjectName(QStringLiteral("timeMachineLive"));
    // Greyed out and deaf while the player loads or buffers.
    m_disable = new DisableWidget(m_row, false, this);
    // The steps stay outside it: a step pressed while the stream opens moves the target on
    // from the newest one, and the stream opens once for the last.
    m_back = new StepIcon(QString::fromLatin1(kBackAsset), this);
    m_back->setObjectName(QStringLiteral("timeMachineBack"));
    m_forward = new StepIcon(QString::fromLatin1(kForwardAsset), this);
    m_forward->setObjectName(QStringLiteral("timeMachineForward"));

    // The start is worked out inside the lambda, at the click, because playback may have crossed
    // into another programme since the strip was built.
    connect(m_start, &QAbstractButton::clicked, this, [this] { m_player.toStart(programStart()); });
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_player.beforeTo(kStepMs, programStart()); });
    connect(m_forward, &QAbstractButton::clicked, this, [this] { m_player.afterTo(kStepMs, programStart()); });
    connect(m_live, &QAbstractButton::clicked, this, [this] { toolkit::fireAndForget(m_player.toLive(), QString::fromLatin1(kTag)); });
    connect(&player, &toolkit::ChangeNotifier::changed, this, &RadioExpandControl::followPlayer);
    // The player may already be loading, and its next notice could be some time off.
    followPlayer();
}

qint64 RadioExpandControl::programStart() const
{
    // Asks about the time being heard, not the time now: a listener at 10:50 when the clock says
    // 11:05 gets the programme of 10:50, even if another began at 11:00.
    return m_onair.onairProgramSpan(m_player.positionTime()).start;
}

bool RadioExpandControl::isDisabledState() const
{
    return m_disable->isDisabledState();
}

void RadioExpandControl::followPlayer()
{
    const PlayerProcessingState state = m_player.processingState();
    const bool disabled = state == PlayerProcessingState::loading || state == PlayerProcessingState::buffering;
    // The player gives notice of other changes too; comparing first leaves the row untouched
    // unless its state really turns.
    if (disabled != m_disable->isDisabledState())
        m_disable->setDisabledState(disabled);
}

QSize RadioExpandControl::sizeHint() const
{
    return QSize(432, kHeight);
}

void RadioExpandControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // This covers the middle of the strip as well, but the steps were created later as its
    // siblings, so they lie above it and get their presses.
    m_disable->setGeometry(rect());
    const int w = width();
    const QSize start = m_start->sizeHint();
    const QSize live = m_live->sizeHint();
    const int inset = 12;
    // The words are placed in the row's coordinates, which agree with the strip's as long as the
    // row fills the DisableWidget. At a height of 30 they start 5 from the top.
    m_start->setGeometry(inset, (kHeight - start.height()) / 2, start.width(), start.height());
    m_live->setGeometry(w - inset - live.width(), (kHeight - live.height()) / 2, live.width(), live.height());
    const int icon = kHeight;
    // Two squares of 40 with a gap of 8 about the middle: at width 432 they span 172 to 212 and
    // 220 to 260.
    m_back->setGeometry(w / 2 - icon - 4, 0, icon, icon);
    m_forward->setGeometry(w / 2 + 4, 0, icon, icon);
}

void RadioExpandControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rounded at the top only: a rounded box whose lower corners lie below the strip.
    QPainterPath shape;
    // With a height of 40 the box is 60 high, so its lower curves begin at 40, just below the
    // visible part, and the sides run straight to the bottom edge. Outside the upper curves
    // nothing is painted, so what lies behind shows through.
    shape.addRoundedRect(QRectF(0, 0, width(), height() + kRadius), kRadius, kRadius);
    painter.setClipRect(rect());
    painter.fillPath(shape, Qt::white);
}
