#pragma once

#include "account/src/domain/entity/vav_user_data.h"
#include "account/src/presentation/presenter/state_page.h"

namespace vav_auth {

// The leave page's presenter. After the agreement and a confirmation it asks the member
// service to delete the account. Once the service has done so the page always closes
// with a signed-out record: the device's fresh record from the check that follows, or,
// when that check fails, a non-member record of its own ("New", member number 0, no ID,
// the device number kept), so that the application never keeps a deleted member signed in.
class StateLeavePage : public StatePage
{
    Q_OBJECT
public:
    explicit StateLeavePage(QWidget *context);

    bool agreed() const { return m_agreed; }
    void agreeChanged(bool value);
    // The asking app's code (1 for this application).
    int appType() const;
    // The app's name by its code; "" for a code without one.
    static QString appName(int appType);

    // The "탈퇴하기" button.
    QCoro::Task<void> tryLeave();

    // What the page closes with when the check after a completed leave fails.
    VAVUserData signedOutRecord() const;

private:
    bool m_agreed = false;
};

} // namespace vav_auth
