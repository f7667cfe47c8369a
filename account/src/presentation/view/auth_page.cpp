/*
 * Builds the frame of an account page: an app bar with back arrow and title, a scrolling centred
 * column, and a busy layer over the body. A presenter's notification first sets the layer and then
 * calls refresh. The arrow and the navigator's back action both end in the presenter's onWillPop,
 * which decides whether the page closes. Showing the page places the first keyboard focus and
 * hooks the route. The busy layer belongs to no layout, so an event filter on the scroll area
 * keeps it in place.
 */
#include "account/src/presentation/view/auth_page.h"

#include "account/src/presentation/presenter/state_page.h"
#include "account/src/presentation/view/auth_palette.h"
#include "account/src/presentation/view/busy_layer.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/route.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vav_auth {

namespace {

constexpr int kAppBarHeight = 56;
constexpr int kColumnMin = 200;
constexpr int kColumnMax = 500;

// The app bar's back arrow.
class BackArrow final : public QAbstractButton
{
public:
    explicit BackArrow(QWidget *parent = nullptr)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("backButton"));
        setFixedSize(kAppBarHeight, kAppBarHeight);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("뒤로"));
        // Never the keyboard's: Space or Enter meant for the page would leave it.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(auth_palette::color(isDown() ? AuthColor::textPressed : AuthColor::text), 2.2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        // Drawn around the centre: a shaft 16 pixels long, then the two strokes of the head, which
        // meet at its left end.
        const QPointF c = QRectF(rect()).center();
        QPainterPath arrow;
        arrow.moveTo(c + QPointF(8, 0));
        arrow.lineTo(c + QPointF(-8, 0));
        arrow.moveTo(c + QPointF(-1, -7));
        arrow.lineTo(c + QPointF(-8, 0));
        arrow.lineTo(c + QPointF(-1, 7));
        painter.drawPath(arrow);
    }
};

} // namespace

AuthPage::AuthPage(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    // The page paints the ground once; its body lets it show through. It never relies on the
    // host's palette: under an application style sheet a page's palette does not reach its
    // children, which would paint the host's window colour.
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, auth_palette::color(AuthColor::ground));
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *appBar = new QWidget;
    appBar->setObjectName(QStringLiteral("appBar"));
    appBar->setFixedHeight(kAppBarHeight);
    auto *bar = new QHBoxLayout(appBar);
    // The right margin is as wide as the back arrow, so the title is centred in the whole bar and
    // not just in the space beside the arrow.
    bar->setContentsMargins(0, 0, kAppBarHeight, 0);
    bar->setSpacing(0);
    m_back = new BackArrow;
    connect(m_back, &QAbstractButton::clicked, this, &AuthPage::back);
    bar->addWidget(m_back);
    m_title = new QLabel(title);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(auth_palette::pixelSize(AuthText::title));
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    bar->addWidget(m_title, 1);
    layout->addWidget(appBar);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("pageBody"));
    // The content follows the viewport's width, so the column narrows with the window and scrolls
    // vertically.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    auto *columnWidget = new QWidget;
    columnWidget->setMinimumWidth(kColumnMin);
    columnWidget->setMaximumWidth(kColumnMax);
    m_column = new QVBoxLayout(columnWidget);
    m_column->setContentsMargins(20, 20, 20, 20);
    m_column->setSpacing(10);
    // With stretches of 1, 100 and 1 the column takes nearly the whole width until it reaches its
    // maximum. In a body 1000 wide it stops at 500, and the sides share the rest, about 250 each.
    row->addStretch(1);
    row->addWidget(columnWidget, 100);
    row->addStretch(1);
    outer->addLayout(row);
    // Takes the spare height, so a short column stays at the top.
    outer->addStretch(1);
    m_scroll->setWidget(content);
    // Setting it as the area's widget turned its filling on.
    content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    m_busy = new BusyLayer(this);
    m_scroll->installEventFilter(this);
}

