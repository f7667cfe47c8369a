/*
 * Runs the member-data form from its filling to its saving. The constructor queues the opening,
 * which ends in fillFrom and keeps the loaded values beside the editable ones. A save validates
 * the form, builds a query when something differs, sends it and, when the answer is lost, reads
 * the member record back to decide. Duplicate checks and certifications leave their outcome in
 * optional flags, and the domestic flag is optional too, so "unset" is a third state that tests
 * against true and against false treat differently. Coroutines test a guarded pointer after
 * waiting, because the page may be gone by then.
 */
#include "account/src/presentation/presenter/state_modify.h"

#include "account/src/core/api_exception.h"
#include "account/src/core/dev_log.h"
#include "account/src/data/model/model_region_map.h"
#include "account/src/domain/usecase/usecase.h"
#include "account/src/presentation/presenter/validators.h"
#include "account/src/presentation/view/auth_palette.h"
#include "account/src/presentation/view/page_certi_email.h"
#include "account/src/presentation/view/page_leave.h"
#include "account/src/presentation/view/page_webview.h"
#include "platform/platform_services.h"
#include "platform/scheduler.h"
#include "toolkit/fire_and_forget.h"

namespace vav_auth {

namespace {

constexpr auto kTag = "StateModifyPage";

// Serves two places, the reminder after the form is filled and the refusal of a save, both when
// the network is known to be domestic and the phone number is empty.
const QString kPhoneRequired = QStringLiteral("국내에서 사용하실 때에는\n휴대폰 본인인증을 해주세요.");
const QString kPhoneMismatch = QStringLiteral("가입자 정보와 휴대폰 정보가 일치하지 않습니다.");
const QString kUnsureChange =
    QStringLiteral("서버의 응답이 없어 회원정보가 수정되었는지 확인하지 못했습니다.\n같은 내용으로 다시 저장해도 한 번만 반영됩니다.");

// The domestic check started again at opening: its end only redraws the page, which may be
// gone by then.
QCoro::Task<void> recheckDomestic(QPointer<StateModifyPage> page, VAVAuthUsecase *auth)
{
    // The use case comes in beside the page so that the check can run to its end without the page;
    // only the redraw depends on the guarded pointer, which turns null when the page is destroyed.
    auto check = auth->checkDomesticIP();
    co_await std::move(check);
    if (!page) {
        DevLog::log(kTag, QStringLiteral("domestic check ended after the page had gone"));
        co_return;
    }
    page->notifyListeners();
}

QString birthdayText(int year, int month, int day)
{
    // The numbers are not padded: 1990, 3 and 5 give "1990년 3월 5일".
    return QString::number(year) + QStringLiteral("년 ") + QString::number(month) + QStringLiteral("월 ") + QString::number(day)
           + QStringLiteral("일");
}

} // namespace

StateModifyPage::StateModifyPage(QWidget *context, bool isSignUp)
    : StatePage(context)
    , m_isSignUp(isSignUp)
    , m_churchVisible(auth().loginQuery().reqAppType == 2 || auth().loginQuery().reqAppType == 8)
{
    // A new Completer is still open, which typingGuardHeld() reads as held; without this step
    // fieldEdited would ignore every edit.
    m_typingGuard.complete();
    if (isSignUp) {
        // Only a definite false preselects the abroad region; while the network is unknown the
        // region stays unset.
        if (isDomestic() == false)
            m_selectedRegion = QStringLiteral("국외");
        return;
    }
    m_userData = auth().currentUser();
    // Messages need the page on its navigator: the opening runs once the push is done.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The page is the context object of this queued call, so Qt drops the call if the page
            // is destroyed first. A missing record must be turned away here, because
            // infoUpdateModifyMode dereferences m_userData without testing it.
            if (!m_userData) {
                toolkit::fireAndForget(showLater(QStringLiteral("회원 정보를 가져오지 못했습니다.\n앱을 재시작한 뒤 다시 로그인해주세요."), true, 0),
                                       QString::fromLatin1(kTag));
                return;
            }
            toolkit::fireAndForget(infoUpdateModifyMode(), QString::fromLatin1(kTag));
        },
        Qt::QueuedConnection);
}

