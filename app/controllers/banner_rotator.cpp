/*
 * Loads a screen's banners, shuffles them on arrival and steps through them on a periodic timer.
 * start() launches load() without waiting for it and arms the timer; load() fills the list and
 * tick() moves the index on, both emitting changed() so that a view can read current() again.
 * tap() acts on that same current banner, so what is shown, reported and opened follows from one
 * index.
 */
#include "app/controllers/banner_rotator.h"

#include "app/apis/api_info_cache_adver_banner.h"
#include "app/controllers/reports.h"
#include "app/managers/manager_app.h"
#include "app/navigation/outside_open.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "toolkit/fire_and_forget.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "BannerRotator";

} // namespace

BannerRotator::BannerRotator(int adverType, DialogPresenter &dialogs, QObject *parent, Sources sources)
    : QObject(parent)
    , m_adverType(adverType)
    , m_dialogs(dialogs)
    , m_shuffle(sources.shuffle ? std::move(sources.shuffle) : Shuffle(&BannerRotator::shuffleUniformly))
    , m_fetch(std::move(sources.fetch))
{
    if (!m_fetch) {
        // Captures nothing and keeps the api object inside the coroutine, so a request under way
        // does not depend on the rotator.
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
    m_timer = platform::scheduler().periodic(
        kTickMs, [this] { tick(); }, this);
}

std::optional<ModelSubBanner> BannerRotator::current() const
{
    // Before anything is loaded the index is 0 and the size 0, so the second test catches the
    // empty list.
    if (m_index < 0 || m_index >= m_banners.size())
        return std::nullopt;
    return m_banners.at(m_index);
}

QCoro::Task<void> BannerRotator::load()
{
    // The rotator can be destroyed while the fetch is suspended, so self is tested before any
    // member is touched again.
    QPointer<BannerRotator> self(this);
    // A local copy keeps the function object alive across the suspension, even if m_fetch goes
    // with the rotator.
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
    // With three banners the index runs 0, 1, 2 and then (2 + 1) % 3 = 0.
    m_index = int((m_index + 1) % m_banners.size());
    Q_EMIT changed();
    // In the background the banner still advances; only the view report is left out.
    if (AppManager::appRunningState() != AppRunningState::background)
        reportView();
}

void BannerRotator::reportView() const
{
    if (const std::optional<ModelSubBanner> banner = current())
        Reports::adverAction(Reports::AdverAction::view, banner->adverID);
}

void BannerRotator::tap(QPointer<QWidget> from)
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
    Reports::adverAction(Reports::AdverAction::click, banner->adverID);
    toolkit::fireAndForget(outside::openPage(m_dialogs, std::move(from), url), QString::fromLatin1(kTag));
}
