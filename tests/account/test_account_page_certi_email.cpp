// The e-mail certification page: its button states against a fake member service, and its
// timers (the 200 ms pause, the 1 s edit guard, the 30 s resend lock) on virtual time.
#include "account/src/presentation/presenter/state_certi_email.h"
#include "account/src/presentation/view/page_certi_email.h"
#include "account/src/presentation/view/subpage_certi_email.h"
#include "tests/account/account_test_fixture.h"
#include "tests/account/page_harness.h"

#include <QLabel>

using namespace account_testing;
using namespace vav_auth;
using fakes::FakeReply;

namespace {

const QString kSendPath = QStringLiteral("/mobile/send_email.asp");
const QString kCertPath = QStringLiteral("/UserInfo_05_Check_UserCert.asp");
// Also the address that sendReply puts in its answer.
const QString kAddress = QStringLiteral("new@example.com");
const QString kSent = QStringLiteral("인증메일을 발송했습니다. 먼저 해당 이메일에서 '인증링크'를 누른 뒤, 앱으로 돌아오셔서 하단 '인증 확인' 버튼을 "
                                     "눌러주세요.");
// The page puts its own line first and then the failure's text without the "Exception: " that the
// text form carries.
const QString kConnectionFailure =
    QStringLiteral("오류가 발생하였습니다:\n통신 연결 실패.\n인터넷 연결상태를 확인후\n재시도하세요.");

// The result sits inside the envelope object, unlike in sendReply, where it stands at the top.
FakeReply dupReply(const char *result)
{
    return FakeReply::json(jsonText(QJsonObject{{"UserInfo_Email_DupCheck", QJsonObject{{"Result", result}}}}));
}
// Result decides between sent and failed; desc is the service's reason, which the page adds below
// its own failure line.
FakeReply sendReply(const char *result, const char *desc = "")
{
    return FakeReply::json(jsonText(
        QJsonObject{{"Result", result}, {"SendEmailInfo", QJsonObject{{"email", "new@example.com"}, {"desc", desc}}}}));
}
// Result is SUC in either case, because the query itself worked. certConfirm carries the answer: 0
// while the link in the mail has not been pressed, 1 afterwards.
FakeReply certReply(int confirmed)
{
    return FakeReply::json(jsonText(QJsonObject{{"UserInfo_Check_UserCert", QJsonObject{{"Result", "SUC"}, {"certConfirm", confirmed}}}}));
}

TEST(AccountEmailRule, AddressesAreCheckedAsTheFormsCheckThem)
{
    // Empty text has its own message; all other refusals share one. Quoted names and bracketed IP
    // addresses pass. A missing or one-letter last label, a doubled dot, an underscore in the
    // domain, the wide space U+3000 and a trailing line feed are refused.
    const struct
    {
        const char *text;
        const char *message; // nullptr: valid
    } cases[] = {
        {"", "이메일을 입력하세요."},
        {"demo@example.com", nullptr},
        {"first.last@mail.example.co.kr", nullptr},
        {"\"quoted name\"@example.com", nullptr},
        {"demo@[192.168.0.1]", nullptr},
        {"demo@example", "잘못된 이메일 형식입니다."},
        {"demo@example.c", "잘못된 이메일 형식입니다."},
        {"de mo@example.com", "잘못된 이메일 형식입니다."},
        {"de\u3000mo@example.com", "잘못된 이메일 형식입니다."},
        {"demo..x@example.com", "잘못된 이메일 형식입니다."},
        {"demo@example.com\n", "잘못된 이메일 형식입니다."},
        {"demo@exa_mple.com", "잘못된 이메일 형식입니다."},
        {"demo@@example.com", "잘못된 이메일 형식입니다."},
    };
    for (const auto &c : cases) {
        const std::optional<QString> message = StateCertiEmail::validateEmail(QString::fromUtf8(c.text));
        EXPECT_EQ(message, c.message ? std::optional<QString>(QString::fromUtf8(c.message)) : std::nullopt) << c.text;
    }
}

// Differs from every fixed colour below, so a match proves that the caller's colour was passed
// through.
const QColor kPrimary(0x12, 0x34, 0x56);

// The frame of the main button by state.
QColor frameOf(EmailButtonState state)
{
    // Has no default, so that compilers which check enum switches can point here when a state is
    // added. The two states that break take the caller's colour.
    switch (state) {
    case EmailButtonState::dupNotPassed: return QColor(0xE5, 0x39, 0x35);
    case EmailButtonState::dupPassed:
    case EmailButtonState::certiSended: return QColor(0x43, 0xA0, 0x47);
    case EmailButtonState::normal:
    case EmailButtonState::certiPassed: break;
    }
    return kPrimary;
}

TEST(AccountEmailButton, EachStateHasItsLabel)
{
    // The label's green, 1B5E20, is darker than the 43A047 that frameOf expects for the frame in
    // the same states; the two must not be swapped. In dupNotPassed label and frame share one red.
    const struct
    {
        EmailButtonState state;
        QString text;
        int size;
        QColor color;
    } cases[] = {
        {EmailButtonState::normal, "중복 확인", 16, kPrimary},
        {EmailButtonState::dupNotPassed, "중복 확인", 16, QColor(0xE5, 0x39, 0x35)},
        {EmailButtonState::dupPassed, "인증메일 발송", 14, QColor(0x1B, 0x5E, 0x20)},
        {EmailButtonState::certiSended, "재전송", 14, QColor(0x1B, 0x5E, 0x20)},
    };
    for (const auto &c : cases) {
        const CertiEmailSubpage::ButtonLabel label = CertiEmailSubpage::emailButton(c.state, kPrimary);
        EXPECT_EQ(label.text, c.text) << toString(c.state).toStdString();
        EXPECT_EQ(label.pixelSize, c.size) << toString(c.state).toStdString();
        EXPECT_EQ(label.color, c.color) << toString(c.state).toStdString();
    }
}

// Opens the page on a harness and drives it by clicks and keys as a user would. The helpers work
// on the page opened last, so openPage has to come first in a test.
class CertiEmailPageTest : public AccountTest
{
protected:
    void SetUp() override
    {
        // Must run first: it starts the server and points the configuration at it, and the routes
        // below belong to that server.
        AccountTest::SetUp();
        // Default answers: the address is free, the mail goes out, the link is not yet pressed. A
        // later route for the same path replaces the answer, so a test sets only what differs.
        server.route(kDupPath, dupReply("NoUser"));
        server.route(kSendPath, sendReply("SUC"));
        server.route(kCertPath, certReply(0));
    }

