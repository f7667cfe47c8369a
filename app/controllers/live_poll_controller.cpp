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

// Votes choice in pollID, previous named as the choice the server takes back. "SUC", "DUP"
// (the member's vote was that choice already) or an answer without a result count the vote,
// which data records when it is still there; another result is a refusal. Without an answer
// the vote may have been counted or not: data keeps the choice in doubt, and the next vote
// names it as the previous one, so that it cannot count twice.
QCoro::Task<WriteResult> sendLivePollVote(QPointer<MyDataManager> data, qint64 pollID, int choice, std::optional<int> previous)
{
    auto voting = EventService::vote(pollID, choice, previous, AuthManager::userNo());
    const WriteAnswer answer = co_await std::move(voting);
    WriteResult sent;
    if (!answer.answered()) {
        Logger::warning(kLivePollTag, u"vote got no readable answer: "_s + answer.failure);
        if (data)
            data->setPollVoteInDoubt(pollID, choice);
        co_return sent;
    }
    const QString &result = *answer.result;
    if (!result.isEmpty() && result != u"SUC"_s && result != u"DUP"_s) {
        Logger::warning(kLivePollTag, u"vote refused: "_s + result);
        sent.outcome = WriteOutcome::refused;
        sent.reason = result;
        co_return sent;
    }
    if (data)
        data->setMyPollSelect(pollID, choice);
    sent.outcome = WriteOutcome::done;
    co_return sent;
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
    // A vote that may have been counted is the one the server takes back, whatever is chosen.
    const std::optional<int> doubt = m_myData ? m_myData->pollVoteInDoubt(pollID) : std::nullopt;
    const std::optional<int> previous = doubt ? doubt : m_previous;
    if (doubt || choice != previous) {
        // What the server may hold, most likely first: the vote in doubt, the last one known,
        // the poll's other choices, none. Without a doubt, the last one known alone.
        QList<std::optional<int>> held{previous};
        if (doubt) {
            const QString items[] = {m_poll.item1, m_poll.item2, m_poll.item3};
            QList<std::optional<int>> others{m_previous};
            for (int item = 1; item <= 3; ++item) {
                if (!items[item - 1].isEmpty())
                    others.append(item);
            }
            others.append(std::nullopt);
            for (const std::optional<int> &other : std::as_const(others)) {
                if (!held.contains(other))
                    held.append(other);
            }
        }
        m_voting = true;
        WriteResult sent;
        for (const std::optional<int> &named : std::as_const(held)) {
            auto voting = sendLivePollVote(m_myData, pollID, choice, named);
            sent = co_await std::move(voting);
            if (!self)
                co_return Vote::notSent;
            // A refusal names another vote than the server holds: nothing was changed.
            if (sent.outcome != WriteOutcome::refused)
                break;
        }
        m_voting = false;
        m_lastVote = sent;
        if (sent.outcome == WriteOutcome::refused)
            co_return Vote::refused;
        if (sent.outcome == WriteOutcome::unknown)
            co_return Vote::unsure;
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
