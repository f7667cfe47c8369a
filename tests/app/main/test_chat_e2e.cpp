// The live chat end to end: the application, signed in with a member stored in its
// preferences, against the stand-in sending the live data over its socket server. The chat
// is pulled up from the on-air page, lines arrive while it is open, the listener reports
// and hides other listeners and writes a public and a secret line with an emoji, which the
// stand-in keeps and lists; closed again, the preview shows the two newest lines everybody
// may read. A listener blocked from writing sees the banner and sends an appeal.
#include "app/managers/manager_player_provider.h"
#include "app/widgets/controls/control_emoji_container.h"
#include "app/widgets/controls/control_emoji_container_p.h"
#include "app/widgets/tiles/tile_chat.h"
#include "tests/app/main/driven_app.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTimeZone>
#include <QUrlQuery>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

namespace {

constexpr int kDemoMember = 10001;
constexpr int kChatBlockedMember = 10002; // the stand-in's "blocked" account
constexpr auto kOnairPage = "onairChannelPage0";
// Time the flow may take before the programme on air ends: a run takes 10 to 25 s, several
// times that on a loaded machine, and a wait for the next programme still ends within the
// test's time limit.
constexpr qint64 kProgrammeMarginMs = 60 * 1000;
// The application hears the live stream this long behind live, so a programme is on air for
// it from this long after its start until this long after its end; two seconds to spare.
constexpr qint64 kHeardBehindMs = PlayerProvider::kLiveOffsetMs + 2000;

QJsonObject standinSettings(const QString &name)
{
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data/settings/") + name);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// The stand-in's record of a member, as the application keeps it after a sign-in.
QJsonObject memberRecord(int userNo)
{
    const QJsonObject settings = standinSettings(QStringLiteral("memberService.json"));
    QJsonObject record = settings.value(QStringLiteral("demoMember")).toObject();
    for (const QJsonValue &other : settings.value(QStringLiteral("otherMembers")).toArray()) {
        if (other[QStringLiteral("record")][QStringLiteral("userNo")].toInt() == userNo)
            record = other[QStringLiteral("record")].toObject();
    }
    record.insert(QStringLiteral("devChange"), 0);
    return record;
}

// The other listeners' scripted lines that show text to everybody: text → member number.
QHash<QString, int> scriptedPublicLines()
{
    QHash<QString, int> lines;
    for (const QJsonValue &value : standinSettings(QStringLiteral("live.json")).value(QStringLiteral("chatLines")).toArray()) {
        const QJsonObject line = value.toObject();
        if (line.value(QStringLiteral("whisper")).toInt() == 0 && !line.value(QStringLiteral("talkText")).toString().isEmpty())
            lines.insert(line.value(QStringLiteral("talkText")).toString(), line.value(QStringLiteral("userNo")).toInt());
    }
    return lines;
}

QString unescaped(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size()) {
            ++i;
            out.append(text.at(i) == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : text.at(i));
        } else {
            out.append(text.at(i));
        }
    }
    return out;
}

class ChatEndToEnd : public apprun::DrivenAppTest
{
protected:
    virtual int member() const { return kDemoMember; }

