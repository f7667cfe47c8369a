#include "app/managers/manager_auth.h"

#include "app/utils/logger.h"
#include "nicprobe/lib/nicprobe.h"

#include <exception>

namespace {
constexpr auto kTag = "AuthManager";
// What a machine without any network adapter is known by.
constexpr auto kNoAdapterIdentifier = "02-00-00-00-00-00";
} // namespace

QCoro::Task<void> AuthManager::initialize()
{
    Logger::info(kTag, QStringLiteral("AuthManager initialize"));
    initializeDevice();
    s_fcmToken = co_await _getMacAddress();
    co_return;
}

QCoro::Task<QString> AuthManager::_getMacAddress()
{
    // A missing or refusing plug-in must not stop start-up (the stored member, the alarm and
    // the station are restored after this): the identifier stays empty instead.
    try {
        const QList<IpAdapterInfo> adapters = co_await Nicprobe::getIpAdapterInfo();
        if (adapters.isEmpty())
            co_return QString::fromLatin1(kNoAdapterIdentifier);
        co_return adapters.first().macAddress().replace(QLatin1Char(':'), QLatin1Char('-')).toUpper();
    } catch (const std::exception &e) {
        Logger::warning(kTag, QStringLiteral("device identifier unavailable, left empty: ") + QString::fromUtf8(e.what()));
    }
    co_return QString();
}
