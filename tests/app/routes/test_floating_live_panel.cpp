/*
 * Tests the live icons that float over the main screen (visible radio, poll, notice), the pages
 * and dialogs they open, and the player widget of the visible radio. Most tests build a
 * LiveMainScreen, put live data on its server with setLive, fetch it with downloadLive, and let
 * time pass with services.settle so that slides, exit timers and hiding controls run their course.
 * Two screens derived from it start further on, one with the chat open and one with a visible
 * radio record live. Pure calculations are checked through tables of cases instead.
 */
#include "app/controllers/controller_control_slide_chat.h"
#include "app/controllers/panel_floating_live_controller.h"
#include "app/desktop/desktop_audio_handler.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_chat_info.h"
#include "app/navigation/player_dialog_presenter.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_desktop_visible_radio.h"
#include "app/routes/route_program_home.h"
#include "app/widgets/controls/control_player_icon_button.h"
#include "app/widgets/controls/control_slide_chat.h"
#include "app/widgets/controls/live_panel.h"
#include "app/widgets/controls/player_widget.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/dialogs/live_poll_dialog.h"
#include "app/widgets/panels/panel_board.h"
#include "app/widgets/panels/panel_board_list.h"
#include "app/widgets/panels/panel_board_preview.h"
#include "platform/media_engine/media_workers.h"
#include "platform/media_engine/vlc_media_engine.h"
#include "testkit/fake_http_server.h"
#include "tests/app/routes/live_main_screen.h"
#include "tests/support/double_click.h"
#include "tests/support/reachability.h"
#include "tests/support/test_images.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/page_route.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using live_testing::LiveMainScreen;
using program_data_testing::koreaMs;

namespace {

// The day and the nine hour offset are fixed, so results do not depend on the machine's zone.
// korea(1, 0, 0, 1) is 01:00 on the 15th. The day has to agree with the one koreaMs uses, because
// screens started at koreaMs(12, 30) are compared with times made here.
QDateTime korea(int hour, int minute, int second = 0, int dayOffset = 0)
{
    return QDateTime(QDate(2026, 12, 14).addDays(dayOffset), QTime(hour, minute, second), Qt::OffsetFromUTC, 9 * 3600);
}

// Times are numbers of the form hours times 100 plus minutes: 900 is 09:00, 2300 is 23:00, and
// 2400 is the midnight that ends the day.
ModelVisibleRadio record(int start, int end)
{
    ModelVisibleRadio r;
    r.startTime = start;
    r.endTime = end;
    return r;
}

} // namespace

