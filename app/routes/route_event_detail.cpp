/*
 * Builds the page of one event and keeps its replies in step with the controller. The constructor
 * lays out the event, the reply field and a boxed reply list, then connects the loader's signals,
 * so that each arriving page of replies rebuilds the rows. Taps start coroutines that hand the
 * work to the controller, which also owns the event and the loader that the page reads from. A
 * change of the blocked users only rewrites the text of the rows already there. The rows are found
 * again by their object names, so those names are part of how the page works.
 */
#include "app/routes/route_event_detail.h"

#include "app/controllers/reports.h"
#include "app/models/model_utils.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/outside_open.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/common_app_bar.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/plain_text_area.h"
#include "app/widgets/tiles/list_divider.h"
#include "app/widgets/tiles/tile_event.h"
#include "platform/url_launcher.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/others_text.h"
#include "toolkit/sent_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QString RouteEventDetail::kBlockedReply = u"차단된 사용자의 댓글입니다."_s;

namespace {

constexpr auto kTag = "RouteEventDetailState";

// One reply: "name | date" with "삭제" on the listener's own, then the text (or that its
// author is blocked). A tap on the row outside "삭제" is the row's tap.
class EventReplyRow : public QWidget
{
public:
    // The row stores its own copy of the reply, so its text can be switched later without asking
    // the loader. onDelete is used only when own is true; otherwise no delete button exists and
    // the callback is dropped.
    EventReplyRow(const ModelVavEventReply &reply, bool own, bool blocked, std::function<void()> onTap,
                  std::function<void()> onDelete)
        : m_reply(reply)
        , m_onTap(std::move(onTap))
    {
        setObjectName(u"eventReplyRow"_s);
        setCursor(Qt::PointingHandCursor);
        QLabel *name = toolkit::others_text::label(reply.dispName, 1);
        name->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @smallSemibold; }"));
        auto *bar = new QFrame;
        bar->setFixedSize(1, 10);
        bar->setStyleSheet(RoziziTheme::sheet(u"QFrame { background: @lineMedium; }"));
        auto *date = new QLabel(reply.modDate);
        // A QLabel guesses the format by default, so markup in the date string would be rendered;
        // plain text shows it as it came.
        date->setTextFormat(Qt::PlainText);
        date->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @caption; }"));
        auto *header = new QHBoxLayout;
        header->setSpacing(6);
        header->addWidget(name);
        header->addWidget(bar);
        header->addWidget(date);
        header->addStretch(1);
        if (own) {
            auto *remove = new QPushButton(u"삭제"_s);
            remove->setObjectName(u"replyDelete"_s);
            remove->setFlat(true);
            remove->setCursor(Qt::PointingHandCursor);
            remove->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; color: @textSecondary; @caption; }"));
            // The button is both sender and context, so the callback is released together with the
            // button.
            QObject::connect(remove, &QPushButton::clicked, remove, [onDelete = std::move(onDelete)] { onDelete(); });
            header->addWidget(remove);
        }
        m_text = new toolkit::BoundedLabel;
        m_text->setObjectName(u"replyText"_s);
        // Needs m_reply and m_text set, since it writes the first text and style through the same
        // path as later changes.
        setBlocked(blocked);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(4);
        column->addLayout(header);
        column->addWidget(m_text);
    }

    const ModelVavEventReply &reply() const { return m_reply; }
    // The reply's text, or in grey that its author is hidden.
    void setBlocked(bool blocked)
    {
        // Works in both directions: the content stays in m_reply while the notice is shown, so
        // lifting the block brings the text back.
        if (blocked)
            m_text->setText(RouteEventDetail::kBlockedReply);
        else
            toolkit::others_text::show(m_text, m_reply.content);
        m_text->setStyleSheet(blocked ? RoziziTheme::sheet(u"QLabel { color: @textHint; @body; }") : RoziziTheme::sheet(u"QLabel { color: @textBlack; @body; }"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Accepting the release stops it from travelling on to the parent widgets.
        event->accept();
        // Qt sends the release to the widget that was pressed even if the pointer has left it. A
        // press on the row released at x = -5 lies outside rect() and is therefore no tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    ModelVavEventReply m_reply;
    QLabel *m_text = nullptr;
    std::function<void()> m_onTap;
};

} // namespace

// The event is moved into the controller, and m_event is a reference to the controller's copy.
// This relies on m_controller being declared before m_event, because members are initialised in
// the order of declaration; the parameter must not be read after the move.
RouteEventDetail::RouteEventDetail(const toolkit::AppContext &context, ModelVavEvent event, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_controller(std::make_unique<RouteEventDetailController>(context, std::move(event)))
    , m_event(m_controller->eventModel())
{
    setObjectName(u"RouteEventDetail"_s);
    setAutoFillBackground(true);
    // autoFillBackground paints the palette's Window colour, so the white comes from here and not
    // from a style sheet that children would inherit.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_page = new FastScrollArea(kScrollStep);
    m_page->setObjectName(u"eventDetailScroll"_s);
    m_page->setWidgetResizable(true);
    m_page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget;
    column->setObjectName(u"eventDetailColumn"_s);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 16);
    columnLayout->setSpacing(12);
    columnLayout->addWidget(buildEventPart());
    columnLayout->addWidget(buildReplyField());

    m_replyScroll = new FastScrollArea(kScrollStep);
    m_replyScroll->setObjectName(u"eventReplyScroll"_s);
    m_replyScroll->setWidgetResizable(true);
    m_rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_replyScroll->setWidget(m_rows);
    m_replyContent = new AsyncContent(m_replyScroll);
    m_replyContent->setObjectName(u"eventReplies"_s);
    // The fixed height keeps the page's length independent of the number of replies; longer lists
    // scroll inside the box.
    m_replyContent->setFixedHeight(kReplyBoxHeight);
    m_replyContent->setEmptyText(QString());
    m_replyContent->bind(&loader());
    columnLayout->addWidget(m_replyContent);
    columnLayout->addStretch(1);
    m_page->setWidget(column);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new CommonAppBar(true, u"이벤트 내용"_s));
    layout->addWidget(m_page, 1);

    // More replies are asked for at the end of the inner reply list, not at the end of the outer
    // page.
    connect(m_replyScroll, &FastScrollArea::reachedEnd, &loader(), &PagedLoaderBase::loadMore);
    // The reload only sets a flag here; the scroll waits until the new first page has arrived and
    // its rows are built.
    connect(m_controller.get(), &RouteEventDetailController::reloadedFromTop, this, [this] { m_scrollToTopOnReload = true; });
    connect(&loader(), &PagedLoaderBase::pageArrived, this, [this](int page) {
        rebuildRows();
        // Page 1 after a reload resets the scroll bar and clears the flag. Page 2 leaves the
        // position alone, so a listener reading further down is not thrown back to the top.
        if (page == 1 && m_scrollToTopOnReload) {
            m_scrollToTopOnReload = false;
            m_replyScroll->verticalScrollBar()->setValue(0);
        }
    });
    // A listener hidden or shown again anywhere (or the hidden list read anew) shows so on the
    // rows at once.
    connect(&m_controller->blockedUsers(), &toolkit::ChangeNotifier::changed, this, &RouteEventDetail::followBlockedUsers);
    // The first page may have arrived already.
    rebuildRows();
    Reports::viewCount(Reports::Viewed::event, m_event.eventID);
}

