#pragma once

#include "account/src/domain/entity/vav_user_data.h"
#include "account/src/presentation/presenter/state_page.h"

#include <optional>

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

    // Told when neither the leave's answer nor the member record read back could say whether
    // the account is gone; the next press reads the record before it asks again.
    static const QString kUnsureLeave;

    // The "탈퇴하기" button. A leave whose answer never came is read back: gone is left, still
    // there says the failure, and nothing readable says kUnsureLeave.
    QCoro::Task<void> tryLeave();

    // What the page closes with when the check after a completed leave fails.
    VAVUserData signedOutRecord() const;

private:
    // Whether the member is gone as the member record says, read up to looks times a moment
    // apart while it says the member is still there; none when a read could not tell.
    QCoro::Task<std::optional<bool>> readBackLeave(int looks);

    bool m_agreed = false;
    bool m_leaveInDoubt = false;
};

} // namespace vav_auth
