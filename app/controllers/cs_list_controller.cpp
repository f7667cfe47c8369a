/*
 * One class serves both lists: the constructor's choice fixes the log tag, the wording and the
 * server call.
 */
#include "app/controllers/cs_list_controller.h"

#include "app/managers/manager_cs.h"

CsListController::CsListController(List list, QObject *parent)
    : ChangeNotifier(parent)
    , m_entries(list == List::faq ? "RouteFaq" : "RouteTipsList", list == List::faq ? QStringLiteral("the FAQ") : QStringLiteral("the tips"),
                list == List::faq ? &CsManager::getFaqList : &CsManager::getTipList)
{
}

QCoro::Task<bool> CsListController::load()
{
    auto loading = m_entries.load();
    const std::optional<QList<ModelCSQuestion>> loaded = co_await std::move(loading);
    // An empty list still counts as success; only a missing one gives false.
    co_return loaded.has_value();
}
