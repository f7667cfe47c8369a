/*
 * Checks the chat rows and the emoji picker, from text helpers up to painted pixels. emojiLine
 * builds the chat lines, a TileChatOptions carries one into TileChatLayout, and the tests read
 * back the layout's lines, rectangles and picture path, or paint it into an image and look for
 * ink. The picker tests go from the messenger, which holds the choice and the open state, through
 * the grid's hit testing to the host widget that joins them. The last test loads the pictures the
 * emoji tables name.
 */
#include "app/controllers/control_emoji_container_messenger.h"
#include "app/widgets/controls/control_emoji_container.h"
#include "app/widgets/controls/control_emoji_container_p.h"
#include "app/widgets/tiles/emoji_table.h"
#include "app/widgets/tiles/tile_chat.h"
#include "tests/support/test_helpers.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

using testing_support::LogCapture;

namespace {

ChatInfo lineWith(const QString &regTime)
{
    ChatInfo line;
    line.regTime = regTime;
    return line;
}

// An emoji-only line gets no text; every other type gets the same greeting, which the row tests
// compare with or replace.
ChatInfo emojiLine(TalkType talkType, int emoClass, int emoCode, bool isBlocked = false)
{
    ChatInfo line;
    line.talkID = 1;
    line.talkType = talkType;
    line.emoClass = emoClass;
    line.emoCode = emoCode;
    line.talkText = talkType == TalkType::emoOnly ? QString() : QStringLiteral("안녕하세요");
    line.dispName = QStringLiteral("청취자");
    line.userID = QStringLiteral("listener");
    line.regTime = QStringLiteral("09:05:07");
    line.isBlocked = isBlocked;
    return line;
}

TEST(TileChat, TimeTextsOnTheTwelveHourDial)
{
    // The hour picks the half of the day: 12 and above is 오후, with 12 taken off above 12, so 13
    // gives 1 and 24 gives 12. Hour 0 is shown as 12 in the morning. Seconds may be missing. No
    // colon, an hour that is empty or not a number, or one too large for an int gives the error
    // text.
    const std::pair<const char *, const char *> cases[] = {
        {"13:05:22", "오후 1:05"},
        {"00:10:00", "오전 12:10"},
        {"9:05:07", "오전 9:05"},
        {"12:30", "오후 12:30"},
        {"24:00:00", "오후 12:00"},
        {"11:59:59", "오전 11:59"},
        {"12:00:00", "오후 12:00"},
        {"", "시간정보오류"},
        {"0930", "시간정보오류"},
        {"ab:10", "시간정보오류"},
        {":10", "시간정보오류"},
        {"99999999999:00", "시간정보오류"},
    };
    LogCapture log;
    for (const auto &[regTime, expected] : cases) {
        SCOPED_TRACE(regTime);
        EXPECT_EQ(TileChat::makeTimeString(lineWith(QString::fromUtf8(regTime))), QString::fromUtf8(expected));
    }
    EXPECT_TRUE(log.contains(QStringLiteral("makeTimeString func error : ")));
}

TEST(TileChat, MaskedMemberIds)
{
    // One character fewer than the ID has is shown, and at most three: "ab" shows a, "abc" shows
    // ab, "abcd" and longer show three. An empty ID has its own text, and a Hangul syllable counts
    // as one character.
    const std::pair<const char *, const char *> cases[] = {
        {"", "(old***)"},
        {"a", "(***)"},
        {"ab", "(a***)"},
        {"abc", "(ab***)"},
        {"abcd", "(abc***)"},
        {"abcdef", "(abc***)"},
        {"한글아이디", "(한글아***)"},
    };
    for (const auto &[id, expected] : cases)
        EXPECT_EQ(TileChat::encryptionUserId(QString::fromUtf8(id)), QString::fromUtf8(expected)) << id;
}

TEST(TileChat, EmojiTablesPickStillsThumbnailsAndAnimations)
{
    struct Case
    {
        int emoClass;
        int emoCode;
        const char *picker;
        const char *display;
    };
    // Class 2 is the animated row: the picker shows a still png and the chat a gif of the same
    // number. Class 0 reads the still row as class 1 does, and code 0 gives picture 1. The last
    // codes are 41 and 32.
    const Case cases[] = {
        {1, 1, "assets/images/lumy/1.png", "assets/images/lumy/1.png"},
        {1, 41, "assets/images/lumy/41.png", "assets/images/lumy/41.png"},
        {1, 0, "assets/images/lumy/1.png", "assets/images/lumy/1.png"},
        {0, 5, "assets/images/lumy/5.png", "assets/images/lumy/5.png"},
        {2, 7, "assets/images/lumy_move/7.png", "assets/images/lumy_move_gif/7.gif"},
        {2, 32, "assets/images/lumy_move/32.png", "assets/images/lumy_move_gif/32.gif"},
        {2, 0, "assets/images/lumy_move/1.png", "assets/images/lumy_move_gif/1.gif"},
        // Beyond a row, a class without a row and negative codes have no picture.
        {1, 42, "", ""},
        {2, 33, "", ""},
        {3, 1, "", ""},
        {-1, 1, "", ""},
        {1, -1, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.emoClass << "/" << c.emoCode);
        EXPECT_EQ(emoji_table::pickerPath(c.emoClass, c.emoCode), QString::fromLatin1(c.picker));
        EXPECT_EQ(emoji_table::displayPath(c.emoClass, c.emoCode), QString::fromLatin1(c.display));
    }
}

TEST(TileChat, RowsShowTextEmojiOrTheHiddenMark)
{
    constexpr int kWidth = 400;
    constexpr int kEmoji = 86;
    TileChatOptions options;
    options.chatInfo = emojiLine(TalkType::emoOnly, 1, 41);
    const TileChatLayout still(options, kWidth, kEmoji);
    EXPECT_EQ(still.emojiPath(), QStringLiteral("assets/images/lumy/41.png"));
    EXPECT_EQ(still.emojiRect().size(), QSize(kEmoji, kEmoji));
    EXPECT_TRUE(still.textLines().isEmpty());

    // A code or class the table does not have keeps the picture's space, empty.
    for (const auto &[emoClass, emoCode] : {std::pair{1, 50}, std::pair{3, 2}, std::pair{-2, 1}, std::pair{1, -4}}) {
        options.chatInfo = emojiLine(TalkType::emoOnly, emoClass, emoCode);
        const TileChatLayout missing(options, kWidth, kEmoji);
        EXPECT_TRUE(missing.emojiPath().isEmpty());
        EXPECT_EQ(missing.emojiRect().height(), kEmoji);
        EXPECT_EQ(missing.height(), still.height());
    }

    options.chatInfo = emojiLine(TalkType::talkWithEmo, 2, 7);
    const TileChatLayout both(options, kWidth, kEmoji);
    EXPECT_EQ(both.emojiPath(), QStringLiteral("assets/images/lumy_move_gif/7.gif"));
    // The text comes back between U+2068 and U+2069, the marks that open and close a bidirectional
    // isolate.
    EXPECT_EQ(both.textLines(), QStringList{QStringLiteral("\u2068안녕하세요\u2069")});
    EXPECT_GT(both.emojiRect().top(), 0);

    // A hidden author's line shows only the hidden text, even for an emoji line.
    options.chatInfo = emojiLine(TalkType::talkWithEmo, 2, 7, true);
    const TileChatLayout hidden(options, kWidth, kEmoji);
    EXPECT_EQ(hidden.textLines(), QStringList{TileChatLayout::kHiddenText});
    EXPECT_TRUE(hidden.emojiRect().isNull());

    // The preview's compact row: one line, no picture.
    options.chatInfo = emojiLine(TalkType::talkWithEmo, 1, 3);
    options.chatInfo.talkText = QStringLiteral("아주 긴 채팅 ").repeated(20);
    options.isCompact = true;
    options.isShowEmoji = false;
    options.maxLines = 1;
    const TileChatLayout compact(options, kWidth, kEmoji);
    EXPECT_TRUE(compact.emojiRect().isNull());
    ASSERT_EQ(compact.textLines().size(), 1);
    // The ellipsis comes before the closing mark, so the cut line is still a closed isolate.
    EXPECT_TRUE(compact.textLines().constFirst().endsWith(QStringLiteral("\u2026\u2069")));

    // Another listener's line is drawn cleaned, each line an isolated run: an override never
    // closed cannot turn what follows it, a closed one stays inside its run.
    options = TileChatOptions{};
    options.chatInfo = emojiLine(TalkType::talkOnly, 0, 0);
    // The literals are split because a hex escape takes in every hex digit that follows: joined to
    // "evil", the escape for U+202E would swallow the first e.
    const char16_t written[] = u"A\0B\x01\x07\x1b[31mRED\x1b[0m\t\x202e"
                               u"evil\x202c end\r\nnext \x202e"
                               u"leak";
    // The length is passed because the text holds a NUL, where a search for the end would stop;
    // size counts the terminator, hence the - 1.
    options.chatInfo.talkText = QString::fromUtf16(written, std::size(written) - 1);
    const TileChatLayout messy(options, kWidth, kEmoji);
    // NUL, 0x01, 0x07 and ESC are dropped, the printable rest of the colour codes stays, the tab
    // becomes a space and CR LF makes one line break. The override closed by U+202C is kept; the
    // one left open on the second line is removed.
    EXPECT_EQ(messy.textLines(), (QStringList{QString::fromUtf16(u"\x2068"
                                                                 u"AB[31mRED[0m \x202e"
                                                                 u"evil\x202c end\x2069"),
                                              QString::fromUtf16(u"\x2068next leak\x2069")}));
    // What the row reads as is the same text without the marks.
    EXPECT_EQ(TileChat::shownText(options.chatInfo), QString::fromUtf16(u"AB[31mRED[0m \x202e"
                                                                        u"evil\x202c end\nnext leak"));
}

// The rectangles the layout gives for its text are where it paints it, at ratio 1 and 2: every
// dot of ink lies in one of them, each line of the text ends where its letters do (a wrapped
// line's trailing blank aside), and the name, ID and time hold their texts' ink.
TEST(TileChat, TextRectanglesAreWhereTheRowPaintsItsText)
{
    constexpr int kWidth = 260;
    struct Case
    {
        const char *name;
        TileChatOptions options;
    };
    // Compact rows get one line; 99 is far above what the full rows need, so their whole text is
    // laid out.
    const auto withText = [](const QString &text, bool compact = false, bool blocked = false) {
        TileChatOptions options;
        options.chatInfo = emojiLine(TalkType::talkOnly, 0, 0, blocked);
        options.chatInfo.talkText = text;
        options.isCompact = compact;
        options.maxLines = compact ? 1 : 99;
        return options;
    };
    const QString seventy = QStringLiteral("오늘 저녁 노래 정말 좋네요 퇴근길에 듣고 있어요 다음 곡도 기대할게요 신청곡 꼭 틀어주세요!!");
    const Case cases[] = {
        {"a long line wrapped", withText(seventy)},
        {"latin words", withText(QStringLiteral("The quick brown fox jumps over the lazy dog again and again, twice."))},
        {"a short line", withText(QStringLiteral("안녕"))},
        {"the preview's row", withText(seventy, true)},
        {"a hidden author", withText(seventy, false, true)},
    };
    for (const Case &c : cases) {
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + " at ratio " + std::to_string(ratio));
            const TileChatLayout layout(c.options, kWidth, 60);
            const QList<QRect> rects = layout.textRects();
            const qsizetype lines = layout.textLines().size();
            ASSERT_GE(lines, 1);
            ASSERT_GE(rects.size(), lines);
            // textRects puts the text lines last, one rectangle for each line, and what comes
            // before belongs to the author: with five rectangles and two lines, the first three
            // are the author's.
            const QList<QRect> lineRects = rects.mid(rects.size() - lines);
            const QList<QRect> authorRects = rects.mid(0, rects.size() - lines);
            // The image has ratio times as many pixels each way, and its own ratio is set so that
            // the layout still paints in logical coordinates: 260 wide becomes 520 pixels at ratio
            // 2.
            QImage image(QSize(kWidth, layout.height()) * ratio, QImage::Format_ARGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            {
                // The block ends the painter before the image's pixels are read.
                QPainter painter(&image);
                painter.setRenderHint(QPainter::TextAntialiasing);
                layout.paint(painter, QPoint(0, 0));
            }
            // The logical rectangle one device pixel covers, tested with a pixel of slack.
            const auto within = [ratio](const QList<QRect> &in, int x, int y) {
                const QPointF at(x / ratio, y / ratio);
                return std::any_of(in.cbegin(), in.cend(), [&](const QRect &rect) { return QRectF(rect).adjusted(-1, -1, 1, 1).contains(at); });
            };
            // Rightmost device column with ink for each line; -1 stays when a line painted
            // nothing.
            QList<int> inkRight(lines, -1);
            QList<int> authorInk(authorRects.size(), 0);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // Gray above 200 counts as paper, so the faintest edges of smoothed letters
                    // are not taken for ink.
                    if (qGray(image.pixel(x, y)) > 200)
                        continue;
                    EXPECT_TRUE(within(rects, x, y)) << "ink at " << x / ratio << "," << y / ratio;
                    const QPoint point(int(x / ratio), int(y / ratio));
                    for (qsizetype i = 0; i < lines; ++i)
                        inkRight[i] = lineRects.at(i).contains(point) ? std::max(inkRight.at(i), x) : inkRight.at(i);
                    for (qsizetype i = 0; i < authorRects.size(); ++i)
                        authorInk[i] += authorRects.at(i).contains(point) ? 1 : 0;
                }
            }
            QFont textFont;
            textFont.setPixelSize(TileChatLayout::kTextSize);
            // A wrapped line's rectangle may include the blank it was broken at, so the allowance
            // is one space plus three pixels.
            const int blank = QFontMetrics(textFont).horizontalAdvance(QLatin1Char(' ')) + 3;
            for (qsizetype i = 0; i < lines; ++i) {
                // QRect::right() is the last column inside, so 259 is the limit for a width of
                // 260.
                EXPECT_LE(lineRects.at(i).right(), kWidth - 1);
                ASSERT_GE(inkRight.at(i), 0) << "line " << i << " painted nothing";
                EXPECT_LE(lineRects.at(i).right() - inkRight.at(i) / ratio, blank) << "line " << i << " ends past its letters";
            }
            for (qsizetype i = 0; i < authorRects.size(); ++i)
                EXPECT_GT(authorInk.at(i), 0) << "the author's text " << i << " holds no ink";
        }
    }
}

