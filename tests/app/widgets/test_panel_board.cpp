#include "app/controllers/panel_board_controller.h"
#include "app/controllers/report_flow.h"
#include "app/models/model_my_chat.h"
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/dialogs/dialog_radio.h"
#include "app/widgets/my/my_tiles.h"
#include "app/widgets/panels/panel_board.h"
#include "app/widgets/panels/panel_board_list.h"
#include "app/widgets/panels/panel_board_list_p.h"
#include "app/widgets/panels/panel_board_p.h"
#include "app/widgets/panels/panel_board_preview.h"
#include "app/widgets/tiles/emoji_table.h"
#include "app/widgets/tiles/tile_chat.h"
#include "tests/app/widgets/chat_fixture.h"
#include "tests/support/double_click.h"
#include "tests/support/fake_sign_in.h"
#include "tests/support/long_paste.h"
#include "toolkit/fire_and_forget.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTimeZone>

using namespace chat_testing;
using fakes::FakeReply;

const QString kFirstLines = QStringLiteral("/50/01/GetInfo_Chat.asp");

namespace {

// Starts a task; the result is there once it has finished.
template<typename T>
std::shared_ptr<std::optional<T>> start(QCoro::Task<T> task)
{
    auto out = std::make_shared<std::optional<T>>();
    toolkit::fireAndForget(
        [](QCoro::Task<T> running, std::shared_ptr<std::optional<T>> result) -> QCoro::Task<void> {
            const T value = co_await std::move(running);
            *result = value;
        }(std::move(task), out),
        QStringLiteral("test"));
    return out;
}

QList<qint64> ids(const QList<ChatInfo> &lines)
{
    QList<qint64> out;
    for (const ChatInfo &line : lines)
        out.append(line.talkID);
    return out;
}

class BoardTest : public ChatTest
{
public:
    void SetUp() override
    {
        ChatTest::SetUp();
        setBlocked(false);
        server.route(kWriteChat, FakeReply::json(resultBody(QStringLiteral("SUC"), true)));
        server.route(kWriteNotify, FakeReply::json(resultBody(QStringLiteral("SUC"))));
    }

    // Opens the board on the first lines the server gives it (and waits for them).
    PanelBoard *openBoard(const QList<QJsonObject> &firstLines = {})
    {
        server.route(kFirstLines, FakeReply::json(QJsonDocument(reply(firstLines)).toJson(QJsonDocument::Compact)));
        board = show<PanelBoard>([this] { return new PanelBoard(context, false); });
        waitFor([this] { return !server.requestsTo(kCheckBlocked).isEmpty() && !server.requestsTo(kFirstLines).isEmpty(); });
        waitFor([this, count = firstLines.size()] { return chat->boardList().size() == count; });
        settle();
        return board;
    }
    PanelBoardController &controller() const { return board->state()->controller(); }
    void answerBlockedCheck(const FakeReply &answer) { server.route(kCheckBlocked, answer); }
    QPointer<QWidget> boardContext() const { return board->state()->inputRow(); }
    void type(const QString &text) { controller().textController()->setPlainText(text); }

    // Sends and answers the dialog that comes with dialogButton; answers the send's result.
    std::optional<bool> send(const QString &expectDialog = {}, const QString &dialogButton = QStringLiteral("확인"))
    {
        auto result = start(controller().sendText(boardContext()));
        if (!expectDialog.isEmpty()) {
            EXPECT_TRUE(waitForDialog(expectDialog)) << expectDialog.toStdString() << " / shown: " << dialogText().toStdString();
            EXPECT_TRUE(tapDialogButton(dialogButton));
        }
        waitFor([&] { return result->has_value(); });
        settle();
        return *result;
    }

    // The lines of the board that say text.
    qsizetype shown(const QString &text) const
    {
        return std::count_if(chat->boardList().cbegin(), chat->boardList().cend(), [&text](const ChatInfo &line) { return line.talkText == text; });
    }
    // The chat read back is what held holds when it is asked.
    void serveChat(std::shared_ptr<QList<QJsonObject>> held)
    {
        server.route(kFirstLines, [held](const fakes::RecordedRequest &) {
            return FakeReply::json(QJsonDocument(reply(*held)).toJson(QJsonDocument::Compact));
        });
    }

    PanelBoard *board = nullptr;
};

TEST_F(BoardTest, ASendStopsAtEachCheckBeforeTheWriteRequest)
{
    struct Case
    {
        const char *name;
        std::function<void(BoardTest &)> setUp;
        QString text;
        QString dialog;
        QString button;
    };
    const Case cases[] = {
        {"signed out: the login question", [](BoardTest &t) { t.signIn(false); }, QStringLiteral("안녕"),
         QStringLiteral("로그인이 필요합니다."), QStringLiteral("취소")},
        {"blocked: the blocked message", [](BoardTest &t) { t.setBlocked(true); }, QStringLiteral("안녕"),
         QStringLiteral("채팅이 차단된 사용자입니다."), QStringLiteral("확인")},
        {"the blocked check unanswered: nothing is sent, and the listener is told",
         [](BoardTest &t) { t.answerBlockedCheck(FakeReply::closeWithoutAnswer()); }, QStringLiteral("안녕"),
         PanelBoardController::kSendFailedMessage, QStringLiteral("확인")},
        {"white space only and no emoji", [](BoardTest &) {}, QStringLiteral("  \n \t "), QStringLiteral("채팅을 입력해 주십시오."),
         QStringLiteral("확인")},
    };
    openBoard();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signIn(true);
        setBlocked(false);
        c.setUp(*this);
        type(c.text);
        server.clearRequests();
        const std::optional<bool> sent = send(c.dialog, c.button);
        EXPECT_EQ(sent, false);
        EXPECT_TRUE(server.requestsTo(kWriteChat).isEmpty());
        EXPECT_EQ(controller().textController()->toPlainText(), c.text);
        settle(3000);
    }
    // The blank text gives the focus back to the field.
    EXPECT_TRUE(board->state()->inputRow()->field()->hasFocus());
}

TEST_F(BoardTest, TheTalkTypeFollowsTheTextAndTheEmoji)
{
    struct Case
    {
        const char *name;
        QString text;
        int emoClass;
        int emoCode;
        QString talkType;
        QString sentText;
    };
    const Case cases[] = {
        {"emoji only", QStringLiteral("   "), 2, 7, QStringLiteral("1"), QString()},
        {"text only", QStringLiteral(" 안녕하세요 "), 0, 0, QStringLiteral("0"), QStringLiteral("안녕하세요")},
        {"text with emoji", QStringLiteral("좋아요"), 1, 41, QStringLiteral("2"), QStringLiteral("좋아요")},
        {"a class without a code is no emoji", QStringLiteral("글"), 1, 0, QStringLiteral("0"), QStringLiteral("글")},
    };
    openBoard();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        type(c.text);
        emoji.selectEmoji(c.emoClass, c.emoCode);
        server.clearRequests();
        EXPECT_EQ(send(), true);
        const QList<fakes::RecordedRequest> writes = server.requestsTo(kWriteChat);
        ASSERT_EQ(writes.size(), 1);
        EXPECT_EQ(param(writes[0], QStringLiteral("talkType")), c.talkType);
        EXPECT_EQ(param(writes[0], QStringLiteral("talkText")), c.sentText);
        EXPECT_EQ(param(writes[0], QStringLiteral("emoClass")), QString::number(c.emoClass));
        EXPECT_EQ(param(writes[0], QStringLiteral("emoCode")), QString::number(c.emoCode));
        settle(3000);
    }
}

