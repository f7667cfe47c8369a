#pragma once

#include "app/controllers/live_poll_controller.h"
#include "app/models/model_poll.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace toolkit {
class Route;
}

// The live poll, opened from the floating live panel with the poll the live data held then
// (later changes of the live poll are not followed). The voting view shows the options with
// their current shares and "투표하기"; the result view shows the counts with the listener's
// vote counted in, "업데이트" and "재투표하기". A poll this user answered before (as this
// machine remembers) opens in the result view.
//
// A vote is sent only for a chosen option, and recorded (and the result view shown) only
// when the server answered; otherwise "서버와의 통신이 실패하였습니다." is shown, the voting
// view stays and its shares are read again (the vote may have been counted all the same).
// Voting again for the same option sends nothing.
class LivePollDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kTop = 180;
    static constexpr int kRadius = 15;
    static constexpr int kTransitionMs = 300;
    static const QString kHeaderPicture; // "assets/images/설문조사1.jpeg"
    static const QString kFailure;       // "서버와의 통신이 실패하였습니다." (counts that could not be read)
    static const QString kVoteFailed;    // a refused vote, before "\n사유: " and the server's reason
    static const QString kUnsureVote;    // a vote without an answer; the next is sent as a change

    // What the result view shows of its counts.
    using Counts = LivePollController::Counts;

    LivePollDialog(const toolkit::AppContext &context, ModelPoll poll, QWidget *parent = nullptr);
    ~LivePollDialog() override;

    // The dialog as a route sliding in from the right edge over a half-black barrier that a
    // tap dismisses.
    static toolkit::Route *route(const toolkit::AppContext &context, ModelPoll poll);
    // The slide's curve: fast at first, then easing in slowly, cubic (0.18, 1.0, 0.04, 1.0).
    static double curve(double t);

    const ModelPoll &poll() const { return m_controller->poll(); }
    int mySelect() const { return m_controller->mySelect(); }
    int choice() const { return m_controller->choice(); }
    std::optional<int> previous() const { return m_controller->previous(); }
    bool isVotingView() const { return m_controller->isVotingView(); }
    // The counts of the voting view (none until they arrive, or when they failed).
    const std::optional<ModelPoll> &countPoll() const { return m_controller->countPoll(); }
    Counts resultCounts() const { return m_controller->resultState(); }

    void setChoice(int choice) { m_controller->setChoice(choice); }
    // "투표하기", "재투표하기", "업데이트".
    QCoro::Task<void> vote();
    void voteAgain();
    void refreshCounts();

Q_SIGNALS:
    // After every redraw.
    void redrawn();

private:
    void rebuild();
    QWidget *buttonRow(const QString &action, const QString &actionName);
    void loadCountPoll();
    void loadResultCounts();

    std::unique_ptr<LivePollController> m_controller;
    QVBoxLayout *m_cardLayout = nullptr;
    QPointer<QWidget> m_body;
};
