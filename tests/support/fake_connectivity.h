#pragma once

#include "platform/connectivity.h"

namespace fakes {

// Connectivity whose kind the test sets; installed as the platform's while it lives.
class FakeConnectivity final : public platform::IConnectivity
{
    Q_OBJECT
public:
    explicit FakeConnectivity(platform::ConnectivityKind kind = platform::ConnectivityKind::ethernet, bool install = true);
    ~FakeConnectivity() override;

    QCoro::Task<platform::ConnectivityKind> checkConnectivity() override;
    // Changes the kind and reports the change.
    void setKind(platform::ConnectivityKind kind);
    platform::ConnectivityKind kind() const { return m_kind; }
    int checks() const { return m_checks; }

private:
    platform::ConnectivityKind m_kind;
    bool m_installed;
    int m_checks = 0;
};

} // namespace fakes
