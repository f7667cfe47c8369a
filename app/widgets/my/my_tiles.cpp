/*
 * Builds the rows of a list of someone's own writing, each a white column of badge, content and
 * foot line made by shared helpers. Rows are laid out once in their constructors. Given a
 * callback, a text row opens a dialog and a reply row offers deletion, both run as coroutines that
 * nobody waits for. Such a row can be destroyed while its coroutine is suspended, so each one
 * holds a QPointer to its row and checks it before touching members again. The callback comes
 * last, with the ID, because it may remove the row.
 */
#include "app/widgets/my/my_tiles.h"

#include "app/controllers/board_date.h"
#include "app/controllers/tile_my_reply_controller.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/my/my_text_reply_dialog.h"
#include "app/widgets/my/tile_my_reply.h"
#include "app/widgets/my/tile_my_text.h"
#include "app/widgets/tiles/emoji_table.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr auto kTag = "MyTiles";

// The palette is read once, when this file's statics are initialised; the badges keep these values
// for the whole run.
const QColor kPurple = RoziziTheme::color(ThemeColor::tagPurple);
const QColor kMyTileBlue = RoziziTheme::color(ThemeColor::tagBlue);
const QColor kGreen = RoziziTheme::color(ThemeColor::tagGreen);
const QColor kYellow = RoziziTheme::color(ThemeColor::tagYellow);
const QColor kOrange = RoziziTheme::color(ThemeColor::tagOrange);
// An emoji-only chat line's picture is shown at most this high and wide.
constexpr int kEmojiSide = 60;

// The Maximum size policy holds the badge at its size hint, so the rounded background hugs the
// text instead of filling the row.
QLabel *badgeLabel(const my_tiles::Badge &badge, QWidget *parent)
{
    auto *label = new QLabel(badge.text, parent);
    label->setObjectName(QStringLiteral("myBadge"));
    label->setAlignment(Qt::AlignCenter);
    // sheet() resolves the @ names first and arg() then fills %1, with the colour as "#rrggbb".
    label->setStyleSheet(RoziziTheme::sheet(u"QLabel { background: %1; border-radius: 10px; padding: 2px 8px; @caption; color: @textStrong; }")
                             .arg(badge.colour.name()));
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return label;
}

// What the member wrote, at most maxLines lines, the last cut with an ellipsis; a run
// without a space breaks inside the box rather than widening the page.
QLabel *textLabel(const QString &text, int maxLines, const QString &style, QWidget *parent)
{
    auto *label = new toolkit::BoundedLabel(text, maxLines, parent);
    // style holds bare declarations, with theme names already resolved by the caller; the selector
    // is put round them here, so it must not bring one of its own.
    label->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    return label;
}

// The programme's name and the date, on one line that ends in "…" when it does not fit.
QLabel *footLabel(const QString &text, QWidget *parent)
{
    auto *label = new toolkit::BoundedLabel(text, 1, parent);
    label->setObjectName(QStringLiteral("myFoot"));
    label->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSecondary; @caption; }"));
    return label;
}

// Gives a tile its white background and its layout. The tile's object name must be set before the
// call, because the selector is built from it. A QWidget subclass does not paint a style sheet
// background by itself, hence WA_StyledBackground.
QVBoxLayout *tileColumn(QWidget *tile)
{
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(tile->objectName()));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    return column;
}

// Returns the row with a stretch after the badge, so a widget the caller adds later lands at the
// right edge; the reply tile puts its delete button there.
QHBoxLayout *badgeRow(const my_tiles::Badge &badge, QWidget *parent, QVBoxLayout *column)
{
    auto *row = new QHBoxLayout;
    row->addWidget(badgeLabel(badge, parent));
    row->addStretch(1);
    column->addLayout(row);
    return row;
}

} // namespace

namespace my_tiles {

// The widget comes back without a parent, so the caller takes ownership. column is written through
// unconditionally and must not be null.
QWidget *rowColumn(QVBoxLayout **column)
{
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("myRows"));
    rows->setStyleSheet(QStringLiteral("#myRows { background: white; }"));
    *column = new QVBoxLayout(rows);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(0);
    return rows;
}

// An unknown type shares the caption of type 0 but not its colour: 0 gives a purple badge, 9 the
// same word on white.
Badge textBadge(int textType)
{
    switch (textType) {
    case 0: return {QStringLiteral("일반"), kPurple};
    case 1: return {QStringLiteral("곡신청"), kMyTileBlue};
    case 2: return {QStringLiteral("비밀"), kGreen};
    case 3: return {QStringLiteral("사연"), kYellow};
    default: return {QStringLiteral("일반"), Qt::white};
    }
}

