/*
 * Puts the chat board together as a column of notice bar, chat lines, input row and a spacer, with
 * an arrow and an emoji preview floating over the lines. The parts read the shared controller in
 * their refresh() methods and hand clicks back to it, mostly as coroutines that nobody waits for.
 * Change signals from the chat, the controller, the blocked info and the emoji messenger lead to
 * those refreshes. Two things from outside bend the layout: the emoji picker sets the spacer's
 * height, and the live icons' rectangle narrows what lies beside them. The floating parts are in
 * no layout, so such changes end in placeOverlays().
 */
#include "app/widgets/panels/panel_board.h"

#include "app/controllers/control_emoji_container_messenger.h"
#include "app/controllers/controller_control_slide_chat.h"
#include "app/controllers/panel_board_controller.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_chat_info.h"
#include "app/managers/manager_my_blocked_info.h"
#include "app/managers/sign_in_service.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/plain_text_area.h"
#include "app/widgets/panels/panel_board_list.h"
#include "app/widgets/panels/panel_board_p.h"
#include "app/widgets/tiles/emoji_table.h"
#include "app/widgets/tiles/picture_button.h"
#include "toolkit/fire_and_forget.h"

#include <QAbstractTextDocumentLayout>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kTag = "PanelBoardState";
const QColor kNoticeGrey = RoziziTheme::color(ThemeColor::surfaceMuted);
const QColor kDarkGrey = RoziziTheme::color(ThemeColor::textMuted);
const QColor kSendBlue = RoziziTheme::color(ThemeColor::accentSend);
// Height that bottomInsetFor() takes off, because the bar below the board already accounts for
// that much of the covered strip.
constexpr int kBottomBarHeight = 56;

// The button is a square of the picture plus the inset on both sides: 25 and 8 give 41. The
// arrow's 20 and 8 give 36, which is why its style sheet uses a radius of 18 for a circle.
QPushButton *iconButton(const QString &objectName, int pictureWidth, int inset, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(pictureWidth, pictureWidth));
    button->setFixedSize(pictureWidth + 2 * inset, pictureWidth + 2 * inset);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

// A QIcon does not tell which file it came from, so the path is kept beside it as a property.
void setPicture(QPushButton *button, const QString &path)
{
    button->setIcon(assetIcon(path));
    button->setProperty("picture", path);
}

} // namespace

// ---- notice bar ------------------------------------------------------------------------

