#include "app/controllers/panel_music_request_controller.h"
#include "app/controllers/panel_text_write_controller.h"
#include "app/widgets/dialogs/screen_dialogs.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/writing/song_request.h"
#include "app/widgets/writing/to_dj_write.h"
#include "app/widgets/writing/to_dj_write_p.h"
#include "tests/app/widgets/replies/reply_fixture.h"
#include "tests/support/late_post.h"
#include "tests/support/long_paste.h"
#include "toolkit/fire_and_forget.h"

#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace reply_testing;
using fakes::FakeReply;

namespace {

const QString kWriteItem = QStringLiteral("/50/07/Write_ToDJ_Item.asp");
const QString kSuggest = QStringLiteral("/50/99/GetTokensByAutoComplete_Song.asp");
const QString kSearch = QStringLiteral("/50/99/GetSongIDFromSearchEngine.asp");
const QString kSongReport = QStringLiteral("/50/99/Data_AppAct_SongSearch.asp");

ToDjWriteTarget board()
{
    ToDjWriteTarget target;
    target.programId = 2101;
    target.channel = 1;
    target.station = 2;
    return target;
}

QJsonObject song(const QString &id, const QString &title, const QString &artist)
{
    return QJsonObject{{QStringLiteral("SongID"), id}, {QStringLiteral("Title"), title}, {QStringLiteral("Artist"), artist}};
}

QByteArray songsJson(const QList<QJsonObject> &list)
{
    QJsonArray array;
    for (const QJsonObject &one : list)
        array.append(one);
    return QJsonDocument(QJsonObject{{QStringLiteral("Result"), array}}).toJson(QJsonDocument::Compact);
}

class WritingTest : public ReplyTest
{
public:
    ScreenDialogs dialogs;

    // Opens the sheet from a page of the root navigator; its result lands in sheetResult.
    void openSheet(ToDjWriteTarget target, std::optional<int> textType = std::nullopt)
    {
        host = show<QWidget>([] { return new QWidget; });
        sheetResult = start(showToDJWriteDialog(host, target, &login, dialogs, textType));
        ASSERT_TRUE(waitFor([this] { return sheet() != nullptr; }));
        settle();
    }
    ToDJWriteDialog *sheet() const { return window ? window->findChild<ToDJWriteDialog *>() : nullptr; }
    template<typename Page>
    Page *page(int index) const
    {
        sheet()->tabs()->setCurrentIndex(index);
        return qobject_cast<Page *>(sheet()->tabs()->page(index));
    }
    QString sent(const QString &name, int index = -1) const
    {
        const QList<fakes::RecordedRequest> writes = server.requestsTo(kWriteItem);
        return writes.isEmpty() ? QStringLiteral("<none>") : param(writes.at(index < 0 ? writes.size() - 1 : index), name);
    }

    template<typename T>
    static std::shared_ptr<std::optional<T>> start(QCoro::Task<T> task)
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

    QWidget *host = nullptr;
    std::shared_ptr<std::optional<std::optional<ToDjTextInfo>>> sheetResult;
};

} // namespace

// A new text offers the three kinds; an edit only its own kind.
TEST_F(WritingTest, TabsFollowNewTextOrTheEditedKind)
{
    const std::pair<std::optional<int>, QStringList> cases[] = {
        {std::nullopt, {"일반", "신청곡", "비밀"}},
        {0, {"일반"}},
        {1, {"신청곡"}},
        {2, {"비밀"}},
    };
    for (const auto &[textType, titles] : cases) {
        ToDjWriteTarget target = board();
        if (textType)
            target.modifyTextId = 77;
        openSheet(target, textType);
        EXPECT_EQ(sheet()->tabs()->titles(), titles);
        QTest::mouseClick(sheet()->closeButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([this] { return sheetResult->has_value(); }));
        EXPECT_FALSE(sheetResult->value().has_value());
    }
}

