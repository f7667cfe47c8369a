/*
 * Shows up to two chat lines under an invitation, or the invitation alone when no line qualifies.
 * A change in the chat or the theme runs rebuild, which filters the board's list, replaces the row
 * widgets in two permanent slots and restyles the invitation. Painting and layout both depend on
 * whether the filtered list is empty. A left click released inside the card is reported through
 * clicked.
 */
#include "app/widgets/panels/panel_board_preview.h"

#include "app/managers/manager_chat_info.h"
#include "app/managers/manager_my_data.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/tiles/tile_chat.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

const QString PanelBoardPreview::kInvitation = QStringLiteral("이곳을 클릭하여 채팅에 참여해보세요!");

PanelBoardPreview::PanelBoardPreview(const toolkit::AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_chat(&context.get<ChatInfoManager>())
    , m_myData(&context.get<MyDataManager>())
    , m_theme(&context.get<RoziziTheme>())
    , m_invitation(new QLabel(kInvitation, this))
{
    setObjectName(QStringLiteral("PanelBoardPreview"));
    setCursor(Qt::PointingHandCursor);
    m_invitation->setObjectName(QStringLiteral("previewInvitation"));
    m_invitation->setAlignment(Qt::AlignCenter);
    // The invitation, the slots and the rows let mouse events through, so that the card itself
    // receives them wherever it is clicked.
    m_invitation->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 15, 20, 5);
    column->setSpacing(0);
    column->addWidget(m_invitation, 1);
    // The slots stay for the card's whole life as layout items 1 and 2, after the invitation at 0.
    // rebuild finds them by these indexes, so a widget added before them would shift the rows.
    for (int i = 0; i < kShownLines; ++i) {
        auto *slot = new QWidget(this);
        slot->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *slotLayout = new QVBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(slot, 1);
    }
    connect(m_chat, &toolkit::ChangeNotifier::changed, this, &PanelBoardPreview::rebuild);
    connect(m_theme, &toolkit::ChangeNotifier::changed, this, &PanelBoardPreview::rebuild);
    // The signals tell only of later changes, so the first filling needs a call of its own.
    rebuild();
}

// Takes the first lines that pass, in the list's own order, and stops at kShownLines. The result
// is therefore the newest lines only if boardList starts with the newest. For example, emoji-only,
// A, secret, B, C gives A and B.
QList<ChatInfo> PanelBoardPreview::previewLines(const QList<ChatInfo> &boardList, const std::function<bool(int userNo)> &isHidden)
{
    QList<ChatInfo> kept;
    for (const ChatInfo &line : boardList) {
        if (line.talkType == TalkType::emoOnly || line.postType == ChatPostType::secret || isHidden(line.userNo))
            continue;
        kept.append(line);
        if (kept.size() == kShownLines)
            break;
    }
    return kept;
}

void PanelBoardPreview::rebuild()
{
    // Held-back lines join the list whenever the preview is drawn.
    m_chat->clearTempList();
    m_lines = previewLines(m_chat->boardList(), [this](int userNo) { return m_myData->checkBlockedUser(userNo); });
    // The old rows go before new ones are added; otherwise a slot would hold both.
    qDeleteAll(m_rows);
    m_rows.clear();
    auto *column = static_cast<QVBoxLayout *>(layout());
    const QColor primary = m_theme->themeData().primaryColor;
    QFont font = m_invitation->font();
    if (m_lines.isEmpty()) {
        // The product is cut to whole pixels: a body size of 14 would give 16, not 16.8.
        font.setPixelSize(int(RoziziTheme::textStyle(ThemeText::body).pixelSize * 1.2));
        column->setContentsMargins(0, 0, 0, 0);
        // With no stretch and no rows the slots give up their share, and the invitation is centred
        // in the whole card.
        column->setStretch(0, 1);
        column->setStretch(1, 0);
        column->setStretch(2, 0);
    } else {
        font.setPixelSize(RoziziTheme::textStyle(ThemeText::body).pixelSize);
        column->setContentsMargins(20, 15, 20, 5);
        // The invitation and both slots share the height equally. A single line still leaves the
        // second slot its third, so the first row keeps its place when another line arrives.
        for (int i = 0; i < 3; ++i)
            column->setStretch(i, 1);
        for (int i = 0; i < m_lines.size(); ++i) {
            TileChatOptions options;
            options.chatInfo = m_lines.at(i);
            options.isShowEmoji = false;
            options.isCompact = true;
            options.isMine = false;
            options.maxLines = 1;
            auto *row = new TileChat(options, column->itemAt(i + 1)->widget());
            row->setObjectName(QStringLiteral("previewLine%1").arg(i));
            row->setAttribute(Qt::WA_TransparentForMouseEvents);
            column->itemAt(i + 1)->widget()->layout()->addWidget(row);
            m_rows.append(row);
        }
    }
    m_invitation->setFont(font);
    m_invitation->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(primary.name()));
    update();
}

void PanelBoardPreview::paintEvent(QPaintEvent *)
{
    // Without lines no white card is drawn, and what lies behind the widget shows around the
    // invitation.
    if (m_lines.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 20, 20);
    painter.fillPath(card, Qt::white);
}

void PanelBoardPreview::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
