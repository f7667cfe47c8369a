/*
 * Paints an overlay with the controller's selected label in a large box and the key help below,
 * and fades it in and out. Each change of the controller runs sync(), which starts a frame
 * callback that moves m_opacity towards 1 or 0; paintEvent() draws with whatever opacity it finds.
 * The widget is hidden only once a fade out has arrived at 0. Box, text and gap sizes derive from
 * the height, so the picture scales with the window.
 */
#include "app/widgets/shortcut_screen.h"

#include "app/controllers/controller_desktop_accessibility_shortcut_screen.h"
#include "app/utils/rozizi_theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

const QString ShortcutScreen::kHelpText = QStringLiteral("Tab: 메뉴 선택\nEnter: 실행\nEsc: 나가기");
const QString ShortcutScreen::kSettingText = QStringLiteral("[전체] - [환경설정]에서\n탭 단축키 모드를 비활성화할 수 있습니다.");

// Mouse events pass through to the widgets underneath, and the overlay stays hidden until sync()
// shows it.
ShortcutScreen::ShortcutScreen(DesktopAccessibilityShortcutScreenController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(&controller)
{
    setObjectName(QStringLiteral("ShortcutScreen"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&controller, &DesktopAccessibilityShortcutScreenController::changed, this, &ShortcutScreen::sync);
    hide();
}

void ShortcutScreen::sync()
{
    if (!m_controller)
        return;
    // The selected label may have changed while the opacity is already at its target; no fade runs
    // then, so the repaint is asked for here.
    update();
    const double target = m_controller->isShowing() ? 1.0 : 0.0;
    if (target > 0.0)
        show();
    const double from = m_opacity;
    if (from == target) {
        // Hidden again before the fade in drew a frame: nothing to fade, but it must leave.
        m_frames.stop();
        if (target == 0.0)
            hide();
        return;
    }
    const qint64 start = toolkit::animationTicker().nowMs();
    // The time shrinks with the distance left: turning back at opacity 0.4 takes 0.4 of kFadeMs to
    // reach 0. The distance is not zero here, as equal values returned above.
    const double duration = kFadeMs * std::abs(target - from);
    QPointer<ShortcutScreen> self(this);
    m_frames = toolkit::animationTicker().everyFrame([self, from, target, start, duration] {
        if (!self)
            return;
        const double t = std::min(1.0, double(toolkit::animationTicker().nowMs() - start) / duration);
        self->m_opacity = from + (target - from) * t;
        self->update();
        if (t >= 1.0) {
            // Queued so that the frame callback returns before its own subscription is stopped.
            QMetaObject::invokeMethod(
                self.data(), [self, target] {
                    // Does nothing when a later fade has already moved the opacity off this
                    // target.
                    if (!self || self->m_opacity != target)
                        return;
                    self->m_frames.stop();
                    if (target == 0.0)
                        self->hide();
                },
                Qt::QueuedConnection);
        }
    });
}

void ShortcutScreen::paintEvent(QPaintEvent *)
{
    if (!m_controller || m_opacity <= 0.0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplies the alpha of everything drawn below, the dark ground included: at 0.5 the
    // divider's alpha of 120 comes to 60.
    painter.setOpacity(m_opacity);
    const double h = height();
    const double w = width();
    painter.fillRect(rect(), RoziziTheme::color(ThemeColor::black80));

    // The item box: H/3 high below a gap of H/14, side margins H/40, yellow with a glow.
    const QRectF box(h / 40, h / 14, w - 2 * h / 40, h / 3);
    // Six faint strokes on one outline, from 12 pixels wide down to 2. All of them overlap next to
    // the edge and only the widest reaches 6 pixels out, so the glow fades outwards.
    for (int i = 6; i > 0; --i) {
        painter.setPen(QPen(RoziziTheme::color(ThemeColor::shortcutYellow, 18), i * 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, h / 40, h / 40);
    }
    painter.setPen(QPen(RoziziTheme::color(ThemeColor::shortcutGold), std::max(1.0, h / 300)));
    painter.setBrush(RoziziTheme::color(ThemeColor::shortcutYellow));
    painter.drawRoundedRect(box, h / 40, h / 40);
    QFont label = font();
    label.setBold(true);
    // A pixel size must be above zero, and int(h / 7) is 0 for a height under 7.
    label.setPixelSize(std::max(1, int(h / 7)));
    painter.setFont(label);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, m_controller->selectedLabel());

    // The help box, evenly below.
    const double gap = h / 14;
    // At a height of 840 the gap is 60 and the box ends at 340, so the help area runs from 400 to
    // 780 and leaves 60 below.
    const QRectF help(h / 45, box.bottom() + gap, w - 2 * h / 45, h - box.bottom() - 2 * gap);
    QFont helpFont = font();
    helpFont.setBold(true);
    helpFont.setPixelSize(std::max(1, int(h / 20)));
    QFont noteFont = helpFont;
    noteFont.setPixelSize(std::max(1, int(h / 32)));
    // The factors 3 and 2 are the line counts of kHelpText and kSettingText and must change with
    // them.
    const double helpHeight = QFontMetricsF(helpFont).lineSpacing() * 3;
    const double noteHeight = QFontMetricsF(noteFont).lineSpacing() * 2;
    // Centres help, gap and note as one block; when they need more height than there is, the block
    // starts at the top of the area and not above it.
    const double top = help.top() + std::max(0.0, (help.height() - helpHeight - noteHeight - gap) / 2);
    painter.setFont(helpFont);
    painter.setPen(RoziziTheme::color(ThemeColor::shortcutYellow));
    painter.drawText(QRectF(help.left(), top, help.width(), helpHeight), Qt::AlignCenter, kHelpText);
    // The divider sits in the middle of the gap counted in above, half of it over the line and
    // half under.
    const double dividerY = top + helpHeight + gap / 2;
    painter.setPen(QPen(RoziziTheme::color(ThemeColor::shortcutYellow, 120), 1));
    painter.drawLine(QPointF(help.left() + help.width() * 0.1, dividerY), QPointF(help.right() - help.width() * 0.1, dividerY));
    painter.setFont(noteFont);
    painter.setPen(RoziziTheme::color(ThemeColor::shortcutYellow, 191));
    painter.drawText(QRectF(help.left(), dividerY + gap / 2, help.width(), noteHeight), Qt::AlignCenter, kSettingText);
}
