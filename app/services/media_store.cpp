/*
 * Completes at once with false, without asking the system anything.
 */
#include "app/services/media_store.h"

QCoro::Task<bool> MediaStore::isStorageAccessDenied()
{
    co_return false;
}
