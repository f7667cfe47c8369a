// The member-data form's rules, pinned input by input: the patterns were first written
// for another regular-expression engine.
#include "account/src/presentation/presenter/validators.h"

#include <gtest/gtest.h>

using namespace vav_auth::validators;

namespace {

// The whole message is compared, line feeds included. The four sample names it shows to the user
// are also rows of UserNameAbroad and have to pass there.
const QString kNameRule = QStringLiteral(
    "한글 2~7글자(공백불가)이거나\n50자 이하 영문(공백가능)입니다.\n예) 도담솔, 선우다솜빛,\nCorvan Mirelle O'Tassin\nEdlin Harrowgate Voss, Jr.");
const QString kNickRule = QStringLiteral("한글, 영문, 숫자, 일부특수문자. 2~10글자.");
// One text answers both a wrong length and a wrong mix. Two kinds of characters are enough:
// abcdefg1 has letters and digits and passes, abcdefgh has letters alone and gets this message.
const QString kPwdRule = QStringLiteral("영문, 숫자, 특수문자(일부) 포함 8~17자를 입력하세요.");
const QString kEmailRule = QStringLiteral("잘못된 이메일 형식입니다.");
const QString kIdRule = QStringLiteral("영문소문자로 시작하며 \n영문, 숫자, 특수문자(-_)를\n사용합니다. 공백(스페이스바)은\n쓸 수 없습니다.");

struct Case
{
    const char *text;
    // Absent when the rule accepts the text, otherwise the exact message it must give.
    std::optional<QString> message;
};

// Rule is anything callable with one QString whose result compares with an optional message. A
// validator taking a second argument is wrapped in a lambda that settles it.
template<typename Rule>
void expectTable(Rule rule, std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        // Lengths are judged in characters, so the UTF-8 bytes are decoded first: 홍 is three bytes
        // but one character, and has to fail as too short.
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rule(text), c.message);
    }
}

TEST(AccountValidators, UserNameAbroad)
{
    // The false has the name judged. Korean names pass from two to seven syllables. Latin names
    // need at least two words, with up to four more between the first and the last: Corvan, then
    // Mirelle Ota Bex Lin, then Voss.
    expectTable([](const QString &t) { return validateUserName(t, false); },
                {
                    {"", QStringLiteral("이름을 입력하세요.")},
                    {"도담솔", std::nullopt},
                    {"선우다솜빛", std::nullopt},
                    {"홍길", std::nullopt},
                    {"홍", kNameRule},
                    {"가나다라마바사", std::nullopt},
                    {"가나다라마바사아", kNameRule}, // eight syllables
                    {"홍 길동", kNameRule},
                    {"Corvan Mirelle O'Tassin", std::nullopt},
                    {"Edlin Harrowgate Voss, Jr.", std::nullopt},
                    {"Anna-Lena Berg", kNameRule}, // the hyphen belongs to later words only
                    {"Anna Lena-Berg Smith", std::nullopt},
                    {"Corvan", kNameRule},
                    {"Corvan  Mirelle", kNameRule},
                    {"Corvan\u3000Mirelle", std::nullopt}, // an ideographic space is white space
                    {"Corvan Mirelle\n", kNameRule},       // no trailing line feed
                    {"Corvan Mirelle1", kNameRule},
                    {"Corvan Mirelle Ota Bex Lin Voss", std::nullopt},
                    {"Corvan Mirelle Ota Bex Lin Dun Voss", kNameRule}, // more than four words between
                    {"Al Bo", std::nullopt},
                    {"Al B Co", kNameRule}, // a word between needs two letters
                });
    // At home the name comes from the identity verification and is not judged.
    EXPECT_EQ(validateUserName(QStringLiteral("홍 길동"), true), std::nullopt);
    // Without an answer about home or abroad an empty name is still refused; the flag has to be
    // true to lift the rule.
    EXPECT_EQ(validateUserName(QString(), std::nullopt), QStringLiteral("이름을 입력하세요."));
}

