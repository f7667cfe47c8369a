// The tabs and rows of the programme home's lists and the events on their own, on the screens'
// services (virtual time, the fake server) with demo data of every state; and the event page
// in the window, opened from the events tab.
#include "tests/gallery/gallery_tiles.h"

#include "app/apis/manager_api.h"
#include "app/controllers/controller_route_main.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/models/model_blocked_user.h"
#include "app/routes/route_event_detail.h"
#include "app/routes/route_main.h"
#include "app/widgets/panels/panel_attendance_rank.h"
#include "app/widgets/panels/panel_tab_music_schedule.h"
#include "app/widgets/tiles/tile_event.h"
#include "app/widgets/tiles/tile_rank_item.h"
#include "app/widgets/tiles/tile_song.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_demo_member.h"
#include "tests/gallery/gallery_main_tabs.h"
#include "tests/gallery/gallery_picture.h"
#include "tests/gallery/gallery_standin_pictures.h"
#include "tests/gallery/gallery_state.h"
#include "tests/gallery/gallery_variant.h"
#include "tests/support/fake_sign_in.h"
#include "tests/support/screen_services.h"
#include "toolkit/page_route.h"

#include <QDir>
#include <QJsonArray>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

namespace gallery {

namespace {

using fakes::FakeReply;

// Compact JSON bytes, the form in which the routes below hand their objects to the fake server.
QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The demo songs' album pictures: covers the stand-in draws for its own songs, served by the
// fake server.
const QStringList kSongPictures{QStringLiteral("/pictures/song_100201.png"), QStringLiteral("/pictures/song_live_a.png"),
                                QStringLiteral("/pictures/song_100204.png")};

// The full address of the cover for song n, counted from 1. The three covers repeat: song 2 takes
// index 1, song 4 takes index 3 % 3 = 0, the first again. An n of 0 would give index -1, outside
// the list.
QString songPicture(int n)
{
    QString origin = APIManager::origin(APIManager::Server::appData).toString(QUrl::FullyEncoded);
    // Each path begins with a slash, so one left at the end of the origin would be doubled and the
    // request would no longer match the path served.
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return origin + kSongPictures.at((n - 1) % kSongPictures.size());
}

// One entry of a song list reply. n sets the order, the key (song 3 gets 7003) and the cover, so
// it must differ within a list; the title also serves as the alternative title.
QJsonObject song(int n, const QString &songID, const QString &title, const QString &artist, const QString &time, int likes, int myLike,
                 const QString &link = {})
{
    return QJsonObject{{QStringLiteral("Order"), n}, {QStringLiteral("SongProgPK"), 7000 + n}, {QStringLiteral("SongID"), songID}, {QStringLiteral("Title"), title}, {QStringLiteral("AlterTitle"), title}, {QStringLiteral("Artist"), artist}, {QStringLiteral("StartTime"), time}, {QStringLiteral("likeCnt"), likes}, {QStringLiteral("myLike"), myLike}, {QStringLiteral("Link"), link}, {QStringLiteral("Image"), songPicture(n)}};
}

// A song list reply that depends only on how the date ends: "2026-12-14" gets three songs, while
// any other text, such as "none", gets a successful reply with an empty list. The three songs
// cover a liked one with a link, one without an artist and with the ID 0, and one with a very long
// title and no likes.
QByteArray songs(const QString &fetchDate)
{
    QJsonArray list;
    if (fetchDate.endsWith(QLatin1String("14"))) {
        list = {song(1, QStringLiteral("101"), QStringLiteral("봄날의 산책"), QStringLiteral("하늘밴드"), QStringLiteral("09:05"), 12, 1,
                     QStringLiteral("https://music.example/101")),
                song(2, QStringLiteral("0"), QStringLiteral("청취자 신청곡 (라이브)"), QString(), QStringLiteral("09:12"), 3, 0),
                song(3, QStringLiteral("103"), QStringLiteral("아주 긴 제목의 노래는 두 줄까지 보이고 그 뒤는 말줄임표로 끝납니다 정말로"),
                     QStringLiteral("가수"), QStringLiteral("09:20"), 0, 0)};
    }
    return json(QJsonObject{{QStringLiteral("Result"), QJsonObject{{QStringLiteral("Result"), QStringLiteral("SUC")}}},
                            {QStringLiteral("SongList"), list}});
}

// One row of the ranking reply. User numbers are 5000 + n, so the rows used here, up to 5100,
// never collide with the signed-in member 10001.
QJsonObject rank(int n, const QString &name, const QString &id, const QString &area, int count)
{
    // clang-format off
    return QJsonObject{{QStringLiteral("rankNo"), n},   {QStringLiteral("userNo"), 5000 + n}, {QStringLiteral("dispName"), name},
                       {QStringLiteral("userID"), id},  {QStringLiteral("area"), area},      {QStringLiteral("attendCnt"), count}};
    // clang-format on
}

// One reply to an event. The ID also sets the minute, so the times rise with the IDs: reply 3 is
// dated 09:13:00. IDs above 49 would give a minute that does not exist.
QJsonObject eventReply(int id, int userNo, const QString &name, const QString &text)
{
    // clang-format off
    return QJsonObject{{QStringLiteral("replyID"), id},  {QStringLiteral("userNo"), userNo}, {QStringLiteral("dispName"), name},
                       {QStringLiteral("content"), text}, {QStringLiteral("modDate"), QStringLiteral("2026-12-14 09:%1:00").arg(10 + id)}};
    // clang-format on
}

// Stacks the children from top to bottom without gaps on a white page. The layout makes the page
// their parent, so they are deleted with it and callers must not delete them.
QWidget *whiteColumn(const QList<QWidget *> &children)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *child : children)
        layout->addWidget(child);
    // Takes up the height that is left, so that short content stays at the top instead of being
    // spread over the page.
    layout->addStretch(1);
    return page;
}

