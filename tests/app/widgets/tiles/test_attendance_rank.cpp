/*
 * Shows the attendance ranking tab against a fake server and checks its rows, own row, attend
 * button, retry and scroll place. The fixture routes default answers, and showTab() builds a home
 * controller and then the tab that refers to it, returning once loading has ended. A test that
 * needs another answer routes it before the tab loads or retries. Tests without the fixture check
 * a single row's texts and font size.
 */
#include "app/controllers/controller_panel_attendance_rank.h"
#include "app/controllers/controller_route_program_home.h"
#include "app/navigation/main_screen_frame.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/banner_strip.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/panels/panel_attendance_rank.h"
#include "app/widgets/tiles/tile_rank_item.h"
#include "tests/app/widgets/replies/reply_fixture.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace reply_testing;
using fakes::FakeReply;

namespace {

const QString kTop = QStringLiteral("/50/05/GetInfo_Attend_Top100.asp");
const QString kMine = QStringLiteral("/50/05/GetInfo_Attend_My_Cnt.asp");

// Places run from 1 to count with falling attendance: ranking(100) goes from 199 for the first to
// 100 for the last.
QByteArray ranking(int count)
{
    QJsonArray list;
    for (int n = 1; n <= count; ++n) {
        // clang-format off
        list.append(QJsonObject{{QStringLiteral("rankNo"), n}, {QStringLiteral("dispName"), QStringLiteral("청취자%1").arg(n)},
                                {QStringLiteral("userID"), QStringLiteral("listener%1").arg(n)}, {QStringLiteral("area"), QStringLiteral("서울")},
                                {QStringLiteral("attendCnt"), 200 - n}});
        // clang-format on
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("Prog_Attend_Top100"), list}}).toJson();
}

// The reply to the own-count request; a count of 0 is the case in which the tab shows no own row.
QByteArray mine(int count)
{
    // clang-format off
    return QJsonDocument(QJsonObject{{QStringLiteral("myDispName"), QStringLiteral("데모")}, {QStringLiteral("myUserID"), QStringLiteral("demo")},
                                     {QStringLiteral("myArea"), QStringLiteral("서울")}, {QStringLiteral("myAttendCnt"), count}})
        // clang-format on
        .toJson();
}

class AttendanceRankTest : public ReplyTest
{
public:
    void SetUp() override
    {
        // The base comes first, since the routes below are set on the server it provides; a later
        // route for the same path replaces these defaults.
        ReplyTest::SetUp();
        server.route(kTop, FakeReply::json(ranking(100)));
        server.route(kMine, FakeReply::json(mine(12)));
        server.route(kAttend, FakeReply::json(R"({"result":"SUC"})"));
    }

    // The tab of programme pid inside a home whose controller knows what is on air.
    PanelAttendanceRank *showTab(int pid = kOnair, std::shared_ptr<int> offset = {})
    {
        ModelProgram program;
        program.pid = pid;
        program.pName = QStringLiteral("아침의 노래");
        RouteProgramHomeController::Services services;
        services.signIn = &login;
        services.onair = &onair;
        services.dialogs = &dialogs;
        // Assigning home destroys the controller of an earlier showTab() call. QPointer guards
        // made from that one then read null instead of dangling.
        home = std::make_unique<RouteProgramHomeController>(program, services);
        QPointer<RouteProgramHomeController> guard(home.get());
        tab = show<PanelAttendanceRank>([this, pid, guard, offset] { return new PanelAttendanceRank(context, pid, guard, offset); });
        // The rows exist only after the replies are in, so callers may inspect the tab as soon as
        // this function returns.
        EXPECT_TRUE(waitFor([this] { return !tab->controller()->isLoading(); }));
        settle();
        return tab;
    }
    void TearDown() override
    {
        // The widgets go before the controller they refer to, and both before the base is torn
        // down. As plain members they would otherwise last until the fixture itself is destroyed.
        window.reset();
        home.reset();
        ReplyTest::TearDown();
    }
    QStringList rowTexts() const
    {
        QStringList texts;
        // Searches the whole widget tree and keeps only the ranking rows; the own row is not a
        // TileRankItem and is not counted.
        for (QWidget *row : tab->findChildren<QWidget *>()) {
            if (auto *rank = qobject_cast<TileRankItem *>(row))
                texts.append(rank->nameShown());
        }
        return texts;
    }

    std::unique_ptr<RouteProgramHomeController> home;
    // Not owned: it points to the latest tab shown and is valid only while that tab's window
    // lives.
    PanelAttendanceRank *tab = nullptr;
};

} // namespace

