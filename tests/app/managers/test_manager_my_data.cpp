/*
 * Runs the member's personal-data service and the blocked-flag provider against a fake HTTP server
 * and checks what they keep, drop and tell. A test routes canned answers by endpoint path, drives
 * a coroutine to its end with runTask, then compares the manager's state with the requests the
 * server recorded, the text in the preferences, the log and the signals counted. Lists from the
 * server live in models that reset() empties, while chats, listened episodes and poll answers are
 * written to the preferences, where a second manager finds them. The user number has to be set
 * before a manager is created, because the constructor already reads that user's poll answers.
 */
#include "app/apis/api_base.h"
#include "app/managers/manager_my_blocked_info.h"
#include "tests/app/managers/personal_data_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace personal_data_testing;
using fakes::FakeReply;
using testing_support::runTask;

namespace {

// The paths have two uses: route() replaces the answer for one of them, and requestsTo() lists the
// requests that reached it. A path that differs from what the client asks for would leave the
// route without effect and the count at zero.
const QString kSubscribedPrograms = QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp");
const QString kLikedSongs = QStringLiteral("/50/02/GetInfo_MySong_List.asp");
const QString kHiddenUsers = QStringLiteral("/50/08/GetInfo_HideUser.asp");
const QString kMyTexts = QStringLiteral("/50/08/GetInfo_MyText.asp");
const QString kMyReplies = QStringLiteral("/50/08/GetInfo_MyReply.asp");
const QString kSubscribedPodcasts = QStringLiteral("/50/05/GetInfo_Subscribe_Podcast.asp");
const QString kBlockedCheck = QStringLiteral("/50/04/Check_Me_Blocked.asp");

// Joins the text into the JSON as it stands, with no escaping, so it must hold no quote or back
// slash. For example, result("DUP") answers {"Result":"DUP"}.
FakeReply result(const char *text)
{
    return FakeReply::json(QByteArray(R"({"Result":")") + text + "\"}");
}

// The connection closes without an answer, so the client cannot know whether a write took effect.
// That differs from result("ERR"), which is a definite refusal, and the manager treats the two
// differently.
FakeReply failing()
{
    return FakeReply::closeWithoutAnswer();
}

// The list a model's load answered; empty when it failed.
template<typename T>
QList<T> listed(QCoro::Task<std::optional<QList<T>>> loading)
{
    // A failed load and an empty list look the same after value_or. Tests that must tell them
    // apart compare the optional with std::nullopt instead.
    return runTask(std::move(loading)).value_or(QList<T>());
}

// Each podcast made here has one episode and the same progID, so only itemID tells two of them
// apart. savedTime stays empty unless given; a test passes it to see which of two records for one
// episode was kept.
ModelPodcast episode(qint64 itemID, std::optional<int> savedTime = std::nullopt)
{
    ModelPodcast podcast;
    podcast.progInfo.progID = 11003;
    podcast.progInfo.progName = QStringLiteral("아침 뉴스 브리핑");
    ModelPodcastEpisode item;
    item.itemID = itemID;
    item.itemTitle = QStringLiteral("%1회").arg(itemID);
    podcast.itemList = {item};
    podcast.savedTime = savedTime;
    podcast.playbackTime = 600;
    return podcast;
}

// songProgPK is the key by which the manager finds, adds and removes a song; the title is derived
// from it.
ModelSong song(int songProgPK)
{
    ModelSong s;
    s.songProgPK = songProgPK;
    s.title = QStringLiteral("노래 %1").arg(songProgPK);
    return s;
}

// The demo member is signed in; each test works on its own personal-data service.
class PersonalDataServiceTest : public PersonalDataTest
{
protected:
    // The base set-up runs first because the lines after it already use prefs. The sign-in comes
    // next and the manager last, so that the manager starts out with a known member.
    void SetUp() override
    {
        PersonalDataTest::SetUp();
        prefs->setBool(QStringLiteral("signOut"), false);
        runTask(AuthManager::initialize());
        // Set before the manager is created: the constructor reads the poll answers stored under
        // this number, and the requests carry it as userNo.
        AuthManager::setUserNo(10001);
        data = std::make_unique<MyDataManager>();
        // Counts only the manager's own signal. The list models have signals of their own, so a
        // test that edits likes or subscriptions can expect this count to stay at 0.
        QObject::connect(data.get(), &toolkit::ChangeNotifier::changed, [this] { ++notified; });
    }
    // Takes things down in the reverse order of SetUp, so the manager is gone before the base
    // class clears what it was built on. Resetting an already empty pointer does no harm, which
    // matters for the test that destroys the manager itself.
    void TearDown() override
    {
        data.reset();
        PersonalDataTest::TearDown();
    }

    // Reads the raw entries from the preferences, past the manager and its parsing. A key that was
    // not written gives an empty list, the same as a stored empty one.
    QStringList stored(const char *key) const { return prefs->getStringList(QLatin1String(key)).value_or(QStringList()); }

    std::unique_ptr<MyDataManager> data;
    // Goes up by one for each chat added; likes, listened episodes and attendance leave it alone.
    int notified = 0;
};

// Tells a list served from memory from one fetched again by counting the requests per path.
TEST_F(PersonalDataServiceTest, ServerListsAreKeptOnceFetchedAndDroppedByReset)
{
    // A like given before the list was fetched does not stand for the member's list.
    data->addMyLikeSong(song(99));
    // The local like of song 99 does not mark the list as loaded, so loadOnce() still asks, and
    // the answer replaces it: two songs, not three. An edit made while a load is already on its
    // way is treated otherwise and survives the answer.
    EXPECT_EQ(listed(data->likedSongs().loadOnce()).size(), 2); // the server's list, as it answers
    EXPECT_EQ(server.requestsTo(kLikedSongs).size(), 1);
    server.clearRequests();
    runTask(data->reset());

    EXPECT_EQ(listed(data->subscribedPrograms().loadOnce()).size(), 2);
    EXPECT_EQ(listed(data->subscribedPrograms().loadOnce()).size(), 2);
    EXPECT_EQ(data->subscribedPrograms().items().size(), 2); // handing the list out keeps it
    // Two calls of loadOnce() and one request: the second call was answered from memory, which the
    // log line confirms.
    EXPECT_EQ(server.requestsTo(kSubscribedPrograms).size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("기존에 불러온 구독프로그램 리스트가 존재합니다.")));
    EXPECT_EQ(server.requestsTo(kSubscribedPrograms).first().queryValue(QStringLiteral("userNo")), QStringLiteral("10001"));

