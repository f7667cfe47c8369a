#include "app/widgets/tiles/tile_song.h"

#include "app/managers/manager_my_data.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/outside_open.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "platform/web_address.h"
#include "toolkit/app_context.h"
#include "toolkit/fire_and_forget.h"

#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QJsonValue>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "TileSong";

// Every row shows the same few icons, and a new icon reads its picture: each is read once.
// Kept for the whole run (never destroyed after the application).
QIcon rowIcon(const char *asset)
{
    static auto *const icons = new QHash<QString, QIcon>;
    const QString path = QLatin1String(asset);
    auto found = icons->constFind(path);
    if (found == icons->cend())
        found = icons->insert(path, assetIcon(path));
    return *found;
}

QPushButton *iconButton(const char *asset, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(rowIcon(asset));
    button->setIconSize(QSize(TileSong::kIconSize, TileSong::kIconSize));
    button->setFixedSize(TileSong::kIconSize + 6, TileSong::kIconSize + 6);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(u"QPushButton { border: none; background: transparent; padding: 0; }"_s);
    return button;
}

// The song's picture in a circle; the default picture when it cannot be shown.
QWidget *songPicture(const QString &path, QWidget *parent)
{
    RoziziImageView::Options options;
    options.path = path;
    options.fit = BoxFit::cover;
    options.width = TileSong::kPictureSize;
    options.height = TileSong::kPictureSize;
    options.shape = BoxShape::circle;
    options.cornerRadius = TileSong::kPictureSize / 2.0;
    options.errorWidget = [] {
        // A round picture of its own.
        auto *fallback = new AssetIcon(QLatin1String(TileSong::kDefaultPicture), QSize(TileSong::kPictureSize, TileSong::kPictureSize));
        fallback->setObjectName(u"songDefaultPicture"_s);
        return fallback;
    };
    auto *view = new RoziziImageView(options, parent);
    view->setObjectName(u"songPicture"_s);
    view->setFixedSize(TileSong::kPictureSize, TileSong::kPictureSize);
    return view;
}

} // namespace

TileSong::TileSong(const toolkit::AppContext &context, Song song, Options options, QWidget *parent)
    : QWidget(parent)
    , m_song(song ? std::move(song) : std::make_shared<ModelSong>())
    , m_options(std::move(options))
    , m_myData(&context.get<MyDataManager>())
    , m_dialogs(&context.get<DialogPresenter>())
    , m_like(context)
{
    setObjectName(u"tileSong"_s);
    m_liked = m_myData ? m_myData->isMyLikeSong(*m_song) : m_song->myLike == 1;
    // A like or unlike of the same song on another row or screen shows here at once; this
    // row's own tap shows when its request has ended.
    if (m_myData) {
        connect(&m_myData->likedSongs(), &toolkit::ChangeNotifier::changed, this, [this] {
            const bool liked = m_myData->isMyLikeSong(*m_song);
            if (m_busy || liked == m_liked)
                return;
            m_liked = liked;
            isLikeChanged(*m_song, liked);
            rebuild();
        });
    }

    // Each part is made in the row, in the order the row shows them: a widget with its own
    // style sheet made apart and then moved in has its style worked out twice.
    QWidget *picture = songPicture(m_song->image, this);
    auto *title = subTitleText(shownTitle(*m_song), 2, this);
    title->setObjectName(u"songTitle"_s);
    QFont titleFont = title->font();
    titleFont = RoziziTheme::font(ThemeText::subtitleMedium, titleFont);
    title->setFont(titleFont);
    QPalette black = title->palette();
    black.setColor(QPalette::WindowText, RoziziTheme::color(ThemeColor::text));
    title->setPalette(black);
    auto *detail = subTitleText(detailLine(*m_song), 1, this);
    detail->setObjectName(u"songDetail"_s);
    detail->setVisible(!detail->text().isEmpty());
    // The texts are cut to the row's width; they never widen the row.
    title->setMinimumWidth(1);
    detail->setMinimumWidth(1);
    detail->setSizePolicy(QSizePolicy::Ignored, detail->sizePolicy().verticalPolicy());

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch(1);
    texts->addWidget(title);
    texts->addWidget(detail);
    texts->addStretch(1);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(picture, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);

    if (m_options.showLike) {
        auto *likes = new QVBoxLayout;
        likes->setSpacing(0);
        likes->addStretch(1);
        m_heart = iconButton(kNotLikedIcon, u"songHeart"_s, this);
        connect(m_heart, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(onTapHeart(), QString::fromLatin1(kTag)); });
        likes->addWidget(m_heart, 0, Qt::AlignHCenter);
        if (m_options.showLikeCount) {
            m_count = new QLabel(this);
            m_count->setObjectName(u"songLikeCount"_s);
            m_count->setAlignment(Qt::AlignCenter);
            m_count->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSecondary; @tiny; }"));
            likes->addWidget(m_count, 0, Qt::AlignHCenter);
        }
        likes->addStretch(1);
        row->addLayout(likes);
    }
    if (!songLink(*m_song).isEmpty()) {
        m_link = iconButton(kLinkIcon, u"songLink"_s, this);
        connect(m_link, &QPushButton::clicked, this, &TileSong::openLink);
        row->addWidget(m_link, 0, Qt::AlignVCenter);
    }
    rebuild();
}