BoardNoticeBar::BoardNoticeBar(PanelBoardController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_title(new QLabel(QStringLiteral("공지"), this))
    , m_text(new QLabel(this))
    , m_appeal(new QPushButton(QStringLiteral("이의신청"), this))
{
    setObjectName(QStringLiteral("boardNotice"));
    auto *row = new QHBoxLayout(this);
    // Of each 18 above and below, 10 lie outside the box that paintEvent() draws and 8 are padding
    // inside it.
    row->setContentsMargins(kSideMargin, 10 + 8, kSideMargin, 10 + 8);
    row->setSpacing(8);
    m_title->setStyleSheet(RoziziTheme::sheet(u"QLabel { @bodyBold; color: black; }"));
    m_text->setObjectName(QStringLiteral("boardNoticeText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setStyleSheet(RoziziTheme::sheet(u"QLabel { @body; color: @textMuted; }"));
    // The label takes whatever width the row leaves it. If its text had a say in the width,
    // eliding would change the layout that it depends on.
    m_text->setMinimumWidth(1);
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_text->installEventFilter(this);
    m_appeal->setObjectName(QStringLiteral("appealButton"));
    m_appeal->setCursor(Qt::PointingHandCursor);
    m_appeal->setStyleSheet(RoziziTheme::sheet(
        u"QPushButton { color: white; background: @text; border: none; border-radius: 15px; padding: 5px; @caption; }"));
    row->addWidget(m_title);
    row->addWidget(m_text, 3);
    // The button sits in a slot of its own so that hiding the slot gives its quarter of the
    // stretch back to the text; the stretch inside pushes the button to the right.
    auto *appealSlot = new QWidget(this);
    auto *appealLayout = new QHBoxLayout(appealSlot);
    appealLayout->setContentsMargins(0, 0, 0, 0);
    appealLayout->addStretch(1);
    appealLayout->addWidget(m_appeal);
    appealSlot->setObjectName(QStringLiteral("appealSlot"));
    row->addWidget(appealSlot, 1);
    connect(m_appeal, &QPushButton::clicked, this, [this] {
        // The coroutine may outlast the bar, so it gets a QPointer instead of a bare pointer.
        toolkit::fireAndForget(m_controller.onClickAppealButton(QPointer<QWidget>(this)), QString::fromLatin1(kTag));
    });
    refresh();
}

// Chooses between the blocked message and the notice, and shows the appeal slot only with the
// former. The ID in the message is empty when nobody is signed in.
void BoardNoticeBar::refresh()
{
    const bool blocked = m_controller.blockedInfo().isBlocked();
    if (blocked) {
        const QString id = m_controller.signIn().isSignin() ? AuthManager::userID() : QString();
        m_fullText = id + QStringLiteral("님은 현재 글쓰기가 차단된 상태입니다.");
    } else {
        m_fullText = m_controller.noticeChat();
    }
    // The parent is the slot from the constructor; hiding just the button would leave its space
    // empty.
    m_appeal->parentWidget()->setVisible(blocked);
    // The tooltip carries the whole text, since the label may show only its beginning.
    m_text->setToolTip(m_fullText);
    elide();
}

// Widens the right margin to room but keeps at least the normal side margin, so 0 restores the
// usual look. The margins are set only when they differ, which spares a needless layout pass.
void BoardNoticeBar::setRightRoom(int room)
{
    const QMargins margins = layout()->contentsMargins();
    const int right = std::max(kSideMargin, room);
    if (margins.right() != right)
        layout()->setContentsMargins(margins.left(), margins.top(), right, margins.bottom());
}

// Cuts from m_fullText rather than from the label's present text, so the words come back when the
// label grows wider.
void BoardNoticeBar::elide()
{
    m_text->setText(m_text->fontMetrics().elidedText(m_fullText, Qt::ElideRight, std::max(m_text->width(), 1)));
}

bool BoardNoticeBar::eventFilter(QObject *watched, QEvent *event)
{
    // The label's width changes also when the bar keeps its own (the appeal button comes or
    // goes beside it).
    if (watched == m_text && event->type() == QEvent::Resize)
        elide();
    // The event is only observed, and the label still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void BoardNoticeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The box stays 10 inside the widget on each side, matching the outer part of the row's
    // vertical margins.
    box.addRoundedRect(QRectF(rect()).adjusted(10, 10, -10, -10), 10, 10);
    painter.fillPath(box, kNoticeGrey);
}

// ---- emoji preview ---------------------------------------------------------------------

BoardEmojiPreview::BoardEmojiPreview(PanelBoardController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_picture(new QLabel(this))
    , m_close(pictureButton(QStringLiteral("assets/images/ic_dialog/ic_close.png"), 15, 4, this))
{
    setObjectName(QStringLiteral("emojiPreview"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_close->setObjectName(QStringLiteral("emojiPreviewClose"));
    connect(m_close, &QPushButton::clicked, this, [this] { m_controller.onEmojiPreviewClose(); });
    // The height has to be set before refresh(), because the picture is scaled to it.
    resize(width(), kHeight);
    refresh();
}

// Follows the messenger's selection. Visibility is updated on each call, but the picture is
// reloaded only when its path changes, so a running animation is not restarted by unrelated
// changes.
void BoardEmojiPreview::refresh()
{
    const ControlEmojiContainerMessenger &emoji = m_controller.emojiMessenger();
    const QString path = emoji.isSelected() ? emoji_table::displayPath(emoji.emoClass(), emoji.emoCode()) : QString();
    setVisible(emoji.isSelected());
    if (path == m_path)
        return;
    m_path = path;
    // The old movie is detached from the label first and deleted later, when control is back in
    // the event loop.
    if (QMovie *old = m_picture->movie()) {
        m_picture->setMovie(nullptr);
        old->deleteLater();
    }
    m_picture->clear();
    const int side = pictureSide();
    if (path.endsWith(QLatin1String(".gif"))) {
        auto *movie = new QMovie(QStringLiteral(":/") + path, {}, m_picture);
        movie->setScaledSize(QSize(side, side));
        m_picture->setMovie(movie);
        // The widget may have been shown before this movie existed, and then showEvent() found
        // nothing to start. If it is still hidden, showEvent() starts the movie later.
        if (isVisible())
            movie->start();
    } else if (!path.isEmpty()) {
        QPixmap picture = QPixmap::fromImage(assetImage(path, devicePixelRatioF()));
        if (!picture.isNull()) {
            // Scaled in device pixels and then marked with the ratio, so it stays sharp: a side of
            // 100 at ratio 2 gives a 200 pixel picture that is drawn 100 wide.
            picture = picture.scaled(QSize(side, side) * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            picture.setDevicePixelRatio(devicePixelRatioF());
        }
        m_picture->setPixmap(picture);
    }
}

// Together with hideEvent() this lets the animation run only while the preview is on show.
void BoardEmojiPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QMovie *movie = m_picture->movie())
        movie->start();
}

void BoardEmojiPreview::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (QMovie *movie = m_picture->movie())
        movie->stop();
}

// Leaves 10 above and below the centred picture. The lower bound of 1 keeps the size valid when
// the preview is squeezed to 20 or less.
int BoardEmojiPreview::pictureSide() const
{
    return std::max(1, height() - 20);
}

void BoardEmojiPreview::resizeEvent(QResizeEvent *event)
{
    m_picture->setGeometry(rect());
    m_close->move(width() - 10 - m_close->width(), 10);
    // The picture fills the height the board gives the preview.
    if (event->oldSize().height() != height() && !m_path.isEmpty()) {
        // Forgetting the path makes refresh() see a change and load the picture at the new size;
        // with the same path it would return early. A change of width alone does not get here.
        m_path.clear();
        refresh();
    }
}

void BoardEmojiPreview::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), RoziziTheme::color(ThemeColor::previewBackdrop));
}

// ---- input row -------------------------------------------------------------------------

BoardInputRow::BoardInputRow(PanelBoardController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_mode(new QPushButton(this))
    , m_modeText(new QLabel(m_mode))
    , m_field(new PlainTextArea(kMaxTextLength, this))
    , m_emoji(iconButton(QStringLiteral("emojiButton"), 25, 8, this))
    , m_send(iconButton(QStringLiteral("sendButton"), 30, 10, this))
{
    setObjectName(QStringLiteral("boardInput"));
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    // The top margin of 1 leaves room for the line that paintEvent() draws.
    row->setContentsMargins(0, 1, 0, 0);
    row->setSpacing(0);

    m_mode->setObjectName(QStringLiteral("modeButton"));
    m_mode->setCursor(Qt::PointingHandCursor);
    m_mode->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; border-right: 2px solid @line; background: transparent; }"));
    auto *modeLayout = new QHBoxLayout(m_mode);
    modeLayout->setContentsMargins(8, 0, 8, 0);
    modeLayout->setSpacing(5);
    m_modeText->setStyleSheet(RoziziTheme::sheet(u"QLabel { @title; color: black; }"));
    // The labels lie on top of the button, so they let the mouse through to it.
    m_modeText->setAttribute(Qt::WA_TransparentForMouseEvents);
    modeLayout->addWidget(m_modeText);
    auto *arrow = new QLabel(m_mode);
    arrow->setPixmap(QPixmap::fromImage(assetImage(QStringLiteral("assets/images/arrow_upward.png"), devicePixelRatioF())));
    arrow->setFixedWidth(12);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    modeLayout->addWidget(arrow);
    // Adds up the margins, the caption, 20 spare, the spacing and the arrow: a caption 30 wide
    // gives 8 + 30 + 20 + 5 + 12 + 8 = 83. Being fixed, the width does not shift the field when
    // the caption changes.
    m_mode->setFixedWidth(8 + QFontMetrics(m_modeText->font()).horizontalAdvance(QStringLiteral("일반")) + 20 + 5 + 12 + 8);
    m_mode->setMinimumHeight(40);
    row->addWidget(m_mode);

    m_field->setObjectName(QStringLiteral("chatField"));
    // The field edits the controller's own document, so typed text needs no copying across. This
    // must precede the margin set below, which belongs to the document and not to the field.
    m_field->setDocument(controller.textController());
    m_field->setPlaceholderText(QStringLiteral("채팅을 입력하세요"));
    m_field->setFrameShape(QFrame::NoFrame);
    m_field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_field->setStyleSheet(RoziziTheme::sheet(u"QPlainTextEdit { background: white; @body; }"));
    // The text sits 5 in from the top, the bottom and the left.
    m_field->document()->setDocumentMargin(5);
    controller.attachTextField(m_field);
    row->addWidget(m_field, 2);
    row->addWidget(m_emoji, 0, Qt::AlignVCenter);

    auto *sendBox = new QWidget(this);
    sendBox->setObjectName(QStringLiteral("sendBox"));
    sendBox->setAttribute(Qt::WA_StyledBackground);
    sendBox->setStyleSheet(QStringLiteral("#sendBox { background: %1; }").arg(kSendBlue.name()));
    auto *sendLayout = new QVBoxLayout(sendBox);
    sendLayout->setContentsMargins(0, 0, 0, 0);
    sendLayout->addWidget(m_send, 0, Qt::AlignCenter);
    row->addWidget(sendBox);
    setPicture(m_send, QStringLiteral("assets/images/icon_chat_send.png"));

    connect(m_mode, &QPushButton::clicked, this, [this] {
        toolkit::fireAndForget(m_controller.onClickMode(QPointer<QWidget>(this)), QString::fromLatin1(kTag));
    });
    connect(m_emoji, &QPushButton::clicked, this, [this] {
        toolkit::fireAndForget(m_controller.onOpenEmojiBtn(QPointer<QWidget>(this)), QString::fromLatin1(kTag));
    });
    connect(m_send, &QPushButton::clicked, this, [this] {
        toolkit::fireAndForget(m_controller.sendText(QPointer<QWidget>(this)), QString::fromLatin1(kTag));
    });
    // Listening to the document means that text changed by the controller resizes the field just
    // as typing does.
    connect(controller.textController(), &QTextDocument::contentsChanged, this, &BoardInputRow::fitField);
    fitField();
    refresh();
}

// Brings the caption, the emoji icon and the input's usability in line with the controller.
// Writing needs a signed-in user who is not blocked.
void BoardInputRow::refresh()
{
    m_modeText->setText(m_controller.whisper() == 1 ? QStringLiteral("비밀") : QStringLiteral("일반"));
    setPicture(m_emoji, m_controller.emojiMessenger().isOpen() ? QStringLiteral("assets/images/ic_chat/ic_board_emo_on.png")
                                                               : QStringLiteral("assets/images/ic_chat/ic_board_emo_off.png"));
    m_enabled = m_controller.signIn().isSignin() && !m_controller.blockedInfo().isBlocked();
    // When writing is not allowed, the controls let mouse presses fall through to this row, whose
    // mousePressEvent() then runs the permission check. Disabling them instead would swallow the
    // presses.
    for (QWidget *control : {static_cast<QWidget *>(m_mode), static_cast<QWidget *>(m_field), static_cast<QWidget *>(m_emoji),
                             static_cast<QWidget *>(m_send)})
        control->setAttribute(Qt::WA_TransparentForMouseEvents, !m_enabled);
    // Mouse transparency does not stop the keyboard, so the field is made read-only and can no
    // longer take focus.
    m_field->setReadOnly(!m_enabled);
    m_field->setFocusPolicy(m_enabled ? Qt::StrongFocus : Qt::NoFocus);
    // A changed focus policy does not take away focus the field already has.
    if (!m_enabled)
        m_controller.dropTextFieldFocus();
}

// Grows the field with its text, from one line up to kMaxVisibleLines; beyond that the text
// scrolls inside it.
void BoardInputRow::fitField()
{
    // documentSize of a plain-text layout counts the wrapped lines.
    const int lines = std::clamp(int(std::ceil(m_field->document()->documentLayout()->documentSize().height())), 1,
                                 kMaxVisibleLines);
    const int lineHeight = m_field->fontMetrics().lineSpacing();
    // The 10 covers the document margin of 5 at top and bottom, and 4 is spare. Three visible
    // lines of 20 without a frame make 60 + 10 + 0 + 4 = 74.
    m_field->setFixedHeight(lines * lineHeight + 10 + 2 * int(m_field->frameWidth()) + 4);
}

// Gets the presses that no control takes: all of them while writing is not allowed, otherwise only
// those on bare parts of the row.
void BoardInputRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        toolkit::fireAndForget(m_controller.checkUserWritePermission(QPointer<QWidget>(this)), QString::fromLatin1(kTag));
}

void BoardInputRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QPen line(RoziziTheme::color(ThemeColor::lineStrong));
    line.setWidthF(0.5);
    painter.setPen(line);
    // Centred on 0.25, a pen of 0.5 covers exactly the top half pixel.
    painter.drawLine(QPointF(0, 0.25), QPointF(width(), 0.25));
}

// ---- board -----------------------------------------------------------------------------

PanelBoardState::PanelBoardState(const toolkit::AppContext &context, bool isInSlideChat, QWidget *parent)
    : RouteStateBase(parent)
    , m_context(context)
    , m_isInSlideChat(isInSlideChat)
    , m_controller(new PanelBoardController(context, this))
    , m_slideChat(context.find<ControlSlideChatController>())
{
    setObjectName(QStringLiteral("PanelBoardState"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_notice = new BoardNoticeBar(*m_controller, this);
    column->addWidget(m_notice);
    m_listArea = new QWidget(this);
    // The user number is read at each call, so a sign-in after the board was built is taken into
    // account when a line is next tested.
    m_list = new ChatLineList([](const ChatInfo &line) { return line.userNo == AuthManager::userNo(); }, m_listArea);
    // The list, the arrow and the preview share m_listArea without a layout; placeOverlays() gives
    // them their places and stacking.
    m_arrow = iconButton(QStringLiteral("arrowButton"), 20, 8, m_listArea);
    m_arrow->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: 1px solid @line; border-radius: 18px; background: white; }"));
    setPicture(m_arrow, QStringLiteral("assets/images/arrow_upward.png"));
    m_arrow->hide();
    m_emojiPreview = new BoardEmojiPreview(*m_controller, m_listArea);
    column->addWidget(m_listArea, 1);
    // The list area also changes height when the input row or the spacer grows while the board
    // keeps its size, so its own resize events are watched.
    m_listArea->installEventFilter(this);
    m_input = new BoardInputRow(*m_controller, this);
    column->addWidget(m_input);
    // An empty strip that lifts the input row above the emoji picker; its height comes from
    // bottomInset().
    m_bottomSpace = new QWidget(this);
    m_bottomSpace->setFixedHeight(0);
    column->addWidget(m_bottomSpace);

    ChatInfoManager &chat = m_controller->chat();
    connect(&chat, &toolkit::ChangeNotifier::changed, this, &PanelBoardState::followChat);
    connect(m_controller, &toolkit::ChangeNotifier::changed, this, &PanelBoardState::followController);
    connect(m_controller, &PanelBoardController::scrollToNewest, this, &PanelBoardState::scrollToNewest);
    connect(&m_controller->blockedInfo(), &toolkit::ChangeNotifier::changed, this, &PanelBoardState::followController);
    // The preview and the input row are refreshed first, then the spacer, and the overlays are
    // placed last on top of the result.
    connect(&m_controller->emojiMessenger(), &toolkit::ChangeNotifier::changed, this, [this] {
        m_emojiPreview->refresh();
        m_input->refresh();
        refreshBottomInset();
        placeOverlays();
    });
    QScrollBar *bar = m_list->verticalScrollBar();
    // The limits go along with the value, so the controller can judge the position without knowing
    // the list widget.
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { m_controller->onScrollPositionChanged(value, bar->minimum(), bar->maximum()); });
    connect(m_arrow, &QPushButton::clicked, this, [this] { scrollToNewest(kScrollToNewestMs); });
    connect(m_list, &ChatLineList::lineClicked, this, [this](const ChatInfo &line) {
        toolkit::fireAndForget(m_controller->onClickChat(QPointer<QWidget>(this), line), QString::fromLatin1(kTag));
    });
    connect(m_list, &ChatLineList::emptyAreaClicked, this, [this] { m_controller->doLostFocus(); });

    // Opening: the blocked flag for the programme on air, and the lines re-marked.
    toolkit::fireAndForget(m_controller->blockedInfo().update(m_controller->currentChannel(), m_controller->onairProgramId()),
                           QString::fromLatin1(kTag));
    chat.notifyListeners();
    followChat();
    refreshBottomInset();
    Logger::build(kTag, BuildLoggingLevel::Panel);
}