    QStringList standinOptions() const override { return {QStringLiteral("--live-by-socket")}; }
    void prepareHome() override
    {
        // The flow stays within one programme, the same for the stand-in and the application:
        // its chat and its programme id.
        const QJsonArray onair =
            standinAnswer(QStringLiteral("/50/01/InfoCache_ProgNow.asp?ch=0")).value(QStringLiteral("ProgramList")).toArray();
        const auto msOfDay = [](int hhmm) { return (hhmm / 100 * 60 + hhmm % 100) * 60 * 1000LL; };
        const qint64 start = msOfDay(onair.first()[QStringLiteral("Start")].toInt());
        const qint64 end = msOfDay(onair.first()[QStringLiteral("End")].toInt());
        const qint64 now = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Seoul")).time().msecsSinceStartOfDay();
        // Just begun, the application still hears the programme before; too close to its end,
        // the next programme once the application hears it.
        qint64 waitMs = 0;
        if (const qint64 since = now - start; since >= 0 && since < kHeardBehindMs)
            waitMs = kHeardBehindMs - since;
        else if (const qint64 left = end - now; left > 0 && left < testing_support::scaledWaitMs(kProgrammeMarginMs))
            waitMs = left + kHeardBehindMs;
        const qint64 from = apprun::nowMs();
        if (waitMs > 0)
            testing_support::waitUntil([&] { return apprun::nowMs() - from >= waitMs; }, int(waitMs) + 4000);

        const QString folder = QDir(run.home()).filePath(QStringLiteral(".local/share/VAV dod"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(QStringLiteral("preferences.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QJsonObject prefs{
            {QStringLiteral("user"), QString::fromUtf8(QJsonDocument(memberRecord(member())).toJson(QJsonDocument::Compact))},
            {QStringLiteral("signOut"), false},
            {QStringLiteral("guide_shown"), true},
        };
        file.write(QJsonDocument(prefs).toJson());
    }

    // Pulls the chat up by a tap on its preview.
    void openChat()
    {
        ASSERT_TRUE(becomesVisible(QString::fromLatin1(kOnairPage)));
        ASSERT_TRUE(click(QStringLiteral("PanelBoardPreview")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("boardList")));
    }

    QString textOf(const QString &name) { return unescaped(ask(QStringLiteral("text ") + name)); }
    // The board's rows as they read, newest first.
    QStringList rows()
    {
        const QString text = textOf(QStringLiteral("boardList"));
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    // The query of the first request for path that the stand-in logged after offset.
    std::optional<QUrlQuery> requestAfter(qsizetype offset, const QString &path)
    {
        const QByteArray prefix = "] GET " + path.toUtf8() + '?';
        qsizetype at = -1;
        testing_support::waitUntil(
            [&] {
                at = run.standin.output().indexOf(prefix, offset);
                return at >= 0 || !run.app.isRunning();
            },
            kTimeoutMs);
        if (at < 0)
            return std::nullopt;
        const QByteArray &output = run.standin.output();
        const qsizetype start = at + prefix.size();
        return QUrlQuery(QString::fromUtf8(output.mid(start, output.indexOf('\n', start) - start)));
    }
    static QString value(const QUrlQuery &query, const char *key)
    {
        return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }

    // A reply of the stand-in's app-data server, asked by this test.
    QJsonObject standinAnswer(const QString &pathAndQuery)
    {
        QFile config(run.configPath());
        if (!config.open(QIODevice::ReadOnly))
            return {};
        const QString origin = QJsonDocument::fromJson(config.readAll())[QStringLiteral("servers")][QStringLiteral("appData")].toString();
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(origin + pathAndQuery))));
        testing_support::waitUntil([&] { return reply->isFinished(); }, kTimeoutMs);
        return reply->isFinished() ? QJsonDocument::fromJson(reply->readAll()).object() : QJsonObject();
    }

    // Opens the picker's page of the class and taps the emoji's cell.
    void chooseEmoji(int emoClass, int emoCode)
    {
        ASSERT_TRUE(click(QStringLiteral("emojiButton")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("EmojiPicker")));
        ASSERT_TRUE(click(QStringLiteral("emojiTab%1").arg(emoClass - 1)));
        const QString grid = QStringLiteral("emojiGrid%1").arg(emoClass);
        ASSERT_TRUE(becomesVisible(grid));
        const int width = ask(QStringLiteral("size ") + grid).section(QLatin1Char(' '), 0, 0).toInt();
        const QPoint cell = EmojiGrid::cellRect(emoCode, width).center();
        ASSERT_EQ(ask(QStringLiteral("clickat %1 %2 %3").arg(grid).arg(cell.x()).arg(cell.y())), QStringLiteral("ok"));
        ASSERT_TRUE(becomesVisible(QStringLiteral("emojiPreview")));
    }

    // Writes a line with the emoji in the mode shown; answers the write request's query.
    std::optional<QUrlQuery> write(int emoClass, int emoCode, const QString &text)
    {
        chooseEmoji(emoClass, emoCode);
        if (HasFatalFailure())
            return std::nullopt;
        EXPECT_EQ(ask(QStringLiteral("type chatField ") + text), QStringLiteral("ok"));
        const qsizetype mark = run.standin.output().size();
        if (!click(QStringLiteral("sendButton")))
            return std::nullopt;
        return requestAfter(mark, QStringLiteral("/50/04/Write_Chat.asp"));
    }

    // Taps the first row in view of another listener's line that everybody may read, by an
    // author not among those given; answers its text (empty when there was none).
    QString tapOtherListener(const QHash<QString, int> &scripted, const QSet<int> &exceptAuthors)
    {
        // As click() does, it waits while something passing lies over the rows.
        QString tapped;
        QStringList replies;
        testing_support::waitUntil(
            [&] {
                replies.clear();
                for (const QString &row : rows()) {
                    if (!scripted.contains(row) || exceptAuthors.contains(scripted.value(row)))
                        continue;
                    const QString reply = ask(QStringLiteral("clickrow boardList ") + row);
                    if (reply == QLatin1String("ok")) {
                        tapped = row;
                        return true;
                    }
                    replies.append(row + QStringLiteral(": ") + reply);
                }
                return !run.app.isRunning();
            },
            kTimeoutMs);
        if (tapped.isEmpty())
            ADD_FAILURE() << "no other listener's line to tap: " << replies.join(QStringLiteral(", ")).toStdString();
        return tapped;
    }

    void confirmMessage(const QString &message)
    {
        ASSERT_TRUE(becomesVisible(message));
        ASSERT_TRUE(click(QStringLiteral("확인")));
    }

    // The programme on air on channel 0, and the stand-in's chat of it, newest first.
    int onairPid() { return standinAnswer(QStringLiteral("/50/01/InfoCache_Chat.asp?ch=0")).value(QStringLiteral("PID")).toInt(); }
    QJsonArray standinChat() { return standinAnswer(QStringLiteral("/50/01/InfoCache_Chat.asp?ch=0")).value(QStringLiteral("Talk")).toArray(); }
};

class BlockedChatEndToEnd : public ChatEndToEnd
{
protected:
    int member() const override { return kChatBlockedMember; }
};

// A line pasted from another program with control characters, a tab, a line break and
// direction marks: the chat field keeps it cleaned, the stand-in gets it so, and the board
// lists it so (drawn with each line isolated: tests/app/widgets/test_chat_tiles.cpp).
// The stand-in writes every chat line at once but answers only after 8 s, past the
// application's 5 s wait.
class SlowChatEndToEnd : public ChatEndToEnd
{
protected:
    QStringList standinOptions() const override
    {
        return {QStringLiteral("--live-by-socket"), QStringLiteral("--faults"), QStringLiteral("/50/04/Write_Chat.asp=slow")};
    }
};

// The stand-in carries every chat line out 6 s after it came, past the application's 5 s wait,
// and never answers it.
class LateChatEndToEnd : public ChatEndToEnd
{
protected:
    QStringList standinOptions() const override
    {
        return {QStringLiteral("--live-by-socket"), QStringLiteral("--faults"), QStringLiteral("/50/04/Write_Chat.asp=late")};
    }
};

// The stand-in carries every chat line out 12 s after it came, after the application's two looks
// at the chat have told it as failed, and never answers it.
class LaterChatEndToEnd : public ChatEndToEnd
{
protected:
    QStringList standinOptions() const override
    {
        return {QStringLiteral("--live-by-socket"), QStringLiteral("--faults"), QStringLiteral("/50/04/Write_Chat.asp=late:12000")};
    }
};

// The stand-in never carries a chat line out: the connection closes unanswered.
class LostChatEndToEnd : public ChatEndToEnd
{
protected:
    QStringList standinOptions() const override
    {
        return {QStringLiteral("--live-by-socket"), QStringLiteral("--faults"), QStringLiteral("/50/04/Write_Chat.asp=lost")};
    }
};

TEST_F(ChatEndToEnd, APastedLineIsKeptSentAndListedCleaned)
{
    openChat();
    const QString kept = QString::fromUtf16(u"AB[31mRED[0m \x202e"
                                            u"evil\x202c end\nnext leak");
    ASSERT_TRUE(pasteInto(QStringLiteral("chatField"), kPastedControlsAndMarks));
    EXPECT_EQ(textOf(QStringLiteral("chatField")), kept);

    const qsizetype mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("sendButton")));
    const std::optional<QUrlQuery> sent = requestAfter(mark, QStringLiteral("/50/04/Write_Chat.asp"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(value(*sent, "talkText"), kept);
    EXPECT_EQ(value(*sent, "talkType"), QStringLiteral("0"));
    EXPECT_TRUE(testing_support::waitUntil([&] { return textOf(QStringLiteral("boardList")).contains(kept); }, kTimeoutMs))
        << textOf(QStringLiteral("boardList")).toStdString();
    EXPECT_EQ(textOf(QStringLiteral("chatField")), QString());
}

TEST_F(ChatEndToEnd, LinesArriveLiveOwnLinesReachTheStandinOthersAreReportedOrHiddenAndThePreviewShowsTheNewest)
{
    openChat();
    const QHash<QString, int> scripted = scriptedPublicLines();

    // A line arrives while the chat is open.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !rows().isEmpty(); }, kTimeoutMs));
    const qsizetype before = rows().size();
    EXPECT_TRUE(testing_support::waitUntil([&] { return rows().size() > before; }, kTimeoutMs)) << before << " rows stayed";

    // Another listener is reported, a third one hidden.
    const int pid = onairPid();
    ASSERT_NE(pid, 0);
    qsizetype mark = run.standin.output().size();
    const QString reported = tapOtherListener(scripted, {});
    ASSERT_FALSE(reported.isEmpty()) << rows().join(QLatin1Char('|')).toStdString();
    QSet<int> authors{scripted.value(reported)};
    ASSERT_TRUE(click(QStringLiteral("신고하기")));
    ASSERT_TRUE(click(QStringLiteral("유해 컨텐츠")));
    ASSERT_TRUE(click(QStringLiteral("보내기")));
    const std::optional<QUrlQuery> report = requestAfter(mark, QStringLiteral("/50/04/Write_Notify.asp"));
    ASSERT_TRUE(report);
    EXPECT_EQ(value(*report, "ch"), QStringLiteral("0"));
    EXPECT_EQ(value(*report, "pid"), QString::number(pid));
    EXPECT_EQ(value(*report, "codeWhere"), QStringLiteral("0"));
    EXPECT_EQ(value(*report, "codeWhy"), QStringLiteral("2"));
    EXPECT_EQ(value(*report, "problemText"), reported);
    EXPECT_EQ(value(*report, "suspectUserNo"), QString::number(scripted.value(reported)));
    EXPECT_EQ(value(*report, "userNo"), QString::number(kDemoMember));
    confirmMessage(QStringLiteral("신고하였습니다."));

    const QString hiddenText = tapOtherListener(scripted, authors);
    ASSERT_FALSE(hiddenText.isEmpty()) << rows().join(QLatin1Char('|')).toStdString();
    authors.insert(scripted.value(hiddenText));
    ASSERT_TRUE(click(QStringLiteral("가리기")));
    confirmMessage(QStringLiteral("해당 채팅을 가렸습니다.")); // "HideUser" is off
    // Both authors are the member's hidden users at the stand-in, and their lines show the
    // hidden mark.
    EXPECT_TRUE(testing_support::waitUntil(
        [&] {
            QSet<int> hidden;
            const QJsonArray list = standinAnswer(QStringLiteral("/50/08/GetInfo_HideUser.asp?userNo=%1").arg(kDemoMember))
                                        .value(QStringLiteral("HideUser"))
                                        .toArray();
            for (const QJsonValue &user : list)
                hidden.insert(user[QStringLiteral("hideUserNo")].toInt());
            return hidden.contains(authors);
        },
        kTimeoutMs));
    EXPECT_TRUE(testing_support::waitUntil(
        [&] {
            const QStringList now = rows();
            return now.contains(TileChatLayout::kHiddenText) && !now.contains(reported) && !now.contains(hiddenText);
        },
        kTimeoutMs))
        << rows().join(QLatin1Char('|')).toStdString();

    // A public line with a still emoji: the stand-in takes it with every parameter and lists it.
    const QString publicText = QStringLiteral("출근길에 잘 듣고 있어요 ☕");
    const std::optional<QUrlQuery> sent = write(1, 5, publicText);
    ASSERT_TRUE(sent);
    const QList<std::pair<const char *, QString>> expected{
        {"ch", QStringLiteral("0")},
        {"emoClass", QStringLiteral("1")},
        {"emoCode", QStringLiteral("5")},
        {"pid", QString::number(pid)},
        {"talkText", publicText},
        {"talkType", QStringLiteral("2")},
        {"userNo", QString::number(kDemoMember)},
        {"whisper", QStringLiteral("0")},
    };
    for (const auto &[key, wanted] : expected)
        EXPECT_EQ(value(*sent, key), wanted) << key;
    EXPECT_TRUE(testing_support::waitUntil([&] { return rows().mid(0, 2).contains(publicText); }, kTimeoutMs));
    EXPECT_EQ(ask(QStringLiteral("visible emojiPreview")), QStringLiteral("no"));
    EXPECT_EQ(textOf(QStringLiteral("chatField")), QString());

    // A secret line with an animated emoji, two whole seconds after the public one reached
    // the stand-in.
    const qint64 publicSentAt = run.standin.firstSeenAt("GET /50/04/Write_Chat.asp?");
    ASSERT_GE(publicSentAt, 0);
    ASSERT_TRUE(testing_support::waitUntil([&] { return apprun::nowMs() - publicSentAt >= 2100; }, 4000));
    ASSERT_TRUE(click(QStringLiteral("modeButton")));
    ASSERT_TRUE(click(QStringLiteral("비밀")));
    const QString secretText = QStringLiteral("DJ님 생일 축하드려요");
    const std::optional<QUrlQuery> secret = write(2, 7, secretText);
    ASSERT_TRUE(secret);
    EXPECT_EQ(value(*secret, "whisper"), QStringLiteral("1"));
    EXPECT_EQ(value(*secret, "emoClass"), QStringLiteral("2"));
    EXPECT_EQ(value(*secret, "emoCode"), QStringLiteral("7"));
    EXPECT_EQ(value(*secret, "talkType"), QStringLiteral("2"));
    EXPECT_EQ(value(*secret, "talkText"), secretText);

    // The stand-in answers both in its next list, as the server would.
    const auto listed = [&](const QString &text) {
        for (const QJsonValue &line : standinChat()) {
            if (line[QStringLiteral("talkText")].toString() == text)
                return line.toObject();
        }
        return QJsonObject();
    };
    const QJsonObject publicLine = listed(publicText);
    EXPECT_EQ(publicLine.value(QStringLiteral("userNo")).toInt(), kDemoMember);
    EXPECT_EQ(publicLine.value(QStringLiteral("userID")).toString(), QStringLiteral("demo"));
    EXPECT_EQ(publicLine.value(QStringLiteral("whisper")).toInt(), 0);
    EXPECT_EQ(publicLine.value(QStringLiteral("emoCode")).toInt(), 5);
    const QJsonObject secretLine = listed(secretText);
    EXPECT_EQ(secretLine.value(QStringLiteral("whisper")).toInt(), 1);
    EXPECT_EQ(secretLine.value(QStringLiteral("emoClass")).toInt(), 2);

    // The open chat's handle lies over the channel tabs: a click on it is the chat's own and
    // changes no channel.
    ASSERT_TRUE(click(QStringLiteral("slideChatHandle")));

    // Dragged down, the chat closes; the preview shows the two newest lines of the board that
    // are neither secret, an emoji alone, nor by a hidden author.
    ASSERT_EQ(ask(QStringLiteral("drag slideChatHandle 0.5,0.5 0.5,40")), QStringLiteral("ok"));
    ASSERT_TRUE(becomesVisible(QStringLiteral("PanelBoardPreview")));
    EXPECT_EQ(ask(QStringLiteral("visible ") + QString::fromLatin1(kOnairPage)), QStringLiteral("yes"));
    EXPECT_FALSE(run.app.output().contains("onIndexChangedByTab"));
    const auto expectedPreview = [&] {
        QStringList lines;
        for (const QJsonValue &value : standinChat()) {
            const QJsonObject line = value.toObject();
            if (line.value(QStringLiteral("whisper")).toInt() == 0 && line.value(QStringLiteral("talkType")).toInt() != 1
                && !authors.contains(line.value(QStringLiteral("userNo")).toInt()) && lines.size() < 2)
                lines.append(line.value(QStringLiteral("talkText")).toString());
        }
        return lines;
    };
    QStringList shown;
    EXPECT_TRUE(testing_support::waitUntil(
        [&] {
            shown = {textOf(QStringLiteral("previewLine0")), textOf(QStringLiteral("previewLine1"))};
            return shown == expectedPreview();
        },
        kTimeoutMs))
        << shown.join(QLatin1Char('|')).toStdString() << " != " << expectedPreview().join(QLatin1Char('|')).toStdString();
}

TEST_F(BlockedChatEndToEnd, TheBannerOffersTheAppealWhichReachesTheStandin)
{
    openChat();
    ASSERT_TRUE(becomesVisible(QStringLiteral("appealButton")));
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return textOf(QStringLiteral("boardNoticeText")).startsWith(QStringLiteral("blocked님은")); }, kTimeoutMs))
        << textOf(QStringLiteral("boardNoticeText")).toStdString();
    // The controls take no input; the row answers with the blocked message.
    EXPECT_EQ(ask(QStringLiteral("type chatField 안녕")), QStringLiteral("disabled"));

    const int pid = onairPid();
    ASSERT_TRUE(click(QStringLiteral("appealButton")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("AppealWriteDialog")));
    const QString appeal = QStringLiteral("욕설을 쓴 적이 없습니다. 확인 부탁드립니다.");
    ASSERT_EQ(ask(QStringLiteral("type appealText ") + appeal), QStringLiteral("ok"));
    const qsizetype mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("appealSend")));
    const std::optional<QUrlQuery> sent = requestAfter(mark, QStringLiteral("/50/04/Write_Appeal.asp"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(value(*sent, "userNo"), QString::number(kChatBlockedMember));
    EXPECT_EQ(value(*sent, "ch"), QStringLiteral("0"));
    EXPECT_EQ(value(*sent, "pid"), QString::number(pid));
    EXPECT_EQ(value(*sent, "objectionText"), appeal);
    // The completion message closes by itself, then the sheet; the board asks again whether
    // the listener is blocked.
    EXPECT_TRUE(becomesVisible(QStringLiteral("작성이 완료되었습니다.")));
    EXPECT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible AppealWriteDialog")) == QLatin1String("no"); },
                                           kTimeoutMs));
    const std::optional<QUrlQuery> check = requestAfter(mark, QStringLiteral("/50/04/Check_Me_Blocked.asp"));
    ASSERT_TRUE(check);
    EXPECT_EQ(value(*check, "userNo"), QString::number(kChatBlockedMember));
    EXPECT_EQ(ask(QStringLiteral("visible appealButton")), QStringLiteral("yes"));
}

