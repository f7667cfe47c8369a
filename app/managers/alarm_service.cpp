/*
 * Answers both alarm requests with the same exception.
 */
#include "app/managers/alarm_service.h"

AlarmServiceUnavailable::AlarmServiceUnavailable()
    : std::runtime_error("no wake-up alarm service on this platform")
{
}

QCoro::Task<void> AlarmService::initialize()
{
    throw AlarmServiceUnavailable();
    // Never reached, but makes this a coroutine, so the exception surfaces on awaiting.
    co_return;
}

QCoro::Task<bool> AlarmService::oneShotAt(QDateTime, int, Callback)
{
    throw AlarmServiceUnavailable();
    co_return false;
}