    CertiEmailPage *openPage()
    {
        page = harness.open<CertiEmailPage>([] { return new CertiEmailPage; });
        return page;
    }
    StateCertiEmail *state() const { return page->presenter(); }
    QLineEdit *emailField() const { return PageHarness::child<QLineEdit>(page, "emailField"); }
    void tap(const char *name) { QTest::mouseClick(PageHarness::child<QPushButton>(page, name), Qt::LeftButton); }
    // Sends real key events, which add to what the field already holds: typing x after the address
    // makes it a different address.
    void edit(const QString &text) { PageHarness::type(emailField(), text); }

    // Drives a fresh page with the address to a button state.
    void driveTo(EmailButtonState target)
    {
        // Returns without letting time pass, so the guard started by typing may still be held when
        // the test goes on.
        if (target == EmailButtonState::normal)
            return;
        server.route(kSendPath, sendReply("SUC"));
        // Expects a valid address already typed into a page in the normal state. A taken address
        // leads to dupNotPassed, a free one to dupPassed, and a second tap from there sends the
        // mail. certiPassed cannot be reached this way.
        server.route(kDupPath, dupReply(target == EmailButtonState::dupNotPassed ? "Exist" : "NoUser"));
        tap("emailButton");
        // Closing the message also lets 400 ms pass after the click. That outlasts the 200 ms
        // pause, so the second tap below finds the button in dupPassed and sends the mail instead
        // of checking again.
        harness.closeMessage();
        if (target == EmailButtonState::certiSended) {
            tap("emailButton");
            harness.closeMessage();
        }
        // The pause after a passed check and the edit guard of the typing are over.
        harness.settle(1100);
        // On a mismatch this leaves only the helper, not the calling test; the failure is still
        // recorded.
        ASSERT_EQ(state()->buttonState(), target);
        // Puts the default back, so that a later check in the same test finds the address free
        // whatever state was asked for.
        server.route(kDupPath, dupReply("NoUser"));
    }

