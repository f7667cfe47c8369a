#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

// The user agent that every server request carries names the device and the member:
// "Rozizi/<device type>/<application version>/<member number>". Those values belong to the
// signed-in user service, which installs the source once the device is known; until then
// there is no user agent to send and asking for one is an error.
class UserAgentUnavailable : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

namespace apiuseragent {

using Source = std::function<QString()>;

// nullptr removes the source.
void setSource(Source source);
// The text the source gives now; throws UserAgentUnavailable while no source is installed.
QString current();

} // namespace apiuseragent
