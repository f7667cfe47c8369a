/*
 * Follows a listener through AuthManager: the first start, the device check, sign-in, changes to
 * the member data, sign-out and a later start. A fake server answers the requests and the
 * preferences hold the user record, so each step can be checked in the member fields, the stored
 * record, the personal lists, the requests sent and the log. Initialisation comes first, because
 * the device data goes into the check; sign-in then applies the record and loads the lists under
 * the member's number. Further tests cover refused or unreadable records, the user agent, the text
 * helpers and the service that signs in with the login page's record.
 */
#include "account/src/core/api_exception.h"
#include "app/apis/api_user_agent.h"
#include "app/managers/manager_auth_sign_in.h"
#include "app/services/member_doubts.h"
#include "tests/app/managers/personal_data_fixture.h"

#include <QCoreApplication>
#include <QWidget>

using namespace personal_data_testing;
using testing_support::runTask;
using vav_auth::VAVUserData;

namespace {

class SignedInUserTest : public PersonalDataTest
{
protected:
    void expectDemoMember()
    {
        // Says nothing about being signed in: the fields keep describing the last member after a
        // sign-out, so callers check that state separately.
        const VAVUserData demo = demoMember();
        EXPECT_EQ(AuthManager::userNo(), 10001);
        EXPECT_EQ(AuthManager::userID(), QStringLiteral("demo"));
        EXPECT_EQ(AuthManager::dispName(), demo.dispName);
        EXPECT_EQ(AuthManager::userDeviceID(), demo.userDeviceID);
        // An absent phone number reads as an empty string.
        EXPECT_EQ(AuthManager::phoneNo(), demo.phoneNo.value_or(QString()));
        EXPECT_EQ(AuthManager::regiZone(), demo.resiZone);
        EXPECT_EQ(AuthManager::birthYear(), demo.birthYear);
        EXPECT_EQ(AuthManager::devChange(), QStringLiteral("0"));
    }

    // A member-data page that closes with the given value; it records what it was given.
    AuthManager::PagePusher pageClosingWith(QVariant result)
    {
        // The captures belong to the closure and not to the coroutine, so the pusher has to live
        // until its task is done.
        return [this, result](std::unique_ptr<QWidget> page) -> QCoro::Task<QVariant> {
            // Only the name is kept, because the page is owned by the parameter and goes away with
            // it.
            pushedPage = page ? page->objectName() : QString();
            co_return result;
        };
    }

