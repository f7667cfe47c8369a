/*
 * Signs a member in with the ID and password of the two fields, then closes the page with the
 * member record or shows why the login was refused. The find-ID path first runs the
 * domestic-network check, whose outcome picks the find page's mode. Both paths hold a guarded
 * pointer to the page and test it after their request, since the page may be destroyed while they
 * wait.
 */
#include "account/src/presentation/presenter/state_login.h"

#include "account/src/domain/usecase/usecase.h"
#include "account/src/presentation/view/page_find.h"

namespace vav_auth {

StateLoginPage::StateLoginPage(QWidget *context)
    : StatePage(context)
{
}

QString StateLoginPage::messageFor(LoginResultEnum result)
{
    switch (result) {
    case LoginResultEnum::SUC:
        return {};
    case LoginResultEnum::Mismatched:
        return QStringLiteral("회원 정보를 찾을 수 없습니다. 로그인할 수 없습니다.");
    case LoginResultEnum::ForbiddenUser:
        return QStringLiteral("운영정책 위반으로 차단되었습니다. 로그인할 수 없습니다.");
    case LoginResultEnum::NeedParam:
    case LoginResultEnum::NeedEmailConfirm:
    case LoginResultEnum::NeedUserDeviceID:
    case LoginResultEnum::NeedUserDeviceID2:
        break;
    }
    return QStringLiteral("통신에 실패하였습니다. 앱을 완전히 종료하신 뒤 다시 시도하세요.");
}

void StateLoginPage::onIdTextChanged(const QString &text)
{
    // Rewriting only when a blank is present ends the cycle should setText report a change again.
    if (text.contains(QLatin1Char(' ')))
        idController.setText(QString(text).remove(QLatin1Char(' ')));
}

QCoro::Task<void> StateLoginPage::tryLogin()
{
    if (idController.text().isEmpty() || pwdController.text().isEmpty())
        co_return;
    const QString id = idController.text().trimmed();
    const QString password = pwdController.text();
    unfocus();
    QPointer<StateLoginPage> self(this);
    auto login = busyRequest(auth().login(id, password));
    const std::optional<VAVUserData> user = co_await std::move(login);
    if (!self || !user)
        co_return;
    // A result name the enum lacks becomes NeedParam, so messageFor answers with the general
    // communication failure.
    const LoginResultEnum result = enumByName<LoginResultEnum>(user->Result).value_or(LoginResultEnum::NeedParam);
    if (result == LoginResultEnum::SUC) {
        closePage(QVariant::fromValue(*user));
        co_return;
    }
    auto shown = showMessage(messageFor(result));
    co_await std::move(shown);
}

QCoro::Task<void> StateLoginPage::findID()
{
    QPointer<StateLoginPage> self(this);
    const auto busy = beginBusy();
    auto check = auth().checkDomesticIP();
    co_await std::move(check);
    if (!self)
        co_return;
    endBusy(busy);
    // A domestic flag still unset counts as domestic: only a definite false selects the foreign
    // mode.
    const FindMode mode = auth().isDomestic() == false ? FindMode::idForeign : FindMode::idDomestic;
    auto opened = openPage([mode] { return new FindPage(mode); });
    co_await std::move(opened);
}

} // namespace vav_auth
