/*
 * Exercises IsolateManager, which listens on a named port and turns messages into channel changes
 * on the StationManager and into calls of the Actions it was given. The test's actions append to
 * one events list, so both the calls and their order can be compared. Messages are sent by looking
 * up the port's name, which needs a living manager, and are handled later in the event loop, hence
 * the waits. The alarm action can be held open to check that messages do not block one another.
 */
#include "app/managers/manager_isolate.h"
#include "app/managers/manager_station.h"
#include "platform/platform_services.h"
#include "tests/support/test_helpers.h"
#include "toolkit/completer.h"
#include "toolkit/port_name_server.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::LogCapture;
using testing_support::waitUntil;

namespace {

class IsolateTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::installPreferences(&prefs); }
    void TearDown() override { platform::installPreferences(nullptr); }

    IsolateManager::Actions actions()
    {
        IsolateManager::Actions a;
        a.updateLiveData = [this](int ch, int region) { events.append(QStringLiteral("update %1/%2").arg(ch).arg(region)); };
        // Records the call before it waits, so a test can see that the alarm is pending. The
        // captures live in the lambda object and not in the coroutine, so the manager holding the
        // actions must outlive a waiting alarm. The 2 returned becomes the selected channel.
        a.alarmCallback = [this](int id) -> QCoro::Task<std::optional<int>> {
            events.append(QStringLiteral("alarm %1").arg(id));
            co_await alarmAnswer;
            co_return 2;
        };
        a.stop = [this]() -> QCoro::Task<void> {
            events.append(QStringLiteral("stop"));
            co_return;
        };
        // The result tells the manager whether a dialog was shown. True ends the message; false
        // lets its remaining entries run.
        a.showStopDialog = [this](QString message) -> QCoro::Task<bool> {
            events.append(QStringLiteral("dialog"));
            dialogText = message;
            co_return mounted;
        };
        a.destroy = [this]() -> QCoro::Task<void> {
            events.append(QStringLiteral("destroy"));
            co_return;
        };
        return a;
    }

    // Sends to the port by its name, as a callback outside the application would.
    static void send(const QVariant &message)
    {
        // The name resolves while a manager exists. A failed assertion here leaves just this
        // helper, and the test itself goes on.
        const auto port = toolkit::PortNameServer::lookupPortByName(IsolateManager::kMainPortName);
        ASSERT_TRUE(port.has_value());
        ASSERT_TRUE(port->send(message));
    }

    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    // The manager works on this object and not on one of its own, so the tests read the channel
    // from here.
    StationManager station;
    QStringList events;
    QString dialogText;
    bool mounted = true;
    toolkit::Completer<void> alarmAnswer;
    LogCapture log;
};

TEST_F(IsolateTest, TextAndMapMessagesHaveTheSameEffect)
{
    IsolateManager manager(station, actions());
    // Becomes the second number of the update event, as in update 2/4.
    station.setCurrentStationIndex(4);
    for (const QVariant &message : {QVariant(QStringLiteral(R"({"selectChannel": 2, "updateLiveData": true})")),
                                    QVariant(QVariantMap{{QStringLiteral("selectChannel"), 1}, {QStringLiteral("updateLiveData"), true}})}) {
        events.clear();
        send(message);
        ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
        // The channel in the event equals the one now selected, so the selection must come before
        // the update. In the other order the event would carry the old channel.
        EXPECT_EQ(events, QStringList{QStringLiteral("update %1/4").arg(station.currentChannelIndex())});
    }
    EXPECT_EQ(station.currentChannelIndex(), 1);
    // A map is logged as compact JSON, in the same form as a text message.
    EXPECT_TRUE(log.contains(QStringLiteral("Received message : {\"selectChannel\":1,\"updateLiveData\":true}")));

    // null selects nothing; a text that is no map, or a value of the wrong type, ends only
    // that message.
    send(QStringLiteral(R"({"selectChannel": null})"));
    send(QStringLiteral("[1, 2]"));
    // The wrong type in selectChannel also keeps updateLiveData from running, which the unchanged
    // event count below confirms.
    send(QStringLiteral(R"({"selectChannel": "two", "updateLiveData": true})"));
    send(42);
    // Serves as an end mark: once channel 0 is selected, the messages sent before it have been
    // taken up too.
    send(QStringLiteral(R"({"selectChannel": 0})"));
    ASSERT_TRUE(waitUntil([&] { return station.currentChannelIndex() == 0; }));
    // The one event left is from the second pass of the loop above.
    EXPECT_EQ(events.size(), 1);
    // Four messages without effect gave two errors, so a message that does nothing is not by
    // itself an error.
    EXPECT_EQ(log.count(QStringLiteral("unhandled error in background work")), 2);
}

