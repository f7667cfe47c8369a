#pragma once

#include "app/desktop/desktop_audio_handler.h"
#include "app/models/model_podcast.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class PodcastEpisodeLikeController;
class QLabel;

// What the podcast rows and cards share: playing an episode in the slide player, the reply
// sheet of an episode or a programme, and the thin listened-progress bar.
namespace podcasttiles {

// Plays episode of program in the slide player (which resumes a listened episode where it
// stopped), under the programme's name and the episode's title unless info says otherwise.
// Nothing when the screens have no slide player.
QCoro::Task<void> play(const toolkit::AppContext &context, ModelPodcastProgram program, ModelPodcastEpisode episode,
                       std::optional<PlayingContentInfo> info = std::nullopt);

// Pushes the programme's episode list onto the navigator nearest to context.
QCoro::Task<void> openEpisodeList(QPointer<QWidget> context, const toolkit::AppContext &services, int progID);

// The replies of an episode (itemID) or, without one, of the programme, in a bottom sheet
// over context's root navigator; completes when the sheet has closed.
QCoro::Task<void> showReplySheet(QPointer<QWidget> context, const toolkit::AppContext &services, ModelPodcastProgram program,
                                 QString title, std::optional<qint64> itemID);

// Asks the tile's likes whether the listener likes episode itemID (false signed out or
// without the service) and hands the answer to show while owner still exists.
QCoro::Task<void> askLiked(const PodcastEpisodeLikeController &likes, qint64 itemID, QPointer<QObject> owner, std::function<void(bool)> show);

// A like count as shown: the server's count moved by a like given (or taken back) since the
// server counted, likedBefore being the listener's like mark in that count.
int likeCount(int cntLike, bool likedBefore, bool liked);

// A ratio of two whole-second times held within 0 … 1: 0 for 0 ÷ 0, 1 for x ÷ 0.
double ratio(int part, int whole);

// A thin bar: light red over a faint grey, filled to value (0 … 1).
class ProgressBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 3;
    explicit ProgressBar(QWidget *parent = nullptr);
    double value() const { return m_value; }
    void setValue(double value);
    QSize sizeHint() const override { return {100, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value = 0;
};

// A grey line 1 × 12 between two labels of a bottom row.
QWidget *shortDivider();
// A bundled icon at width (keeping its shape), drawn at the pixel ratio.
QWidget *iconLabel(const QString &asset, int width);

} // namespace podcasttiles