RouteEventDetail::~RouteEventDetail() = default;

// Reads m_event, so it may run only after the controller exists. It also sets m_picture, and
// m_linkButton when there is a link.
QWidget *RouteEventDetail::buildEventPart()
{
    auto *part = new QWidget;
    auto *column = new QVBoxLayout(part);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(10);

    auto *title = new toolkit::BoundedLabel(m_event.title, 2);
    title->setObjectName(u"eventDetailTitle"_s);
    title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @headingBold; }"));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(TileEvent::badge(m_event.eventType, RoziziTheme::textStyle(ThemeText::tiny).pixelSize), 0, Qt::AlignTop);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    auto *date = new QLabel(m_event.modDate);
    date->setObjectName(u"eventDetailDate"_s);
    date->setTextFormat(Qt::PlainText);
    date->setAlignment(Qt::AlignRight);
    date->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @caption; }"));
    column->addWidget(date);

    RoziziImageView::Options options;
    options.path = ModelUtils::roziziImageEventUrlParser(m_event.img);
    options.fit = BoxFit::fitWidth;
    auto *picture = new RoziziImageView(options);
    picture->setObjectName(u"eventDetailPicture"_s);
    if (!m_event.linkURL.isEmpty())
        picture->setCursor(Qt::PointingHandCursor);
    // The page watches the picture's mouse events itself; eventFilter recognises the picture by
    // comparing with m_picture.
    picture->installEventFilter(this);
    m_picture = picture;
    column->addWidget(picture);

    auto *content = new toolkit::BoundedLabel(m_event.content, 0);
    content->setObjectName(u"eventDetailContent"_s);
    content->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @body; }"));
    column->addWidget(content);

    // Without a link no button is made and m_linkButton stays null, so callers of linkButton()
    // must expect null.
    if (!m_event.linkURL.isEmpty()) {
        m_linkButton = new QPushButton(u"✓ 클릭하여 링크로 이동"_s);
        m_linkButton->setObjectName(u"eventDetailLink"_s);
        m_linkButton->setCursor(Qt::PointingHandCursor);
        m_linkButton->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: 1px solid @lineSoft; border-radius: 6px; padding: 8px; color: @text; }"));
        connect(m_linkButton, &QPushButton::clicked, this, &RouteEventDetail::openLink);
        column->addWidget(m_linkButton);
    }
    return part;
}