// The tabs and rows on their own (fixtures), each on a white page of the window's size.
void renderTileFixtures(const QString &outDir)
{
    // The clock starts on a date ending in 14, the ending songs() needs before it returns any
    // entries. A panel that asks for the current day therefore gets the three songs.
    testing_support::ScreenServices services(QDateTime(QDate(2026, 12, 14), QTime(10, 30)).toMSecsSinceEpoch());
    const auto save = [&outDir](QWidget *window, const QString &name, gallery::Shows meant) {
        gallery::savePicture(window, QDir(outDir).filePath(QStringLiteral("tiles-") + name + QStringLiteral(".png")), meant);
    };
    AuthManager::setUserNo(10001);
    AuthManager::setUserID(QStringLiteral("demo"));
    AuthManager::setDispName(QStringLiteral("데모"));
    services.env.prefs.setBool(QStringLiteral("signOut"), false);
    auto &server = services.env.server;
    for (const QString &picture : kSongPictures)
        serveStandinPicture(server, picture);
    // The thumbnails for the event cards further down; only these three exist, so a card with
    // another event ID has to borrow one of them.
    for (int id : {31, 32, 33})
        serveStandinPicture(server, QStringLiteral("/upload/img_cs_event/event_%1_thumb.png").arg(id));
    serveStandinPicture(server, QStringLiteral("/upload/img_cs_event/event_31.png"));
    // The stand-in's banner advertisement, as the advertising server names it.
    serveStandinPicture(server, QStringLiteral("/ad/banner_1.png"));
    // Built once here and copied into the handler, which the server keeps and runs later, when a
    // page asks for its banner.
    const QString bannerUrl = server.origin().toString() + QStringLiteral("/ad/banner_1.png");
    server.route(QStringLiteral("/InfoCache_Adver_Banner.asp"), [bannerUrl](const fakes::RecordedRequest &) {
        QJsonArray list{QJsonObject{{QStringLiteral("AdverID"), 1},
                                    {QStringLiteral("AdverURL"), bannerUrl},
                                    {QStringLiteral("LinkURL"), QStringLiteral("https://ads.example/1")}}};
        return FakeReply::json(json(QJsonObject{{QStringLiteral("Banner"), list}}));
    });
    // The programme number picks the state: 3 fails with status 500, 2 passes a date that matches
    // nothing and so gets an empty list, and the others get the songs of the requested date.
    server.route(QStringLiteral("/50/02/GetInfo_Song_List.asp"), [](const fakes::RecordedRequest &request) {
        const int pid = request.queryValue(QStringLiteral("pid")).toInt();
        if (pid == 3)
            return FakeReply::text("down", 500);
        return FakeReply::json(songs(pid == 2 ? QStringLiteral("none") : request.queryValue(QStringLiteral("fetchDate"))));
    });
    // The same split as for the songs, except that only programme 1 has a ranking: 3 fails and
    // every other number gets an empty list.
    server.route(QStringLiteral("/50/05/GetInfo_Attend_Top100.asp"), [](const fakes::RecordedRequest &request) {
        const int pid = request.queryValue(QStringLiteral("pid")).toInt();
        if (pid == 3)
            return FakeReply::text("down", 500);
        QJsonArray list;
        if (pid == 1) {
            // The rows jump from rank 4 to rank 100 so that one picture shows the first places, an
            // ordinary place and a three-digit number.
            list = {rank(1, QStringLiteral("새벽별"), QStringLiteral("dawnstar12"), QStringLiteral("부산"), 120),
                    rank(2, QStringLiteral("라디오키드"), QStringLiteral("radiok"), QStringLiteral("서울"), 118),
                    rank(3, QStringLiteral("달빛"), QStringLiteral("moo"), QStringLiteral("대구"), 97),
                    rank(4, QStringLiteral("아침햇살"), QStringLiteral("morningsun"), QStringLiteral("광주"), 80),
                    rank(100, QStringLiteral("백번째"), QStringLiteral("hundredth"), QStringLiteral("제주"), 12)};
        }
        return FakeReply::json(json(QJsonObject{{QStringLiteral("Prog_Attend_Top100"), list}}));
    });
    server.route(QStringLiteral("/50/05/GetInfo_Attend_My_Cnt.asp"),
                 FakeReply::json(json(QJsonObject{{QStringLiteral("myDispName"), QStringLiteral("데모")},
                                                  {QStringLiteral("myUserID"), QStringLiteral("demo")},
                                                  {QStringLiteral("myArea"), QStringLiteral("서울")},
                                                  {QStringLiteral("myAttendCnt"), 12}})));
    server.route(QStringLiteral("/50/09/GetInfo_VAVEvent_Reply.asp"), [](const fakes::RecordedRequest &) {
        QJsonArray list{eventReply(1, 10001, QStringLiteral("데모"), QStringLiteral("제 댓글은 지울 수 있어요")),
                        eventReply(2, 2003, QStringLiteral("가려진 청취자"), QStringLiteral("보이지 않는 댓글")),
                        eventReply(3, 2004, QStringLiteral("햇살"), QStringLiteral("응모합니다! 꼭 당첨되고 싶어요."))};
        return FakeReply::json(json(QJsonObject{{QStringLiteral("Event_Reply"), list}}));
    });
    // Has to be in place before addBlockedUser runs below, since that request is what it answers.
    server.route(QStringLiteral("/50/08/SetInfo_HideUser.asp"), FakeReply::json("{\"Result\":\"SUC\"}"));

    testing_support::FakeSignIn signIn;
    toolkit::AppContext context = services.context;
    // The context receives only the address of this local object, so no page may use it after this
    // function returns; the window is therefore taken down at the end.
    context.provide<SignInService>(&signIn);
    ModelBlockedUser hidden;
    hidden.hideUserNo = 2003;
    hidden.hideProtoVer = 2;
    hidden.hideDispName = QStringLiteral("가려진 청취자");
    try {
        testing_support::runTask(services.context.get<MyDataManager>().addBlockedUser(hidden));
    } catch (const std::exception &) {
        // Without the server's answer the row shows unmarked.
    }

    // Shows what build makes as a page in a window of the current variant's size and saves it
    // under name. Both lambdas hold their own copy of build, because the route keeps its builder
    // beyond the call that made it. meant tells savePicture what kind of picture to expect.
    const auto page = [&](const std::function<QWidget *()> &build, const QString &name, gallery::Shows meant = gallery::Shows::loaded) {
        toolkit::Navigator *window = services.show([build] { return new toolkit::PageRoute([build] { return build(); }); }, currentVariant().window);
        save(window, name, meant);
    };

    // The tabs: programme 1 has songs and a ranking, 2 has none, 3 cannot be had.
    for (const auto &[pid, state] : {std::pair{1, "list"}, std::pair{2, "empty"}, std::pair{3, "error"}}) {
        // Programme 3 is answered with status 500, so its pictures are declared as errors; the
        // other two must come out loaded, the empty one included.
        const gallery::Shows meant = pid == 3 ? gallery::Shows::error : gallery::Shows::loaded;
        // pid is copied into the capture because a structured binding cannot be captured by
        // reference in C++17. With the state added, programme 1 is saved as
        // "tiles-music_schedule_list.png".
        page([&, pid = pid] { return new PanelTabMusicSchedule(context, pid, QStringLiteral("home"), true); },
             QStringLiteral("music_schedule_") + QLatin1String(state), meant);
        // The same three programme numbers work here because the ranking route splits them in the
        // same way.
        page([&, pid = pid] { return new PanelAttendanceRank(context, pid); }, QStringLiteral("attendance_") + QLatin1String(state), meant);
    }
    // Programme 1 again, so that this variant of the panel also has songs to show.
    page([&] { return new PanelTabMusicSchedule(context, 1, QStringLiteral("main"), false); }, QStringLiteral("music_schedule_sheet"));

    // The rows.
    page(
        [&] {
            QList<QWidget *> rows;
            TileSong::Options options;
            options.pid = 1;
            options.date = QStringLiteral("2026-12-14");
            options.showLike = true;
            options.showLikeCount = true;
            // The rows are read from the same reply the server gives, without a request, so the
            // song data here and in the tabs cannot drift apart.
            const QJsonArray list = QJsonDocument::fromJson(songs(QStringLiteral("2026-12-14"))).object().value(QStringLiteral("SongList")).toArray();
            for (const QJsonValue &value : list)
                rows.append(new TileSong(context, std::make_shared<ModelSong>(ModelSong::fromJson(value.toObject())), options));
            // The first song once more with default options, to compare with the row above that
            // has the programme, date and like settings filled in.
            rows.append(new TileSong(context, std::make_shared<ModelSong>(ModelSong::fromJson(list.at(0).toObject())), TileSong::Options{}));
            // Ranks 1 to 4 and a three-digit one. The count falls as the rank number grows: 130 -
            // n gives 129 for the first and 30 for the hundredth.
            for (int n : {1, 2, 3, 4, 100})
                rows.append(new TileRankItem(QStringLiteral("청취자%1").arg(n), n, QStringLiteral("listener%1").arg(n), QStringLiteral("서울"), 130 - n));
            return whiteColumn(rows);
        },
        QStringLiteral("rows"));
    // A listener's request sung live has no album picture: its row shows the song's default
    // picture in the picture's place.
    page(
        [&] {
            QJsonObject request = song(1, QStringLiteral("0"), QStringLiteral("청취자 신청곡 (라이브)"), QString(), QStringLiteral("09:12"), 3, 0);
            // song() always fills in a cover, so the value is replaced by an empty one; inserting
            // under an existing key overwrites it.
            request.insert(QStringLiteral("Image"), QString());
            TileSong::Options options;
            options.pid = 1;
            options.date = QStringLiteral("2026-12-14");
            return whiteColumn({new TileSong(context, std::make_shared<ModelSong>(ModelSong::fromJson(request)), options)});
        },
        QStringLiteral("song_without_picture_placeholder"), gallery::Shows::placeholder);
    page(
        [&] {
            QList<QWidget *> cards;
            // One card for each event type used here. Types 1 to 3 become events 31 to 33 with
            // their own thumbnails; type 0 becomes event 30, which has none served, and borrows
            // that of event 31.
            for (int type : {1, 2, 3, 0}) {
                ModelVavEvent event;
                event.eventID = 30 + type;
                event.eventType = type;
                event.title = QStringLiteral("카드 %1: 연말 감사 이벤트와 공개방송 안내").arg(type);
                event.thumb = QStringLiteral("event_%1_thumb.png").arg(type == 0 ? 31 : 30 + type);
                cards.append(tileEvent(context, event));
            }
            // In a list that scrolls, as the events tab holds them: four cards are taller
            // than the window.
            auto *list = new QScrollArea;
            list->setFrameShape(QFrame::NoFrame);
            // Lets the column follow the width of the visible area; without it the cards would
            // keep the column's own size hint.
            list->setWidgetResizable(true);
            // The scroll area takes ownership of the column, and through it of the cards.
            list->setWidget(whiteColumn(cards));
            return list;
        },
        QStringLiteral("event_cards"));

    // Locals are destroyed in reverse order, so signIn would go before services and the window it
    // holds. Closing the window here ends the pages while the sign-in object and the context they
    // were built with still exist.
    services.window.reset();
}