TEST_F(BoardTest, ASuccessfulSendShowsTheOwnLineAtOnceAndStoresACopy)
{
    // The afternoon of 19 March 2024 at 15:07, Korea time.
    time.clock.set(QDateTime(QDate(2024, 3, 19), QTime(15, 7, 3), QTimeZone(9 * 3600)).toMSecsSinceEpoch());
    openBoard({talk(2), talk(1)});
    settle();
    controller().setWhisper(1);
    emoji.selectEmoji(1, 3);
    type(QStringLiteral("\"따옴표\" 인사"));
    EXPECT_EQ(send(), true);

    const QList<fakes::RecordedRequest> writes = server.requestsTo(kWriteChat);
    ASSERT_EQ(writes.size(), 1);
    const std::pair<const char *, QString> expected[] = {
        {"ch", QStringLiteral("0")},
        {"pid", QString::number(kOnair)},
        {"userNo", QString::number(kMe)},
        {"whisper", QStringLiteral("1")},
        {"talkType", QStringLiteral("2")},
        {"emoClass", QStringLiteral("1")},
        {"emoCode", QStringLiteral("3")},
        {"talkText", QStringLiteral("\"따옴표\" 인사")},
    };
    for (const auto &[key, value] : expected)
        EXPECT_EQ(param(writes[0], QString::fromLatin1(key)), value) << key;

    const ChatInfo &own = chat->boardList().constFirst();
    EXPECT_LT(own.talkID, 0);
    EXPECT_EQ(own.postType, ChatPostType::secret);
    EXPECT_EQ(own.talkText, QStringLiteral("\"따옴표\" 인사"));
    EXPECT_EQ(ids(chat->boardList()).mid(1, 2), (QList<qint64>{2, 1}));
    // The input is cleared, the mode stays.
    EXPECT_TRUE(controller().textController()->toPlainText().isEmpty());
    EXPECT_FALSE(emoji.isSelected());
    EXPECT_EQ(controller().whisper(), 1);

    settle();
    const QList<ModelMyChat> chats = testing_support::runTask(myData.getMyChatList());
    ASSERT_FALSE(chats.isEmpty());
    const ModelMyChat &stored = chats.constFirst();
    EXPECT_EQ(stored.content, QStringLiteral("따옴표 인사"));
    EXPECT_EQ(stored.regDate, QStringLiteral("2024-03-19 오후 3:07"));
    EXPECT_EQ(stored.textType, 2);
    EXPECT_EQ(stored.progID, kOnair);
    EXPECT_EQ(stored.progName, QStringLiteral("아침의 노래"));
    EXPECT_EQ(stored.userID, QStringLiteral("demo"));
    EXPECT_EQ(stored.dispName, QStringLiteral("데모"));
}

// An emoji-only line has no text: the member's page shows the picture that was sent, and a
// line kept before the picture was kept says that it was an emoji, never an empty row.
TEST_F(BoardTest, AnEmojiOnlyLineIsKeptWithItsPictureForTheMembersPage)
{
    openBoard({talk(2)});
    settle();
    emoji.selectEmoji(1, 3);
    EXPECT_EQ(send(), true);
    settle();
    const QList<ModelMyChat> chats = testing_support::runTask(myData.getMyChatList());
    ASSERT_FALSE(chats.isEmpty());
    const ModelMyChat &stored = chats.constFirst();
    EXPECT_EQ(stored.textType, 1);
    EXPECT_TRUE(stored.content.isEmpty());
    EXPECT_EQ(stored.emoClass, 1);
    EXPECT_EQ(stored.emoCode, 3);

    const TileMyChat shown(stored);
    const auto *picture = shown.findChild<AssetIcon *>(QStringLiteral("myChatEmoji"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->path(), emoji_table::pickerPath(1, 3));
    for (const QLabel *label : shown.findChildren<QLabel *>())
        EXPECT_FALSE(label->objectName() != QStringLiteral("myBadge") && label->objectName() != QStringLiteral("myFoot") && label->text().isEmpty());

    ModelMyChat older = stored;
    older.emoClass = 0;
    older.emoCode = 0;
    const TileMyChat kept(ModelMyChat::fromJson(QJsonDocument::fromJson(older.toString().toUtf8()).object()));
    EXPECT_EQ(kept.findChild<AssetIcon *>(QStringLiteral("myChatEmoji")), nullptr);
    const QList<QLabel *> labels = kept.findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(), [](const QLabel *label) { return label->text() == TileMyChat::kEmojiOnlyText; }));
}