QWidget *RouteEventDetail::buildReplyField()
{
    auto *field = new QWidget;
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    m_input = new PlainTextArea(kReplyMaxLength);
    m_input->setObjectName(u"eventReplyInput"_s);
    m_input->setPlaceholderText(u"댓글을 입력하세요"_s);
    m_input->setFixedHeight(64);
    m_input->setStyleSheet(RoziziTheme::sheet(u"QPlainTextEdit { border: 1px solid @lineSoft; border-radius: 6px; @body; }"));
    m_send = new QPushButton;
    m_send->setObjectName(u"eventReplySend"_s);
    m_send->setIcon(assetIcon(u"assets/images/icon_chat_send.png"_s));
    m_send->setIconSize(QSize(20, 20));
    m_send->setFixedSize(40, 40);
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; border-radius: 20px; background: @accentAction; }"));
    // onSend is a coroutine, so the click starts it and returns at once. The button stays enabled
    // meanwhile; the busy check in onSend turns away further clicks.
    connect(m_send, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(onSend(), QString::fromLatin1(kTag)); });
    row->addWidget(m_input, 1);
    row->addWidget(m_send, 0, Qt::AlignVCenter);
    return field;
}

// The layout also holds dividers and a closing stretch, which the name check filters out. Three
// replies make three rows, two dividers and one stretch: six items, of which three are returned.
QList<QWidget *> RouteEventDetail::replyRows() const
{
    QList<QWidget *> rows;
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        // For the stretch, widget() is null, so it must be tested before the name is read.
        QWidget *widget = m_rowsLayout->itemAt(i)->widget();
        if (widget && widget->objectName() == QLatin1String("eventReplyRow"))
            rows.append(widget);
    }
    return rows;
}

QLabel *RouteEventDetail::rowText(QWidget *row)
{
    return row ? row->findChild<QLabel *>(u"replyText"_s) : nullptr;
}

