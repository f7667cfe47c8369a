/*
 * Appends the extra entries read once at construction to a like-list answer that is already built.
 * A file that cannot be opened or parsed leaves the list of extras empty, so nothing is added.
 */
#include "tools/standin/standin_my.h"

#include <QFile>
#include <QJsonDocument>

StandinMy::StandinMy(const QDir &data, int demoNo)
    : m_demoNo(demoNo)
{
    QFile file(data.filePath(QStringLiteral("settings/myPage.json")));
    if (file.open(QIODevice::ReadOnly))
        m_extraLikedPodcasts = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("extraLikedPodcasts")).toArray();
}

void StandinMy::decorate(const QString &server, const fakes::RecordedRequest &request, QJsonObject &answer) const
{
    // A missing or non-numeric userNo reads as 0 here.
    if (server != QLatin1String("appData") || request.path != QLatin1String("/50/03/GetInfo_Podcast_LikeList.asp")
        || request.queryValue(QStringLiteral("userNo")).toInt() != m_demoNo)
        return;
    // toArray() gives a copy, so the longer list has to be inserted again below.
    QJsonArray list = answer.value(QStringLiteral("MyPodcast")).toArray();
    for (const QJsonValue &entry : m_extraLikedPodcasts)
        list.append(entry);
    answer.insert(QStringLiteral("MyPodcast"), list);
}
