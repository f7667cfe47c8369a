/*
 * Builds the card of a recommended podcast, plays its first episode and, for a podcast without a
 * playback time, handles the like and the replies. m_liked is the last known answer about the
 * episode's like: readLike() stores it and showLike() draws it. A tap on the heart runs
 * onClickLike(), which sends the request and then reads the like again instead of flipping m_liked
 * itself. The liked list's notifier starts the same read. Clicks run as detached tasks, so
 * onClickLike() checks that the card still exists after its wait.
 */
#include "app/widgets/podcasts/tile_podcast_recommend.h"

#include "app/controllers/reports.h"
#include "app/managers/manager_podcast.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/podcasts/podcast_tile_parts.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"TilePodcastRecommend"_s;

} // namespace

// m_duration reads m_episode, which works because the header declares m_episode first; members are
// initialised in declaration order, not in the order of this list. An empty itemList gives a
// default-constructed episode. The podcast is only copied from here, so its playbackTime can still
// be tested further down.
TilePodcastRecommend::TilePodcastRecommend(const toolkit::AppContext &context, ModelPodcast podcast, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_likes(context)
    , m_program(podcast.progInfo)
    , m_episode(podcast.itemList.value(0))
    , m_thumb(new QPushButton)
    , m_duration(new QLabel(PodcastManager::getDurationString(m_episode.duration)))
    , m_title(new QPushButton)
{
    setObjectName(u"TilePodcastRecommend"_s);
    setFixedHeight(kHeight);
    m_thumb->setObjectName(u"recommendThumb"_s);
    m_thumb->setFixedSize(60, 60);
    m_thumb->setCursor(Qt::PointingHandCursor);
    m_thumb->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; border-radius: 7px; background: @placeholder; }"));
    // The programme's thumbnail over the button, which still takes the tap.
    RoziziImageView::Options picture;
    picture.path = m_program.thumb;
    picture.fit = BoxFit::cover;
    picture.width = 60;
    picture.height = 60;
    picture.cornerRadius = 7;
    auto *thumbPicture = new RoziziImageView(picture, m_thumb);
    thumbPicture->setObjectName(u"recommendThumbPicture"_s);
    thumbPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The button has no layout for the picture, so it is placed by hand over the button's fixed 60
    // × 60 area.
    thumbPicture->setGeometry(0, 0, 60, 60);
    m_duration->setObjectName(u"recommendDuration"_s);
    m_duration->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textMeta; @caption; }"));
    m_duration->setAlignment(Qt::AlignCenter);
    m_title->setObjectName(u"recommendTitle"_s);
    m_title->setFlat(true);
    m_title->setCursor(Qt::PointingHandCursor);
    m_title->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; }"));
    // The button has no text of its own, as the title is a child label; the accessible name gives
    // screen readers the title.
    m_title->setAccessibleName(m_episode.itemTitle);
    // The title in two lines at most inside the button, which takes the tap.
    auto *titleText = new toolkit::BoundedLabel(m_episode.itemTitle, 2, m_title);
    titleText->setObjectName(u"recommendTitleText"_s);
    titleText->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleText->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @bodySemibold; }"));
    auto *titleBox = new QVBoxLayout(m_title);
    titleBox->setContentsMargins(0, 0, 0, 0);
    titleBox->addWidget(titleText);
    auto *name = new toolkit::BoundedLabel(m_program.progName, 1);
    name->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textMeta; @caption; }"));

    auto *left = new QVBoxLayout;
    left->addWidget(m_thumb);
    left->addWidget(m_duration);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(m_title);
    right->addWidget(name);
    right->addStretch(1);
    // Tests whether a playback time is present, not its value: a record holding 0 still counts as
    // listened. For a listened record m_like and m_replies stay null, and no like is read or
    // followed.
    if (!podcast.playbackTime) {
        m_like = new QPushButton(u"좋아요"_s);
        m_like->setObjectName(u"recommendLike"_s);
        m_like->setFlat(true);
        m_like->setCursor(Qt::PointingHandCursor);
        m_replies = new QPushButton(replyText(m_episode.cntReply));
        m_replies->setObjectName(u"recommendReplies"_s);
        m_replies->setFlat(true);
        m_replies->setCursor(Qt::PointingHandCursor);
        m_replies->setIcon(assetIcon(u"assets/images/ic_podcast/ic_reply.png"_s));
        m_replies->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; color: @textMeta; @caption; }"));
        auto *bottom = new QHBoxLayout;
        bottom->addStretch(1);
        bottom->addWidget(m_like);
        bottom->addWidget(podcasttiles::shortDivider());
        bottom->addWidget(m_replies);
        right->addLayout(bottom);
        // m_liked is read at the moment of the click, so the request toggles from the state the
        // heart shows.
        connect(m_like, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(onClickLike(m_liked), kTag); });
        connect(m_replies, &QPushButton::clicked, this, [this] {
            toolkit::fireAndForget(podcasttiles::showReplySheet(this, m_context, m_program, m_episode.itemTitle, m_episode.itemID), kTag);
        });
        // Draws the heart as not liked at first; the read started below corrects it when the
        // answer arrives.
        showLike();
        // A like or unlike of the episode on another screen shows here too; read once the
        // change has finished, so that the card's button no longer waits for its request.
        connect(
            &m_likes.likedPodcasts(), &toolkit::ChangeNotifier::changed, this,
            [this] { toolkit::fireAndForget(readLike(), kTag); }, Qt::QueuedConnection);
        toolkit::fireAndForget(readLike(), kTag);
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    row->addLayout(left);
    row->addLayout(right, 1);

    connect(m_thumb, &QPushButton::clicked, this, [this] {
        // Reported before playback is started, so the view does not depend on whether the episode
        // then plays. The title's click sends no such report.
        Reports::viewCount(Reports::Viewed::podcastRecommend, m_episode.itemID);
        toolkit::fireAndForget(play(), kTag);
    });
    connect(m_title, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(play(), kTag); });
}

