#pragma once

#include "account/src/presentation/view/auth_page.h"
#include "platform/scheduler.h"

class QPushButton;

namespace vav_auth {

class CertiEmailSubpage;
class StateCertiEmail;

// "이메일 재인증": the certification form and, once certified, "다음으로 진행". Its route
// closes with a bool, the account state's certified flag; the back action asks first
// unless the address is certified.
class CertiEmailPage : public AuthPage
{
    Q_OBJECT
public:
    explicit CertiEmailPage(QWidget *parent = nullptr);

    StateCertiEmail *presenter() const { return m_state; }
    CertiEmailSubpage *subpage() const { return m_subpage; }

protected:
    void refresh() override;

private:
    StateCertiEmail *m_state;
    CertiEmailSubpage *m_subpage;
    QPushButton *m_next;
    platform::ScheduledTimer m_layoutCheck;
};

} // namespace vav_auth
