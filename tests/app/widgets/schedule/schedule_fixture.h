/*
 * Builds programme models and server-style JSON bodies for tests of the programme tiles, and gives
 * those tests a fixture that remembers the tile on show. A test routes a body on the fake server
 * inherited from the reply fixture, shows a tile through showTile, and then taps and inspects it
 * through the tile member.
 */
#pragma once

#include "app/managers/manager_app.h"
#include "app/widgets/controls/two_state_button.h"
#include "app/widgets/kit/expandable_row.h"
#include "app/widgets/tiles/tile_program.h"
#include "tests/app/widgets/replies/reply_fixture.h"

#include <QJsonArray>

namespace schedule_testing {

using namespace reply_testing;

inline const QString kSongList = QStringLiteral("/50/02/GetInfo_Song_List.asp");
inline const QString kProgramItem = QStringLiteral("/50/01/GetInfo_Program_Item.asp");
inline const QString kProgramDate = QStringLiteral("/50/01/GetInfo_Program_Date.asp");

inline ModelProgram programme(int pid, int useHome = 1, int music = 1)
{
    ModelProgram p;
    p.ch = 1;
    p.pid = pid;
    p.pName = QStringLiteral("프로그램 %1").arg(pid);
    p.dispTime = QStringLiteral("09:00 ~ 11:00");
    p.start = 900;
    p.end = 1100;
    p.useHome = useHome;
    p.music = music;
    return p;
}

// The key is offset by 100 so it cannot be mistaken for the song's number: songJson(1) has key 101
// and the title "노래 1".
inline QJsonObject songJson(int n)
{
    return QJsonObject{{QStringLiteral("SongProgPK"), 100 + n},
                       {QStringLiteral("Title"), QStringLiteral("노래 %1").arg(n)},
                       {QStringLiteral("Artist"), QStringLiteral("가수 %1").arg(n)}};
}

// Without withResult the songs are still in the body and only the Result object is missing, so a
// test can offer a reply that has songs but no success mark. A count of 0 gives an empty array,
// not a missing one.
inline QByteArray songsBody(int count, bool withResult = true)
{
    QJsonArray songs;
    for (int n = 1; n <= count; ++n)
        songs.append(songJson(n));
    QJsonObject body{{QStringLiteral("SongList"), songs}};
    if (withResult)
        body.insert(QStringLiteral("Result"), QJsonObject{{QStringLiteral("Result"), QStringLiteral("SUC")}});
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

inline QByteArray subscribeBody(const QString &result)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("result"), result}}).toJson(QJsonDocument::Compact);
}

inline const QString kSubscribedPrograms = QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp");

// The member's subscriptions as the server lists them.
inline QByteArray subscriptionsBody(const QList<int> &pids)
{
    QJsonArray list;
    for (const int pid : pids)
        list.append(QJsonObject{{QStringLiteral("ch"), 1}, {QStringLiteral("pid"), pid}, {QStringLiteral("progName"), QStringLiteral("프로그램 %1").arg(pid)}});
    return QJsonDocument(QJsonObject{{QStringLiteral("Subscribe_Prog"), list}}).toJson(QJsonDocument::Compact);
}

// The programme tiles' services on the fake server, the demo member signed in.
class ScheduleTest : public ReplyTest
{
public:
    // Overwrites the tile member, so a test that loops over cases must not keep a pointer from an
    // earlier round.
    TileProgram *showTile(std::function<TileProgram *()> build)
    {
        tile = show<TileProgram>(std::move(build));
        settle();
        return tile;
    }

    // Now on Korea's clock: the schedule's days are Korea's.
    QDateTime now() const { return AppManager::currentDate(); }

    // The point is in the header's own coordinates; without one, QTest would click the header's
    // centre.
    void tapHeader(TileProgram *shown)
    {
        QTest::mouseClick(shown->row()->header(), Qt::LeftButton, {}, QPoint(200, 10));
        settle(0);
    }

    TileProgram *tile = nullptr;
};

} // namespace schedule_testing
