#pragma once

#include "account/src/presentation/view/auth_page.h"
#include "toolkit/route_transition.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

namespace vav_auth {

class ModifySubpage;
class StateModifyPage;

// "회원정보 변경": the member's data in a form, saved by "정보 변경". Its route closes with
// the re-read member record after a save or the leave page's record after leaving the
// service (a VAVUserData in the QVariant), with nothing otherwise. The back action asks
// first.
class ModifyPage : public AuthPage
{
    Q_OBJECT
public:
    // The page always runs its presenter in modify mode; the flag is kept for the callers.
    explicit ModifyPage(bool isSignUp = false, QWidget *parent = nullptr);

    bool isSignUp() const { return m_isSignUp; }
    StateModifyPage *presenter() const { return m_state; }
    ModifySubpage *subpage() const { return m_subpage; }

protected:
    void refresh() override;

private:
    bool m_isSignUp;
    StateModifyPage *m_state;
    ModifySubpage *m_subpage;
};

} // namespace vav_auth
