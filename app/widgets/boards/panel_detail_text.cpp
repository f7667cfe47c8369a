#include "app/widgets/boards/panel_detail_text.h"

#include "app/controllers/board_date.h"
#include "app/models/model_utils.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/boards/program_home_board.h"
#include "app/widgets/boards/tile_previous_next_board_bar.h"
#include "app/widgets/controls/control_floating_bottom_panel_padding.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/replies/tile_reply.h"
#include "toolkit/bounded_label.h"
#include "toolkit/bounded_text.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/others_text.h"
#include "toolkit/plain_text_input.h"
#include "toolkit/route.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "PanelDetailText";

QLabel *named(QLabel *label, const QString &style, const QString &name)
{
    label->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QLabel *plainLabel(const QString &text, const QString &style, const QString &name = {})
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return named(label, style, name);
}

// What others wrote, kept inside the page: at most maxLines lines (0: all).
QLabel *boundedLabel(const QString &text, int maxLines, const QString &style, const QString &name)
{
    return named(toolkit::others_text::label(text, maxLines), style, name);
}

// The body, which the listener may select and copy, is shown cleaned but without isolate
// marks, so that a copy holds the text as written: in this wrapping label each of its lines
// is a paragraph of its own, which no direction mark can leave.
// A run without a place to break (a long address) gets places to break, which a copy leaves out.
QString selectableBody(const QString &body)
{
    return toolkit::bounded_text::breakable(toolkit::plain_text_input::cleaned(body, toolkit::plain_text_input::Lines::many));
}

} // namespace

PanelDetailText::PanelDetailText(const toolkit::AppContext &context, RouteProgramHomeController *home, DetailTextValues values,
                                 QWidget *parent)
    : QWidget(parent)
    , m_controller(new PanelDetailTextController(context, home, values, this, this))
    , m_scroll(new FastScrollArea(PanelDetailTextController::kScrollStep))
    , m_head(new QWidget)
    , m_title(boundedLabel(values.title, 0, RoziziTheme::sheet(u"color: @textStrong; @largeSemibold;"), QStringLiteral("detailTitle")))
    , m_date(plainLabel(BoardDate::dateAndTime(values.date),
                        RoziziTheme::sheet(u"color: @textHint; @caption;"), QStringLiteral("detailDate")))
    , m_body(plainLabel(selectableBody(values.body), RoziziTheme::sheet(u"color: @textStrong; @body;"), QStringLiteral("detailBody")))
    , m_bar(new TilePreviousNextBoardBar(values.previous, values.next))
{
    setObjectName(QStringLiteral("PanelDetailText"));
    setFocusPolicy(Qt::ClickFocus);
    whiteBackground(this);

    // The column stands in its scroll area, and each part in the column, before it is filled:
    // a filled widget moved into another has the style sheets of all its widgets applied again.
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("detailColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fillWithScroll(this, m_scroll, column);

    m_head->setObjectName(QStringLiteral("detailHead"));
    m_head->installEventFilter(this);
    layout->addWidget(m_head);
    auto *headLayout = new QVBoxLayout(m_head);
    headLayout->setContentsMargins(16, 16, 16, 12);
    headLayout->setSpacing(6);
    headLayout->addWidget(m_title);
    auto *byline = new QHBoxLayout;
    byline->setSpacing(8);
    headLayout->addLayout(byline);
    byline->addWidget(boundedLabel(values.author, 1, RoziziTheme::sheet(u"color: @textHint; @caption;"), QStringLiteral("detailAuthor")));
    byline->addWidget(m_date, 1);

    auto *divider = new QFrame(column);
    divider->setFixedHeight(1);
    divider->setStyleSheet(RoziziTheme::sheet(u"QFrame { background: @lineLight; }"));
    layout->addWidget(divider);
    auto *bodyBox = new QWidget(column);
    layout->addWidget(bodyBox);
    auto *bodyLayout = new QVBoxLayout(bodyBox);
    bodyLayout->setContentsMargins(16, 16, 16, 16);
    bodyLayout->setSpacing(12);
    if (values.photo) {
        RoziziImageView::Options picture;
        picture.path = ModelUtils::roziziImagePhotoUrlParser(*values.photo);
        picture.fit = BoxFit::fitWidth;
        auto *image = new RoziziImageView(picture, bodyBox);
        image->setObjectName(QStringLiteral("detailPhoto"));
        bodyLayout->addWidget(image);
    }
    m_body->setMinimumHeight(120);
    m_body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    toolkit::bounded_text::copyWithoutBreaks(m_body);
    bodyLayout->addWidget(m_body);
    if (values.showReplies && values.id) {
        ReplyTarget target;
        target.parentId = *values.id;
        target.parentTitle = values.title;
        target.parentName = values.programName;
        target.programPid = values.pid;
        target.programCh = values.ch;
        target.programStation = values.station;
        const ReplyKind kind = values.photo ? ReplyKind::fromDjPhoto : ReplyKind::toDj;
        m_replies = new TileReply(context, kind, target, column);
        layout->addWidget(m_replies);
    }
    layout->addWidget(m_bar);
    layout->addStretch(1);

    if (m_replies) {
        // The reply field stays under the list, pinned at the page's bottom above the player
        // bar: whole in view from the first frame, however long the text and its replies.
        m_scroll->leaveBottomPanelToPage();
        auto *replyDivider = new QFrame;
        replyDivider->setFixedHeight(1);
        replyDivider->setStyleSheet(RoziziTheme::sheet(u"QFrame { background: @lineLight; }"));
        this->layout()->addWidget(replyDivider);
        this->layout()->addWidget(m_replies->input());
    }

    connect(m_controller, &PanelDetailTextController::changed, this, &PanelDetailText::refresh);
    // After the first frame: the header's controls, and the route's leaving through the
    // controller.
    QMetaObject::invokeMethod(this, &PanelDetailText::firstFrame, Qt::QueuedConnection);
}

void PanelDetailText::keepClearOfBottomPanel()
{
    if (m_replies)
        layout()->setContentsMargins(0, 0, 0, ControlFloatingBottomPanelPadding::coveredBottom(this));
}

void PanelDetailText::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Known only once the page stands in its screen.
    if (!m_followsBottomPanel && m_replies) {
        if (ControlFloatingBottomPanelPadding *padding = ControlFloatingBottomPanelPadding::of(this)) {
            m_followsBottomPanel = true;
            connect(padding, &ControlFloatingBottomPanelPadding::metricsChanged, this, &PanelDetailText::keepClearOfBottomPanel);
        }
    }
    keepClearOfBottomPanel();
}

void PanelDetailText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    keepClearOfBottomPanel();
}

void PanelDetailText::firstFrame()
{
    if (toolkit::Route *route = toolkit::Route::of(this)) {
        QPointer<PanelDetailTextController> controller(m_controller);
        route->setWillPop([controller] {
            if (controller)
                controller->onPopInvoked();
            return false;
        });
    }
    m_controller->showControls();
}

void PanelDetailText::refresh()
{
    m_title->setText(toolkit::others_text::isolated(m_controller->title()));
    m_body->setText(selectableBody(m_controller->body()));
}

bool PanelDetailText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_head && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_head->rect().contains(mouse->position().toPoint()))
            toolkit::fireAndForget(m_controller->onReport(), QString::fromLatin1(kTag));
    }
    return QWidget::eventFilter(watched, event);
}

void PanelDetailText::mousePressEvent(QMouseEvent *event)
{
    // A tap outside the reply field takes the focus from it.
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}
