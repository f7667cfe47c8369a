#pragma once

class QNetworkAccessManager;

namespace platform {

// The one HTTP client of the event loop's thread, owned by the application object. Every
// request of the application goes through it, so connections and caches are shared.
QNetworkAccessManager &networkAccessManager();

} // namespace platform
