/*
 * Runs both forms of the login gate, goOn and orStop, for a signed-in and a signed-out account,
 * and checks what each gives back and whether the login dialog comes up. Each case starts a
 * detached coroutine that awaits the gate and writes its answer to a shared optional. The test
 * body answers the dialog, if one is due, and then waits for that optional to fill.
 */
#include "app/widgets/kit/login_gate.h"
#include "tests/app/widgets/chat_fixture.h"
#include "toolkit/fire_and_forget.h"

using namespace chat_testing;
using fakes::FakeReply;

namespace {

class KitFlowTest : public ChatTest
{
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        anchor = show<QWidget>([] { return new QWidget; });
    }

    QWidget *anchor = nullptr;
};

TEST_F(KitFlowTest, TheLoginGateGoesOnOnlyAfterASignInAndTheWritingGateStops)
{
    struct Case
    {
        const char *name;
        bool signedIn;
        bool stops;
        bool result;
        bool asks;
    };
    const Case cases[] = {
        {"go on, signed in", true, false, true, false},
        {"stop, signed in", true, true, true, false},
        {"go on, declined", false, false, false, true},
        {"stop, declined", false, true, false, true},
    };
    for (const Case &c : cases) {
        signIn(c.signedIn);
        auto result = std::make_shared<std::optional<bool>>();
        // The lambda captures nothing, because captures would die with the temporary lambda while
        // the coroutine still runs. Parameters are copied into its frame.
        toolkit::fireAndForget(
            [](QPointer<QWidget> page, SignInService *members, bool stops, std::shared_ptr<std::optional<bool>> out)
                -> QCoro::Task<void> {
                auto asking = stops ? LoginGate::orStop(page, members) : LoginGate::goOn(page, members);
                const bool passed = co_await std::move(asking);
                *out = passed;
            }(anchor, &account, c.stops, result),
            QStringLiteral("test"));
        if (c.asks) {
            ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다."))) << c.name;
            ASSERT_TRUE(tapDialogButton(QStringLiteral("취소"))) << c.name;
        }
        ASSERT_TRUE(waitFor([&] { return result->has_value(); })) << c.name;
        EXPECT_EQ(**result, c.result) << c.name;
    }
}

} // namespace