StateModifyPage::~StateModifyPage()
{
    // Every way of closing the page ends here, so the closing methods do not log out themselves.
    VAVAuthUsecase::instance().logout();
}

std::optional<bool> StateModifyPage::isDomestic() const
{
    return auth().isDomestic();
}

bool StateModifyPage::isReview() const
{
    return auth().isReview();
}

void StateModifyPage::setReCertified(bool value)
{
    // An unset flag differs from false, so a first call with false is still stored and redrawn.
    if (m_reCertified == value)
        return;
    m_reCertified = value;
    notifyListeners();
}

// The message is taken by value because the pause suspends the coroutine before the text is used,
// when a caller's temporary would already be gone.
QCoro::Task<void> StateModifyPage::showLater(QString message, bool thenClose, qint64 delayMs)
{
    QPointer<StateModifyPage> self(this);
    if (delayMs > 0) {
        auto pause = platform::scheduler().sleep(delayMs);
        co_await std::move(pause);
        if (!self)
            co_return;
    }
    auto shown = showMessage(message);
    co_await std::move(shown);
    if (self && thenClose)
        closePage();
}

QCoro::Task<void> StateModifyPage::infoUpdateModifyMode()
{
    QPointer<StateModifyPage> self(this);
    // This asks whether the domestic flag is known, not whether it is true. Unknown, the form
    // waits for the check under the busy state; known, even as false, the form fills at once and
    // the check runs again beside it.
    if (!isDomestic()) {
        const toolkit::Completer<> busy = beginBusy();
        auto check = auth().checkDomesticIP();
        co_await std::move(check);
        if (!self)
            co_return;
        endBusy(busy);
    } else {
        toolkit::fireAndForget(recheckDomestic(self, &auth()), QString::fromLatin1(kTag));
    }

    const VAVUserData record = *m_userData;
    // Refused before fillFrom, so nothing of such a record reaches the form: grade 9 gets the
    // message and the page closes, grade 10 goes on to the ID test.
    if (record.userGrade < 10) {
        auto shown = showLater(QStringLiteral("비회원입니다.\n로그인 또는 회원가입을 진행해주세요."), true, kMessageDelayMs);
        co_await std::move(shown);
        co_return;
    }
    if (record.userID.isEmpty()) {
        auto shown = showLater(QStringLiteral("회원 정보를 찾을 수 없습니다.\n로그인 또는 회원가입을 진행해주세요."), true, kMessageDelayMs);
        co_await std::move(shown);
        co_return;
    }
    fillFrom(record);
    // Must follow fillFrom, which sets m_loadedPhoneNo. Unlike the two refusals above, this
    // reminder leaves the page open.
    if (isDomestic() == true && m_loadedPhoneNo.isEmpty()) {
        auto shown = showLater(kPhoneRequired, false, kMessageDelayMs);
        co_await std::move(shown);
    }
}

// The loaded values set here are the baseline that _compareOut and readBackChange measure against.
// An editable value that _compareOut compares needs its loaded counterpart set to the same text,
// or an untouched form would count as changed.
void StateModifyPage::fillFrom(const VAVUserData &record)
{
    nameController.setText(record.userName);
    idController.setText(record.userID);
    m_loadedPhoneNo = record.phoneNo.value_or(QString());
    phoneController.setText(m_loadedPhoneNo);
    birthdayController.setText(birthdayText(record.birthYear, record.birthMonth, record.birthDay));
    m_isMale = record.gender == 1;
    m_loadedDispName = record.dispName;
    dispNameController.setText(record.dispName);
    m_loadedEMail = record.eMail;
    emailController.setText(record.eMail);
    // The loaded address is the member's own, so it starts as passed and emailButtonTap does
    // nothing until an edit drops the verdict.
    m_emailDupPassed = true;
    // An unknown code shows the menu's first region.
    m_loadedRegion = regionMap().first().first;
    for (const auto &[name, code] : regionMap()) {
        if (code == record.resiZone) {
            m_loadedRegion = name;
            break;
        }
    }
    // Both start with the same name, so the region shown for an unknown code does not count as a
    // change by itself.
    m_selectedRegion = m_loadedRegion;
    if (record.church && !record.church->isEmpty()) {
        m_loadedChurch = *record.church;
        churchController.setText(m_loadedChurch);
    }
    notifyListeners();
}