// The first event of the events tab opened, as the demo member (who hides one listener) sees
// it: its page with the member's own reply and the hidden author's.
void renderEventDetail(const QString &outDir)
{
    GalleryAppShell shell(outDir);
    // Declared after the shell it is made from, so it is destroyed first, while the shell still
    // exists.
    const DemoMemberSignedIn member(shell);
    // Set before the event is opened, so the page's request finds these replies. The first carries
    // the member's own number, and 2003 is the listener hidden just below.
    shell.graph.standin.server(QStringLiteral("appData")).route(QStringLiteral("/50/09/GetInfo_VAVEvent_Reply.asp"), [](const fakes::RecordedRequest &) {
        QJsonArray list{eventReply(1, DemoMemberSignedIn::kUserNo, QStringLiteral("데모청취자"), QStringLiteral("제 댓글은 지울 수 있어요")),
                        eventReply(2, 2003, QStringLiteral("가려진 청취자"), QStringLiteral("보이지 않는 댓글")),
                        eventReply(3, 2004, QStringLiteral("햇살"), QStringLiteral("응모합니다! 꼭 당첨되고 싶어요."))};
        return FakeReply::json(json(QJsonObject{{QStringLiteral("Event_Reply"), list}}));
    });
    ModelBlockedUser hidden;
    hidden.hideUserNo = 2003;
    hidden.hideProtoVer = 2;
    hidden.hideDispName = QStringLiteral("가려진 청취자");
    try {
        // Done before the page is opened, so that the page is built with this listener already
        // hidden.
        testing_support::runTask(shell.graph.root.myDataManager().addBlockedUser(hidden));
    } catch (const std::exception &) {
        // Without the server's answer the row shows unmarked.
    }
    // The events tab chosen on the bottom bar, as the listener does.
    RouteMain *main = showMainTab(shell, RouteMainController::kEventTab);
    if (!main)
        return;
    // The name under which a state that never arrives is recorded, matching the group and state
    // passed to shoot at the end.
    const QString picture = QStringLiteral("tiles-event_detail");
    QWidget *card = nullptr;
    // Cards may exist before they can be seen, so the first visible one is taken, not simply the
    // first found. The condition writes card itself, which is why it is not null once the wait has
    // succeeded.
    if (!waitForState(shell, picture, QStringLiteral("the events tab's first event"), [&] {
            const QList<TileEvent *> cards = main->findChildren<TileEvent *>();
            const auto shown = std::find_if(cards.cbegin(), cards.cend(), [](TileEvent *tile) { return tile->isVisible(); });
            card = shown == cards.cend() ? nullptr : *shown;
            return card != nullptr;
        }))
        return;
    QWidget *title = card->findChild<QWidget *>(QStringLiteral("eventTitle"));
    // The click aims at the middle of the title, or at the middle of the whole card when no title
    // is found.
    QWidget *tapped = title ? title : card;
    // Sent to the native window rather than to the widget, so the click is delivered by position
    // as a real one would be; the point must therefore be converted to the window's coordinates.
    QTest::mouseClick(shell.manager.windowHandle(), Qt::LeftButton, {}, tapped->mapTo(&shell.manager, tapped->rect().center()));
    // Looks at the last event page found and holds once it is visible. If it never shows, the
    // state is recorded as missing and no picture is taken.
    if (waitForState(shell, picture, QStringLiteral("the event's page with its replies"), [&] {
            const auto pages = main->findChildren<RouteEventDetail *>();
            return !pages.isEmpty() && pages.constLast()->isVisible();
        })) {
        // The page being visible does not mean that its content is in, so the shell settles once
        // more before the picture.
        shell.settleLoaded();
        shell.shoot(QStringLiteral("tiles"), QStringLiteral("event_detail"));
    }
}

} // namespace

// The fixtures come first and take their services down on return, before the second part builds a
// shell of its own.
void renderTilesGallery(const QString &outDir)
{
    renderTileFixtures(outDir);
    renderEventDetail(outDir);
}

} // namespace gallery
