/*
 * Checks the new password, sends the reset and closes the page with true once the reply is
 * confirmed. tryResetPwd runs this as one coroutine: local refusals first, then the request under
 * the busy layer, then the reply through succeeded, and last the closing message. The query
 * prepared in the account state is forgotten just before the page closes.
 */
#include "account/src/presentation/presenter/state_reset_pass.h"

#include "account/src/core/api_exception.h"
#include "account/src/domain/usecase/usecase.h"
#include "account/src/presentation/presenter/validators.h"

namespace vav_auth {

namespace {

const QString kUnsureReset =
    QStringLiteral("서버의 응답이 없어 비밀번호가 변경되었는지 확인하지 못했습니다.\n같은 비밀번호로 다시 시도해도 한 번만 반영됩니다.");

} // namespace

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
    // Copied once, so that the checks and the request work on the same text even if the field
    // changes meanwhile.
    const QString password = pwdController.text();
    QString refusal;
    // The first failing check picks the message: an empty field is told as missing, not as badly
    // formed.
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

    // The wait is framed by hand because busyRequest shows errorMessage for a failure, while an
    // unknown outcome needs kUnsureReset here.
    const toolkit::Completer<> busy = beginBusy();
    std::optional<QJsonObject> reply;
    QString error;
    try {
        auto resetting = auth().resetPwd(password);
        reply = co_await std::move(resetting);
    } catch (const std::exception &e) {
        // Nothing reads a password back: without an answer the listener hears that it is not
        // sure, and setting the same password again changes nothing twice.
        error = outcomeUnknown(e) ? kUnsureReset : errorMessage(e);
    }
    // The presenter may have gone during the wait; no member may be touched before this test.
    if (!self)
        co_return;
    endBusy(busy);
    if (!reply) {
        auto shown = showMessage(error);
        co_await std::move(shown);
        co_return;
    }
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
