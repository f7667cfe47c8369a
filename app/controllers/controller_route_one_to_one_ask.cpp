/*
 * Sends one question through a CsManager that lives only for the call, then fires a process-wide
 * notifier when the server took it. Lists connect to that notifier, so form and list need not know
 * each other.
 */
#include "app/controllers/controller_route_one_to_one_ask.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_cs.h"

#include <QPointer>

RouteOneToOneAskController::RouteOneToOneAskController(QObject *parent)
    : ChangeNotifier(parent)
{
}

toolkit::ChangeNotifier &RouteOneToOneAskController::questionsWritten()
{
    // Created on first use and shared by every instance, so a connection outlives the form that
    // announces.
    static toolkit::ChangeNotifier notifier;
    return notifier;
}

int RouteOneToOneAskController::majorVersion(const QString &osVer)
{
    // "14.5.1" gives 14; text that does not start with a number gives 0, because toInt() fails to
    // 0.
    return osVer.section(QLatin1Char('.'), 0, 0).toInt();
}

QCoro::Task<WriteOutcome> RouteOneToOneAskController::send(QString title, QString body)
{
    const int userNo = AuthManager::userNo();
    if (userNo < 1)
        co_return WriteOutcome::refused;
    QPointer<RouteOneToOneAskController> self(this);
    CsManager manager;
    auto writing = manager.writeOneToOneQuestion(AuthManager::appVer().toInt(), AuthManager::deviceName(), majorVersion(AuthManager::osVer()),
                                                 body, title, userNo);
    const PostOutcome posted = co_await std::move(writing);
    // A form closed meanwhile announces nothing.
    if (!self)
        co_return posted.outcome;
    if (posted.done())
        questionsWritten().notifyListeners();
    co_return posted.outcome;
}
