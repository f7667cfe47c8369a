/*
 * Shows what the member wrote in three tabs, with a page function for each that the tab strip
 * calls to build it. A row does not take itself off the page: its callback edits the shared model,
 * and the model's change signal makes this page compare the entries held with those last drawn.
 * Where they differ, the tab gets a new key and its page is made again. The chats have no such
 * link; they are read when their page is built.
 */
#include "app/routes/route_my_history.h"

#include "app/managers/manager_my_data.h"
#include "app/managers/sign_in_service.h"
#include "app/routes/settings_page.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/my/my_tab_bar.h"
#include "app/widgets/my/my_tiles.h"
#include "app/widgets/my/tile_my_reply.h"
#include "app/widgets/my/tile_my_text.h"
#include "app/widgets/tiles/list_divider.h"
#include "toolkit/app_context.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// A list of rows separated by dividers, or the centred empty text.
QWidget *rowPage(const QList<QWidget *> &rows, const QString &emptyText)
{
    if (rows.isEmpty()) {
        auto *empty = new QLabel(emptyText);
        empty->setObjectName(QStringLiteral("myEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(RoziziTheme::sheet(u"QLabel { background: white; color: @textSecondary; @body; }"));
        return empty;
    }
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("myHistoryRows"));
    body->setStyleSheet(QStringLiteral("#myHistoryRows { background: white; }"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Dividers go only between rows: three rows get two, a single row gets none.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            column->addWidget(listDivider(QStringLiteral("myDivider")));
        column->addWidget(rows.at(i));
    }
    // Takes the spare height, so a few rows stay at the top instead of spreading over the page.
    column->addStretch(1);
    return settingspage::scrolling(body, RouteMyHistory::kScrollStep);
}

} // namespace

RouteMyHistory::RouteMyHistory(const toolkit::AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_myData(context.get<MyDataManager>())
    , m_signIn(&context.get<SignInService>())
    , m_texts(context.get<MyDataManager>().myTexts())
    , m_replies(context.get<MyDataManager>().myReplies())
    , m_bar(new MyTabBar(this))
{
    setObjectName(QStringLiteral("routeMyHistory"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#routeMyHistory { background: white; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    auto *note = new QLabel(QStringLiteral("최근에 작성한 50개까지 저장됩니다."), this);
    note->setContentsMargins(16, 8, 16, 8);
    note->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSecondary; @small; }"));
    layout->addWidget(note);
    TabStrip *strip = m_bar->tabs();
    layout->addWidget(strip->pages(), 1);
    // The order of these calls fixes the numbers that refresh is given: 0 for the chats, 1 for the
    // texts, 2 for the replies. A tab put in between would need those numbers changed.
    strip->addTab(
        QStringLiteral("채팅"), [this] { return chatPage(); }, TabStrip::Page::recreated);
    strip->addTab(
        QStringLiteral("게시글"), [this] { return textPage(); }, TabStrip::Page::recreated);
    strip->addTab(
        QStringLiteral("댓글"), [this] { return replyPage(); }, TabStrip::Page::recreated);
    strip->setCurrentIndex(0);
    // The models are borrowed from the member's data. With this page as the receiver, Qt drops
    // both connections when the page is destroyed.
    connect(&m_texts, &toolkit::ChangeNotifier::changed, this, &RouteMyHistory::followTexts);
    connect(&m_replies, &toolkit::ChangeNotifier::changed, this, &RouteMyHistory::followReplies);
}

const QList<ModelMyChat> &RouteMyHistory::chats() const
{
    return m_myData.myChats();
}

TabStrip *RouteMyHistory::tabs() const
{
    return m_bar->tabs();
}

QWidget *RouteMyHistory::chatPage()
{
    QList<QWidget *> rows;
    for (const ModelMyChat &chat : chats())
        rows.append(new TileMyChat(chat));
    return rowPage(rows, QStringLiteral("작성한 채팅이 없습니다."));
}

QWidget *RouteMyHistory::textPage()
{
    QList<QWidget *> rows;
    // The record of drawn ids starts afresh and grows in row order. followTexts compares the model
    // with it, so each row made below must also be noted here.
    m_textsShown.clear();
    // Rows made from a copy: a text deleted from its row leaves the model while the row is there.
    const QList<ModelMyText> texts = m_texts.items();
    for (const ModelMyText &text : texts) {
        m_textsShown.append(text.textID);
        auto *tile = new TileMyText(
            text, [this](qint64 textID) { onMyTextCallBack(textID); }, m_signIn);
        // A saved edit replaces the entry of the same id in place. The ids and their order stay as
        // they were, so followTexts finds no difference and the row that was edited is not remade.
        connect(tile, &TileMyText::edited, this, [this](const ModelMyText &edited) {
            m_texts.edit([edited](QList<ModelMyText> &held) {
                for (ModelMyText &kept : held) {
                    if (kept.textID == edited.textID)
                        kept = edited;
                }
            });
        });
        rows.append(tile);
    }
    return rowPage(rows, QStringLiteral("작성한 게시글이 없습니다."));
}

QWidget *RouteMyHistory::replyPage()
{
    QList<QWidget *> rows;
    // Whole replies are kept rather than ids, since a number alone does not tell replies of
    // different kinds apart.
    m_repliesShown = m_replies.items();
    for (const ModelMyReply &reply : std::as_const(m_repliesShown))
        rows.append(new TileMyReply(reply, [this, reply](qint64) { onMyReplyCallBack(reply); }));
    return rowPage(rows, QStringLiteral("작성한 댓글이 없습니다."));
}

// With 9, 7 and 4 drawn, deleting 7 leaves 9 and 4, which differs from m_textsShown, so tab 1 is
// remade. The order counts too: the same ids in another order also remake the page.
void RouteMyHistory::followTexts()
{
    QList<qint64> held;
    for (const ModelMyText &text : m_texts.items())
        held.append(text.textID);
    if (held != m_textsShown)
        refresh(1);
}

void RouteMyHistory::followReplies()
{
    if (m_replies.items() != m_repliesShown)
        refresh(2);
}

void RouteMyHistory::refresh(int tab)
{
    // Remade after the row that asked has finished: the page goes with its rows.
    ++m_generation;
    // The call is dropped if this page is destroyed before the event loop reaches it. The key is
    // captured by value, and both tabs draw on one counter, so two refreshes in a row carry, say,
    // 4 and 5.
    QMetaObject::invokeMethod(
        this, [this, tab, key = m_generation] { tabs()->setKey(tab, key); }, Qt::QueuedConnection);
}

void RouteMyHistory::onMyReplyCallBack(const ModelMyReply &deleted)
{
    if (deleted.replyID <= 0)
        return;
    // Replies of each kind come from their own table: another kind's reply may have the same
    // number, and stays.
    m_replies.edit([deleted](QList<ModelMyReply> &held) {
        held.removeIf([&deleted](const ModelMyReply &reply) {
            return reply.replyID == deleted.replyID && reply.replyType == deleted.replyType && reply.parentID == deleted.parentID;
        });
    });
}

void RouteMyHistory::onMyTextCallBack(qint64 textID)
{
    // Without a positive id the model is not edited at all, so nothing is redrawn.
    if (textID <= 0)
        return;
    m_texts.edit([textID](QList<ModelMyText> &held) { held.removeIf([textID](const ModelMyText &text) { return text.textID == textID; }); });
}
