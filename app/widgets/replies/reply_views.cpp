#include "app/widgets/replies/reply_views.h"

#include "app/managers/manager_my_data.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/board_date.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/replies/tile_reply_controller.h"
#include "toolkit/fire_and_forget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "ReplyViews";
constexpr int kPreviewRows = 3;
constexpr int kOpenAllFrom = 4;
constexpr int kReplyScrollStep = 60;
const QColor kReplySendBlue(0x42, 0xA5, 0xF5); // blue 400
const QString kReplyGreyText = QStringLiteral("color: #9E9E9E; font-size: 12px;");

QString defaultDateText(const ModelReply &reply)
{
    return BoardDate::date(reply.modDate) + QLatin1Char(' ') + BoardDate::time(reply.modDate);
}

QLabel *greyLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(kReplyGreyText);
    return label;
}

} // namespace

// ---- one row ---------------------------------------------------------------------------

ReplyRow::ReplyRow(const ModelReply &reply, bool own, const ReplyRowOptions &options, QWidget *parent)
    : QWidget(parent)
    , m_reply(reply)
    , m_blocked(options.isBlocked && options.isBlocked(reply))
{
    setObjectName(QStringLiteral("replyRow"));
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(greyLabel(reply.dispName, this));
    auto *divider = new QWidget(this);
    divider->setFixedSize(1, 10);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: #BDBDBD;"));
    top->addWidget(divider);
    top->addWidget(greyLabel(options.dateText ? options.dateText(reply) : defaultDateText(reply), this));
    top->addStretch(1);
    if (own) {
        m_delete = new QPushButton(options.deleteText, this);
        m_delete->setFlat(true);
        m_delete->setCursor(Qt::PointingHandCursor);
        m_delete->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #9E9E9E; font-size: 12px; }"));
        connect(m_delete, &QPushButton::clicked, this, &ReplyRow::deleteTapped);
        top->addWidget(m_delete);
    }
    layout->addLayout(top);
    m_content = new QLabel(m_blocked ? options.blockedText : reply.content, this);
    // Content is shown as written, never as markup.
    m_content->setTextFormat(Qt::PlainText);
    m_content->setWordWrap(true);
    m_content->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;").arg(m_blocked ? QStringLiteral("#9E9E9E") : QStringLiteral("#212121")));
    layout->addWidget(m_content);
}

void ReplyRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    QWidget::mouseReleaseEvent(event);
}

// ---- input row -------------------------------------------------------------------------

TextFieldArea::TextFieldArea(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("textFieldArea"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#textFieldArea { background: white; border-top: 1px solid #E0E0E0; "
                                 "border-bottom: 1px solid #E0E0E0; }"));
    setMaximumHeight(45);
    setMinimumHeight(45);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 1, 0, 1);
    row->setSpacing(4);
    m_field = new QPlainTextEdit(this);
    m_field->setObjectName(QStringLiteral("textFieldAreaInput"));
    m_field->setFrameShape(QFrame::NoFrame);
    m_field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; font-size: 14px; }"));
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    m_send = new QPushButton(this);
    m_send->setObjectName(QStringLiteral("textFieldAreaSend"));
    m_send->setFixedSize(43, 43);
    m_send->setIconSize(QSize(25, 25));
    m_send->setIcon(QIcon(QPixmap::fromImage(assetImage(QStringLiteral("assets/images/icon_chat_send.png")))));
    m_send->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; }").arg(kReplySendBlue.name()));
    row->addWidget(m_send);
    connect(m_send, &QPushButton::clicked, this, [this] {
        if (m_allowed)
            Q_EMIT sendRequested(m_field->toPlainText());
    });
    // Over the row while input is not allowed: a disabled field gets no clicks, this does.
    m_layer = new QWidget(this);
    m_layer->setObjectName(QStringLiteral("inertLayer"));
    m_layer->installEventFilter(this);
    m_layer->hide();
    setEmptyList(true);
}

void TextFieldArea::setEmptyList(bool empty)
{
    m_field->setPlaceholderText(empty ? QStringLiteral("첫 댓글을 남겨보세요.") : QStringLiteral("댓글을 입력하세요"));
}