// A line whose answer comes late is read back from the chat the stand-in holds: no failure is
// told, the field empties, the line shows once (its echo over the socket too) and the stand-in
// got it once.
TEST_F(SlowChatEndToEnd, ALineWhoseAnswerIsLateIsShownOnceAndSentOnce)
{
    openChat();
    const QString text = QStringLiteral("늦게 답하는 줄");
    ASSERT_EQ(ask(QStringLiteral("type chatField ") + text), QStringLiteral("ok"));
    const qsizetype mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("sendButton")));
    ASSERT_TRUE(requestAfter(mark, QStringLiteral("/50/04/Write_Chat.asp")));
    ASSERT_TRUE(requestAfter(mark, QStringLiteral("/50/01/GetInfo_Chat.asp")));
    EXPECT_TRUE(testing_support::waitUntil([&] { return textOf(QStringLiteral("chatField")).isEmpty(); }, kTimeoutMs));
    EXPECT_EQ(rows().count(text), 1) << rows().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ask(QStringLiteral("visible 전송에 실패했습니다. 잠시 후 다시 시도해주세요")), QStringLiteral("no"));
    // The next lines of the feed (one every 15 s) leave it shown once.
    const qsizetype before = rows().size();
    EXPECT_TRUE(testing_support::waitUntil([&] { return rows().size() > before; }, kTimeoutMs));
    EXPECT_EQ(rows().count(text), 1) << rows().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(run.standin.output().mid(mark).count("GET /50/04/Write_Chat.asp?"), 1);
}