// Types without a case of their own, 2 and 3 among them, end in the default badge. The line breaks
// in the captions of 5 and 6 make those badges two lines high.
Badge replyBadge(int replyType)
{
    switch (replyType) {
    case 1: return {QStringLiteral("포토"), kPurple};
    case 4: return {QStringLiteral("게시판"), kMyTileBlue};
    case 5: return {QStringLiteral("팟캐스트\n프로그램"), kGreen};
    case 6: return {QStringLiteral("팟캐스트\n에피소드"), kYellow};
    default: return {QStringLiteral("이벤트"), Qt::white};
    }
}

// The place name from the controller starts the sentence, so one wording serves every reply type.
QString replyDeleteFailure(int replyType)
{
    return TileMyReplyController::placeOf(replyType) + QStringLiteral("에 남기신 댓글 삭제에 실패했습니다. 잠시후 다시 시도해주시길 바랍니다.");
}

} // namespace my_tiles

// ---- chat ------------------------------------------------------------------------------

TileMyChat::TileMyChat(const ModelMyChat &chat, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tileMyChat"));
    auto *column = tileColumn(this);
    badgeRow({QStringLiteral("채팅"), kOrange}, this, column);
    // What was sent: the text, and the emoji picture sent with it (an emoji-only line has no
    // text). A line kept before the picture was kept says that it was an emoji.
    const QString picture = chat.emoClass != 0 && chat.emoCode != 0 ? emoji_table::pickerPath(chat.emoClass, chat.emoCode) : QString();
    // The text label is left out only when a picture stands in for it; with neither text nor
    // picture the label is still added.
    if (!chat.content.isEmpty() || picture.isEmpty()) {
        // An empty line with a non-zero textType gets the placeholder word; with textType 0 it
        // stays empty.
        const QString shown = chat.content.isEmpty() && chat.textType != 0 ? TileMyChat::kEmojiOnlyText : chat.content;
        column->addWidget(textLabel(shown, 3, RoziziTheme::sheet(u"@body; color: @textStrong;"), this));
    }
    if (!picture.isEmpty()) {
        const QSize file = assetSize(picture);
        // Pictures are shrunk to fit but not enlarged: 120 by 90 becomes 60 by 45, while 40 by 40
        // stays as it is. An empty size is passed on unscaled.
        const QSize side = file.isEmpty() || (file.width() <= kEmojiSide && file.height() <= kEmojiSide)
                               ? file
                               : file.scaled(kEmojiSide, kEmojiSide, Qt::KeepAspectRatio);
        auto *emoji = new AssetIcon(picture, side, std::nullopt, this);
        emoji->setObjectName(QStringLiteral("myChatEmoji"));
        column->addWidget(emoji, 0, Qt::AlignLeft);
    }
    // The chat lines carry their local stamp, shown as it is.
    column->addWidget(footLabel(chat.progName + QLatin1Char(' ') + chat.regDate, this));
}

// ---- text ------------------------------------------------------------------------------

TileMyText::TileMyText(const ModelMyText &text, Callback callback, SignInService *signIn, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_callback(std::move(callback))
    , m_signIn(signIn)
{
    setObjectName(QStringLiteral("tileMyText"));
    if (m_callback)
        setCursor(Qt::PointingHandCursor);
    auto *column = tileColumn(this);
    badgeRow(my_tiles::textBadge(text.textType), this, column);
    // Title and content start empty and are filled by showText() below, so the first display and a
    // later edit take the same path.
    m_title = textLabel(QString(), 2, RoziziTheme::sheet(u"@subtitleBold; color: @textStrong;"), this);
    column->addWidget(m_title);
    m_content = textLabel(QString(), 3, RoziziTheme::sheet(u"@body; color: @textBody;"), this);
    column->addWidget(m_content);
    auto *foot = new QHBoxLayout;
    foot->addWidget(footLabel(text.progName + QLatin1Char(' ') + BoardDate::dateAndTime(text.regDate), this), 1);
    // Without a callback m_count stays null, so users of replyCount() have to check it.
    if (m_callback) {
        auto *icon = new AssetIcon(QStringLiteral("assets/images/ic_programhome/ic_reply.png"), QSize(15, 15), std::nullopt, this);
        icon->setObjectName(QStringLiteral("tileMyTextReplyIcon"));
        foot->addWidget(icon);
        m_count = new QLabel(QString::number(text.cntReply), this);
        m_count->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSubtitle; @caption; }"));
        foot->addWidget(m_count);
    }
    column->addLayout(foot);
    showText();
}