    // An empty answer is kept as well: the member has none. The texts are asked every time.
    runTask(data->reset());
    server.clearRequests();
    // An empty array is a successful answer, so the list counts as loaded although it holds
    // nothing. Judging by isEmpty() instead would send a new request on each call for a member who
    // has no entries.
    server.route(kSubscribedPrograms, FakeReply::json(R"({"Subscribe_Prog":[]})"));
    server.route(kLikedSongs, FakeReply::json(R"({"MySongList":[]})"));
    server.route(kLikedPodcasts, FakeReply::json(R"({"MyPodcast":[]})"));
    // The liked songs are asked for twice in each round, so four calls of loadOnce() must come
    // down to one request. myTexts() uses load(), which goes to the server each time, hence two
    // requests for two rounds.
    for (int i = 0; i < 2; ++i) {
        listed(data->subscribedPrograms().loadOnce());
        runTask(data->likedSongs().loadOnce());
        listed(data->likedSongs().loadOnce());
        listed(data->likedPodcasts().loadOnce());
        listed(data->myTexts().load());
    }
    EXPECT_EQ(server.requestsTo(kSubscribedPrograms).size(), 1);
    EXPECT_EQ(server.requestsTo(kLikedSongs).size(), 1);
    EXPECT_EQ(server.requestsTo(kLikedPodcasts).size(), 1);
    EXPECT_TRUE(data->likedPodcasts().isLoaded());
    EXPECT_EQ(data->likedPodcasts().items(), QList<ModelPodcast>());
    EXPECT_EQ(server.requestsTo(kMyTexts).size(), 2);

    // Sign-in and sign-out drop the server lists; this machine's history stays.
    runTask(data->addMyChat(ModelMyChat{}));
    // addMyChat() only writes to the preferences; myChats() is filled by this read. Without it
    // there would be no chat in memory for the reset to leave alone.
    runTask(data->getMyChatList());
    data->setMyPollSelect(31, 2);
    runTask(data->reset());
    EXPECT_FALSE(data->checkSubscribedPrograms(1001));
    EXPECT_FALSE(data->likedPodcasts().isLoaded());
    EXPECT_EQ(data->myChats().size(), 1);
    EXPECT_EQ(data->getMyPollSelect(31), 2);
    listed(data->subscribedPrograms().loadOnce());
    listed(data->likedPodcasts().loadOnce());
    // The requests were not cleared since the empty answers were routed, so two means one fetch
    // before the reset and one after it.
    EXPECT_EQ(server.requestsTo(kSubscribedPrograms).size(), 2);
    EXPECT_EQ(server.requestsTo(kLikedPodcasts).size(), 2);
}

TEST_F(PersonalDataServiceTest, AFailedFetchKeepsTheListHeldBefore)
{
    // Fills the block list with the server's three users, 7301 among them, so that there is
    // something to lose when the next load fails.
    ASSERT_EQ(runTask(data->blockedUsers().load()).value_or(QList<ModelBlockedUser>()).size(), 3);
    EXPECT_TRUE(data->checkBlockedUser(7301));
    // load() asks again although a list is held. Emptying the list on a failure would make
    // checkBlockedUser(7301) answer false, and a hidden listener would show up again.
    server.route(kHiddenUsers, failing());
    // The caller is told of the failure; the app's block list stays.
    EXPECT_EQ(runTask(data->blockedUsers().load()), std::nullopt);
    EXPECT_TRUE(data->checkBlockedUser(7301));

    // Liked podcasts stay unfetched, so the next call asks again.
    server.route(kLikedPodcasts, failing());
    EXPECT_TRUE(listed(data->likedPodcasts().loadOnce()).isEmpty());
    EXPECT_FALSE(data->likedPodcasts().isLoaded());
    // The server's usual answer is back. Getting two podcasts now shows that the failure was not
    // remembered as an empty, loaded list.
    server.unroute(kLikedPodcasts);
    EXPECT_EQ(listed(data->likedPodcasts().loadOnce()).size(), 2);

    // The other lists follow the endpoints: empty, and asked again next time.
    server.route(kSubscribedPrograms, failing());
    EXPECT_TRUE(listed(data->subscribedPrograms().loadOnce()).isEmpty());
    server.unroute(kSubscribedPrograms);
    EXPECT_EQ(listed(data->subscribedPrograms().loadOnce()).size(), 2);
}

TEST_F(PersonalDataServiceTest, SentChatsKeepTheNewestFiftyAndReadBackUnchanged)
{
    ModelMyChat chat;
    chat.progName = QStringLiteral("아침을 여는 라디오");
    // The loop runs from 0 to 50 and so sends 51 chats, one more than is kept. New chats go to the
    // front, so "chat 50" ends up first and "chat 0" falls off the end, which leaves "chat 1"
    // last.
    for (int i = 0; i <= 50; ++i)
        runTask(data->addMyChat(chat.copyWith(QStringLiteral("chat %1").arg(i))));
    // One signal for each chat, also for the one that pushed out the oldest.
    EXPECT_EQ(notified, 51);
    QStringList list = stored("chatList");
    ASSERT_EQ(list.size(), 50);
    // The quotes are part of the search: without them "chat 1" would also match "chat 10" to "chat
    // 19".
    EXPECT_TRUE(list.first().contains(QStringLiteral("\"chat 50\"")));
    EXPECT_TRUE(list.last().contains(QStringLiteral("\"chat 1\"")));
    EXPECT_TRUE(data->myChats().isEmpty()); // until the list is read again

    // White space at both ends is trimmed, while the quotes, the back slash and the inner line
    // break must survive storing.
    runTask(data->addMyChat(chat.copyWith(QStringLiteral("  say \"hi\" \\ and\nbye \n"))));
    list = stored("chatList");
    // Parsing the raw entry proves that it was escaped into valid JSON. Searching for the text
    // would not show that.
    const QJsonDocument entry = QJsonDocument::fromJson(list.first().toUtf8());
    ASSERT_TRUE(entry.isObject()) << list.first().toStdString();
    EXPECT_EQ(ModelMyChat::fromJson(entry.object()).content, QStringLiteral("say \"hi\" \\ and\nbye"));
    const QList<ModelMyChat> shown = runTask(data->getMyChatList());
    ASSERT_EQ(shown.size(), 50);
    // The list for display holds a back slash followed by the letter n where the stored content
    // has a real line break, so the two forms must not be compared with each other.
    EXPECT_EQ(shown.first().content, QStringLiteral("say \"hi\" \\ and\\nbye"));
    EXPECT_EQ(shown.first().progName, chat.progName);

    // One unreadable entry makes the whole read throw, and the fifty chats read before stay in
    // memory.
    prefs->setStringList(QStringLiteral("chatList"), {QStringLiteral("{not json")});
    EXPECT_THROW(runTask(data->getMyChatList()), JsonTypeError);
    EXPECT_EQ(data->myChats().size(), 50);
}