// A line the stand-in carries out only after the application stopped waiting is found by the
// second look at the chat: no failure is told, the field empties, the line shows once and the
// stand-in got it once.
TEST_F(LateChatEndToEnd, ALineCommittedAfterTheWaitIsShownOnceAndSentOnce)
{
    openChat();
    const QString text = QStringLiteral("늦게 남는 줄");
    ASSERT_EQ(ask(QStringLiteral("type chatField ") + text), QStringLiteral("ok"));
    const qsizetype mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("sendButton")));
    ASSERT_TRUE(requestAfter(mark, QStringLiteral("/50/04/Write_Chat.asp")));
    EXPECT_TRUE(testing_support::waitUntil([&] { return textOf(QStringLiteral("chatField")).isEmpty(); }, kTimeoutMs));
    EXPECT_EQ(rows().count(text), 1) << rows().join(QLatin1Char('|')).toStdString();
    EXPECT_GE(run.standin.output().mid(mark).count("GET /50/01/GetInfo_Chat.asp?"), 2);
    EXPECT_EQ(ask(QStringLiteral("visible 전송에 실패했습니다. 잠시 후 다시 시도해주세요")), QStringLiteral("no"));
    EXPECT_EQ(run.standin.output().mid(mark).count("GET /50/04/Write_Chat.asp?"), 1);
}

