/*
 * Runs ReplyService's list, write, remove and report calls against a fake server and checks both
 * the requests that went out and the results that came back. One table of reply kinds drives the
 * first two tests: each row's kind is turned into a target, passed to the service, and the
 * recorded requests are matched with the paths and parameters of the same row. The first test
 * scripts an answer per path, the second makes every request fail, and the third covers report
 * codes and the mappings between types. Doubts about deletes outlive a call, so the failing test
 * resets them around its loop.
 */
#include "app/apis/api_paged_list.h"
#include "app/services/reply_service.h"
#include "app/services/write_read_back.h"
#include "tests/app/apis/endpoint_test.h"

using fakes::FakeReply;
using testing_support::runTask;

namespace {

using Kind = ReplyService::Kind;

// Where each kind's replies live, and the parameter that names what they belong to.
struct KindCase
{
    const char *name;
    Kind kind;
    const char *list;
    // The scripted list answer wraps its array under this key, so the service finds the reply only
    // if it looks there.
    const char *listKey;
    const char *write;
    const char *remove;
    // Write and delete use this spelling as it stands; the list does too, except for podcastProg.
    const char *parentParam;
};

// Both looping tests take their rows from here. A new kind also needs targetOf to put 77 in
// whichever field its requests take the parent from.
const KindCase kKinds[] = {
    {"photo", Kind::fromDjPhoto, "/50/06/GetInfo_FromDJ_Photo_Reply.asp", "Photo_Reply", "/50/06/Write_FromDJ_Photo_Reply.asp",
     "/50/06/Del_FromDJ_Photo_Reply.asp", "photoID"},
    {"to DJ", Kind::toDj, "/50/07/GetInfo_ToDJ_Reply.asp", "ToDJ_Reply", "/50/07/Write_ToDJ_Reply.asp",
     "/50/07/Del_ToDJ_Reply.asp", "textID"},
    {"podcast programme", Kind::podcastProg, "/50/03/GetInfo_Podcast_Prog_Reply.asp", "Podcast_Prog_Reply",
     "/50/03/Write_Podcast_Prog_Reply.asp", "/50/03/Del_Podcast_Prog_Reply.asp", "progID"},
    {"episode", Kind::podcastItem, "/50/03/GetInfo_Podcast_Item_Reply.asp", "Podcast_Item_Reply",
     "/50/03/Write_Podcast_Item_Reply.asp", "/50/03/Del_Podcast_Item_Reply.asp", "itemID"},
    {"event", Kind::event, "/50/09/GetInfo_VAVEvent_Reply.asp", "Event_Reply", "/50/09/Write_VAVEvent_Reply.asp",
     "/50/09/Del_VAVEvent_Reply.asp", "eventID"},
};

// The parent is 77 for every kind; a podcast programme's replies hang on the programme's ID,
// whatever the parent says.
ReplyTarget targetOf(Kind kind)
{
    ReplyTarget target;
    target.parentId = 77;
    target.parentName = QStringLiteral("프로그램");
    target.parentTitle = QStringLiteral("제목");
    if (kind == Kind::podcastProg) {
        // 99 is a decoy: the requests must carry 77 from podcastId, so a service that sent
        // parentId here would fail the checks.
        target.parentId = 99;
        target.podcastId = 77;
    } else if (kind == Kind::podcastItem) {
        // The decoy the other way round: an episode is named by parentId, 77, and 501 must not
        // turn up as its itemID.
        target.podcastId = 501;
    }
    return target;
}

class ReplyServiceTest : public EndpointTest
{
protected:
    // The result text, or "<thrown>" when the call threw.
    template<typename Call>
    static QString resultOf(Call call)
    {
        // A throw becomes a text that differs from "SUC", so one EXPECT_NE accepts both ways a
        // call may fail.
        try {
            return runTask(call());
        } catch (const std::exception &) {
            return QStringLiteral("<thrown>");
        }
    }
};

} // namespace

