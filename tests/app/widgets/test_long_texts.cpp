// What people write and servers send, in every row and dialog part that shows it, at both
// window sizes: the page stays exactly as wide as its window, every part and control lies
// inside it, and every line drawn fits its box.
#include "app/models/model_my_chat.h"
#include "app/models/model_my_reply.h"
#include "app/models/model_my_text.h"
#include "app/models/model_prog_notice.h"
#include "app/models/model_reply.h"
#include "app/models/model_subscribe_prog.h"
#include "app/models/model_to_dj_text.h"
#include "app/widgets/boards/from_dj_tiles_p.h"
#include "app/widgets/boards/panel_to_dj_board_p.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/my/my_tiles.h"
#include "app/widgets/my/tile_my_reply.h"
#include "app/widgets/my/tile_my_text.h"
#include "app/widgets/replies/reply_row.h"
#include "app/widgets/tiles/tile_chat.h"
#include "app/widgets/tiles/tile_poll_info_view.h"
#include "app/widgets/tiles/tile_program.h"
#include "tests/support/long_texts.h"
#include "toolkit/bounded_label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pairs a display name with a factory for one row or dialog part, so that a single test can run
// the same measurements over very different widgets. The test crosses the table from places() with
// two window sizes and the set of long texts. Each combination gets its own page and scroll area,
// is shown and laid out, and only then is its geometry read, since before that the sizes mean
// nothing.
struct Place
{
    const char *name;
    // Returns a new widget without a parent; the caller has to put it into a layout, which hands
    // it to the page for deletion.
    std::function<QWidget *(const QString &text)> make;
};

// The table is built anew for each window size. A widget added here is measured with every text at
// both sizes without further changes.
std::vector<Place> places()
{
    return {
        {"MY chat", [](const QString &text) {
             ModelMyChat chat;
             chat.content = text;
             chat.progName = text;
             chat.regDate = QStringLiteral("2026-12-14 오전 10:30");
             return new TileMyChat(chat);
         }},
        {"MY text", [](const QString &text) {
             ModelMyText written;
             written.title = text;
             written.content = text;
             written.progName = text;
             return new TileMyText(written, [](qint64) {});
         }},
        {"MY reply", [](const QString &text) {
             ModelMyReply reply;
             reply.content = text;
             reply.progName = text;
             reply.replyType = 4;
             return new TileMyReply(reply, [](qint64) {});
         }},
        {"reply row", [](const QString &text) {
             ModelReply reply;
             reply.dispName = text;
             reply.content = text;
             reply.modDate = QStringLiteral("2026-12-14 10:30:00");
             ReplyRowOptions options;
             options.deleteText = QStringLiteral("삭제");
             return new ReplyRow(reply, true, options);
         }},
        {"to-DJ board row", [](const QString &text) {
             ModelToDJText written;
             written.title = text;
             written.dispName = text;
             written.textType = 1;
             return new ToDJBoardRow(written, false);
         }},
        {"from-DJ notice row", [](const QString &text) {
             ModelProgNotice notice;
             notice.title = text;
             notice.writer = text;
             return new TileFromDJNoticeItem({notice}, {});
         }},
        {"chat row", [](const QString &text) {
             TileChatOptions options;
             options.chatInfo.dispName = text;
             options.chatInfo.userID = QStringLiteral("listener1234");
             options.chatInfo.talkText = text;
             return new TileChat(options);
         }},
        {"subscribed programme", [](const QString &text) {
             ModelSubscribeProg subscription;
             subscription.progName = text;
             return tileProgramSubscribeSquare(toolkit::AppContext(), subscription);
         }},
        {"poll options", [](const QString &text) {
             // Only the first option is long, so a long and a short option are laid out in the
             // same view.
             ModelPoll poll;
             poll.item1 = text;
             poll.item2 = QStringLiteral("둘째");
             return new TilePollInfoView(poll, std::nullopt, 1, [](int) {});
         }},
        {"dialog message", [](const QString &text) {
             // addMessage fills a layout instead of returning a widget, so a bare widget carries
             // that layout. The test looks only at descendants, so the message parts are measured
             // and this holder is not.
             auto *body = new QWidget;
             dialog_parts::addMessage(new QVBoxLayout(body), DialogIcon::none, 0, text);
             return body;
         }},
    };
}

} // namespace

TEST(LongTexts, EveryPlaceKeepsItsPageAsWideAsTheWindow)
{
    for (const QSize window : {QSize(432, 768), QSize(360, 640)}) {
        for (const Place &place : places()) {
            for (const auto &[name, text] : testing_support::long_texts::all()) {
                // Names the failing combination, for example "MY chat", then the text's name, then
                // "at 432".
                const std::string where = std::string(place.name) + ", " + name + " at " + std::to_string(window.width());
                // Lives on the stack, so the scroll area and the widget under test go with it at
                // the end of each round.
                QWidget page;
                page.resize(window);
                auto *list = new FastScrollArea(100);
                auto *rows = new QWidget;
                auto *column = new QVBoxLayout(rows);
                // Without margins the widget gets the full width, the tightest fair comparison
                // with the window.
                column->setContentsMargins(0, 0, 0, 0);
                QWidget *shown = place.make(text);
                column->addWidget(shown);
                // Takes up the spare height, so a short row is not stretched to fill the viewport.
                column->addStretch(1);
                list->setWidget(rows);
                (new QVBoxLayout(&page))->setContentsMargins(0, 0, 0, 0);
                page.layout()->addWidget(list);
                page.show();
                QApplication::processEvents();
                // A layout whose minimum width exceeds the window pushes a top-level widget wider
                // than resize() asked. The checks below measure against the window's width, so a
                // mismatch here ends the whole test.
                ASSERT_EQ(page.width(), window.width()) << where;
                // Content wider than the viewport would merely scroll sideways and leave the
                // page's own width correct, so it needs its own check.
                EXPECT_EQ(rows->width(), list->viewport()->width()) << where;
                for (QWidget *part : shown->findChildren<QWidget *>()) {
                    // Parts hidden on purpose may never have been laid out, so their geometry says
                    // nothing.
                    if (!part->isVisibleTo(&page))
                        continue;
                    const QRect inPage(part->mapTo(&page, QPoint(0, 0)), part->size());
                    EXPECT_GE(inPage.left(), 0) << where << ' ' << part->metaObject()->className();
                    // QRect::right() is left + width - 1: a part filling a 360 wide window from 0
                    // ends at 359.
                    EXPECT_LE(inPage.right(), window.width() - 1) << where << ' ' << part->metaObject()->className();
                    // A label's box can lie inside the page while its text runs past it, so each
                    // drawn line is measured in the label's own font.
                    if (auto *bounded = qobject_cast<toolkit::BoundedLabel *>(part)) {
                        for (const QString &line : bounded->shownLines())
                            EXPECT_LE(bounded->fontMetrics().horizontalAdvance(line), bounded->contentsRect().width()) << where;
                    }
                }
                // Buttons are checked without the visibility test above, so a hidden control must
                // lie inside the page too.
                for (auto *control : shown->findChildren<QAbstractButton *>()) {
                    const QRect inPage(control->mapTo(&page, QPoint(0, 0)), control->size());
                    EXPECT_TRUE(inPage.left() >= 0 && inPage.right() < window.width()) << where << " control " << control->objectName().toStdString();
                }
            }
        }
    }
}
