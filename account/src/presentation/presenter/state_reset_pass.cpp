#include "account/src/presentation/presenter/state_reset_pass.h"

#include "account/src/domain/usecase/usecase.h"
#include "account/src/presentation/presenter/validators.h"

namespace vav_auth {

StateResetPassPage::StateResetPassPage(QWidget *context)
    : StatePage(context)
{
}

std::optional<QString> StateResetPassPage::validatePassword(const QString &text) const
{
    return validators::validatePassword(text);
}

std::optional<QString> StateResetPassPage::confirmPassword(const QString &text) const
{
    return validators::confirmPassword(text, pwdController.text());
}

QCoro::Task<void> StateResetPassPage::tryResetPwd()
{
    QPointer<StateResetPassPage> self(this);
    const QString password = pwdController.text();
    QString refusal;
    if (password.isEmpty())
        refusal = QStringLiteral("새 비밀번호가 입력되지 않았습니다.");
    else if (validatePassword(password))
        refusal = QStringLiteral("비밀번호가 형식에 맞지 않습니다.");
    else if (pwdConfirmController.text() != password)
        refusal = QStringLiteral("비밀번호가 일치하지 않습니다.");
    if (!refusal.isEmpty()) {
        auto shown = showMessage(refusal);
        co_await std::move(shown);
        co_return;
    }

    auto resetting = busyRequest(auth().resetPwd(password));
    const std::optional<QJsonObject> reply = co_await std::move(resetting);
    if (!self || !reply)
        co_return;
    // Only a confirmed reset counts: otherwise the prepared request stays for another try.
    auto confirming = succeeded(*reply);
    const bool reset = co_await std::move(confirming);
    if (!self || !reset)
        co_return;
    auto done = showMessage(QStringLiteral("회원정보가 수정되었습니다."));
    co_await std::move(done);
    if (!self)
        co_return;
    auth().forgetResetQuery();
    closePage(true);
}

} // namespace vav_auth