// The title takes 18 characters, also while a Hangul syllable is composed, and counts them.
TEST_F(WritingTest, TheTitleStopsAtEighteen)
{
    openSheet(board());
    auto *text = page<PanelTextWrite>(0);
    CountedLineEdit *title = text->titleField();
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("abcdefghijklmnopqrs"));
    EXPECT_EQ(title->text().size(), 18);
    EXPECT_EQ(text->titleCounter()->text(), QStringLiteral("18 / 18"));
    QInputMethodEvent composing(QStringLiteral("ㄱ"), {});
    QCoreApplication::sendEvent(title, &composing);
    QInputMethodEvent committed(QString(), {});
    committed.setCommitString(QStringLiteral("가"));
    QCoreApplication::sendEvent(title, &committed);
    EXPECT_EQ(title->text(), QStringLiteral("abcdefghijklmnopqr"));
}

// Empty fields are named, the cursor is put in the one to type, and nothing is sent; "SUC"
// closes the sheet after its message with what was sent; a refusal or a failed call keeps the
// text.
TEST_F(WritingTest, SubmitChecksSendsAndKeepsTheTextOnARefusal)
{
    openSheet(board());
    auto *secret = page<PanelTextWrite>(2);
    QTest::mouseClick(secret->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("제목을 입력해 주십시오.")));
    settle(2500);
    EXPECT_TRUE(waitFor([secret] { return secret->titleField()->hasFocus(); }));
    secret->titleField()->setText(QStringLiteral("  "));
    QTest::mouseClick(secret->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("내용을 입력해 주십시오.")));
    settle(2500);
    EXPECT_TRUE(waitFor([secret] { return secret->bodyField()->hasFocus(); }));
    EXPECT_TRUE(server.requestsTo(kWriteItem).isEmpty());

    secret->bodyField()->setPlainText(QStringLiteral("사연입니다 "));
    // A failed call reads the member's texts back, twice, which do not hold it.
    server.route(QStringLiteral("/50/08/GetInfo_MyText.asp"), FakeReply::json(R"({"My_Text": []})"));
    for (const auto &[reply, reason] : {std::pair{FakeReply::json(resultBody(QStringLiteral("ERR"))), QStringLiteral("\n사유: ERR")},
                                        std::pair{FakeReply::text("down", 500), QString()}}) {
        server.route(kWriteItem, reply);
        const qsizetype reads = server.requestsTo(QStringLiteral("/50/08/GetInfo_MyText.asp")).size();
        QTest::mouseClick(secret->sendButton(), Qt::LeftButton);
        if (reason.isEmpty()) {
            // Read before the write and after it.
            ASSERT_TRUE(waitFor([&] { return server.requestsTo(QStringLiteral("/50/08/GetInfo_MyText.asp")).size() == reads + 2; }));
            lookAgain();
        }
        ASSERT_TRUE(waitForDialog(QStringLiteral("작성에 실패하였습니다. 잠시 후 다시 시도해 주십시오.") + reason));
        settle(2500);
        EXPECT_EQ(secret->bodyField()->toPlainText(), QStringLiteral("사연입니다 "));
        EXPECT_FALSE(sheetResult->has_value());
    }

    server.route(kWriteItem, FakeReply::json(resultBody(QStringLiteral("SUC"))).delayed(200));
    QTest::mouseClick(secret->sendButton(), Qt::LeftButton);
    QTest::mouseClick(secret->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("작성이 완료되었습니다.")));
    EXPECT_FALSE(sheetResult->has_value());
    settle(2500);
    ASSERT_TRUE(waitFor([this] { return sheetResult->has_value(); }));
    ASSERT_TRUE(sheetResult->value().has_value());
    EXPECT_EQ(sheetResult->value()->title, QStringLiteral("  "));
    EXPECT_EQ(server.requestsTo(kWriteItem).size(), 3);
    const std::pair<const char *, QString> expected[] = {
        {"station", "2"},
        {"ch", "1"},
        {"pid", "2101"},
        {"userNo", "10001"},
        {"textType", "2"},
        {"title", "  "},
        {"comment", "사연입니다 "},
        {"reqSong", ""},
        {"userID", "demo"},
        {"dispName", "데모"},
        {"protoVer", "2"},
    };
    for (const auto &[key, value] : expected)
        EXPECT_EQ(sent(QString::fromLatin1(key)), value) << key;
    EXPECT_FALSE(server.requestsTo(kWriteItem).last().queryKeys().contains(QStringLiteral("textID")));
    EXPECT_FALSE(personal_data_testing::formValue(server.requestsTo(kWriteItem).last(), QStringLiteral("textID")).size());
}