TEST(TileChat, TextWrapsToItsLineLimitAndEndsInAnEllipsis)
{
    QFont font;
    font.setPixelSize(14);
    const QString longText = QStringLiteral("가나다라마바사 ").repeated(40);
    const QStringList three = TileChat::wrapText(longText, font, 200, 3);
    ASSERT_EQ(three.size(), 3);
    EXPECT_TRUE(three.last().endsWith(QChar(0x2026)));
    // A written line break splits the text even where the width has room for both parts, and a
    // text that fits gets no ellipsis.
    EXPECT_EQ(TileChat::wrapText(QStringLiteral("첫 줄\n둘째 줄"), font, 300, 99),
              (QStringList{QStringLiteral("첫 줄"), QStringLiteral("둘째 줄")}));
    EXPECT_EQ(TileChat::wrapText(QStringLiteral("짧은 줄"), font, 300, 1), QStringList{QStringLiteral("짧은 줄")});
}

TEST(EmojiMessenger, ChoosingNeedsClassAndCodeAndClearingResets)
{
    LogCapture log;
    ControlEmojiContainerMessenger messenger;
    QSignalSpy changed(&messenger, &toolkit::ChangeNotifier::changed);
    messenger.selectEmoji(2, 7);
    EXPECT_TRUE(messenger.isSelected());
    EXPECT_TRUE(log.contains(QStringLiteral("이모지 선택됨, {EmoClass: 2, EmoCode: 7}")));
    // A class or code of 0 is stored but leaves the chosen flag as it was.
    messenger.selectEmoji(0, 3);
    EXPECT_TRUE(messenger.isSelected());
    EXPECT_EQ(messenger.emoClass(), 0);
    EXPECT_EQ(messenger.emoCode(), 3);
    messenger.emojiSettingClear();
    EXPECT_FALSE(messenger.isSelected());
    messenger.selectEmoji(1, 0);
    EXPECT_FALSE(messenger.isSelected());
    messenger.openEmojiContainer();
    EXPECT_TRUE(messenger.isOpen());
    messenger.closeEmojiContainer();
    EXPECT_FALSE(messenger.isOpen());
    // Six notifications for six calls: three selections, one clear, one open and one close. The
    // selections that leave the chosen flag alone count too.
    EXPECT_EQ(changed.count(), 6);
}

