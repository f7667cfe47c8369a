/*
 * Turns the address list into code: the list is expanded once into the entries of table() and once
 * into a getter body per row. Each getter goes through address, which joins the row's path to the
 * origin that origin picks.
 */
#include "app/apis/manager_api.h"

#include "platform/app_config.h"

QUrl APIManager::origin(Server server)
{
    const platform::AppConfig &config = platform::config();
    switch (server) {
    case Server::appData: return config.appDataOrigin;
    case Server::statistics: return config.statisticsOrigin;
    case Server::advertising: return config.advertisingOrigin;
    case Server::memberService: return config.memberServiceOrigin;
    }
    // Reached only by a value outside the enumerators, and gives an empty URL. With no default
    // label above, compilers can warn when a new Server has no case.
    return {};
}

QUrl APIManager::address(Server server, const char *path)
{
    return platform::AppConfig::join(origin(server), QString::fromLatin1(path));
}

const QList<APIManager::Entry> &APIManager::table()
{
#define DOD_API_ENTRY(getter, server, path) Entry{#getter, Server::server, path},
    // Built on the first call and shared from then on. Each row expands with a comma after it, and
    // the one left at the end is allowed in a braced list.
    static const QList<Entry> entries{DOD_API_ADDRESSES(DOD_API_ENTRY)};
#undef DOD_API_ENTRY
    return entries;
}

#define DOD_DEFINE_API_GETTER(getter, server, path) \
    QUrl APIManager::getter()                       \
    {                                               \
        return address(Server::server, path);       \
    }
DOD_API_ADDRESSES(DOD_DEFINE_API_GETTER)
#undef DOD_DEFINE_API_GETTER