void TextFieldArea::setInputAllowed(bool allowed)
{
    m_allowed = allowed;
    m_field->setEnabled(allowed);
    m_send->setEnabled(allowed);
    m_layer->setVisible(!allowed);
    if (!allowed)
        m_layer->raise();
}

void TextFieldArea::reset()
{
    m_field->clear();
    m_field->clearFocus();
}

void TextFieldArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layer->setGeometry(rect());
}

bool TextFieldArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::FocusIn)
        Q_EMIT focusGained();
    if (watched == m_layer && event->type() == QEvent::MouseButtonRelease)
        Q_EMIT inertTapped();
    return QWidget::eventFilter(watched, event);
}

// ---- list ------------------------------------------------------------------------------

QWidget *replyHeader(int count, bool openAll, QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("replyHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 6);
    row->setSpacing(4);
    auto *icon = new QLabel(header);
    const QImage picture = assetImage(QStringLiteral("assets/images/ic_programhome/ic_reply.png"));
    if (!picture.isNull())
        icon->setPixmap(QPixmap::fromImage(tintedImage(picture, QColor(0x9E, 0x9E, 0x9E)))
                .scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon->setFixedSize(18, 18);
    row->addWidget(icon);
    row->addWidget(greyLabel(QStringLiteral("댓글"), header));
    auto *number = new QLabel(QStringLiteral("%1개").arg(count), header);
    number->setObjectName(QStringLiteral("replyCount"));
    number->setStyleSheet(QStringLiteral("color: #E53935; font-size: 12px;"));
    row->addWidget(number);
    if (openAll) {
        auto *all = greyLabel(QStringLiteral(" 모두 보기"), header);
        all->setObjectName(QStringLiteral("openAll"));
        row->addWidget(all);
    }
    row->addStretch(1);
    return header;
}

TileReplyNormalView::TileReplyNormalView(TileReplyController &controller, Variant variant,
    const ReplyRowOptions &options, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("replyList"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(variant == Variant::board ? QStringLiteral("#replyList { background: white; }")
                                            : QStringLiteral("#replyList { background: #F5F5F5; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QList<ModelReply> &replies = controller.replyList();
    if (variant != Variant::podcast) {
        m_header = replyHeader(int(replies.size()), variant == Variant::preview, this);
        if (variant == Variant::preview) {
            m_header->setCursor(Qt::PointingHandCursor);
            m_header->installEventFilter(this);
        }
        layout->addWidget(m_header);
    }
    const qsizetype shown = variant == Variant::preview ? std::min<qsizetype>(kPreviewRows, replies.size()) : replies.size();
    for (qsizetype i = 0; i < shown; ++i) {
        auto *row = new ReplyRow(replies.at(i), controller.isOwn(replies.at(i)), options, this);
        const int replyID = replies.at(i).replyID;
        connect(row, &ReplyRow::deleteTapped, this, [this, row, replyID] {
            toolkit::fireAndForget(m_controller.onRemoveReply(QPointer<QWidget>(row), replyID), QString::fromLatin1(kTag));
        });
        connect(row, &ReplyRow::tapped, this, [this, row] {
            toolkit::fireAndForget(m_controller.onTapReply(QPointer<QWidget>(row), row->reply()), QString::fromLatin1(kTag));
        });
        layout->addWidget(row);
    }
    layout->addStretch(1);
}

QList<ReplyRow *> TileReplyNormalView::rows() const
{
    return findChildren<ReplyRow *>(Qt::FindDirectChildrenOnly);
}

bool TileReplyNormalView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
        // The controller's notification rebuilds the view: leave this handler first.
        QMetaObject::invokeMethod(&m_controller, &TileReplyController::onOpenAllReply, Qt::QueuedConnection);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the two views ---------------------------------------------------------------------

ReplyViewBase::ReplyViewBase(const toolkit::AppContext &context, ReplyService::Kind kind, ReplyTarget target,
    std::optional<int> reqSize, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::make_unique<TileReplyController>(context, kind, std::move(target), reqSize))
{
    m_options.isBlocked = [controller = m_controller.get()](const ModelReply &reply) {
        return controller->isBlocked(reply);
    };
    m_host = new QWidget;
    m_listHost = new QVBoxLayout(m_host);
    m_listHost->setContentsMargins(0, 0, 0, 0);
    m_content = new AsyncContent(nullptr, this);
    m_content->bind(&m_controller->loader());
    m_input = new TextFieldArea(this);
    connect(m_input, &TextFieldArea::sendRequested, this, [this](const QString &text) {
        toolkit::fireAndForget(m_controller->sendBtnCallback(QPointer<QWidget>(this), text), QString::fromLatin1(kTag));
    });
    connect(m_input, &TextFieldArea::focusGained, this, [this] {
        if (!m_controller->onCatchTextFieldFocus(QPointer<QWidget>(this)))
            m_input->field()->clearFocus();
    });
    connect(m_input, &TextFieldArea::inertTapped, this, [this] {
        toolkit::fireAndForget(m_controller->checkLogin(QPointer<QWidget>(this)), QString::fromLatin1(kTag));
    });
    connect(m_controller.get(), &TileReplyController::inputReset, m_input, &TextFieldArea::reset);
    connect(m_controller.get(), &TileReplyController::changed, this, &ReplyViewBase::rebuild);
    connect(&m_controller->myData(), &MyDataManager::changed, this, &ReplyViewBase::rebuild);
}

ReplyViewBase::~ReplyViewBase()
{
    // The rows hold the controller: they go first, and nothing rebuilds meanwhile.
    disconnect(m_controller.get(), nullptr, this, nullptr);
    disconnect(&m_controller->myData(), nullptr, this, nullptr);
    delete m_content;
    delete m_input;
}

void ReplyViewBase::setRowOptions(ReplyRowOptions options)
{
    if (!options.isBlocked)
        options.isBlocked = m_options.isBlocked;
    m_options = std::move(options);
    rebuild();
}

void ReplyViewBase::rebuild()
{
    const bool empty = m_controller->isReplyEmpty();
    m_input->setEmptyList(empty);
    m_input->setInputAllowed(m_controller->isSignedIn());
    auto *list = new TileReplyNormalView(*m_controller, variant(), m_options);
    // The old rows go after the event that may have come from one of them.
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    m_listHost->addWidget(list);
    m_list = list;
    // A board's empty list shows only the input.
    if (variant() != TileReplyNormalView::Variant::podcast)
        m_content->setVisible(m_controller->loader().state() != LoadState::empty);
}

TileReply::TileReply(const toolkit::AppContext &context, ReplyService::Kind kind, ReplyTarget target, QWidget *parent)
    : ReplyViewBase(context, kind, std::move(target), std::nullopt, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_content->setContent(m_host);
    m_content->setEmptyText(QString());
    layout->addWidget(m_content);
    layout->addWidget(m_input);
    rebuild();
}

TileReplyNormalView::Variant TileReply::variant() const
{
    const bool shorten = m_controller->replyList().size() >= kOpenAllFrom && !m_controller->isOpenAll();
    return shorten ? TileReplyNormalView::Variant::preview : TileReplyNormalView::Variant::board;
}

TilePodcastReply::TilePodcastReply(const toolkit::AppContext &context, ReplyService::Kind kind, ReplyTarget target,
    QWidget *parent)
    : ReplyViewBase(context, kind, std::move(target), TileReplyController::kPodcastPage, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scroll = new FastScrollArea(kReplyScrollStep);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(m_host);
    m_content->setContent(m_scroll);
    m_content->setEmptyText(QStringLiteral("첫 댓글을 남겨보세요."));
    m_content->setStyleSheet(QStringLiteral("background: #F5F5F5;"));
    layout->addWidget(m_content, 1);
    layout->addWidget(m_input);
    // The kit's loader ignores the end while a load runs.
    connect(m_scroll, &FastScrollArea::reachedEnd, m_controller.get(), &TileReplyController::update);
    connect(m_controller.get(), &TileReplyController::scrollToTop, this,
        [this] { m_scroll->verticalScrollBar()->setValue(0); });
    rebuild();
}