// A line the stand-in never carries out is told as failed after two looks at the chat, and its
// text stays in the field; nothing shows.
TEST_F(LostChatEndToEnd, ALineNeverCarriedOutIsToldAndKept)
{
    openChat();
    const QString text = QStringLiteral("남지 않는 줄");
    ASSERT_EQ(ask(QStringLiteral("type chatField ") + text), QStringLiteral("ok"));
    const qsizetype mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("sendButton")));
    ASSERT_TRUE(requestAfter(mark, QStringLiteral("/50/04/Write_Chat.asp")));
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return ask(QStringLiteral("visible 전송에 실패했습니다. 잠시 후 다시 시도해주세요")) == QStringLiteral("yes"); }, kTimeoutMs));
    EXPECT_GE(run.standin.output().mid(mark).count("GET /50/01/GetInfo_Chat.asp?"), 2);
    EXPECT_EQ(textOf(QStringLiteral("chatField")), text);
    EXPECT_EQ(rows().count(text), 0) << rows().join(QLatin1Char('|')).toStdString();
}

// Lines typed or pasted as a listener does, each with what the server keeps of it: a straight
// apostrophe as "‘", blanks around taken off, a control character dropped by the field.
struct WireCase
{
    const char *pasted; // in the driver's escapes
    QString held;
};
const WireCase kWireCases[] = {
    {"it's ok", QStringLiteral("it‘s ok")},
    {"\\u2018\\uc778\\uc6a9\\u2019 it's", QStringLiteral("‘인용’ it‘s")},
    {"  blanks 'around'  ", QStringLiteral("blanks ‘around‘")},
    {"\\uc88b\\uc544\\uc694 \\ud83d\\ude00 it's", QStringLiteral("좋아요 😀 it‘s")},
    {"bell\\u0007 it's", QStringLiteral("bell it‘s")},
};