QWidget *AuthPage::body() const
{
    return m_scroll;
}

void AuthPage::setPresenter(StatePage *presenter)
{
    m_presenter = presenter;
    // The page is the connection's context, so the connection ends with it. The layer is set
    // before refresh, which therefore runs with the busy state already applied. Nothing is read at
    // the time of connecting: the first refresh from here comes with the first notification.
    connect(presenter, &toolkit::ChangeNotifier::changed, this, [this] {
        if (m_presenter)
            m_busy->setBusy(m_presenter->busy());
        refresh();
    });
}

void AuthPage::setTitle(const QString &title)
{
    m_title->setText(title);
}

void AuthPage::back()
{
    // The answer of onWillPop is not needed here, because the presenter takes the route off itself
    // when it agrees to close.
    if (m_presenter)
        toolkit::fireAndForget(m_presenter->onWillPop(), QStringLiteral("AuthPage"));
}

void AuthPage::mousePressEvent(QMouseEvent *event)
{
    // A press that no child took lands here and takes the focus from the page's field. The busy
    // layer is left out, since it holds the keyboard while the page waits.
    QWidget *focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused) && focused != m_busy)
        focused->clearFocus();
    // Accepted, so the press does not travel on to the parent widget.
    event->accept();
}

bool AuthPage::eventFilter(QObject *watched, QEvent *event)
{
    // The event is just observed: the scroll area still receives it, as the base class's answer is
    // returned.
    if (watched == m_scroll && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeBusyLayer();
    return QWidget::eventFilter(watched, event);
}

void AuthPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Done at the first show only, so showing the page again does not pull the keyboard back to
    // the first field.
    if (!m_focusPlaced) {
        // The keyboard starts on the page's first field the listener can edit (the member
        // page's first fields are only shown).
        m_focusPlaced = true;
        for (QLineEdit *field : m_scroll->widget()->findChildren<QLineEdit *>()) {
            // isVisibleTo asks whether the field shows within this page, whatever the state of the
            // page's own ancestors.
            if (field->isVisibleTo(this) && field->isEnabled() && !field->isReadOnly()) {
                // While the page waits, the keyboard stays with the busy layer until then.
                if (m_busy->isBusy())
                    m_busy->returnFocusTo(field);
                else
                    field->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    // Stays false until a route is found, so a page first shown outside a route tries again at its
    // next show.
    if (m_routeHooked)
        return;
    // A back action of the navigator (its maybe-pop) asks the presenter too; the presenter
    // closes the page itself when it may.
    if (toolkit::Route *route = toolkit::Route::of(this)) {
        m_routeHooked = true;
        QPointer<AuthPage> guard(this);
        // Returning false keeps the navigator from popping the page itself; back() has by then
        // started the presenter's coroutine, which removes the route if it agrees. The guard
        // covers a call that comes after the page has gone.
        route->setWillPop([guard] {
            if (guard)
                guard->back();
            return false;
        });
    }
}

// Polls at the given period until the body is visible and has a size, then hands that size to
// done. The check is kept in m_layoutCheck, a single slot, so the page follows one such wait at a
// time.
void AuthPage::whenBodyLaidOut(qint64 periodMs, std::function<void(const QSize &)> done)
{
    m_layoutCheck = platform::scheduler().periodic(
        periodMs,
        [this, done = std::move(done)] {
            if (!body()->isVisible() || body()->size().isEmpty())
                return;
            // Cancelled before done is called, so the size is reported once.
            m_layoutCheck.cancel();
            done(body()->size());
        },
        this);
}

void AuthPage::placeBusyLayer()
{
    // The scroll area and the layer are both children of the page, so pos() holds for either. The
    // app bar stays uncovered, which leaves the back arrow within reach during a wait.
    m_busy->setGeometry(QRect(m_scroll->pos(), m_scroll->size()));
    if (m_busy->isVisible())
        m_busy->raise();
}

} // namespace vav_auth