PanelBoardState::~PanelBoardState() = default;

ScreenCode PanelBoardState::screenCode() const
{
    return ScreenCode(QString(), QStringLiteral("PanelBoardState"));
}

void PanelBoardState::didPop()
{
    RouteStateBase::didPop();
    QPointer<PanelBoardState> self(this);
    // Closes the picker in the next turn of the event loop instead of in the middle of the pop.
    // The timer is bound to this object, so nothing runs if the board is destroyed before then.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_controller->emojiMessenger().closeEmojiContainer();
    });
}

// Passes the whole list on and leaves it to the model to work out the smallest change. The arrow
// shows only while the chat is scrolled away from the newest line.
void PanelBoardState::followChat()
{
    m_list->lineModel().set(m_controller->chat().boardList());
    m_arrow->setVisible(!m_controller->chat().isScrollTop());
    placeOverlays();
}

// Also serves changes of the blocked info, so the notice bar and the input row switch together.
// The lines themselves are left alone.
void PanelBoardState::followController()
{
    m_arrow->setVisible(!m_controller->chat().isScrollTop());
    m_notice->refresh();
    m_input->refresh();
    placeOverlays();
}

// Computes how far the input row must rise for a covered height. With 300 covered the result is
// 300 - 56 = 244, and in the slide chat with a padding of 40 it is 204. With nothing covered, -56
// is raised to 0. The result cannot exceed the covered height, and the inner max keeps the clamp's
// bounds in order for a negative one.
int PanelBoardState::bottomInsetFor(double coveredHeight, bool isInSlideChat, double innerChatPaddingSize)
{
    double inset = coveredHeight - kBottomBarHeight;
    if (isInSlideChat)
        inset -= innerChatPaddingSize;
    return int(std::lround(std::clamp(inset, 0.0, std::max(coveredHeight, 0.0))));
}