QString TilePodcastRecommend::replyText(int cntReply)
{
    // Zero and negative counts give the bare word; 3 gives "댓글 3개".
    return cntReply < 1 ? u"댓글"_s : u"댓글 %1개"_s.arg(cntReply);
}

// Draws icon, colour and enabled state from m_liked and the controller. It is also what enables
// the button again after onClickLike() disabled it, so it has to run once a request is over.
void TilePodcastRecommend::showLike()
{
    // A listened record has no heart to draw.
    if (!m_like)
        return;
    m_like->setIcon(assetIcon(m_liked ? u"assets/images/ic_podcast/ic_like_active.png"_s : u"assets/images/ic_podcast/ic_like_grey.png"_s));
    m_like->setStyleSheet(m_liked ? RoziziTheme::sheet(u"QPushButton { border: none; color: @podcast; @caption; }")
                                  : RoziziTheme::sheet(u"QPushButton { border: none; color: @lineStrong; @caption; }"));
    // No taps while a like request of any card runs.
    m_like->setEnabled(!m_likes.isBusy());
}

// Asks whether the episode is liked and redraws the heart with the answer. It runs at
// construction, after a change of the liked list and at the end of onClickLike().
QCoro::Task<void> TilePodcastRecommend::readLike()
{
    auto asking = podcasttiles::askLiked(m_likes, m_episode.itemID, this, [this](bool liked) {
        m_liked = liked;
        showLike();
    });
    co_await std::move(asking);
}

// Sends the like or unlike, then settles the button. The liked argument is the state before the
// tap. m_liked is left alone until readLike() answers, so a refused or failed request cannot leave
// a wrong heart behind.
QCoro::Task<void> TilePodcastRecommend::onClickLike(bool liked)
{
    QPointer<TilePodcastRecommend> self(this);
    // A QCoro task starts running when it is called, not when it is awaited. The button is
    // disabled before the wait, so a second tap cannot send another toggle meanwhile.
    auto liking = m_likes.toggle(liked, m_program, m_episode);
    if (m_like)
        m_like->setEnabled(false);
    // An exception leaves this value in place, so a failed request does not bring up the dialog
    // meant for an unknown outcome.
    WriteOutcome outcome = WriteOutcome::refused;
    try {
        outcome = co_await std::move(liking);
    } catch (...) {
        // A failed like changes nothing on the card.
    }
    // The card may have been deleted during the request; from here on members are used.
    if (!self)
        co_return;
    // Neither the answer nor the liked list read back told: the heart shows what is known.
    if (outcome == WriteOutcome::unknown)
        toolkit::fireAndForget(showOnebuttonDialog(this, QString::fromUtf8(kUnsureWriteText)), QStringLiteral("TilePodcastRecommend"));
    // Shows the old state at once and lets the button be enabled again, before the read below
    // brings the new one.
    showLike();
    auto reading = readLike();
    co_await std::move(reading);
}

QCoro::Task<void> TilePodcastRecommend::play()
{
    auto playing = podcasttiles::play(m_context, m_program, m_episode);
    co_await std::move(playing);
}