TEST_F(IsolateTest, TheStopperShowsItsDialogAndEndsTheMessage)
{
    IsolateManager manager(station, actions());
    send(QVariantMap{{QStringLiteral("stopper"), QVariantMap{{QStringLiteral("min"), 30}}}, {QStringLiteral("notiDestroy"), true}});
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 2; }));
    // The condition is never met, so this simply runs the event loop for 30 ms, giving a wrongly
    // continued message time to add its destroy event.
    waitUntil([] { return false; }, 30);
    EXPECT_EQ(events, (QStringList{QStringLiteral("stop"), QStringLiteral("dialog")}));
    EXPECT_EQ(dialogText, IsolateManager::kStopperMessage);

    // Without a mounted navigator there is no dialog, and the message goes on.
    mounted = false;
    events.clear();
    // The same pair of keys as before; just the dialog's answer differs, and now destroy follows
    // as the third event.
    send(QStringLiteral(R"({"stopper": {}, "notiDestroy": true})"));
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 3; }));
    EXPECT_EQ(events, (QStringList{QStringLiteral("stop"), QStringLiteral("dialog"), QStringLiteral("destroy")}));
}

TEST_F(IsolateTest, AWaitingAlarmDoesNotHoldBackTheNextMessage)
{
    // Stored beforehand so that its removal by the alarmChannel message can be observed.
    prefs.setInt(QStringLiteral("alarmChannel"), 1);
    IsolateManager manager(station, actions());
    send(QStringLiteral(R"({"alarmID": 7})"));
    send(QStringLiteral(R"({"alarmChannel": 1})"));
    // Channel 1 is reached while the alarm still waits on alarmAnswer, so the second message did
    // not queue behind the first.
    ASSERT_TRUE(waitUntil([&] { return station.currentChannelIndex() == 1; }));
    EXPECT_FALSE(prefs.containsKey(QStringLiteral("alarmChannel")));
    EXPECT_EQ(events, QStringList{QStringLiteral("alarm 7")});

    // Completing resumes the waiting alarm within this call, so the channel is checked without
    // another wait. The alarm's answer of 2 then replaces the 1 chosen meanwhile.
    alarmAnswer.complete();
    EXPECT_EQ(station.currentChannelIndex(), 2);
}

TEST_F(IsolateTest, MessagesToTheAudioServiceGoNowhereHere)
{
    QVariantMap message{{QStringLiteral("PID"), 1008}};
    // Takes the map by reference and adds programNowData to it, so the caller's own map is
    // changed.
    IsolateManager::sendMessage(message);
    EXPECT_EQ(message.value(QStringLiteral("programNowData")), QVariant(true));
    EXPECT_TRUE(log.contains(QStringLiteral("Sending message TO AUDIO_SERVICE ..")));
    EXPECT_FALSE(log.contains(QStringLiteral("sending err")));
}

TEST_F(IsolateTest, ThePortNameFollowsTheManager)
{
    {
        // The inner scope ends the manager's life before the second lookup. Its name has to go
        // with it, or a later sender would find a port that nobody serves.
        IsolateManager manager(station, actions());
        EXPECT_TRUE(toolkit::PortNameServer::lookupPortByName(IsolateManager::kMainPortName) == manager.sendPort());
    }
    EXPECT_FALSE(toolkit::PortNameServer::lookupPortByName(IsolateManager::kMainPortName).has_value());
}

} // namespace
