// The reply lists on their own in the gallery (fixtures: the boards' pages show them in the
// window), on the screens' services (virtual time, the fake server) with replies of every kind.
#include "tests/gallery/gallery_replies.h"

#include "app/controllers/tile_reply_controller.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_blocked_info.h"
#include "app/managers/manager_my_data.h"
#include "app/models/model_blocked_user.h"
#include "app/widgets/replies/tile_podcast_reply.h"
#include "app/widgets/replies/tile_reply.h"
#include "tests/gallery/gallery_picture.h"
#include "tests/gallery/gallery_variant.h"
#include "tests/support/fake_sign_in.h"
#include "tests/support/screen_services.h"
#include "toolkit/page_route.h"

#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace gallery {

namespace {

// The time follows from the id, so each run gives the same rows: the hour is 9 + id % 12 and the
// minute id * 7 % 60, padded to two digits. Id 1 gives 10:07 and id 10 gives 19:10.
QJsonObject reply(int id, int userNo, const QString &name, const QString &text, int blocked = 0)
{
    return QJsonObject{
        {QStringLiteral("replyID"), id},
        {QStringLiteral("userNo"), userNo},
        {QStringLiteral("dispName"), name},
        {QStringLiteral("content"), text},
        {QStringLiteral("blocked"), blocked},
        {QStringLiteral("modDate"), QStringLiteral("2026-12-14 %1:%2:00").arg(9 + id % 12).arg(id * 7 % 60, 2, 10, QLatin1Char('0'))},
    };
}

// Wraps the rows under the key that the endpoint's answer uses. An empty list still yields the key
// with an empty array, which is how the empty state is served.
QByteArray body(const QString &key, const QList<QJsonObject> &replies)
{
    QJsonArray list;
    for (const QJsonObject &one : replies)
        list.append(one);
    return QJsonDocument(QJsonObject{{key, list}}).toJson(QJsonDocument::Compact);
}

// Only the parent's id varies; the numbers 0, 1 and 2 used for it are the ones the reply route
// below tells apart as textID.
ReplyTarget boardTarget(int textId)
{
    ReplyTarget target;
    target.parentId = textId;
    target.parentTitle = QStringLiteral("오늘의 사연");
    target.parentName = QStringLiteral("아침의 노래");
    target.programPid = 2101;
    target.programCh = 0;
    target.programStation = 0;
    return target;
}

// Puts the reply tile below a line of post text. The layout makes the page the parent of both, and
// the closing stretch takes the spare height so that they stay at the top.
QWidget *column(QWidget *child)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *text = new QLabel(QStringLiteral("오늘 아침 출근길에 듣는 노래가 참 좋네요."));
    text->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(text);
    layout->addWidget(child);
    layout->addStretch(1);
    return page;
}

} // namespace