// This and the following rules return the message to show, or nothing when the text passes;
// validateForm and the duplicate checks therefore read a returned value as a failure.
std::optional<QString> StateModifyPage::validateUserName(const QString &text) const
{
    return validators::validateUserName(text, isDomestic());
}

std::optional<QString> StateModifyPage::validateDispName(const QString &text) const
{
    return validators::validateDispName(text);
}

std::optional<QString> StateModifyPage::validatePassword(const QString &text) const
{
    return validators::validatePassword(text, m_isSignUp);
}

std::optional<QString> StateModifyPage::confirmPassword(const QString &text) const
{
    // Compared with the password field as it stands at the call, so the verdict can change when
    // either field is edited.
    return validators::confirmPassword(text, pwdController.text(), m_isSignUp);
}

std::optional<QString> StateModifyPage::validateEmail(const QString &text) const
{
    return validators::validateEmail(text);
}

std::optional<QString> StateModifyPage::validateID(const QString &text) const
{
    return validators::validateID(text);
}

bool StateModifyPage::validateForm()
{
    // Set before the redraw below, so the fields show their messages whether the form passes or
    // not. The conditions stop at the first failure and yield only the verdict.
    m_formValidated = true;
    // Only what the member can change is judged: a name that came from the member service
    // and cannot be edited here must not block every save.
    bool valid = !validateDispName(dispNameController.text()) && !validatePassword(pwdController.text())
                 && !confirmPassword(pwdConfirmController.text()) && !validateEmail(emailController.text());
    if (m_isSignUp) {
        valid = valid && !validateID(idController.text());
        // An unknown network is treated like abroad: only a confirmed domestic one leaves the name
        // unjudged.
        if (isDomestic() != true)
            valid = valid && !validateUserName(nameController.text());
    }
    notifyListeners();
    return valid;
}

// The comparison only decides whether there is anything to send; the query then carries the whole
// form. A new nickname alone gives a query with the loaded address and an empty password. A typed
// password or a completed re-certification is enough even when all four compared values are
// unchanged.
std::optional<EntityModifyQuery> StateModifyPage::_compareOut() const
{
    const bool changed = dispNameController.text() != m_loadedDispName || m_selectedRegion.value_or(QString()) != m_loadedRegion
                         || emailController.text() != m_loadedEMail || churchController.text() != m_loadedChurch;
    if (m_reCertified != true && pwdController.text().isEmpty() && !changed)
        return std::nullopt;
    EntityModifyQuery query;
    query.userNo = auth().loginQuery().userNo;
    query.userID = idController.text();
    query.reqAppType = auth().loginQuery().reqAppType;
    query.userPWD = pwdController.text();
    query.dispName = dispNameController.text();
    // A region name without a code, or no region at all, is sent as 1.
    query.resiZone = regionCode(m_selectedRegion.value_or(QString())).value_or(1);
    query.eMail = emailController.text();
    query.church = churchController.text();
    // An unknown domestic flag is sent as 2, the same as abroad.
    query.certType = isDomestic() == true ? 1 : 2;
    return query;
}

