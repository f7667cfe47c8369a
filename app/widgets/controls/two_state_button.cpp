/*
 * Draws a chip button whose text and colours follow a toggle, and lets a click ask before the
 * state changes. The constructor folds the two actions into one toggle action; a click starts it
 * and does not wait. The result comes back through the toggle's changed signal into showState,
 * which swaps the text. Painting and sizing read the state from the toggle itself, so no second
 * copy of it is kept.
 */
#include "app/widgets/controls/two_state_button.h"

#include "app/utils/rozizi_theme.h"
#include "toolkit/fire_and_forget.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr auto kTag = "TwoStateButton";
const QColor kButtonBlue = RoziziTheme::color(ThemeColor::accent);
const QColor kButtonLightGrey = RoziziTheme::color(ThemeColor::surfaceMuted);
const QColor kButtonGreyText = RoziziTheme::color(ThemeColor::textSubtitle);

// The toggle's action: the caller's action for the shown state (the target is its opposite).
AsyncToggle::Action actionFor(TwoStateButton::Action turnOff, TwoStateButton::Action turnOn)
{
    return [turnOff = std::move(turnOff), turnOn = std::move(turnOn)](bool target) -> QCoro::Task<bool> {
        // Copied before the first suspension: the button may go while the action runs.
        const TwoStateButton::Action action = target ? turnOn : turnOff;
        // An empty action answers false, so a tap then leaves the state as it was.
        if (!action)
            co_return false;
        auto running = action();
        co_return co_await std::move(running);
    };
}

} // namespace

TwoStateButton::TwoStateButton(bool state, QString onText, QString offText, Action turnOff, Action turnOn, QWidget *parent)
    : QAbstractButton(parent)
    , m_onText(std::move(onText))
    , m_offText(std::move(offText))
    , m_toggle(state, actionFor(std::move(turnOff), std::move(turnOn)))
{
    setObjectName(QStringLiteral("twoStateButton"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Painting uses shownText(); the base class's text is kept equal to it so that showState can
    // tell whether anything changed.
    setText(shownText());
    connect(&m_toggle, &AsyncToggle::changed, this, &TwoStateButton::showState);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The toggle ignores a tap while one runs; what it answers is shown through changed.
        toolkit::fireAndForget(m_toggle.toggle(), QString::fromLatin1(kTag));
    });
}

void TwoStateButton::setState(bool state)
{
    m_toggle.setValue(state);
}

void TwoStateButton::showState()
{
    if (text() != shownText()) {
        setText(shownText()); // also lays out and repaints
        updateGeometry();
    }
}

QFont TwoStateButton::textFont() const
{
    QFont textFont = font();
    textFont.setPixelSize(kTextSize);
    return textFont;
}

QSize TwoStateButton::sizeHint() const
{
    // Measured in the painting font, not font(), and rounded up so the text is not cut: 40.3 wide
    // gives 40.3 + 24 = 64.3, so 65.
    const double textWidth = QFontMetricsF(textFont()).horizontalAdvance(shownText());
    return QSize(int(std::ceil(textWidth + 2 * kPadding)), int(std::ceil(kHeight)));
}

void TwoStateButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1 px border, centred on the outline, stays inside the widget.
    // At height 26 the chip starts at 0.4 + 0.5 = 0.9 and is 24.2 high, ending at 25.1.
    const QRectF chip(0.5, (height() - kHeight) / 2 + 0.5, width() - 1.0, kHeight - 1.0);
    if (state()) {
        painter.setPen(QPen(kButtonLightGrey, 1.0));
        painter.setBrush(Qt::white);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kButtonBlue);
    }
    painter.drawRoundedRect(chip, kRadius, kRadius);
    painter.setFont(textFont());
    painter.setPen(state() ? kButtonGreyText : QColor(Qt::white));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shownText());
}