// Only title and content are rewritten from m_text; badge, foot and count keep what the
// constructor gave them.
void TileMyText::showText()
{
    m_title->setText(m_text.title);
    m_content->setText(m_text.content);
}

// A release counts as a tap only inside the tile, so dragging off cancels it. m_opening keeps a
// second tap from opening another dialog while one is up.
void TileMyText::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_callback && !m_opening)
        toolkit::fireAndForget(open(), QString::fromLatin1(kTag));
    QWidget::mouseReleaseEvent(event);
}

// Shows the dialog and then applies its outcome, the edit before the deletion, since the tile may
// be gone after the callback.
QCoro::Task<void> TileMyText::open()
{
    QPointer<TileMyText> self(this);
    m_opening = true;
    auto showing = showMyTextReplyDialog(this, m_text, m_signIn);
    const MyTextOutcome outcome = co_await std::move(showing);
    if (!self)
        co_return;
    // Reached only while the tile still lives; from here on it can be tapped again.
    m_opening = false;
    if (outcome.edited) {
        m_text = *outcome.edited;
        showText();
        // m_callback is still read after this signal, so a directly connected slot must not
        // destroy the tile.
        Q_EMIT edited(m_text);
    }
    // Only a text that was deleted leaves the list.
    // The callback may drop this row: it runs from a copy, and nothing follows it.
    if (outcome.deleted && m_callback) {
        // Destroying the tile destroys m_callback too; the copy in the coroutine's frame keeps the
        // running function alive.
        const Callback callback = m_callback;
        callback(m_text.textID);
    }
}

// ---- reply -----------------------------------------------------------------------------

TileMyReply::TileMyReply(const ModelMyReply &reply, Callback callback, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::make_unique<TileMyReplyController>(reply))
    , m_callback(std::move(callback))
{
    setObjectName(QStringLiteral("tileMyReply"));
    auto *column = tileColumn(this);
    QHBoxLayout *top = badgeRow(my_tiles::replyBadge(reply.replyType), this, column);
    // Without a callback there is no button, and deleteButton() returns null.
    if (m_callback) {
        m_delete = new QPushButton(QStringLiteral("삭제"), this);
        m_delete->setObjectName(QStringLiteral("myReplyDelete"));
        m_delete->setFlat(true);
        m_delete->setCursor(Qt::PointingHandCursor);
        m_delete->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; color: @textSecondary; @captionLight; }"));
        top->addWidget(m_delete);
        // The controller's flag drops further clicks while a deletion is under way.
        connect(m_delete, &QPushButton::clicked, this, [this] {
            if (!m_controller->isDeleting())
                toolkit::fireAndForget(remove(), QString::fromLatin1(kTag));
        });
    }
    column->addWidget(textLabel(reply.content, 3, RoziziTheme::sheet(u"@body; color: @textStrong;"), this));
    column->addWidget(footLabel(reply.progName + QLatin1Char(' ') + BoardDate::dateAndTime(reply.regDate), this));
}

// Defined here because the header only forward-declares the controller, and unique_ptr needs the
// complete type to delete it.
TileMyReply::~TileMyReply() = default;

const ModelMyReply &TileMyReply::reply() const
{
    return m_controller->reply();
}

bool TileMyReply::isDeleting() const
{
    return m_controller->isDeleting();
}

// Hands the controller a confirmation question, waits for the result, then reports a removal to
// the callback or shows a message.
QCoro::Task<void> TileMyReply::remove()
{
    QPointer<TileMyReply> self(this);
    // Copied before the wait, so the ID and type used afterwards do not depend on the controller's
    // state.
    const ModelMyReply reply = m_controller->reply();
    TileMyReplyController::Confirm confirm = [this] { return askToConfirm(this, QStringLiteral("댓글을 삭제하시겠습니까?")); };
    auto removing = m_controller->remove(std::move(confirm));
    const TileMyReplyController::Removal removal = co_await std::move(removing);
    // A result of none ends without a message or callback, and the row stays.
    if (!self || removal == TileMyReplyController::Removal::none)
        co_return;
    if (removal == TileMyReplyController::Removal::removed) {
        // The callback may drop this row: it runs from a copy, and nothing follows it.
        if (m_callback) {
            const Callback callback = m_callback;
            callback(reply.replyID);
        }
        co_return;
    }
    // Refused with the server's reason, or not sure; the row stays.
    co_await showOnebuttonDialog(this, m_controller->lastRemoval().told(my_tiles::replyDeleteFailure(reply.replyType)));
}
