/*
 * Polls endpoints on a timer: every tick goes to m_schedule, which calls runItem for the items it
 * picks, and a successful reply reaches the item's callback. Adding and clearing wait in the
 * schedule for a free moment, while removing only marks. The coroutines hold the manager through a
 * QPointer and test it after a co_await, since it may be destroyed while they are suspended.
 */
#include "app/managers/manager_cache_data_api.h"

#include "app/apis/api_info_cache_chat.h"
#include "app/apis/api_info_cache_new.h"
#include "app/apis/api_info_cache_onair_song.h"
#include "app/apis/api_info_cache_poll.h"
#include "app/apis/api_info_cache_prog_now.h"
#include "app/apis/api_info_cache_visible_radio.h"
#include "app/managers/manager_app.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

namespace {
const QString kTag = QStringLiteral("CacheDataApiManager");
}

CacheDataApiManager::CacheDataApiManager(Requester requester, QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_requester(requester ? std::move(requester) : Requester(&CacheDataApiManager::requestStream))
    , m_schedule(kTag)
{
    m_timer = platform::scheduler().periodic(
        kTickMs, [this] { onTick(); }, this);
}

CacheDataApiManager::~CacheDataApiManager() = default;

void CacheDataApiManager::onTick()
{
    toolkit::fireAndForget(
        m_schedule.tick(QPointer<QObject>(this), [this](std::shared_ptr<CacheDataItem> item) { return runItem(std::move(item)); }, {}),
        kTag);
}

QCoro::Task<void> CacheDataApiManager::runItem(std::shared_ptr<CacheDataItem> item)
{
    Logger::warning(kTag, QStringLiteral("[API] INFO CACHE TASK CALL ") + item->name);
    // A refused item returns before any request is made and stays registered, so it can run again
    // when the mode changes.
    if (AppManager::isSimpleMode && !item->allowInSimpleMode) {
        Logger::error(kTag, item->name + QStringLiteral(" / 간편모드 / 데이터 요청 제한"));
        co_return;
    }
    if (AppManager::appRunningState() == AppRunningState::background) {
        if (!item->allowInBackground) {
            Logger::debug(kTag, item->name + QStringLiteral(" / 백그라운드 / 데이터 요청 제한"));
            co_return;
        }
        // An item without a playing test passes; only a test that returns false stops it.
        if (item->isPlaying && !item->isPlaying()) {
            Logger::error(kTag, item->name + QStringLiteral(" / 백그라운드 + 재생중단 / 데이터 요청 제한"));
            co_return;
        }
    }
    QPointer<CacheDataApiManager> self(this);
    // The copy lives in the coroutine, so the function object outlasts a manager destroyed during
    // the request.
    const Requester requester = m_requester;
    const std::optional<Response> response = co_await requester(item->id, item->ch, item->station);
    if (!self || !response || !response->success || !item->callback)
        co_return;
    toolkit::fireAndForgetCall(item->callback, kTag, *response);
}

namespace {

// One request to an endpoint that lives as long as its request.
template<typename Api, typename... Args>
QCoro::Task<std::optional<CacheDataApiManager::Response>> ask(Args... args)
{
    Api api;
    co_return co_await api.getData(args..., 1);
}

} // namespace

// Not a coroutine itself: it returns the task for the id. With ch 3 and station 1, "c" asks
// APIInfoCacheChat with (3, 1, 1), while "vr" leaves the station out and asks with (3, 1).
QCoro::Task<std::optional<CacheDataApiManager::Response>> CacheDataApiManager::requestStream(QString id, int ch, int station)
{
    if (id == QLatin1String("pc"))
        return ask<APIInfoCacheProgNow>(ch, station);
    if (id == QLatin1String("c"))
        return ask<APIInfoCacheChat>(ch, station);
    if (id == QLatin1String("vr"))
        return ask<APIInfoCacheVisibleRadio>(ch);
    if (id == QLatin1String("os"))
        return ask<APIInfoCacheOnAirSong>(ch);
    if (id == QLatin1String("p"))
        return ask<APIInfoCachePoll>(ch);
    if (id == QLatin1String("nn"))
        return ask<APIInfoCacheNew>(ch);
    // The lambda captures nothing, so its coroutine needs no closure after this statement.
    return []() -> QCoro::Task<std::optional<Response>> { co_return std::nullopt; }();
}

QCoro::Task<void> CacheDataApiManager::addCacheDataApi(CacheDataItem item)
{
    QPointer<CacheDataApiManager> self(this);
    auto added = std::make_shared<CacheDataItem>(std::move(item));
    const auto replaced = co_await m_schedule.addWhenFree(self.data(), added, added->durarion.count());
    if (!replaced || !self)
        co_return;
    Logger::info(kTag, QStringLiteral("add new CacheDataApi ") + added->toString());
    notifyListenersAfterFrame();
}

QCoro::Task<void> CacheDataApiManager::addCacheDataApis(QList<CacheDataItem> items)
{
    QPointer<CacheDataApiManager> self(this);
    for (CacheDataItem &item : items) {
        // One add ends before the next begins, which keeps the given order in the list.
        co_await addCacheDataApi(std::move(item));
        if (!self)
            co_return;
    }
}

void CacheDataApiManager::removeCacheDataApi(const QString &id)
{
    m_schedule.markRemoved(id);
    notifyListenersAfterFrame();
}

bool CacheDataApiManager::isRegistered(const QString &id) const
{
    return m_schedule.isRegistered(id);
}

QCoro::Task<void> CacheDataApiManager::clearCacheDataApis()
{
    QPointer<CacheDataApiManager> self(this);
    const auto cleared = co_await m_schedule.clearWhenFree(self.data());
    if (cleared && self)
        notifyListenersAfterFrame();
}

void CacheDataApiManager::dispose()
{
    // The timer stops first, so no new tick starts while the clearing waits for a running one. The
    // clearing is not awaited and may end after this returns.
    m_timer.cancel();
    toolkit::fireAndForget(clearCacheDataApis(), kTag);
}
