/*
 * Searches within a day's slots that were handed over at construction, without loading the
 * schedule again. The three lists stay apart for channelOf(), while their joined copy is what
 * filter() searches; only songs() asks the server.
 */
#include "app/controllers/controller_route_program_search.h"

#include "app/controllers/controller_route_program_list.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/services/program_service.h"
#include "app/utils/logger.h"

#include <algorithm>

namespace {

constexpr auto kTag = "RouteProgramSearch";

} // namespace

RouteProgramSearchController::RouteProgramSearchController(QList<ProgramTimeInfoRef> channel0, QList<ProgramTimeInfoRef> channel1,
                                                           QList<ProgramTimeInfoRef> channel2)
    : m_lists{std::move(channel0), std::move(channel1), std::move(channel2)}
{
    for (const auto &list : m_lists)
        m_allList.append(list);
    m_resultList = m_allList;
}

// Matches by programme, not by slot, so a pid present on channels 0 and 2 gives 0. Channel 2 is
// not searched: it is the answer for whatever the first two lists lack.
int RouteProgramSearchController::channelOf(const ProgramTimeInfoRef &slot) const
{
    const int pid = slot->program.pid;
    for (int channel = 0; channel < 2; ++channel) {
        const auto &list = m_lists.at(channel);
        if (std::any_of(list.cbegin(), list.cend(), [pid](const ProgramTimeInfoRef &other) { return other->program.pid == pid; }))
            return channel;
    }
    return 2;
}

void RouteProgramSearchController::filter(const QString &text)
{
    if (text.isEmpty()) {
        m_resultList = m_allList;
        return;
    }
    // Searches the whole day rather than the last result, so shortening the text brings slots
    // back.
    QList<ProgramTimeInfoRef> found;
    for (const ProgramTimeInfoRef &slot : m_allList) {
        if (slot->program.pName.contains(text, Qt::CaseSensitive)) {
            Logger::debug(kTag, slot->program.pName);
            found.append(slot);
        }
    }
    m_resultList = found;
}

QCoro::Task<QList<ModelSong>> RouteProgramSearchController::songs(int pid) const
{
    auto loading = ProgramService::songs(RouteProgramListController::requestDate(AppManager::currentDate()), pid, AuthManager::userNo());
    co_return co_await std::move(loading);
}