TEST(PanelFloatingLiveController, VisibleRadioWindowMovesAnEndBeforeNowToTheNextDay)
{
    struct Case
    {
        const char *name;
        int start;
        int end;
        QDateTime now;
        QDateTime expectedStart;
        QDateTime expectedEnd;
    };
    // An end that is earlier than now moves one day on. At 23:30 an end of 100 has passed, so it
    // means 01:00 tomorrow. The comparison goes down to the second: at 12:30:01 an end of 1230
    // moves to the next day, while at 12:30:00 it is not yet before now and stays.
    const QList<Case> cases{
        {"inside the day", 900, 1100, korea(10, 0), korea(9, 0), korea(11, 0)},
        {"across midnight, opened before it", 2300, 100, korea(23, 30), korea(23, 0), korea(1, 0, 0, 1)},
        {"end at this minute, seconds past", 1000, 1230, korea(12, 30, 1), korea(10, 0), korea(12, 30, 0, 1)},
        {"end at this minute, at its start", 1000, 1230, korea(12, 30, 0), korea(10, 0), korea(12, 30)},
        {"all day", 0, 2400, korea(12, 0), korea(0, 0), korea(0, 0, 0, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto window = PanelFloatingLiveController::visibleRadioWindow(record(c.start, c.end), c.now);
        EXPECT_EQ(window.start, c.expectedStart);
        EXPECT_EQ(window.end, c.expectedEnd);
    }
}

TEST(PanelFloatingLiveController, NoticeRouteNamesTheProgrammeThePhotoAndTheQuotedRedirect)
{
    ModelNotice notice;
    notice.pid = 123;
    notice.photoID = 45;
    // The quotation marks belong to the redirect's value; the test that opens the notice finds
    // them still there in the message the page receives.
    EXPECT_EQ(PanelFloatingLiveController::noticeRoute(notice),
              QStringLiteral("/home?programID=123&boardID=45&redirect=\"/programHomePhoto\""));
}

TEST(ControlFloatingLivePanel, SlidesEachIconInWhileItsDataIsThereAndTakesTapsOnlyOnIcons)
{
    LiveMainScreen screen;
    ControlFloatingLivePanel *panel = screen.panel();
    ASSERT_NE(panel, nullptr);
    // Without live data the three records are empty and the whole panel is hidden, not just its
    // icons.
    EXPECT_TRUE(panel->controller().visibleRadioIsEmpty());
    EXPECT_TRUE(panel->controller().pollIsEmpty());
    EXPECT_TRUE(panel->controller().noticeIsEmpty());
    EXPECT_FALSE(panel->isVisible());

    // Only the poll has data, so the middle icon alone slides in; an icon value runs from 0, away,
    // to 1, fully in.
    screen.setLive({}, live_testing::livePoll(), {});
    screen.downloadLive();
    EXPECT_DOUBLE_EQ(panel->iconValue(ControlFloatingLivePanel::visibleRadio), 0.0);
    EXPECT_DOUBLE_EQ(panel->iconValue(ControlFloatingLivePanel::poll), 1.0);
    EXPECT_DOUBLE_EQ(panel->iconValue(ControlFloatingLivePanel::notice), 0.0);
    EXPECT_TRUE(panel->isVisible());
    // The column: 110 from the top, from the screen width less 150 to 50 inside the right edge.
    LivePanel *poll = panel->icon(ControlFloatingLivePanel::poll);
    // The poll keeps the second place although the first is empty: 110 plus one icon of 45 and a
    // gap of 3 puts its top at 158. Its left edge is 432 - 150 = 282.
    EXPECT_EQ(poll->geometry(), QRect(432 - 150, 110 + 45 + 3, panel->width() - 50 - (432 - 150), 45));
    // The mask cuts the panel down to the icon, so that clicks beside it reach the page underneath
    // instead of the panel.
    EXPECT_EQ(panel->mask(), QRegion(poll->geometry()));

    // The record from 12:00 to 14:00 joins the poll and the notice, and the icon already shown
    // must stay in while the others come.
    screen.setLive(live_testing::visibleRadio(1200, 1400), live_testing::livePoll(), live_testing::newNotice());
    screen.downloadLive();
    for (auto icon : {ControlFloatingLivePanel::visibleRadio, ControlFloatingLivePanel::poll, ControlFloatingLivePanel::notice})
        EXPECT_DOUBLE_EQ(panel->iconValue(icon), 1.0);

    screen.programs().clearLiveData();
    // Looked at twice on purpose: after 150 ms the icon is still on its way, after 450 ms in all
    // it is gone. Together the checks tell a slide from a sudden disappearance.
    screen.services.settle(150);
    EXPECT_GT(panel->iconValue(ControlFloatingLivePanel::poll), 0.0); // on its way out
    screen.services.settle(300);
    for (auto icon : {ControlFloatingLivePanel::visibleRadio, ControlFloatingLivePanel::poll, ControlFloatingLivePanel::notice})
        EXPECT_DOUBLE_EQ(panel->iconValue(icon), 0.0);
    // The panel itself is hidden only once the last icon is out; hidden sooner, it would cut the
    // slide short.
    EXPECT_FALSE(panel->isVisible());
}

// The three icons on the window's two page sizes (432 x 768 and 360 x 640 less the title
// bar): the column keeps its place where there is room and moves up on the lower page, so
// that no icon lies over the floating bottom panel (the chat's lines and invitation, the
// player's title) or over a text of the on-air page.
TEST(ControlFloatingLivePanel, TheIconColumnLiesOverNoTextAtEitherPageSize)
{
    for (const QSize page : {QSize(432, 738), QSize(360, 610)}) {
        SCOPED_TRACE(page.height());
        LiveMainScreen screen(koreaMs(12, 30), {}, page);
        screen.showAllLiveIcons();
        ControlFloatingLivePanel *panel = screen.panel();
        ASSERT_NE(panel, nullptr);
        const auto inWindow = [&screen](const QWidget *w) { return screen.inWindow(w); };
        QList<QRect> icons;
        for (auto icon : {ControlFloatingLivePanel::visibleRadio, ControlFloatingLivePanel::poll, ControlFloatingLivePanel::notice}) {
            ASSERT_TRUE(panel->icon(icon)->isVisible());
            icons.append(inWindow(panel->icon(icon)));
        }
        // The fixed place applies to the high page only. On the lower page the column moves up by
        // an amount that is not pinned here, and the overlap check below decides.
        if (page.height() == 738) {
            EXPECT_EQ(icons.first().top(), RouteMain::kLivePanelTop + ControlFloatingLivePanel::kTop);
        }

        QWidget *bottomPanel = screen.main->findChild<QWidget *>(QStringLiteral("controlFloatingBottomPanel"));
        ASSERT_NE(bottomPanel, nullptr);
        // The bottom panel counts as one whole area, in addition to any labels inside it, so that
        // an icon over an empty part of it is caught too.
        QList<std::pair<QString, QRect>> texts{{QStringLiteral("the floating bottom panel"), inWindow(bottomPanel)}};
        for (QLabel *label : screen.main->findChildren<QLabel *>()) {
            // Labels of the panel itself are left out, since an icon would otherwise be found to
            // cover its own text. Empty and hidden labels have nothing to cover.
            if (label->isVisibleTo(&screen.manager) && !label->text().isEmpty() && !panel->isAncestorOf(label))
                texts.append({label->text(), inWindow(label)});
        }
        for (const QRect &icon : icons) {
            for (const auto &[text, rect] : texts)
                EXPECT_FALSE(icon.intersects(rect)) << "an icon at " << icon.y() << " over " << text.toStdString() << " at " << rect.y();
        }
    }
}

namespace {

// The main screen at a page size with the three live icons, and the chat filled with long
// lines (some 70 letters each, many of them, so that they run through the band of the icon
// column) and opened by a tap on its preview.
class OpenChatScreen : public LiveMainScreen
{
public:
    explicit OpenChatScreen(QSize page)
        : LiveMainScreen(koreaMs(12, 30), {}, page)
    {
        // The order matters: icons first, then their places with the chat closed, then the chat's
        // lines, and the tap that opens it last. Taken after the tap, the places would prove
        // nothing about whether the icons had moved.
        showAllLiveIcons();
        for (auto icon : kIcons)
            closedColumn.append(inWindow(panel()->icon(icon)));
        ChatInfoManager &chat = services.root.chatInfoManager();
        QJsonArray talks;
        // Talk IDs run from 501 to 524 and each line has its own user, so that no two lines share
        // an ID or a name.
        for (int i = 1; i <= 24; ++i) {
            const QString text = QStringLiteral("%1번째 줄: 오늘 저녁 노래 정말 좋네요 퇴근길에 듣고 있어요 다음 곡도 기대할게요 신청곡 꼭!").arg(i);
            talks.append(QJsonObject{{"talkID", 500 + i},
                                     {"userNo", 3000 + i},
                                     {"userID", QStringLiteral("listener%1").arg(i)},
                                     {"dispName", QStringLiteral("청취자%1").arg(i)},
                                     {"talkType", 0},
                                     {"whisper", 0},
                                     {"talkText", text},
                                     {"regTime", "12:30:05"}});
        }
        // The programme ID comes from the manager itself, so the lines are sent for the programme
        // that is on air on this screen.
        chat.onReceiveChatData(QJsonObject{{"PID", chat.onairProgramId()}, {"Talk", talks}});
        // The lines get time to arrive and be laid out before the tap on the preview, and the
        // second wait lets the chat finish opening.
        services.settle(600);
        tap(main->findChild<PanelBoardPreview *>());
        services.settle(1000);
    }

    // closedColumn is filled in this order, so closedColumn.at(i) is the place of kIcons.at(i);
    // the tests walk both with one index.
    static constexpr std::array kIcons{ControlFloatingLivePanel::visibleRadio, ControlFloatingLivePanel::poll, ControlFloatingLivePanel::notice};

    bool chatOpen() { return main->controlSlideChatController().panelController().isPanelOpen(); }
    bool chatClosed() { return main->controlSlideChatController().panelController().isPanelClosed(); }
    // Where the rows in view paint text, in the window.
    QList<QRect> chatTexts() const
    {
        QList<QRect> texts;
        auto *list = main->findChild<ChatLineList *>();
        // No list, or a hidden one, gives an empty result. Callers check for that first, as a loop
        // over no texts would pass without comparing anything.
        if (!list || !list->isVisible())
            return texts;
        // The text rectangles are relative to the list's viewport, which lies somewhere inside the
        // window; moving them by the viewport's origin makes them comparable with the icons.
        for (const QRect &text : list->shownTextRects())
            texts.append(text.translated(list->viewport()->mapTo(&manager, QPoint(0, 0))));
        return texts;
    }

    // The icons' places with the chat closed.
    QList<QRect> closedColumn;
};

} // namespace

// The open chat at both page sizes (the main screen's area in the 432 x 768 and 360 x 640
// windows): the live icons stay where they stand with the chat closed, in reach, and the rows
// wrap their text before them (using the width up to them), so that no row paints text under
// an icon; the notice bar stops short of them, and no control of the chat lies under one.
TEST(ControlFloatingLivePanel, TheIconsStayOverTheOpenChatAndNoRowPaintsTextUnderThem)
{
    for (const QSize page : {QSize(432, 738), QSize(360, 610)}) {
        SCOPED_TRACE(page.height());
        OpenChatScreen screen(page);
        ASSERT_TRUE(screen.chatOpen());
        ControlFloatingLivePanel *panel = screen.panel();
        const QList<QRect> texts = screen.chatTexts();
        ASSERT_FALSE(texts.isEmpty());
        ASSERT_TRUE(panel->isVisible());
        // Starts at the page's right edge and shrinks to the left edge of the leftmost icon, which
        // the width check after the loop uses.
        int iconsLeft = page.width();
        for (std::size_t i = 0; i < OpenChatScreen::kIcons.size(); ++i) {
            LivePanel *icon = panel->icon(OpenChatScreen::kIcons.at(i));
            ASSERT_TRUE(icon->isVisible());
            const QRect shown = screen.inWindow(icon);
            // The exact rectangle is compared, so an icon that moves or changes its size when the
            // chat opens fails here.
            EXPECT_EQ(shown, screen.closedColumn.at(i));
            iconsLeft = std::min(iconsLeft, shown.left());
            // Geometry alone does not show whether another widget lies on top, so the test also
            // asks what a press at the icon's centre would hit.
            const reachability::Verdict verdict = reachability::reachAt(icon, icon->rect().center());
            EXPECT_EQ(verdict.reach, reachability::Reach::reached) << reachability::answer(verdict).toStdString();
            for (const QRect &text : texts)
                EXPECT_FALSE(shown.intersects(text)) << "icon " << i << " at " << shown.x() << "," << shown.y() << " over text at " << text.x()
                                                     << "," << text.y() << " " << text.width() << " wide";
        }
        // The notice bar above the lines stops short of the icons where they lie beside it,
        // and no control of the chat lies under one.
        for (const char *part : {"boardNoticeText", "appealSlot"}) {
            // Searched from the window down rather than from the main screen, so that a part laid
            // over the screen is found as well.
            auto *shown = screen.main->window()->findChild<QWidget *>(QString::fromLatin1(part));
            ASSERT_NE(shown, nullptr) << part;
            for (const QRect &icon : screen.closedColumn)
                EXPECT_FALSE(shown->isVisible() && screen.inWindow(shown).intersects(icon)) << part;
        }
        // Controls can be out of reach for several reasons; here only those reported as covered
        // count.
        for (const QString &problem : reachability::unreachableControls(&screen.manager))
            EXPECT_FALSE(problem.contains(QStringLiteral("covered"))) << problem.toStdString();
        // The long lines run on up to the gap before the icons: the chat gives up no more width
        // than the icons take.
        const int right = std::max_element(texts.cbegin(), texts.cend(), [](const QRect &a, const QRect &b) { return a.right() < b.right(); })->right();
        // A wrapped line ends where its last word does, so up to 60 pixels may stay unused before
        // the gap. Rows that wrapped much earlier than the icons require would fail here.
        EXPECT_GE(right, iconsLeft - PanelBoard::kLiveIconsGap - 60);
        EXPECT_LT(right, iconsLeft);

        // Closed again (as a change of station closes it), the rows take the chat's width again
        // once the icons have gone.
        screen.setLive({}, {}, {});
        screen.downloadLive();
        screen.services.settle(600);
        // rightRoom is the width the rows leave free for the icons; 0 means that they use the
        // whole width.
        EXPECT_EQ(screen.main->findChild<ChatLineList *>()->rightRoom(), 0);
    }
}

// A real press on each live icon with the chat open, at both page sizes, opens what the icon
// leads to: the visible radio's page, the poll, the programme home at the notice.
TEST(ControlFloatingLivePanel, APressOnEachIconOverTheOpenChatOpensItsPageOrDialog)
{
    for (const QSize page : {QSize(432, 738), QSize(360, 610)}) {
        // Each icon gets a screen of its own, because the page or dialog that one press opens
        // would lie in the way of the next.
        for (const auto which : OpenChatScreen::kIcons) {
            SCOPED_TRACE(std::to_string(page.height()) + " icon " + std::to_string(int(which)));
            OpenChatScreen screen(page);
            // The programme that the notice names, with a home to open; it has to be on the server
            // before the press, which starts the request.
            screen.services.env.server.route(QStringLiteral("/50/01/GetInfo_Program_Item.asp"),
                                             fakes::FakeReply::json(R"({"CH":1,"PID":123,"PName":"프로그램","UseHome":1})"));
            ASSERT_TRUE(screen.chatOpen());
            // The press goes through the window as a listener's would, and the answer is "ok" only
            // if it reached the icon.
            EXPECT_EQ(reachability::click(screen.panel()->icon(which)), QStringLiteral("ok"));
            screen.services.settle(1000);
            // The navigator of the first tab, inside the main screen. The notice's page lands
            // here, while the poll's dialog goes to the root navigator over everything.
            toolkit::Navigator *nested = screen.manager.attachTable().constFirst().currentNavigator();
            ASSERT_NE(nested, nullptr);
            switch (which) {
            case ControlFloatingLivePanel::visibleRadio:
                // Exactly one page, found by its type anywhere under the main screen.
                EXPECT_EQ(screen.main->findChildren<RouteDesktopVisibleRadio *>().size(), 1);
                break;
            case ControlFloatingLivePanel::poll: {
                auto *route = qobject_cast<toolkit::ModalRoute *>(screen.root->currentRoute());
                ASSERT_NE(route, nullptr);
                EXPECT_NE(qobject_cast<LivePollDialog *>(route->content()), nullptr);
                break;
            }
            case ControlFloatingLivePanel::notice:
                // The tab's own first page and the programme home on top of it.
                ASSERT_EQ(nested->routes().size(), 2);
                EXPECT_EQ(nested->currentRoute()->settings().name, QStringLiteral("/home"));
                break;
            }
        }
    }
}

// A plain click on the open chat's handle closes it, a double click too (its second press
// opens nothing again); a click on the collapsed chat's handle opens it, as a drag still moves it.
TEST(ControlFloatingLivePanel, AClickOnTheChatsHandleClosesTheOpenChat)
{
    for (const QSize page : {QSize(432, 738), QSize(360, 610)}) {
        SCOPED_TRACE(page.height());
        OpenChatScreen screen(page);
        ASSERT_TRUE(screen.chatOpen());
        // The same handle serves the open and the collapsed chat, so it is looked up once and
        // pressed in both states.
        auto *handle = screen.main->window()->findChild<QWidget *>(QStringLiteral("slideChatHandle"));
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(reachability::click(handle), QStringLiteral("ok"));
        screen.services.settle(1000);
        EXPECT_TRUE(screen.chatClosed());

        // Opening again by a click also brings the chat back to the open state that the double
        // click below starts from.
        EXPECT_EQ(reachability::click(handle), QStringLiteral("ok"));
        screen.services.settle(1000);
        EXPECT_TRUE(screen.chatOpen());

        // The first press closes the chat; the second falls on the handle of a chat that is
        // closing and must not open it again. The callback lets the screen's time pass between the
        // two.
        testing_support::doubleClick(handle, testing_support::kDoubleClickGapsMs[0], [&](int ms) { screen.services.settle(ms); });
        screen.services.settle(1000);
        EXPECT_TRUE(screen.chatClosed());
        // After opening and closing twice the icons must stand exactly where they were before the
        // chat was first opened.
        for (std::size_t i = 0; i < OpenChatScreen::kIcons.size(); ++i)
            EXPECT_EQ(screen.inWindow(screen.panel()->icon(OpenChatScreen::kIcons.at(i))), screen.closedColumn.at(i));
    }
}

// The longest title picture on air (letters across its whole width) beside the three live
// icons: fitted into the width they leave, still centred over the page; once the icons are
// gone it takes its whole size again.
TEST(RouteOnairTitle, ATitlePictureFitsInTheWidthTheLiveIconsLeave)
{
    // The cache gets an empty directory of its own, so the picture really comes from the fake
    // server and not from an earlier run. Declared before the screen, the directory is also
    // removed after it.
    QTemporaryDir cacheDir;
    RoziziImageView::setCacheForTesting(std::make_shared<platform::NetworkImageCache>(
        platform::ImageCacheConfig{QStringLiteral("onairTitleTest"), 7LL * 24 * 3600 * 1000, 100, cacheDir.path()}));
    LiveMainScreen screen(koreaMs(12, 30), [](fakes::FakeHttpServer &server) {
        server.route(QStringLiteral("/upload/img_new/title.png"),
                     fakes::FakeReply::bytes(testing_support::pngBytes(Qt::darkBlue, QSize(360, 96)), "image/png"));
        // Whichever channel is asked for gets a programme that runs from 00:00 to 23:59 and so is
        // on air at 12:30. Its title picture points back to the route set just above.
        server.route(program_data_testing::kProgramPath, [&server](const fakes::RecordedRequest &request) {
            const int ch = program_data_testing::intQuery(request, "ch");
            QJsonObject program = program_data_testing::program(ch, 100 + ch, QStringLiteral("저녁 여섯 시 팝 차트"), 0, 2359);
            program.insert(QStringLiteral("Img_Title"), server.origin().toString() + QStringLiteral("/upload/img_new/title.png"));
            return fakes::FakeReply::json(QJsonDocument(QJsonObject{{"ProgramList", QJsonArray{program}}}).toJson(QJsonDocument::Compact));
        });
    });
    // Looked up anew on every use, so that no pointer is kept while the page changes with its
    // data.
    const auto picture = [&screen] { return screen.main->findChild<RoziziImageView *>(QStringLiteral("onairTitlePicture")); };
    // The picture comes over a real connection, which takes real time; settle(0) lets the screen
    // work off what has arrived without moving its own clock on.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        screen.services.settle(0);
        return picture() && picture()->state() == RoziziImageView::State::picture;
    }));
    // Where the picture is drawn, in the window.
    const auto drawn = [&] {
        // The picture may fill only part of its view, so the drawn part is measured and then moved
        // into the window's coordinates.
        const QRectF inView = picture()->drawnRect();
        return QRectF(picture()->mapTo(&screen.manager, inView.topLeft().toPoint()), inView.size());
    };
    const QRectF alone = drawn();
    // Makes sure that the case is a real one: centred on a 432 wide page, a picture over 300 wide
    // reaches past 216 + 150 = 366, while the icons begin at 282. A narrower one would never meet
    // them.
    ASSERT_GT(alone.width(), 300) << "the title at its whole size";

    screen.setLive(live_testing::visibleRadio(1200, 1400), live_testing::livePoll(), live_testing::newNotice());
    screen.downloadLive();
    screen.services.settle(600);
    ControlFloatingLivePanel *panel = screen.panel();
    for (auto icon : {ControlFloatingLivePanel::visibleRadio, ControlFloatingLivePanel::poll, ControlFloatingLivePanel::notice}) {
        LivePanel *shown = panel->icon(icon);
        const QRectF iconRect(shown->mapTo(&screen.manager, QPoint(0, 0)), QSizeF(shown->size()));
        // drawn() is called again for each icon, so the picture is measured as it stands with the
        // icons in.
        EXPECT_FALSE(drawn().intersects(iconRect)) << "the title under icon " << int(icon);
    }
    EXPECT_LT(drawn().width(), alone.width());
    // One pixel of play, since the position is rounded to whole pixels on the way into the
    // window's coordinates.
    EXPECT_NEAR(drawn().center().x(), screen.manager.width() / 2.0, 1.0);

    screen.programs().clearLiveData();
    screen.services.settle(600);
    // Compared exactly, so the picture must return to its old place as well as to its old size.
    EXPECT_EQ(drawn(), alone);
    // Takes the test's cache out again, so that later tests do not work with one whose directory
    // is gone.
    RoziziImageView::setCacheForTesting(nullptr);
}

