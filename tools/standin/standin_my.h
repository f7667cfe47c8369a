#pragma once

#include "testkit/fake_http_server.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

// The demo member's liked podcast entries that no episode of the stand-in stands behind (a
// programme named as another one is, an entry without its episode), answered after its liked
// episodes as they stand: from "extraLikedPodcasts" of "<data>/settings/myPage.json".
class StandinMy
{
public:
    StandinMy(const QDir &data, int demoNo);

    // Adds the extras to an answer of the liked podcast list asked for the demo member.
    void decorate(const QString &server, const fakes::RecordedRequest &request, QJsonObject &answer) const;

private:
    int m_demoNo;
    QJsonArray m_extraLikedPodcasts;
};