// Answered at once, each line shows once: the line shown at once and its echo are one line, and
// the next lines of the feed leave it so.
TEST_F(ChatEndToEnd, ALineShowsOnceAsTheServerHoldsIt)
{
    openChat();
    const qsizetype mark = run.standin.output().size();
    for (const WireCase &c : kWireCases) {
        SCOPED_TRACE(c.pasted);
        ASSERT_TRUE(pasteInto(QStringLiteral("chatField"), QString::fromLatin1(c.pasted)));
        ASSERT_TRUE(click(QStringLiteral("sendButton")));
        // The press is taken by now: two whole seconds from here, the next line is no repeat,
        // however slowly the machine ran the paste and the click.
        const qint64 pressed = apprun::nowMs();
        ASSERT_TRUE(testing_support::waitUntil([&] { return textOf(QStringLiteral("chatField")).isEmpty(); }, kTimeoutMs));
        ASSERT_TRUE(testing_support::waitUntil([&] { return rows().count(c.held) == 1; }, kTimeoutMs)) << rows().join(u'|').toStdString();
        testing_support::waitUntil([&] { return apprun::nowMs() - pressed >= 2100; }, 4000);
    }
    // The server's echo of each (over the socket) comes and changes nothing.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            const QJsonArray held = standinChat();
            return std::count_if(held.begin(), held.end(), [](const QJsonValue &line) { return line[QStringLiteral("userNo")].toInt() == kDemoMember; })
                   >= qsizetype(std::size(kWireCases));
        },
        kTimeoutMs));
    const qsizetype before = rows().size();
    EXPECT_TRUE(testing_support::waitUntil([&] { return rows().size() > before; }, kTimeoutMs));
    for (const WireCase &c : kWireCases)
        EXPECT_EQ(rows().count(c.held), 1) << c.pasted << ": " << rows().join(u'|').toStdString();
    EXPECT_EQ(run.standin.output().mid(mark).count("GET /50/04/Write_Chat.asp?"), qsizetype(std::size(kWireCases)));
}