TEST_F(BoardTest, OneSendAtATimeAndOneAttemptPerTwoWholeSeconds)
{
    openBoard();
    // Whole seconds of time passing, whatever the wall clock says.
    const auto passTo = [this](qint64 monotonicMs) { time.clock.add(monotonicMs - time.clock.monotonicMsecs()); };
    // 0.9 s into a second: the next whole second is still too early, the one after is not.
    const qint64 firstSecond = time.clock.monotonicMsecs() / 1000 + 1;
    passTo(firstSecond * 1000 + 900);
    // The first line's answer comes late enough for the second press to find it still going,
    // also in a slow (sanitized) build.
    server.route(kWriteChat, FakeReply::json(resultBody(QStringLiteral("SUC"), true)).delayed(2000));
    type(QStringLiteral("첫 줄"));
    auto first = start(controller().sendText(boardContext()));
    ASSERT_TRUE(waitFor([this] { return !server.requestsTo(kWriteChat).isEmpty(); }));
    EXPECT_TRUE(controller().isSending());
    type(QStringLiteral("둘째 줄"));
    // Typed and sent later than a double click's second click would come.
    time.clock.add(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    EXPECT_EQ(send(QStringLiteral("전송중입니다")), false);
    ASSERT_TRUE(waitFor([&] { return first->has_value(); }));
    EXPECT_FALSE(controller().isSending());

    EXPECT_EQ(controller().lastSendSecond(), firstSecond);
    passTo((firstSecond + 1) * 1000 + 999); // the next whole second
    type(QStringLiteral("셋째 줄"));
    EXPECT_EQ(send(QStringLiteral("반복된 채팅은 제한됩니다")), false);
    passTo((firstSecond + 2) * 1000); // two whole seconds after
    EXPECT_EQ(send(), true);
    EXPECT_EQ(server.requestsTo(kWriteChat).size(), 2);

    // The wall clock set back a minute holds no send back, nor lets one through early.
    time.clock.step(-60'000);
    type(QStringLiteral("넷째 줄"));
    EXPECT_EQ(send(QStringLiteral("반복된 채팅은 제한됩니다")), false);
    time.clock.add(2000);
    EXPECT_EQ(send(), true);
    EXPECT_EQ(server.requestsTo(kWriteChat).size(), 3);
}

TEST_F(BoardTest, AFailedSendKeepsTheInputAndSendingPossible)
{
    struct Case
    {
        const char *name;
        FakeReply reply;
        QString dialog; // empty: no message
        int reads;      // no readable answer: the chat is read back twice, the line not there
    };
    const Case cases[] = {
        {"refused with ERR", FakeReply::json(resultBody(QStringLiteral("ERR"), true)),
         QStringLiteral("전송에 실패했습니다. 잠시 후 다시 시도해주세요"), 0},
        {"no answer at all", FakeReply::closeWithoutAnswer(), QStringLiteral("전송에 실패했습니다. 잠시 후 다시 시도해주세요"), 2},
        // The same line failed without an answer before: it is read back first.
        {"an answer without a result", FakeReply::json("{}"), QStringLiteral("전송에 실패했습니다. 잠시 후 다시 시도해주세요"), 3},
        {"another refusal is told with its reason", FakeReply::json(resultBody(QStringLiteral("DUP"), true)),
         QStringLiteral("전송에 실패했습니다. 잠시 후 다시 시도해주세요\n사유: DUP"), 1},
    };
    openBoard({talk(2), talk(1)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.route(kWriteChat, c.reply);
        emoji.selectEmoji(2, 4);
        type(QStringLiteral("남아 있어야 할 글"));
        const qsizetype reads = server.requestsTo(kFirstLines).size();
        if (c.reads >= 2) {
            auto result = start(controller().sendText(boardContext()));
            ASSERT_TRUE(waitFor([&] { return server.requestsTo(kFirstLines).size() == reads + c.reads - 1; }));
            lookAgain();
            EXPECT_TRUE(waitForDialog(c.dialog));
            EXPECT_TRUE(tapDialogButton(QStringLiteral("확인")));
            ASSERT_TRUE(waitFor([&] { return result->has_value(); }));
        } else {
            EXPECT_EQ(send(c.dialog), true);
        }
        EXPECT_EQ(server.requestsTo(kFirstLines).size(), reads + c.reads);
        if (c.dialog.isEmpty()) {
            EXPECT_EQ(dialog(), nullptr);
        }
        EXPECT_FALSE(controller().isSending());
        EXPECT_EQ(controller().textController()->toPlainText(), QStringLiteral("남아 있어야 할 글"));
        EXPECT_TRUE(emoji.isSelected());
        settle(3000);
    }
    server.route(kWriteChat, FakeReply::json(resultBody(QStringLiteral("SUC"), true)));
    EXPECT_EQ(send(), true);
    EXPECT_TRUE(controller().textController()->toPlainText().isEmpty());
}

// The member's line of text with its server id, as the chat gives it back.
QJsonObject ownTalk(qint64 id, const QString &text)
{
    QJsonObject mine = talk(id, kMe);
    mine.insert(QStringLiteral("userID"), QStringLiteral("demo"));
    mine.insert(QStringLiteral("talkText"), text);
    return mine;
}

// A line whose answer comes after 8 s, past the 5 s wait: the chat is read back, and once more
// a little later when the line is not there yet. A line of the member saying it, newer than what
// the board showed, is the line, made at once or after the wait: shown once (also when the feed
// brought it during the wait, or brings its echo after) and the field emptied. An identical line
// of the member from before, or the same line sent just before and still waiting for its echo,
// is not it: the failure is told and the text stays. One line reaches the server, though the
// listener presses send again meanwhile.
TEST_F(BoardTest, ALineWhoseAnswerIsLateIsReadBackAndShownOnce)
{
    enum class Commit {
        atOnce,
        afterTheWait,
        never
    };
    struct Case
    {
        const char *name;
        Commit commit;
        bool feedFirst;   // the feed brings the line before the wait ends
        bool waitingSame; // the same line was sent just before, its echo not come yet
        bool made;
    };
    const Case cases[] = {
        {"there", Commit::atOnce, false, false, true},
        {"there, brought by the feed first", Commit::atOnce, true, false, true},
        {"carried out after the wait", Commit::afterTheWait, false, false, true},
        {"not there beside an identical line of before", Commit::never, false, false, false},
        {"not there beside the same line waiting for its echo", Commit::never, false, true, false},
    };
    const QString text = QStringLiteral("ㅋㅋ");
    openBoard({talk(20), talk(10)});
    BoardInputRow *row = board->state()->inputRow();
    qint64 nextId = 900;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settle(3000); // clear of the two-second limit of the last send
        // The member's identical line of before the board opened.
        auto held = std::make_shared<QList<QJsonObject>>(QList<QJsonObject>{talk(20), talk(10), ownTalk(5, text)});
        serveChat(held);
        if (c.waitingSame) {
            server.route(kWriteChat, [held, id = ++nextId, text](const fakes::RecordedRequest &) {
                held->prepend(ownTalk(id, text));
                return FakeReply::json(resultBody(QStringLiteral("SUC"), true));
            });
            type(text);
            QTest::mouseClick(row->sendButton(), Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return !controller().isSending() && controller().textController()->isEmpty(); }));
            settle(3000);
        }
        const QJsonObject mine = ownTalk(++nextId, text);
        server.route(kWriteChat, [held, mine, c](const fakes::RecordedRequest &) {
            if (c.commit == Commit::atOnce)
                held->prepend(mine);
            return FakeReply::json(resultBody(QStringLiteral("SUC"), true)).delayed(8000);
        });
        const qsizetype writes = server.requestsTo(kWriteChat).size();
        const qsizetype reads = server.requestsTo(kFirstLines).size();
        const qsizetype before = shown(text);

        type(text);
        QTest::mouseClick(row->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(kWriteChat).size() == writes + 1; }));
        if (c.feedFirst)
            chat->onReceiveChatData(reply({mine}));
        settle(5000);
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(kFirstLines).size() == reads + 1; }));
        if (c.commit != Commit::atOnce) {
            if (c.commit == Commit::afterTheWait)
                held->prepend(mine);
            // A press while the read-back waits posts nothing.
            QTest::mouseClick(row->sendButton(), Qt::LeftButton);
            EXPECT_TRUE(waitForDialog(QStringLiteral("전송중입니다")));
            EXPECT_TRUE(tapDialogButton(QStringLiteral("확인")));
            lookAgain();
            ASSERT_TRUE(waitFor([&] { return server.requestsTo(kFirstLines).size() == reads + 2; }));
        }
        ASSERT_TRUE(waitFor([&] { return !controller().isSending(); }));
        settle();
        EXPECT_EQ(server.requestsTo(kWriteChat).size(), writes + 1);
        if (c.made) {
            EXPECT_TRUE(controller().textController()->toPlainText().isEmpty());
            EXPECT_EQ(shown(text), before + 1);
            // The echo of the line that the feed brings later is the same line.
            chat->onReceiveChatData(reply({mine}));
            settle();
            EXPECT_EQ(shown(text), before + 1);
            EXPECT_EQ(dialog(), nullptr) << dialogText().toStdString();
        } else {
            EXPECT_TRUE(waitForDialog(QStringLiteral("전송에 실패했습니다. 잠시 후 다시 시도해주세요")));
            EXPECT_TRUE(tapDialogButton(QStringLiteral("확인")));
            EXPECT_EQ(controller().textController()->toPlainText(), text);
            EXPECT_EQ(shown(text), before);
            type(QString());
        }
    }
}

// A line whose answer is lost and whose chat cannot be read back (the request fails, or a line
// that may be the member's cannot be read) may have gone or not: the listener is told so and
// the text stays. The next press reads the chat back before it sends: the line there, it is
// shown once and not sent again; not there, it is sent.
TEST_F(BoardTest, ALineWhoseOutcomeIsUnknownIsReadBackBeforeItIsSentAgain)
{
    struct Case
    {
        const char *name;
        FakeReply unreadable;
        bool made;
    };
    QJsonObject wrongKind = ownTalk(30, QStringLiteral("?"));
    wrongKind.insert(QStringLiteral("talkType"), QJsonArray{1});
    const Case cases[] = {
        {"made, the read-back failing", FakeReply::closeWithoutAnswer(), true},
        {"not made, a line of the wrong kind read back",
         FakeReply::json(QJsonDocument(reply({wrongKind, talk(20), talk(10)})).toJson(QJsonDocument::Compact)), false},
    };
    const QString text = QStringLiteral("확인 못 한 줄");
    openBoard({talk(20), talk(10)});
    BoardInputRow *row = board->state()->inputRow();
    qint64 nextId = 900;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settle(3000);
        auto held = std::make_shared<QList<QJsonObject>>(QList<QJsonObject>{talk(20), talk(10)});
        const QJsonObject mine = ownTalk(++nextId, text);
        server.route(kWriteChat, [held, mine, c](const fakes::RecordedRequest &) {
            if (c.made)
                held->prepend(mine);
            return FakeReply::json(resultBody(QStringLiteral("SUC"), true)).delayed(8000);
        });
        server.route(kFirstLines, c.unreadable);
        const qsizetype writes = server.requestsTo(kWriteChat).size();
        const qsizetype before = shown(text);

        type(text);
        QTest::mouseClick(row->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(kWriteChat).size() == writes + 1; }));
        settle(5000);
        ASSERT_TRUE(waitForDialog(QString::fromUtf8(kUnsurePostText)));
        EXPECT_TRUE(tapDialogButton(QStringLiteral("확인")));
        EXPECT_EQ(controller().textController()->toPlainText(), text);
        EXPECT_EQ(shown(text), before);

        // The chat can be read again; the write answers at once.
        serveChat(held);
        server.route(kWriteChat, [held, mine](const fakes::RecordedRequest &) {
            held->prepend(mine);
            return FakeReply::json(resultBody(QStringLiteral("SUC"), true));
        });
        settle(3000);
        QTest::mouseClick(row->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !controller().isSending() && controller().textController()->isEmpty(); }));
        settle();
        EXPECT_EQ(server.requestsTo(kWriteChat).size(), writes + (c.made ? 1 : 2));
        EXPECT_EQ(shown(text), before + 1);
        EXPECT_EQ(dialog(), nullptr) << dialogText().toStdString();
    }
}