TEST(EmojiPicker, CellsAreHitByTheirSquaresOnly)
{
    constexpr int kWidth = 432;
    // Two margins of 10 and four gaps of 5 come off the width; 392 / 5 is 78.4, cut to 78.
    const int side = EmojiGrid::cellSide(kWidth); // (432 - 20 - 20) / 5
    EXPECT_EQ(side, 78);
    struct Case
    {
        QPoint point;
        int count;
        int code;
    };
    // Cells start at (10, 10) and repeat every 83 pixels, side plus gap, in rows of five. The
    // first covers 10 to 87, so 88 falls in the gap and 93 opens the second. In the ninth row, y
    // 674, the first column is 8 * 5 + 1 = 41. Codes count from 1 and 0 means no cell.
    const Case cases[] = {
        {{10, 10}, 41, 1},
        {{9, 10}, 41, 0},         // in the free space around the grid
        {{10 + side, 20}, 41, 0}, // between two cells
        {{10 + side + 5, 20}, 41, 2},
        {{10 + 4 * (side + 5) + 1, 20}, 41, 5},
        {{kWidth - 5, 20}, 41, 0}, // beyond the fifth column
        {{10, 10 + side + 5}, 41, 6},
        {{10 + side + 5, 10 + 8 * (side + 5)}, 41, 0}, // the 42nd cell does not exist
        {{10, 10 + 8 * (side + 5)}, 41, 41},
        {{10 + 2 * (side + 5), 10 + 6 * (side + 5)}, 32, 0},
        {{10 + (side + 5), 10 + 6 * (side + 5)}, 32, 32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        EXPECT_EQ(EmojiGrid::cellAt(c.point, kWidth, c.count), c.code);
    }
}

TEST(EmojiPicker, TheHostShowsThePickerWhileOpenAndCellsChoose)
{
    ControlEmojiContainer host;
    host.resize(432, 768);
    auto *content = new QWidget;
    host.setChild(content);
    host.show();
    ControlEmojiContainerMessenger &messenger = host.messenger();
    EXPECT_EQ(&messenger, &host.messenger());
    EXPECT_EQ(host.picker(), nullptr);

    messenger.openEmojiContainer();
    ASSERT_NE(host.picker(), nullptr);
    // The picker covers the lowest 250 pixels over the full width: 768 - 250 = 518 is its top.
    EXPECT_EQ(host.picker()->geometry(), QRect(0, 768 - 250, 432, 250));
    EXPECT_EQ(host.picker()->page(0)->cellCount(), 41);
    EXPECT_EQ(host.picker()->page(1)->cellCount(), 32);

    QTest::mouseClick(host.picker()->tab(1), Qt::LeftButton);
    EXPECT_EQ(host.picker()->tabIndex(), 1);
    EmojiGrid *animated = host.picker()->page(1);
    // The centre is worked out from the page's actual width. Tabs count from 0 and classes from 1,
    // so a cell on page 1 gives class 2.
    QTest::mouseClick(animated, Qt::LeftButton, {}, EmojiGrid::cellRect(7, animated->width()).center());
    EXPECT_TRUE(messenger.isSelected());
    EXPECT_EQ(messenger.emoClass(), 2);
    EXPECT_EQ(messenger.emoCode(), 7);
    EXPECT_TRUE(messenger.isOpen()); // choosing does not close the picker

    // Made anew each time: the first tab again.
    messenger.closeEmojiContainer();
    // Closing drops the picker, so pointers into it, such as animated, must not be used from here
    // on.
    EXPECT_EQ(host.picker(), nullptr);
    messenger.openEmojiContainer();
    ASSERT_NE(host.picker(), nullptr);
    EXPECT_EQ(host.picker()->tabIndex(), 0);
}

} // namespace

