/*
 * Checks the shared building blocks for reading server answers, from single JSON fields up to
 * whole responses. The jsonread functions take one field and either return it, fall back or throw
 * JsonTypeError; records, the list and record builders and the apiforms functions are then tested
 * with the same split between absent and malformed data. ModelRoziziReturn serves as the sample
 * record for the builders and forms. Image path completion and the ordered JSON writer are tested
 * on their own.
 */
#include "app/apis/api_forms.h"
#include "app/models/model_json.h"
#include "app/models/model_rozizi_return.h"
#include "app/models/model_utils.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace {

using testing_support::jsonObject;

TEST(ModelRoziziReturn, ReadsTheFirstPresentResultKey)
{
    struct Case
    {
        const char *json;
        ModelRoziziReturn expected;
    };
    // The expected values are the result, the date and the pid. In the second row the null
    // "Result" counts as absent, so "result" is used; in the third "RetVal" wins over "retVal".
    const Case cases[] = {
        {R"({"Result":"SUC"})", {"SUC", "", 0}},
        {R"({"result":"ERR","Result":null})", {"ERR", "", 0}},
        {R"({"RetVal":"DUP","retVal":"X"})", {"DUP", "", 0}},
        {R"({"RetValue":"Blocked","fetchDate":"2026-12-14 10:00","pid":7})", {"Blocked", "2026-12-14 10:00", 7}},
        {R"({})", {}},
        {R"({"pid":null,"fetchDate":null})", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(ModelRoziziReturn::fromJson(jsonObject(c.json)), c.expected);
    }
    for (const char *bad : {R"({"Result":1})", R"({"pid":"7"})", R"({"pid":1.5})", R"({"fetchDate":[]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ModelRoziziReturn::fromJson(jsonObject(bad)), JsonTypeError);
    }

    const auto record = ModelRoziziReturn::fromJson(jsonObject(R"({"Result":"SUC","fetchDate":"2026-12-14","pid":7})"));
    const QJsonObject written = record.toJson();
    // QJsonObject returns its keys sorted, so this proves which keys are written, not the order
    // they were added in.
    EXPECT_EQ(written.keys(), (QStringList{"Result", "fetchDate", "pid"}));
    EXPECT_EQ(ModelRoziziReturn::fromJson(written), record);
}

TEST(ModelUtils, ListAndRecordBuilders)
{
    const auto read = [](const QJsonObject &o) { return ModelRoziziReturn::fromJson(o); };
    // An undefined, null or empty value gives an empty list, but a value that is present and not
    // an array is an error.
    EXPECT_TRUE(ModelUtils::modelListCreater(QJsonValue(QJsonValue::Undefined), read).isEmpty());
    EXPECT_TRUE(ModelUtils::modelListCreater(QJsonValue(QJsonValue::Null), read).isEmpty());
    EXPECT_TRUE(ModelUtils::modelListCreater(QJsonArray{}, read).isEmpty());
    const auto list = ModelUtils::modelListCreater(QJsonArray{jsonObject(R"({"Result":"A"})"), jsonObject(R"({"Result":"B"})")}, read);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].result, QStringLiteral("B"));
    // One element that is not an object fails the whole list; it is not skipped, which would hide
    // a lost entry.
    EXPECT_THROW(ModelUtils::modelListCreater(QJsonArray{jsonObject("{}"), 3}, read), JsonTypeError);
    EXPECT_THROW(ModelUtils::modelListCreater(QJsonValue(QStringLiteral("x")), read), JsonTypeError);
    EXPECT_EQ(ModelUtils::modelCreater(jsonObject(R"({"Result":"SUC"})"), read).result, QStringLiteral("SUC"));
    // A single record is stricter than a list: there is no empty record to fall back on, so an
    // undefined value throws.
    EXPECT_THROW(ModelUtils::modelCreater(QJsonValue(QJsonValue::Undefined), read), JsonTypeError);
    EXPECT_THROW(ModelUtils::modelCreater(QJsonArray{}, read), JsonTypeError);
}

