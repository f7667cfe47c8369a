#pragma once

#include <QString>

// Loads the nicprobe plug-in library from the folder (by absolute path, never by search)
// and registers it with the application's messenger, where it stays for the life of the
// process. Logs the outcome; false when the library is missing, lacks its registration
// function or was loaded before. Without it the device identifier stays empty.
bool loadNicprobePlugin(const QString &folder);