TEST_F(PersonalDataServiceTest, ListenedEpisodesMoveToTheFrontAndKeepTheNewestTwenty)
{
    // With 21 episodes and room for 20, episode 1 is dropped: 21 is first and 2 is last.
    for (int id = 1; id <= 21; ++id)
        runTask(data->addListenPodcast(episode(id)));
    QList<ModelPodcast> listened = runTask(data->getListenPodcastList());
    ASSERT_EQ(listened.size(), 20);
    EXPECT_EQ(listened.first().itemList.first().itemID, 21);
    EXPECT_EQ(listened.last().itemList.first().itemID, 2);

    // The old record of episode 5 is taken out before the new one goes to the front. The length
    // therefore stays at 20 and episode 2 is not pushed out, as it would be if the new record were
    // simply added.
    runTask(data->addListenPodcast(episode(5, 30)));
    EXPECT_TRUE(log.contains(QStringLiteral("같은 아이템이 존재하여 삭제합니다...")));
    listened = runTask(data->getListenPodcastList());
    ASSERT_EQ(listened.size(), 20);
    EXPECT_EQ(listened.first().itemList.first().itemID, 5);
    EXPECT_EQ(listened.first().savedTime, 30);
    // Exactly one record of episode 5 may remain. With two, an old position could be found instead
    // of the new one.
    EXPECT_EQ(std::count_if(listened.cbegin(), listened.cend(),
                            [](const ModelPodcast &p) { return p.itemList.first().itemID == 5; }),
              1);
    EXPECT_EQ(listened.last().itemList.first().itemID, 2);

    // Looks the episode up by itemID in the stored history: 30 comes from the newer record.
    // Episode 1 fell out of the twenty above, so nothing is found for it.
    const std::optional<ModelPodcast> resumed = runTask(data->checkListenPodcast(5));
    ASSERT_TRUE(resumed.has_value());
    EXPECT_EQ(resumed->savedTime, 30);
    EXPECT_EQ(resumed->playbackTime, 600);
    EXPECT_EQ(runTask(data->checkListenPodcast(1)), std::nullopt);
    // Listening does not raise the manager's changed(), neither for a new episode nor for one that
    // moves to the front.
    EXPECT_EQ(notified, 0);

    // This text is valid JSON but an array, not an object, and it is refused with the same
    // exception as text that does not parse.
    prefs->setStringList(QStringLiteral("listenPodcastList"), {QStringLiteral("[1]")});
    EXPECT_THROW(runTask(data->checkListenPodcast(5)), JsonTypeError);
}

// What this machine keeps takes the servers' ids as wide as they come (an episode past 2^32
// is not the episode of its low 32 bits), and what an earlier run stored still reads.
TEST_F(PersonalDataServiceTest, TheHistoryKeepsWideIdsAndReadsWhatEarlierRunsStored)
{
    // The value is 4294967296 + 5 = 4294967301, whose low 32 bits are 5. An id cut to int anywhere
    // on the way would become episode 5 and replace its record. The cast comes before the shift
    // because a 32-bit int cannot be shifted by 32.
    constexpr qint64 kWide = (qint64(1) << 32) + 5;
    prefs->setStringList(QStringLiteral("chatList"),
                         {QStringLiteral(R"({"textID": 0, "textType": 0, "station": 0, "ch": 1, "progID": 2101, "progName": "아침의 노래", )"
                                         R"("regDate": "2026-12-14 오전 9:05", "content": "안녕", "reqSong": "", "userID": "demo", )"
                                         R"("dispName": "데모", "blocked": 0})")});
    // The fixture's manager was created before this text was written, so it has to read it with
    // restoreMyPollSelect() before it adds an answer of its own.
    prefs->setString(QStringLiteral("MyPollSelect-10001"), QStringLiteral(R"({"31":2})"));
    runTask(data->restoreMyPollSelect());
    runTask(data->addListenPodcast(episode(5, 30)));

    runTask(data->addListenPodcast(episode(kWide, 40)));
    data->setMyPollSelect(kWide, 3);

    // A second manager stands for the next run of the app. It reads the poll answers in its
    // constructor, while chats and episodes come in when they are asked for.
    MyDataManager next;
    const QList<ModelMyChat> chats = runTask(next.getMyChatList());
    ASSERT_EQ(chats.size(), 1);
    EXPECT_EQ(chats.first().content, QStringLiteral("안녕"));
    EXPECT_EQ(chats.first().progID, 2101);
    const QList<ModelPodcast> listened = runTask(next.getListenPodcastList());
    ASSERT_EQ(listened.size(), 2);
    EXPECT_EQ(listened.first().itemList.first().itemID, kWide);
    EXPECT_EQ(runTask(next.checkListenPodcast(kWide))->savedTime, 40);
    EXPECT_EQ(runTask(next.checkListenPodcast(5))->savedTime, 30);
    EXPECT_EQ(next.getMyPollSelect(kWide), 3);
    EXPECT_EQ(next.getMyPollSelect(31), 2);
    // -1 stands for no answer known. An answer found under 5 would mean that the key of the wide
    // poll number had been cut.
    EXPECT_EQ(next.getMyPollSelect(5), -1);
}

TEST_F(PersonalDataServiceTest, WhatThisMachineKeepsStaysFarBelowThePreferencesReadLimit)
{
    // The size is taken from the file on disk, so pending changes have to be flushed before it is
    // measured.
    const auto fileBytes = [this] {
        prefs->flush();
        return QFileInfo(prefs->filePath()).size();
    };
    // The answers of the most recent polls are kept.
    for (int poll = 1; poll <= MyDataManager::kMaxPollSelections + 5; ++poll)
        data->setMyPollSelect(poll, 1);
    // The polls were answered in rising order, from 1 to the limit plus 5, so the five oldest, 1
    // to 5, are gone and 6 is the first one kept. A new manager is asked so that the stored text
    // is checked and not just the map in memory.
    MyDataManager created;
    EXPECT_EQ(created.pollSelections().size(), MyDataManager::kMaxPollSelections);
    EXPECT_EQ(created.getMyPollSelect(5), -1);
    EXPECT_EQ(created.getMyPollSelect(6), 1);
    EXPECT_EQ(created.getMyPollSelect(MyDataManager::kMaxPollSelections + 5), 1);

    ModelMyChat chat;
    chat.progName = QStringLiteral("아침을 여는 라디오");
    // Chats at their longest: 1.1 MB lines, fifty of 25 KB, lines of escapes and quotes.
    const struct
    {
        const char *name;
        // The lengths count characters, and what a character costs in the file differs: 0xAC00
        // takes three bytes in UTF-8, a control character becomes a six-character escape in JSON
        // and a back slash becomes two. That is why both the characters and the bytes of an entry
        // are limited.
        QString content;
        int times;
    } chats[] = {
        {"a line of 1.1 MB", QString(1100 * 1024, QChar(0xAC00)), 1},
        {"fifty lines of 25 KB", QString(25 * 1024, QLatin1Char('x')), 50},
        {"lines of control characters", QString(25 * 1024, QChar(1)), 50},
        {"lines of back slashes", QString(25 * 1024, QLatin1Char('\\')), 50},
    };
    // The cases share one stored list, so later chats push out those of earlier cases. The limits
    // have to hold for a mixture as well.
    for (const auto &c : chats) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.times; ++i)
            runTask(data->addMyChat(chat.copyWith(c.content)));
        const QStringList list = stored("chatList");
        EXPECT_LE(list.size(), MyDataManager::kMaxChats);
        const QList<ModelMyChat> read = runTask(data->getMyChatList());
        ASSERT_FALSE(read.isEmpty());
        // The start of the line is kept, whole characters only.
        EXPECT_TRUE(c.content.startsWith(read.first().content));
        // Needed beside the check above, since each string starts with the empty string.
        EXPECT_FALSE(read.first().content.isEmpty());
        EXPECT_LE(read.first().content.size(), MyDataManager::kMaxStoredChatChars);
        // The longest permitted entry times the number of chats, with 8 KB left for the rest of
        // the file, such as the poll answers and settings.
        EXPECT_LE(fileBytes(), MyDataManager::kMaxChats * MyDataManager::kMaxChatEntryBytes + 8 * 1024);
    }
    // An entry kept long by an earlier version goes at the next chat.
    prefs->setStringList(QStringLiteral("chatList"), {QString(300 * 1024, QLatin1Char('x')), QStringLiteral("{}")});
    // Two entries were stored, the long one and {}. Adding one and dropping the long one leaves
    // two; had it stayed there would be three.
    runTask(data->addMyChat(chat.copyWith(QStringLiteral("new"))));
    EXPECT_EQ(stored("chatList").size(), 2);

    // Episodes whose programme carries a long text are not kept; the others are.
    ModelPodcast longOne = episode(7);
    // 20 * 1024 is 20480 characters at three bytes each, about 60 KB for the name alone.
    longOne.progInfo.progName = QString(20 * 1024, QChar(0xAC00));
    runTask(data->addListenPodcast(longOne));
    EXPECT_TRUE(stored("listenPodcastList").isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("a listened episode too long to keep is not kept: itemID 7")));
    // An episode of usual length is still kept afterwards, so refusing the long one does not block
    // the history.
    runTask(data->addListenPodcast(episode(8)));
    EXPECT_EQ(stored("listenPodcastList").size(), 1);

    // Checked at the end, when chats, poll answers and the episode are all in the file together.
    // Staying under half the read limit leaves room for the remaining settings.
    EXPECT_LE(fileBytes(), platform::Preferences::kMaxFileBytes / 2);
}

