#pragma once

#include "account/src/presentation/view/auth_page.h"

class QCheckBox;

namespace vav_auth {

class StateLeavePage;

// "회원 탈퇴": the thanks, the notices, the agreement and the button that deletes the
// account. Its route closes with the device's record after a completed leave (a
// VAVUserData in the QVariant), with nothing when the member goes back.
class LeavePage : public AuthPage
{
    Q_OBJECT
public:
    explicit LeavePage(QWidget *parent = nullptr);

    StateLeavePage *presenter() const { return m_state; }

protected:
    void refresh() override;

private:
    StateLeavePage *m_state;
    QCheckBox *m_agree;
};

} // namespace vav_auth
