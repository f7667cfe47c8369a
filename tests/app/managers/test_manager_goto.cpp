/*
 * Covers GotoManager: parsing a goto link into a pending target, mapping a screen value to a
 * bottom tab, the stored guide flag, and the reference to the main controller. The pending target
 * stays in the manager until another link replaces it or clear() empties it. The guide flag lives
 * in the globally installed preferences, which the fixture backs with a temporary file.
 */
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_goto.h"
#include "platform/platform_services.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

class GotoManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::installPreferences(&prefs); }
    // Withdraws the global pointer while prefs still exists; the fixture's members are destroyed
    // after TearDown.
    void TearDown() override { platform::installPreferences(nullptr); }

    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    // Declared ahead of manager, which is constructed from it.
    AppSettingManager settings;
    GotoManager manager{settings};
};

// The target expected after a parse. Fields a row leaves out mean that the manager holds no value
// there, and parsed defaults to true, so rows spell it out just for failures.
struct Target
{
    QString screen;
    // Wider than category and prog: 99999999999 fits an id but is beyond the int limit of
    // 2147483647.
    std::optional<qint64> id = {};
    std::optional<int> category = {}, prog = {};
    bool parsed = true;
};

TEST_F(GotoManagerTest, ParseFillsThePendingTargetAndStopsAtAValueThatIsNoInteger)
{
    struct Case
    {
        const char *link;
        Target expected;
    };
    // A bad value ends the parse, and what was read before it stays. With id=7x&category=1 the
    // screen is kept but the valid category is never reached; with category=2&prog=1.5 the 2 is
    // kept. A number too large for its field counts as bad in the same way.
    const Case cases[] = {
        {"goto:?screen=faq", {"faq"}},
        {"goto:?screen=replay&category=1&prog=345", {"replay", {}, 1, 345}},
        {"goto:?screen=event&id=7", {"event", 7}},
        {"goto:?screen=faq&id=&category=", {"faq"}}, // empty values are not kept
        {"goto:?id=-3", {"", -3}},
        {"goto:?screen=%ED%8C%9D", {QStringLiteral("팝")}},
        {"goto:?screen=tips&id=7x&category=1", {"tips", {}, {}, {}, false}},
        {"goto:?screen=replay&category=2&prog=1.5", {"replay", {}, 2, {}, false}},
        // An entry's id as wide as the server's; a category or programme within an int.
        {"goto:?screen=event&id=99999999999", {"event", 99999999999}},
        {"goto:?screen=event&id=99999999999999999999", {"event", {}, {}, {}, false}},
        {"goto:?screen=replay&id=5&category=99999999999", {"replay", 5, {}, {}, false}},
    };
    // One manager goes through all rows, so they also prove that a new link clears the old target:
    // the row with an empty id follows one that set id 7 and must end without an id.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(manager.gotoParse(QString::fromUtf8(c.link)), c.expected.parsed);
        // The whole link is kept even when parsing stops at a bad value.
        EXPECT_EQ(manager.link(), QString::fromUtf8(c.link));
        EXPECT_EQ(manager.screen(), c.expected.screen);
        EXPECT_EQ(manager.id(), c.expected.id);
        EXPECT_EQ(manager.category(), c.expected.category);
        EXPECT_EQ(manager.prog(), c.expected.prog);
    }

    // A text that is no link leaves the pending target alone.
    ASSERT_TRUE(manager.gotoParse(QStringLiteral("goto:?screen=event&id=7")));
    // True means that no bad value was met, not that a target was set, so a caller cannot take it
    // as a sign that something is pending.
    EXPECT_TRUE(manager.gotoParse(QStringLiteral("https://example.com/?screen=faq")));
    EXPECT_EQ(manager.screen(), QStringLiteral("event"));
    EXPECT_EQ(manager.id(), 7);

    manager.clear();
    EXPECT_TRUE(manager.link().isEmpty());
    EXPECT_TRUE(manager.screen().isEmpty());
    EXPECT_FALSE(manager.id());
}

TEST_F(GotoManagerTest, BottomTabOfAScreenValue)
{
    // Tab 0 is a real answer. Callers must test whether the optional holds a value, not whether
    // the index is nonzero.
    EXPECT_EQ(GotoManager::getBottomTabIndex("event"), 0);
    EXPECT_EQ(GotoManager::getBottomTabIndex("replay"), 2);
    for (const char *screen : {"cstips", "faq", "settings"})
        EXPECT_EQ(GotoManager::getBottomTabIndex(screen), 4) << screen;
    // The match is exact: upper case and a trailing blank are not forgiven, and an unknown screen
    // yields no tab instead of a default one.
    for (const char *screen : {"", "home", "FAQ", "faq "})
        EXPECT_EQ(GotoManager::getBottomTabIndex(screen), std::nullopt) << screen;
}

TEST_F(GotoManagerTest, GuideFlagIsFalseUntilSet)
{
    EXPECT_FALSE(manager.isGuideShown());
    // The key exists but holds text, so it must read as not shown, although the text says true.
    prefs.setString(QStringLiteral("guide_shown"), QStringLiteral("true")); // not a boolean
    EXPECT_FALSE(manager.isGuideShown());
    manager.setGuideShown();
    EXPECT_TRUE(manager.isGuideShown());
    // Setting the flag replaces the text with a real boolean under the same key.
    EXPECT_EQ(prefs.getBool(QStringLiteral("guide_shown")), true);
}

TEST_F(GotoManagerTest, AControllerThatIsGoneIsForgotten)
{
    // Being a QObject lets the manager notice the deletion; an interface pointer alone would give
    // no sign of it.
    class MainController : public QObject, public IRouteMainController
    {
    public:
        int selectedPage() const override { return 2; }
        void switchRoute(QWidget *, int) override {}
    };
    // On the heap, so that it can be destroyed while the manager lives on.
    auto *controller = new MainController;
    manager.setRouteMainController(controller);
    EXPECT_EQ(manager.routeMainController(), controller);
    delete controller; // the main screen went without handing over a new one
    EXPECT_EQ(manager.routeMainController(), nullptr);
}

} // namespace
