/*
 * Fetches the podcast programmes of one category: getList awaits getData, insists on a
 * "Podcast_Program" list, and marks the parsed programmes with the category.
 */
#include "app/apis/api_get_info_podcast_program.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoPodcastProgram::baseUrl() const
{
    return APIManager::getInfoPodcastProgramUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoPodcastProgram::getData(int category)
{
    const QueryParams params{
        {u"category"_s, QString::number(category)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<QList<ModelPodcastProgram>> APIGetInfoPodcastProgram::getList(int category)
{
    const APIResponse<QJsonObject> response = co_await getData(category);
    const QJsonValue list = apiforms::requireValue(*this, response).value("Podcast_Program"_L1);
    // Tells a reply without the list apart from one whose list is empty: the first throws, the
    // second returns no programmes.
    if (jsonread::isMissing(list))
        throw JsonTypeError(u"Podcast_Program"_s, "a list", list);
    QList<ModelPodcastProgram> programs = ModelUtils::modelListCreater(list, &ModelPodcastProgram::fromJson);
    // Overwrites whatever category the parsing left, so getList(3) returns programmes that all
    // have category 3.
    for (ModelPodcastProgram &program : programs)
        program.category = category;
    co_return programs;
}
