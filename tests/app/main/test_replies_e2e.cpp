// Replies and writing against the stand-in, as the demo member: an episode's replies grow,
// take a write and a delete, a report hides its author and the block is lifted; the writing
// sheet sends an ordinary text, a secret text and a song request found by search. What the
// stand-in received is read in its request log.
#include "app/controllers/panel_music_request_controller.h"
#include "app/controllers/tile_reply_controller.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/widgets/dialogs/dialog_radio.h"
#include "app/widgets/dialogs/screen_dialogs.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/replies/tile_podcast_reply.h"
#include "app/widgets/replies/tile_reply.h"
#include "app/widgets/writing/song_request.h"
#include "app/widgets/writing/to_dj_write.h"
#include "app/widgets/writing/to_dj_write_p.h"
#include "platform/platform_services.h"
#include "tests/support/fake_sign_in.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/page_window.h"
#include "tests/support/standin_process.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/app_context.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <iostream>

using testing_support::waitUntil;

namespace {

// Upper limit in milliseconds for each single wait, not for a whole test: a wait ends as soon as
// its condition holds, and the next one starts with the full 15 seconds again.
constexpr int kReplyWaitMs = 15000;
using testing_support::kDemoUserNo;

class RepliesEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Sign-in state and the installed preferences are reached through static calls, so they
        // would otherwise carry over between tests in this process; the same reset runs again in
        // TearDown.
        testing_support::FreshProcessState::reset();
        const QString configPath = dir.filePath(QStringLiteral("standin.json"));
        // Must succeed before the next line, which loads the configuration from the path given
        // here. A failed assert in SetUp skips the test body but still runs TearDown, which
        // therefore has to cope with a null window and null myData.
        ASSERT_TRUE(standin.start(QStringLiteral(DOD_STANDIN_BINARY), configPath));
        config = std::make_unique<testing_support::ScopedConfig>(platform::AppConfig::loadFile(configPath));
        platform::installPreferences(&prefs);
        prefs.setBool(QStringLiteral("signOut"), false);
        AuthManager::initializeDevice();
        AuthManager::setUserNo(kDemoUserNo);
        AuthManager::setUserID(QStringLiteral("demo"));
        AuthManager::setDispName(QStringLiteral("데모"));
        myData = std::make_unique<MyDataManager>();
        // Only raw pointers are handed over and the fixture stays the owner. The explicit template
        // arguments matter: the fake sign-in and the screen dialogs are registered under the
        // interface types that the widgets ask for, not under their own.
        context.provide<MyDataManager>(myData.get()).provide<SignInService>(&signIn).provide<DialogPresenter>(&dialogs).provide<OnairProgramProvider>(&onair);
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "--- stand-in output ---\n"
                      << standin.output().toStdString();
        // The page goes first, because its widgets were built on the context and on myData. The
        // preferences are uninstalled before the prefs member dies, so no global pointer is left
        // to a destroyed object.
        window.reset();
        myData.reset();
        platform::installPreferences(nullptr);
        testing_support::FreshProcessState::reset();
    }

    QWidget *show(std::function<QWidget *()> build)
    {
        return testing_support::showAsFirstPage<QWidget>(window, std::move(build));
    }
    template<typename T = QWidget>
    T *dialog() const
    {
        // Null when the top route is not modal, and also when its content is not a T. With the
        // default T any open dialog counts, so dialog() == nullptr is how the tests ask whether
        // everything is closed.
        auto *route = qobject_cast<toolkit::ModalRoute *>(window->currentRoute());
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }
    bool dialogSays(const QString &text) { return testing_support::dialogSays(window.get(), text, kReplyWaitMs); }
    bool tapButton(const QString &text) { return testing_support::tapDialogButton(window.get(), text); }
    // Waits for at least count logged requests to path. Callers read the result with value(i),
    // which yields an empty query when too few arrived, so a missing request shows up as failed
    // expectations, not as an out-of-range access.
    QList<QUrlQuery> sentTo(const QString &path, int count = 1) { return standin.sentTo(path, count, kReplyWaitMs); }
    // Searches the rows on display, not the controller's list, and returns the first match or
    // null. The tests call it again after the list changes and do not hold on to a row pointer.
    ReplyRow *rowWith(ReplyViewBase *view, const std::function<bool(const ModelReply &)> &pred)
    {
        for (ReplyRow *row : view->listView() ? view->listView()->rows() : QList<ReplyRow *>{}) {
            if (pred(row->reply()))
                return row;
        }
        return nullptr;
    }

    QTemporaryDir dir;
    testing_support::StandinProcess standin;
    std::unique_ptr<testing_support::ScopedConfig> config;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    testing_support::FakeSignIn signIn;
    ScreenDialogs dialogs;
    std::unique_ptr<MyDataManager> myData;
    OnairProgramProvider onair{QList<ChannelTimeTable>()}; // nothing on air: a reply names no programme
    toolkit::AppContext context;
    std::unique_ptr<toolkit::Navigator> window;
};

} // namespace

