#pragma once

#include "account/src/presentation/presenter/state_page.h"
#include "account/src/presentation/presenter/text_field_controller.h"

namespace vav_auth {

// The password reset's presenter: a new password for the member whose reset the account
// state prepared (after a password find). The page closes with true after a reset the
// member service confirmed.
class StateResetPassPage : public StatePage
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 17;

    explicit StateResetPassPage(QWidget *context);

    TextFieldController pwdController;
    TextFieldController pwdConfirmController;

    std::optional<QString> validatePassword(const QString &text) const;
    std::optional<QString> confirmPassword(const QString &text) const;
    // "비밀번호 변경".
    QCoro::Task<void> tryResetPwd();
};

} // namespace vav_auth
