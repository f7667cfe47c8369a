// Customer service end to end: rozizi_app offscreen against the stand-in, the demo member
// logged in from the all-menu, a one-to-one question sent and deleted, and the links of an
// answer followed to the FAQ and to an event on the events tab.
#include "tests/app/main/driven_app.h"

#include <QUrlQuery>

namespace {

class CsEndToEnd : public apprun::DrivenAppTest
{
protected:
    // The query of the stand-in's last logged GET of path on server, once one is logged.
    QUrlQuery lastQuery(const QString &serverName, const QString &path)
    {
        const QRegularExpression request(QStringLiteral("\\[standin ") + QRegularExpression::escape(serverName) + QStringLiteral("\\] GET ")
                                         + QRegularExpression::escape(path) + QStringLiteral("\\?(\\S*)"));
        QString query;
        testing_support::waitUntil(
            [&] {
                for (const QRegularExpressionMatch &match : request.globalMatch(QString::fromUtf8(run.standin.output())))
                    query = match.captured(1);
                return !query.isEmpty();
            },
            kTimeoutMs);
        return QUrlQuery(query);
    }
    bool becomesHidden(const QString &name)
    {
        return testing_support::waitUntil([&] { return ask(QStringLiteral("visible ") + name) == QLatin1String("no"); }, kTimeoutMs);
    }
    // Logs the demo member in on the all-menu, whose rows then follow, and opens the form of
    // a new question.
    void logInAndAsk()
    {
        ASSERT_TRUE(appLogs(QStringLiteral("main page shown")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
        ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));
        ASSERT_TRUE(click(QStringLiteral("bottomTab4")));
        ASSERT_TRUE(click(QStringLiteral("allMenuLogin")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("LoginPage")));
        ASSERT_EQ(ask(QStringLiteral("type idField demo")), QStringLiteral("ok"));
        ASSERT_EQ(ask(QStringLiteral("type pwdField demo1234")), QStringLiteral("ok"));
        ASSERT_TRUE(click(QStringLiteral("loginButton")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("allMenuLogout")));
        openQuestions();
        ASSERT_TRUE(click(QStringLiteral("askButton")));
        ASSERT_TRUE(click(QStringLiteral("oneToOneConfirm")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("questionTitle")));
    }
    // Opens the centre from the all-menu and its list of questions with the answered one open.
    void openQuestions()
    {
        ASSERT_TRUE(click(QStringLiteral("allMenuCsCenter")));
        ASSERT_TRUE(click(QStringLiteral("csQuestions")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("소리가 끊겨요")));
    }
};

TEST_F(CsEndToEnd, AQuestionIsSentAndDeletedAndAnAnswersLinksLeadToTheFaqAndAnEvent)
{
    // A question: the stand-in gets it with the device's data and the list shows it first.
    logInAndAsk();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ask(QStringLiteral("type questionTitle 녹음 문의")), QStringLiteral("ok"));
    ASSERT_EQ(ask(QStringLiteral("type questionBody 녹음이 멈춰요")), QStringLiteral("ok"));
    ASSERT_TRUE(click(QStringLiteral("sendQuestion")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("문의글을 전송하였습니다.")));
    const QUrlQuery sent = lastQuery(QStringLiteral("memberService"), QStringLiteral("/mobile/cs/SetInfo_CS.asp"));
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded), QStringLiteral("녹음 문의"));
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("question"), QUrl::FullyDecoded), QStringLiteral("녹음이 멈춰요"));
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("userNo")), QStringLiteral("10001"));
    for (const char *device : {"devName", "appVer", "osVer"})
        EXPECT_FALSE(sent.queryItemValue(QLatin1String(device)).isEmpty()) << device;
    ASSERT_TRUE(click(QStringLiteral("dialogButton")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("questionTitle")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("녹음 문의")));

    // Deleted: the message's button returns to the centre.
    ASSERT_TRUE(click(QStringLiteral("녹음 문의")));
    ASSERT_TRUE(click(QStringLiteral("deleteQuestion")));
    ASSERT_TRUE(click(QStringLiteral("dialogFirstButton")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("삭제하였습니다.")));
    ASSERT_TRUE(click(QStringLiteral("dialogButton")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("askButton")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("csQuestions")));

    // The answer's link to the FAQ: its second entry open, on top.
    ASSERT_TRUE(click(QStringLiteral("csQuestions")));
    ASSERT_TRUE(click(QStringLiteral("소리가 끊겨요")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("answerText0")));
    ASSERT_EQ(ask(QStringLiteral("clickat answerText0 6 8")), QStringLiteral("ok"));
    ASSERT_TRUE(becomesVisible(QStringLiteral("faqAnswer")));
    EXPECT_TRUE(ask(QStringLiteral("text faqAnswer")).contains(QStringLiteral("자동 정지")));

    // Back through the FAQ and the centre the link opened: the all-menu is there.
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("faqAnswer")));
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("allMenuCsCenter")));

    // The answer's link to an event (the text after its picture): the events tab opens it.
    openQuestions();
    ASSERT_TRUE(click(QStringLiteral("소리가 끊겨요")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("answerText1")));
    // The answer's picture, at its full height, leaves the text below it to scroll to. The
    // picture comes from the disk a moment later and moves the text down: scrolled to again
    // until the tap lands on it, as a listener would.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            return ask(QStringLiteral("scrollto answerText1")) == QLatin1String("ok")
                   && ask(QStringLiteral("clickat answerText1 6 8")) == QLatin1String("ok");
        },
        kTimeoutMs));
    ASSERT_TRUE(becomesVisible(QStringLiteral("eventDetailTitle")));
    EXPECT_EQ(ask(QStringLiteral("text eventDetailTitle")), QStringLiteral("연말 감사 이벤트"));
    ASSERT_TRUE(becomesHidden(QStringLiteral("allMenuCsCenter")));
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("eventTabs")));

    EXPECT_TRUE(run.app.isRunning());
}

