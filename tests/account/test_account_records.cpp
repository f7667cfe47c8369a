/*
 * Checks how member records, server replies and queries are converted between JSON, C++ values and
 * form parameters, calling the conversions directly without a server. Most record tests start from
 * a complete record, change or remove one key and then parse it, so a failure points to that key.
 * Stored records and reply records follow different rules for fallback keys and for what may be
 * absent, and each kind has its own tests. A record that breaks its rules throws RecordReadError,
 * whereas an unusable Result in an identity reply is logged and replaced by a default. The query
 * tests compare parameter names in order, because that is the order in which the form is written.
 */
#include "account/src/core/json_read.h"
#include "account/src/data/model/model.h"
#include "account/src/domain/entity/entity.h"
#include "tests/account/account_test_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <limits>
#include <optional>

using namespace account_testing;
using namespace vav_auth;

namespace {

// The smallest stored member record that reads.
QJsonObject storedRecord()
{
    // clang-format off
    return QJsonObject{{"userNo", 10001},     {"userName", "홍길동"}, {"dispName", "길동"}, {"userGrade", 2},
                       {"permitStatus", 1},   {"userID", "demo"},     {"userDeviceID", 5001}, {"devChange", 0}};
    // clang-format on
}

// Keeps the name of each entry in order, including entries that hold no value. The result
// therefore shows what the model lists, which can be more than what is finally sent.
QStringList paramKeys(const Params &params)
{
    QStringList out;
    for (const auto &[name, value] : params)
        out.append(name);
    return out;
}

TEST(AccountMemberRecord, StoredRecordsReadWithDefaultsAndFallbackKeys)
{
    // One row of the table: change edits a fresh stored record, field picks one member of the
    // parsed result, and expected is compared with it.
    struct Case
    {
        const char *name;
        std::function<void(QJsonObject &)> change;
        std::function<int(const VAVUserData &)> field;
        int expected;
    };
    // The first key wins over its fallback, so birthMonth 3 beside birth_month 9 reads as 3.
    // devChange may be a number or numeric text, and other text counts as 0 instead of failing.
    // regiZone is a fallback for reply records only, so here resiZone stays 0.
    const Case cases[] = {
        {"birth_year fallback", [](QJsonObject &o) { o["birth_year"] = 1990; }, [](auto &u) { return u.birthYear; }, 1990},
        {"no birth year", [](QJsonObject &) {}, [](auto &u) { return u.birthYear; }, 0},
        {"birthMonth wins over birth_month", [](QJsonObject &o) { o["birthMonth"] = 3; o["birth_month"] = 9; }, [](auto &u) { return u.birthMonth; }, 3},
        {"devChange number", [](QJsonObject &o) { o["devChange"] = 3; }, [](auto &u) { return u.devChange; }, 3},
        {"devChange text", [](QJsonObject &o) { o["devChange"] = "3"; }, [](auto &u) { return u.devChange; }, 3},
        {"devChange other text", [](QJsonObject &o) { o["devChange"] = "x"; }, [](auto &u) { return u.devChange; }, 0},
        {"devID fallback", [](QJsonObject &o) { o.remove("userDeviceID"); o["devID"] = 77; }, [](auto &u) { return u.userDeviceID; }, 77},
        {"regiZone is not read here", [](QJsonObject &o) { o["regiZone"] = 9; }, [](auto &u) { return u.resiZone; }, 0},
        {"null gender", [](QJsonObject &o) { o["gender"] = QJsonValue::Null; }, [](auto &u) { return u.gender; }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own copy, otherwise a key removed or changed by one row would still
        // affect the rows after it.
        QJsonObject json = storedRecord();
        c.change(json);
        EXPECT_EQ(c.field(VAVUserData::fromJson(json)), c.expected);
    }
}

TEST(AccountMemberRecord, StoredRecordsWithMissingOrMistypedValuesDoNotRead)
{
    // These rows mark where leniency ends. devChange takes text but must be present and may be
    // neither null nor a flag. gender may be null, yet the text "1" is refused, and userNo 1.5 is
    // an error and is not cut to 1.
    const std::pair<const char *, std::function<void(QJsonObject &)>> cases[] = {
        {"no devChange", [](QJsonObject &o) { o.remove("devChange"); }},
        {"null devChange", [](QJsonObject &o) { o["devChange"] = QJsonValue::Null; }},
        {"devChange flag", [](QJsonObject &o) { o["devChange"] = true; }},
        {"no device number", [](QJsonObject &o) { o.remove("userDeviceID"); }},
        {"no userName", [](QJsonObject &o) { o.remove("userName"); }},
        {"gender as text", [](QJsonObject &o) { o["gender"] = "1"; }},
        {"userNo with a fraction", [](QJsonObject &o) { o["userNo"] = 1.5; }},
        {"phoneNo as number", [](QJsonObject &o) { o["phoneNo"] = 10; }},
    };
    for (const auto &[name, change] : cases) {
        SCOPED_TRACE(name);
        QJsonObject json = storedRecord();
        change(json);
        EXPECT_THROW(VAVUserData::fromJson(json), RecordReadError);
    }
}

TEST(AccountJson, NumbersOrNumericTextsOutsideTheRangeOfIntAreNoNumber)
{
    // Both ends of the int range are accepted and anything beyond gives no value, whether it
    // arrives as a number or as text. Converting a double outside the range to int is undefined in
    // C++, so the range has to be checked before the conversion. Spaces around a numeric text are
    // ignored, so " 42 " gives 42, while a fraction or a flag is no number.
    const std::pair<QJsonValue, std::optional<int>> cases[] = {
        {QJsonValue(10001), 10001},
        {QJsonValue(QStringLiteral(" 42 ")), 42},
        {QJsonValue(2147483647.0), 2147483647},
        {QJsonValue(-2147483648.0), std::numeric_limits<int>::min()},
        {QJsonValue(3e9), std::nullopt},
        {QJsonValue(-3e9), std::nullopt},
        {QJsonValue(1e20), std::nullopt},
        {QJsonValue(QStringLiteral("3000000000")), std::nullopt},
        {QJsonValue(1.5), std::nullopt},
        {QJsonValue(true), std::nullopt},
    };
    for (const auto &[value, expected] : cases) {
        // A QJsonDocument holds an array or an object, so the single value is wrapped in an array
        // to get a printable form for the trace.
        SCOPED_TRACE(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(json::intOrNumericText(value), expected);
    }
}

TEST(AccountMemberRecord, WritesAllNineteenKeysInOrderAndReadsBackUnchanged)
{
    // Starting from the smallest record leaves the optional values unset, so the expected text
    // shows how they are written: absent numbers as 0, absent phoneNo and church as null.
    VAVUserData user = VAVUserData::fromJson(storedRecord());
    user.Result = QStringLiteral("SUC");
    user.eMail = QStringLiteral("a@b.kr");
    // The order is checked on the text, because a QJsonObject sorts its keys and cannot carry it.
    // Adding or moving a field in the record changes this text and the count of 19 below.
    EXPECT_EQ(user.toJsonText(),
              QByteArray(R"({"Result":"SUC","userNo":10001,"birthYear":0,"birthMonth":0,"birthDay":0,"gender":0,)"
                         R"("userName":"홍길동","dispName":"길동","certType":0,"phoneNo":null,"eMail":"a@b.kr","church":null,)"
                         R"("userGrade":2,"permitStatus":1,"userID":"demo","resiZone":0,"userDeviceID":5001,"devChange":0,"favorite":0})"));
    EXPECT_EQ(user.toJson().size(), 19);
    // Reading back is tried both from the object and from the written text, since the two are
    // produced in different forms and both must give an equal record.
    EXPECT_EQ(VAVUserData::fromJson(user.toJson()), user);
    EXPECT_EQ(VAVUserData::fromJson(QJsonDocument::fromJson(user.toJsonText()).object()), user);

    // The round trips above had no phone number and no church. Here both are set, so the written
    // values are covered as well as the nulls.
    user.phoneNo = QStringLiteral("01012345678");
    user.church = QStringLiteral("");
    EXPECT_EQ(VAVUserData::fromJson(user.toJson()), user);
}

TEST(AccountMemberRecord, ReplyRecordsAreReadStrictly)
{
    // The first argument of memberRecord() sets or replaces keys and the second, used below,
    // removes them.
    const ModelUserResponse full = ModelUserResponse::fromJson(memberRecord({{"devChange", 5}}));
    EXPECT_EQ(full.userNo, 10001);
    EXPECT_EQ(full.userName, QStringLiteral("홍길동"));
    EXPECT_EQ(full.phoneNo, QStringLiteral("01012345678"));
    EXPECT_EQ(full.devChange, 0); // never read from a reply
    EXPECT_EQ(full.translate().userDeviceID, 5001);

    // The main keys are removed so that the fallbacks are really used: regiZone 9 becomes resiZone
    // and birth_year 1980 becomes birthYear. phoneNo and church may be missing from a reply and
    // then stay without a value.
    const ModelUserResponse fallbacks = ModelUserResponse::fromJson(
        memberRecord({{"regiZone", 9}, {"birth_year", 1980}}, {"resiZone", "birthYear", "phoneNo", "church"}));
    EXPECT_EQ(fallbacks.resiZone, 9);
    EXPECT_EQ(fallbacks.birthYear, 1980);
    EXPECT_FALSE(fallbacks.phoneNo);
    EXPECT_FALSE(fallbacks.church);

    // Replies are stricter than stored records. devID does not stand in for userDeviceID here, and
    // favorite, eMail and Result must be present although the stored record reads without them.
    const std::pair<const char *, QJsonObject> unreadable[] = {
        {"only devID", memberRecord({{"devID", 77}}, {"userDeviceID"})},
        {"no favorite", memberRecord({}, {"favorite"})},
        {"no eMail", memberRecord({}, {"eMail"})},
        {"no Result", memberRecord({}, {"Result"})},
        {"no region", memberRecord({}, {"resiZone"})},
    };
    for (const auto &[name, json] : unreadable) {
        SCOPED_TRACE(name);
        EXPECT_THROW(ModelUserResponse::fromJson(json), RecordReadError);
    }
}

TEST(AccountEnumerations, ValuesAreFoundByTheirExactNameOnly)
{
    // The lookup is case-sensitive and tied to one enumeration: "suc" finds nothing, and ERR is no
    // name of DICheckResultEnum. toString() differs in that it puts the type name in front.
    EXPECT_EQ(enumByName<LoginResultEnum>(QStringLiteral("SUC")), LoginResultEnum::SUC);
    EXPECT_EQ(enumByName<LoginResultEnum>(QStringLiteral("suc")), std::nullopt);
    EXPECT_EQ(enumByName<LoginResultEnum>(QStringLiteral("NeedUserDeviceID2")), LoginResultEnum::NeedUserDeviceID2);
    EXPECT_EQ(enumByName<DupCheckResultEnum>(QStringLiteral("Exist")), DupCheckResultEnum::Exist);
    EXPECT_EQ(enumByName<DICheckResultEnum>(QStringLiteral("ERR")), std::nullopt);
    EXPECT_EQ(toString(LoginResultEnum::SUC), QStringLiteral("LoginResultEnum.SUC"));
    EXPECT_EQ(toString(EmailButtonState::certiSended), QStringLiteral("EmailButtonState.certiSended"));
    EXPECT_EQ(enumValues<FindResultEnum>(),
              (QList<FindResultEnum>{FindResultEnum::NeedParam, FindResultEnum::Mismatched, FindResultEnum::NoUserID,
                                     FindResultEnum::NoUser, FindResultEnum::SUC}));
    EXPECT_EQ(enumValues<FindMode>().size(), 4);
}

TEST(AccountRegions, TheTableListsEighteenRegionsInMenuOrder)
{
    // The size is asserted first because first() and last() must not be called on an empty list.
    ASSERT_EQ(regionMap().size(), 18);
    EXPECT_EQ(regionMap().first(), std::make_pair(QStringLiteral("서울"), 1));
    EXPECT_EQ(regionMap().last(), std::make_pair(QStringLiteral("국외"), 18));
    // A region's code is its position plus one, so index 0 has code 1 and index 17 has code 18.
    // Inserting a region in the middle would shift the codes of all regions after it.
    for (qsizetype i = 0; i < regionMap().size(); ++i)
        EXPECT_EQ(regionMap().at(i).second, i + 1);
    EXPECT_EQ(regionCode(QStringLiteral("제주도")), 17);
    // The full name is needed, as a shortened one gives no code.
    EXPECT_EQ(regionCode(QStringLiteral("제주")), std::nullopt);
}

TEST(AccountQueries, AChangeOfMemberDataSendsOnlyWhatChanges)
{
    // The three queries are built by copying, each from the one before, so all of them carry
    // resiZone 18. The two home variants also set certType to 1.
    EntityModifyQuery abroad = nicknameChange(QStringLiteral("새별명"));
    abroad.resiZone = 18;
    abroad.userName = QStringLiteral("홍길동"); // never sent abroad
    abroad.gender = 1;

    EntityModifyQuery homeWithout = abroad;
    homeWithout.certType = 1;
    homeWithout.userName.reset();
    homeWithout.gender.reset();

    EntityModifyQuery homeFull = homeWithout;
    homeFull.userPWD = QStringLiteral("pw");
    homeFull.church = QStringLiteral("교회");
    homeFull.eMail = QStringLiteral("a@b.kr");
    homeFull.userName = QStringLiteral("홍길동");
    homeFull.phoneNo = QStringLiteral("010");
    homeFull.birthYear = 1990;
    homeFull.birthMonth = 1;
    homeFull.birthDay = 2;
    homeFull.gender = 2;

    // userName and gender are set on this query, yet their keys are absent from the expected list,
    // so they are dropped during the conversion and not by the caller.
    EXPECT_EQ(paramKeys(ModelModifyQuery::fromEntity(abroad).toJson()),
              QStringList({"userNo", "userID", "dispName", "resiZone", "reqAppType"}));
    EXPECT_EQ(paramKeys(ModelModifyQuery::fromEntity(homeWithout).toJson()),
              QStringList({"userNo", "userID", "dispName", "resiZone", "reqAppType"}));
    // The order is fixed by the model and not by the order of assignment: eMail was set before
    // userName but comes after gender.
    EXPECT_EQ(paramKeys(ModelModifyQuery::fromEntity(homeFull).toJson()),
              QStringList({"userNo", "userID", "userPWD", "dispName", "church", "resiZone", "userName", "phoneNo", "birthYear",
                           "birthMonth", "birthDay", "gender", "eMail", "reqAppType"}));
}

TEST(AccountQueries, UserCheckAndLoginFormsAndTheCheckLogLine)
{
    // clang-format off
    EntityInfoCheckEssential essential{.reqAppType = 1, .appVer = 100, .FCMToken = QStringLiteral("tok"), .devID = 5,
                                       .isReview = true, .userNoPC = std::nullopt};
    // clang-format on
    const auto query = EntityInfoCheckQueryFull::fromEssential(essential, 1, QStringLiteral("10"), QStringLiteral("desktop-windows"), 3);
    // userNo_PC keeps its place at index 1 even without a value, and the empty variant there tells
    // the sender to leave it out. The names alone would not show this, so the value is checked as
    // well.
    const Params withoutPc = ModelInfoCheckQuery::fromEntity(query).toJson();
    EXPECT_EQ(paramKeys(withoutPc), QStringList({"regApp", "userNo_PC", "deviceType", "osVer", "appVer", "devID", "FCMToken",
                                                 "reqAppType", "deviceName"}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(withoutPc.at(1).second)); // no value: never sent
    // The log line leaves out a missing userNo_PC altogether, and it writes reqAppType as text
    // while the other numbers stay numbers. Its key order also differs from that of the form.
    EXPECT_EQ(query.toJson(),
              QByteArray(R"({"regApp":1,"deviceType":3,"osVer":"10","deviceName":"desktop-windows","appVer":100,"devID":5,"FCMToken":"tok","reqAppType":"1"})"));

    auto withPc = query;
    withPc.userNoPC = 4321;
    EXPECT_EQ(std::get<int>(ModelInfoCheckQuery::fromEntity(withPc).toJson().at(1).second), 4321);
    EXPECT_TRUE(withPc.toJson().startsWith(R"({"regApp":1,"userNo_PC":4321,"deviceType":3)"));

    EntityLoginQueryFull login;
    // Only reqAppType is set and it goes out under the name appType. The other nine names are
    // listed even though their fields still hold defaults.
    login.reqAppType = 1;
    const Params loginForm = ModelLoginQueryFull::fromEntity(login).toJson();
    EXPECT_EQ(paramKeys(loginForm), QStringList({"userNo", "userID", "userPWD", "devID", "FCMToken", "osVer", "appType", "appVer",
                                                 "deviceType", "deviceName"}));
}

TEST(AccountReplies, LookupIdentityAndVerificationReplies)
{
    const QJsonObject whois{{"query", "203.0.113.7"}, {"queryType", "IPv4"}, {"registry", "APNIC"}, {"countryCode", "KR"}};
    const ModelIPCheckResponse ip = ModelIPCheckResponse::fromJson(whois);
    EXPECT_EQ(ip.countryCode, QStringLiteral("KR"));
    EXPECT_EQ(ip.toString(),
              QStringLiteral("[EntityIPCheckResponse]\n  query : 203.0.113.7\n  queryType : IPv4\n  registry : APNIC\n  countryCode : KR"));
    // registry is required in a lookup reply, so a record without it is refused as a whole.
    QJsonObject noRegistry = whois;
    noRegistry.remove("registry");
    EXPECT_THROW(ModelIPCheckResponse::fromJson(noRegistry), RecordReadError);

    // The capture has to exist before the replies are parsed, as the count below relies on the
    // lines written in between.
    DevLogCapture log;
    const QJsonObject exist{{"Result", "Exist"}, {"userNo", 7}, {"userID", "demo"}};
    EXPECT_EQ(ModelExistDIResponse::fromJson(exist).result, DICheckResultEnum::Exist);
    // Undefined stands for a reply without the key, which is why it is only removed and not set
    // again. The other two rows are a name in the wrong case and a number. All three give
    // NeedParam and one log line each, hence the count of 3, to which the valid reply above adds
    // nothing.
    for (const QJsonValue &result : {QJsonValue(QJsonValue::Undefined), QJsonValue("exist"), QJsonValue(3)}) {
        QJsonObject reply = exist;
        reply.remove("Result");
        if (!result.isUndefined())
            reply["Result"] = result;
        EXPECT_EQ(ModelExistDIResponse::fromJson(reply).result, DICheckResultEnum::NeedParam);
    }
    EXPECT_EQ(log.count(QStringLiteral("ModelExistDIResponse: making instance RESULT parsing err : ")), 3);
    // The tolerance covers Result only: without userID the same reply cannot be read.
    EXPECT_THROW(ModelExistDIResponse::fromJson(QJsonObject{{"Result", "Exist"}, {"userNo", 7}}), RecordReadError);

    // clang-format off
    QJsonObject kmc{{"userNo", 7},   {"birthYear", 1990}, {"birthMonth", 1}, {"birthDay", 2},  {"gender", 1},
                    {"carrier", "SKT"}, {"userName", "홍길동"}, {"phoneNo", "010"}, {"userDI", "di"}, {"userCI", "ci"}};
    // clang-format on
    EXPECT_EQ(ModelKmcResult::fromJson(kmc).userDI, QStringLiteral("di"));
    // A number is not turned into text, so a carrier of 1 makes the whole result unreadable.
    kmc["carrier"] = 1;
    EXPECT_THROW(ModelKmcResult::fromJson(kmc), RecordReadError);
}

} // namespace
