#pragma once

#include "app/models/model_podcast.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// A programme (or one of its episodes) as a 120 × 120 picture with its title under it; a tap
// runs the given callback, or opens the programme's episode list.
class TilePodcastSquare : public QWidget
{
    Q_OBJECT
public:
    using OnTap = std::function<QCoro::Task<void>()>;
    static constexpr int kSize = 120;

    TilePodcastSquare(const toolkit::AppContext &context, ModelPodcastProgram program,
                      std::optional<ModelPodcastEpisode> episode = std::nullopt, OnTap onTap = {}, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }

    QCoro::Task<void> onTapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    toolkit::AppContext m_context;
    ModelPodcastProgram m_program;
    OnTap m_onTap;
    QLabel *m_title;
};