// A title pasted from another program into the question's one-line title field: the field
// keeps it cleaned to one line, the stand-in gets it so and the list shows it so.
TEST_F(CsEndToEnd, APastedTitleIsKeptSentAndListedAsOneCleanLine)
{
    logInAndAsk();
    if (HasFatalFailure())
        return;
    const QString kept = QString::fromUtf16(u"AB[31mRED[0m \x202e"
                                            u"evil\x202c end next leak");
    ASSERT_TRUE(pasteInto(QStringLiteral("questionTitle"), kPastedControlsAndMarks));
    EXPECT_EQ(ask(QStringLiteral("text questionTitle")), kept);
    ASSERT_EQ(ask(QStringLiteral("type questionBody 녹음이 멈춰요")), QStringLiteral("ok"));
    ASSERT_TRUE(click(QStringLiteral("sendQuestion")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("문의글을 전송하였습니다.")));
    const QUrlQuery sent = lastQuery(QStringLiteral("memberService"), QStringLiteral("/mobile/cs/SetInfo_CS.asp"));
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded), kept);
    ASSERT_TRUE(click(QStringLiteral("dialogButton")));
    EXPECT_TRUE(becomesVisible(kept));
}

// The stand-in carries a question out 12 s after it came, after the application has read the
// member's questions back twice and told it as failed, and never answers it.
class LateQuestionEndToEnd : public CsEndToEnd
{
protected:
    QStringList standinOptions() const override { return {QStringLiteral("--faults"), QStringLiteral("/mobile/cs/SetInfo_CS.asp=late:12000")}; }
};

// A question told as failed stays in the member's doubts: left, and asked again from a new form
// once the server holds it, it is read back first and not sent a second time.
TEST_F(LateQuestionEndToEnd, AQuestionInDoubtIsReadBackBeforeItIsSentAgainFromANewForm)
{
    logInAndAsk();
    if (HasFatalFailure())
        return;
    const QByteArray write = "GET /mobile/cs/SetInfo_CS.asp?";
    ASSERT_EQ(ask(QStringLiteral("type questionTitle it's late")), QStringLiteral("ok"));
    ASSERT_EQ(ask(QStringLiteral("type questionBody 'mute' 문의")), QStringLiteral("ok"));
    ASSERT_TRUE(click(QStringLiteral("sendQuestion")));
    ASSERT_TRUE(appLogs(QStringLiteral("the post is not there")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("dialogButton")));
    EXPECT_EQ(ask(QStringLiteral("visible 문의글을 전송하였습니다.")), QStringLiteral("no"));
    ASSERT_TRUE(click(QStringLiteral("dialogButton")));
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("questionTitle")));

    // The server carries it out meanwhile.
    const qint64 sentAt = run.standin.firstSeenAt(write);
    ASSERT_GE(sentAt, 0);
    testing_support::waitUntil([&] { return apprun::nowMs() - sentAt >= 13000; }, 16000);
    ASSERT_TRUE(click(QStringLiteral("askButton")));
    ASSERT_TRUE(click(QStringLiteral("oneToOneConfirm")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("questionTitle")));
    ASSERT_EQ(ask(QStringLiteral("type questionTitle it's late")), QStringLiteral("ok"));
    ASSERT_EQ(ask(QStringLiteral("type questionBody 'mute' 문의")), QStringLiteral("ok"));
    ASSERT_TRUE(click(QStringLiteral("sendQuestion")));
    EXPECT_TRUE(becomesVisible(QStringLiteral("문의글을 전송하였습니다.")));
    EXPECT_EQ(run.standin.output().count(write), 1);
}

} // namespace