// A chat line of 1.1 MB is kept short: the next start still finds the member signed in and
// every setting as it was.
TEST_F(PersonalDataServiceTest, AChatLineOfAMegabyteLeavesTheSignInAndTheSettingsToTheNextStart)
{
    // The stored member is what the start after restart() has to sign in from; the settings next
    // to it show whether the rest of the file survived.
    prefs->setString(QStringLiteral("user"), QString::fromUtf8(demoMember().toJsonText()));
    prefs->setDouble(QStringLiteral("WindowOpacity"), 0.7);
    prefs->setDouble(QStringLiteral("VolumeForDesktop"), 0.35);
    prefs->setBool(QStringLiteral("SimpleMode"), true);
    prefs->setInt(QStringLiteral("userChannelIndex"), 1);
    prefs->setString(QStringLiteral("RoziziStopper"), QStringLiteral(R"({"enabled": true})"));
    // Reads the file itself and not the values in memory, since the file is what the next start
    // gets. The chats are taken out because they are the one key meant to differ between the two
    // readings.
    const auto settingsInFile = [this] {
        prefs->flush();
        QFile file(prefs->filePath());
        QJsonObject values = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
        values.remove(QStringLiteral("chatList"));
        return values;
    };
    const QJsonObject before = settingsInFile();
    ModelMyChat chat;
    const QString line = QStringLiteral("첫머리 ") + QString(1100 * 1024, QLatin1Char('a'));
    runTask(data->addMyChat(chat.copyWith(line)));
    // The manager goes before the restart, as it would when the app closes. From here on the test
    // uses personalData(), the instance the app itself holds.
    data.reset();

    restart();
    EXPECT_TRUE(log.plainLines().filter(QStringLiteral("moved to")).isEmpty());
    EXPECT_TRUE(AuthManager::isSignin());
    EXPECT_EQ(AuthManager::userNo(), demoMember().userNo);
    EXPECT_EQ(settingsInFile(), before);
    const QList<ModelMyChat> chats = runTask(personalData().getMyChatList());
    ASSERT_EQ(chats.size(), 1);
    EXPECT_TRUE(line.startsWith(chats.first().content));
    // The line is cut at exactly the character limit. The test before this one asks only for at
    // most that many, since some of its characters take more bytes in the file.
    EXPECT_EQ(chats.first().content.size(), MyDataManager::kMaxStoredChatChars);
}

TEST_F(PersonalDataServiceTest, LikedSongsMakeRoomOnlyAtExactlyFifty)
{
    // Sixty songs are more than the fifty at which room is made, and the server's list is taken
    // whole.
    QJsonArray sixty;
    for (int pk = 1; pk <= 60; ++pk)
        sixty.append(song(pk).toJson());
    server.route(kLikedSongs, FakeReply::json(QJsonDocument(QJsonObject{{"MySongList", sixty}}).toJson()));
    ASSERT_EQ(listed(data->likedSongs().loadOnce()).size(), 60);
    // The list holds 60 songs, not exactly 50, so nothing is dropped and it grows to 61.
    data->addMyLikeSong(song(61));
    EXPECT_EQ(data->likedSongs().items().size(), 61);

    runTask(data->reset());
    // After the reset the list grows from empty. The 51st song finds exactly 50 there, so the
    // oldest, song 1, makes room: 51 is first and 2 is last.
    for (int pk = 1; pk <= 51; ++pk)
        data->addMyLikeSong(song(pk));
    ASSERT_EQ(data->likedSongs().items().size(), 50);
    EXPECT_EQ(data->likedSongs().items().first().songProgPK, 51);
    EXPECT_EQ(data->likedSongs().items().last().songProgPK, 2);

    data->modifyMyLikeSong(song(51), true); // already liked
    EXPECT_EQ(data->likedSongs().items().size(), 50);
    // Taking out song 51 leaves 49, so song 70 finds room and goes to the front without pushing
    // another one out.
    data->modifyMyLikeSong(song(51), false);
    EXPECT_FALSE(data->findMyLikeSong(51).has_value());
    EXPECT_TRUE(log.contains(QStringLiteral("좋아요한 노래 51을 제거합니다.")));
    data->modifyMyLikeSong(song(70), true);
    EXPECT_EQ(data->likedSongs().items().first().songProgPK, 70);
    EXPECT_EQ(notified, 0);
}

TEST_F(PersonalDataServiceTest, SubscriptionsAreEditedLocally)
{
    // Adding does not look for an entry already there, so the programme is held twice and takes
    // two removals. A caller that needs it once has to check first.
    data->addSubscribedPrograms(ModelSubscribeProg{1, 2003, QStringLiteral("저녁"), QString(), QString()});
    data->addSubscribedPrograms(ModelSubscribeProg{1, 2003, QStringLiteral("저녁"), QString(), QString()});
    EXPECT_TRUE(data->checkSubscribedPrograms(2003));
    data->removeSubscribedPrograms(2003);
    EXPECT_TRUE(data->checkSubscribedPrograms(2003)); // only the first entry goes
    data->removeSubscribedPrograms(2003);
    EXPECT_FALSE(data->checkSubscribedPrograms(2003));

    ModelPodcastProgram program;
    program.progID = 12010;
    data->addSubscribedPodcasts(program);
    EXPECT_TRUE(data->checkSubscribedPodcasts(12010));
    data->removeSubscribedPodcasts(12010);
    data->removeSubscribedPodcasts(12010); // absent: nothing happens
    EXPECT_FALSE(data->checkSubscribedPodcasts(12010));
    // The podcast was removed twice but the line is logged once, because it is written only when
    // an entry was found.
    EXPECT_EQ(log.count(QStringLiteral("구독 리스트에 있는 팟캐스트를 제거합니다.")), 1);
}