TEST(ControlFloatingLivePanel, PollIconOpensTheDialogWithThePollAndNoticeIconOpensTheProgrammeHomeAtThePhoto)
{
    LiveMainScreen screen;
    // The visible radio is left out, which also shows that the other two icons work without it.
    screen.setLive({}, live_testing::livePoll(), live_testing::newNotice());
    screen.downloadLive();

    screen.tap(screen.panel()->icon(ControlFloatingLivePanel::poll));
    screen.services.settle();
    auto *route = qobject_cast<toolkit::ModalRoute *>(screen.root->currentRoute());
    ASSERT_NE(route, nullptr);
    auto *dialog = qobject_cast<LivePollDialog *>(route->content());
    ASSERT_NE(dialog, nullptr);
    // Ties the dialog to the poll that the server gave, not just to any poll.
    EXPECT_EQ(dialog->poll().eventID, 9102);
    // At the right edge, 180 from the top, 300 wide.
    EXPECT_EQ(dialog->geometry().topLeft(), QPoint(432 - 300, 180));
    EXPECT_EQ(dialog->width(), 300);
    // Nothing of the main screen (the floating panel, the chat laid over it) covers the poll.
    QWidget *window = dialog->window();
    // childAt gives the innermost widget at that point, usually a child of the dialog, so both the
    // dialog and its descendants are accepted. Any other widget would lie over the poll.
    QWidget *onTop = window->childAt(dialog->mapTo(window, dialog->rect().center()));
    EXPECT_TRUE(onTop == dialog || dialog->isAncestorOf(onTop)) << (onTop ? onTop->metaObject()->className() : "nothing");
    // The point (5, 5) lies on the barrier well outside the dialog, whose left edge is at 132 and
    // whose top is at 180. The click closes it and leaves only the main screen's route.
    QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
    screen.services.settle();
    EXPECT_EQ(screen.root->routes().size(), 1);

    screen.tap(screen.panel()->icon(ControlFloatingLivePanel::notice));
    screen.services.settle();
    toolkit::Navigator *nested = screen.manager.attachTable().constFirst().currentNavigator();
    ASSERT_NE(nested, nullptr);
    ASSERT_EQ(nested->routes().size(), 2);
    const toolkit::Route *home = nested->currentRoute();
    EXPECT_EQ(home->settings().name, QStringLiteral("/home"));
    // The page receives the route's query as a message: programID 123 from the notice's pid,
    // boardID 45 from its photoID.
    const auto message = home->settings().arguments.value<RouteMessage>();
    EXPECT_EQ(message.programID, 123);
    EXPECT_EQ(message.boardID, 45);
    EXPECT_EQ(message.redirect, QStringLiteral("\"/programHomePhoto\""));
}

