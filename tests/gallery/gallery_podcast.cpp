// The podcast player and the dialogs of the later screens in the gallery, on the main
// screen's services (virtual time, the fake engine) with the radio playing.
#include "tests/gallery/gallery_podcast.h"

#include "app/controllers/controller_control_slide_player.h"
#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/desktop/desktop_file_manager.h"
#include "app/managers/manager_alarm.h"
#include "app/managers/manager_goto.h"
#include "app/models/model_podcast_program.h"
#include "app/routes/route_one_to_one_ask.h"
#include "app/widgets/controls/control_floating_bottom_panel.h"
#include "app/widgets/controls/control_podcast_player.h"
#include "app/widgets/controls/control_slide_player.h"
#include "app/widgets/dialogs/dialog_before_onetooneask.h"
#include "app/widgets/dialogs/dialog_instant_player.h"
#include "app/widgets/dialogs/dialog_music_scheldule.h"
#include "app/widgets/dialogs/dialog_program_info.h"
#include "app/widgets/dialogs/dialog_stopper_time.h"
#include "tests/app/controllers/radio_player_fixture.h"
#include "tests/gallery/gallery_picture.h"
#include "tests/gallery/gallery_standin_pictures.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QDir>
#include <QVBoxLayout>

namespace gallery {

namespace {

PodcastPanelData demoEpisode()
{
    PodcastPanelData data;
    data.program.progID = 11003;
    data.program.category = 1;
    data.program.progName = QStringLiteral("아침 뉴스 브리핑");
    data.program.thumb = ModelPodcastProgram::imageUrl(QStringLiteral("pc_11003_t.jpg"));
    data.program.img = ModelPodcastProgram::imageUrl(QStringLiteral("pc_11003.jpg"));
    data.episode.itemID = 30025;
    data.episode.itemTitle = QStringLiteral("25회 오늘의 뉴스");
    data.episode.desc = QStringLiteral("출근길에 듣는 오늘의 뉴스, 25회 다시 듣기");
    data.episode.cntReply = 3;
    return data;
}

} // namespace

void renderPodcastGallery(const QString &outDir)
{
    using radio_player_testing::koreaMs;
    radio_player_testing::PlayingServices s(koreaMs(10, 30), 0, radio_player_testing::wholeDay(QStringLiteral("굿모닝 라디오"), 1));
    const auto save = [&outDir](QWidget *window, const QString &name) {
        gallery::savePicture(window, QDir(outDir).filePath(name + QStringLiteral(".png")));
    };
    // The episode's replies and the programme's songs of the day, as the servers answer them.
    auto &server = s.services.env.server;
    server.route(QStringLiteral("/50/03/GetInfo_Podcast_Item_Reply.asp"),
                 fakes::FakeReply::json(R"({"Podcast_Item_Reply":[)"
                                        R"({"replyID":3,"userNo":2001,"dispName":"햇살","content":"출근길에 잘 듣고 있어요","modDate":"2026-12-14 08:41:00"},)"
                                        R"({"replyID":2,"userNo":2002,"dispName":"별빛","content":"오늘 뉴스 정리가 정말 깔끔하네요","modDate":"2026-12-14 08:15:00"},)"
                                        R"({"replyID":1,"userNo":2003,"dispName":"라디오키즈","content":"25회도 잘 들었습니다!","modDate":"2026-12-14 07:52:00"}]})"));
    // The pictures: the programme's from the podcast image host, the songs' covers from the
    // stand-in's drawings.
    for (const char *picture : {"/img/pc_11003_t.jpg", "/img/pc_11003.jpg", "/pictures/song_100201.png", "/pictures/song_100204.png",
                                "/pictures/song_100300.png"})
        serveStandinPicture(server, QString::fromLatin1(picture));
    const QByteArray pictures = server.origin().toString(QUrl::FullyEncoded).toUtf8() + "/pictures/";
    server.route(QStringLiteral("/50/02/GetInfo_Song_List.asp"),
                 fakes::FakeReply::json(QByteArray(R"({"Result":{"Result":"SUC"},"SongList":[)"
                                                   R"({"Order":1,"SongProgPK":8101,"SongID":"201","Title":"아침의 노래","AlterTitle":"아침의 노래","Artist":"하늘밴드","StartTime":"07:05","likeCnt":8,"myLike":0,"Image":"{{pictures}}song_100201.png"},)"
                                                   R"({"Order":2,"SongProgPK":8102,"SongID":"202","Title":"출근길","AlterTitle":"출근길","Artist":"바람소리","StartTime":"07:24","likeCnt":3,"myLike":0,"Image":"{{pictures}}song_100204.png"},)"
                                                   R"({"Order":3,"SongProgPK":8103,"SongID":"203","Title":"햇살 가득한 날","AlterTitle":"햇살 가득한 날","Artist":"별빛","StartTime":"07:48","likeCnt":0,"myLike":0,"Image":"{{pictures}}song_100300.png"}]})")
                                            .replace("{{pictures}}", pictures)));

    // The podcast player open on an episode, with its details and with its replies.
    ControllerControlSlidePlayer slidePlayer(s.player(), s.services.root.myDataManager());
    QWidget *page = nullptr;
    toolkit::Navigator *window = s.services.show([&page] {
        return new toolkit::PageRoute([&page] {
            page = new QWidget;
            page->setAutoFillBackground(true);
            return page;
        });
    });
    const PodcastPanelData episode = demoEpisode();
    const QString url = s.services.env.server.origin().toString() + QStringLiteral("/podcast/11003/30025.mp3");
    auto playing = slidePlayer.setPodcastSrc(url, PlayingContentInfo{episode.program.progName, episode.episode.itemTitle, episode.program.thumb}, episode);
    s.services.playerStarted(url);
    s.engine().setDuration(5000000);
    s.engine().setPosition(754000);
    auto *podcastPlayer = new ControlPodcastPlayer(s.services.context, slidePlayer, page);
    podcastPlayer->setGeometry(page->rect());
    podcastPlayer->show();
    save(window, QStringLiteral("podcast_player-details"));
    slidePlayer.showReplyPage();
    save(window, QStringLiteral("podcast_player-replies"));
    delete podcastPlayer;
    slidePlayer.closeReplyPage();

    // The slide player in the docked floating bottom panel: collapsed on the episode, then
    // pulled up into the podcast player.
    FloatingBottomPanelController dock;
    toolkit::AppContext panelContext = s.services.context;
    panelContext.provide<FloatingBottomPanelController>(&dock);
    panelContext.provide<ControllerControlSlidePlayer>(&slidePlayer);
    slidePlayer.closePanel();
    auto *bottomPanel = new ControlFloatingBottomPanel(panelContext, page);
    bottomPanel->setGeometry(0, 0, page->width(), page->height() - ControlSlidePlayer::kOpenReserve);
    bottomPanel->show();
    dock.toDock();
    s.services.settle(1000);
    save(window, QStringLiteral("slide_player-docked"));
    slidePlayer.openPanel();
    s.services.settle(1000);
    save(window, QStringLiteral("slide_player-open"));
    delete bottomPanel;

    // The dialogs, each over the page.
    const auto dialog = [&](const QString &name, const std::function<void()> &open) {
        open();
        s.services.settle(600);
        save(window, name);
        window->popUntil([](const toolkit::Route &route) { return route.isFirst(); });
        s.services.settle(600);
    };
    ModelProgram program;
    program.pName = QStringLiteral("굿모닝 라디오");
    program.subTitle = QStringLiteral("상쾌한 아침을 여는 음악과 이야기");
    program.dispTime = QStringLiteral("매일 07:00 ~ 09:00");
    program.description = QStringLiteral("연출 김하늘 / 작가 이바다 / 진행 박솔");
    dialog(QStringLiteral("dialog-program_info"), [&] { toolkit::fireAndForget(showProgramInfoDialog(page, program), QStringLiteral("gallery")); });
    dialog(QStringLiteral("dialog-music_scheldule"), [&] { toolkit::fireAndForget(showMusicSchelduleDialog(page, 501, program.pName, s.services.context), QStringLiteral("gallery")); });
    ModelStopper stopper;
    stopper.stopTime = QTime(23, 30);
    stopper.enabled = true;
    dialog(QStringLiteral("dialog-stopper_time"), [&] { toolkit::fireAndForget(showStopperTimeDialog(page, &stopper), QStringLiteral("gallery")); });
    dialog(QStringLiteral("dialog-before_onetooneask"),
           [&] { toolkit::fireAndForget(showBeforeOneToOneAskDialog(page, &s.root().gotoManager(), [] { return new RouteOneToOneAsk; }), QStringLiteral("gallery")); });
    const QString recording = QDir(s.root().desktopFileManager().savedRecordPath()).filePath(QStringLiteral("굿모닝 라디오_20261214073000.mp3"));
    dialog(QStringLiteral("dialog-instant_player"), [&] {
        toolkit::fireAndForget(showInstantRecordPlayer(page, s.services.context,
                                                       PlayingContentInfo{QStringLiteral("녹음한 방송 듣기"), QStringLiteral("굿모닝 라디오_20261214073000.mp3"), {}},
                                                       recording),
                               QStringLiteral("gallery"));
    });
    s.services.settle(1000);
    Q_UNUSED(playing);
}

} // namespace gallery