// Every screen that shows a subscription or a song's heart follows its model's changed() and
// reads the state here; a song's heart follows the last answer for it, also for a song liked
// beyond the loaded list. Today's attendance has its own signal.
TEST_F(PersonalDataServiceTest, SubscriptionsAndSongLikesAreToldByTheirModels)
{
    // Each model gets its own counter, so a change told by the wrong model would show up as a
    // wrong number here.
    int programs = 0, podcasts = 0, songs = 0;
    QObject::connect(&data->subscribedPrograms(), &toolkit::ChangeNotifier::changed, [&] { ++programs; });
    QObject::connect(&data->subscribedPodcasts(), &toolkit::ChangeNotifier::changed, [&] { ++podcasts; });
    QObject::connect(&data->likedSongs(), &toolkit::ChangeNotifier::changed, [&] { ++songs; });

    data->addSubscribedPrograms(ModelSubscribeProg{1, 2003, QStringLiteral("저녁"), QString(), QString()});
    EXPECT_TRUE(data->checkSubscribedPrograms(2003));
    data->removeSubscribedPrograms(2003);
    data->removeSubscribedPrograms(2003); // not held: nothing changed, nothing told
    EXPECT_FALSE(data->checkSubscribedPrograms(2003));
    // One signal for the entry added and one for the entry removed; the second removal finds
    // nothing and is silent.
    EXPECT_EQ(programs, 2);
    ModelPodcastProgram program;
    program.progID = 12010;
    data->addSubscribedPodcasts(program);
    data->removeSubscribedPodcasts(12010);
    EXPECT_EQ(podcasts, 2);

    // While no answer is known for a song that is not held, isMyLikeSong() goes by the song's own
    // myLike, so it answers true here.
    ModelSong likedBefore = song(80);
    likedBefore.myLike = 1; // liked, but not among the loaded songs
    EXPECT_TRUE(data->isMyLikeSong(likedBefore));
    // The song is not in the list, so there is no entry to take out. The answer is remembered all
    // the same and told once, because the heart on the screen changes.
    data->modifyMyLikeSong(likedBefore, false);
    EXPECT_FALSE(data->isMyLikeSong(likedBefore)); // the record's "myLike" is older than the answer
    EXPECT_EQ(songs, 1);
    data->modifyMyLikeSong(song(81), true);
    data->modifyMyLikeSong(song(81), true); // liked again after "DUP": still liked
    EXPECT_TRUE(data->isMyLikeSong(song(81)));
    // One signal from song 80 and two from song 81. The repeated like is told as well, although
    // the song was already liked.
    EXPECT_EQ(songs, 3);
    EXPECT_EQ(notified, 0);

    QList<int> attended;
    QObject::connect(data.get(), &MyDataManager::attendedToday, [&](int pid) { attended.append(pid); });
    data->addAttendedToday(2005);
    EXPECT_TRUE(data->checkAttendedToday(2005));
    EXPECT_FALSE(data->checkAttendedToday(2006));
    EXPECT_EQ(attended, QList<int>{2005});

    // The remembered answers go with the session. Song 80 is judged by its own myLike again and
    // counts as liked, while song 81, which carries no like of its own, does not.
    runTask(data->reset()); // the next member's songs and attendance are their own
    EXPECT_TRUE(data->isMyLikeSong(likedBefore));
    EXPECT_FALSE(data->isMyLikeSong(song(81)));
    EXPECT_FALSE(data->checkAttendedToday(2005));
    data->addAttendedToday(2005);
    // Moves the test's clock on by 86400000 ms, one full day. Attendance was added again just
    // before, since the reset had dropped it and there would be nothing left to expire.
    time.advance(24 * 3600 * 1000); // tomorrow
    EXPECT_FALSE(data->checkAttendedToday(2005));
}

// A list that cannot be read at the sign-in (a record of the wrong type) neither ends the
// sign-in nor the loading of the other lists; the screen reading it is told of the failure.
TEST_F(PersonalDataServiceTest, AnUnreadableListLeavesTheSignInAndTheOtherListsAlone)
{
    // The key is text where a number is expected, so the request succeeds and only the reading of
    // the record fails.
    server.route(kLikedSongs, FakeReply::json(R"({"MySongList":[{"SongProgPK":"not a number"}]})"));
    EXPECT_NO_THROW(runTask(data->initialize()));
    EXPECT_EQ(data->subscribedPrograms().items().size(), 2);
    EXPECT_TRUE(data->likedPodcasts().isLoaded());
    EXPECT_TRUE(data->likedSongs().items().isEmpty());
    // The failed list is not marked as loaded. loadOnce() asks again and returns nullopt, so the
    // screen can tell a failure from a member without liked songs.
    EXPECT_EQ(runTask(data->likedSongs().loadOnce()), std::nullopt);
    server.unroute(kLikedSongs);
    EXPECT_FALSE(runTask(data->likedSongs().loadOnce()).value_or(QList<ModelSong>()).isEmpty());
}