TEST(AccountValidators, Nickname)
{
    // The bounds are two and ten characters: 별 fails and 별님 passes, ten letters pass and eleven
    // fail. A sign is accepted beside a letter, as in a!, but not on its own.
    expectTable(validateDispName, {
                                      {"", QStringLiteral("닉네임을 입력하세요.")},
                                      {"별", kNickRule},
                                      {"별님", std::nullopt},
                                      {"ㄱㄴ", std::nullopt},
                                      {"a1", std::nullopt},
                                      {"abcdefghij", std::nullopt},
                                      {"abcdefghijk", kNickRule},
                                      {"!!", kNickRule}, // signs only
                                      {"a!", std::nullopt},
                                      {"별 님", kNickRule},
                                      {"별-님", kNickRule}, // the hyphen is not among its signs
                                      {"ab\n", kNickRule},
                                      {"ＡＢ", kNickRule}, // full-width letters
                                      {"١٢", kNickRule},   // digits of another script
                                  });
}

TEST(AccountValidators, Passwords)
{
    // The rule is also called with a second argument below, so its bare name would not do here: a
    // function pointer drops default arguments, and an overloaded name cannot be deduced.
    const auto rule = [](const QString &t) { return validatePassword(t); };
    expectTable(rule, {
                          {"", std::nullopt}, // no new password
                          {"abcdefg1", std::nullopt},
                          {"abcdefgh", kPwdRule},
                          {"12345678", kPwdRule},
                          {"!@#$%^&*", kPwdRule},
                          {"--------", kPwdRule},
                          {"abcd-efg", std::nullopt},
                          {"abcd@efg", std::nullopt},
                          {"abc1234", kPwdRule},               // 7
                          {"abcdefghij1234567", std::nullopt}, // 17
                          {"abcdefghij12345678", kPwdRule},    // 18
                          {"abcd efg1", kPwdRule},
                          {"abcdefg1\n", kPwdRule},
                          {"abcd;efg1", kPwdRule},
                          {"비밀번호abcd1", kPwdRule},
                      });
    // The same empty text passes in the table; the true makes a password compulsory.
    EXPECT_EQ(validatePassword(QString(), true), QStringLiteral("비밀번호를 입력하세요."));

    const QString mixed = QStringLiteral("abcdefg1");
    // With no new password there is nothing to confirm, so the retyped text does not matter.
    EXPECT_EQ(confirmPassword(QStringLiteral("anything"), QString()), std::nullopt);
    // An empty retype gets its own message, so emptiness has to be settled before the comparison.
    EXPECT_EQ(confirmPassword(QString(), mixed), QStringLiteral("비밀번호를 재입력하세요."));
    EXPECT_EQ(confirmPassword(QStringLiteral("abcdefg2"), mixed), QStringLiteral("비밀번호가 일치하지 않습니다."));
    EXPECT_EQ(confirmPassword(mixed, mixed), std::nullopt);
    // Two empty texts are equal, but with the password compulsory the retype is still asked for.
    EXPECT_EQ(confirmPassword(QString(), QString(), true), QStringLiteral("비밀번호를 재입력하세요."));
}

TEST(AccountValidators, EmailAndID)
{
    // A space or two dots in a row fail in a plain local part, while a quoted one may hold a
    // space. The domain needs a dot and a last part longer than one letter, or an address in
    // brackets.
    expectTable(validateEmail, {
                                   {"", QStringLiteral("이메일을 입력하세요.")},
                                   {"demo@example.com", std::nullopt},
                                   {"first.last@mail.example.co.kr", std::nullopt},
                                   {"\"a b\"@example.com", std::nullopt},
                                   {"a@[192.168.0.1]", std::nullopt},
                                   {"a..b@example.com", kEmailRule},
                                   {"a@example", kEmailRule},
                                   {"a@example.c", kEmailRule},
                                   {"a b@example.com", kEmailRule},
                                   {"a\u3000b@example.com", kEmailRule},
                                   {"demo@example.com\n", kEmailRule},
                               });
    // Sixteen digits after one letter fail while twenty letters pass, so the upper limit falls on
    // what follows the leading lower-case letters. Five letters are too few, six are enough.
    expectTable(validateID, {
                                {"", QStringLiteral("아이디를 입력하세요.")},
                                {"abcdef", std::nullopt},
                                {"abcde", kIdRule},
                                {"a-b_c1", std::nullopt},
                                {"1abcdef", kIdRule},
                                {"Abcdef", kIdRule},
                                {"abc def", kIdRule},
                                {"abcdefghijklmnopqrst", std::nullopt}, // the leading letters have no bound
                                {"a1234567890123456", kIdRule},         // 1 + 16
                                {"abcdef\n", kIdRule},
                            });
}

} // namespace
