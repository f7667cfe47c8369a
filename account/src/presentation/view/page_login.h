#pragma once

#include "account/src/presentation/view/auth_page.h"

#include <functional>

class QLabel;
class QLineEdit;

namespace vav_auth {

class StateLoginPage;

// "로그인": the ID and the password, the link to the find-ID page and the login button. Its
// route closes with the member record (a VAVUserData in the QVariant) of a successful login,
// with nothing otherwise.
class LoginPage : public AuthPage
{
    Q_OBJECT
public:
    // The callback is kept and never called: the record reaches the caller as the route's
    // result.
    explicit LoginPage(std::function<void()> callback = {}, QWidget *parent = nullptr);

    StateLoginPage *presenter() const { return m_state; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<void()> m_callback;
    StateLoginPage *m_state;
    QLabel *m_logo;
    QLineEdit *m_id;
    QLineEdit *m_password;
};

} // namespace vav_auth
