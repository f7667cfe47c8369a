// The my page end to end: rozizi_app offscreen against the stand-in with the demo member
// stored as signed in; a reply deleted in the history, a text's title edited, a song's like
// taken back on the likes page.
#include "tests/app/main/demo_member_app.h"
#include "tests/support/page_window.h"
#include "tests/support/standin_process.h"

namespace {

class MyEndToEnd : public apprun::DemoMemberAppTest
{
protected:
    QList<QUrlQuery> sent(const QString &path, int count)
    {
        return testing_support::queriesOnceSent([this] { return run.standin.output(); }, path, count, kTimeoutMs);
    }
    // Clicks a part of the my page once it has been scrolled into sight.
    bool clickOnPage(const QString &name)
    {
        return testing_support::waitUntil(
            [&] { return ask(QStringLiteral("scrollto ") + name) == QLatin1String("ok") && ask(QStringLiteral("click ") + name) == QLatin1String("ok"); },
            kTimeoutMs);
    }
    // Taps the tab of index among count tabs of the shown tab bar.
    bool tapTab(int index, int count) { return clickAcross(QStringLiteral("myTabs"), (2.0 * index + 1) / (2.0 * count)); }
};

TEST_F(MyEndToEnd, AReplyDeletedATitleEditedAndALikeTakenBack)
{
    ASSERT_TRUE(appLogs(QStringLiteral("main page shown")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
    ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));

    // "MY": the photo reply is the newest activity.
    ASSERT_TRUE(click(QStringLiteral("bottomTab3")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMy")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("스튜디오 구경 잘했어요")));

    // The history's replies: the photo reply is deleted with its photo's number.
    ASSERT_TRUE(clickOnPage(QStringLiteral("myHistoryEntry")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMyHistory")));
    ASSERT_TRUE(tapTab(2, 3));
    ASSERT_TRUE(becomesVisible(QStringLiteral("myReplyDelete")));
    ASSERT_TRUE(click(QStringLiteral("myReplyDelete")));
    ASSERT_TRUE(click(QStringLiteral("dialogFirstButton")));
    const QList<QUrlQuery> deleted = sent(QStringLiteral("/50/06/Del_FromDJ_Photo_Reply.asp"), 1);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.first().queryItemValue(QStringLiteral("photoID")), QStringLiteral("501"));
    EXPECT_EQ(deleted.first().queryItemValue(QStringLiteral("replyID")), QStringLiteral("812"));
    ASSERT_TRUE(becomesHidden(QStringLiteral("스튜디오 구경 잘했어요")));

    // Back on "MY" the activity, loaded again, no longer has it.
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("RouteMyHistory")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMy")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("힘내세요!")));
    EXPECT_EQ(ask(QStringLiteral("visible 스튜디오 구경 잘했어요")), QStringLiteral("no"));

    // A text's title edited in its dialog: stored, and its row shows it.
    ASSERT_TRUE(clickOnPage(QStringLiteral("myHistoryEntry")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMyHistory")));
    ASSERT_TRUE(tapTab(1, 3));
    ASSERT_TRUE(click(QStringLiteral("데모의 비밀 사연")));
    ASSERT_TRUE(click(QStringLiteral("myTextModify")));
    // The title takes the keyboard once the dialog is in edit mode.
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("type myTextTitle  수정")) == QLatin1String("ok"); }, kTimeoutMs));
    ASSERT_TRUE(click(QStringLiteral("myTextSave")));
    ASSERT_TRUE(click(QStringLiteral("dialogFirstButton")));
    const QList<QUrlQuery> written = sent(QStringLiteral("/50/07/Write_ToDJ_Item.asp"), 1);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().queryItemValue(QStringLiteral("textID")), QStringLiteral("90131"));
    EXPECT_EQ(written.first().queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded), QStringLiteral("데모의 비밀 사연 수정"));
    ASSERT_TRUE(becomesVisible(QStringLiteral("myTextModify")));
    ASSERT_TRUE(click(QStringLiteral("sheetClose")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("myTextReplyDialog")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("데모의 비밀 사연 수정")));

    // The likes page: a song's like taken back is sent, and "MY" no longer shows the song.
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMy")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("달빛 우체통")));
    ASSERT_TRUE(clickOnPage(QStringLiteral("myLikeEntry")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMyLike")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("songHeart")));
    ASSERT_TRUE(click(QStringLiteral("songHeart")));
    const QList<QUrlQuery> unliked = sent(QStringLiteral("/50/02/ModifyInfo_Song_Like.asp"), 1);
    ASSERT_EQ(unliked.size(), 1);
    EXPECT_EQ(unliked.first().queryItemValue(QStringLiteral("SongProgPK")), QStringLiteral("50001"));
    ASSERT_TRUE(becomesHidden(QStringLiteral("달빛 우체통")));
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMy")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("스물아홉 골목")));
    EXPECT_EQ(ask(QStringLiteral("visible 달빛 우체통")), QStringLiteral("no"));

    EXPECT_TRUE(run.app.isRunning());
}

} // namespace