TEST_F(PersonalDataServiceTest, HiddenListenersFollowTheServersAnswer)
{
    int hiddenTold = 0;
    QObject::connect(&data->blockedUsers(), &toolkit::ChangeNotifier::changed, [&] { ++hiddenTold; });
    const ModelBlockedUser spammer{7400, 1, QStringLiteral("스팸")};
    // The listener enters the list only after the server has taken the hide, with one signal from
    // the blockedUsers() model.
    runTask(data->addBlockedUser(spammer));
    EXPECT_TRUE(data->checkBlockedUser(7400));
    EXPECT_EQ(hiddenTold, 1);
    EXPECT_EQ(server.requestsTo(kHide).last().queryValue(QStringLiteral("hideUserNo")), QStringLiteral("7400"));
    EXPECT_TRUE(log.contains(QStringLiteral("차단/숨긴 유저 리스트입니다.")));

    // A refusal changes neither the list nor the count of signals.
    server.route(kHide, result("ERR"));
    runTask(data->addBlockedUser(ModelBlockedUser{7500, 2, QStringLiteral("다른")}));
    EXPECT_FALSE(data->checkBlockedUser(7500));
    EXPECT_EQ(hiddenTold, 1);

    // Hidden again, the listener is held once.
    server.unroute(kHide);
    // The server accepts the hide again, so the call reports done, but the entry is not doubled
    // and no signal is sent: the count goes from 1 straight to 2 at the removal below.
    EXPECT_TRUE(runTask(data->addBlockedUser(spammer)).done());
    ASSERT_EQ(data->blockedUsers().items().size(), 1);
    server.route(kUnhide, result("ERR"));
    const WriteResult refused = runTask(data->removeBlockedUser(7400));
    EXPECT_EQ(refused.outcome, WriteOutcome::refused);
    // The server's own word is passed on as the reason, so a caller can tell one refusal from
    // another.
    EXPECT_EQ(refused.reason, QStringLiteral("ERR"));
    EXPECT_TRUE(data->checkBlockedUser(7400));
    server.unroute(kUnhide);
    EXPECT_TRUE(runTask(data->removeBlockedUser(7400)).done());
    EXPECT_FALSE(data->checkBlockedUser(7400));
    EXPECT_EQ(hiddenTold, 2);

    // Without an answer the listener may have been hidden or shown or not: the server's list
    // says, and is kept.
    server.route(kHide, failing());
    // The write gets no answer, so the manager reads the hidden users again. The list names 7500,
    // which settles that the hide took effect: the result is done and the list read is the one
    // kept.
    server.route(kHiddenUsers, FakeReply::json(R"({"HideUser":[{"hideUserNo":7500}]})"));
    EXPECT_TRUE(runTask(data->addBlockedUser(ModelBlockedUser{7500, 2, QStringLiteral("다른")})).done());
    EXPECT_TRUE(data->checkBlockedUser(7500));
    EXPECT_EQ(hiddenTold, 3);
    server.route(kUnhide, failing());
    server.route(kHiddenUsers, FakeReply::json(R"({"HideUser":[]})"));
    EXPECT_TRUE(runTask(data->removeBlockedUser(7500)).done());
    EXPECT_FALSE(data->checkBlockedUser(7500));
    EXPECT_EQ(hiddenTold, 4);
    server.route(kHiddenUsers, failing()); // nor that read: nothing changes, and it is unknown
    EXPECT_EQ(runTask(data->addBlockedUser(ModelBlockedUser{7600, 2, QStringLiteral("셋째")})).outcome, WriteOutcome::unknown);
    EXPECT_FALSE(data->checkBlockedUser(7600));
    EXPECT_EQ(hiddenTold, 4);
    // The next press reads the list first: found hidden there, nothing is sent again.
    const qsizetype hides = server.requestsTo(kHide).size();
    server.route(kHiddenUsers, FakeReply::json(R"({"HideUser":[{"hideUserNo":7600}]})"));
    EXPECT_TRUE(runTask(data->addBlockedUser(ModelBlockedUser{7600, 2, QStringLiteral("셋째")})).done());
    // The count is the same as before the press. The earlier hide ended as unknown, so the list
    // was read first, and finding 7600 there made a second write needless.
    EXPECT_EQ(server.requestsTo(kHide).size(), hides);
    EXPECT_TRUE(data->checkBlockedUser(7600));
}

TEST_F(PersonalDataServiceTest, EpisodeLikesUpdateTheLoadedList)
{
    int likedTold = 0;
    QObject::connect(&data->likedPodcasts(), &toolkit::ChangeNotifier::changed, [&] { ++likedTold; });
    // The model tells each change: the list loaded, an entry put in or taken out, an episode's
    // like that changed beyond it. A like recorded before is switched on again.
    server.route(kEpisodeFeel, result("DUP"));
    // A like goes to kEpisodeFeel first. "DUP" there means that a record exists already, so a
    // second request goes to kEpisodeLike with feelType 0 to switch it on; an unlike sends
    // feelType 2 to that same path.
    runTask(data->onLikeMyPodcast(episode(40001), 40001));
    ASSERT_EQ(server.requestsTo(kEpisodeLike).size(), 1);
    EXPECT_EQ(server.requestsTo(kEpisodeLike).last().queryValue(QStringLiteral("feelType")), QStringLiteral("0"));
    ASSERT_TRUE(data->likedPodcasts().isLoaded());
    // The server's two podcasts and the new one, which is put in front. The like itself caused the
    // list to be loaded.
    ASSERT_EQ(data->likedPodcasts().items().size(), 3);
    EXPECT_EQ(data->likedPodcasts().items().first().itemList.first().itemID, 40001);
    // One signal for the list that was loaded and one for the entry put in.
    EXPECT_EQ(likedTold, 2);
    EXPECT_TRUE(runTask(data->matchMyLikePodcastList(40001)));
    EXPECT_TRUE(runTask(data->matchMyLikePodcastList(30024)));
    EXPECT_FALSE(runTask(data->matchMyLikePodcastList(99)));

    runTask(data->onUnLikeMyPodcast(99)); // not in the list: still notified
    EXPECT_EQ(likedTold, 3);
    runTask(data->onUnLikeMyPodcast(40001));
    EXPECT_EQ(server.requestsTo(kEpisodeLike).last().queryValue(QStringLiteral("feelType")), QStringLiteral("2"));
    EXPECT_FALSE(runTask(data->matchMyLikePodcastList(40001)));
    EXPECT_EQ(likedTold, 4);

    // A refused like leaves the list and the count of signals as they were.
    server.route(kEpisodeFeel, result("ERR"));
    runTask(data->onLikeMyPodcast(episode(40002), 40002));
    EXPECT_EQ(likedTold, 4);
    // Without an answer the like may have been made or not: the liked list is read again,
    // and asked for again next time when that read fails too.
    server.route(kEpisodeFeel, failing());
    server.route(kLikedPodcasts, FakeReply::json(R"({"MyPodcast":[{"progID":11003,"itemID":40002}]})"));
    runTask(data->onLikeMyPodcast(episode(40002), 40002));
    EXPECT_EQ(likedTold, 6);
    EXPECT_TRUE(runTask(data->matchMyLikePodcastList(40002)));
    // Episode 30024 came with the first load and is missing from this answer. The list read again
    // replaces the one held and is not merged with it.
    EXPECT_FALSE(runTask(data->matchMyLikePodcastList(30024)));
    // An unlike goes to kEpisodeLike and not to kEpisodeFeel, so this is the path that has to fail
    // here.
    server.route(kEpisodeLike, failing());
    server.route(kLikedPodcasts, failing());
    runTask(data->onUnLikeMyPodcast(40002));
    // Neither the write nor the read that should settle it was answered. The list is marked as not
    // loaded, so the next matchMyLikePodcastList() fetches it before it answers.
    EXPECT_FALSE(data->likedPodcasts().isLoaded());
    server.route(kLikedPodcasts, FakeReply::json(R"({"MyPodcast":[]})"));
    EXPECT_FALSE(runTask(data->matchMyLikePodcastList(40002)));
    server.unroute(kLikedPodcasts);

    prefs->setBool(QStringLiteral("signOut"), true);
    EXPECT_FALSE(runTask(data->matchMyLikePodcastList(30024)));
}