TEST(ControlFloatingLivePanel, ADoubleTapOnAnIconOpensItsPageOrDialogOnce)
{
    struct Case
    {
        ControlFloatingLivePanel::Icon icon;
        const char *name;
    };
    // 0: both taps arrive before the first has opened anything; otherwise a listener's double
    // click through the window, the server answering at once.
    const int gaps[] = {0, testing_support::kDoubleClickGapsMs[0], testing_support::kDoubleClickGapsMs[1]};
    for (const Case &c : {Case{ControlFloatingLivePanel::visibleRadio, "visible radio"}, Case{ControlFloatingLivePanel::poll, "poll"},
                          Case{ControlFloatingLivePanel::notice, "notice"}}) {
        // Every pair of icon and gap starts on a new screen, nine in all, as the pages opened in
        // one round would spoil the counts of the next.
        for (const int gap : gaps) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(gap) + " ms");
            LiveMainScreen screen;
            screen.setLive(live_testing::visibleRadio(1200, 1400), live_testing::livePoll(), live_testing::newNotice());
            // The notice's programme, with a home, at once: the home builds its boards (and
            // the photo board the notice leads to) before the second click.
            screen.services.env.server.route(QStringLiteral("/50/01/GetInfo_Program_Item.asp"),
                                             fakes::FakeReply::json(R"({"CH":1,"PID":123,"PName":"프로그램","UseHome":1})"));
            screen.downloadLive();
            QWidget *icon = screen.panel()->icon(c.icon);
            // The page the first click opened, as soon as it is there.
            QPointer<toolkit::Route> first;
            if (gap == 0) {
                QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
                QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
            } else {
                // The callback runs between the clicks and lets the given time pass, in which the
                // first click's page can open.
                testing_support::doubleClick(icon, gap, [&](int ms) {
                    screen.services.settle(ms);
                    toolkit::Navigator *tabs = screen.manager.attachTable().constFirst().currentNavigator();
                    // Only the first route above the tab's own page is kept; without the check on
                    // first, a page opened later would take its place and the comparison below
                    // would prove nothing.
                    if (!first && tabs && tabs->routes().size() > 1)
                        first = tabs->currentRoute();
                });
            }
            screen.services.settle(1000);
            toolkit::Navigator *nested = screen.manager.attachTable().constFirst().currentNavigator();
            ASSERT_NE(nested, nullptr);
            switch (c.icon) {
            case ControlFloatingLivePanel::visibleRadio:
                EXPECT_EQ(screen.main->findChildren<RouteDesktopVisibleRadio *>().size(), 1);
                break;
            case ControlFloatingLivePanel::poll:
                // The main screen and one dialog; a second dialog would make three.
                EXPECT_EQ(screen.root->routes().size(), 2);
                break;
            case ControlFloatingLivePanel::notice:
                EXPECT_EQ(nested->routes().size(), 2);
                // The home the first click opened stays: the second click neither opened a
                // second one nor went back to open it again.
                if (gap > 0) {
                    // The count alone would also be 2 if the second click had closed the first
                    // home and opened another. The same route object shows that it stayed, and a
                    // destroyed one leaves the QPointer null.
                    EXPECT_EQ(nested->currentRoute(), first.data());
                }
                break;
            }
        }
    }
}

