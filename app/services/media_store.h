#pragma once

#include <QCoroTask>

// The media-storage access check asked before a recording starts and before the recordings
// storage opens. On the desktop nothing restricts it.
class MediaStore
{
public:
    QCoro::Task<bool> isStorageAccessDenied();
};
