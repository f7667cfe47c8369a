/*
 * Finds a member's ID or opens the way to a password reset, in one of four modes. The mode given
 * at construction fixes the texts and the field list, and submit picks the request by the same
 * mode, so the two switches have to agree on which fields are filled. An ID search ends in a
 * result page laid over this one. Both password searches lead to toResetPage, and the phone search
 * first needs a positive answer from the verification page. The edit handlers clean typed text and
 * write it back only when it changed.
 */
#include "account/src/presentation/presenter/state_find.h"

#include "account/src/domain/usecase/usecase.h"
#include "account/src/presentation/view/page_find_result.h"
#include "account/src/presentation/view/page_reset_pass.h"
#include "account/src/presentation/view/page_webview.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QRegularExpression>

namespace vav_auth {

namespace {

const QString kNameLabel = QStringLiteral("이름");
const QString kNameHint = QStringLiteral("이름을 입력해 주세요");
const QString kIdLabel = QStringLiteral("아이디");
const QString kIdHint = QStringLiteral("아이디를 입력해 주세요");
// Shown by the phone search for NeedParam, and by the e-mail search for any result other than SUC
// and NoUser.
const QString kMissing = QStringLiteral("알수 없는 이유로 필수 정보가 누락되었습니다.");

} // namespace

StateFindPage::StateFindPage(QWidget *context, FindMode mode)
    : StatePage(context)
    , m_mode(mode)
    , m_title(QStringLiteral("아이디 찾기"))
    , m_buttonText(QStringLiteral("아이디 찾기"))
{
    switch (mode) {
    case FindMode::idDomestic:
        m_description = QStringLiteral("아이디가 기억나지 않으세요?\n가입시 등록한 정보를 통해 아이디를 찾아주세요.");
        // Only idDomestic asks for blanksNextToHangul on its name, which lets "A B" keep its
        // blank; the name rows of the other modes ask for blanks. In each mode next is false for
        // the last row, where Enter has no following field to move to.
        m_fields = {
            {Field::name, kNameLabel, kNameHint, 50, true, OnChange::blanksNextToHangul},
            {Field::phone, QStringLiteral("휴대폰 번호"), QStringLiteral("휴대폰 번호 입력('-'제외하고 숫자만 입력)"), 20, false,
             OnChange::none},
        };
        break;
    case FindMode::idForeign:
        m_description = QStringLiteral("아이디가 기억나지 않으세요?\n가입시 등록한 이메일 정보로 아이디를 찾아주세요.");
        m_fields = {
            {Field::name, kNameLabel, kNameHint, 20, true, OnChange::blanks},
            {Field::email, QStringLiteral("이메일 주소"), QStringLiteral("이메일 주소를 입력해 주세요"), 50, false, OnChange::blanks},
        };
        break;
    case FindMode::pwdDomestic:
        m_title = QStringLiteral("비밀번호 찾기");
        m_buttonText = QStringLiteral("휴대폰 인증");
        m_description = QStringLiteral("찾으시려는 비밀번호의 '아이디'를 함께 입력해주세요.\n본인 명의의 휴대폰으로 인증 후 비밀번호를 재설정 "
                                       "하실 수 있습니다.");
        m_fields = {{Field::id, kIdLabel, kIdHint, 20, false, OnChange::blanks}};
        break;
    case FindMode::pwdForeign:
        m_title = QStringLiteral("비밀번호 찾기");
        m_buttonText = QStringLiteral("비밀번호 찾기");
        m_description = QStringLiteral("찾으시려는 비밀번호의 회원정보를 입력해주세요.");
        m_fields = {
            {Field::id, kIdLabel, kIdHint, 20, true, OnChange::blanks},
            {Field::name, kNameLabel, kNameHint, 50, true, OnChange::blanks},
            {Field::email, QStringLiteral("이메일 주소"), QStringLiteral("이메일 주소를 입력해 주세요"), 50, false, OnChange::blanks},
        };
        break;
    }
}

TextFieldController &StateFindPage::controller(Field field)
{
    switch (field) {
    case Field::id: return idController;
    case Field::name: return nameController;
    case Field::email: return emailController;
    case Field::phone: return phoneController;
    }
    return nameController;
}

void StateFindPage::onTextChanged(TextFieldController &field, const QString &text)
{
    // Writing back only when a blank was found ends the round: should setText report a change in
    // turn, the cleaned text has no blank left.
    if (text.contains(QLatin1Char(' ')))
        field.setText(QString(text).remove(QLatin1Char(' ')));
}

// The lookbehind and lookahead test for a Hangul syllable without consuming it, so only the white
// space goes: "가 나" becomes "가나", "A 나" becomes "A나" and "A B" stays. The range holds whole
// syllables, so a blank between single letters such as "ㄱ ㄴ" stays too.
QString StateFindPage::withoutBlanksNextToHangul(const QString &text)
{
    // Unicode white space, as "\s" means in the names' other home: U+3000 counts.
    static const QRegularExpression blanks(QStringLiteral("((?<=[가-힣])\\s+|\\s+(?=[가-힣]))"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return QString(text).remove(blanks);
}

void StateFindPage::onNameTextChanged(TextFieldController &field, const QString &text)
{
    // One pass is enough: a blank that stays has no Hangul beside it, and removing others does not
    // change that. A second call with the cleaned text therefore writes nothing.
    const QString cleaned = withoutBlanksNextToHangul(text);
    if (cleaned != text)
        field.setText(cleaned);
}

QCoro::Task<void> StateFindPage::submit()
{
    unfocus();
    switch (m_mode) {
    case FindMode::idDomestic: {
        auto found = findID(nameController.text(), phoneController.text());
        co_await std::move(found);
        break;
    }
    case FindMode::idForeign: {
        auto found = findID(nameController.text(), emailController.text());
        co_await std::move(found);
        break;
    }
    case FindMode::pwdDomestic: {
        auto found = findPasswordByPhone();
        co_await std::move(found);
        break;
    }
    case FindMode::pwdForeign: {
        auto found = findPasswordByEmail();
        co_await std::move(found);
        break;
    }
    }
}

QCoro::Task<void> StateFindPage::findID(QString name, QString contact)
{
    if (name.isEmpty() || contact.isEmpty())
        co_return;
    QPointer<StateFindPage> self(this);
    // The two lookups take their arguments in opposite order: name first by phone, address first
    // by e-mail. All are QString, so a swap would still compile.
    auto request = busyRequest(m_mode == FindMode::idDomestic ? auth().findIDbyPhone(name, contact)
                                                              : auth().findIDbyEmail(contact, name));
    const std::optional<QJsonObject> reply = co_await std::move(request);
    if (!self || !reply)
        co_return;
    // A reply without Result reads as an empty text and counts as no match.
    if (reply->value(QStringLiteral("Result")).toString() != QLatin1String("SUC")) {
        auto shown = showMessage(QStringLiteral("정보와 일치하는 아이디는 존재하지 않습니다."));
        co_await std::move(shown);
        co_return;
    }
    // A reply without an ID text shows an empty ID rather than failing.
    const QString userID = reply->value(QStringLiteral("userID")).toString();
    const QString title = m_title;
    // The find page stays below and does not wait for the result page.
    toolkit::fireAndForget(openPage([title, userID] { return new FindResultPage(title, userID); }), QStringLiteral("StateFindPage"));
}

QCoro::Task<void> StateFindPage::toResetPage()
{
    QPointer<StateFindPage> self(this);
    auto opened = openPage([] { return new ResetPassPage; });
    const QVariant reset = co_await std::move(opened);
    // Only true closes this page; coming back from the reset page with another result leaves it
    // open with what was typed.
    if (self && reset == QVariant(true))
        closePage();
}

QCoro::Task<void> StateFindPage::findPasswordByPhone()
{
    if (idController.text().isEmpty())
        co_return;
    QPointer<StateFindPage> self(this);
    // Read before the pause and the verification page, so that the ID matched later is the one
    // that was submitted.
    const QString id = idController.text().trimmed();
    auto pause = platform::scheduler().sleep(kWebviewDelayMs);
    co_await std::move(pause);
    if (!self)
        co_return;
    auto opened = openPage([] { return new WebviewPage(WebviewPage::kPasswordFind); });
    const QVariant verified = co_await std::move(opened);
    if (!self || verified != QVariant(true))
        co_return;

    // The request is wrapped by hand here, so that ending busy and clearing the certificate follow
    // a verdict and an exception alike. An empty result stands for the exception, whose text waits
    // in error because a handler cannot contain co_await.
    const toolkit::Completer<> busy = beginBusy();
    std::optional<FindResultEnum> result;
    QString error;
    try {
        auto matching = auth().matchIDwithUserDI(id);
        result = co_await std::move(matching);
    } catch (const std::exception &e) {
        error = errorMessage(e);
    }
    if (!self)
        co_return;
    endBusy(busy);
    // The verdict is already in result, so the certificate can be cleared ahead of the branches,
    // and the reset page opens after that.
    auth().clearKmcCertificate();
    if (!result) {
        auto shown = showMessage(error);
        co_await std::move(shown);
        co_return;
    }
    switch (*result) {
    case FindResultEnum::SUC: {
        auto resetting = toResetPage();
        co_await std::move(resetting);
        break;
    }
    case FindResultEnum::Mismatched: {
        auto shown = showMessage(QStringLiteral("가입하신 아이디와 일치하지 않습니다. 아이디를 확인하세요."));
        co_await std::move(shown);
        break;
    }
    case FindResultEnum::NeedParam: {
        auto shown = showMessage(kMissing);
        co_await std::move(shown);
        break;
    }
    case FindResultEnum::NoUserID: {
        auto shown = showMessage(QStringLiteral("가입하신 이력이 없습니다. 회원가입을 진행해주세요."));
        co_await std::move(shown);
        if (self)
            closePage();
        break;
    }
    case FindResultEnum::NoUser:
        break;
    }
}

QCoro::Task<void> StateFindPage::findPasswordByEmail()
{
    if (idController.text().isEmpty() || nameController.text().isEmpty() || emailController.text().isEmpty())
        co_return;
    QPointer<StateFindPage> self(this);
    // Filled by position: ID, name, address.
    const EntityFindPwdByEmailQuery query{idController.text().trimmed(), nameController.text().trimmed(),
                                          emailController.text().trimmed()};
    auto finding = busyRequest(auth().findPassbyEmail(query));
    const std::optional<FindResultEnum> result = co_await std::move(finding);
    if (!self || !result)
        co_return;
    if (*result == FindResultEnum::SUC) {
        auto resetting = toResetPage();
        co_await std::move(resetting);
        co_return;
    }
    auto shown = showMessage(*result == FindResultEnum::NoUser ? QStringLiteral("정보와 일치하는 회원이 존재하지 않습니다.") : kMissing);
    co_await std::move(shown);
}

} // namespace vav_auth
