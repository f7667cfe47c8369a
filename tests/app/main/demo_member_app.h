#pragma once

// The whole application driven end to end with the stand-in's demo member stored as signed
// in before it starts.
#include "platform/preferences.h"
#include "tests/app/main/driven_app.h"
#include "tests/app/managers/personal_data_fixture.h"

#include <QDir>
#include <QJsonDocument>

namespace apprun {

class DemoMemberAppTest : public DrivenAppTest
{
protected:
    DemoMemberAppTest()
    {
        const QString folder = QDir(run.home()).filePath(QStringLiteral(".local/share/VAV dod"));
        QDir().mkpath(folder);
        platform::Preferences prefs(QDir(folder).filePath(QStringLiteral("preferences.json")));
        const QJsonObject demo = personal_data_testing::demoMember().toJson();
        prefs.setString(QStringLiteral("user"), QString::fromUtf8(QJsonDocument(demo).toJson(QJsonDocument::Compact)));
        prefs.setBool(QStringLiteral("signOut"), false);
    }

    bool becomesHidden(const QString &name)
    {
        return testing_support::waitUntil([&] { return ask(QStringLiteral("visible ") + name) == QLatin1String("no"); }, kTimeoutMs);
    }
    // From the first run's guide to the programme home of the title on air on channel 1,
    // where every programme has a home.
    // The on-air screen on channel 1, its guide closed.
    void openChannelOne()
    {
        ASSERT_TRUE(becomesVisible(QStringLiteral("RouteOnair")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
        ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));
        ASSERT_TRUE(click(QStringLiteral("onairTab1")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("adverStrip")));
        // The pager has come to rest on channel 1 once its neighbours are hidden: while it
        // slides, channel 0's page and its title are still shown, and a widget found by name
        // may be theirs, half out of the window.
        ASSERT_TRUE(becomesHidden(QStringLiteral("onairChannelPage0")));
        ASSERT_TRUE(becomesHidden(QStringLiteral("onairChannelPage2")));
    }

    void openChannelOneHome()
    {
        ASSERT_NO_FATAL_FAILURE(openChannelOne());
        ASSERT_TRUE(click(QStringLiteral("onairChannelPage1")));
        ASSERT_TRUE(becomesVisible(QStringLiteral("programHomePage")));
    }
};

} // namespace apprun
