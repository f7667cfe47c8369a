#pragma once

#include "app/models/model_poll.h"
#include "app/models/write_result.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <optional>

class MyDataManager;

namespace toolkit {
class AppContext;
}

// The live poll's state and what it asks of the server: the poll's current counts for the
// voting view, those for the result view (only the newest request is shown), and the
// listener's vote. The view it belongs to redraws on its signals.
class LivePollController : public QObject
{
    Q_OBJECT
public:
    // What the result view shows of its counts.
    enum class Counts {
        loading,
        failed,
        loaded
    };
    // How a vote ended: nothing chosen (or one on its way) sends nothing; counted; refused
    // (lastVote() holds the server's reason); unsure: no answer came, so it may have been
    // counted or not. Nothing is recorded then, and the next vote is sent as a change from
    // that choice (the previous choice named).
    //
    // The server's rule assumed for "prevChoiceNo" (the stand-in models it): the server keeps
    // one vote per member and poll; "prevChoiceNo" names the vote the new one replaces (absent:
    // none) and must be the one it holds, or the vote is refused ("ERR") and changes nothing;
    // a vote for the choice it holds answers "DUP". So a vote after one in doubt names the
    // choice in doubt first, and on a refusal each other thing the server may hold (the last
    // choice known, the poll's other choices, none) until one is not refused: it counts once
    // whatever the server held.
    enum class Vote {
        notSent,
        counted,
        refused,
        unsure
    };

    // Reads the personal data (required) from context, and this listener's earlier choice
    // in the poll, which opens it in the result view.
    LivePollController(const toolkit::AppContext &context, ModelPoll poll, QObject *parent = nullptr);
    ~LivePollController() override;

    const ModelPoll &poll() const { return m_poll; }
    int mySelect() const { return m_mySelect; }
    int choice() const { return m_choice; }
    std::optional<int> previous() const { return m_previous; }
    bool isVotingView() const { return m_mySelect == -1; }
    // The counts of the voting view (none until they arrive, or when they failed).
    const std::optional<ModelPoll> &countPoll() const { return m_countPoll; }
    Counts resultState() const { return m_resultState; }
    // The counts of the result view, once loaded.
    const std::optional<ModelPoll> &resultCounts() const { return m_resultCounts; }
    // Whether the result view's counts were asked for yet.
    bool resultsAsked() const { return m_resultRequest != 0; }

    // The last vote sent: what became of it, with the server's reason for a refusal.
    const WriteResult &lastVote() const { return m_lastVote; }

    void setChoice(int choice) { m_choice = choice; }
    // Sends the chosen option (the previous choice named, which the server takes back) and
    // records it once the server counted it ("SUC", "DUP", or an answer naming no result).
    // A vote the server counted is recorded even when this controller is gone by then, so
    // the next vote names it as the previous one. Voting again for the same option sends
    // nothing and records it at once, unless the last vote of this poll got no answer: then
    // every vote is sent, naming that vote as the previous choice.
    QCoro::Task<Vote> vote();
    // Back to the voting view with the listener's vote chosen and named as the previous one.
    void voteAgain();
    // Reads the voting view's counts again; a failure keeps those shown.
    QCoro::Task<void> loadCountPoll();
    // Reads the result view's counts, loading meanwhile.
    QCoro::Task<void> loadResultCounts();

Q_SIGNALS:
    void countPollChanged();
    void resultCountsChanged();

private:
    QPointer<MyDataManager> m_myData;
    const ModelPoll m_poll;
    int m_mySelect = -1;
    int m_choice = 0;
    std::optional<int> m_previous;
    std::optional<ModelPoll> m_countPoll;
    Counts m_resultState = Counts::loading;
    std::optional<ModelPoll> m_resultCounts;
    // Counts the result requests, so that only the newest one is shown.
    quint64 m_resultRequest = 0;
    bool m_voting = false;
    WriteResult m_lastVote;
};