// The first like of a sign-in fetches the liked list, which the server answers with the new
// like in it already: the episode is held once, so one unlike takes it out.
TEST_F(PersonalDataServiceTest, AnEpisodeLikedBeforeTheListIsLoadedIsHeldOnce)
{
    server.route(kLikedPodcasts,
                 FakeReply::json(R"({"MyPodcast":[{"progID":11003,"progName":"아침 뉴스 브리핑","itemID":40003,"itemTitle":"40003회"}]})"));
    runTask(data->onLikeMyPodcast(episode(40003), 40003));
    ASSERT_TRUE(data->likedPodcasts().isLoaded());
    EXPECT_EQ(data->likedPodcasts().items().size(), 1);
    runTask(data->onUnLikeMyPodcast(40003));
    // The route still answers with 40003, so false can only come from the list held in memory,
    // where the single entry was taken out.
    EXPECT_FALSE(runTask(data->matchMyLikePodcastList(40003)));
}

TEST_F(PersonalDataServiceTest, PollAnswersAreKeptPerUserNumber)
{
    EXPECT_EQ(data->getMyPollSelect(31), -1);
    data->setMyPollSelect(31, 2);
    // The key ends in the user number, and the value is a JSON object from poll number to answer,
    // with the poll number as text because JSON keys are strings.
    EXPECT_EQ(prefs->getString(QStringLiteral("MyPollSelect-10001")), QStringLiteral(R"({"31":2})"));

    // restoreMyPollSelect() replaces the answers in memory with those of the current user. User 0
    // has none, while those of 10001 stay in the preferences for the manager created below.
    AuthManager::setUserNo(0);
    runTask(data->restoreMyPollSelect());
    EXPECT_EQ(data->getMyPollSelect(31), -1);
    AuthManager::setUserNo(10001);
    MyDataManager created; // reads the current user's answers when it is created
    EXPECT_EQ(created.getMyPollSelect(31), 2);

    // A corrupt text is dropped: no answer is known then.
    for (const char *corrupt : {R"({"31":"2"})", R"({"31":)", "[2]"}) {
        SCOPED_TRACE(corrupt);
        // Each round begins with the good text and checks that the answer 2 is known. Without
        // that, the -1 after the corrupt text could be left over from the round before.
        runTask(created.restoreMyPollSelect());
        ASSERT_EQ(created.getMyPollSelect(31), 2);
        prefs->setString(QStringLiteral("MyPollSelect-10001"), QString::fromLatin1(corrupt));
        runTask(created.restoreMyPollSelect());
        EXPECT_EQ(created.getMyPollSelect(31), -1);
        EXPECT_TRUE(log.contains(QStringLiteral("restoreMyPollSelect: the stored answers are dropped")));
        // Puts the good text back for the next round.
        prefs->setString(QStringLiteral("MyPollSelect-10001"), QStringLiteral(R"({"31":2})"));
    }
}