TEST_F(RepliesEndToEnd, AnEpisodesRepliesGrowTakeAWriteADeleteAReportAndAnUnblock)
{
    ReplyTarget target;
    // The two ids differ so that a mix-up shows: 14001 must come back as progID in the write and
    // pid in the report, 34003 as itemID.
    target.podcastId = 14001;
    target.parentId = 34003;
    target.parentName = QStringLiteral("1분 상식");
    target.parentTitle = QStringLiteral("3회 1분 상식");
    auto *view = static_cast<TilePodcastReply *>(
        show([&] { return new TilePodcastReply(context, ReplyKind::podcastItem, target); }));
    TileReplyController &controller = view->controller();
    ASSERT_TRUE(waitUntil([&] { return controller.replyList().size() == 10; }, kReplyWaitMs));
    // Each update() adds one page, and its replies must arrive before the next is asked for: 10
    // grows to 20, 30 and then 33, the last page holding just 3. Exact sizes also catch a page
    // that is added twice.
    for (int size : {20, 30, 33}) {
        controller.update();
        ASSERT_TRUE(waitUntil([&] { return controller.replyList().size() == size; }, kReplyWaitMs)) << size;
    }

    view->input()->field()->setPlainText(QStringLiteral("데모의 새 댓글"));
    QTest::mouseClick(view->input()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return rowWith(view, [](const ModelReply &r) { return r.content == QStringLiteral("데모의 새 댓글"); }); },
                          kReplyWaitMs));
    const QUrlQuery write = sentTo(QStringLiteral("/50/03/Write_Podcast_Item_Reply.asp")).value(0);
    EXPECT_EQ(write.queryItemValue(QStringLiteral("itemID")), QStringLiteral("34003"));
    EXPECT_EQ(write.queryItemValue(QStringLiteral("progID")), QStringLiteral("14001"));
    EXPECT_EQ(write.queryItemValue(QStringLiteral("userNo")), QString::number(kDemoUserNo));

    // Finds the reply just written by its author alone. This, and the later wait until no row has
    // the demo member's number, rely on that member having no other reply in the list.
    ReplyRow *mine = rowWith(view, [](const ModelReply &r) { return r.userNo == kDemoUserNo; });
    ASSERT_TRUE(mine && mine->deleteButton());
    // Copied before the click, since the row disappears with the deletion and the id is still
    // needed to check the request.
    const int myReply = mine->reply().replyID;
    QTest::mouseClick(mine->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(dialogSays(QStringLiteral("삭제하시겠습니까?")));
    ASSERT_TRUE(tapButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitUntil([&] { return !rowWith(view, [](const ModelReply &r) { return r.userNo == kDemoUserNo; }); }, kReplyWaitMs));
    EXPECT_EQ(sentTo(QStringLiteral("/50/03/Del_Podcast_Item_Reply.asp")).value(0).queryItemValue(QStringLiteral("replyID")),
              QString::number(myReply));

    // The author must not be blocked yet: a tap on such a row leads to the report reasons, while a
    // tap on a blocked one asks about lifting the block.
    ReplyRow *other = rowWith(view, [](const ModelReply &r) { return r.userNo != kDemoUserNo && r.blocked == 0; });
    ASSERT_TRUE(other);
    const int author = other->reply().userNo;
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 5));
    // The dialog is looked up anew on each poll because it may not be open yet. Visible is not
    // enough: a click on a disabled button would have no effect.
    ASSERT_TRUE(waitUntil(
        [&] {
            auto *reasons = dialog<RadioDialog>();
            return reasons && reasons->sendButton()->isVisibleTo(reasons) && reasons->sendButton()->isEnabled();
        },
        kReplyWaitMs));
    QTest::mouseClick(dialog<RadioDialog>()->sendButton(), Qt::LeftButton);
    // Two separate effects are awaited: the author enters the member's blocked users, and then the
    // row on display turns to its blocked look.
    ASSERT_TRUE(waitUntil([&] { return myData->checkBlockedUser(author); }, kReplyWaitMs));
    ASSERT_TRUE(waitUntil(
        [&] {
            ReplyRow *authors = rowWith(view, [author](const ModelReply &r) { return r.userNo == author; });
            return authors && authors->isShownBlocked();
        },
        kReplyWaitMs));
    const QUrlQuery report = sentTo(QStringLiteral("/50/04/Write_Notify.asp")).value(0);
    EXPECT_EQ(report.queryItemValue(QStringLiteral("pid")), QStringLiteral("14001"));
    EXPECT_EQ(report.queryItemValue(QStringLiteral("suspectUserNo")), QString::number(author));
    // The report's message, closed as the listener closes it.
    ASSERT_TRUE(dialogSays(QStringLiteral("신고하였습니다.")));
    ASSERT_TRUE(tapButton(QStringLiteral("확인")));
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }, kReplyWaitMs));

    // The same tap as before, on the same author, now takes the other branch because the author is
    // blocked.
    QTest::mouseClick(rowWith(view, [author](const ModelReply &r) { return r.userNo == author; }), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(dialogSays(QStringLiteral("차단을 해제하시겠습니까?")));
    ASSERT_TRUE(tapButton(QStringLiteral("차단 해제")));
    ASSERT_TRUE(waitUntil([&] { return !myData->checkBlockedUser(author); }, kReplyWaitMs));
    EXPECT_FALSE(sentTo(QStringLiteral("/50/08/DelInfo_HideUser.asp")).isEmpty());
}

