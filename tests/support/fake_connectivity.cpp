/*
 * Answers checks with the kind the test set, counting them; a fake built with install false leaves
 * the platform's connectivity alone.
 */
#include "tests/support/fake_connectivity.h"

#include "platform/platform_services.h"

namespace fakes {

FakeConnectivity::FakeConnectivity(platform::ConnectivityKind kind, bool install)
    : m_kind(kind)
    , m_installed(install)
{
    if (m_installed)
        platform::installConnectivity(this);
}

FakeConnectivity::~FakeConnectivity()
{
    if (m_installed)
        platform::installConnectivity(nullptr);
}

QCoro::Task<platform::ConnectivityKind> FakeConnectivity::checkConnectivity()
{
    ++m_checks;
    co_return m_kind;
}

void FakeConnectivity::setKind(platform::ConnectivityKind kind)
{
    // Stored before the signal, so a slot reading kind sees the new one.
    m_kind = kind;
    Q_EMIT connectivityChanged(kind);
}

} // namespace fakes