// The server holds a line as it went on the wire ("it's" as "it‘s"): the line shown at once, its
// echo, the lines awaiting their echo and the read-back all compare that form. Answered at once,
// the line shows once; its answer late, it is read back as sent; never carried out, the failure
// is told and the text stays.
TEST_F(BoardTest, ALineIsComparedAsItGoesOnTheWire)
{
    enum class Commit {
        answered,
        late,
        never
    };
    const QString texts[] = {
        QStringLiteral("it's ok"),
        QStringLiteral("‘quoted’ and 'plain'"),
        QStringLiteral("  blanks around  "),
        QStringLiteral("a line\nbreak"),
        QStringLiteral("좋아요 😀 it's"),
    };
    openBoard({talk(20), talk(10)});
    BoardInputRow *row = board->state()->inputRow();
    qint64 nextId = 900;
    for (const Commit commit : {Commit::answered, Commit::late, Commit::never}) {
        for (const QString &typed : texts) {
            SCOPED_TRACE(typed.toStdString() + " / " + std::to_string(int(commit)));
            settle(3000); // clear of the two-second limit of the last send
            auto held = std::make_shared<QList<QJsonObject>>(QList<QJsonObject>{talk(20), talk(10)});
            serveChat(held);
            const qint64 id = ++nextId;
            server.route(kWriteChat, [held, id, commit](const fakes::RecordedRequest &request) {
                // Kept as it came: the builder's form.
                if (commit != Commit::never)
                    held->prepend(ownTalk(id, param(request, QStringLiteral("talkText"))));
                FakeReply answer = FakeReply::json(resultBody(QStringLiteral("SUC"), true));
                return commit == Commit::answered ? answer : answer.delayed(8000);
            });
            const auto own = [this] {
                return std::count_if(chat->boardList().cbegin(), chat->boardList().cend(), [](const ChatInfo &line) { return line.userNo == kMe; });
            };
            const qsizetype ownBefore = own();
            const qsizetype reads = server.requestsTo(kFirstLines).size();

            type(typed);
            QTest::mouseClick(row->sendButton(), Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return server.requestsTo(kWriteChat).size() == 1; }));
            EXPECT_EQ(param(server.requestsTo(kWriteChat).constFirst(), QStringLiteral("talkText")), typed.trimmed().replace(u'\'', QChar(0x2018)));
            if (commit != Commit::answered) {
                settle(5000);
                ASSERT_TRUE(waitFor([&] { return server.requestsTo(kFirstLines).size() == reads + 1; }));
                if (commit == Commit::never) {
                    lookAgain();
                    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kFirstLines).size() == reads + 2; }));
                }
            }
            ASSERT_TRUE(waitFor([&] { return !controller().isSending(); }));
            settle();
            if (commit == Commit::never) {
                EXPECT_TRUE(waitForDialog(PanelBoardController::kSendFailedMessage));
                EXPECT_TRUE(tapDialogButton(QStringLiteral("확인")));
                EXPECT_EQ(controller().textController()->toPlainText(), typed);
                EXPECT_EQ(own(), ownBefore);
                type(QString());
            } else {
                EXPECT_EQ(dialog(), nullptr) << dialogText().toStdString();
                EXPECT_TRUE(controller().textController()->toPlainText().isEmpty());
                // The feed's echo is the line shown.
                chat->onReceiveChatData(reply({held->constFirst()}));
                settle();
                EXPECT_EQ(own(), ownBefore + 1);
            }
            server.clearRequests();
        }
    }
}

// A line told as failed (or as not known to have gone) whose own echo comes after all was made:
// the listener hears so, what was sent leaves the field, and its doubt goes, so that the same
// text typed again is a new line.
TEST_F(BoardTest, ALineToldAsFailedIsSentWhenItsOwnEchoComes)
{
    struct Case
    {
        const char *name;
        bool readable; // the read-back answers (the line not there) or fails (not sure)
        QString told;
    };
    const Case cases[] = {
        {"told as failed", true, PanelBoardController::kSendFailedMessage},
        {"told as not sure", false, QString::fromUtf8(kUnsurePostText)},
    };
    const QString text = QStringLiteral("it's late");
    openBoard({talk(20), talk(10)});
    BoardInputRow *row = board->state()->inputRow();
    qint64 nextId = 900;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settle(3000);
        auto held = std::make_shared<QList<QJsonObject>>(QList<QJsonObject>{talk(20), talk(10)});
        if (c.readable)
            serveChat(held);
        else
            server.route(kFirstLines, FakeReply::closeWithoutAnswer());
        server.route(kWriteChat, FakeReply::json(resultBody(QStringLiteral("SUC"), true)).delayed(8000));
        const qsizetype writes = server.requestsTo(kWriteChat).size();
        type(text);
        QTest::mouseClick(row->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(kWriteChat).size() == writes + 1; }));
        settle(5000);
        if (c.readable)
            lookAgain();
        ASSERT_TRUE(waitForDialog(c.told));
        EXPECT_TRUE(tapDialogButton(QStringLiteral("확인")));
        EXPECT_EQ(controller().textController()->toPlainText(), text);
        PostedEntry sent{0, kMe, ChatInfo::makeMyText(ChatPostType::normal, 0, 0, TalkType::talkOnly, text).contentKey(), QStringLiteral("0/0/%1").arg(kOnair)};
        EXPECT_TRUE(PostReadBack::inDoubt(QStringLiteral("chat"), sent));

        // The server carried it out late: its echo comes.
        chat->onReceiveChatData(reply({ownTalk(++nextId, QStringLiteral("it‘s late"))}));
        EXPECT_TRUE(waitForDialog(PanelBoardController::kSentAfterAllMessage));
        EXPECT_TRUE(tapDialogButton(QStringLiteral("확인")));
        EXPECT_TRUE(controller().textController()->toPlainText().isEmpty());
        EXPECT_FALSE(PostReadBack::inDoubt(QStringLiteral("chat"), sent));
        EXPECT_EQ(shown(QStringLiteral("it‘s late")), 1 + (c.readable ? 0 : 1));
        EXPECT_EQ(server.requestsTo(kWriteChat).size(), writes + 1);
    }
}

