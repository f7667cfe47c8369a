#include "app/controllers/cs_list_controller.h"

#include "app/managers/manager_cs.h"
#include "app/utils/logger.h"

#include <QPointer>

#include <exception>

CsListController::CsListController(List list, QObject *parent)
    : ChangeNotifier(parent)
    , m_list(list)
{
}

QCoro::Task<bool> CsListController::load()
{
    QPointer<CsListController> self(this);
    const bool faq = m_list == List::faq;
    QList<ModelCSQuestion> entries;
    bool fetched = false;
    try {
        auto fetching = faq ? CsManager::getFaqList() : CsManager::getTipList();
        entries = co_await std::move(fetching);
        fetched = true;
    } catch (const std::exception &error) {
        // Nothing is told about a page that has gone meanwhile.
        if (self)
            Logger::warning(faq ? "RouteFaq" : "RouteTipsList",
                            (faq ? QStringLiteral("the FAQ could not be fetched: %1") : QStringLiteral("the tips could not be fetched: %1"))
                                .arg(QString::fromUtf8(error.what())));
    }
    if (!self || !fetched)
        co_return false;
    m_entries = entries;
    co_return true;
}