TEST(TileRankItemText, MedalsForTheFirstThreeAndMaskedIDs)
{
    for (int rank : {1, 2, 3}) {
        TileRankItem row(QStringLiteral("이름"), rank, QStringLiteral("abc"), QStringLiteral("서울"), 1);
        EXPECT_FALSE(TileRankItem::medalAsset(rank).isEmpty());
        EXPECT_TRUE(row.placeText().isEmpty());
    }
    // Outside 1 to 3 the place is written as text, and that includes 0 and negative ranks.
    for (const auto &[rank, text] : {std::pair{4, "4위"}, std::pair{0, "0위"}, std::pair{-2, "-2위"}, std::pair{100, "100위"}}) {
        TileRankItem row(QStringLiteral("이름"), rank, QStringLiteral("abc"), QStringLiteral("서울"), 1);
        EXPECT_EQ(row.placeText(), QString::fromUtf8(text));
    }
    // Ten characters keep five and six keep three, with the rest starred one for one. The short
    // and empty IDs become five stars, so their length does not show.
    const std::pair<const char *, const char *> ids[] = {
        {"abcdefghij", "abcde*****"}, {"abcdef", "abc***"}, {"abc", "*****"}, {"a", "*****"}, {"", "*****"}};
    // The name stands between Unicode isolate marks (U+2068 and U+2069), so a right-to-left name
    // cannot reorder the brackets and ID after it.
    for (const auto &[id, masked] : ids)
        EXPECT_EQ(TileRankItem::nameText(QStringLiteral("별"), QString::fromLatin1(id)), QStringLiteral("\u2068별\u2069(%1)").arg(QLatin1String(masked)));
    EXPECT_EQ(TileRankItem::countText(12), QStringLiteral("12회"));
}

// A place longer than its cell is drawn a pixel smaller at a time until it fits, down to 6
// pixels; a short one keeps the theme's size.
TEST(TileRankItemText, APlaceTooLongForItsCellIsMadeSmallerUntilItFits)
{
    // The text may use the cell's width less 10 pixels.
    const int room = TileRankItem::kPlaceWidth - 10;
    const int styled = RoziziTheme::textStyle(ThemeText::bodySemibold).pixelSize;
    for (int rank : {4, 123456, 1234567890}) {
        SCOPED_TRACE(rank);
        TileRankItem row(QStringLiteral("이름"), rank, QStringLiteral("abc"), QStringLiteral("서울"), 1);
        auto *place = row.findChild<QLabel *>(QStringLiteral("rankPlace"));
        ASSERT_NE(place, nullptr);
        const QFont font = place->font();
        // Measured here with the label's own font, so the check does not rely on the row's own
        // reckoning.
        const int advance = QFontMetrics(font).horizontalAdvance(place->text());
        EXPECT_EQ(font.weight(), QFont::DemiBold);
        if (rank == 4)
            EXPECT_EQ(font.pixelSize(), styled);
        else
            EXPECT_LT(font.pixelSize(), styled);
        EXPECT_TRUE(advance <= room || font.pixelSize() == 6) << advance << " at " << font.pixelSize();
        // The size must also be the largest that fits: if the row settled on 9 pixels, the same
        // text at 10 has to be wider than the room. At the styled size or at the floor of 6 there
        // is nothing to prove.
        if (font.pixelSize() < styled && font.pixelSize() > 6) {
            QFont larger = font;
            larger.setPixelSize(font.pixelSize() + 1);
            EXPECT_GT(QFontMetrics(larger).horizontalAdvance(place->text()), room);
        }
    }
}

// Signed in with a count: the own box first, ending in "12회", straight above the hundred
// rows (no divider under it); signed out or without a count: no own row.
TEST_F(AttendanceRankTest, TheOwnCountHeadsTheHundred)
{
    struct Case
    {
        const char *name;
        bool signedIn;
        int count;
        bool ownRow;
    };
    // The signed-out case still has 12 on the server, so there the missing row is due to the
    // sign-in alone; the last case is signed in and differs by its count.
    const Case cases[] = {{"signed in", true, 12, true}, {"signed out", false, 12, false}, {"no attendance", true, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signIn(c.signedIn);
        server.route(kMine, FakeReply::json(mine(c.count)));
        showTab();
        // A hundred in each case: the own row comes on top of the ranking and replaces none of it.
        EXPECT_EQ(rowTexts().size(), 100);
        EXPECT_EQ(tab->myRow() != nullptr, c.ownRow);
        if (c.ownRow) {
            EXPECT_EQ(tab->myRow()->findChild<QLabel *>(QStringLiteral("myRankCount"))->text(), QStringLiteral("12회"));
            auto *rows = tab->myRow()->parentWidget();
            auto *layout = rows->layout();
            // Item 0 is the own row and item 1 already a ranking row, which leaves no place for a
            // divider between them.
            EXPECT_EQ(layout->itemAt(0)->widget(), tab->myRow());
            EXPECT_TRUE(qobject_cast<TileRankItem *>(layout->itemAt(1)->widget()));
        }
    }
    // The last case is signed in, so the newest request belongs to it and must name the programme
    // shown.
    EXPECT_EQ(server.requestsTo(kMine).last().queryValue(QStringLiteral("pid")), QString::number(kOnair));
    EXPECT_EQ(tab->rotator()->adverType(), 9);
}

// A ranking that cannot be had shows the error; its retry loads again.
TEST_F(AttendanceRankTest, AFailedRankingShowsTheErrorWithItsRetry)
{
    server.route(kTop, FakeReply::text("down", 500));
    showTab();
    EXPECT_EQ(tab->content()->state(), LoadState::error);
    // Routed before the click, so the retry meets a working server. Three rows instead of the
    // default hundred show that the list came from this reply.
    server.route(kTop, FakeReply::json(ranking(3)));
    QTest::mouseClick(tab->content()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return !tab->controller()->isLoading(); }));
    EXPECT_EQ(tab->content()->state(), LoadState::ready);
    EXPECT_EQ(rowTexts().size(), 3);
}

