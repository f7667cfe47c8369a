// The find-ID page in its two modes, and the result page, against a fake member service.
#include "account/src/presentation/presenter/state_find.h"
#include "account/src/presentation/view/page_find.h"
#include "account/src/presentation/view/page_find_result.h"
#include "tests/account/account_test_fixture.h"
#include "tests/account/page_harness.h"
#include "tests/support/long_paste.h"

#include <QLabel>

using namespace account_testing;
using namespace vav_auth;
using fakes::FakeReply;

namespace {

// Each search has its own path, so the requests recorded under a path tell which of the two the
// page sent.
const QString kByPhone = QStringLiteral("/UserInfo_12_Find_ID_ByPhone.asp");
const QString kByEmail = QStringLiteral("/UserInfo_13_Find_ID_ByEmail.asp");

TEST(AccountFindNames, WhiteSpaceNextToHangulGoesAndBlanksBetweenLatinWordsStay)
{
    // A blank goes when the character on either side of it is Hangul, and at the ends of a Hangul
    // name. "Corvan 홍" therefore becomes "Corvan홍", while "Edlin  Voss" keeps both of its blanks,
    // as a run between Latin words is not even shortened.
    const struct
    {
        const char *typed;
        const char *kept;
    } cases[] = {
        {"홍 길동", "홍길동"},
        {"홍\u3000길동", "홍길동"}, // an ideographic space
        {"홍  \t길 동", "홍길동"},
        {"Corvan Mirelle", "Corvan Mirelle"},
        {"Corvan 홍", "Corvan홍"},
        {" 홍길동 ", "홍길동"},
        {"Edlin  Voss", "Edlin  Voss"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StateFindPage::withoutBlanksNextToHangul(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
}

class FindPageTest : public AccountTest
{
protected:
    FindPage *openFind(FindMode mode)
    {
        return harness.open<FindPage>([mode] { return new FindPage(mode); });
    }
    // Gives null when the page has no line edit of that name; the mode test relies on this for the
    // field that a mode leaves out.
    QLineEdit *field(FindPage *page, const char *name) { return PageHarness::child<QLineEdit>(page, name); }
    void submit(FindPage *page) { QTest::mouseClick(PageHarness::child<QPushButton>(page, "submitButton"), Qt::LeftButton); }

    // The base fixture is built before this member, so its time is ready to be handed over here.
    PageHarness harness{time};
};

TEST_F(FindPageTest, EachModeHasItsTextsFieldsAndBlankRules)
{
    struct Field
    {
        const char *name;
        int maxLength;
        QString typed;
        QString kept;
    };
    // The name follows different blank rules. The domestic search drops blanks beside Hangul, so
    // "홍 길동 Corvan Mirelle" keeps just the one between the Latin words; the foreign search drops
    // that one too. A phone number keeps its blank, an e-mail address loses it.
    const struct
    {
        FindMode mode;
        QString description;
        QList<Field> fields;
        // The field that belongs to the other mode and must not be on this page.
        const char *absent;
    } cases[] = {
        {FindMode::idDomestic,
         "아이디가 기억나지 않으세요?\n가입시 등록한 정보를 통해 아이디를 찾아주세요.",
         {{"nameField", 50, "홍 길동 Corvan Mirelle", "홍길동Corvan Mirelle"}, {"phoneField", 20, "010 1234", "010 1234"}},
         "emailField"},
        {FindMode::idForeign,
         "아이디가 기억나지 않으세요?\n가입시 등록한 이메일 정보로 아이디를 찾아주세요.",
         {{"nameField", 20, "Corvan Mirelle", "CorvanMirelle"}, {"emailField", 50, "de mo@example.com", "demo@example.com"}},
         "phoneField"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(toString(c.mode).toStdString());
        FindPage *page = openFind(c.mode);
        EXPECT_EQ(PageHarness::child<QLabel>(page, "pageTitle")->text(), QStringLiteral("아이디 찾기"));
        EXPECT_EQ(PageHarness::child<QLabel>(page, "description")->text(), c.description);
        EXPECT_EQ(field(page, c.absent), nullptr);
        for (const Field &f : c.fields) {
            EXPECT_EQ(field(page, f.name)->maxLength(), f.maxLength) << f.name;
            PageHarness::type(field(page, f.name), f.typed);
            EXPECT_EQ(field(page, f.name)->text(), f.kept) << f.name;
        }
        // Each round leaves its page before the next one opens, so the fields looked up belong to
        // the mode under test.
        page->back();
        harness.settle();
    }
}

// The password search abroad bounds its fields as the other searches bound the same fields,
// and each takes a megabyte paste at once, cut at the cursor.
TEST_F(FindPageTest, ThePasswordSearchAbroadBoundsItsFields)
{
    FindPage *page = openFind(FindMode::pwdForeign);
    const std::pair<const char *, int> fields[] = {{"idField", 20}, {"nameField", 50}, {"emailField", 50}};
    for (const auto &[name, limit] : fields) {
        SCOPED_TRACE(name);
        // The declared limit and the paste are checked apart: the first reads the property, the
        // second puts a long text through the field.
        EXPECT_EQ(field(page, name)->maxLength(), limit);
        testing_support::expectLongPasteBounded(field(page, name), limit);
    }
}

TEST_F(FindPageTest, AFoundIDOpensTheResultPageAndGoingBackKeepsWhatWasTyped)
{
    server.route(kByPhone, FakeReply::json(jsonText(
                               QJsonObject{{"UserInfo_FindID_ByPhone", QJsonObject{{"Result", "SUC"}, {"userID", "demo"}, {"userNo", 10001}}}})));
    FindPage *page = openFind(FindMode::idDomestic);
    PageHarness::type(field(page, "nameField"), QStringLiteral("홍길동"));
    submit(page); // no phone number yet
    // Time has to pass before the check below, or a request still on its way would go unnoticed.
    harness.settle();
    EXPECT_TRUE(server.requestsTo(kByPhone).isEmpty());
    EXPECT_EQ(harness.dialog(), nullptr);

    PageHarness::type(field(page, "phoneField"), QStringLiteral("01012345678"));
    submit(page);
    // An assertion, because the pointer to the result page is used right after it.
    ASSERT_TRUE(harness.waitFor([&] { return harness.top<FindResultPage>() != nullptr; }));
    harness.settle();
    FindResultPage *result = harness.top<FindResultPage>();
    EXPECT_EQ(PageHarness::child<QLabel>(result, "foundId")->text(), QStringLiteral("demo"));
    EXPECT_EQ(PageHarness::child<QLabel>(result, "pageTitle")->text(), QStringLiteral("아이디 찾기"));
    // The form is compared as a list, so the order of the pairs counts as well as their content.
    const auto sent = AccountTest::form(server.requestsTo(kByPhone).last());
    EXPECT_EQ(sent, (QList<std::pair<QString, QString>>{{"userName", "홍길동"}, {"userPhone", "01012345678"}}));

    QTest::mouseClick(result->backButton(), Qt::LeftButton);
    harness.settle();
    // The very same page object must be back on top, not a new one filled again; the two reads
    // below also use this pointer.
    ASSERT_EQ(harness.top<FindPage>(), page);
    EXPECT_EQ(field(page, "nameField")->text(), QStringLiteral("홍길동"));
    EXPECT_EQ(field(page, "phoneField")->text(), QStringLiteral("01012345678"));
}

TEST_F(FindPageTest, AnIDThatIsNotFoundOrAFailureShowsItsMessageAndTheButtonWorksAgain)
{
    // The fields are filled once and serve three submits, so each failure must leave them and the
    // button usable for the next.
    FindPage *page = openFind(FindMode::idForeign);
    PageHarness::type(field(page, "nameField"), QStringLiteral("Corvan"));
    PageHarness::type(field(page, "emailField"), QStringLiteral("corvan@example.com"));

    // Every submit below gets a new answer on the same path, set before the press.
    server.route(kByEmail, FakeReply::json(jsonText(QJsonObject{{"UserInfo_FindID_ByEmail", QJsonObject{{"Result", "NoUser"}}}})));
    submit(page);
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("정보와 일치하는 아이디는 존재하지 않습니다."));
    EXPECT_EQ(AccountTest::form(server.requestsTo(kByEmail).last()),
              (QList<std::pair<QString, QString>>{{"userName", "Corvan"}, {"userEmail", "corvan@example.com"}}));

    server.route(kByEmail, FakeReply::closeWithoutAnswer());
    submit(page);
    EXPECT_EQ(harness.closeMessage(),
              QStringLiteral("오류가 발생하였습니다:\n통신 연결 실패.\n인터넷 연결상태를 확인후\n재시도하세요."));
    // A presenter still busy here would hold back the third submit.
    EXPECT_FALSE(page->presenter()->busy());

    server.route(kByEmail, FakeReply::json(jsonText(QJsonObject{{"UserInfo_FindID_ByEmail", QJsonObject{{"Result", "SUC"}}}})));
    submit(page);
    // Without an ID text the result page still opens, with nothing to show.
    ASSERT_TRUE(harness.waitFor([&] { return harness.top<FindResultPage>() != nullptr; }));
    // Qt compares a null and an empty string as equal, so either one passes.
    EXPECT_EQ(harness.top<FindResultPage>()->userID(), QString());
}

} // namespace