// Each kind lists, writes and deletes at its own endpoints, naming its parent, and passes the
// server's result through.
TEST_F(ReplyServiceTest, EachKindUsesItsOwnEndpointsWithItsParent)
{
    for (const KindCase &c : kKinds) {
        SCOPED_TRACE(c.name);
        const ReplyTarget target = targetOf(c.kind);
        // clang-format off
        const QJsonObject reply{{QStringLiteral("replyID"), 5}, {QStringLiteral("userNo"), 42},
                                {QStringLiteral("content"), QStringLiteral("좋아요")}};
        // clang-format on
        server.route(QString::fromLatin1(c.list),
                     FakeReply::json(QJsonDocument(QJsonObject{{QString::fromLatin1(c.listKey), QJsonArray{reply}}}).toJson()));
        // Write and delete get different answers, so a result that was fixed or mixed up between
        // the two would show.
        server.route(QString::fromLatin1(c.write), FakeReply::json(R"({"Result":"SUC"})"));
        server.route(QString::fromLatin1(c.remove), FakeReply::json(R"({"Result":"ERR"})"));
        // Drops the previous kind's requests; the count of three at the end of the loop depends on
        // it.
        server.clearRequests();

        // Event replies come by page and in their own model type, so they have a separate call;
        // page 2 is asked for to see the number passed on.
        if (c.kind == Kind::event) {
            const QList<ModelVavEventReply> page = runTask(ReplyService::eventReplies(77, 2));
            // Stops the test here on an empty page, since first() needs an element.
            ASSERT_EQ(page.size(), 1);
            EXPECT_EQ(page.first().replyID, 5);
            EXPECT_EQ(server.requestsTo(QString::fromLatin1(c.list)).last().queryValue(QStringLiteral("page")), QStringLiteral("2"));
        } else {
            const QList<ModelReply> list = runTask(ReplyService::list(c.kind, target, std::nullopt));
            ASSERT_EQ(list.size(), 1);
            EXPECT_EQ(list.first().content, QStringLiteral("좋아요"));
        }
        // The programme's list alone spells its parameter with a capital.
        const QString listParent = c.kind == Kind::podcastProg ? QStringLiteral("ProgID") : QString::fromLatin1(c.parentParam);
        EXPECT_EQ(server.requestsTo(QString::fromLatin1(c.list)).last().queryValue(listParent), QStringLiteral("77"));

        EXPECT_EQ(runTask(ReplyService::write(c.kind, target, QStringLiteral("첫 댓글"), QStringLiteral("나"), QStringLiteral("me"), 42)),
                  QStringLiteral("SUC"));
        const fakes::RecordedRequest written = server.requestsTo(QString::fromLatin1(c.write)).last();
        EXPECT_EQ(written.queryValue(QString::fromLatin1(c.parentParam)), QStringLiteral("77"));
        EXPECT_EQ(written.queryValue(QStringLiteral("comment")), QStringLiteral("첫 댓글"));
        EXPECT_EQ(written.queryValue(QStringLiteral("userNo")), QStringLiteral("42"));

        // Unlike write, which hands back the bare text, remove sorts the answer into an outcome
        // and keeps the server's text as the reason.
        const WriteResult refused = runTask(ReplyService::remove(c.kind, target, 5, 42));
        EXPECT_EQ(refused.outcome, WriteOutcome::refused);
        EXPECT_EQ(refused.reason, QStringLiteral("ERR"));
        const fakes::RecordedRequest removed = server.requestsTo(QString::fromLatin1(c.remove)).last();
        EXPECT_EQ(removed.queryValue(QString::fromLatin1(c.parentParam)), QStringLiteral("77"));
        EXPECT_EQ(removed.queryValue(QStringLiteral("replyID")), QStringLiteral("5"));
        // One list, one write and one delete. "ERR" is an answer, so the refused delete must not
        // read the list back, which would make a fourth request.
        EXPECT_EQ(server.requests().size(), 3);
    }
}

// A server that fails never reads as success: a list throws, a write or a delete throws or
// answers something other than "SUC".
TEST_F(ReplyServiceTest, AServerErrorIsNeverSuccess)
{
    // A doubt left by an earlier test could make a delete of the same reply start with a read-back
    // instead of the write.
    WriteReadBack::resetForTesting();
    // Covers every path, so the read-back after a failed delete fails as well.
    answerAll(failingReply());
    for (const KindCase &c : kKinds) {
        SCOPED_TRACE(c.name);
        const ReplyTarget target = targetOf(c.kind);
        if (c.kind == Kind::event)
            EXPECT_THROW(runTask(ReplyService::eventReplies(77, 1)), std::exception);
        else
            EXPECT_THROW(runTask(ReplyService::list(c.kind, target, 10)), PageFailed);
        EXPECT_NE(resultOf([&] { return ReplyService::write(c.kind, target, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), 1); }),
                  QStringLiteral("SUC"));
        // Nor can the member's replies be read back: unknown.
        EXPECT_EQ(runTask(ReplyService::remove(c.kind, target, 5, 1)).outcome, WriteOutcome::unknown);
    }
    // The deletes above all ended unknown; their doubts are cleared so that later tests start
    // without them.
    WriteReadBack::resetForTesting();
    ReplyService::Report report;
    EXPECT_NE(resultOf([&] { return ReplyService::report(report, 1, 42); }), QStringLiteral("SUC"));
}

// A report goes to the one report endpoint with where the content was; the listener's own
// replies map by their type, anything unknown being an event's reply.
TEST_F(ReplyServiceTest, ReportsNameWhereTheContentWas)
{
    using R = ReplyService::ReportKind;
    // The codes are not row numbers: 2 is skipped, so toDjText, third in the table, goes out as
    // "3".
    const std::pair<R, const char *> cases[] = {
        {R::chat, "0"},
        {R::fromDjPhoto, "1"},
        {R::toDjText, "3"},
        {R::toDjReply, "4"},
        {R::podcastProgReply, "5"},
        {R::podcastItemReply, "6"},
        {R::eventItemReply, "7"},
    };
    answerAll(R"({"Result":"SUC"})");
    for (const auto &[kind, where] : cases) {
        SCOPED_TRACE(where);
        ReplyService::Report report;
        report.kind = kind;
        report.pid = 1008;
        report.problemText = QStringLiteral("나쁜 말");
        report.authorUserNo = 7;
        EXPECT_EQ(runTask(ReplyService::report(report, 2, 42)), QStringLiteral("SUC"));
        const fakes::RecordedRequest sent = lastRequest();
        EXPECT_EQ(sent.path, QStringLiteral("/50/04/Write_Notify.asp"));
        EXPECT_EQ(sent.queryValue(QStringLiteral("codeWhere")), QString::fromLatin1(where));
        EXPECT_EQ(sent.queryValue(QStringLiteral("pid")), QStringLiteral("1008"));
    }

    // clang-format off
    const std::pair<int, Kind> types[] = {{1, Kind::fromDjPhoto}, {4, Kind::toDj}, {5, Kind::podcastProg},
                                          {6, Kind::podcastItem}, {7, Kind::event},  {0, Kind::event}};
    // clang-format on
    for (const auto &[type, kind] : types)
        EXPECT_EQ(ReplyService::kindOfReplyType(type), kind) << type;
    // A reply to a text is reported as the reply, code "4" in the table above, and not as the text
    // it belongs to, code "3".
    EXPECT_EQ(ReplyService::reportKindOf(Kind::toDj), R::toDjReply);
    EXPECT_EQ(ReplyService::reportKindOf(Kind::event), R::eventItemReply);
}