// Editing fills the fields and sends the text's ID; signed out only the login question comes.
TEST_F(WritingTest, EditingSendsTheTextIdAndSignedOutSendsNothing)
{
    ToDjWriteTarget target = board();
    target.modifyTitle = QStringLiteral("옛 제목");
    target.modifyBody = QStringLiteral("옛 사연");
    target.modifyTextId = 77;
    openSheet(target, 0);
    auto *text = page<PanelTextWrite>(0);
    EXPECT_EQ(text->titleField()->text(), QStringLiteral("옛 제목"));
    login.signedIn = false;
    QTest::mouseClick(text->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다.")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
    EXPECT_TRUE(server.requestsTo(kWriteItem).isEmpty());
    login.signedIn = true;
    QTest::mouseClick(text->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return !server.requestsTo(kWriteItem).isEmpty(); }));
    EXPECT_EQ(sent(QStringLiteral("textID")), QStringLiteral("77"));
    EXPECT_EQ(sent(QStringLiteral("textType")), QStringLiteral("0"));
}

// ---- song request ----------------------------------------------------------------------

class SongRequestTest : public WritingTest
{
public:
    // Types text as the input method commits it (Hangul included).
    static void typeText(QWidget *field, const QString &text)
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(field, &commit);
    }
    PanelMusicRequest *openSongs(ToDjWriteTarget target = board(), std::optional<int> textType = std::nullopt)
    {
        openSheet(target, textType);
        return page<PanelMusicRequest>(textType ? 0 : 1);
    }
    QStringList wordsAsked(const QString &path) const
    {
        QStringList words;
        for (const fakes::RecordedRequest &request : server.requestsTo(path))
            words.append(request.queryValue(QStringLiteral("word")));
        return words;
    }
    void search(PanelMusicRequest *panel, const QString &word)
    {
        int answered = 0;
        const auto counting = QObject::connect(&panel->controller(), &toolkit::ChangeNotifier::changed, [&answered] { ++answered; });
        panel->searchField()->setText(word);
        QTest::mouseClick(panel->searchBox()->findChild<QPushButton *>(QStringLiteral("searchIcon")), Qt::LeftButton);
        waitFor([&] { return answered > 0; });
        QObject::disconnect(counting);
        settle();
    }
    void mark(PanelMusicRequest *panel, int row)
    {
        const QList<QRadioButton *> radios = panel->resultList()->findChildren<QRadioButton *>();
        ASSERT_GT(radios.size(), row);
        QTest::mouseClick(radios.at(row), Qt::LeftButton);
        settle();
    }
};

// Every field of the sheet takes a megabyte paste at once, cut at the cursor to its limit.
TEST_F(SongRequestTest, EveryFieldOfTheSheetTakesALongPasteCutAtTheCursor)
{
    openSongs();
    const struct
    {
        const char *name;
        std::function<QWidget *()> field;
        int limit;
    } cases[] = {
        {"title", [this] { return page<PanelTextWrite>(0)->titleField(); }, PanelTextWriteController::kTitleMax},
        {"body", [this] { return page<PanelTextWrite>(0)->bodyField(); }, PanelTextWriteController::kBodyMax},
        {"song search", [this] { return page<PanelMusicRequest>(1)->searchField(); }, PanelMusicRequestController::kSearchMaxLength},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *field = c.field();
        settle();
        testing_support::expectLongPasteBounded(field, c.limit);
    }
}