// Gives null for a null row and also for a reply that is not the listener's own, as such a row has
// no delete button.
QPushButton *RouteEventDetail::rowDelete(QWidget *row)
{
    return row ? row->findChild<QPushButton *>(u"replyDelete"_s) : nullptr;
}

// Throws away all rows and makes them anew from the loader's whole list, so pointers from
// replyRows() are invalid afterwards.
void RouteEventDetail::rebuildRows()
{
    // takeAt hands over the item but not its widget, so both are deleted. The stretch has no
    // widget, and deleting null does nothing.
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    bool first = true;
    for (const ModelVavEventReply &reply : loader().rows()) {
        if (!first)
            m_rowsLayout->addWidget(listDivider(u"replyDivider"_s));
        first = false;
        m_rowsLayout->addWidget(new EventReplyRow(
            reply, m_controller->isOwn(reply), m_controller->isBlocked(reply),
            [this, reply] { toolkit::fireAndForget(onTapReply(reply), QString::fromLatin1(kTag)); },
            [this, reply] { toolkit::fireAndForget(onDelete(reply), QString::fromLatin1(kTag)); }));
    }
    // The stretch takes up the spare height, so a few replies stay at the top of the box and are
    // not spread over it.
    m_rowsLayout->addStretch(1);
}

// Changes the rows in place without a rebuild, so the widgets survive and pointers to them stay
// valid.
void RouteEventDetail::followBlockedUsers()
{
    for (QWidget *row : replyRows()) {
        // The cast is unchecked: it holds because replyRows() returns only widgets named
        // "eventReplyRow", a name that must stay reserved for this class.
        auto *shown = static_cast<EventReplyRow *>(row);
        shown->setBlocked(m_controller->isBlocked(shown->reply()));
    }
}

void RouteEventDetail::openLink()
{
    // Links from the server open only as web pages.
    const QUrl url(m_event.linkURL);
    // An empty link ends here silently, while a refused one is logged with the event's ID but
    // without the address.
    if (!platform::urlLauncher().canLaunch(url)) {
        if (!m_event.linkURL.isEmpty())
            Logger::warning(kTag, u"event %1: link is not a web address; not opened"_s.arg(m_event.eventID));
        return;
    }
    toolkit::fireAndForget(outside::openPage(m_context.get<DialogPresenter>(), this, url), QString::fromLatin1(kTag));
}

QCoro::Task<void> RouteEventDetail::onSend()
{
    // One operation at a time: a click while the controller is busy ends here, before the input is
    // touched.
    if (isBusy())
        co_return;
    // The page can be closed while the reply is being sent, and the coroutine then resumes without
    // it. The pointer turns null in that case, so it is checked before m_input is used.
    QPointer<RouteEventDetail> self(this);
    // Copied before the wait, because the listener can go on typing; the same copy later tells
    // which part of the input was sent.
    const QString text = m_input->toPlainText();
    // Blank text keeps the focus in the field, but it is still passed to the controller.
    if (!text.trimmed().isEmpty())
        m_input->clearFocus();
    auto sending = m_controller->send(this, text);
    const bool written = co_await std::move(sending);
    // What was typed while the reply went stays.
    if (written && self)
        toolkit::sent_text::take(m_input, text);
}

// Not a coroutine itself: it passes on the controller's task, and the reply is moved into the
// call.
QCoro::Task<void> RouteEventDetail::onDelete(ModelVavEventReply reply)
{
    return m_controller->remove(this, std::move(reply));
}

QCoro::Task<void> RouteEventDetail::onTapReply(ModelVavEventReply reply)
{
    return m_controller->tapReply(this, std::move(reply));
}

bool RouteEventDetail::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, since only a mouse event may be read as
    // QMouseEvent.
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !m_event.linkURL.isEmpty())
        openLink();
    // The result of the base class is returned even after the link was opened, so the picture
    // still gets its release event.
    return QWidget::eventFilter(watched, event);
}
