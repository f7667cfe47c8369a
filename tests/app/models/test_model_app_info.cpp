/*
 * Checks that two server records, the app settings and the update version, keep the values they
 * are sent and fall back to fixed defaults. Each is read from JSON, compared field by field and
 * written back, so a key misspelled on one side shows up as a difference. Absent or null keys give
 * the default, while a value of another type throws JsonTypeError.
 */
#include "app/models/model_app_info.h"
#include "app/models/model_exe_update_info.h"
#include "app/models/model_json.h"
#include "tests/support/test_helpers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using testing_support::jsonObject;

TEST(ModelAppInfo, KeepsWhatTheServerSent)
{
    const QJsonObject full = jsonObject(R"({"NoAD":1,"SeverCheck":1,"SeverState":2,"HBPeriod":120,"HBStartSec":30,"SeverVer":5,)"
                                        R"("WebOnly_Chat":1,"WebOnly_ProgNow":0,"WebOnly_OnAirSong":1,"WebOnly_VisibleRadio":2,)"
                                        R"("WebOnly_Poll":1,"WebOnly_New":0,"SocketIP":"10.0.0.7","Extra":"ignored"})");
    const ModelAppInfo info = ModelAppInfo::fromJson(full);
    EXPECT_EQ(info.noAD, 1);
    EXPECT_EQ(info.severState, 2);
    EXPECT_EQ(info.hBPeriod, 120);
    EXPECT_EQ(info.hBStartSec, 30);
    EXPECT_EQ(info.severVer, 5);
    EXPECT_EQ(info.webOnlyVisibleRadio, 2);
    EXPECT_EQ(info.socketIP, QStringLiteral("10.0.0.7"));
    // A key the record does not know is ignored on reading and so is missing from what it writes;
    // the others must come back unchanged.
    QJsonObject expected = full;
    expected.remove(QStringLiteral("Extra"));
    EXPECT_EQ(info.toJson(), expected);
    EXPECT_EQ(ModelAppInfo::fromJson(info.toJson()), info);

    // An empty record is all zero, heartbeat included, and is written back so.
    const ModelAppInfo empty = ModelAppInfo::fromJson(jsonObject(R"({"HBPeriod":null})"));
    EXPECT_EQ(empty, ModelAppInfo{});
    // The 13 are the keys of the full record above without the unknown one. The fallbacks -1 and
    // "x" below would show if a key were missing or of another type, which a plain 0 or empty text
    // would hide.
    EXPECT_EQ(empty.toJson().size(), 13);
    EXPECT_EQ(empty.toJson().value(QStringLiteral("HBPeriod")).toInt(-1), 0);
    EXPECT_EQ(empty.toJson().value(QStringLiteral("SocketIP")).toString(QStringLiteral("x")), QString());

    for (const char *bad : {R"({"HBPeriod":"150"})", R"({"SocketIP":127})", R"({"NoAD":1.5})", R"({"SeverState":true})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ModelAppInfo::fromJson(jsonObject(bad)), JsonTypeError);
    }
}

TEST(ModelExeUpdateInfo, DefaultsToZeroVersion)
{
    // The default is a version text, not an empty one, and a null key gets it as well.
    EXPECT_EQ(ModelExeUpdateInfo::fromJson({}).serverVer, QStringLiteral("0.0.0"));
    EXPECT_EQ(ModelExeUpdateInfo::fromJson(jsonObject(R"({"ServerVer":null})")).serverVer, QStringLiteral("0.0.0"));
    const auto info = ModelExeUpdateInfo::fromJson(jsonObject(R"({"ServerVer":"1.2.4"})"));
    EXPECT_EQ(info.serverVer, QStringLiteral("1.2.4"));
    EXPECT_EQ(info.toJson(), jsonObject(R"({"ServerVer":"1.2.4"})"));
    EXPECT_THROW(ModelExeUpdateInfo::fromJson(jsonObject(R"({"ServerVer":124})")), JsonTypeError);
}

} // namespace
