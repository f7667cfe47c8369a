/*
 * Builds the password reset form and keeps its two error lines in step with the typing. Each field
 * is bound to a presenter controller with a callback that marks the field as typed and calls
 * refresh(), which asks the presenter to judge the current text. Return in the second field and
 * the button start the same tryResetPwd() task without waiting for it.
 */
#include "account/src/presentation/view/page_reset_pass.h"

#include "account/src/presentation/presenter/state_reset_pass.h"
#include "account/src/presentation/view/auth_widgets.h"
#include "toolkit/fire_and_forget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vav_auth {

ResetPassPage::ResetPassPage(QWidget *parent)
    : AuthPage(QStringLiteral("비밀번호 재설정"), parent)
    , m_state(new StateResetPassPage(this))
{
    setObjectName(QStringLiteral("ResetPassPage"));
    using namespace auth_widgets;
    QVBoxLayout *col = column();
    col->addWidget(text(QStringLiteral("새로운 비밀번호를 등록 후 사용해 주세요.\n비밀번호는 공백을 제외한 8~17자리로 \n영문, 숫자, "
                                       "특수문자 중 두가지 이상 혼합해야 합니다.\n"),
                        AuthText::field));
    m_pwd = addField(col, {QStringLiteral("pwdField"), QStringLiteral("새 비밀번호"), QString(), StateResetPassPage::kMaxLength, false, true});
    col->addWidget(text(QStringLiteral("8~17자리 영문, 숫자, 특수문자(일부)."), AuthText::caption));
    m_pwdError = errorText(col, QStringLiteral("pwdError"));
    m_confirm = addField(col, {QStringLiteral("pwdConfirmField"), QStringLiteral("비밀번호 확인"), QString(), StateResetPassPage::kMaxLength,
                               false, true});
    m_confirmError = errorText(col, QStringLiteral("pwdConfirmError"));
    // The flag is set before refresh(), which passes on no error for a field still marked as
    // untouched.
    bindField(m_pwd, &m_state->pwdController, [this](const QString &) {
        m_pwdTyped = true;
        refresh();
    });
    bindField(m_confirm, &m_state->pwdConfirmController, [this](const QString &) {
        m_confirmTyped = true;
        refresh();
    });
    connect(m_pwd, &QLineEdit::returnPressed, m_confirm, [this] { m_confirm->setFocus(Qt::TabFocusReason); });
    connect(m_confirm, &QLineEdit::returnPressed, this, [this] { toolkit::fireAndForget(m_state->tryResetPwd(), QStringLiteral("ResetPassPage")); });
    col->addSpacing(12);
    auto *submit = blackButton(QStringLiteral("비밀번호 변경"), QStringLiteral("resetButton"));
    connect(submit, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(m_state->tryResetPwd(), QStringLiteral("ResetPassPage")); });
    col->addWidget(submit);
    setPresenter(m_state);
    // Must come after both fields, both error labels and m_state exist, since refresh() reads them
    // all.
    refresh();
}

void ResetPassPage::refresh()
{
    // An untouched field gets nullopt, so the empty form opens without complaints. The flag is not
    // cleared again, so a field that is typed in and then emptied is still validated.
    auth_widgets::showError(m_pwdError, m_pwdTyped ? m_state->validatePassword(m_pwd->text()) : std::nullopt);
    // Edits of either field lead here, so changing the first password also judges an already typed
    // confirmation anew.
    auth_widgets::showError(m_confirmError, m_confirmTyped ? m_state->confirmPassword(m_confirm->text()) : std::nullopt);
}

} // namespace vav_auth
