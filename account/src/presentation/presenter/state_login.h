#pragma once

#include "account/src/data/model/model_enums.h"
#include "account/src/presentation/presenter/state_page.h"
#include "account/src/presentation/presenter/text_field_controller.h"

namespace vav_auth {

// The login page's presenter: signs in with the two fields and leads to the find-ID page.
// A login answered "SUC" closes the page with the member record; every other answer and
// every failure shows its message and leaves the page as it was.
class StateLoginPage : public StatePage
{
    Q_OBJECT
public:
    explicit StateLoginPage(QWidget *context);

    TextFieldController idController;
    TextFieldController pwdController;

    // Nothing happens while either field is empty.
    QCoro::Task<void> tryLogin();
    // The domestic-network check, then the find-ID page in the mode it decides.
    QCoro::Task<void> findID();
    // The ID never holds a blank: typed ones vanish at once.
    void onIdTextChanged(const QString &text);

    // What the page shows for a login's result (none for SUC).
    static QString messageFor(LoginResultEnum result);
};

} // namespace vav_auth
