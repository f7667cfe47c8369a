#pragma once

#include "app/managers/manager_goto.h"
#include "app/managers/manager_podcast.h"
#include "tests/app/widgets/chat_fixture.h"
#include "tests/support/fake_sign_in.h"

#include <QJsonArray>

namespace podcast_testing {

using namespace chat_testing;
using testing_support::FakeSignIn;

// The demo member's liked episode (stand-in data).
constexpr int kLikedEpisode = 30024;
inline const QString kSubscribe = QStringLiteral("/50/05/SetInfo_Subscribe_Podcast.asp");
inline const QString kPodcastList = QStringLiteral("/50/03/GetInfo_Podcast_List.asp");

inline ModelPodcastProgram program(int progID = 14001, int category = 1)
{
    ModelPodcastProgram made;
    made.progID = progID;
    made.category = category;
    made.progName = QStringLiteral("시사 한입");
    made.subTitle = QStringLiteral("오늘의 뉴스를 짧게");
    return made;
}

inline ModelPodcastEpisode episode(int itemID, int cntLike = 0, int myLike = 0, int duration = 530, int cntReply = 0)
{
    ModelPodcastEpisode made;
    made.itemID = itemID;
    made.itemTitle = QStringLiteral("%1회").arg(itemID);
    made.cntLike = cntLike;
    made.myLike = myLike;
    made.duration = duration;
    made.cntReply = cntReply;
    made.streamUrl = QStringLiteral("http://127.0.0.1:9/podcast/%1.mp3").arg(itemID);
    return made;
}

// A page of a programme's episodes as the server sends it; without "TotalPage" when
// totalPages is 0.
inline QByteArray episodePage(int progID, const QString &name, const QJsonArray &items, int totalPages)
{
    QJsonObject reply{{"progInfo", QJsonArray{QJsonObject{{"progID", progID}, {"progName", name}}}}, {"itemList", items}};
    if (totalPages > 0)
        reply.insert(QStringLiteral("TotalPage"), totalPages);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// The podcast screens' services on the fake server with the stand-in's demo data, the demo
// member signed in; the podcast service writes into the listener's data the screens read.
class PodcastTest : public ChatTest
{
public:
    void SetUp() override
    {
        ChatTest::SetUp();
        podcasts = std::make_unique<PodcastManager>(myData);
        context.provide<SignInService>(&login).provide<GotoManager>(&gotoManager).provide<PodcastManager>(podcasts.get());
    }
    void TearDown() override
    {
        window.reset();
        podcasts.reset();
        ChatTest::TearDown();
    }

    FakeSignIn login;
    GotoManager gotoManager{settings};
    std::unique_ptr<PodcastManager> podcasts;
};

} // namespace podcast_testing