// A line whose outcome is not known stays in the member's doubts when the board goes: opened
// again, the same line is read back before it is sent, and found there it is not sent again.
TEST_F(BoardTest, ALineInDoubtIsReadBackFirstAfterTheBoardIsOpenedAgain)
{
    const QString text = QStringLiteral("다시 열어도");
    openBoard({talk(20), talk(10)});
    auto held = std::make_shared<QList<QJsonObject>>(QList<QJsonObject>{talk(20), talk(10)});
    server.route(kWriteChat, [held, text](const fakes::RecordedRequest &) {
        held->prepend(ownTalk(950, text));
        return FakeReply::json(resultBody(QStringLiteral("SUC"), true)).delayed(8000);
    });
    server.route(kFirstLines, FakeReply::closeWithoutAnswer());
    type(text);
    QTest::mouseClick(board->state()->inputRow()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kWriteChat).size() == 1; }));
    settle(5000);
    ASSERT_TRUE(waitForDialog(QString::fromUtf8(kUnsurePostText)));
    EXPECT_TRUE(tapDialogButton(QStringLiteral("확인")));

    // Left and opened again: the chat is readable now.
    settle(3000);
    openBoard({talk(20), talk(10)});
    serveChat(held);
    const qsizetype reads = server.requestsTo(kFirstLines).size();
    type(text);
    QTest::mouseClick(board->state()->inputRow()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kFirstLines).size() > reads && !controller().isSending(); }));
    settle();
    EXPECT_EQ(server.requestsTo(kWriteChat).size(), 1);
    EXPECT_TRUE(controller().textController()->toPlainText().isEmpty());
    EXPECT_EQ(shown(text), 1);
    EXPECT_EQ(dialog(), nullptr) << dialogText().toStdString();
}

// At the top of the hour the chat's server moves on to the next programme while the programme
// heard (behind live) is still the last one: a line goes to the chat the board shows, read at
// the press.
TEST_F(BoardTest, ALineGoesToTheProgrammeOfTheChatShownAtThePress)
{
    constexpr int kNext = kOnair + 1;
    openBoard({talk(20), talk(10)});
    ASSERT_EQ(controller().onairProgramId(), kOnair);
    chat->onReceiveChatData(reply({}, kNext));
    settle();
    EXPECT_EQ(controller().chatProgramId(), kNext);
    type(QStringLiteral("정각 1초 뒤"));
    EXPECT_EQ(send(), true);
    const QList<fakes::RecordedRequest> writes = server.requestsTo(kWriteChat);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(param(writes.constFirst(), QStringLiteral("pid")), QString::number(kNext));
}

// What the listener types while a line goes stays: once it was made, only what was sent leaves
// the field, with its emoji, while an emoji picked meanwhile stays. The "전송중입니다" of a press
// meanwhile closes by itself when the send ends.
TEST_F(BoardTest, WhatIsTypedWhileALineGoesIsKept)
{
    struct Case
    {
        const char *name;
        bool pickedAnother; // an emoji picked while the line went
    };
    const Case cases[] = {{"the sent emoji kept", false}, {"another emoji picked", true}};
    openBoard({talk(20), talk(10)});
    BoardInputRow *row = board->state()->inputRow();
    qint64 nextId = 900;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settle(3000);
        auto held = std::make_shared<QList<QJsonObject>>(QList<QJsonObject>{talk(20), talk(10)});
        QJsonObject mine = ownTalk(++nextId, QStringLiteral("A"));
        mine.insert(QStringLiteral("talkType"), 2);
        mine.insert(QStringLiteral("emoClass"), 1);
        mine.insert(QStringLiteral("emoCode"), 3);
        server.route(kWriteChat, [held, mine](const fakes::RecordedRequest &) {
            held->prepend(mine);
            return FakeReply::json(resultBody(QStringLiteral("SUC"), true)).delayed(8000);
        });
        serveChat(held);
        const qsizetype writes = server.requestsTo(kWriteChat).size();
        emoji.selectEmoji(1, 3);
        type(QStringLiteral("A"));
        QTest::mouseClick(row->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([this] { return controller().isSending(); }));
        QPlainTextEdit *field = row->field();
        field->setFocus();
        field->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, QStringLiteral(" B"));
        if (c.pickedAnother)
            emoji.selectEmoji(2, 7);
        QTest::mouseClick(row->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForDialog(QStringLiteral("전송중입니다")));

        settle(5000);
        ASSERT_TRUE(waitFor([this] { return !controller().isSending(); }));
        settle();
        EXPECT_EQ(controller().textController()->toPlainText(), QStringLiteral("B"));
        EXPECT_EQ(emoji.isSelected(), c.pickedAnother);
        if (c.pickedAnother) {
            EXPECT_EQ(emoji.emoClass(), 2);
            EXPECT_EQ(emoji.emoCode(), 7);
        }
        EXPECT_TRUE(waitFor([this] { return dialog() == nullptr; })) << dialogText().toStdString();
        EXPECT_EQ(server.requestsTo(kWriteChat).size(), writes + 1);
        emoji.emojiSettingClear();
        type(QString());
    }
}

// The listener's own lines that this window did not add (written on another device, or sent
// before an answer was lost) are shown, each once however often the feed repeats them.
TEST_F(BoardTest, OwnLinesFromElsewhereAreShownOnce)
{
    openBoard({talk(1)});
    QJsonObject elsewhere = talk(40, kMe);
    elsewhere.insert(QStringLiteral("userID"), QStringLiteral("demo"));
    chat->onReceiveChatData(reply({elsewhere, talk(3)}));
    chat->onReceiveChatData(reply({elsewhere}));
    settle();
    EXPECT_EQ(ids(chat->boardList()), (QList<qint64>{40, 3, 1}));
}

// Lines numbered past 2^32, as a server that has run for years numbers them: the first lines
// and the polled ones show once each, the listener's own line is the one its echo names, and a
// line whose answer came late is found in the list read back.
TEST_F(BoardTest, LinesNumberedPastThirtyTwoBitsAreShownEchoedAndReadBack)
{
    constexpr qint64 kWide = 6000000000;
    openBoard({talk(kWide + 2), talk(kWide + 1)});
    chat->onReceiveChatData(reply({talk(kWide + 3), talk(kWide + 2)}));
    settle();
    EXPECT_EQ(ids(chat->boardList()), (QList<qint64>{kWide + 3, kWide + 2, kWide + 1}));

    BoardInputRow *row = board->state()->inputRow();
    const auto mine = [](qint64 id, const QString &text) {
        QJsonObject line = talk(id, kMe);
        line.insert(QStringLiteral("userID"), QStringLiteral("demo"));
        line.insert(QStringLiteral("talkText"), text);
        return line;
    };
    const auto shown = [this](const QString &text) {
        return std::count_if(chat->boardList().cbegin(), chat->boardList().cend(), [&text](const ChatInfo &line) { return line.talkText == text; });
    };

    const QString sent = QStringLiteral("넓은 번호의 줄");
    type(sent);
    QTest::mouseClick(row->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !server.requestsTo(kWriteChat).isEmpty() && !controller().isSending(); }));
    settle();
    EXPECT_LT(chat->boardList().constFirst().talkID, 0);
    chat->onReceiveChatData(reply({mine(kWide + 4, sent), talk(kWide + 3)}));
    settle();
    EXPECT_EQ(ids(chat->boardList()), (QList<qint64>{kWide + 4, kWide + 3, kWide + 2, kWide + 1}));
    EXPECT_EQ(shown(sent), 1);

    // The answer comes after the wait; the server holds the line.
    settle(3000);
    const QString late = QStringLiteral("늦게 답하는 넓은 번호의 줄");
    server.route(kWriteChat, FakeReply::json(resultBody(QStringLiteral("SUC"), true)).delayed(8000));
    server.route(kFirstLines, FakeReply::json(QJsonDocument(reply({mine(kWide + 5, late), mine(kWide + 4, sent), talk(kWide + 3)}))
                                                  .toJson(QJsonDocument::Compact)));
    const qsizetype reads = server.requestsTo(kFirstLines).size();
    type(late);
    QTest::mouseClick(row->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kWriteChat).size() == 2; }));
    settle(5000);
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kFirstLines).size() == reads + 1 && !controller().isSending(); }));
    settle();
    EXPECT_TRUE(controller().textController()->toPlainText().isEmpty());
    EXPECT_EQ(shown(late), 1);
    EXPECT_EQ(dialog(), nullptr) << dialogText().toStdString();
    chat->onReceiveChatData(reply({mine(kWide + 5, late)}));
    settle();
    EXPECT_EQ(shown(late), 1);
    EXPECT_EQ(server.requestsTo(kWriteChat).size(), 2);
}

