/*
 * Keeps one process-wide source of the user agent text, which setSource replaces and current
 * calls.
 */
#include "app/apis/api_user_agent.h"

namespace apiuseragent {

namespace {

Source &installed()
{
    static Source source;
    return source;
}

} // namespace

void setSource(Source source)
{
    installed() = std::move(source);
}

QString current()
{
    const Source &source = installed();
    if (!source)
        throw UserAgentUnavailable("the user agent was asked for before the device was known");
    // The source runs on each call, so changed values show at once.
    return source();
}

} // namespace apiuseragent
