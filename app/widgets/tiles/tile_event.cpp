/*
 * Shows one event as a card and opens its page when tapped. A left release inside the card emits
 * tapped, and the handler connected in the constructor starts a coroutine that takes a OneTap and
 * awaits openEvent(), which pushes the page. The picture's height is set in resizeEvent(), since
 * it follows the card's width, and the card's minimum height is then derived from it. badge() and
 * badgeText() are static and need no card.
 */
#include "app/widgets/tiles/tile_event.h"

#include "app/models/model_utils.h"
#include "app/navigation/one_tap.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/screen_pages.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "toolkit/app_context.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "TileEvent";
constexpr int kRadius = 8;

} // namespace

TileEvent::TileEvent(const toolkit::AppContext &context, ModelVavEvent event, QWidget *parent)
    : QWidget(parent)
    , m_services(context)
    , m_event(std::move(event))
{
    setObjectName(u"tileEvent"_s);
    setCursor(Qt::PointingHandCursor);

    RoziziImageView::Options options;
    options.path = ModelUtils::roziziImageEventUrlParser(m_event.thumb);
    options.fit = BoxFit::cover;
    options.cornerRadius = kRadius;
    // Made in the card: a widget with a style sheet moved into another has it applied again.
    auto *picture = new RoziziImageView(options, this);
    picture->setObjectName(u"eventThumb"_s);
    m_picture = picture;

    QLabel *title = lineLimitedText(m_event.title, 1, this);
    title->setObjectName(u"eventTitle"_s);
    title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @titleSemibold; }"));
    // A minimum of 1 lets the title give way in a narrow card, where its text would otherwise hold
    // the card wide.
    title->setMinimumWidth(1);

    auto *under = new QHBoxLayout;
    under->setContentsMargins(0, 8, 0, 0);
    under->setSpacing(8);
    under->addWidget(badge(m_event.eventType, RoziziTheme::textStyle(ThemeText::caption).pixelSize, this), 0, Qt::AlignVCenter);
    under->addWidget(title, 3);
    under->addStretch(1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(0);
    column->addWidget(picture);
    column->addLayout(under);
    connect(this, &TileEvent::tapped, this, [this] {
        // The values come in as parameters, not captures: parameters are copied into the
        // coroutine's frame, while captures would be gone with the temporary lambda after the
        // first suspension. hold lives in that frame until openEvent() has finished; without one,
        // the tap is dropped.
        toolkit::fireAndForget([](QPointer<TileEvent> self, toolkit::AppContext services, ModelVavEvent tapped) -> QCoro::Task<void> {
            std::optional<OneTap> hold = OneTap::take(self.data());
            if (hold)
                co_await openEvent(self, services, tapped);
        }(this, m_services, m_event),
                               QString::fromLatin1(kTag));
    });
}

QString TileEvent::badgeText(int eventType)
{
    switch (eventType) {
    case 2: return u"공연"_s;
    case 3: return u"공지"_s;
    default: return u"이벤트"_s;
    }
}

QWidget *TileEvent::badge(int eventType, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(badgeText(eventType), parent);
    label->setObjectName(u"eventBadge"_s);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: white; background: @black60; border-radius: 4px; padding: 2px 6px; %1; }"_s.arg(RoziziTheme::fontSizeCss(pixelSize))));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

QCoro::Task<QVariant> TileEvent::openEvent(QWidget *context, const toolkit::AppContext &services, ModelVavEvent event)
{
    ScreenPages *pages = &services.get<ScreenPages>();
    // The route can keep its builder past this call, so the builder takes its own copies of the
    // context and the event. pages stays a bare pointer, so the service must outlive the route.
    const toolkit::AppContext captured = services;
    auto *route = new toolkit::PageRoute([pages, captured, event] { return pages->eventDetail(captured, event); });
    return RoziziNavigator::push(context, route);
}

void TileEvent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // As wide as the card, half as high, the corners rounded.
    const int width = std::max(1, this->width() - 32);
    const QSize size(width, width / 2);
    // The heights set below can cause another resize; with the picture's height already right,
    // that pass changes nothing. A card 360 wide gives 360 - 32 = 328, the column between the
    // 16-pixel side margins, and a picture 164 high.
    if (m_picture->height() != size.height() || m_picture->minimumWidth() != 0) {
        // Its height only: its width is the card's column, so that a card made at a wider
        // size (before the list's scroll bar showed) narrows with its list.
        m_picture->setFixedHeight(size.height());
        m_picture->setMinimumWidth(0);
        m_picture->setMaximumWidth(QWIDGETSIZE_MAX);
        // The card grows with its picture, so that the row under it keeps its place.
        const QMargins margins = layout()->contentsMargins();
        // Item 1 is the badge and title row, so the order in which the constructor fills the
        // column matters here.
        const QLayoutItem *under = layout()->itemAt(1);
        setMinimumHeight(margins.top() + size.height() + (under ? under->sizeHint().height() : 0) + margins.bottom());
    }
}

void TileEvent::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

TileEvent *tileEvent(const toolkit::AppContext &context, const ModelVavEvent &event, QWidget *parent)
{
    return new TileEvent(context, event, parent);
}