namespace {

// The visible radio opened from its icon, with the audio player started.
class VisibleRadioScreen : public LiveMainScreen
{
public:
    // By default the record runs from 12:00 to 12:31 and the clock starts at 12:30, so the page is
    // due to close about a minute after it opens. The tests that wait for this exit let 61 seconds
    // pass.
    explicit VisibleRadioScreen(QJsonObject record = live_testing::visibleRadio(1200, 1231), qint64 at = koreaMs(12, 30))
        : LiveMainScreen(at)
    {
        setLive(record, {}, {});
        downloadLive();
    }

    // Returns null when the tap opened no page, which the callers check before they go on.
    RouteDesktopVisibleRadio *open()
    {
        tap(panel()->icon(ControlFloatingLivePanel::visibleRadio));
        services.settle();
        return radio();
    }
    RouteDesktopVisibleRadio *radio() const { return main->findChild<RouteDesktopVisibleRadio *>(); }
    DesktopAudioHandler *audio() { return player().audioHandler(); }
    fakes::FakeMediaPlayer *video() const
    {
        // The engine also made the player for the audio, so the video's is picked by its ID.
        // Entries of players already destroyed are null and are skipped.
        for (const QPointer<fakes::FakeMediaPlayer> &p : services.env.engine.players) {
            if (p && p->id() == RouteDesktopVisibleRadio::kPlayerId)
                return p.data();
        }
        return nullptr;
    }
    // Both controllers have to agree. The two questions are not opposites: if one panel shows and
    // the other does not, both answer false, so a half done change fails whichever is asked.
    bool panelsShown() { return main->routeMainController().panelsVisible() && main->floatingBottomPanelController().panelShowing(); }
    bool panelsHidden() { return !main->routeMainController().panelsVisible() && !main->floatingBottomPanelController().panelShowing(); }
};

} // namespace