QCoro::Task<void> StateModifyPage::tryModify()
{
    QPointer<StateModifyPage> self(this);
    QString refusal;
    std::optional<EntityModifyQuery> query;
    // The first refusal that applies wins, and the order matters: _compareOut fills query inside a
    // condition, so the address test after it may dereference query, as may everything past the
    // refusals. An empty password field skips the first comparison, since the password need not
    // change.
    if (!pwdController.text().isEmpty() && pwdController.text() != pwdConfirmController.text())
        refusal = QStringLiteral("비밀번호가 일치하지 않습니다.");
    else if (!validateForm())
        refusal = QStringLiteral("형식이 맞지 않는 항목이 있습니다.");
    else if (isDomestic() == true && phoneController.text().isEmpty())
        refusal = kPhoneRequired;
    else if (!(query = _compareOut()))
        refusal = QStringLiteral("변경 사항이 없습니다.");
    // Abroad an address is the member's only once certified: a changed one goes out only
    // when it is the address the certification confirmed.
    else if (isDomestic() == false && query->eMail != m_loadedEMail && query->eMail != auth().certifiedEmail())
        refusal = QStringLiteral("이메일 재인증을 진행해주세요.");
    if (!refusal.isEmpty()) {
        auto shown = showMessage(refusal);
        co_await std::move(shown);
        co_return;
    }

    const toolkit::Completer<> busy = beginBusy();
    std::optional<QJsonObject> reply;
    QString error;
    bool unknown = false;
    try {
        auto modifying = auth().modify(*query);
        reply = co_await std::move(modifying);
    } catch (const std::exception &e) {
        // C++ allows no co_await inside a handler, so the message and the kind of failure are only
        // kept here and dealt with after it.
        DevLog::log(kTag, QStringLiteral("modify failed : ") + failureText(e));
        error = errorMessage(e);
        unknown = outcomeUnknown(e);
    }
    if (!self)
        co_return;
    // Without a readable answer the change may have been made: the member record decides.
    std::optional<VAVUserData> record;
    // A failure whose outcome is known skips the read-back and keeps its own message.
    if (!reply && unknown) {
        auto checking = readBackChange(*query);
        const ChangeReadBack found = co_await std::move(checking);
        if (!self)
            co_return;
        // Three outcomes: made hands over the record and the save goes on as a success; not made
        // leaves the request's own error to be shown; undecided replaces that error with
        // kUnsureChange.
        if (found.made == true)
            record = found.record;
        else if (!found.made)
            error = kUnsureChange;
    }
    endBusy(busy);
    if (!reply && !record) {
        auto shown = showMessage(error);
        co_await std::move(shown);
        co_return;
    }
    // From here on either reply or record is set. A record read back has already shown the change,
    // so there is no reply to confirm.
    if (reply) {
        // A change the member service did not confirm is a failed one: nothing is re-read.
        auto confirming = succeeded(*reply);
        const bool changed = co_await std::move(confirming);
        if (!self || !changed)
            co_return;
    }
    auto done = showMessage(QStringLiteral("회원정보가 수정되었습니다."));
    co_await std::move(done);
    if (!self)
        co_return;
    // Dropped only once the change is known to be made; the failing paths return earlier and keep
    // the certificate for another press.
    auth().clearKmcCertificate();
    // The read-back may already have brought the current record, which saves a second read. If
    // this read brings none, the page stays open although the change is saved.
    if (!record) {
        auto finding = busyRequest(auth().findAfterModify());
        record = co_await std::move(finding);
        if (!self || !record)
            co_return;
    }
    closePage(QVariant::fromValue(*record));
}