// Suggestions are asked 300 ms after the last key, never for an empty text; an answer for an
// older text is dropped.
TEST_F(SongRequestTest, SuggestionsFollowTheLastKeyAndDropStaleAnswers)
{
    server.route(kSuggest, [](const fakes::RecordedRequest &request) {
        const QString word = request.queryValue(QStringLiteral("word"));
        FakeReply reply = FakeReply::json(songsJson({song(QStringLiteral("1"), word + QStringLiteral(" 노래"), QStringLiteral("가수"))}));
        if (word == QStringLiteral("밤"))
            reply.delayed(600);
        return reply;
    });
    PanelMusicRequest *panel = openSongs();
    QLineEdit *field = panel->searchField();
    field->setFocus();
    typeText(field, QStringLiteral("밤"));
    settle(200);
    EXPECT_TRUE(wordsAsked(kSuggest).isEmpty());
    settle(150);
    ASSERT_TRUE(waitFor([this] { return wordsAsked(kSuggest).size() == 1; }));
    typeText(field, QStringLiteral("편"));
    settle(350);
    ASSERT_TRUE(waitFor([panel] { return panel->suggestionList()->isVisible(); }));
    ASSERT_TRUE(testing_support::waitForAnswers());
    time.advance(0);
    ASSERT_EQ(panel->controller().suggestions().size(), 1);
    EXPECT_EQ(panel->controller().suggestions().first().title, QStringLiteral("밤편 노래"));

    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    settle(500);
    EXPECT_EQ(wordsAsked(kSuggest).size(), 2);
    EXPECT_FALSE(panel->suggestionList()->isVisible());
}