TEST_F(PersonalDataServiceTest, WhatALoadStartedBeforeAResetBringsIsNotKept)
{
    // The reset (a sign-out, or the next sign-in) comes while the request is on its way.
    QString resetAt;
    // The context object of the connection below. It is declared after resetAt and therefore
    // destroyed before it, so the handler cannot run once the string it captures is gone.
    QObject listening;
    // The handler runs when the request reaches the server, before the client has its answer. The
    // reset thus falls in the middle of the load, and only for the path the current case names.
    QObject::connect(&server, &fakes::FakeHttpServer::requestReceived, &listening, [&](const fakes::RecordedRequest &request) {
        if (request.path == resetAt)
            runTask(data->reset());
    });
    const ModelBlockedUser hidden{7500, 2, QStringLiteral("다른")};
    struct Case
    {
        const char *name;
        QString path;
        // Runs the load or write to its end. Most of the loads also check that the caller receives
        // nothing, not just that the model keeps nothing.
        std::function<void()> load;
        std::function<bool()> nothingKept;
    };
    const Case cases[] = {
        {"subscribed programmes", kSubscribedPrograms, [&] { EXPECT_TRUE(listed(data->subscribedPrograms().loadOnce()).isEmpty()); },
         [&] { return data->subscribedPrograms().items().isEmpty(); }},
        {"liked songs", kLikedSongs, [&] { EXPECT_TRUE(listed(data->likedSongs().loadOnce()).isEmpty()); },
         [&] { return data->likedSongs().items().isEmpty(); }},
        {"liked podcasts", kLikedPodcasts, [&] { EXPECT_TRUE(listed(data->likedPodcasts().loadOnce()).isEmpty()); },
         [&] { return !data->likedPodcasts().isLoaded(); }},
        {"texts", kMyTexts, [&] { EXPECT_TRUE(listed(data->myTexts().load()).isEmpty()); },
         [&] { return data->myTexts().items().isEmpty(); }},
        {"hidden users", kHiddenUsers, [&] { EXPECT_TRUE(runTask(data->blockedUsers().load()).value_or(QList<ModelBlockedUser>()).isEmpty()); },
         [&] { return data->blockedUsers().items().isEmpty(); }},
        {"a user hidden", kHide, [&] { runTask(data->addBlockedUser(hidden)); }, [&] { return data->blockedUsers().items().isEmpty(); }},
        // The like is recorded on the server; the liked list of the session that ended is not
        // fetched again.
        {"an episode liked", kEpisodeFeel, [&] { runTask(data->onLikeMyPodcast(episode(40002), 40002)); },
         [&] { return !data->likedPodcasts().isLoaded() && server.requestsTo(kLikedPodcasts).isEmpty(); }},
    };
    // Both writes succeed on the server, so the reset is the one reason left for keeping nothing.
    server.route(kHide, result("SUC"));
    server.route(kEpisodeFeel, result("SUC"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The last case expects no request for the liked podcasts, and an earlier case has made
        // one, so the record is cleared for each case.
        server.clearRequests();
        resetAt = c.path;
        c.load();
        // A load overtaken by a reset is not sent again.
        EXPECT_EQ(server.requestsTo(c.path).size(), 1);
        EXPECT_TRUE(c.nothingKept());
    }
}

// A load whose answer the test does not need.
template<typename T>
QCoro::Task<void> loaded(QCoro::Task<std::optional<QList<T>>> loading)
{
    // Turns the loads of different element types into one task type, so that a single
    // std::function signature fits each case in the table. The task is taken by value, which keeps
    // it alive in the coroutine until it finishes.
    co_await std::move(loading);
}

// An edit made while a list reloads slowly (its answer read before the write the edit follows,
// or after it) is kept when the answer arrives, once, in every list of the member.
TEST_F(PersonalDataServiceTest, AnEditDuringASlowReloadIsKept)
{
    // Looks through the episodes of every podcast held, since an entry carries a list of episodes
    // and not a single id.
    const auto holdsEpisode = [&](qint64 itemID) {
        const QList<ModelPodcast> &liked = data->likedPodcasts().items();
        return std::any_of(liked.cbegin(), liked.cend(), [itemID](const ModelPodcast &podcast) {
            return std::any_of(podcast.itemList.cbegin(), podcast.itemList.cend(),
                               [itemID](const ModelPodcastEpisode &item) { return item.itemID == itemID; });
        });
    };
    // The field is a pointer to member, so the same lambda counts by pid or by hideUserNo.
    // Counting is needed to notice an entry held twice, which a plain check would pass.
    const auto count = [](const auto &list, auto field, auto value) {
        return std::count_if(list.cbegin(), list.cend(), [&](const auto &entry) { return entry.*field == value; });
    };
    struct Case
    {
        const char *name;
        QString path;
        // What the slow reload brings. For a removal it still names the removed entry; for an
        // addition it either lacks the new entry or has it already, and the result must hold it
        // once in both cases.
        const char *answer;
        std::function<QCoro::Task<void>()> load;
        std::function<void()> edit;
        std::function<bool()> kept;
    };
    // clang-format off
    const Case cases[] = {
        {"a programme unsubscribed", kSubscribedPrograms, R"({"Subscribe_Prog":[{"ch":0,"pid":1001},{"ch":1,"pid":2003}]})",
         [&] { return loaded(data->subscribedPrograms().load()); }, [&] { data->removeSubscribedPrograms(1001); },
         [&] { return !data->checkSubscribedPrograms(1001) && data->checkSubscribedPrograms(2003); }},
        {"a programme subscribed, read after", kSubscribedPrograms, R"({"Subscribe_Prog":[{"ch":2,"pid":3001},{"ch":1,"pid":2003}]})",
         [&] { return loaded(data->subscribedPrograms().load()); },
         [&] { data->addSubscribedPrograms(ModelSubscribeProg{2, 3001, QStringLiteral("밤"), QString(), QString()}); },
         [&] { return count(data->subscribedPrograms().items(), &ModelSubscribeProg::pid, 3001) == 1; }},
        {"a podcast unsubscribed", kSubscribedPodcasts, R"({"Subscribe_Podcast":[{"progID":11},{"progID":12}]})",
         [&] { return loaded(data->subscribedPodcasts().load()); }, [&] { data->removeSubscribedPodcasts(11); },
         [&] { return !data->checkSubscribedPodcasts(11) && data->checkSubscribedPodcasts(12); }},
        {"a song unliked", kLikedSongs, R"({"MySongList":[{"SongProgPK":1},{"SongProgPK":2}]})",
         [&] { return loaded(data->likedSongs().load()); }, [&] { data->modifyMyLikeSong(song(1), false); },
         [&] { return !data->findMyLikeSong(1) && !data->isMyLikeSong(song(1)) && data->findMyLikeSong(2); }},
        {"a song liked, read before", kLikedSongs, R"({"MySongList":[{"SongProgPK":2}]})",
         [&] { return loaded(data->likedSongs().load()); }, [&] { data->modifyMyLikeSong(song(3), true); },
         [&] { return data->likedSongs().items().size() == 2 && data->likedSongs().items().first().songProgPK == 3; }},
        {"an episode unliked", kLikedPodcasts, R"({"MyPodcast":[{"progID":11003,"itemID":40001},{"progID":11003,"itemID":40002}]})",
         [&] { return loaded(data->likedPodcasts().load()); }, [&] { runTask(data->onUnLikeMyPodcast(40001)); },
         [&] { return !holdsEpisode(40001) && holdsEpisode(40002); }},
        {"a text deleted", kMyTexts, R"({"My_Text":[{"textID":1},{"textID":2}]})",
         [&] { return loaded(data->myTexts().load()); },
         [&] { data->myTexts().edit([](QList<ModelMyText> &held) { held.removeIf([](const ModelMyText &text) { return text.textID == 1; }); }); },
         [&] { return data->myTexts().items().size() == 1 && data->myTexts().items().first().textID == 2; }},
        {"a reply deleted", kMyReplies, R"({"My_Reply":[{"replyID":1,"replyType":4},{"replyID":2,"replyType":4}]})",
         [&] { return loaded(data->myReplies().load()); },
         [&] { data->myReplies().takeFirst([](const ModelMyReply &reply) { return reply.replyID == 1; }); },
         [&] { return data->myReplies().items().size() == 1 && data->myReplies().items().first().replyID == 2; }},
        {"a listener shown again", kHiddenUsers, R"({"HideUser":[{"hideUserNo":7301},{"hideUserNo":7302}]})",
         [&] { return loaded(data->blockedUsers().load()); }, [&] { EXPECT_TRUE(runTask(data->removeBlockedUser(7301)).done()); },
         [&] { return !data->checkBlockedUser(7301) && data->checkBlockedUser(7302); }},
        {"a listener hidden, read after", kHiddenUsers, R"({"HideUser":[{"hideUserNo":7400}]})",
         [&] { return loaded(data->blockedUsers().load()); },
         [&] { EXPECT_TRUE(runTask(data->addBlockedUser(ModelBlockedUser{7400, 2, QStringLiteral("스팸")})).done()); },
         [&] { return count(data->blockedUsers().items(), &ModelBlockedUser::hideUserNo, 7400) == 1; }},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share paths and ids, so each starts without the entries and edits of the one
        // before.
        runTask(data->reset());
        // The answer is held back so that the edit falls between the request and its answer. For
        // the first case: 1001 is unsubscribed while the list is under way, the answer brings 1001
        // and 2003, and only 2003 may remain.
        server.route(c.path, FakeReply::json(c.answer).delayed(testing_support::scaledWaitMs(400)));
        // A QCoro task runs as soon as it is called, up to its first wait, so the load is under
        // way before the edit. Waiting for it here would turn the edit into one made after the
        // load.
        auto loading = c.load();
        c.edit();
        runTask(std::move(loading));
        EXPECT_TRUE(c.kept());
        server.unroute(c.path);
    }
}

TEST_F(PersonalDataServiceTest, TheBlockedFlagIsSetOnlyByBlocked)
{
    MyBlockedInfoProvider provider;
    int changes = 0;
    QObject::connect(&provider, &toolkit::ChangeNotifier::changed, [&] { ++changes; });
    // "Blocked" comes again at the end so that the flag is true when the unanswered check follows;
    // only then does keeping it show.
    const std::pair<const char *, bool> cases[] = {{"Blocked", true}, {"SUC", false}, {"ERR", false}, {"Blocked", true}};
    for (const auto &[answer, blocked] : cases) {
        server.route(kBlockedCheck, result(answer));
        runTask(provider.update(1, 2003));
        EXPECT_EQ(provider.isBlocked(), blocked) << answer;
    }
    // Each answered check is told, also the step from "SUC" to "ERR", where the flag stays false.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(server.requestsTo(kBlockedCheck).last().queryValue(QStringLiteral("userNo")), QStringLiteral("10001"));

    server.route(kBlockedCheck, failing());
    // An unanswered check throws to the caller before the flag is touched, so a member known to be
    // blocked stays so and no signal is sent.
    EXPECT_THROW(runTask(provider.update(1, 2003)), APIRequestFailed);
    EXPECT_TRUE(provider.isBlocked());
    EXPECT_EQ(changes, 4);
}

} // namespace