TEST(RouteDesktopVisibleRadio, OpensThePlayerPausesTheRadioAndHidesThePanelsAndUndoesItOnceOnEveryExit)
{
    enum class Exit {
        timer,
        lifecyclePaused,
        lifecycleHidden,
        lifecycleDetached,
        backButton
    };
    // Each way out is taken on a new screen, as the counts of the wake lock at the end must come
    // from a single visit.
    for (Exit exit : {Exit::timer, Exit::lifecyclePaused, Exit::lifecycleHidden, Exit::lifecycleDetached, Exit::backButton}) {
        SCOPED_TRACE(static_cast<int>(exit));
        VisibleRadioScreen screen;
        ASSERT_TRUE(screen.audio());
        RouteDesktopVisibleRadio *radio = screen.open();
        ASSERT_NE(radio, nullptr);
        fakes::FakeMediaPlayer *video = screen.video();
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->userAgent(), RouteDesktopVisibleRadio::kUserAgent);
        EXPECT_EQ(video->opened.constFirst().address, QStringLiteral("http://127.0.0.1:9/studio/playlist.m3u8"));
        EXPECT_EQ(radio->screenCode().screenName(), QStringLiteral("VisibleRadio-http://127.0.0.1:9/studio/playlist.m3u8"));
        // The end in the page's settings is the record's 1231 as a time of this day; the timer
        // exit depends on it.
        EXPECT_EQ(radio->settings().end, korea(12, 31));
        EXPECT_TRUE(screen.wakeLock.enabled);
        EXPECT_TRUE(screen.audio()->videoPlaying());
        // The radio's own player falls silent while the video is marked as playing; after the exit
        // both must be the other way round.
        EXPECT_FALSE(screen.audio()->player().playbackState().playing);
        EXPECT_TRUE(screen.panelsHidden());
        ASSERT_NE(radio->chatBoard(), nullptr);

        // Turns null when the page is destroyed, which shows that it has really gone and is not
        // just hidden.
        QPointer<RouteDesktopVisibleRadio> guard(radio);
        switch (exit) {
        // Less than 60 seconds remain until 12:31, so 61 seconds carry the clock past the end.
        case Exit::timer: screen.services.settle(61 * 1000); break;
        case Exit::lifecyclePaused: radio->onLifecycleStateChanged(AppLifecycleState::paused); break;
        case Exit::lifecycleHidden: radio->onLifecycleStateChanged(AppLifecycleState::hidden); break;
        case Exit::lifecycleDetached: radio->onLifecycleStateChanged(AppLifecycleState::detached); break;
        case Exit::backButton: screen.tap(radio->playerWidget()->backButton()); break;
        }
        screen.services.settle();
        // The radio starts again outside the screen's own clock, so real time is allowed for it.
        // The result is not used here because the playing state is checked below.
        testing_support::waitUntil([&] {
            screen.services.settle(0);
            return screen.audio()->player().playbackState().playing;
        });
        EXPECT_TRUE(guard.isNull());
        // One enable and one disable, however the page was left: an exit that cleaned up both when
        // asked to close and when destroyed would count two.
        EXPECT_EQ(screen.wakeLock.enables, 1);
        EXPECT_EQ(screen.wakeLock.disables, 1);
        EXPECT_FALSE(screen.audio()->videoPlaying());
        EXPECT_TRUE(screen.audio()->player().playbackState().playing);
        EXPECT_TRUE(screen.panelsShown());
        EXPECT_EQ(screen.root->routes().size(), 1);
    }
}

TEST(RouteDesktopVisibleRadio, StaysOpenUntilTheNextDaysEndAcrossMidnight)
{
    // Opened at 23:59:30 with an end of 1, which is 00:01. That time has passed today, so it means
    // the next day, 90 seconds away.
    VisibleRadioScreen screen(live_testing::visibleRadio(2300, 1), koreaMs(23, 59, 30));
    QPointer<RouteDesktopVisibleRadio> radio = screen.open();
    ASSERT_FALSE(radio.isNull());
    EXPECT_EQ(radio->settings().end, korea(0, 1, 0, 1));
    // Advances 85,700 ms, after which the page must still be open; 1,400 ms more must close it.
    // The time that passed while the screen was built and the page opened counts towards the 90
    // seconds too, so a change to the waits in those helpers shifts both checks against the timer.
    screen.services.settle(90 * 1000 - 1000 - 400 - 2900);
    EXPECT_FALSE(radio.isNull());
    EXPECT_TRUE(radio->isExitTimerActive());
    screen.services.settle(1400);
    EXPECT_TRUE(radio.isNull());
}