TEST(ModelUtils, ImagePathsGetTheirFolderUnlessTheyBeginWithHttp)
{
    // The object needs a name to live until the end of the test; an unnamed one would be destroyed
    // at the end of this statement.
    testing_support::ScopedConfig config;
    struct Case
    {
        QString (*parser)(const QString &);
        const char *path;
        const char *expected;
    };
    // The check for "http" is case-sensitive, so the path in capitals gets the folder in front
    // like a file name. The two parts are joined as they are: a leading slash gives a double
    // slash, and an empty path gives the folder alone.
    const Case cases[] = {
        {&ModelUtils::roziziImageProgramUrlParser, "P1234.jpg", "http://appdata.test/upload/img_new/P1234.jpg"},
        {&ModelUtils::roziziImageProgramUrlParser, "https://cdn.test/a.png", "https://cdn.test/a.png"},
        {&ModelUtils::roziziImageProgramUrlParser, "http://cdn.test/a.png", "http://cdn.test/a.png"},
        {&ModelUtils::roziziImageProgramUrlParser, "HTTP://cdn.test/a.png", "http://appdata.test/upload/img_new/HTTP://cdn.test/a.png"},
        {&ModelUtils::roziziImageProgramUrlParser, "/x.jpg", "http://appdata.test/upload/img_new//x.jpg"},
        {&ModelUtils::roziziImageProgramUrlParser, "", "http://appdata.test/upload/img_new/"},
        {&ModelUtils::roziziImageEventUrlParser, "e.jpg", "http://appdata.test/upload/img_cs_event/e.jpg"},
        {&ModelUtils::roziziImagePhotoUrlParser, "p.jpg", "http://appdata.test/upload/img_photo/p.jpg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.parser(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected));
    }
}

TEST(JsonRead, AbsentOrNullGivesTheDefaultAndOtherTypesThrow)
{
    // Each key stands for one kind of value. A number counts as whole by its value and not by its
    // spelling, so 2.0 reads as 2 while 2.5 throws. The value of "big" is 2^32, which needs the
    // 64-bit reader.
    const QJsonObject o = jsonObject(R"({"i":3,"f":2.5,"s":"t","b":true,"n":null,"big":4294967296,"whole":2.0})");
    EXPECT_EQ(jsonread::integer(o, "i"), 3);
    EXPECT_EQ(jsonread::integer(o, "whole"), 2);
    EXPECT_EQ(jsonread::integer64(o, "big"), 4294967296LL);
    EXPECT_EQ(jsonread::integer(o, "missing", 5), 5);
    EXPECT_EQ(jsonread::integer(o, "n", 9), 9);
    EXPECT_EQ(jsonread::text(o, "n", QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_DOUBLE_EQ(jsonread::number(o, "f"), 2.5);
    EXPECT_TRUE(jsonread::boolean(o, "b"));
    EXPECT_FALSE(jsonread::optionalInteger(o, "n").has_value());
    EXPECT_THROW(jsonread::integer(o, "f"), JsonTypeError);
    EXPECT_THROW(jsonread::integer(o, "s"), JsonTypeError);
    EXPECT_THROW(jsonread::text(o, "i"), JsonTypeError);
    EXPECT_THROW(jsonread::boolean(o, "i"), JsonTypeError);
    EXPECT_THROW(jsonread::array(o, "s"), JsonTypeError);
    // The keys are tried in order and null is passed over like a missing key, so the third one
    // gives the 3.
    EXPECT_EQ(jsonread::integerOf(o, {"n", "missing", "i"}), 3);
}

// A whole number that does not fit the field is a type error, never cut or zeroed to fit.
TEST(JsonRead, IntegersOutsideTheFieldsRangeAreTypeErrors)
{
    struct Case
    {
        const char *number;
        std::optional<int> asInt; // nothing: a type error
        std::optional<qint64> as64;
    };
    constexpr qint64 kMax64 = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin64 = std::numeric_limits<qint64>::min();
    // The rows sit on both sides of each limit: 2147483647 fits an int and 2147483648 does not.
    // The largest 64-bit value has no exact double, since the nearest one is 2^63, so its row
    // holds only if the number is not passed through a double. One more is out of range for both
    // readers.
    const Case cases[] = {
        {"0", 0, 0},
        {"1e2", 100, 100},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", std::numeric_limits<int>::min(), -2147483648LL},
        {"2147483648", std::nullopt, 2147483648LL},
        {"-2147483649", std::nullopt, -2147483649LL},
        {"3000000000", std::nullopt, 3000000000LL},
        {"4294967297", std::nullopt, 4294967297LL},
        {"9223372036854775807", std::nullopt, kMax64},
        {"-9223372036854775808", std::nullopt, kMin64},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"1e20", std::nullopt, std::nullopt},
        {"-1e20", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        // The number is pasted in as text so that the JSON parser, not the C++ compiler, decides
        // how it is held. The joined string lives until the end of this statement, long enough for
        // the call.
        const QJsonObject o = jsonObject((std::string(R"({"pid":)") + c.number + "}").c_str());
        // Without a number under "pid" the readers would return their default and the rows would
        // test nothing. isDouble is true for whole numbers too.
        ASSERT_TRUE(o.value(QStringLiteral("pid")).isDouble());
        // The three int readers must agree on the range; a check made in only one of them would
        // let a cut value through the others.
        if (c.asInt) {
            EXPECT_EQ(jsonread::integer(o, "pid"), *c.asInt);
            EXPECT_EQ(jsonread::optionalInt(o, "pid"), c.asInt);
            EXPECT_EQ(jsonread::integerOf(o, {"missing", "pid"}), *c.asInt);
        } else {
            EXPECT_THROW(jsonread::integer(o, "pid"), JsonTypeError);
            EXPECT_THROW(jsonread::optionalInt(o, "pid"), JsonTypeError);
            EXPECT_THROW(jsonread::integerOf(o, {"missing", "pid"}), JsonTypeError);
        }
        if (c.as64) {
            EXPECT_EQ(jsonread::integer64(o, "pid"), *c.as64);
            EXPECT_EQ(jsonread::optionalInteger(o, "pid"), c.as64);
        } else {
            EXPECT_THROW(jsonread::integer64(o, "pid"), JsonTypeError);
            EXPECT_THROW(jsonread::optionalInteger(o, "pid"), JsonTypeError);
        }
    }
}

TEST(OrderedJsonWriter, KeepsTheOrderAndEscapesLikeJson)
{
    OrderedJsonWriter writer;
    // "z" is added before "a" because a sorted object would swap them. Quotes, line breaks and
    // backslashes are escaped, Korean text stays as UTF-8, and an empty QJsonValue is written as
    // null.
    writer.add(QStringLiteral("z"), 1).add(QStringLiteral("a"), QStringLiteral("그 \"말\"\n\\")).add(QStringLiteral("m"), QJsonValue());
    EXPECT_EQ(writer.toJson(), QByteArray("{\"z\":1,\"a\":\"그 \\\"말\\\"\\n\\\\\",\"m\":null}"));
    EXPECT_EQ(writer.toObject().value(QStringLiteral("a")).toString(), QStringLiteral("그 \"말\"\n\\"));
}

TEST(ApiForms, FailedCallsGiveTheirFormAndMissingKeysTheDefaults)
{
    // The required forms take an API object as their first argument; this one has just enough to
    // be constructed and sends nothing here.
    struct Probe final : API<>
    {
        Probe()
            : API(QStringLiteral("Probe"))
        {
        }
        QUrl baseUrl() const override { return {}; }
    } probe;
    const auto read = [](const QJsonObject &o) { return ModelRoziziReturn::fromJson(o); };
    // The three responses are a failed call, a successful call without the keys, and a successful
    // call with both. The forms differ mainly in how they treat the first two.
    const APIResponse<QJsonObject> failed{false, APIErrorType::timeout, std::nullopt};
    const APIResponse<QJsonObject> noKey{true, APIErrorType::none, QJsonObject{}};
    const APIResponse<QJsonObject> full{true, APIErrorType::none, jsonObject(R"({"L":[{"Result":"A"}],"R":{"Result":"SUC"}})")};

    EXPECT_TRUE(apiforms::listOrEmpty(failed, "L", read).isEmpty());
    EXPECT_TRUE(apiforms::listOrEmpty(noKey, "L", read).isEmpty());
    EXPECT_EQ(apiforms::listOrEmpty(full, "L", read).size(), 1);
    EXPECT_THROW(apiforms::listRequired(probe, failed, "L", read), APIRequestFailed);
    // Required refers to the call, not to the key: a successful answer without the key still gives
    // an empty list, and below an empty record.
    EXPECT_TRUE(apiforms::listRequired(probe, noKey, "L", read).isEmpty());

    EXPECT_THROW(apiforms::recordRequired(probe, failed, "R", read), APIRequestFailed);
    EXPECT_EQ(apiforms::recordRequired(probe, noKey, "R", read), ModelRoziziReturn{});
    EXPECT_EQ(apiforms::recordRequired(probe, full, "R", read).result, QStringLiteral("SUC"));
    EXPECT_FALSE(apiforms::recordOrNone(failed, "R", read).has_value());
    EXPECT_EQ(apiforms::recordOr(failed, nullptr, read, ModelRoziziReturn::fail()).result, QStringLiteral("FAIL"));
    EXPECT_EQ(apiforms::recordOrEmptyObject(failed, "R", read), ModelRoziziReturn{});
    // A successful call with an array where the record belongs throws even in the lenient form, so
    // a malformed answer is not taken for a missing record.
    const APIResponse<QJsonObject> wrong{true, APIErrorType::none, jsonObject(R"({"R":[1]})")};
    EXPECT_THROW(apiforms::recordOrNone(wrong, "R", read), JsonTypeError);
}

} // namespace
