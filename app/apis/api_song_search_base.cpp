/*
 * Builds the one-field request that the song searches share; the derived class supplies the
 * address.
 */
#include "app/apis/api_song_search_base.h"

#include "app/apis/api_forms.h"

using namespace Qt::StringLiterals;

QCoro::Task<APIResponse<QJsonObject>> APISongSearchBase::getData(QString word)
{
    const QueryParams params{{u"word"_s, word}};
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}

// A failed call looks the same as no match; use getData to tell them apart.
QCoro::Task<QList<ModelSong>> APISongSearchBase::getList(QString word)
{
    co_return apiforms::listOrEmpty(co_await getData(std::move(word)), "Result", &ModelSong::fromJson);
}