TEST(RouteDesktopVisibleRadio, FullScreenPageLeavesOnlyMainOnTheRootNavigatorHoweverItEnds)
{
    enum class End {
        pageBackThenTimer,
        pageActionThenBack,
        timerWhileFullScreen
    };
    for (End end : {End::pageBackThenTimer, End::pageActionThenBack, End::timerWhileFullScreen}) {
        SCOPED_TRACE(static_cast<int>(end));
        VisibleRadioScreen screen;
        QPointer<RouteDesktopVisibleRadio> radio = screen.open();
        ASSERT_FALSE(radio.isNull());
        // Full screen is a page of its own on the root navigator above the main screen, hence the
        // two routes, while the window itself is switched as well.
        screen.tap(radio->playerWidget()->fullScreenButton());
        screen.services.settle();
        EXPECT_TRUE(screen.windowManager.isFullScreen());
        EXPECT_TRUE(radio->isFullScreen());
        ASSERT_EQ(screen.root->routes().size(), 2);
        auto *page = qobject_cast<toolkit::PageRoute *>(screen.root->currentRoute());
        ASSERT_NE(page, nullptr);
        // The full screen page holds a PlayerWidget directly. Its back and full screen buttons end
        // full screen only; the back button of the radio's own widget leaves the radio.
        auto *full = qobject_cast<PlayerWidget *>(page->page());
        ASSERT_NE(full, nullptr);
        EXPECT_TRUE(full->isFullScreen());

        switch (end) {
        // Back from full screen leaves the radio open, now at its normal size, and the timer
        // closes it later.
        case End::pageBackThenTimer:
            screen.tap(full->backButton());
            screen.services.settle();
            EXPECT_FALSE(screen.windowManager.isFullScreen());
            EXPECT_FALSE(radio->isFullScreen());
            screen.services.settle(61 * 1000);
            break;
        case End::pageActionThenBack:
            screen.tap(full->fullScreenButton());
            screen.services.settle();
            EXPECT_FALSE(screen.windowManager.isFullScreen());
            screen.tap(radio->playerWidget()->backButton());
            break;
        // The hardest order: the end comes while the full screen page still lies on top, so both
        // that page and the radio under it have to go.
        case End::timerWhileFullScreen: screen.services.settle(61 * 1000); break;
        }
        screen.services.settle();
        EXPECT_TRUE(radio.isNull());
        EXPECT_FALSE(screen.windowManager.isFullScreen());
        // One route too few removed leaves the full screen page behind, one too many takes the
        // main screen away; the count, the name and the living main screen rule out both.
        ASSERT_EQ(screen.root->routes().size(), 1);
        EXPECT_EQ(screen.root->currentRoute()->settings().name, QStringLiteral("/main"));
        EXPECT_FALSE(screen.main.isNull());
        EXPECT_EQ(screen.wakeLock.disables, 1);
    }
}

TEST(RouteDesktopVisibleRadio, DecliningToStopTheRecordingKeepsTheRadioPlayingUnderTheVideo)
{
    // The listener answers the stop-recording question with "아니오".
    class Declining final : public PlayerDialogPresenter
    {
    public:
        QStringList asked;
        // Each question is noted before it is answered, so the test can tell that exactly one was
        // asked and which.
        QCoro::Task<std::optional<int>> showTwobuttonDialog(QString message, QString, QString, bool) override
        {
            asked.append(message);
            // The index of the second button, the refusal.
            co_return 1;
        }
        bool showOnebuttonDialog(QString) override { return true; }
        bool closeOnebuttonDialog(const QString &) override { return false; }
    };
    VisibleRadioScreen screen;
    auto dialogs = std::make_shared<Declining>();
    // In place before anything can ask, since opening the visible radio during a recording is what
    // raises the question.
    screen.player().setDialogPresenter(dialogs);
    // Recording starts with 0 as its success value; without a running recording there would be
    // nothing to decline.
    ASSERT_EQ(testing_support::runTask(screen.player().startRecord(QStringLiteral("아침 방송_20261214123000"))), 0);
    ASSERT_TRUE(screen.audio()->player().playbackState().playing);
    ASSERT_NE(screen.open(), nullptr);
    EXPECT_EQ(dialogs->asked, QStringList{PlayerProvider::kStopRecordingQuestion});
    EXPECT_TRUE(screen.audio()->isRecording());
    // Differs from the usual opening, where the radio pauses: stopping it here would end the
    // recording that the listener chose to keep.
    EXPECT_TRUE(screen.audio()->player().playbackState().playing);
    EXPECT_TRUE(screen.audio()->videoPlaying());
}

TEST(RouteDesktopVisibleRadio, OnlyAWebAddressShowsTheIconAndAPageWithoutOneSaysSoAndLeavesByItsBackArrow)
{
    // A blank, a local file and a stream of another scheme: none is a web address, and the blank
    // is not an empty string either.
    for (const char *address : {" ", "file:///etc/passwd", "rtsp://127.0.0.1/studio"}) {
        SCOPED_TRACE(address);
        VisibleRadioScreen screen(live_testing::visibleRadio(1200, 1400, QString::fromLatin1(address)));
        EXPECT_TRUE(screen.panel()->controller().visibleRadioIsEmpty());
        EXPECT_DOUBLE_EQ(screen.panel()->iconValue(ControlFloatingLivePanel::visibleRadio), 0.0);
        // Calls the controller directly, past the hidden icon, to show that it opens nothing for
        // such a record by itself.
        toolkit::fireAndForget(screen.panel()->controller().openVisibleRadio(screen.panel()), QStringLiteral("test"));
        screen.services.settle();
        EXPECT_EQ(screen.radio(), nullptr);

        // A page given such an address anyway plays nothing, says so, and its back arrow
        // leaves also after the controls' time is over.
        RouteDesktopVisibleRadio::Settings settings;
        settings.url = QString::fromLatin1(address);
        settings.start = korea(12, 0);
        settings.end = korea(14, 0);
        settings.playerProvider = &screen.player();
        const toolkit::AppContext services = screen.main->pageContext();
        auto *tabs = qobject_cast<toolkit::Navigator *>(RoziziNavigator::getRootNavigatorContext(screen.panel()));
        ASSERT_NE(tabs, nullptr);
        toolkit::fireAndForget(
            tabs->push(new toolkit::PageRoute([services, settings] { return new RouteDesktopVisibleRadio(services, settings); })),
            QStringLiteral("test"));
        screen.services.settle();
        QPointer<RouteDesktopVisibleRadio> radio = screen.radio();
        ASSERT_FALSE(radio.isNull());
        ASSERT_NE(screen.video(), nullptr);
        // The player exists but was never given an address, so nothing was tried and then failed.
        EXPECT_TRUE(screen.video()->opened.isEmpty());
        EXPECT_TRUE(radio->playerWidget()->unavailableLabel()->isVisible());
        EXPECT_EQ(radio->playerWidget()->unavailableLabel()->text(), PlayerWidget::kUnavailableText);
        // Waits until the controls have had their time and would normally be hidden, so that the
        // tap after it shows that the way out remains.
        screen.services.settle(PlayerWidget::kHideMs + 1000);
        screen.tap(radio->playerWidget()->backButton());
        screen.services.settle();
        EXPECT_TRUE(radio.isNull());
    }
}