TEST_F(RepliesEndToEnd, TheSheetSendsATextASecretTextAndASongRequest)
{
    QWidget *host = show([] { return new QWidget; });
    ToDjWriteTarget target;
    target.programId = 1006;
    target.channel = 0;
    target.station = 0;
    const auto openSheet = [&] {
        // Shared with the coroutine, which is still running when openSheet returns. It turns true
        // only if the sheet closes with a result; a sheet dismissed without one leaves it false.
        auto result = std::make_shared<bool>(false);
        // The coroutine lambda captures nothing and takes all it needs as parameters. Parameters
        // are copied into the coroutine frame, whereas captures would die with the temporary
        // lambda at the end of this statement, while the sheet is still open.
        toolkit::fireAndForget(
            [](QPointer<QWidget> page, ToDjWriteTarget board, SignInService *login, DialogPresenter *presenter,
               std::shared_ptr<bool> done) -> QCoro::Task<void> {
                auto showing = showToDJWriteDialog(page, board, login, *presenter);
                const std::optional<ToDjTextInfo> info = co_await std::move(showing);
                *done = info.has_value();
            }(host, target, &signIn, &dialogs, result),
            QStringLiteral("test"));
        waitUntil(
            [&] {
                ToDJWriteDialog *sheet = window->findChild<ToDJWriteDialog *>();
                // A tab's page is made when it is first chosen: the first one at once.
                return sheet && sheet->tabs()->page(0);
            },
            kReplyWaitMs);
        return result;
    };

    int written = 0;
    // Pairs a tab index with the textType it must send. Tab 1, the song request, has a different
    // page class and is handled after the loop.
    for (const auto &[tab, textType] : {std::pair{0, QStringLiteral("0")}, std::pair{2, QStringLiteral("2")}}) {
        auto done = openSheet();
        ToDJWriteDialog *sheet = window->findChild<ToDJWriteDialog *>();
        ASSERT_TRUE(sheet);
        // Has to come before page(tab), because a tab that was never chosen has no page yet and
        // the cast below would give null.
        sheet->tabs()->setCurrentIndex(tab);
        auto *page = qobject_cast<PanelTextWrite *>(sheet->tabs()->page(tab));
        ASSERT_TRUE(page);
        page->titleField()->setText(QStringLiteral("제목 ") + textType);
        page->bodyField()->setPlainText(QStringLiteral("사연 ") + textType);
        QTest::mouseClick(page->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return *done; }, kReplyWaitMs)) << textType.toStdString();
        // The log keeps the earlier requests to this path, so written says how many to wait for
        // and which to read: the first round waits for 1 and reads index 0, the second waits for 2
        // and reads index 1.
        ++written;
        const QUrlQuery sent = sentTo(QStringLiteral("/50/07/Write_ToDJ_Item.asp"), written).value(written - 1);
        EXPECT_EQ(sent.queryItemValue(QStringLiteral("textType")), textType);
        EXPECT_EQ(sent.queryItemValue(QStringLiteral("title")), QStringLiteral("제목 ") + textType);
        EXPECT_EQ(sent.queryItemValue(QStringLiteral("pid")), QStringLiteral("1006"));
        // The closed sheet is gone before the next one opens.
        ASSERT_TRUE(waitUntil([&] { return window->findChild<ToDJWriteDialog *>() == nullptr; }, kReplyWaitMs));
    }

    auto done = openSheet();
    ToDJWriteDialog *sheet = window->findChild<ToDJWriteDialog *>();
    ASSERT_TRUE(sheet);
    sheet->tabs()->setCurrentIndex(1);
    auto *songs = qobject_cast<PanelMusicRequest *>(sheet->tabs()->page(1));
    ASSERT_TRUE(songs);
    // Enters the text as a committed input method string, the way Korean input reaches a field, so
    // the field handles it as typing.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("밤"));
    QCoreApplication::sendEvent(songs->searchField(), &typed);
    ASSERT_TRUE(waitUntil([&] { return !songs->controller().suggestions().isEmpty(); }, kReplyWaitMs));
    songs->controller().onSuggestionSelected(songs->controller().suggestions().first());
    // Waits for the radio buttons as well as the results, since the list may be filled after the
    // controller has its data and first() needs a non-empty list.
    ASSERT_TRUE(waitUntil(
        [&] { return !songs->controller().results().isEmpty() && !songs->resultList()->findChildren<QRadioButton *>().isEmpty(); },
        kReplyWaitMs));
    QTest::mouseClick(songs->resultList()->findChildren<QRadioButton *>().first(), Qt::LeftButton);
    // Dereferenced only after the radio click has made a candidate, and copied so that the
    // expectations below do not depend on what the controller does with it afterwards.
    const SelectedMusic chosen = *songs->controller().candidate();
    QTest::mouseClick(songs->chooseButton(), Qt::LeftButton);
    songs->storyField()->setPlainText(QStringLiteral("출근길에 들려주세요"));
    QTest::mouseClick(songs->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return *done; }, kReplyWaitMs));
    // After the two texts written is 2, so this waits for a third request and reads index 2.
    const QUrlQuery sent = sentTo(QStringLiteral("/50/07/Write_ToDJ_Item.asp"), written + 1).value(written);
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("textType")), QStringLiteral("1"));
    // The listener types no title here: it is built from the chosen song, so song "A" by artist
    // "B" must arrive as "A - B", while the story travels as comment.
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("title")), chosen.songTitle + QStringLiteral(" - ") + chosen.artist);
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("reqSong")), chosen.songTitle);
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("comment")), QStringLiteral("출근길에 들려주세요"));
    EXPECT_FALSE(sentTo(QStringLiteral("/50/99/Data_AppAct_SongSearch.asp")).isEmpty());
    EXPECT_FALSE(sentTo(QStringLiteral("/50/99/GetTokensByAutoComplete_Song.asp")).isEmpty());
}