int PanelBoardState::bottomInset() const
{
    // On a desktop nothing but the picker covers the window's bottom.
    const double covered = m_controller->emojiMessenger().isOpen() ? AppManager::keyboardHeight() : 0.0;
    // The slide chat's controller may be absent, and its padding then counts as 0.
    const int inset = bottomInsetFor(covered, m_isInSlideChat, m_slideChat ? m_slideChat->innerChatPaddingSize() : 0.0);
    // The figures above count on the main screen's bars below the board; where the board
    // reaches further down, the picker over the window's bottom must not hide the input row.
    const QWidget *top = window();
    // Measured from the board's outer height, which the spacer inside it does not alter.
    const int belowBoard = top ? top->height() - mapTo(top, QPoint(0, height())).y() : 0;
    // The larger need wins. With 300 covered and 20 of the window below the board, 280 beats the
    // 244 from above; with 100 below it, 200 loses and 244 stays.
    return std::max(inset, int(std::lround(std::clamp(covered - belowBoard, 0.0, covered))));
}

void PanelBoardState::refreshBottomInset()
{
    m_bottomSpace->setFixedHeight(bottomInset());
}

bool PanelBoardState::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listArea && event->type() == QEvent::Resize)
        placeOverlays();
    return RouteStateBase::eventFilter(watched, event);
}