TEST_F(BoardTest, AReportSendsOnlyWithAReasonAndHidesOnSuccess)
{
    openBoard({talk(3, 2005), talk(1, 2003)});
    settle();
    const ChatInfo other = chat->boardList().at(0);
    const auto tapLine = [this](ChatInfo line) {
        return start([](BoardTest *t, ChatInfo chatLine) -> QCoro::Task<bool> {
            co_await t->controller().onClickChat(t->boardContext(), chatLine);
            co_return true;
        }(this, line));
    };

    // The reason dialog closed with its close picture sends nothing.
    auto closed = tapLine(other);
    ASSERT_TRUE(waitForDialog(QStringLiteral("신고하기")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("신고하기")));
    ASSERT_TRUE(waitFor([this] { return dialog<RadioDialog>() != nullptr; }));
    settle(200);
    QTest::mouseClick(dialog<RadioDialog>()->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(server.requestsTo(kWriteNotify).isEmpty());
    EXPECT_FALSE(myData.checkBlockedUser(2005));

    auto reported = tapLine(other);
    ASSERT_TRUE(waitForDialog(QStringLiteral("신고하기")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("신고하기")));
    ASSERT_TRUE(waitFor([this] { return dialog<RadioDialog>() != nullptr; }));
    settle(200);
    QTest::mouseClick(dialog<RadioDialog>()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("신고하였습니다.")));
    const QList<fakes::RecordedRequest> notes = server.requestsTo(kWriteNotify);
    ASSERT_EQ(notes.size(), 1);
    const std::pair<const char *, QString> expected[] = {
        {"ch", QStringLiteral("0")},
        {"codeWhy", QStringLiteral("1")},
        {"pid", QString::number(kOnair)},
        {"problemText", other.talkText},
        {"suspectUserNo", QStringLiteral("2005")},
        {"userNo", QString::number(kMe)},
    };
    for (const auto &[key, value] : expected)
        EXPECT_EQ(param(notes[0], QString::fromLatin1(key)), value) << key;
    EXPECT_TRUE(waitFor([this] { return myData.checkBlockedUser(2005); }));

    // A refused report hides nobody and tells the server's reason; one without an answer says
    // that it is not sure.
    settle(3000);
    server.route(kWriteNotify, FakeReply::json(resultBody(QStringLiteral("ERR"))));
    auto refused = start(controller().submitUserBlocked(1, chat->boardList().constLast(), boardContext()));
    ASSERT_TRUE(waitFor([&] { return refused->has_value(); }));
    ASSERT_TRUE(refused->value().has_value());
    EXPECT_EQ(refused->value()->outcome, WriteOutcome::refused);
    EXPECT_TRUE(waitForDialog(ReportFlow::kFailed + QStringLiteral("\n사유: ERR")));
    settle(3000);
    server.route(kWriteNotify, FakeReply::closeWithoutAnswer());
    auto unanswered = start(controller().submitUserBlocked(1, chat->boardList().constLast(), boardContext()));
    ASSERT_TRUE(waitFor([&] { return unanswered->has_value(); }));
    ASSERT_TRUE(unanswered->value().has_value());
    EXPECT_EQ(unanswered->value()->outcome, WriteOutcome::unknown);
    EXPECT_TRUE(waitForDialog(ReportFlow::kUnsure));
    EXPECT_FALSE(myData.checkBlockedUser(2003));
}