// Choosing a suggestion searches its title; "곡선택" shows only with a candidate; the choice
// sends the song-search report and the request goes with the song's parameters; the story typed
// on while it goes stays, and so does the sheet.
TEST_F(SongRequestTest, SearchChooseAndSend)
{
    server.route(kSuggest, FakeReply::json(songsJson({song(QStringLiteral("7"), QStringLiteral("밤편지"), QStringLiteral("아이유"))})));
    server.route(kSearch, FakeReply::json(songsJson({song(QStringLiteral("7"), QStringLiteral("밤편지"), QStringLiteral("아이유")),
                                                     song(QStringLiteral("8"), QStringLiteral("<b>x</b> & 밤"), QStringLiteral("누군가"))})));
    PanelMusicRequest *panel = openSongs();
    EXPECT_EQ(panel->resultContent()->state(), LoadState::empty);
    typeText(panel->searchField(), QStringLiteral("밤"));
    settle(350);
    ASSERT_TRUE(waitFor([panel] { return panel->suggestionList()->count() == 1; }));
    QListWidget *list = panel->suggestionList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_TRUE(waitFor([panel] { return !panel->controller().results().isEmpty(); }));
    EXPECT_EQ(wordsAsked(kSearch), QStringList{QStringLiteral("밤편지")});
    settle();
    EXPECT_EQ(panel->searchField()->text(), QStringLiteral("밤편지"));
    EXPECT_EQ(panel->controller().stage(), MusicSearchState::search);
    EXPECT_FALSE(panel->chooseButton()->isVisible());

    // The candidate stays across searches.
    mark(panel, 1);
    search(panel, QStringLiteral("밤"));
    ASSERT_TRUE(panel->controller().candidate().has_value());
    EXPECT_EQ(panel->controller().candidate()->songID, QStringLiteral("8"));
    EXPECT_TRUE(panel->resultList()->findChildren<QRadioButton *>().at(1)->isChecked());
    EXPECT_TRUE(panel->chooseButton()->isVisible());
    // Markup in a title is shown as written.
    EXPECT_TRUE(panel->resultList()->findChildren<QLabel *>().at(2)->text().startsWith(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")));

    mark(panel, 0);
    QTest::mouseClick(panel->chooseButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(panel->controller().stage(), MusicSearchState::selected);
    ASSERT_TRUE(waitFor([this] { return server.requestsTo(kSongReport).size() == 1; }));
    EXPECT_EQ(param(server.requestsTo(kSongReport).first(), QStringLiteral("pid")), QStringLiteral("2101"));

    // The close icon goes back to the search, keeping the choice and the story.
    panel->storyField()->setPlainText(QStringLiteral("들려주세요"));
    panel->controller().resetState();
    EXPECT_EQ(panel->controller().stage(), MusicSearchState::noSelect);
    EXPECT_TRUE(panel->controller().selection().has_value());
    EXPECT_EQ(panel->storyField()->toPlainText(), QStringLiteral("들려주세요"));

    // What is typed while the request goes stays, and so does the sheet.
    server.route(kWriteItem, FakeReply::json(resultBody(QStringLiteral("SUC"))).delayed(1000));
    toolkit::fireAndForget(panel->controller().submit(panel), QStringLiteral("test"));
    ASSERT_TRUE(waitFor([this] { return !server.requestsTo(kWriteItem).isEmpty(); }));
    panel->storyField()->moveCursor(QTextCursor::End);
    typeText(panel->storyField(), QStringLiteral(" 꼭이요"));
    ASSERT_TRUE(waitForDialog(QStringLiteral("신청이 완료되었습니다.")));
    settle(2500);
    EXPECT_EQ(panel->storyField()->toPlainText(), QStringLiteral("꼭이요"));
    EXPECT_FALSE(sheetResult->has_value());
    QTest::mouseClick(sheet()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return sheetResult->has_value(); }));
    const std::pair<const char *, QString> expected[] = {
        {"textType", "1"},
        {"title", "밤편지 - 아이유"},
        {"reqSong", "밤편지"},
        {"comment", "들려주세요"},
        {"pid", "2101"},
        {"ch", "1"},
    };
    for (const auto &[key, value] : expected)
        EXPECT_EQ(sent(QString::fromLatin1(key)), value) << key;
    EXPECT_EQ(sheetResult->value()->title, QStringLiteral("밤편지 - 아이유"));
}

// A suggestion is chosen by a click on its title, where the listener reads it, and by Enter; a
// search result by a click anywhere on its row.
TEST_F(SongRequestTest, ASuggestionAndAResultAreChosenByTheirTextsAndASuggestionByEnter)
{
    server.route(kSuggest, FakeReply::json(songsJson({song(QStringLiteral("7"), QStringLiteral("밤편지"), QStringLiteral("아이유"))})));
    server.route(kSearch, FakeReply::json(songsJson({song(QStringLiteral("7"), QStringLiteral("밤편지"), QStringLiteral("아이유")),
                                                     song(QStringLiteral("8"), QStringLiteral("밤하늘"), QStringLiteral("누군가"))})));
    PanelMusicRequest *panel = openSongs();
    QListWidget *list = panel->suggestionList();
    const auto suggest = [&] {
        panel->searchField()->clear();
        typeText(panel->searchField(), QStringLiteral("밤"));
        settle(350);
        return waitFor([list] { return list->isVisible() && list->count() == 1; });
    };
    const auto searched = [&](qsizetype before) {
        const bool asked = waitFor([&] { return wordsAsked(kSearch).size() == before + 1; });
        waitFor([&] { return panel->controller().results().size() == 2; });
        settle();
        return asked;
    };

    // On the title's text, through the window.
    ASSERT_TRUE(suggest());
    QWidget *top = list->window();
    const QRect row = list->visualItemRect(list->item(0));
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, list->viewport()->mapTo(top, QPoint(row.left() + 20, row.top() + 15)));
    ASSERT_TRUE(searched(0));

    // Enter on the list.
    ASSERT_TRUE(suggest());
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(searched(1));

    // A result row on its title, far from its radio.
    const QList<QLabel *> texts = panel->resultList()->findChildren<QLabel *>();
    ASSERT_GE(texts.size(), 4);
    QLabel *secondTitle = texts.at(2);
    top = secondTitle->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, secondTitle->mapTo(top, QPoint(5, secondTitle->height() / 2)));
    settle();
    ASSERT_TRUE(panel->controller().candidate().has_value());
    EXPECT_EQ(panel->controller().candidate()->songID, QStringLiteral("8"));
}

