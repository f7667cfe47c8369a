#pragma once

#include "app/models/model_my_attend.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>

class MyDataManager;

namespace toolkit {
class AppContext;
}

// The listener's attendance record as the server last sent it, one entry per programme in
// the server's order.
class RouteMyAttendController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // Reads the personal data from context (required).
    explicit RouteMyAttendController(const toolkit::AppContext &context, QObject *parent = nullptr);
    ~RouteMyAttendController() override;

    const QList<ModelMyAttend> &record() const { return m_record; }

    // Asks the server for the record: true when it came and is kept; the one before stays
    // otherwise.
    QCoro::Task<bool> load();

private:
    MyDataManager &m_myData;
    QList<ModelMyAttend> m_record;
};