    // Uses the fixture's clock, which as a base class member is built before the harness and
    // destroyed after it.
    PageHarness harness{time};
    CertiEmailPage *page = nullptr;
};

TEST_F(CertiEmailPageTest, TheButtonStatesMoveAsTheTransitionTableSays)
{
    enum class Event {
        tap,
        confirm,
        edit
    };
    using S = EmailButtonState;
    // Each row is one step: start state, address, action, the answer to it, end state and message.
    // A failed connection or a refused send leaves the state as it was, and so does the unknown
    // result Taken. ERR counts as not passed, just like Exist. An empty address gets the format
    // message here, although validateEmail has a separate one for it. Any edit after a check leads
    // back to normal.
    const struct
    {
        S from;
        QString address;
        Event event;
        QString path; // the endpoint whose reply the case sets
        FakeReply reply;
        S to;
        QString message; // empty: no message
    } cases[] = {
        {S::normal, "", Event::tap, kDupPath, dupReply("NoUser"), S::normal, "잘못된 이메일 형식입니다."},
        {S::normal, "new@example", Event::tap, kDupPath, dupReply("NoUser"), S::normal, "잘못된 이메일 형식입니다."},
        {S::normal, kAddress, Event::tap, kDupPath, dupReply("NoUser"), S::dupPassed, "사용 가능한 이메일 입니다."},
        {S::normal, kAddress, Event::tap, kDupPath, dupReply("Exist"), S::dupNotPassed, "이미 존재하는 이메일 입니다."},
        {S::normal, kAddress, Event::tap, kDupPath, dupReply("ERR"), S::dupNotPassed,
         "이메일 중복 확인 중 오류가 발생하였습니다. 처음부터 다시 시도하세요."},
        {S::normal, kAddress, Event::tap, kDupPath, dupReply("Taken"), S::normal, "오류가 발생하였습니다:\nunexpected result \"Taken\""},
        {S::dupNotPassed, kAddress, Event::tap, kDupPath, dupReply("NoUser"), S::dupPassed, "사용 가능한 이메일 입니다."},
        {S::dupNotPassed, kAddress, Event::tap, kDupPath, FakeReply::closeWithoutAnswer(), S::dupNotPassed, kConnectionFailure},
        {S::dupPassed, kAddress, Event::tap, kSendPath, sendReply("SUC"), S::certiSended, kSent},
        {S::dupPassed, kAddress, Event::tap, kSendPath, sendReply("ERR", "차단된 주소"), S::dupPassed, "전송에 실패하였습니다.\n차단된 주소"},
        {S::dupPassed, kAddress, Event::tap, kSendPath, FakeReply::closeWithoutAnswer(), S::dupPassed, kConnectionFailure},
        {S::certiSended, kAddress, Event::tap, kSendPath, sendReply("SUC"), S::certiSended, kSent},
        {S::certiSended, kAddress, Event::confirm, kCertPath, certReply(0), S::certiSended, "메일에서 인증버튼이 눌리지 않았습니다."},
        {S::certiSended, kAddress, Event::confirm, kCertPath, certReply(1), S::certiPassed, ""},
        {S::dupNotPassed, kAddress, Event::edit, QString(), {}, S::normal, ""},
        {S::dupPassed, kAddress, Event::edit, QString(), {}, S::normal, ""},
        {S::certiSended, kAddress, Event::edit, QString(), {}, S::normal, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 from %2").arg(c.address, toString(c.from)).toStdString() + " to " + toString(c.to).toStdString());
        // The rows share one fixture, so the account state a previous row left behind is dropped
        // before the next page opens.
        VAVAuthUsecase::resetForTesting();
        openPage();
        edit(c.address);
        driveTo(c.from);
        // Set after driveTo, which installs its own answers for the check and the send and would
        // overwrite this one.
        if (!c.path.isEmpty())
            server.route(c.path, c.reply);
        switch (c.event) {
        case Event::tap: tap("emailButton"); break;
        case Event::confirm: tap("confirmButton"); break;
        case Event::edit: edit(QStringLiteral("x")); break;
        }
        if (!c.message.isEmpty()) {
            // Gives "(no message)" when none appears in time, so a missing message fails the
            // comparison instead of hanging the test.
            EXPECT_EQ(harness.closeMessage(), c.message);
        }
        harness.settle(300);
        // For rows without a message this shows that none came up; for the others, that no second
        // one followed.
        EXPECT_EQ(harness.dialog(), nullptr);
        EXPECT_EQ(state()->buttonState(), c.to);
        EXPECT_EQ(state()->emailButtonColor(kPrimary), frameOf(c.to));
        EXPECT_FALSE(state()->busy());
        // What the form shows follows the state.
        const bool sent = c.to == S::certiSended;
        EXPECT_EQ(PageHarness::child<QLabel>(page, "sentNotice")->isVisible(), sent);
        EXPECT_EQ(PageHarness::child<QPushButton>(page, "confirmButton")->isVisible(), sent);
        EXPECT_EQ(PageHarness::child<QLabel>(page, "doneText")->isVisible(), c.to == S::certiPassed);
        EXPECT_EQ(PageHarness::child<QPushButton>(page, "nextButton")->isVisible(), c.to == S::certiPassed);
        state()->goBackModify();
        harness.settle();
    }
}

TEST_F(CertiEmailPageTest, TheCheckPassesOnly200msAfterItsMessageCloses)
{
    openPage();
    edit(kAddress);
    tap("emailButton");
    ASSERT_TRUE(harness.waitFor([&] { return harness.dialog() != nullptr; }));
    // Lets the dialog settle before the click, as the harness does. closeMessage is not used
    // because it moves the clock 400 ms after the click, past the moment under test.
    harness.settle(200);
    QTest::mouseClick(harness.dialog()->button(true), Qt::LeftButton);
    harness.settle(199);
    // During the pause the button already stands at dupNotPassed, even though the service has
    // called the address free.
    EXPECT_EQ(state()->buttonState(), EmailButtonState::dupNotPassed);
    harness.settle(1);
    EXPECT_EQ(state()->buttonState(), EmailButtonState::dupPassed);
}

TEST_F(CertiEmailPageTest, AnEditStartsAOneSecondGuardOnlyInTheNormalState)
{
    openPage();
    edit(QStringLiteral("n"));
    EXPECT_TRUE(state()->fieldGuardHeld());
    harness.settle(500);
    edit(QStringLiteral("e")); // ignored: the guard is not renewed
    // 500 + 499 is 999 ms after the first key, so the guard still holds, and the next millisecond
    // ends it. Had the second key renewed it, it would last until 1500 ms.
    harness.settle(499);
    EXPECT_TRUE(state()->fieldGuardHeld());
    harness.settle(1);
    EXPECT_FALSE(state()->fieldGuardHeld());

    // setText does not emit QLineEdit's textEdited signal, so the presenter's own copy is set as
    // well to keep the two equal.
    emailField()->setText(kAddress);
    state()->emailController.setText(kAddress);
    driveTo(EmailButtonState::dupPassed);
    edit(QStringLiteral("x"));
    EXPECT_EQ(state()->buttonState(), EmailButtonState::normal);
    // Leaving dupPassed by an edit resets the state but starts no guard, so a new check can follow
    // at once.
    EXPECT_FALSE(state()->fieldGuardHeld());
}

TEST_F(CertiEmailPageTest, ASendThatNeverAnswersHoldsTheResendLockAndTheLayerFor30Seconds)
{
    openPage();
    edit(kAddress);
    driveTo(EmailButtonState::certiSended);
    // Answered sends release the lock at once: a resend may follow.
    EXPECT_FALSE(state()->resendLockHeld());

    server.route(kSendPath, FakeReply::never());
    tap("emailButton");
    // The first of the two requests is the answered one from driveTo; the second stays open.
    ASSERT_TRUE(harness.waitFor([&] { return server.requestsTo(kSendPath).size() == 2; }));
    EXPECT_TRUE(state()->busy());
    EXPECT_TRUE(state()->resendLockHeld());
    // A resend while the lock is held is refused (the layer normally keeps the tap away).
    toolkit::fireAndForget(state()->retrySendEmail(), QStringLiteral("test"));
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("메일 전송 후 30초 뒤 재시도할 수 있습니다."));
    // Still two: the refusal came before anything was sent.
    EXPECT_EQ(server.requestsTo(kSendPath).size(), 2);

    // The lock began with the tap. Closing the message took 200 ms before the click and 400 ms
    // after it, so this step of 29399 ms reaches 29999 ms and the next one exactly 30000.
    harness.settle(30000 - 600 - 1); // closing the message took 600 ms
    EXPECT_TRUE(state()->busy());
    harness.settle(1);
    EXPECT_FALSE(state()->busy());
    EXPECT_FALSE(state()->resendLockHeld());
    // Giving up on the send does not undo the earlier one: the page still offers confirmation and
    // resend.
    EXPECT_EQ(state()->buttonState(), EmailButtonState::certiSended);
}

TEST_F(CertiEmailPageTest, BackAsksUntilCertifiedAndClosesWithTheCertifiedFlag)
{
    openPage();
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(harness.waitFor([&] { return harness.dialog() != nullptr; }));
    EXPECT_EQ(harness.dialogMessage(), QStringLiteral("이메일 재인증 과정을\n취소하고 돌아가시겠습니까?"));
    harness.answer(false); // "재개"
    EXPECT_FALSE(harness.closed());
    // Needs no wait for the dialog here, since answer waits for it itself.
    harness.navigator->maybePop(); // the navigator's back action asks too
    harness.answer(true);          // "뒤로"
    ASSERT_TRUE(harness.closed());
    // A cancelled page closes with false rather than with an empty value, so the caller can tell
    // it from a certified one.
    EXPECT_EQ(harness.closedWith->value(), QVariant(false));

    // Opening again replaces closedWith, so the result of the first page cannot be mistaken for
    // this one's.
    openPage();
    edit(kAddress);
    driveTo(EmailButtonState::certiSended);
    server.route(kCertPath, certReply(1));
    tap("confirmButton");
    ASSERT_TRUE(harness.waitFor([&] { return state()->buttonState() == EmailButtonState::certiPassed; }));
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    harness.settle();
    // Once certified there is nothing to lose, so back closes the page without asking.
    EXPECT_EQ(harness.dialog(), nullptr);
    ASSERT_TRUE(harness.closed());
    EXPECT_EQ(harness.closedWith->value(), QVariant(true));
    // The flag says only that certification succeeded; the address itself is kept in the shared
    // use case and outlives the page.
    EXPECT_EQ(VAVAuthUsecase::instance().certifiedEmail(), kAddress);
}

TEST_F(CertiEmailPageTest, TheFormFillsTheBodyOnceItIsLaidOut)
{
    QWidget context;
    StateCertiEmail detached(&context);
    // Without a page there is no body to measure, and the height falls back to 100.
    EXPECT_EQ(detached.contentViewportHeight(), 100);

    openPage();
    ASSERT_TRUE(state()->bodyMeasured());
    const QSize body = page->body()->size();
    // Takes the longer side, whichever it is. A body of 432 by 700 would give 700 - 48 = 652 for
    // the form.
    const double larger = std::max(body.width(), body.height());
    EXPECT_EQ(state()->contentViewportHeight(), larger - 48);
    EXPECT_EQ(page->subpage()->height(), static_cast<int>(larger - 48));

    edit(kAddress);
    driveTo(EmailButtonState::certiSended);
    server.route(kCertPath, certReply(1));
    tap("confirmButton");
    ASSERT_TRUE(harness.waitFor([&] { return state()->buttonState() == EmailButtonState::certiPassed; }));
    // The certified state gives up another 50, so the same body of 432 by 700 would leave 602.
    EXPECT_EQ(state()->contentViewportHeight(), larger - 48 - 50);
}

} // namespace
