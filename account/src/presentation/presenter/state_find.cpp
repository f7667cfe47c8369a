#include "account/src/presentation/presenter/state_find.h"

#include "account/src/domain/usecase/usecase.h"
#include "account/src/presentation/view/page_find_result.h"
#include "toolkit/fire_and_forget.h"

#include <QRegularExpression>

namespace vav_auth {

namespace {

const QString kNameLabel = QStringLiteral("이름");
const QString kNameHint = QStringLiteral("이름을 입력해 주세요");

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
    case FindMode::pwdForeign:
        // The password modes lead to identity verification and the password reset, which
        // this application does not open.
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
    if (text.contains(QLatin1Char(' ')))
        field.setText(QString(text).remove(QLatin1Char(' ')));
}

QString StateFindPage::withoutBlanksNextToHangul(const QString &text)
{
    // Unicode white space, as "\s" means in the names' other home: U+3000 counts.
    static const QRegularExpression blanks(QStringLiteral("((?<=[가-힣])\\s+|\\s+(?=[가-힣]))"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return QString(text).remove(blanks);
}

void StateFindPage::onNameTextChanged(TextFieldController &field, const QString &text)
{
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
    case FindMode::pwdDomestic:
    case FindMode::pwdForeign:
        break;
    }
}

QCoro::Task<void> StateFindPage::findID(QString name, QString contact)
{
    if (name.isEmpty() || contact.isEmpty())
        co_return;
    QPointer<StateFindPage> self(this);
    auto request = busyRequest(m_mode == FindMode::idDomestic ? auth().findIDbyPhone(name, contact)
                                                              : auth().findIDbyEmail(contact, name));
    const std::optional<QJsonObject> reply = co_await std::move(request);
    if (!self || !reply)
        co_return;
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

} // namespace vav_auth
