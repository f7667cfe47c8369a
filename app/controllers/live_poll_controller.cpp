#include "app/controllers/live_poll_controller.h"

#include "app/apis/api_write_outcome.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/services/event_service.h"
#include "app/utils/logger.h"
#include "toolkit/app_context.h"

using namespace Qt::StringLiterals;

namespace {

constexpr auto kLivePollTag = "LivePollDialog";

// The current counts of the poll on channel; none when the call failed.
QCoro::Task<std::optional<ModelPoll>> livePollCounts(int channel)
{
    std::optional<ModelPoll> counts;
    try {
        auto asking = EventService::pollCounts(channel);
        counts = co_await std::move(asking);
    } catch (const std::exception &error) {
        Logger::warning(kLivePollTag, u"poll counts failed: "_s + QString::fromUtf8(error.what()));
    }
    co_return counts;
}

// Votes choice in pollID; any answer counts the vote and data records it, when it is still
// there. Without an answer the vote may have been counted or not (unknown).
QCoro::Task<WriteOutcome> sendLivePollVote(QPointer<MyDataManager> data, qint64 pollID, int choice, std::optional<int> previous)
{
    auto voting = EventService::vote(pollID, choice, previous, AuthManager::userNo());
    const std::optional<QString> failure = co_await std::move(voting);
    if (failure) {
        Logger::warning(kLivePollTag, u"vote failed: "_s + *failure);
        co_return WriteOutcome::unknown;
    }
    if (data)
        data->setMyPollSelect(pollID, choice);
    co_return WriteOutcome::done;
}

} // namespace

LivePollController::LivePollController(const toolkit::AppContext &context, ModelPoll poll, QObject *parent)
    : QObject(parent)
    , m_myData(&context.get<MyDataManager>())
    , m_poll(std::move(poll))
{
    m_mySelect = m_myData->getMyPollSelect(m_poll.eventID);
}

LivePollController::~LivePollController() = default;

QCoro::Task<void> LivePollController::loadCountPoll()
{
    QPointer<LivePollController> self(this);
    auto asking = livePollCounts(m_poll.ch);
    const std::optional<ModelPoll> counts = co_await std::move(asking);
    if (!self || !counts)
        co_return;
    m_countPoll = counts;
    Q_EMIT countPollChanged();
}

QCoro::Task<void> LivePollController::loadResultCounts()
{
    QPointer<LivePollController> self(this);
    const quint64 request = ++m_resultRequest;
    m_resultState = Counts::loading;
    m_resultCounts.reset();
    auto asking = livePollCounts(m_poll.ch);
    const std::optional<ModelPoll> counts = co_await std::move(asking);
    if (!self || request != m_resultRequest)
        co_return;
    m_resultCounts = counts;
    m_resultState = counts ? Counts::loaded : Counts::failed;
    Q_EMIT resultCountsChanged();
}

QCoro::Task<LivePollController::Vote> LivePollController::vote()
{
    const int choice = m_choice;
    if (choice == 0 || m_voting)
        co_return Vote::notSent; // nothing chosen: nothing is sent or recorded
    QPointer<LivePollController> self(this);
    const qint64 pollID = m_poll.eventID;
    if (choice != m_previous) {
        m_voting = true;
        auto voting = sendLivePollVote(m_myData, pollID, choice, m_previous);
        const WriteOutcome outcome = co_await std::move(voting);
        if (!self)
            co_return Vote::notSent;
        m_voting = false;
        if (outcome != WriteOutcome::done)
            co_return Vote::failed;
    } else if (m_myData) {
        m_myData->setMyPollSelect(pollID, choice);
    }
    m_mySelect = choice;
    co_return Vote::counted;
}

void LivePollController::voteAgain()
{
    m_choice = m_mySelect;
    m_previous = m_mySelect;
    m_mySelect = -1;
}