void PanelBoardState::resizeEvent(QResizeEvent *event)
{
    RouteStateBase::resizeEvent(event);
    // The room beside the icons depends on where the parts end, so it is worked out anew; that
    // call places the overlays too.
    keepClearOfLiveIcons();
}

// Sets the list, the arrow and the preview by hand from the list area's present size. It can be
// called at any time and as often as needed, since it depends only on current geometry.
void PanelBoardState::placeOverlays()
{
    const QRect area = m_listArea->rect();
    m_list->setGeometry(area);
    // Centred horizontally, 8 below the top edge of the lines.
    m_arrow->move((area.width() - m_arrow->width()) / 2, 8);
    m_arrow->raise();
    // Over the lines' bottom, no higher than the lines (the picker open in the smaller window
    // leaves them less than the preview's height): its close mark stays in view.
    const int previewHeight = std::min(BoardEmojiPreview::kHeight, area.height());
    QRect preview(0, area.height() - previewHeight, area.width(), previewHeight);
    // Its close mark at its right stays clear of the live icons where they lie beside it.
    const QRect inState(m_listArea->mapTo(this, preview.topLeft()), preview.size());
    // The icons matter only where the two vertical ranges meet: a preview from 300 to 399 meets
    // icons from 350 to 450, but not icons that start at 400. The icons are kept in the board's
    // coordinates, so their left edge is mapped into the list area first.
    if (!m_liveIcons.isEmpty() && m_liveIcons.top() <= inState.bottom() && m_liveIcons.bottom() >= inState.top())
        preview.setRight(std::min(preview.right(), m_listArea->mapFrom(this, m_liveIcons.topLeft()).x() - PanelBoard::kLiveIconsGap));
    // A new height makes the preview reload its picture at the matching size.
    m_emojiPreview->setGeometry(preview);
    m_emojiPreview->raise();
}

