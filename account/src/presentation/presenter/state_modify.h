#pragma once

#include "account/src/data/model/model_enums.h"
#include "account/src/domain/entity/entity.h"
#include "account/src/presentation/presenter/state_page.h"
#include "account/src/presentation/presenter/text_field_controller.h"

#include <QColor>
#include <QDate>
#include <QStringList>

#include <functional>
#include <optional>

namespace vav_auth {

// The presenter of the member-data page. It fills the form from the account state's
// current member, checks a new e-mail address (a duplicate check at home, a
// re-certification abroad), sends what changed, re-reads the member and closes the page
// with that record. The page closes with the leave page's record after leaving the
// service, and with nothing otherwise. Whenever it goes, the account state forgets its
// login data.
//
// The sign-up mode and the phone re-verification are offered for completeness; this
// application opens the page in modify mode without re-verification.
class StateModifyPage : public StatePage
{
    Q_OBJECT
public:
    static constexpr qint64 kMessageDelayMs = 200;
    static constexpr qint64 kTypingGuardMs = 1000;
    static constexpr qint64 kWebviewDelayMs = 300;

    StateModifyPage(QWidget *context, bool isSignUp = false);
    // The account state forgets the login ID and password and its certification results.
    ~StateModifyPage() override;

    bool isSignUp() const { return m_isSignUp; }
    bool churchVisible() const { return m_churchVisible; }
    std::optional<bool> isDomestic() const;
    bool isReview() const;
    const std::optional<VAVUserData> &userData() const { return m_userData; }

    TextFieldController nameController;
    TextFieldController birthdayController;
    TextFieldController dispNameController;
    TextFieldController idController;
    TextFieldController pwdController;
    TextFieldController pwdConfirmController;
    TextFieldController emailController;
    TextFieldController phoneController;
    TextFieldController churchController;

    const std::optional<QString> &selectedRegion() const { return m_selectedRegion; }
    std::optional<bool> emailDupPassed() const { return m_emailDupPassed; }
    std::optional<bool> idDupPassed() const { return m_idDupPassed; }
    std::optional<bool> reCertified() const { return m_reCertified; }
    void setReCertified(bool value);
    std::optional<bool> isMale() const { return m_isMale; }
    const std::optional<QDate> &birthday() const { return m_birthday; }
    bool typingGuardHeld() const { return !m_typingGuard.isCompleted(); }
    const QString &loadedEMail() const { return m_loadedEMail; }

    // Fills the form from the member record (run at opening in modify mode).
    QCoro::Task<void> infoUpdateModifyMode();
    // "정보 변경".
    QCoro::Task<void> tryModify();
    // What the save sends; nothing when nothing was changed.
    std::optional<EntityModifyQuery> _compareOut() const;
    QCoro::Task<bool> onWillPop() override;
    // "회원 탈퇴".
    QCoro::Task<void> toLeavePage();

    // The duplicate check of the address (at home).
    QCoro::Task<void> emailButtonTap();
    // The re-certification of the address (abroad).
    QCoro::Task<void> toCertiEmail();
    // An edit of the address by the member.
    void emailFieldChanged(const QString &text);
    // The re-certification button's frame, the page's primary colour being primary.
    QColor emailButtonColor(const QColor &primary) const;
    void regionDropdownChanged(const std::optional<QString> &name);
    // The region names, in the menu's order.
    static QStringList makeRegionMenuItems();

    // The form's rules, with what this page knows (the domestic flag, the mode, the new
    // password).
    std::optional<QString> validateUserName(const QString &text) const;
    std::optional<QString> validateDispName(const QString &text) const;
    std::optional<QString> validatePassword(const QString &text) const;
    std::optional<QString> confirmPassword(const QString &text) const;
    std::optional<QString> validateEmail(const QString &text) const;
    std::optional<QString> validateID(const QString &text) const;
    // Runs the rules of every field the member can edit; the form then shows each message.
    bool validateForm();
    // Set once the whole form was validated: every field shows its message from then on.
    bool formValidated() const { return m_formValidated; }

    // Sign-up mode.
    QCoro::Task<void> idDupCheck();
    void idFieldChanged(const QString &text);
    void genderChangeToMale(bool value);
    // Whether the birthday may be picked, and the picked day (nothing: the picker was
    // cancelled).
    bool canPickBirthday() const;
    // Whether the gender may be changed here: only while signing up abroad.
    bool canChangeGender() const;
    void birthdayPicked(const std::optional<QDate> &day);
    // Phone re-verification.
    QCoro::Task<void> toCertiWebview();

Q_SIGNALS:
    // The page asks the view to open its date picker.
    void birthdayPickerRequested();

private:
    void fillFrom(const VAVUserData &record);
    QCoro::Task<void> showLater(QString message, bool thenClose, qint64 delayMs);
    // The duplicate check's shared steps for the e-mail and the ID.
    void fieldEdited(TextFieldController &field, std::optional<bool> &passed, const QString &text);
    // The duplicate check of the e-mail address or the ID: what passed becomes, and the
    // message of each answer.
    struct DupTexts
    {
        QString available;
        QString exists;
        QString failed;
    };
    QCoro::Task<void> dupCheck(std::optional<bool> StateModifyPage::*passed, std::function<QCoro::Task<DupCheckResultEnum>()> check,
                               DupTexts texts);
    QCoro::Task<void> refuseVerification(QString message);
    // What the member record, read again after a change whose answer never came, says of it:
    // made (with that record), not made, or none when nothing could tell (the record could not
    // be read, or the change holds nothing a record shows, such as a new password alone).
    struct ChangeReadBack
    {
        std::optional<bool> made;
        std::optional<VAVUserData> record;
    };
    QCoro::Task<ChangeReadBack> readBackChange(EntityModifyQuery query);

    bool m_isSignUp;
    bool m_churchVisible;
    std::optional<VAVUserData> m_userData;
    toolkit::Completer<> m_typingGuard;
    std::optional<QString> m_selectedRegion;
    std::optional<bool> m_emailDupPassed;
    std::optional<bool> m_reCertified;
    std::optional<bool> m_isMale;
    QString m_loadedDispName;
    QString m_loadedEMail;
    QString m_loadedRegion;
    QString m_loadedChurch;
    QString m_loadedPhoneNo;
    std::optional<bool> m_idDupPassed;
    std::optional<QDate> m_birthday;
    bool m_formValidated = false;
};

} // namespace vav_auth
