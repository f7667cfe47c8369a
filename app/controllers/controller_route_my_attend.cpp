#include "app/controllers/controller_route_my_attend.h"

#include "app/managers/manager_my_data.h"
#include "toolkit/app_context.h"

#include <QPointer>

#include <optional>
#include <utility>

RouteMyAttendController::RouteMyAttendController(const toolkit::AppContext &context, QObject *parent)
    : ChangeNotifier(parent)
    , m_myData(context.get<MyDataManager>())
{
}

RouteMyAttendController::~RouteMyAttendController() = default;

QCoro::Task<bool> RouteMyAttendController::load()
{
    // The screen, and this with it, can be closed while the record is on its way.
    QPointer<RouteMyAttendController> self(this);
    auto fetching = m_myData.getMyAttendList();
    const std::optional<QList<ModelMyAttend>> record = co_await std::move(fetching);
    if (!self || !record)
        co_return false;
    m_record = *record;
    co_return true;
}