// Committed after the wait, a line with an apostrophe is read back as sent: the read-back looks
// for it as the server holds it.
TEST_F(LateChatEndToEnd, ALineWithAnApostropheCommittedLateIsSent)
{
    openChat();
    ASSERT_TRUE(pasteInto(QStringLiteral("chatField"), QStringLiteral("it's late, but 'there'")));
    const qsizetype mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("sendButton")));
    ASSERT_TRUE(requestAfter(mark, QStringLiteral("/50/04/Write_Chat.asp")));
    EXPECT_TRUE(testing_support::waitUntil([&] { return textOf(QStringLiteral("chatField")).isEmpty(); }, kTimeoutMs));
    EXPECT_EQ(rows().count(QStringLiteral("it‘s late, but ‘there‘")), 1) << rows().join(u'|').toStdString();
    EXPECT_EQ(ask(QStringLiteral("visible 전송에 실패했습니다. 잠시 후 다시 시도해주세요")), QStringLiteral("no"));
    EXPECT_EQ(run.standin.output().mid(mark).count("GET /50/04/Write_Chat.asp?"), 1);
}

// Never carried out, a line with an apostrophe is told as failed and kept.
TEST_F(LostChatEndToEnd, ALineWithAnApostropheNeverCarriedOutIsToldAndKept)
{
    openChat();
    ASSERT_TRUE(pasteInto(QStringLiteral("chatField"), QStringLiteral("it's lost")));
    const qsizetype mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("sendButton")));
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return ask(QStringLiteral("visible 전송에 실패했습니다. 잠시 후 다시 시도해주세요")) == QStringLiteral("yes"); }, kTimeoutMs));
    EXPECT_GE(run.standin.output().mid(mark).count("GET /50/01/GetInfo_Chat.asp?"), 2);
    EXPECT_EQ(textOf(QStringLiteral("chatField")), QStringLiteral("it's lost"));
    EXPECT_EQ(rows().count(QStringLiteral("it‘s lost")), 0);
}

