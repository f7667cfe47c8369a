#include "app/managers/manager_auth.h"

#include "app/utils/logger.h"

QCoro::Task<void> AuthManager::initialize()
{
    Logger::info("AuthManager", QStringLiteral("AuthManager initialize"));
    initializeDevice();
    co_return;
}
