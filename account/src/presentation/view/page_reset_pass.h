#pragma once

#include "account/src/presentation/view/auth_page.h"

class QLabel;
class QLineEdit;

namespace vav_auth {

class StateResetPassPage;

// "비밀번호 재설정": a new password and its confirmation. Its route closes with true after
// a reset, with nothing when the member goes back.
class ResetPassPage : public AuthPage
{
    Q_OBJECT
public:
    explicit ResetPassPage(QWidget *parent = nullptr);

    StateResetPassPage *presenter() const { return m_state; }

protected:
    void refresh() override;

private:
    StateResetPassPage *m_state;
    QLineEdit *m_pwd;
    QLineEdit *m_confirm;
    QLabel *m_pwdError;
    QLabel *m_confirmError;
    bool m_pwdTyped = false;
    bool m_confirmTyped = false;
};

} // namespace vav_auth
