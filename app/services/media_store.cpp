#include "app/services/media_store.h"

MediaStore &MediaStore::instance()
{
    static MediaStore store;
    return store;
}

QCoro::Task<bool> MediaStore::isStorageAccessDenied()
{
    co_return false;
}