// Compares the member record with what was sent, looking at most twice. A first look that still
// shows the old nickname sets made to false and leads to a second look after a pause; if that one
// shows the new nickname and the other sent values, made becomes true.
QCoro::Task<StateModifyPage::ChangeReadBack> StateModifyPage::readBackChange(EntityModifyQuery query)
{
    QPointer<StateModifyPage> self(this);
    ChangeReadBack found;
    // A record shows the nickname, the e-mail address, the region and the church, never the
    // password: a change of nothing it shows cannot be told from none.
    const bool shown = query.dispName != m_loadedDispName || query.eMail != m_loadedEMail
                       || m_selectedRegion.value_or(QString()) != m_loadedRegion || (!query.church.isEmpty() && query.church != m_loadedChurch);
    // With a new password alone, made stays unset and tryModify shows kUnsureChange. An emptied
    // church field is no evidence either: it is left out of this test and of the comparison below.
    if (!shown)
        co_return found;
    for (int look = 0; look < 2 && self; ++look) {
        // Read once more, a moment later, before the change is taken as not made.
        if (look > 0) {
            co_await platform::scheduler().sleep(kSecondLookMs);
            // The page may have closed meanwhile: nothing of it is read then.
            if (!self)
                break;
        }
        std::optional<VAVUserData> record;
        try {
            auto finding = auth().findAfterModify();
            record = co_await std::move(finding);
        } catch (const std::exception &e) {
            DevLog::log(kTag, QStringLiteral("the member record could not be read back : ") + failureText(e));
        }
        if (!record) {
            // A failed read outweighs an earlier "not made": if the first look found the old
            // values and the second cannot be read, the change may have arrived in between, so the
            // result is undecided.
            found.made.reset();
            break;
        }
        // All the sent values a record shows must match, not just the edited ones, because the
        // query carries the whole form.
        const bool holds = record->dispName == query.dispName && record->eMail == query.eMail
                           && (!query.resiZone || record->resiZone == *query.resiZone)
                           && (query.church.isEmpty() || record->church.value_or(QString()) == query.church);
        found.made = holds;
        found.record = record;
        if (holds)
            break;
    }
    co_return found;
}

QCoro::Task<bool> StateModifyPage::onWillPop()
{
    QPointer<StateModifyPage> self(this);
    unfocus();
    auto asked = ask(QStringLiteral("변경을 취소하고\n돌아가시겠습니까?"), DialogChoice{QStringLiteral("취소"), false},
                     DialogChoice{QStringLiteral("확인"), true, true});
    const std::optional<bool> answer = co_await std::move(asked);
    // No answer counts as a refusal, the same as the cancel choice.
    if (!self || answer != true)
        co_return false;
    auth().clearKmcCertificate();
    co_return closePage();
}

QCoro::Task<void> StateModifyPage::toLeavePage()
{
    QPointer<StateModifyPage> self(this);
    auto opened = openPage([] { return new LeavePage; });
    const QVariant result = co_await std::move(opened);
    // Only a member record closes this page too; when the leave page returns anything else, the
    // member stays on the form.
    if (!self || result.metaType() != QMetaType::fromType<VAVUserData>())
        co_return;
    closePage(result);
}

QCoro::Task<void> StateModifyPage::dupCheck(std::optional<bool> StateModifyPage::*passed,
                                            std::function<QCoro::Task<DupCheckResultEnum>()> check, DupTexts texts)
{
    QPointer<StateModifyPage> self(this);
    unfocus();
    auto checking = quietRequest(check());
    const std::optional<DupCheckResultEnum> result = co_await std::move(checking);
    if (!self || !result)
        co_return;
    // The flag is reached through a member pointer after the page test, so no reference into a
    // destroyed page is ever held. Any answer but NoUser stores false, while a request without a
    // result returned above and left the old verdict.
    this->*passed = *result == DupCheckResultEnum::NoUser;
    QString message = texts.failed;
    if (*result == DupCheckResultEnum::NoUser)
        message = texts.available;
    else if (*result == DupCheckResultEnum::Exist)
        message = texts.exists;
    notifyListeners();
    auto shown = showMessage(message);
    co_await std::move(shown);
}

QCoro::Task<void> StateModifyPage::emailButtonTap()
{
    if (m_emailDupPassed == true)
        co_return;
    // Copied once, so the format test and the request judge the same text even if the field is
    // edited meanwhile.
    const QString address = emailController.text();
    if (validateEmail(address)) {
        auto shown = showMessage(QStringLiteral("잘못된 이메일 형식입니다."));
        co_await std::move(shown);
        co_return;
    }
    VAVAuthUsecase *usecase = &auth();
    auto checking = dupCheck(
        &StateModifyPage::m_emailDupPassed, [usecase, address] { return usecase->emailDupCheck(address); },
        DupTexts{QStringLiteral("사용 가능한 이메일 입니다."), QStringLiteral("이미 존재하는 이메일 입니다."),
                 QStringLiteral("이메일 중복 확인 중 오류가 발생하였습니다. 처음부터 다시 시도하세요.")});
    co_await std::move(checking);
}

