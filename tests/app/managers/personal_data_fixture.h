#pragma once

#include "account/src/data/model/model_user_response.h"
#include "account/src/domain/entity/vav_user_data.h"
#include "account/src/domain/usecase/usecase.h"
#include "app/apis/api_base.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "platform/platform_services.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_time.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/method_channel/host_messenger.h"
#include "toolkit/method_channel/method_channel.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace personal_data_testing {

inline QString standinData(const QString &relative)
{
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data/") + relative;
}

inline QJsonObject standinMemberSettings()
{
    QFile file(standinData(QStringLiteral("settings/memberService.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A member record of the stand-in's settings, read as the member service's replies are.
inline vav_auth::VAVUserData standinRecord(const QString &key)
{
    return vav_auth::ModelUserResponse::fromJson(standinMemberSettings().value(key).toObject()).translate();
}

// The stand-in's demo member (ID "demo", userNo 10001), as a login returns it.
inline vav_auth::VAVUserData demoMember()
{
    return standinRecord(QStringLiteral("demoMember"));
}

// The stand-in's record of a device without a logged-in member.
inline vav_auth::VAVUserData deviceRecord()
{
    return standinRecord(QStringLiteral("deviceRecord"));
}

inline QString formValue(const fakes::RecordedRequest &request, const QString &name)
{
    for (const auto &[key, value] : fakes::parseQuery(request.body, true)) {
        if (key == name)
            return value;
    }
    return {};
}

// Paths of the app-data server that several managers call.
inline const QString kHide = QStringLiteral("/50/08/SetInfo_HideUser.asp");
inline const QString kUnhide = QStringLiteral("/50/08/DelInfo_HideUser.asp");
inline const QString kLikedPodcasts = QStringLiteral("/50/03/GetInfo_Podcast_LikeList.asp");
inline const QString kEpisodeFeel = QStringLiteral("/50/03/SetInfo_Podcast_Item_Feel.asp");
inline const QString kEpisodeLike = QStringLiteral("/50/03/ModifyInfo_Podcast_Item_Like.asp");

// Every server of the configuration on one fake server that answers from the stand-in's
// demo data: a path is the file "<server>/<path>.json" of the app-data or statistics
// server, and the member service's user check knows the demo member by its stored number,
// as the stand-in does. The preferences live in a temporary file, the device has no
// network adapter, and time is virtual.
class PersonalDataTest : public ::testing::Test
{
protected:
    static inline const QString kUserCheck = QStringLiteral("/UserInfo_01_Check2.asp");

    void SetUp() override
    {
        resetProcessState();
        platform::installPreferences(&*prefs);
        ASSERT_TRUE(server.listen());
        config.emplace(testing_support::ScopedConfig::allAt(server.origin()));
        server.setFallback([](const fakes::RecordedRequest &request) {
            for (const char *folder : {"appData", "statistics"}) {
                QFile file(standinData(QLatin1String(folder) + request.path + QStringLiteral(".json")));
                if (file.open(QIODevice::ReadOnly))
                    return fakes::FakeReply::json(file.readAll());
            }
            return fakes::FakeReply::text("not found", 404);
        });
        server.route(kUserCheck, [demo = demoMember(), device = deviceRecord()](const fakes::RecordedRequest &request) {
            const bool known = formValue(request, QStringLiteral("userNo_PC")) == QString::number(demo.userNo);
            return checkReply(known ? demo : device);
        });
        toolkit::MethodChannel(&toolkit::HostMessenger::processWide(), "nicprobe")
            .setMethodCallHandler([](const toolkit::MethodCall &, std::unique_ptr<toolkit::MethodResult> result) {
                result->success(toolkit::ChannelList{});
            });
    }
    void TearDown() override
    {
        toolkit::HostMessenger::processWide().setMessageHandler("nicprobe", {});
        m_myData.reset();
        resetProcessState();
        platform::installPreferences(nullptr);
        config.reset();
    }

    static void resetProcessState() { testing_support::FreshProcessState::reset(); }

    static fakes::FakeReply checkReply(const vav_auth::VAVUserData &record)
    {
        return fakes::FakeReply::json("{\"UserInfo_Check\":" + record.toJsonText() + "}");
    }

    // The application starts again on the same preferences file: the process-wide state is
    // fresh and the signed-in user is restored.
    void restart()
    {
        m_myData.reset();
        resetProcessState();
        prefs.emplace(dir.filePath(QStringLiteral("preferences.json")));
        platform::installPreferences(&*prefs);
        testing_support::runTask(AuthManager::initialize());
    }

    std::optional<vav_auth::VAVUserData> storedUser() const
    {
        const std::optional<QString> text = prefs->getString(QStringLiteral("user"));
        if (!text)
            return std::nullopt;
        return vav_auth::VAVUserData::fromJson(QJsonDocument::fromJson(text->toUtf8()).object());
    }

    // The listener's data of this run, made when first used (it reads the poll answers then)
    // and made again after a restart.
    MyDataManager &personalData()
    {
        if (!m_myData)
            m_myData = std::make_unique<MyDataManager>();
        return *m_myData;
    }

    QTemporaryDir dir;
    std::optional<platform::Preferences> prefs{std::in_place, dir.filePath(QStringLiteral("preferences.json"))};
    fakes::VirtualTime time;
    fakes::FakeHttpServer server;
    std::optional<testing_support::ScopedConfig> config;
    testing_support::LogCapture log;
    std::unique_ptr<MyDataManager> m_myData;
};

} // namespace personal_data_testing