// A failed search shows the error with its retry; sending without a song names it; editing
// starts in the empty search with the old song and story and sends the text's ID; a refusal
// keeps the panel.
TEST_F(SongRequestTest, FailuresAndEditing)
{
    server.route(kSearch, FakeReply::text("down", 500));
    ToDjWriteTarget target = board();
    target.modifySong = QStringLiteral("밤편지 - 아이유");
    target.modifyBody = QStringLiteral("옛 사연");
    target.modifyTextId = 77;
    PanelMusicRequest *panel = openSongs(target, 1);
    EXPECT_EQ(panel->controller().stage(), MusicSearchState::noSelect);
    EXPECT_EQ(panel->searchField()->text(), QStringLiteral("밤편지 - 아이유"));
    EXPECT_EQ(panel->storyField()->toPlainText(), QStringLiteral("옛 사연"));

    toolkit::fireAndForget(panel->controller().submit(panel), QStringLiteral("test"));
    ASSERT_TRUE(waitForDialog(QStringLiteral("선택된 음악이 없습니다.")));
    EXPECT_TRUE(server.requestsTo(kWriteItem).isEmpty());
    settle(2500);

    search(panel, QStringLiteral("밤편지"));
    ASSERT_EQ(panel->resultContent()->state(), LoadState::error);
    server.route(kSearch, FakeReply::json(songsJson({song(QStringLiteral("7"), QStringLiteral("밤편지"), QStringLiteral("아이유"))})));
    QTest::mouseClick(panel->resultContent()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([panel] { return panel->resultContent()->state() == LoadState::ready; }));
    settle();
    mark(panel, 0);
    QTest::mouseClick(panel->chooseButton(), Qt::LeftButton);
    settle();

    server.route(kWriteItem, FakeReply::json(resultBody(QStringLiteral("ERR"))));
    QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("알 수 없는 오류로 신청에 실패하였습니다. 잠시 후 다시 시도해 주십시오.\n사유: ERR")));
    settle(2500);
    EXPECT_EQ(panel->controller().stage(), MusicSearchState::selected);
    EXPECT_EQ(sent(QStringLiteral("textID")), QStringLiteral("77"));
    EXPECT_FALSE(sheetResult->has_value());
}