QCoro::Task<void> StateModifyPage::toCertiEmail()
{
    QPointer<StateModifyPage> self(this);
    unfocus();
    auto opened = openPage([] { return new CertiEmailPage; });
    const QVariant result = co_await std::move(opened);
    // Leaving the certification page without a definite true changes nothing here.
    if (!self || result != QVariant(true))
        co_return;
    setReCertified(true);
    // The field takes the certified address, so tryModify's test abroad, which compares the two,
    // lets it through. With none stored the text stays as it is.
    emailController.setText(auth().certifiedEmail().value_or(emailController.text()));
    notifyListeners();
}

// Shared by the e-mail and ID fields, which also share one typing guard. With a verdict present,
// an edit to "a b" drops the verdict, rewrites the field to "ab" and redraws. With none, the edit
// only starts the guard, and for the next kTypingGuardMs (1000 ms) further edits return at once.
void StateModifyPage::fieldEdited(TextFieldController &field, std::optional<bool> &passed, const QString &text)
{
    if (typingGuardHeld())
        return;
    const std::optional<bool> taken = passed;
    passed.reset();
    if (!taken) {
        toolkit::Completer<> guard;
        m_typingGuard = guard;
        platform::scheduler().singleShot(
                                 kTypingGuardMs, [guard]() mutable { guard.complete(); }, this)
            .detach();
        return;
    }
    if (text.contains(QLatin1Char(' ')))
        field.setText(QString(text).remove(QLatin1Char(' ')));
    notifyListeners();
}

void StateModifyPage::emailFieldChanged(const QString &text)
{
    fieldEdited(emailController, m_emailDupPassed, text);
}

QColor StateModifyPage::emailButtonColor(const QColor &primary) const
{
    // The order of the tests decides: without a passed duplicate verdict the frame is primary,
    // even after a re-certification. With it, the "done" colour comes before the "failed" one, and
    // an unchanged address that was not re-certified falls through to primary.
    if (m_emailDupPassed != true)
        return primary;
    if (m_reCertified == true)
        return auth_palette::color(AuthColor::done);
    if (emailController.text() != m_loadedEMail)
        return auth_palette::color(AuthColor::failed);
    return primary;
}

void StateModifyPage::regionDropdownChanged(const std::optional<QString> &name)
{
    // A menu closed without a choice keeps the region selected before.
    if (!name)
        return;
    m_selectedRegion = *name;
    notifyListeners();
}

QStringList StateModifyPage::makeRegionMenuItems()
{
    // Follows regionMap's order, so the region fillFrom falls back to is the first entry of the
    // menu.
    QStringList names;
    for (const auto &[name, code] : regionMap())
        names.append(name);
    return names;
}

QCoro::Task<void> StateModifyPage::idDupCheck()
{
    // A passed ID is not asked about again until idFieldChanged drops the verdict; outside sign-up
    // the ID is fixed and never checked.
    if (m_idDupPassed == true || !m_isSignUp)
        co_return;
    const QString id = idController.text();
    if (validateID(id)) {
        auto shown = showMessage(QStringLiteral("잘못된 아이디 형식입니다."));
        co_await std::move(shown);
        co_return;
    }
    VAVAuthUsecase *usecase = &auth();
    auto checking = dupCheck(
        &StateModifyPage::m_idDupPassed, [usecase, id] { return usecase->idDupCheck(id); },
        DupTexts{QStringLiteral("사용 가능한 아이디 입니다."), QStringLiteral("이미 존재하는 아이디 입니다."),
                 QStringLiteral("아이디 중복 확인 중 오류가 발생하였습니다. 회원 가입을 처음부터 시작하세요.")});
    co_await std::move(checking);
}