TEST_F(BoardTest, HidingTellsByTheHideUserSetting)
{
    openBoard({talk(30, kMe), talk(21, 3002), talk(11, 3001)});
    for (const bool hideUser : {true, false}) {
        SCOPED_TRACE(hideUser);
        testing_support::runTask(settings.setHideUser(hideUser));
        settle();
        const ChatInfo line = chat->boardList().at(ids(chat->boardList()).indexOf(hideUser ? 11 : 21));
        auto tapped = start([](BoardTest *t, ChatInfo chatLine) -> QCoro::Task<bool> {
            co_await t->controller().onClickChat(t->boardContext(), chatLine);
            co_return true;
        }(this, line));
        ASSERT_TRUE(waitForDialog(QStringLiteral("가리기")));
        ASSERT_TRUE(tapDialogButton(QStringLiteral("가리기")));
        ASSERT_TRUE(waitForDialog(hideUser ? QStringLiteral("해당 사용자를 가렸습니다.") : QStringLiteral("해당 채팅을 가렸습니다.")));
        ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
        ASSERT_TRUE(waitFor([&] { return myData.checkBlockedUser(line.userNo); }));
        settle();
        const bool stays = ids(chat->boardList()).contains(line.talkID);
        EXPECT_EQ(stays, !hideUser);
        if (stays) {
            // A tap on a hidden author's line asks to un-hide.
            const ChatInfo marked = chat->boardList().at(ids(chat->boardList()).indexOf(21));
            EXPECT_TRUE(marked.isBlocked);
            auto unhide = start([](BoardTest *t, ChatInfo chatLine) -> QCoro::Task<bool> {
                co_await t->controller().onClickChat(t->boardContext(), chatLine);
                co_return true;
            }(this, marked));
            ASSERT_TRUE(waitForDialog(QStringLiteral("차단을 해제하시겠습니까?")));
            ASSERT_TRUE(tapDialogButton(QStringLiteral("차단 해제")));
            EXPECT_TRUE(waitFor([&] { return !myData.checkBlockedUser(line.userNo); }));
        }
    }
    // A tap on the listener's own line does nothing.
    auto own = start([](BoardTest *t, ChatInfo chatLine) -> QCoro::Task<bool> {
        co_await t->controller().onClickChat(t->boardContext(), chatLine);
        co_return true;
    }(this, chat->boardList().at(ids(chat->boardList()).indexOf(30))));
    waitFor([&] { return own->has_value(); });
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(BoardTest, LinesWaitWhileTheListenerReadsOlderOnesAndTheArrowReleasesThem)
{
    QList<QJsonObject> lines;
    for (int id = 60; id >= 1; --id)
        lines.append(talk(id));
    openBoard(lines);
    ChatLineList *list = board->state()->lineList();
    QScrollBar *bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_FALSE(board->state()->arrowButton()->isVisible());

    bar->setValue(bar->maximum() / 2);
    settle();
    EXPECT_FALSE(chat->isScrollTop());
    EXPECT_TRUE(board->state()->arrowButton()->isVisible());
    chat->onReceiveChatData(reply({talk(62), talk(61)}));
    settle();
    EXPECT_EQ(ids(chat->tempList()), (QList<qint64>{62, 61}));
    EXPECT_EQ(list->lineModel().lines().constFirst().talkID, 60);

    QTest::mouseClick(board->state()->arrowButton(), Qt::LeftButton);
    settle(PanelBoardState::kScrollToNewestMs + 100);
    EXPECT_EQ(bar->value(), bar->minimum());
    EXPECT_TRUE(chat->isScrollTop());
    EXPECT_TRUE(chat->tempList().isEmpty());
    EXPECT_EQ(list->lineModel().lines().constFirst().talkID, 62);
    EXPECT_FALSE(board->state()->arrowButton()->isVisible());
}

TEST_F(BoardTest, AFullBoardPaintsOnlyTheRowsOnScreenAndAnimatesOnlyThem)
{
    QList<QJsonObject> lines;
    for (int id = 500; id >= 1; --id)
        lines.append(id == 1 ? talk(id, 2003, 2, 0, 2, 9) : talk(id));
    lines[0] = talk(500, 2003, 2, 0, 2, 7); // the newest line has an animated emoji
    openBoard(lines);
    ChatLineList *list = board->state()->lineList();
    ASSERT_EQ(list->lineModel().rowCount(), 500);
    const int before = list->delegate().painted();
    list->viewport()->repaint();
    const int painted = list->delegate().painted() - before;
    int onScreen = 0;
    for (int row = 0; row < 500; ++row)
        onScreen += list->visualRect(list->lineModel().index(row)).intersects(list->viewport()->rect());
    EXPECT_GT(painted, 0);
    EXPECT_LE(painted, onScreen);
    EXPECT_LT(onScreen, 30);

    const QString newest = QStringLiteral("assets/images/lumy_move_gif/7.gif");
    EXPECT_TRUE(list->isPlaying(newest));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    list->viewport()->repaint();
    EXPECT_FALSE(list->isPlaying(newest));
    EXPECT_TRUE(list->isPlaying(QStringLiteral("assets/images/lumy_move_gif/9.gif")));
    board->hide();
    EXPECT_FALSE(list->isPlaying(QStringLiteral("assets/images/lumy_move_gif/9.gif")));
}

TEST_F(BoardTest, TheEmojiPreviewAndTheBlockedBanner)
{
    setBlocked(true);
    openBoard();
    waitFor([this] { return blocked.isBlocked(); });
    settle();
    EXPECT_TRUE(board->state()->noticeBar()->appealButton()->isVisibleTo(board));
    EXPECT_TRUE(board->state()->noticeBar()->text()->toolTip().startsWith(QStringLiteral("demo님은 현재 글쓰기가 차단된 상태입니다.")));
    EXPECT_FALSE(board->state()->inputRow()->controlsEnabled());

    EXPECT_FALSE(board->state()->emojiPreview()->isVisible());
    emoji.selectEmoji(2, 7);
    EXPECT_TRUE(board->state()->emojiPreview()->isVisible());
    EXPECT_EQ(board->state()->emojiPreview()->path(), QStringLiteral("assets/images/lumy_move_gif/7.gif"));
    QTest::mouseClick(board->state()->emojiPreview()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(emoji.isSelected());
    EXPECT_FALSE(board->state()->emojiPreview()->isVisible());

    setBlocked(false);
    testing_support::runTask(blocked.update(0, kOnair));
    settle();
    EXPECT_FALSE(board->state()->noticeBar()->appealButton()->isVisibleTo(board));
    EXPECT_EQ(board->state()->noticeBar()->text()->toolTip(), QStringLiteral("즐거운 채팅 부탁드립니다."));
    EXPECT_TRUE(board->state()->inputRow()->controlsEnabled());
}

// With the picker open the chosen emoji's preview lies over the lines' bottom; where the
// window leaves the lines less than its height (the visible-radio page in the 360 x 640
// window) it is as high as the lines, its close mark whole, and the mark still closes it.
TEST_F(BoardTest, TheEmojiPreviewFitsTheLinesTheWindowLeaves)
{
    openBoard();
    struct Case
    {
        const char *what;
        QSize window;
        bool full;
    };
    const Case cases[] = {
        {"the lines higher than the preview", QSize(432, 768), true},
        {"the lines lower than the preview", QSize(360, 440), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        window->resize(c.window);
        emoji.selectEmoji(1, 5);
        emoji.openEmojiContainer();
        settle();
        BoardEmojiPreview *preview = board->state()->emojiPreview();
        ASSERT_TRUE(preview->isVisible());
        const QRect lines = preview->parentWidget()->rect();
        EXPECT_TRUE(lines.contains(preview->geometry())) << preview->geometry().y() << " in " << lines.height();
        EXPECT_EQ(preview->geometry().bottom(), lines.bottom());
        EXPECT_EQ(preview->height(), c.full ? BoardEmojiPreview::kHeight : lines.height());
        EXPECT_EQ(preview->pictureSide(), preview->height() - 20);
        QPushButton *close = preview->closeButton();
        EXPECT_TRUE(preview->rect().contains(close->geometry()));
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        settle();
        EXPECT_FALSE(emoji.isSelected());
        EXPECT_FALSE(preview->isVisible());
        emoji.closeEmojiContainer();
        settle();
    }
}

TEST(PanelBoardLayout, TheColumnRisesAboveThePickerLessWhatCoversIt)
{
    struct Case
    {
        double covered;
        bool inSlideChat;
        double innerChatPadding;
        int inset;
    };
    const Case cases[] = {
        {250, true, 170, 24},   // floating with the advertisement strip open
        {250, false, 170, 194}, // the visible-radio screen
        {250, true, 100, 94},   // docked without the strip
        {0, true, 170, 0},      // picker closed
        {100, false, 0, 44},
        {50, false, 0, 0}, // never below 0
    };
    for (const Case &c : cases)
        EXPECT_EQ(PanelBoardState::bottomInsetFor(c.covered, c.inSlideChat, c.innerChatPadding), c.inset);
}

// The list keeps the sizes of the lines it holds, and no more: an open board that lives
// through many programmes would otherwise keep one for every line it ever showed.
TEST(ChatLineListSizes, TheSizesKeptAreThoseOfTheLinesHeld)
{
    const auto lines = [](qint64 firstID, int count) {
        QList<ChatInfo> out;
        for (int i = count - 1; i >= 0; --i) {
            ChatInfo line;
            line.talkID = firstID + i;
            line.dispName = QStringLiteral("청취자");
            line.talkText = QStringLiteral("안녕하세요 %1").arg(i);
            out.append(line);
        }
        return out;
    };
    struct Step
    {
        const char *name;
        QList<ChatInfo> lines;
    };
    const Step steps[] = {
        {"the first lines", lines(1, 30)},
        {"new lines in front", lines(1, 45)},
        {"the next programme's lines", lines(1000, 20)},
        {"its first lines again, fewer", lines(1000, 5)},
        {"nothing", {}},
    };
    ChatLineList list([](const ChatInfo &) { return false; });
    list.resize(400, 3000); // every row on screen: every size asked for
    list.show();
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        list.lineModel().set(step.lines);
        list.doItemsLayout();
        QCoreApplication::processEvents();
        EXPECT_LE(list.delegate().keptSizes(), step.lines.size());
    }
}

TEST(PanelBoardPreviewLines, OnlyLinesEverybodyMayReadTwoAtMost)
{
    auto line = [](qint64 id, TalkType type, ChatPostType post, int userNo) {
        ChatInfo info;
        info.talkID = id;
        info.talkType = type;
        info.postType = post;
        info.userNo = userNo;
        return info;
    };
    const auto hidden = [](int userNo) { return userNo == 66; };
    const QList<ChatInfo> mixed = {
        line(6, TalkType::emoOnly, ChatPostType::normal, 1),
        line(5, TalkType::talkOnly, ChatPostType::secret, 1),
        line(4, TalkType::talkOnly, ChatPostType::normal, 66),
        line(3, TalkType::talkWithEmo, ChatPostType::normal, 2),
        line(2, TalkType::talkOnly, ChatPostType::normal, 3),
        line(1, TalkType::talkOnly, ChatPostType::normal, 4),
    };
    EXPECT_EQ(ids(PanelBoardPreview::previewLines(mixed, hidden)), (QList<qint64>{3, 2}));
    EXPECT_TRUE(PanelBoardPreview::previewLines(mixed.mid(0, 3), hidden).isEmpty());
    EXPECT_EQ(ids(PanelBoardPreview::previewLines(mixed.mid(4, 1), hidden)), QList<qint64>{2});
}

} // namespace

namespace {

TEST_F(BoardTest, TheModeSheetAndTheEmojiButton)
{
    openBoard();
    BoardInputRow *row = board->state()->inputRow();
    struct Case
    {
        const char *name;
        int before;
        QString tap; // empty: a tap outside the sheet
        int after;
    };
    const Case cases[] = {
        {"secret", 0, QStringLiteral("비밀"), 1},
        {"normal", 1, QStringLiteral("일반"), 0},
        {"cancel sets normal", 1, QStringLiteral("취소"), 0},
        {"outside keeps the mode", 1, QString(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        controller().setWhisper(c.before);
        QTest::mouseClick(row->modeButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([this] { return dialog() != nullptr; }));
        if (c.tap.isEmpty())
            tapBarrier();
        else
            ASSERT_TRUE(tapDialogButton(c.tap));
        settle();
        EXPECT_EQ(controller().whisper(), c.after);
        EXPECT_EQ(row->modeButton()->findChild<QLabel *>()->text(), c.after == 1 ? QStringLiteral("비밀") : QStringLiteral("일반"));
    }

    // The emoji button opens and closes the picker; from a focused field it opens it and
    // takes the focus away.
    QTest::mouseClick(row->emojiButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return emoji.isOpen(); }));
    EXPECT_EQ(row->emojiButton()->property("picture").toString(), QStringLiteral("assets/images/ic_chat/ic_board_emo_on.png"));
    // Nothing lies below the board in this window: the picker's whole height lifts the input
    // row clear of it (the main screen's bar would take 56 of it).
    EXPECT_EQ(board->state()->bottomInset(), 250);
    settle();
    EXPECT_GE(row->mapTo(row->window(), QPoint(0, row->height())).y(), 0);
    EXPECT_LE(row->mapTo(row->window(), QPoint(0, row->height())).y(), row->window()->height() - 250);
    QTest::mouseClick(row->emojiButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return !emoji.isOpen(); }));
    row->field()->setFocus();
    ASSERT_TRUE(row->field()->hasFocus());
    QTest::mouseClick(row->emojiButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return emoji.isOpen(); }));
    EXPECT_FALSE(row->field()->hasFocus());
    // Focusing the field closes the picker half a second later.
    row->field()->setFocus();
    settle(PanelBoardController::kFocusCloseDelayMs - 100);
    EXPECT_TRUE(emoji.isOpen());
    settle(200);
    EXPECT_FALSE(emoji.isOpen());
}

