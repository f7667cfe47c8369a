// The window on a 1920 x 1080 screen at the listener's scales and at a position kept off
// every screen: its title bar and bottom tabs lie inside the screen's usable area and take
// presses, through rozizi_app offscreen against the stand-in.
#include "tests/app/main/driven_app.h"

#include <QFile>
#include <QRect>

namespace {

struct WindowCase
{
    const char *name;
    const char *scale;
    QStringList arguments;
    QSize window;                      // the window's size, title bar included
    double screenRatio;                // the pixel ratio the application is drawn at
    const char *logged;                // the log's line of a scale fitted to the screen, none when null
    const char *screenScale = nullptr; // QT_SCREEN_SCALE_FACTORS (a screen the window system scales), none when null
};

class WindowOnScreenEndToEnd
    : public apprun::DrivenAppTest,
      public ::testing::WithParamInterface<WindowCase>
{
protected:
    void prepareHome() override
    {
        QFile screens(run.home() + QStringLiteral("/screens.json"));
        ASSERT_TRUE(screens.open(QIODevice::WriteOnly));
        screens.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    QProcessEnvironment appEnvironment() const override
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + run.home() + QStringLiteral("/screens.json"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(GetParam().scale));
        if (GetParam().screenScale)
            env.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QString::fromLatin1(GetParam().screenScale));
        return env;
    }
    QStringList appArguments() const override { return GetParam().arguments; }

    static QRect rectOf(const QString &answer)
    {
        const QStringList n = answer.split(QLatin1Char(' '));
        return n.size() >= 4 ? QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()) : QRect();
    }
    // Whether the control lies wholly inside the usable area of the screen showing it.
    bool onScreen(const QString &name)
    {
        return rectOf(ask(QStringLiteral("screen ") + name)).contains(rectOf(ask(QStringLiteral("place ") + name)));
    }
    std::string where(const QString &name)
    {
        return (name + QStringLiteral(" at ") + ask(QStringLiteral("place ") + name) + QStringLiteral(" on ")
                + ask(QStringLiteral("screen ") + name))
            .toStdString();
    }
};

TEST_P(WindowOnScreenEndToEnd, TheTitleBarAndTheBottomTabsLieOnTheScreenAndTakePresses)
{
    const WindowCase &c = GetParam();
    ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
    ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));

    const QStringList controls{QStringLiteral("titleBarDragArea"), QStringLiteral("titleBarClose"), QStringLiteral("bottomTab0"),
                               QStringLiteral("bottomTab1"), QStringLiteral("bottomTab2"), QStringLiteral("bottomTab3"),
                               QStringLiteral("bottomTab4")};
    // The window is placed once the window system has shown it.
    for (const QString &control : controls)
        EXPECT_TRUE(testing_support::waitUntil([&] { return onScreen(control); }, kTimeoutMs)) << where(control);
    EXPECT_EQ(ask(QStringLiteral("size DeskTopWindowTitleBar")), QStringLiteral("%1 %2").arg(c.window.width()).arg(c.window.height()));
    EXPECT_DOUBLE_EQ(ask(QStringLiteral("screen titleBarClose")).section(QLatin1Char(' '), 4).toDouble(), c.screenRatio);
    // A scale fitted to the screen is logged (before the window is made) as the ratio the
    // window is drawn at.
    if (c.logged)
        EXPECT_TRUE(run.app.output().contains(QByteArray(c.logged) + '\n')) << run.app.output().toStdString();
    else
        EXPECT_FALSE(run.app.output().contains("drawn at scale"));

    const struct
    {
        int tab;
        const char *page;
    } tabs[] = {{0, "RouteEvent"}, {1, "RouteProgramList"}, {4, "RouteAllMenu"}, {2, "RouteOnair"}};
    for (const auto &t : tabs) {
        SCOPED_TRACE(t.page);
        ASSERT_TRUE(click(QStringLiteral("bottomTab%1").arg(t.tab)));
        EXPECT_TRUE(becomesVisible(QString::fromLatin1(t.page)));
    }
    // Signed out, "MY" asks to log in.
    ASSERT_TRUE(click(QStringLiteral("bottomTab3")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("TwobuttonDialog")));
    ASSERT_TRUE(click(QStringLiteral("dialogSecondButton")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("visible TwobuttonDialog")) == QLatin1String("no"); }, kTimeoutMs));

    // The close button asks first, then the application ends.
    ASSERT_TRUE(click(QStringLiteral("titleBarClose")));
    ASSERT_TRUE(click(QStringLiteral("dialogFirstButton")));
    EXPECT_TRUE(testing_support::waitUntil([&] { return !run.app.isRunning(); }, kTimeoutMs));
}

// 1080 lines: 432 x 768 at scale 1, 360 x 640 at 1.5 (720 high); at 1.75 (617) and 2 (540)
// not even that fits, and the application is drawn at 1.68 (642 high), whether the listener
// asked Qt for the scale or the window system scales the screen.
const WindowCase kCases[] = {
    {"scale1", "1", {}, QSize(432, 768), 1.0, nullptr},
    {"scale1_5", "1.5", {}, QSize(360, 640), 1.5, nullptr},
    {"scale1_75", "1.75", {}, QSize(360, 640), 1.68, "drawn at scale 1.68"},
    {"scale2", "2", {}, QSize(360, 640), 1.68, "drawn at scale 1.68"},
    {"screenScaledBy2", "1", {}, QSize(360, 640), 1.68, "drawn at scale 1.68", "2"},
    {"keptOffEveryScreen", "1", {QStringLiteral("-qwindowgeometry"), QStringLiteral("+5000+5000")}, QSize(432, 768), 1.0, nullptr},
    {"keptAboveTheScreenAtScale2", "2", {QStringLiteral("-qwindowgeometry"), QStringLiteral("+100-2000")}, QSize(360, 640), 1.68, "drawn at scale 1.68"},
};

INSTANTIATE_TEST_SUITE_P(Scales, WindowOnScreenEndToEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WindowCase> &param) { return std::string(param.param.name); });

} // namespace
