// What the preferences store has to tell, end to end. A preferences folder that cannot be
// written: the application starts, the first write (the volume, at every start) fails during
// the start-up, and the listener reads the notice on the main page until closing it. A
// preferences file cut short: the application keeps what it can read of it, and the listener
// reads once what it could not keep, and not again at the next start. A setting of the wrong
// kind: the listener reads its name once.
#include "app/main/main_widget.h"
#include "tests/app/main/driven_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class PreferencesNoticeEndToEnd : public apprun::DrivenAppTest
{
protected:
    void prepareHome() override
    {
        // A file where the data folder belongs: nothing can be written under it, whoever runs
        // the test.
        const QString share = QDir(run.home()).filePath(QStringLiteral(".local/share"));
        ASSERT_TRUE(QDir().mkpath(share));
        QFile blocker(QDir(share).filePath(QStringLiteral("VAV dod")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
};

TEST_F(PreferencesNoticeEndToEnd, AnUnwritableFolderIsToldOnTheMainPageUntilClosed)
{
    const QString notice = QStringLiteral("visible ") + MainWidget::kSettingsNotKeptMessage;
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMain")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(notice) == QLatin1String("yes"); }, kTimeoutMs));
    // Still there a while later, once the splash and all that lay over it have gone.
    testing_support::waitUntil([] { return false; }, 3000);
    EXPECT_EQ(ask(notice), QStringLiteral("yes"));
    EXPECT_EQ(ask(QStringLiteral("count ") + MainWidget::kSettingsNotKeptMessage), QStringLiteral("1"));

    ASSERT_TRUE(click(QStringLiteral("dialogButton")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(notice) == QLatin1String("no"); }, kTimeoutMs));
    EXPECT_TRUE(run.app.isRunning());
}

class DamagedPreferencesEndToEnd : public apprun::DrivenAppTest
{
protected:
    QString preferencesPath() const { return QDir(run.home()).filePath(QStringLiteral(".local/share/VAV dod/preferences.json")); }

    void prepareHome() override
    {
        // Another program's layout, on one line, cut short: what comes first (the opacity, the
        // guide) reads whole; the sign-in, cut, and what sorts after it are lost.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(preferencesPath()).absolutePath()));
        QFile file(preferencesPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"VolumeForDesktop":0.4,"WindowOpacity":0.9,"guide_shown":true,"signOut":fal)");
    }
};

TEST_F(DamagedPreferencesEndToEnd, WhatCouldNotBeKeptIsToldOnceOnTheMainPageAndNotAgain)
{
    const QString message = MainWidget::kSignInAndSettingsNotRecoveredMessage;
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMain")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible ") + message) == QLatin1String("yes"); }, kTimeoutMs));
    testing_support::waitUntil([] { return false; }, 3000);
    EXPECT_EQ(ask(QStringLiteral("count ") + message), QStringLiteral("1"));
    ASSERT_TRUE(click(QStringLiteral("dialogButton")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible ") + message) == QLatin1String("no"); }, kTimeoutMs));

    // What was kept stands in a file that reads whole; the broken one lies beside it.
    QFile kept(preferencesPath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QJsonObject values = QJsonDocument::fromJson(kept.readAll()).object();
    kept.close();
    EXPECT_EQ(values.value(QStringLiteral("WindowOpacity")).toDouble(), 0.9);
    EXPECT_TRUE(values.value(QStringLiteral("guide_shown")).toBool());
    EXPECT_EQ(QDir(QFileInfo(preferencesPath()).absolutePath()).entryList({QStringLiteral("preferences.json.corrupt-*")}).size(), 1);

    // The listener quits through the window and starts the application again.
    ASSERT_TRUE(click(QStringLiteral("titleBarClose")));
    ASSERT_TRUE(click(QStringLiteral("dialogFirstButton")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !run.app.isRunning(); }, kTimeoutMs));
    startDrivenApp();
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMain")));
    testing_support::waitUntil([] { return false; }, 3000);
    EXPECT_EQ(ask(QStringLiteral("count ") + message), QStringLiteral("0"));
    EXPECT_EQ(ask(QStringLiteral("count ") + MainWidget::kSettingsNotRecoveredMessage), QStringLiteral("0"));
}

class WrongKindPreferencesEndToEnd : public apprun::DrivenAppTest
{
protected:
    void prepareHome() override
    {
        const QString data = QDir(run.home()).filePath(QStringLiteral(".local/share/VAV dod"));
        ASSERT_TRUE(QDir().mkpath(data));
        QFile file(QDir(data).filePath(QStringLiteral("preferences.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"VolumeForDesktop": "loud", "WindowOpacity": 0.9, "guide_shown": true})");
    }
};

// A file that reads whole, but with a text where the volume's number belongs: the volume goes
// back to its default, and the listener reads once which setting that was.
TEST_F(WrongKindPreferencesEndToEnd, ASettingOfTheWrongKindIsNamedOnceOnTheMainPage)
{
    const QString message = MainWidget::unreadableSettingsMessage({QStringLiteral("VolumeForDesktop")});
    ASSERT_TRUE(message.contains(QStringLiteral("음량")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteMain")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible ") + message) == QLatin1String("yes"); }, kTimeoutMs));
    EXPECT_EQ(ask(QStringLiteral("count ") + message), QStringLiteral("1"));
    EXPECT_EQ(ask(QStringLiteral("count ") + MainWidget::kSettingsNotRecoveredMessage), QStringLiteral("0"));
    ASSERT_TRUE(click(QStringLiteral("dialogButton")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible ") + message) == QLatin1String("no"); }, kTimeoutMs));
    EXPECT_TRUE(appLogs(QStringLiteral("preference \"VolumeForDesktop\" holds a text, not a number")));
    EXPECT_TRUE(run.app.isRunning());
}

} // namespace
