/*
 * Fetches the FAQ through CsManager and replaces the kept entries only when the call succeeded and
 * the controller still exists.
 */
#include "app/controllers/controller_route_faq.h"

#include "app/managers/manager_cs.h"
#include "app/utils/logger.h"

#include <QPointer>

#include <exception>

namespace {

constexpr auto kTag = "RouteFaq";

} // namespace

RouteFaqController::RouteFaqController(QObject *parent)
    : ChangeNotifier(parent)
{
}

QCoro::Task<bool> RouteFaqController::load()
{
    // The controller may be destroyed during the wait; the result is therefore collected in locals
    // first.
    QPointer<RouteFaqController> self(this);
    QList<ModelCSQuestion> entries;
    bool fetched = false;
    try {
        auto fetching = CsManager::getFaqList();
        entries = co_await std::move(fetching);
        fetched = true;
    } catch (const std::exception &error) {
        // Nothing is told about a page that has gone meanwhile.
        if (self)
            Logger::warning(kTag, QStringLiteral("the FAQ could not be fetched: %1").arg(QString::fromUtf8(error.what())));
    }
    // The flag is needed because an empty answer is valid: it replaces the old entries, while a
    // failure leaves them.
    if (!self || !fetched)
        co_return false;
    m_entries = entries;
    co_return true;
}