void renderRepliesGallery(const QString &outDir)
{
    // A fixed starting time on the same day as the replies' dates keeps the pictures independent
    // of the day they are made.
    testing_support::ScreenServices services(QDateTime(QDate(2026, 12, 14), QTime(9, 30)).toMSecsSinceEpoch());
    const auto save = [&outDir](QWidget *window, const QString &name) {
        gallery::savePicture(window, QDir(outDir).filePath(QStringLiteral("replies-") + name + QStringLiteral(".png")));
    };
    // The same number as the author of reply 2 below, which makes that row the member's own. It is
    // set before a tile is built.
    AuthManager::setUserNo(10001);
    AuthManager::setUserID(QStringLiteral("demo"));
    AuthManager::setDispName(QStringLiteral("데모"));
    auto &server = services.env.server;
    server.route(QStringLiteral("/50/08/SetInfo_HideUser.asp"), fakes::FakeReply::json("{\"Result\":\"SUC\"}"));
    server.route(QStringLiteral("/50/07/GetInfo_ToDJ_Reply.asp"), [](const fakes::RecordedRequest &request) {
        const int text = request.queryValue(QStringLiteral("textID")).toInt();
        QList<QJsonObject> replies{
            reply(1, 2001, QStringLiteral("햇살"), QStringLiteral("저도 같은 생각이에요!")),
            reply(2, 10001, QStringLiteral("데모"), QStringLiteral("제 댓글은 지울 수 있어요")),
            reply(3, 2003, QStringLiteral("가려진 청취자"), QStringLiteral("보이지 않는 댓글")),
            reply(4, 2004, QStringLiteral("운영자 차단"), QStringLiteral("보이지 않는 댓글"), 1),
            reply(5, 2005, QStringLiteral("별빛"), QStringLiteral("좋은 하루 보내세요")),
        };
        // Text 1 gets replies 1 to 3, text 0 gets none and any other number gets all five. A
        // missing or unreadable textID becomes 0 through toInt and is answered with the empty
        // list.
        return fakes::FakeReply::json(body(QStringLiteral("ToDJ_Reply"), text == 1 ? replies.mid(0, 3) : text == 0 ? QList<QJsonObject>{}
                                                                                                                   : replies));
    });
    server.route(QStringLiteral("/50/03/GetInfo_Podcast_Item_Reply.asp"), [](const fakes::RecordedRequest &request) {
        QList<QJsonObject> replies;
        // Answers with exactly as many rows as were asked for, and none when reqSize is missing. A
        // request for 3 gives ids 1 to 3 by users 2001 to 2003, the last being the user hidden
        // below.
        for (int id = 1; id <= request.queryValue(QStringLiteral("reqSize")).toInt(); ++id)
            replies.append(reply(id, 2000 + id, QStringLiteral("청취자%1").arg(id), QStringLiteral("%1화 정말 재밌게 들었어요").arg(id)));
        return fakes::FakeReply::json(body(QStringLiteral("Podcast_Item_Reply"), replies));
    });
    server.route(QStringLiteral("/50/99/GetSongIDFromSearchEngine.asp"),
                 fakes::FakeReply::json(R"({"Result":[{"SongID":"100201","Title":"달빛 우체통","Artist":"여름별"},)"
                                        R"({"SongID":"100205","Title":"솜사탕 구름","Artist":"채아"},)"
                                        R"({"SongID":"100299","Title":"<밤> & 낮","Artist":"누군가"}]})"));

    // The context is given the addresses of these two locals, so they must outlive the pages built
    // with it.
    testing_support::FakeSignIn signIn;
    MyBlockedInfoProvider blockedInfo;
    toolkit::AppContext context = services.context;
    context.provide<SignInService>(&signIn).provide<MyBlockedInfoProvider>(&blockedInfo);
    ModelBlockedUser hidden;
    // Matches the author of reply 3, who is hidden by the member's own list, whereas reply 4
    // arrives from the server with blocked set to 1. The board pictures thus hold both kinds.
    hidden.hideUserNo = 2003;
    hidden.hideProtoVer = 2;
    hidden.hideDispName = QStringLiteral("가려진 청취자");
    try {
        // Run to its end before the first tile is made, so that the hidden user is already known
        // when the replies are laid out.
        testing_support::runTask(services.context.get<MyDataManager>().addBlockedUser(hidden));
    } catch (const std::exception &) {
        // Without the server's answer the row shows unmarked.
    }

    // The board kinds: short, shortened (then opened), empty; the blocked rows among them.
    TileReply *tile = nullptr;
    // The first number selects the server's answer and the second names the file: 1 is saved as
    // replies-short.png with three replies, 2 brings five and 0 none.
    for (const auto &[textId, name] : {std::pair{1, "short"}, std::pair{2, "shortened"}, std::pair{0, "empty"}}) {
        // The init capture turns the structured binding into an ordinary variable, which the inner
        // builder can then copy.
        toolkit::Navigator *window = services.show([&, textId = textId] {
            return new toolkit::PageRoute([&, textId] {
                // Each pass overwrites the pointer when its page is built, so below it stands for
                // the tile now in the window.
                tile = new TileReply(context, ReplyKind::toDj, boardTarget(textId));
                return column(tile);
            });
        },
                                                   currentVariant().window);
        save(window, QString::fromLatin1(name));
        // Only the five-reply list is opened: the shortened picture is saved first, then the same
        // tile is opened and given time to settle before the second.
        if (textId == 2) {
            tile->controller().onOpenAllReply();
            services.settle(500);
            save(window, QStringLiteral("open_blocked"));
        }
    }

    // A podcast episode's replies.
    {
        ReplyTarget target;
        target.podcastId = 14001;
        target.parentId = 9001;
        target.parentName = QStringLiteral("팟캐스트");
        target.parentTitle = QStringLiteral("1화");
        toolkit::Navigator *window = services.show([&] {
            // This tile is the whole page, without the column and post text that surround the
            // board tiles.
            return new toolkit::PageRoute([&] { return new TilePodcastReply(context, ReplyKind::podcastItem, target); });
        },
                                                   currentVariant().window);
        save(window, QStringLiteral("podcast"));
    }

    // Takes the window and its pages down while signIn and blockedInfo, declared after services
    // and so destroyed before it, still exist.
    services.window.reset();
}

} // namespace gallery
