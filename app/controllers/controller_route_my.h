#pragma once

#include "app/models/model_my_chat.h"
#include "app/models/model_my_reply.h"
#include "app/models/model_my_text.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>

#include <optional>
#include <variant>

class MyDataManager;

namespace toolkit {
class AppContext;
}

// One record of the listener's activity: a chat line, a "to DJ" text or a reply.
using MyActivity = std::variant<ModelMyChat, ModelMyText, ModelMyReply>;

namespace my_activity {

// The moment a record was written: a chat line's "yyyy-MM-dd 오전 h:mm" and the server's
// "yyyy-MM-dd HH:mm:ss", both in Korea time; none when it cannot be read.
std::optional<QDateTime> moment(const MyActivity &record);
// The chats, texts and replies merged, newest first; what cannot be read goes last, in the
// order given.
QList<MyActivity> merged(const QList<ModelMyChat> &chats, const QList<ModelMyText> &texts, const QList<ModelMyReply> &replies);

} // namespace my_activity

// The listener's own page's activity: the chats, texts and replies read one after the other
// and merged newest first. The page shows the subscriptions and liked songs from the
// member's data, whose models it reads and follows itself.
class RouteMyController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // How a load of the activity ended: kept and merged, failed (nothing kept), or stale (a
    // later load started meanwhile, or the page went): nothing to show.
    enum class Loaded {
        done,
        failed,
        stale
    };

    // Reads the personal data from context (required).
    explicit RouteMyController(const toolkit::AppContext &context, QObject *parent = nullptr);
    ~RouteMyController() override;

    // The chats, texts and replies merged, newest first.
    const QList<MyActivity> &activity() const { return m_records; }
    bool isLoading() const { return m_loads > 0; }

    // Asks for the chats, texts and replies one after the other. The newest load wins: one
    // started later (the reload after the history, a retry) makes this one's answers stale,
    // whichever comes first.
    QCoro::Task<Loaded> loadActivity();

private:
    MyDataManager &m_myData;
    QList<MyActivity> m_records;
    int m_loads = 0;
    // Counts the activity's loads: only the latest one keeps what it got.
    quint64 m_activityRun = 0;
};
