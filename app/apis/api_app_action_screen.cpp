/*
 * Reports the screen and pause state with user, channel and programme numbers as query parameters;
 * devType is fixed at 3.
 */
#include "app/apis/api_app_action_screen.h"

#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIAppActionScreen::baseUrl() const
{
    return APIManager::appActionScreenUrl();
}

// The arguments are in alphabetical order, not in sending order; all are int, so a swapped pair
// still compiles.
QCoro::Task<APIResponse<QJsonObject>> APIAppActionScreen::getData(int appVer, int ch, int pause, int pid, int screen,
                                                                  int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"devType"_s, u"3"_s},
        {u"appVer"_s, QString::number(appVer)},
        {u"screen"_s, QString::number(screen)},
        {u"pause"_s, QString::number(pause)},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}
