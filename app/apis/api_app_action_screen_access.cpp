/*
 * Reports an opened screen as query parameters, with protoVer fixed at 2 and devType at 3.
 */
#include "app/apis/api_app_action_screen_access.h"

#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIAppActionScreenAccess::baseUrl() const
{
    return APIManager::appActionScreenAccess();
}

// The Screen and From values convert to int implicitly: myPage goes out as screen=11. Swapping
// screen and from would compile too.
QCoro::Task<APIResponse<QJsonObject>> APIAppActionScreenAccess::getData(int ch, int from, int pid, int screen,
                                                                        int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
        {u"devType"_s, u"3"_s},
        {u"screen"_s, QString::number(screen)},
        {u"from"_s, QString::number(from)},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}