// The chat line takes a megabyte paste at once, cut at the cursor to its limit: laying out a
// long line whole held the window for minutes.
TEST_F(BoardTest, TheChatLineTakesALongPasteCutAtTheCursor)
{
    openBoard();
    BoardInputRow *row = board->state()->inputRow();
    ASSERT_TRUE(row->controlsEnabled());
    testing_support::expectLongPasteBounded(row->field(), BoardInputRow::kMaxTextLength);
    testing_support::expectLongDropBounded(row->field(), BoardInputRow::kMaxTextLength);
}

// A tap on the row of a blocked listener checks again; without the server's answer it says so.
TEST_F(BoardTest, ATapOnTheRowWhoseBlockedCheckGetsNoAnswerTellsTheFailure)
{
    setBlocked(true);
    openBoard();
    ASSERT_TRUE(waitFor([this] { return blocked.isBlocked(); }));
    settle();
    BoardInputRow *row = board->state()->inputRow();
    ASSERT_FALSE(row->controlsEnabled());
    answerBlockedCheck(FakeReply::closeWithoutAnswer());
    QWidget *top = row->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, row->sendButton()->mapTo(top, row->sendButton()->rect().center()));
    ASSERT_TRUE(waitForDialog(PanelBoardController::kSendFailedMessage)) << dialogText().toStdString();
    EXPECT_FALSE(dialogText().contains(QStringLiteral("채팅이 차단된 사용자입니다.")));
    EXPECT_TRUE(tapDialogButton(QStringLiteral("확인")));
}

TEST_F(BoardTest, ATapOnTheRowOfASignedOutListenerAsksToLogIn)
{
    signIn(false);
    openBoard();
    BoardInputRow *row = board->state()->inputRow();
    EXPECT_FALSE(row->controlsEnabled());
    // The send button ignores the tap (delivered where the listener sees it): the row takes it.
    QWidget *top = row->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, row->sendButton()->mapTo(top, row->sendButton()->rect().center()));
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다.")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
    EXPECT_TRUE(server.requestsTo(kWriteChat).isEmpty());
}

// A double click on send is one send: one check, one line, and nothing said of the field the
// line emptied.
TEST_F(BoardTest, ADoubleClickOnSendSendsOnceAndSaysNothingOfTheEmptiedField)
{
    openBoard();
    BoardInputRow *row = board->state()->inputRow();
    for (const int gap : testing_support::kDoubleClickGapsMs) {
        SCOPED_TRACE(gap);
        settle(3000); // clear of the two-second limit of the last send
        const qsizetype writes = server.requestsTo(kWriteChat).size();
        const qsizetype checks = server.requestsTo(kCheckBlocked).size();
        type(QStringLiteral("안녕하세요"));
        testing_support::doubleClick(row->sendButton(), gap);
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(kCheckBlocked).size() >= checks + 1; }));
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(kWriteChat).size() == writes + 1 && controller().textController()->isEmpty(); }));
        testing_support::waitUntil([&] { return dialog() != nullptr; }, 300);
        settle();
        EXPECT_EQ(server.requestsTo(kWriteChat).size(), writes + 1);
        EXPECT_EQ(server.requestsTo(kCheckBlocked).size(), checks + 1);
        EXPECT_EQ(dialog(), nullptr) << dialogText().toStdString();
    }
}

} // namespace

namespace {

// A line typed while signed in and sent once the sign-in has ended elsewhere: the login
// question, the login page, the sign-in, and the line goes out as typed.
// The board with a sign-in service the test ends and renews (outliving the board).
class BoardSignInTest : public BoardTest
{
public:
    void SetUp() override
    {
        BoardTest::SetUp();
        context.provide<SignInService>(&account);
    }

    testing_support::FakeSignIn account;
};

TEST_F(BoardSignInTest, ALineTypedBeforeTheLoginQuestionGoesOutAfterTheSignIn)
{
    openBoard();
    BoardInputRow *row = board->state()->inputRow();
    QWidget *top = row->window();
    row->field()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(row->field(), QStringLiteral("hello dj"));
    ASSERT_EQ(row->field()->toPlainText(), QStringLiteral("hello dj"));
    account.signedIn = false;
    server.clearRequests();

    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, row->sendButton()->mapTo(top, row->sendButton()->rect().center()));
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다.")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitFor([&] { return account.loginPages == 1; }));
    settle();
    EXPECT_EQ(row->field()->toPlainText(), QStringLiteral("hello dj"));
    window->pop(QVariantMap{{QStringLiteral("Result"), QStringLiteral("SUC")}});
    ASSERT_TRUE(waitFor([&] { return !server.requestsTo(kWriteChat).isEmpty(); }));
    EXPECT_EQ(server.requestsTo(kWriteChat).first().queryValue(QStringLiteral("talkText")), QStringLiteral("hello dj"));
}

} // namespace