// The newest line is at the top, so the target is the bar's minimum. Nothing happens while the
// list is hidden or when it is already there.
void PanelBoardState::scrollToNewest(int durationMs)
{
    if (!m_list->isVisible())
        return;
    QScrollBar *bar = m_list->verticalScrollBar();
    m_scrollFrom = bar->value();
    if (m_scrollFrom == bar->minimum())
        return;
    // Starts again from 0, because the animated value is read as the share of the way covered.
    m_scroll.set(0.0, {});
    // The steps run later, when the bar may already be gone.
    QPointer<QScrollBar> guarded(bar);
    m_scroll.run(
        1.0, durationMs,
        [this, guarded](double t) {
            if (!guarded)
                return;
            const double eased = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(t);
            // From 400 to a minimum of 0, a quarter of the time gives an eased 0.125 and so 350,
            // and half the time gives 200. The minimum is read at each step, so a range that
            // shifts meanwhile is followed.
            guarded->setValue(int(std::lround(m_scrollFrom + (guarded->minimum() - m_scrollFrom) * eased)));
        },
        {});
}

PanelBoard::PanelBoard(const toolkit::AppContext &context, bool isInSlideChat, QWidget *parent)
    : QWidget(parent)
    , m_isInSlideChat(isInSlideChat)
    , m_state(new PanelBoardState(context, isInSlideChat, this))
{
    setObjectName(QStringLiteral("PanelBoard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_state);
}

void PanelBoard::setLiveIcons(const QRect &icons)
{
    // Any empty rectangle becomes the same QRect(), so the state's comparison treats them all as
    // no icons. Others are moved into the state's coordinates.
    m_state->setLiveIcons(icons.isEmpty() ? QRect() : QRect(m_state->mapFrom(this, icons.topLeft()), icons.size()));
}

// An unchanged rectangle returns early, which spares the list a new layout.
void PanelBoardState::setLiveIcons(const QRect &icons)
{
    if (icons == m_liveIcons)
        return;
    m_liveIcons = icons;
    keepClearOfLiveIcons();
}

// Works out how much of the right side the list and the notice bar must leave free, then places
// the overlays, because the preview depends on the icons as well.
void PanelBoardState::keepClearOfLiveIcons()
{
    // The room from the icons' left edge (and a gap) to a part's right edge.
    const auto roomBeside = [this](const QWidget *part) {
        if (m_liveIcons.isEmpty())
            return 0;
        const int right = part->mapTo(this, QPoint(part->width(), 0)).x();
        // A part ending at 400 with icons from 340 and a gap of, say, 10 gets 70. A part that ends
        // well left of the icons gives a negative figure and gets 0.
        return std::max(0, right - m_liveIcons.left() + PanelBoard::kLiveIconsGap);
    };
    // The lines keep one width whatever the panel's height, so that they do not wrap anew as
    // it opens; the notice bar only while the icons lie beside it.
    m_list->setRightRoom(roomBeside(m_list));
    const QRect bar = m_notice->geometry();
    // The same test of vertical ranges as for the preview, this time against the bar's place in
    // the board.
    const bool besideBar = !m_liveIcons.isEmpty() && m_liveIcons.top() <= bar.bottom() && m_liveIcons.bottom() >= bar.top();
    // Passing 0 puts the bar back to its ordinary side margin once the icons are no longer beside
    // it.
    m_notice->setRightRoom(besideBar ? roomBeside(m_notice) : 0);
    placeOverlays();
}