TEST(SongHighlight, EscapesPiecesAndBoldsEveryMatch)
{
    const std::pair<std::pair<const char *, const char *>, const char *> cases[] = {
        {{"<b>x</b>", "x"}, "&lt;b&gt;<b>x</b>&lt;/b&gt;"},
        {{"Tom & Jerry & tom", "tom"}, "<b>Tom</b> &amp; Jerry &amp; <b>tom</b>"},
        {{"a<b", ""}, "a&lt;b"},
        {{"밤편지", "편"}, "밤<b>편</b>지"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(highlightedText(QString::fromUtf8(input.first), QString::fromUtf8(input.second)), QString::fromUtf8(expected));
}

namespace {

// The member's text as the server lists it.
QJsonObject ownText(int textID, int programme, const QString &title, const QString &body)
{
    return QJsonObject{{QStringLiteral("textID"), textID}, {QStringLiteral("textType"), 0}, {QStringLiteral("station"), 2}, {QStringLiteral("ch"), 1}, {QStringLiteral("progID"), programme}, {QStringLiteral("title"), title}, {QStringLiteral("content"), body}};
}

// A text with apostrophes whose answer comes late (after 8 s, past the 5 s wait) or never (the
// connection closes unanswered): the member's texts, read before it was sent, are read back, and once more a
// little later when it is not there yet. The same text sent before to this programme and to
// another is not taken for it. Made at once or after the wait, the sheet says so and closes,
// once; typed on meanwhile, it stays open with what was typed. Not made, the failure is told
// without a reason the server never gave, and the text stays. Texts that cannot be read back
// leave it unknown: the listener is told so, and the next press, also from the sheet opened
// again, reads them back before it sends. One write reaches the server, though send is pressed again meanwhile (the network
// layer itself sends a request once more whose connection closed unanswered).
TEST_F(WritingTest, ATextWhoseAnswerIsLateIsReadBack)
{
    const QString kMyTexts = QStringLiteral("/50/08/GetInfo_MyText.asp");
    using Commit = testing_support::LateCommit;
    // The server holds a text as it went on the wire: a straight apostrophe as "‘".
    const QString title = QStringLiteral("DJ's 사연");
    const QString body = QStringLiteral("it's \"me\" 😀\n두 줄");
    const auto wire = [](QString text) { return text.replace(u'\'', QChar(0x2018)); };
    for (const auto &[commit, name] : testing_support::kLateCommits) {
        SCOPED_TRACE(name);
        server.clearRequests();
        auto held = std::make_shared<QJsonArray>(QJsonArray{ownText(70, 3004, wire(title), wire(body)), ownText(60, 2101, wire(title), wire(body))});
        auto readable = std::make_shared<bool>(true);
        const QJsonObject made = ownText(71, 2101, wire(title), wire(body));
        server.route(kWriteItem, [held, made, c = commit](const fakes::RecordedRequest &) {
            if (c == Commit::never)
                return FakeReply::closeWithoutAnswer();
            if (c == Commit::atOnce || c == Commit::unreadable)
                held->prepend(made);
            return FakeReply::json(resultBody(QStringLiteral("SUC"))).delayed(8000);
        });
        server.route(kMyTexts, [held, readable](const fakes::RecordedRequest &) {
            if (!*readable)
                return FakeReply::closeWithoutAnswer();
            return FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("My_Text"), *held}}).toJson(QJsonDocument::Compact));
        });
        openSheet(board());
        auto *text = page<PanelTextWrite>(0);
        text->titleField()->setText(title);
        text->bodyField()->setPlainText(body);
        QTest::mouseClick(text->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([this] { return !server.requestsTo(kWriteItem).isEmpty(); }));
        QTest::mouseClick(text->sendButton(), Qt::LeftButton);
        if (commit == Commit::atOnce) {
            text->bodyField()->setFocus();
            text->bodyField()->moveCursor(QTextCursor::End);
            QTest::keyClicks(text->bodyField(), QStringLiteral(" PS"));
        }
        *readable = commit != Commit::unreadable;
        if (commit != Commit::never)
            settle(5000);
        // Read once before the write, and once after its answer's wait (a read whose connection
        // closed unanswered the network layer sends once more).
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(kMyTexts).size() >= 2; }));
        if (commit == Commit::afterTheWait)
            held->prepend(made);
        if (commit == Commit::afterTheWait || commit == Commit::never) {
            lookAgain();
            ASSERT_TRUE(waitFor([&] { return server.requestsTo(kMyTexts).size() == 3; }));
        }
        if (commit == Commit::unreadable) {
            ASSERT_TRUE(waitForDialog(QString::fromUtf8(kUnsurePostText)));
            ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
            EXPECT_EQ(text->bodyField()->toPlainText(), body);
            // The doubt is the member's, not the sheet's: closed and opened again, the same text
            // is read back first, found there and not sent again.
            QTest::mouseClick(sheet()->closeButton(), Qt::LeftButton);
            ASSERT_TRUE(waitFor([this] { return sheetResult->has_value(); }));
            openSheet(board());
            text = page<PanelTextWrite>(0);
            text->titleField()->setText(title);
            text->bodyField()->setPlainText(body);
            *readable = true;
            QTest::mouseClick(text->sendButton(), Qt::LeftButton);
        }
        if (commit == Commit::never) {
            ASSERT_TRUE(waitForDialog(QStringLiteral("작성에 실패하였습니다. 잠시 후 다시 시도해 주십시오.")));
            EXPECT_FALSE(dialogText().contains(QStringLiteral("사유")));
            settle(2500);
            EXPECT_EQ(text->bodyField()->toPlainText(), body);
            EXPECT_FALSE(sheetResult->has_value());
            QTest::mouseClick(sheet()->closeButton(), Qt::LeftButton);
            ASSERT_TRUE(waitFor([this] { return sheetResult->has_value(); }));
            EXPECT_FALSE(sheetResult->value().has_value());
        } else {
            ASSERT_TRUE(waitForDialog(QStringLiteral("작성이 완료되었습니다.")));
            settle(2500);
            if (commit == Commit::atOnce) {
                // What was typed meanwhile stays, and so does the sheet.
                EXPECT_TRUE(text->titleField()->text().isEmpty());
                EXPECT_EQ(text->bodyField()->toPlainText(), QStringLiteral("PS"));
                EXPECT_FALSE(sheetResult->has_value());
                QTest::mouseClick(sheet()->closeButton(), Qt::LeftButton);
            }
            ASSERT_TRUE(waitFor([this] { return sheetResult->has_value(); }));
            ASSERT_TRUE(sheetResult->value().has_value());
            EXPECT_EQ(sheetResult->value()->body, body);
        }
        EXPECT_GE(server.requestsTo(kWriteItem).size(), 1);
        EXPECT_LE(server.requestsTo(kWriteItem).size(), commit == Commit::never ? 2 : 1);
        settle();
    }
}

} // namespace
