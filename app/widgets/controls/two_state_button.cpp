#include "app/widgets/controls/two_state_button.h"

#include "app/utils/logger.h"
#include "toolkit/fire_and_forget.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

#include <cmath>
#include <exception>

namespace {

constexpr auto kTag = "TwoStateButton";
const QColor kBlue(0x00, 0x7F, 0xE1);
const QColor kLightGrey(0xF2, 0xF2, 0xF2);
const QColor kGreyText(0x99, 0x99, 0x99);

QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

TwoStateButton::TwoStateButton(bool state, QString onText, QString offText, OnAction onAction, OffAction offAction,
                               QWidget *parent)
    : QAbstractButton(parent)
    , m_state(state)
    , m_onText(std::move(onText))
    , m_offText(std::move(offText))
    , m_onAction(std::move(onAction))
    , m_offAction(std::move(offAction))
{
    setObjectName(QStringLiteral("twoStateButton"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setText(shownText());
    connect(this, &QAbstractButton::clicked, this, [this] { toolkit::fireAndForget(onTap(), QString::fromLatin1(kTag)); });
}

void TwoStateButton::setState(bool state)
{
    m_state = state;
    setText(shownText()); // also lays out and repaints
    updateGeometry();
}

QFont TwoStateButton::textFont() const
{
    QFont textFont = font();
    textFont.setPixelSize(kTextSize);
    return textFont;
}

QSize TwoStateButton::sizeHint() const
{
    const double textWidth = QFontMetricsF(textFont()).horizontalAdvance(shownText());
    return QSize(int(std::ceil(textWidth + 2 * kPadding)), int(std::ceil(kHeight)));
}

QCoro::Task<void> TwoStateButton::onTap()
{
    QPointer<TwoStateButton> self(this);
    std::exception_ptr error;
    if (m_state) {
        const OnAction action = m_onAction; // outlives the button while it runs
        if (action) {
            try {
                auto running = action();
                co_await std::move(running);
            } catch (...) {
                error = std::current_exception();
            }
        }
        if (error)
            Logger::error(kTag, QStringLiteral("on action failed: ") + describe(error));
        if (self)
            setState(false);
        co_return;
    }
    const OffAction action = m_offAction;
    std::optional<bool> answer;
    if (action) {
        try {
            auto running = action();
            answer = co_await std::move(running);
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (error)
        Logger::error(kTag, QStringLiteral("off action failed: ") + describe(error));
    if (self && answer.value_or(false))
        setState(true);
}

void TwoStateButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF chip(0.5, (height() - kHeight) / 2 + 0.5, width() - 1.0, kHeight - 1.0);
    if (m_state) {
        painter.setPen(QPen(kLightGrey, 1.0));
        painter.setBrush(Qt::white);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBlue);
    }
    painter.drawRoundedRect(chip, kRadius, kRadius);
    painter.setFont(textFont());
    painter.setPen(m_state ? kGreyText : QColor(Qt::white));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shownText());
}