    QString pushedPage;
};

TEST_F(SignedInUserTest, AFirstStartChecksTheDeviceThenTheDemoMemberSignsInAndIsRestoredNextTime)
{
    runTask(AuthManager::initialize());
    EXPECT_EQ(AuthManager::deviceType(), 3);
    EXPECT_EQ(AuthManager::deviceName(), QStringLiteral("desktop-windows"));
    EXPECT_EQ(AuthManager::fcmToken(), QStringLiteral("02-00-00-00-00-00"));
    EXPECT_TRUE(AuthManager::isSignOut()); // a fresh installation
    EXPECT_EQ(AuthManager::userNo(), 0);

    // The start-up check gives this device its number; nobody signs in by it.
    EXPECT_TRUE(runTask(AuthManager::checkUserInfo(personalData())));
    // The check stores the device's number and record without signing anyone in, so having a
    // member number is no proof of a sign-in.
    EXPECT_EQ(AuthManager::userNo(), deviceRecord().userNo);
    EXPECT_EQ(storedUser(), deviceRecord());
    EXPECT_TRUE(AuthManager::isSignOut());
    // The warning about a sign-out without a sign-in must not appear: the check on a signed-out
    // device does not count as such a call.
    EXPECT_FALSE(log.contains(QStringLiteral("로그인되지 않은 상태에서 로그아웃이 호출되었습니다.")));
    const auto check = server.requestsTo(kUserCheck).last();
    // No number is known on a first start, so 0 is sent; after a sign-in and a restart the same
    // field carries 10001.
    EXPECT_EQ(formValue(check, QStringLiteral("userNo_PC")), QStringLiteral("0"));
    EXPECT_EQ(formValue(check, QStringLiteral("FCMToken")), QStringLiteral("02-00-00-00-00-00"));

    // The login page closed with the demo member.
    log.clear();
    runTask(AuthManager::signIn(demoMember(), personalData()));
    expectDemoMember();
    EXPECT_TRUE(AuthManager::isSignin());
    EXPECT_EQ(storedUser(), demoMember());
    // The device's number is replaced in one step, without passing through 0.
    EXPECT_EQ(log.count(QStringLiteral("userNo value changed 900001 -> 10001")), 1);
    // The member's own lists were loaded with the member's number.
    MyDataManager &personal = personalData();
    EXPECT_FALSE(personal.likedSongs().items().isEmpty());
    EXPECT_FALSE(personal.subscribedPrograms().items().isEmpty());
    EXPECT_FALSE(personal.subscribedPodcasts().items().isEmpty());
    EXPECT_TRUE(personal.likedPodcasts().isLoaded());
    const auto songs = server.requestsTo(QStringLiteral("/50/02/GetInfo_MySong_List.asp"));
    // Stops the test before first() would read an empty list. The single request must carry the
    // member's number, which shows that the lists are loaded after the number has changed.
    ASSERT_EQ(songs.size(), 1);
    EXPECT_EQ(songs.first().queryValue(QStringLiteral("userNo")), QStringLiteral("10001"));

    // The next start restores the member and the check keeps it signed in.
    log.clear();
    restart();
    expectDemoMember();
    EXPECT_TRUE(AuthManager::isSignin());
    // The change starts from 0, so the number came back from the stored record and was not left
    // over in memory.
    EXPECT_EQ(log.count(QStringLiteral("userNo value changed 0 -> 10001")), 1);
    runTask(AuthManager::checkUserInfo(personalData()));
    EXPECT_EQ(formValue(server.requestsTo(kUserCheck).last(), QStringLiteral("userNo_PC")), QStringLiteral("10001"));
    EXPECT_TRUE(AuthManager::isSignin());
    expectDemoMember();
}

TEST_F(SignedInUserTest, ASignedOutListenerStaysSignedOutAcrossAStart)
{
    runTask(AuthManager::initialize());
    runTask(AuthManager::signIn(demoMember(), personalData()));
    ASSERT_FALSE(personalData().likedSongs().items().isEmpty());
    // What the member's writes left in doubt goes with their sign-out; another member's stays.
    MemberDoubts::keep(AuthManager::userNo(), QStringLiteral("write/subscribe/1008"));
    // Same key under the neighbouring number 10002, to show that a sign-out clears by member and
    // not by key.
    MemberDoubts::keep(AuthManager::userNo() + 1, QStringLiteral("write/subscribe/1008"));

    runTask(AuthManager::signOut(personalData()));
    EXPECT_TRUE(AuthManager::isSignOut());
    EXPECT_FALSE(MemberDoubts::holds(AuthManager::userNo(), QStringLiteral("write/subscribe/1008")));
    EXPECT_TRUE(MemberDoubts::holds(AuthManager::userNo() + 1, QStringLiteral("write/subscribe/1008")));
    // The entry for 10002 has outlived the sign-out and would otherwise still be there after this
    // test.
    MemberDoubts::resetForTesting();
    EXPECT_TRUE(personalData().likedSongs().items().isEmpty());
    // The personal lists go with the sign-out even though the member fields stay.
    EXPECT_FALSE(personalData().likedPodcasts().isLoaded());
    expectDemoMember(); // the member fields and the stored record describe the last member
    // The stored record is the same as for a signed-in member, so the sign-out has to be
    // remembered apart from it; the restart below relies on that.
    EXPECT_EQ(storedUser(), demoMember());

    restart();
    expectDemoMember();
    EXPECT_TRUE(AuthManager::isSignOut());
    // The check knows the member by the stored number, but only the login signs in.
    runTask(AuthManager::checkUserInfo(personalData()));
    // The reply names the member again, yet a check can only keep a sign-in, not bring one about.
    EXPECT_EQ(AuthManager::userID(), QStringLiteral("demo"));
    EXPECT_TRUE(AuthManager::isSignOut());

    log.clear();
    runTask(AuthManager::signOut(personalData()));
    // A second sign-out is harmless: it logs the warning once and leaves the state as it was.
    EXPECT_EQ(log.count(QStringLiteral("로그인되지 않은 상태에서 로그아웃이 호출되었습니다.")), 1);
    EXPECT_TRUE(AuthManager::isSignOut());
}

TEST_F(SignedInUserTest, ACheckWithoutAnIDSignsTheListenerOut)
{
    runTask(AuthManager::initialize());
    runTask(AuthManager::signIn(demoMember(), personalData()));
    server.route(kUserCheck, checkReply(deviceRecord())); // the member service forgot the member
    runTask(AuthManager::checkUserInfo(personalData()));
    EXPECT_TRUE(AuthManager::isSignOut());
    // In contrast to a sign-out by the listener, the reply is applied and stored here, so the
    // member's ID is gone from both the fields and the record.
    EXPECT_EQ(AuthManager::userID(), QString());
    EXPECT_EQ(storedUser(), deviceRecord());
}

TEST_F(SignedInUserTest, ARejectedCheckRecordChangesNothingAndIsNotStored)
{
    runTask(AuthManager::initialize());
    runTask(AuthManager::signIn(demoMember(), personalData()));
    VAVUserData rejected = deviceRecord();
    rejected.Result = QStringLiteral("ERR");
    // A number of 0 would wipe the member's number if the refused record were applied.
    rejected.userNo = 0;
    server.route(kUserCheck, checkReply(rejected));

    log.clear();
    // The task still returns true for a refused record; it is a failed request that throws.
    EXPECT_TRUE(runTask(AuthManager::checkUserInfo(personalData())));
    EXPECT_TRUE(log.contains(QStringLiteral("not update userinfo: ERR")));
    expectDemoMember();
    EXPECT_EQ(storedUser(), demoMember());
    // Two things are decided separately: the result keeps the fields and the stored record as they
    // were, while the missing ID still signs the listener out.
    EXPECT_TRUE(AuthManager::isSignOut()); // the record has no ID: a sign-out stays a sign-out

    restart();
    // Had the refused record been stored, this start would have turned it down and left the number
    // at 0.
    expectDemoMember(); // the member's number survives
}

TEST_F(SignedInUserTest, AFailedCheckStoresNothing)
{
    runTask(AuthManager::initialize());
    runTask(AuthManager::signIn(demoMember(), personalData()));
    server.route(kUserCheck, fakes::FakeReply::text("<html>busy</html>", 500, "text/html"));
    // The failure reaches the caller, and neither the stored record nor the sign-in is touched on
    // the way.
    EXPECT_THROW(runTask(AuthManager::checkUserInfo(personalData())), vav_auth::AuthFailure);
    EXPECT_EQ(storedUser(), demoMember());
    EXPECT_TRUE(AuthManager::isSignin());
}

TEST_F(SignedInUserTest, AStoredRecordThatCannotBeUsedLeavesTheFieldsAndTheStartGoesOn)
{
    VAVUserData rejected = demoMember();
    rejected.Result = QStringLiteral("ERR");
    // The first three fail while being read: cut-off JSON, an array, and an object without userNo.
    // The last one is well formed and is turned down only when it is applied, hence the different
    // log text.
    const struct
    {
        const char *name;
        QString stored;
        const char *logged;
    } cases[] = {
        {"not JSON", QStringLiteral("{\"userNo\": 10001,"), "restoreUserInfo Error: "},
        {"not an object", QStringLiteral("[10001]"), "restoreUserInfo Error: "},
        {"no member number", QStringLiteral(R"({"Result":"SUC","userID":"demo"})"), "restoreUserInfo Error: "},
        {"rejected record of an earlier version", QString::fromUtf8(rejected.toJsonText()), "not update userinfo: ERR"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, because the check at the end of the previous one has stored
        // the device's record under this key.
        prefs->setString(QStringLiteral("user"), c.stored);
        log.clear();
        restart();
        EXPECT_TRUE(log.contains(QLatin1String(c.logged)));
        // A record that cannot be used is not applied in part: even the readable userID of the
        // third case stays out.
        EXPECT_EQ(AuthManager::userNo(), 0);
        EXPECT_EQ(AuthManager::userID(), QString());
        // Initialisation went on past the stored record: the check can run.
        EXPECT_TRUE(runTask(AuthManager::checkUserInfo(personalData())));
        EXPECT_EQ(AuthManager::userNo(), deviceRecord().userNo);
    }
}

TEST_F(SignedInUserTest, TheCheckSendsTheApplicationVersionAsANumberOrZero)
{
    // The version belongs to the whole process, so it is put back at the end for the tests that
    // follow.
    const QString before = QCoreApplication::applicationVersion();
    const struct
    {
        const char *version;
        const char *sent;
    } cases[] = {{"1.4.0+120", "120"}, {"1.4.0+12a", "0"}, {"1.4.0", "0"}};
    // The number after the plus sign is sent. It has to be numeric as a whole: "120" goes out as
    // it is, "12a" becomes 0 and not 12, and a version without a plus sign also gives 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        QCoreApplication::setApplicationVersion(QLatin1String(c.version));
        restart();
        runTask(AuthManager::checkUserInfo(personalData()));
        EXPECT_EQ(formValue(server.requestsTo(kUserCheck).last(), QStringLiteral("appVer")), QLatin1String(c.sent));
    }
    QCoreApplication::setApplicationVersion(before);
}

TEST_F(SignedInUserTest, ModifyAppliesWhatTheMemberDataPageClosesWith)
{
    runTask(AuthManager::initialize());
    runTask(AuthManager::signIn(demoMember(), personalData()));
    // Swaps the real page for a plain named widget, so the test can tell that the factory's page
    // was the one pushed.
    AuthManager::setModifyPageFactory([] {
        auto page = std::make_unique<QWidget>();
        page->setObjectName(QStringLiteral("member data page"));
        return page;
    });

    // Back without saving.
    EXPECT_EQ(runTask(AuthManager::modify(pageClosingWith(QVariant()), personalData())), std::nullopt);
    EXPECT_EQ(pushedPage, QStringLiteral("member data page"));
    expectDemoMember();

    // A saved change.
    VAVUserData changed = demoMember();
    changed.dispName = QStringLiteral("새별명");
    EXPECT_EQ(runTask(AuthManager::modify(pageClosingWith(QVariant::fromValue(changed)), personalData())), QStringLiteral("SUC"));
    EXPECT_EQ(AuthManager::dispName(), QStringLiteral("새별명"));
    EXPECT_EQ(storedUser(), changed);
    EXPECT_TRUE(AuthManager::isSignin());

    // A refused change leaves the member and the stored record alone.
    VAVUserData refused = changed;
    refused.Result = QStringLiteral("ERR");
    refused.dispName = QStringLiteral("거절");
    EXPECT_EQ(runTask(AuthManager::modify(pageClosingWith(QVariant::fromValue(refused)), personalData())), QStringLiteral("ERR"));
    // The name from the accepted change is still there: a refusal falls back to the latest
    // accepted record, not to the one from the sign-in.
    EXPECT_EQ(AuthManager::dispName(), QStringLiteral("새별명"));
    EXPECT_EQ(storedUser(), changed);

    // The listener left the service: signed out with the device's fresh record.
    VAVUserData left = deviceRecord();
    // New is applied and stored like SUC, but the record has no ID, so the listener ends up signed
    // out under the number 900002.
    left.Result = QStringLiteral("New");
    left.userNo = 900002;
    EXPECT_EQ(runTask(AuthManager::modify(pageClosingWith(QVariant::fromValue(left)), personalData())), QStringLiteral("New"));
    EXPECT_TRUE(AuthManager::isSignOut());
    EXPECT_EQ(AuthManager::userNo(), 900002);
    EXPECT_EQ(AuthManager::userID(), QString());
    EXPECT_EQ(storedUser(), left);
}

TEST_F(SignedInUserTest, ModifyOpensTheAccountPackagesPage)
{
    runTask(AuthManager::initialize());
    // No factory is set in this test, so modify falls back to its own page; a factory left over
    // from another test would show up as a different name.
    EXPECT_EQ(runTask(AuthManager::modify(pageClosingWith(QVariant()), personalData())), std::nullopt);
    EXPECT_EQ(pushedPage, QStringLiteral("ModifyPage"));
}

TEST_F(SignedInUserTest, ASignOutDuringTheLoadOfASignInLeavesNoPersonalList)
{
    runTask(AuthManager::initialize());
    const QString likedSongs = QStringLiteral("/50/02/GetInfo_MySong_List.asp");
    // The listener signs out while the liked songs are on their way.
    std::optional<QCoro::Task<void>> signingOut;
    // Context object of the connection. Declared after signingOut, it is destroyed first, which
    // cuts the connection before the captured variable is gone.
    QObject listening;
    QObject::connect(&server, &fakes::FakeHttpServer::requestReceived, &listening, [&](const fakes::RecordedRequest &request) {
        // Starts one sign-out only, at the first request for the songs, while signIn is still
        // waiting for the reply.
        if (request.path == likedSongs && !signingOut)
            signingOut.emplace(AuthManager::signOut(personalData()));
    });
    runTask(AuthManager::signIn(demoMember(), personalData()));
    // Without a value the dereference below would be undefined, and the test would not have
    // covered the overlap at all.
    ASSERT_TRUE(signingOut.has_value());
    runTask(std::move(*signingOut));

    EXPECT_TRUE(AuthManager::isSignOut());
    MyDataManager &personal = personalData();
    // The reply to the songs request belongs to a sign-in that has since ended, so its songs must
    // not be put in the list.
    EXPECT_TRUE(personal.likedSongs().items().isEmpty());
    EXPECT_TRUE(personal.myReplies().items().isEmpty());
    EXPECT_TRUE(personal.subscribedPodcasts().items().isEmpty());
    EXPECT_TRUE(personal.subscribedPrograms().items().isEmpty());
    EXPECT_FALSE(personal.likedPodcasts().isLoaded());
    // The lists after the songs were not asked for at all.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/50/05/GetInfo_Subscribe_Podcast.asp")).isEmpty());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/50/03/GetInfo_Podcast_LikeList.asp")).isEmpty());

    // The next sign-in loads them.
    runTask(AuthManager::signIn(demoMember(), personalData()));
    EXPECT_FALSE(personal.likedSongs().items().isEmpty());
    EXPECT_FALSE(personal.subscribedPrograms().items().isEmpty());
    EXPECT_TRUE(personal.likedPodcasts().isLoaded());
}

TEST_F(SignedInUserTest, ACorruptStoredPollAnswerIsDroppedAndTheListsStillLoad)
{
    runTask(AuthManager::initialize());
    // The answers are kept per member: the key ends in the member number, with 0 while there is
    // none.
    prefs->setString(QStringLiteral("MyPollSelect-0"), QStringLiteral(R"({"31":2})"));
    MyDataManager &personal = personalData(); // reads the answers given without a number
    ASSERT_EQ(personal.getMyPollSelect(31), 2);

    // The answer is a JSON string here instead of a number, which makes the stored text corrupt
    // although it is valid JSON.
    prefs->setString(QStringLiteral("MyPollSelect-10001"), QStringLiteral(R"({"31":"2"})"));
    log.clear();
    runTask(AuthManager::signIn(demoMember(), personalData()));
    EXPECT_TRUE(AuthManager::isSignin());
    EXPECT_TRUE(log.contains(QStringLiteral("restoreMyPollSelect: the stored answers are dropped")));
    // -1 means no answer. Getting 2 would mean that the answers of number 0 had survived the
    // change to 10001.
    EXPECT_EQ(personal.getMyPollSelect(31), -1); // not the answers read for the number before
    // A dropped poll answer must not end the sign-in early, so the lists are expected as usual.
    EXPECT_FALSE(personal.likedSongs().items().isEmpty());
    EXPECT_FALSE(personal.subscribedPrograms().items().isEmpty());
    EXPECT_TRUE(personal.likedPodcasts().isLoaded());
}

TEST_F(SignedInUserTest, TheLogShowsTheMemberNumberAndResultButNoPersonalValue)
{
    VAVUserData member = demoMember();
    // Church, birth year and phone number are set on purpose, so that the stored record and the
    // one served by the check bring different values to look for.
    member.church = QStringLiteral("새빛교회");
    member.birthYear = 1987;
    member.phoneNo.reset();
    prefs->setString(QStringLiteral("user"), QString::fromUtf8(member.toJsonText()));
    log.clear();
    restart();                                            // reads, restores and applies the stored record
    runTask(AuthManager::checkUserInfo(personalData()));  // the member service's record
    runTask(AuthManager::signIn(member, personalData())); // the login page's record

    // The served record passes through the log too, so its phone number and birth year are
    // searched for as well.
    const VAVUserData served = demoMember();
    const QString personal[] = {member.userID, member.userName, member.dispName, member.eMail, *member.church,
                                QStringLiteral("1987"), *served.phoneNo, QString::number(served.birthYear)};
    for (const QString &line : log.plainLines()) {
        // Other sources may log what they like; the rule is checked for AuthManager's lines alone.
        if (!line.contains(QStringLiteral(" [AuthManager] ")))
            continue;
        // Each value has to be non-empty, since every line contains the empty string and the check
        // would then fail everywhere.
        for (const QString &value : personal)
            EXPECT_FALSE(line.contains(value)) << line.toStdString();
    }

    // What is logged: the member number, the result and whether each personal field is set.
    const QString described = QStringLiteral(
        "{Result: SUC, userNo: 10001, userID: (set), userName: (set), dispName: (set), phoneNo: (empty), eMail: (set), "
        "church: (set), gender: (set), resiZone: (set), birthYear: (set), birthMonth: (set), birthDay: (set)}");
    EXPECT_TRUE(log.contains(QStringLiteral("_loadUserInfo, userInfoString: ") + described));
    EXPECT_TRUE(log.contains(QStringLiteral("restoreUserInfo / parsing finish, data : ") + described));
    EXPECT_TRUE(log.contains(QStringLiteral("setUserInfoFromVAVUserData, userData: ") + described));
    EXPECT_TRUE(log.contains(QStringLiteral("userNo value changed 0 -> 10001")));
    // Changes to personal fields are reported in the same masked form, while the number and the
    // grade are logged as they are.
    EXPECT_TRUE(log.contains(QStringLiteral("userName value changed (empty) -> (set)")));
    EXPECT_TRUE(log.contains(QStringLiteral("phoneNo value changed (empty) -> (set)"))); // the served record has one
    EXPECT_TRUE(log.contains(QStringLiteral("userGrade value changed 0 -> 1")));
}

TEST_F(SignedInUserTest, TheRequestsCarryTheUserAgentOnceTheDeviceIsKnown)
{
    // Before the device is known there is no user agent. Both layers refuse with their own error
    // type, so a request cannot go out with a half-filled header.
    EXPECT_THROW(AuthManager::userAgent(), AuthManagerStateError);
    EXPECT_THROW(APIBase::defaultHttpHeader(), UserAgentUnavailable);

    runTask(AuthManager::initialize());
    AuthManager::setUserNo(4321);
    // Takes everything after the first plus sign; a version such as 1.4.0+120 would give 120.
    const QString build = QString::fromLatin1(DOD_PRODUCT_VERSION).section(QLatin1Char('+'), 1);
    // The parts are the device type 3, the build and the current member number.
    const QString expected = QStringLiteral("Rozizi/3/%1/4321").arg(build);
    EXPECT_EQ(AuthManager::userAgent(), expected);
    EXPECT_EQ(APIBase::defaultHttpHeader().at(1), std::make_pair(QStringLiteral("user-agent"), expected));

    // The device part alone is enough.
    AuthManager::resetForTesting();
    // The header was already built with 4321, so both classes are reset before it is asked for
    // again.
    APIBase::resetDefaultHttpHeaderForTesting();
    EXPECT_THROW(APIBase::defaultHttpHeader(), UserAgentUnavailable);
    // This alone makes the header available, without the full initialisation; the member number is
    // then 0.
    AuthManager::initializeDevice();
    EXPECT_EQ(APIBase::defaultHttpHeader().at(1).second, QStringLiteral("Rozizi/3/%1/0").arg(build));
}

TEST(SignedInUserTexts, NonIdentifyMasksAtMostFiveCharactersAndShowsAtLeastThree)
{
    // Up to three characters nothing is shown and the mask is always five stars, so it does not
    // give the length away. Beyond that, four characters show three and mask one, eight show three
    // and mask five, and nine show four. The Korean case shows that characters are counted, not
    // UTF-8 bytes.
    const std::pair<const char *, const char *> cases[] = {
        {"", "*****"},
        {"abc", "*****"},
        {"abcd", "abc*"},
        {"abcdefgh", "abc*****"},
        {"abcdefghi", "abcd*****"},
        {"abcdefghijkl", "abcdefg*****"},
        {"홍길동님", "홍길동*"},
    };
    for (const auto &[input, masked] : cases)
        EXPECT_EQ(AuthManager::nonIdentify(QString::fromUtf8(input)), QString::fromUtf8(masked)) << input;
}

TEST(SignedInUserTexts, RegionNamesFallBackToSeoul)
{
    // Codes 1 to 18 are the known regions; 0 and 19 lie just outside and get the name of code 1.
    const std::pair<int, const char *> cases[] = {{0, "서울"}, {1, "서울"}, {9, "경기"}, {17, "제주도"}, {18, "국외"}, {19, "서울"}};
    for (const auto &[code, name] : cases) {
        // Starts each code from a clean state, so a name cannot carry over from the previous one.
        AuthManager::resetForTesting();
        AuthManager::setRegiZone(code);
        EXPECT_EQ(AuthManager::regiName(), QString::fromUtf8(name)) << code;
    }
    AuthManager::resetForTesting();
}

} // namespace

namespace {

TEST_F(SignedInUserTest, TheScreensSignInServiceSignsInWithTheLoginPagesRecord)
{
    runTask(AuthManager::initialize());
    // The service takes the login page's result as a QVariant and passes the record on to
    // AuthManager.
    AuthSignInService service{personalData()};
    EXPECT_TRUE(service.isSignOut());
    EXPECT_EQ(service.resultOf(QVariant()), QString());
    // An empty variant is what a page closed without a login leaves, and it must pass without an
    // error or a change of state.
    runTask(service.signIn(QVariant())); // nothing to sign in with
    EXPECT_TRUE(service.isSignOut());

    const QVariant record = QVariant::fromValue(demoMember());
    EXPECT_EQ(service.resultOf(record), QStringLiteral("SUC"));
    runTask(service.signIn(record));
    EXPECT_TRUE(service.isSignin());
    EXPECT_EQ(AuthManager::userNo(), 10001);

    // Held in a unique_ptr so that the page is deleted when the test ends.
    std::unique_ptr<QWidget> page(service.loginPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QStringLiteral("LoginPage"));
}

} // namespace