// Carried out after it was told as failed, the line's own echo settles it: the listener hears
// it was sent after all, the field empties, the line shows once, and it went out once.
TEST_F(LaterChatEndToEnd, ALineToldAsFailedIsSentWhenItsEchoComes)
{
    openChat();
    ASSERT_TRUE(pasteInto(QStringLiteral("chatField"), QStringLiteral("it's later")));
    const qsizetype mark = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("sendButton")));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return ask(QStringLiteral("visible 전송에 실패했습니다. 잠시 후 다시 시도해주세요")) == QStringLiteral("yes"); }, kTimeoutMs));
    EXPECT_EQ(textOf(QStringLiteral("chatField")), QStringLiteral("it's later"));
    ASSERT_TRUE(click(QStringLiteral("확인")));
    EXPECT_TRUE(becomesVisible(QStringLiteral("전송하지 못했다고 알려 드린 채팅이 늦게 전송되었습니다.")));
    EXPECT_TRUE(textOf(QStringLiteral("chatField")).isEmpty());
    EXPECT_EQ(rows().count(QStringLiteral("it‘s later")), 1) << rows().join(u'|').toStdString();
    EXPECT_EQ(run.standin.output().mid(mark).count("GET /50/04/Write_Chat.asp?"), 1);
}

} // namespace