// The button only while the programme is on air; signed out it asks to log in and attends
// nothing; signed in it attends, and turns grey.
TEST_F(AttendanceRankTest, TheAttendButton)
{
    // A programme other than the one on air.
    showTab(kOnair + 1);
    EXPECT_FALSE(tab->attendShown());

    signIn(false);
    // The home controller asks login, which is set apart from signIn(); the two are changed
    // together so that they agree.
    login.signedIn = false;
    showTab();
    ASSERT_TRUE(tab->attendShown());
    EXPECT_FALSE(tab->attendGrey());
    QTest::mouseClick(tab->attendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다.")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
    // Cancelling the login dialog must leave the server without any attendance request.
    EXPECT_TRUE(server.requestsTo(kAttend).isEmpty());

    // The tab is not rebuilt here, so the tap has to go by the sign-in state of that moment, not
    // the one the tab was built with.
    signIn(true);
    login.signedIn = true;
    QTest::mouseClick(tab->attendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("오늘의 출석체크를 완료했습니다.")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    EXPECT_EQ(server.requestsTo(kAttend).size(), 1);
    EXPECT_TRUE(tab->attendGrey());
    // One successful attendance moves the home's key to 1; the refused tap before it did not
    // count.
    EXPECT_EQ(home->attendKey(), 1);
}

// A tab built anew (after an attendance, or shown again) reports and loads again and
// returns to the list's place.
TEST_F(AttendanceRankTest, ATabBuiltAnewLoadsAgainAtTheSamePlace)
{
    // Shared by both tabs and owned by the test, so the place outlives the first tab.
    auto offset = std::make_shared<int>(0);
    showTab(kOnair, offset);
    tab->scrollArea()->verticalScrollBar()->setValue(300);
    // Scrolling writes the place at once; nothing has to be saved when the tab goes.
    EXPECT_EQ(*offset, 300);
    // Forgets the first tab's requests, so the counts below belong to the second tab alone.
    server.clearRequests();
    showTab(kOnair, offset);
    settle();
    EXPECT_EQ(tab->scrollArea()->verticalScrollBar()->value(), 300);
    EXPECT_EQ(server.requestsTo(kTop).size(), 1);
    // The screen report is waited for separately, as the end of loading does not show that it has
    // arrived.
    ASSERT_TRUE(waitFor([this] { return !server.requestsTo(kScreenAccess).isEmpty(); }));
    EXPECT_EQ(param(server.requestsTo(kScreenAccess).first(), QStringLiteral("screen")), QStringLiteral("7"));
    EXPECT_EQ(param(server.requestsTo(kScreenAccess).first(), QStringLiteral("from")), QStringLiteral("1"));
}

namespace {

// A page that lays a bottom bar over its content, as the main screen does.
class BarredPage : public QWidget, public MainScreenFrame
{
};

} // namespace

// Inside the main screen the attend button keeps clear of its bottom bar; elsewhere it keeps
// to the tab's own bottom.
TEST_F(AttendanceRankTest, TheButtonKeepsClearOfTheMainScreensBottomBar)
{
    for (const bool inMainScreen : {true, false}) {
        SCOPED_TRACE(inMainScreen ? "in the main screen" : "elsewhere");
        ModelProgram program;
        program.pid = kOnair;
        RouteProgramHomeController::Services services;
        services.signIn = &login;
        services.onair = &onair;
        services.dialogs = &dialogs;
        home = std::make_unique<RouteProgramHomeController>(program, services);
        QPointer<RouteProgramHomeController> guard(home.get());
        // show() is given the page here, so tab is set inside the builder, where the panel is
        // made.
        show<QWidget>([this, inMainScreen, guard] {
            QWidget *page = inMainScreen ? new BarredPage : new QWidget;
            auto *layout = new QVBoxLayout(page);
            // Without margins the tab's bottom is the page's bottom, so the bar covers exactly its
            // own height of the tab.
            layout->setContentsMargins(0, 0, 0, 0);
            tab = new PanelAttendanceRank(context, kOnair, guard);
            layout->addWidget(tab);
            return page;
        });
        ASSERT_TRUE(waitFor([this] { return !tab->controller()->isLoading(); }));
        settle();
        const int covered = inMainScreen ? MainScreenFrame::kBottomBarHeight : 0;
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. In a tab 600 high
        // with nothing covered, the button's lower edge is at 590; under the bar it is higher by
        // kBottomBarHeight.
        EXPECT_EQ(tab->attendButton()->geometry().bottom() + 1, tab->height() - covered - 10);
    }
}
