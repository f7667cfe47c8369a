#include "app/widgets/banner_strip.h"

#include "app/apis/api_info_cache_adver_banner.h"
#include "app/apis/api_reg_adver_action.h"
#include "app/apis/api_report.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/utils/logger.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "toolkit/fire_and_forget.h"

#include "app/widgets/tiles/list_divider.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "BannerRotator";

} // namespace

BannerRotator::BannerRotator(int adverType, QObject *parent, Sources sources)
    : QObject(parent)
    , m_adverType(adverType)
    , m_shuffle(sources.shuffle ? std::move(sources.shuffle) : Shuffle(&BannerRotator::shuffleUniformly))
    , m_fetch(std::move(sources.fetch))
{
    if (!m_fetch) {
        m_fetch = [](int kind) -> QCoro::Task<QList<ModelSubBanner>> {
            APIInfoCacheAdverBanner api;
            co_return co_await api.getList(kind);
        };
    }
}

BannerRotator::~BannerRotator()
{
    m_timer.cancel();
}

void BannerRotator::shuffleUniformly(QList<ModelSubBanner> &banners)
{
    std::shuffle(banners.begin(), banners.end(), *QRandomGenerator::global());
}

void BannerRotator::start()
{
    toolkit::fireAndForget(load(), QString::fromLatin1(kTag));
    m_timer = platform::scheduler().periodic(kTickMs, [this] { tick(); }, this);
}

std::optional<ModelSubBanner> BannerRotator::current() const
{
    if (m_index < 0 || m_index >= m_banners.size())
        return std::nullopt;
    return m_banners.at(m_index);
}

QCoro::Task<void> BannerRotator::load()
{
    QPointer<BannerRotator> self(this);
    const Fetch fetch = m_fetch;
    auto fetching = fetch(m_adverType);
    QList<ModelSubBanner> received = co_await std::move(fetching);
    if (!self)
        co_return;
    if (received.isEmpty())
        co_return;
    m_shuffle(received);
    m_banners = received;
    m_index = 0;
    reportView();
    Q_EMIT changed();
}

void BannerRotator::tick()
{
    if (m_banners.size() < 2) {
        m_timer.cancel();
        return;
    }
    m_index = int((m_index + 1) % m_banners.size());
    Q_EMIT changed();
    if (AppManager::appRunningState() != AppRunningState::background)
        reportView();
}

void BannerRotator::reportView() const
{
    if (const std::optional<ModelSubBanner> banner = current())
        apireport::send<APIRegAdverAction>(kViewAction, banner->adverID, AuthManager::userNo());
}

void BannerRotator::tap()
{
    const std::optional<ModelSubBanner> banner = current();
    if (!banner)
        return;
    // Banner links come from the server: only web pages are opened, anything else could
    // start a program on the machine.
    const QUrl url(banner->linkURL);
    if (!platform::urlLauncher().canLaunch(url)) {
        if (!banner->linkURL.isEmpty())
            Logger::warning(kTag, u"banner %1: link is not a web address; not opened"_s.arg(banner->adverID));
        return;
    }
    apireport::send<APIRegAdverAction>(kClickAction, banner->adverID, AuthManager::userNo());
    platform::urlLauncher().launch(url);
}

BannerStrip::BannerStrip(BannerRotator *rotator, double labelScale, bool dividerAbove, QWidget *parent)
    : QWidget(parent)
    , m_rotator(rotator)
    , m_label(new QLabel(u"광고 영역"_s))
    , m_pictureBox(new QWidget)
    , m_pictureLayout(new QVBoxLayout(m_pictureBox))
{
    setObjectName(u"bannerStrip"_s);
    setCursor(Qt::PointingHandCursor);
    m_label->setObjectName(u"bannerLabel"_s);
    m_label->setTextFormat(Qt::PlainText);
    QFont font = m_label->font();
    font.setPixelSize(qMax(1, qRound(12 * labelScale)));
    m_label->setFont(font);
    m_label->setStyleSheet(u"color: #9E9E9E;"_s);
    m_label->setContentsMargins(16, 6, 16, 0);
    m_pictureLayout->setContentsMargins(0, 5, 0, 5);
    m_pictureBox->setFixedHeight(kPictureHeight + 10);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (dividerAbove)
        layout->addWidget(listDivider(u"bannerDivider"_s));
    layout->addWidget(m_label);
    layout->addWidget(m_pictureBox);
    layout->addWidget(listDivider(u"bannerDivider"_s));
    if (rotator)
        connect(rotator, &BannerRotator::changed, this, &BannerStrip::rebuild);
    rebuild();
}

void BannerStrip::rebuild()
{
    const std::optional<ModelSubBanner> banner = m_rotator ? m_rotator->current() : std::nullopt;
    setVisible(banner.has_value());
    const QString path = banner ? banner->adverURL : QString();
    if (path == m_shownPath && (m_picture || !banner))
        return;
    m_shownPath = path;
    if (m_picture)
        m_picture->deleteLater();
    if (!banner)
        return;
    RoziziImageView::Options options;
    options.path = path;
    options.fit = BoxFit::contain;
    options.height = kPictureHeight;
    auto *picture = new RoziziImageView(options);
    picture->setObjectName(u"bannerPicture"_s);
    picture->setFixedHeight(kPictureHeight);
    m_picture = picture;
    m_pictureLayout->addWidget(picture, 0, Qt::AlignCenter);
}

void BannerStrip::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && m_rotator && m_pictureBox->geometry().contains(event->position().toPoint()))
        m_rotator->tap();
}