namespace {

TEST(ChatArtwork, EveryPictureOfTheTablesAndTheChatIconsIsBundled)
{
    QStringList paths;
    // Code 0 is included though it stands for picture 1 again; a code missing from the table would
    // give an empty path, which does not load as an image.
    for (int code = 0; code <= emoji_table::kStillCount; ++code)
        paths.append(emoji_table::pickerPath(1, code));
    for (int code = 0; code <= emoji_table::kAnimatedCount; ++code)
        paths.append(emoji_table::pickerPath(2, code));
    for (const char *icon : {"lumy/ic_lumy_on.png", "lumy/ic_lumy_off.png", "lumy/ic_lumy_play_on.png", "lumy/ic_lumy_play_off.png",
                             "arrow_upward.png", "ic_chat/ic_board_emo_on.png", "ic_chat/ic_board_emo_off.png", "icon_chat_send.png",
                             "ic_chat/ic_private.png"})
        paths.append(QStringLiteral("assets/images/") + QLatin1String(icon));
    for (const QString &path : std::as_const(paths))
        EXPECT_FALSE(QImage(QStringLiteral(":/") + path).isNull()) << qPrintable(path);

    // Starts at 1, since 0 would only load the first animation again. More than one frame tells an
    // animation from a still gif.
    for (int code = 1; code <= emoji_table::kAnimatedCount; ++code) {
        QMovie movie(QStringLiteral(":/") + emoji_table::displayPath(2, code));
        EXPECT_TRUE(movie.isValid()) << code;
        EXPECT_GT(movie.frameCount(), 1) << code;
    }
    // The font's licence travels with the pictures made from it.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/assets/images/lumy/NotoColorEmoji-LICENSE.txt")));
}

} // namespace