void StateModifyPage::idFieldChanged(const QString &text)
{
    fieldEdited(idController, m_idDupPassed, text);
}

bool StateModifyPage::canChangeGender() const
{
    // A network not yet known counts as abroad here; only a confirmed domestic one locks the
    // gender.
    return m_isSignUp && isDomestic() != true;
}

void StateModifyPage::genderChangeToMale(bool value)
{
    if (!canChangeGender())
        return;
    m_isMale = value;
    notifyListeners();
}

bool StateModifyPage::canPickBirthday() const
{
    return m_isSignUp && isDomestic() != true && !isReview();
}

void StateModifyPage::birthdayPicked(const std::optional<QDate> &day)
{
    // The test is repeated here because the domestic flag may have changed while the picker was
    // open.
    if (!canPickBirthday())
        return;
    m_birthday = day;
    // The day and its text change together: an empty day clears the field as well.
    birthdayController.setText(day ? birthdayText(day->year(), day->month(), day->day()) : QString());
    notifyListeners();
}

QCoro::Task<void> StateModifyPage::refuseVerification(QString message)
{
    // Cleared before the message is shown, so the refused certificate is not kept while the member
    // reads it.
    auth().clearKmcCertificate();
    auto shown = showMessage(message);
    co_await std::move(shown);
}

QCoro::Task<void> StateModifyPage::toCertiWebview()
{
    QPointer<StateModifyPage> self(this);
    unfocus();
    auto pause = platform::scheduler().sleep(kWebviewDelayMs);
    co_await std::move(pause);
    if (!self)
        co_return;
    auto opened = openPage([] { return new WebviewPage(WebviewPage::kPhoneReverification); });
    const QVariant verified = co_await std::move(opened);
    if (!self || verified != QVariant(true))
        co_return;

    // Spans both requests. Each exit that still has the page ends the busy state before it shows a
    // message.
    toolkit::Completer<> busy = beginBusy();
    std::optional<EntityExistDIResponse> exists;
    QString error;
    try {
        auto check = auth().checkExistDI();
        exists = co_await std::move(check);
    } catch (const std::exception &e) {
        error = errorMessage(e);
    }
    if (!self)
        co_return;
    if (!exists) {
        endBusy(busy);
        auto refused = refuseVerification(error);
        co_await std::move(refused);
        co_return;
    }
    // With the login's userNo at 7, an Exist answer for 7 is the member's own entry and goes on to
    // the update, while one for 9 belongs to someone else and is refused without an update.
    const bool otherMember = exists->result == DICheckResultEnum::Exist && exists->userNo != auth().loginQuery().userNo;
    bool updateRefused = false;
    if (!otherMember && (exists->result == DICheckResultEnum::Exist || exists->result == DICheckResultEnum::NoUser)) {
        std::optional<QJsonObject> reply;
        try {
            auto updating = auth().updateUserDI();
            reply = co_await std::move(updating);
        } catch (const std::exception &e) {
            error = errorMessage(e);
        }
        if (!self)
            co_return;
        if (!reply) {
            endBusy(busy);
            auto refused = refuseVerification(error);
            co_await std::move(refused);
            co_return;
        }
        // The update's own result counts only when no entry existed before (NoUser); for the
        // member's existing entry a reply of any kind is enough.
        updateRefused = exists->result == DICheckResultEnum::NoUser && reply->value(QStringLiteral("Result")).toString() != QLatin1String("SUC");
    }
    if (otherMember || updateRefused) {
        endBusy(busy);
        auto refused = refuseVerification(kPhoneMismatch);
        co_await std::move(refused);
        co_return;
    }
    setReCertified(true);
    // The certified name and phone number replace the form's. The certificate itself stays for
    // now; a completed save or onWillPop clears it.
    if (const std::optional<EntityKmcResponse> &kmc = auth().entityKmc()) {
        nameController.setText(kmc->userName);
        phoneController.setText(kmc->phoneNo);
    }
    endBusy(busy);
}

} // namespace vav_auth
