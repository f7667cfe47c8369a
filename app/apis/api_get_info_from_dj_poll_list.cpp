/*
 * Fetches a programme's polls: getList awaits getData and converts the "Prog_Poll" list into poll
 * models.
 */
#include "app/apis/api_get_info_from_dj_poll_list.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoFromDJPollList::baseUrl() const
{
    return APIManager::getInfoFromDJPollListUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoFromDJPollList::getData(int ch, int pid)
{
    // No station is sent, whereas getData of APIGetInfoFromDJListBase sends one, so this class has
    // its own getData.
    const QueryParams params{
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<QList<ModelPoll>> APIGetInfoFromDJPollList::getList(int ch, int pid)
{
    co_return apiforms::listOrEmpty(co_await getData(ch, pid), "Prog_Poll", &ModelPoll::fromJson);
}
