#pragma once

#include "app/controllers/controller_tile_podcast_program.h"
#include "app/models/model_podcast_program.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QWidget>

class TwoStateButton;

// A podcast programme with its subscribe button ("구독중" / "구독하기+"); a signed-out
// listener is asked to log in and nothing is subscribed. A tap on the row opens the
// programme's episode list.
class TilePodcastProgram : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 140;

    TilePodcastProgram(const toolkit::AppContext &context, ModelPodcastProgram program, QWidget *parent = nullptr);

    const ModelPodcastProgram &program() const { return m_controller.program(); }
    TwoStateButton *subscribeButton() const { return m_button; }

    QCoro::Task<bool> subscribe();
    QCoro::Task<bool> unsubscribe();
    // The change through the row's controller: true when done; unknown tells that it is not sure.
    QCoro::Task<bool> changeSubscription(bool on);
    QCoro::Task<void> openEpisodes();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    toolkit::AppContext m_context;
    TilePodcastProgramController m_controller;
    TwoStateButton *m_button;
};