TEST(RouteDesktopVisibleRadio, AStreamThatFailsSaysSo)
{
    VisibleRadioScreen screen;
    RouteDesktopVisibleRadio *radio = screen.open();
    ASSERT_NE(radio, nullptr);
    // Checked before the failure too, so that the label's appearance can only come from it.
    EXPECT_FALSE(radio->playerWidget()->unavailableLabel()->isVisible());
    screen.video()->fail(QStringLiteral("no stream"));
    screen.services.settle();
    EXPECT_TRUE(radio->playerWidget()->unavailableLabel()->isVisible());
}

// On the real engine: it gives up on such an address within milliseconds, and the page must
// say so from what the engine reported then, whatever the engine reads by the time the news
// arrives.
TEST(RouteDesktopVisibleRadio, AVideoRefusedOrNotFoundSaysSoWithinThreeSecondsAndBackLeaves)
{
    fakes::FakeHttpServer notFound; // answers 404 to everything
    ASSERT_TRUE(notFound.listen());
    // The two ways to fail: nothing listens on the first port, so the connection is refused, and
    // the second server answers but has no such stream.
    const QStringList addresses{QStringLiteral("http://127.0.0.1:%1/studio/playlist.m3u8").arg(fakes::FakeHttpServer::closedPort()),
                                notFound.origin().toString() + QStringLiteral("/studio/playlist.m3u8")};
    for (const QString &address : addresses) {
        SCOPED_TRACE(address.toStdString());
        VisibleRadioScreen screen(live_testing::visibleRadio(1200, 1231, address));
        // The dummy audio output lets the engine run on a machine without a sound device.
        platform::VlcMediaEngine engine{{QStringLiteral("--aout=adummy")}};
        // The real engine is installed only while the page opens and makes its video player; the
        // screen's fake engine returns right after it for everything else.
        platform::installMediaEngine(&engine); // for the video player only
        QPointer<RouteDesktopVisibleRadio> radio = screen.open();
        platform::installMediaEngine(&screen.services.env.engine);
        ASSERT_FALSE(radio.isNull());
        QLabel *unavailable = radio->playerWidget()->unavailableLabel();
        // Three seconds of real time, since the real engine does not follow the screen's clock.
        EXPECT_TRUE(testing_support::waitUntil([&] { return unavailable->isVisible(); }, 3000));
        EXPECT_EQ(unavailable->text(), PlayerWidget::kUnavailableText);
        // The page has to be gone before the round ends: the engine is declared after the screen
        // and is therefore destroyed before it, and a page still open would hold a player of an
        // engine that no longer exists.
        screen.tap(radio->playerWidget()->backButton());
        screen.services.settle();
        EXPECT_TRUE(radio.isNull());
        // Gives the workers up to ten seconds to finish while the engine still lives.
        EXPECT_TRUE(platform::MediaWorkers::waitForAll(std::chrono::seconds(10)));
    }
}

TEST(PlayerWidget, ProgressFollowsTheClockInAWindowAndTheEngineWithout)
{
    struct Case
    {
        const char *name;
        QDateTime start;
        QDateTime end;
        QDateTime now;
        qint64 position;
        qint64 duration;
        qint64 value; // from the minimum
        qint64 range; // maximum - minimum
        QString startLabel;
        QString endLabel;
    };
    // With different start and end the clock decides: 12:30 in a window from 12:00 to 14:00 is 30
    // of 120 minutes, and times outside are held at 0 or 120. An equal start and end mean no
    // window, so the engine's numbers count: 3,723,500 ms is 1:02:03.5. Past the duration, 9000 of
    // 5000, the value is held at 5000 while the label still shows nine seconds.
    const QList<Case> cases{
        {"clock inside", korea(12, 0), korea(14, 0), korea(12, 30), 0, 0, 30 * 60000, 120 * 60000, "12:00:00", "14:00:00"},
        {"clock before the start", korea(12, 0), korea(14, 0), korea(11, 0), 0, 0, 0, 120 * 60000, "12:00:00", "14:00:00"},
        {"clock after the end", korea(12, 0), korea(14, 0), korea(15, 0), 0, 0, 120 * 60000, 120 * 60000, "12:00:00", "14:00:00"},
        {"engine", korea(12, 0), korea(12, 0), korea(12, 30), 65000, 3723500, 65000, 3723500, "0:01:05.000000", "1:02:03.500000"},
        {"engine past its duration", korea(12, 0), korea(12, 0), korea(12, 30), 9000, 5000, 5000, 5000, "0:00:09.000000", "0:00:05.000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = PlayerWidget::progressFor(c.start, c.end, c.now, c.position, c.duration);
        // Only distances from the minimum are compared, so it does not matter here where the scale
        // itself begins.
        EXPECT_EQ(p.value - p.minimum, c.value);
        EXPECT_EQ(p.maximum - p.minimum, c.range);
        EXPECT_EQ(p.startLabel, c.startLabel);
        EXPECT_EQ(p.endLabel, c.endLabel);
    }
}

TEST(PlayerWidget, ControlsHideAfterThreeSecondsAndATapTogglesThem)
{
    testing_support::ScreenServices services(koreaMs(12, 30));
    fakes::FakeMediaEngine &engine = services.env.engine;
    // Owned here and declared before the widget, so it outlives the widget, which holds only a
    // plain pointer to it.
    auto player = engine.createPlayer(1, {});
    PlayerWidget::Settings settings;
    settings.player = player.get();
    settings.start = korea(12, 0);
    settings.end = korea(14, 0);
    PlayerWidget widget(settings);
    widget.resize(432, 243);
    widget.show();
    // 2,900 ms is just short of the three seconds; the next 500 ms pass them and leave time for
    // the fade.
    services.settle(2900);
    EXPECT_FALSE(widget.controlsHidden());
    services.settle(500);
    EXPECT_TRUE(widget.controlsHidden());
    EXPECT_FALSE(widget.controls()->isVisible()); // faded out: it takes no input
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(200, 120));
    EXPECT_FALSE(widget.controlsHidden());
    EXPECT_TRUE(widget.controls()->isVisible());
    // One second is within the three, so the controls are still shown and the second tap is what
    // hides them.
    services.settle(1000);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(200, 120));
    EXPECT_TRUE(widget.controlsHidden());
    // Passes the moment at which the time begun by the first tap would have run out; it must not
    // bring the controls back.
    services.settle(5000);
    EXPECT_TRUE(widget.controlsHidden());
}