QString TileSong::shownTitle(const ModelSong &song)
{
    return song.songID == QLatin1String("0") ? song.alterTitle : song.title;
}

QString TileSong::detailLine(const ModelSong &song)
{
    QStringList parts;
    if (song.songID != QLatin1String("0") && !song.artist.isEmpty())
        parts.append(song.artist);
    const QString time = airTime(song.startTime);
    if (!time.isEmpty())
        parts.append(time);
    return parts.join(u"  "_s);
}

QString TileSong::airTime(const QString &startTime)
{
    const QStringList parts = startTime.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return {};
    return parts.at(0) + u"시 "_s + parts.at(1) + u"분"_s;
}

QString TileSong::songLink(const ModelSong &song)
{
    return song.link.isEmpty() ? song.linkURL : song.link;
}

QString TileSong::heartIcon() const
{
    return QString::fromLatin1(m_liked ? kLikedIcon : kNotLikedIcon);
}

void TileSong::rebuild()
{
    if (m_heart) {
        m_heart->setIcon(rowIcon(m_liked ? kLikedIcon : kNotLikedIcon));
        m_heart->setProperty("liked", m_liked);
        m_heart->setCursor(m_busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
    if (m_count)
        m_count->setText(QString::number(m_song->likeCnt));
    Q_EMIT changed();
}

void TileSong::openLink()
{
    const QString link = songLink(*m_song);
    // Addresses from the server open only as web pages: another scheme could start a program.
    if (!platform::isWebAddress(link)) {
        Logger::warning(kTag, u"song link is not a web address; not opened"_s);
        return;
    }
    toolkit::fireAndForget(outside::openPage(*m_dialogs, this, QUrl(link)), QString::fromLatin1(kTag));
}

void TileSong::isLikeChanged(ModelSong &song, bool liked)
{
    song.likeCnt += liked ? 1 : -1;
}

QCoro::Task<void> TileSong::onTapHeart()
{
    if (m_busy || !m_options.showLike)
        co_return;
    QPointer<TileSong> self(this);
    const Song song = m_song;
    const Options options = m_options;
    const bool wasLiked = m_liked;
    m_busy = true;
    rebuild();

    SongLike::Play play;
    play.pid = options.pid;
    play.date = options.date;
    auto tapping = m_like.tap(QPointer<QWidget>(this), *song, play, wasLiked);
    const SongLike::Result result = co_await std::move(tapping);
    // The count the server gave when it was asked again, else moved by this tap.
    if (result.likeCount)
        song->likeCnt = *result.likeCount;
    else if (result.liked != wasLiked)
        isLikeChanged(*song, result.liked);
    // A row taken away meanwhile: the server's answer is kept in the song and the liked
    // songs, and nothing is shown.
    if (!self)
        co_return;
    m_liked = result.liked;
    if (options.onChanged)
        options.onChanged();
    if (!self)
        co_return;
    m_busy = false;
    rebuild();
}
