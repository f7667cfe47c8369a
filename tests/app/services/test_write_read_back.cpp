#include "app/managers/manager_auth.h"
#include "app/services/member_doubts.h"
#include "app/services/write_read_back.h"
#include "tests/support/test_helpers.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWriter = 42;
constexpr int kNextMember = 7;

// A write whose outcome stays unknown is kept in doubt for the member who wrote it, though
// another member is signed in by the time its answer should have come; that member's next
// write of the key reads back first, another member's does not, and the writer's sign-out
// takes the doubt.
TEST(WriteReadBackDoubts, AreFiledUnderTheWriterAndGoWithTheirSignOut)
{
    WriteReadBack::resetForTesting();
    AuthManager::setUserNo(kWriter);
    int writes = 0;
    const WriteReadBack::Write unanswered = [&writes]() -> QCoro::Task<WriteAnswer> {
        ++writes;
        AuthManager::setUserNo(kNextMember); // signed out and in again meanwhile
        co_return WriteAnswer::unreadable(QStringLiteral("APIErrorType.timeout"));
    };
    int reads = 0;
    const WriteReadBack::Holds unreadable = [&reads]() -> QCoro::Task<std::optional<bool>> {
        ++reads;
        co_return std::nullopt;
    };
    const QString key = QStringLiteral("subscribe/1008");
    const WriteResult first = testing_support::runTask(WriteReadBack::run(kWriter, key, unanswered, {QStringLiteral("SUC")}, unreadable));
    EXPECT_EQ(first.outcome, WriteOutcome::unknown);
    EXPECT_TRUE(WriteReadBack::inDoubt(kWriter, key));
    EXPECT_FALSE(WriteReadBack::inDoubt(kNextMember, key));

    // The writer's next press reads back first and, unreadable still, sends nothing.
    const WriteResult again = testing_support::runTask(WriteReadBack::run(kWriter, key, unanswered, {QStringLiteral("SUC")}, unreadable));
    EXPECT_EQ(again.outcome, WriteOutcome::unknown);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(reads, 2);

    // Another member's write of the same key goes out at once.
    testing_support::runTask(WriteReadBack::run(kNextMember, key, unanswered, {QStringLiteral("SUC")}, unreadable));
    EXPECT_EQ(writes, 2);

    MemberDoubts::forgetMember(kWriter);
    EXPECT_FALSE(WriteReadBack::inDoubt(kWriter, key));
    EXPECT_TRUE(WriteReadBack::inDoubt(kNextMember, key));
    WriteReadBack::resetForTesting();
    AuthManager::setUserNo(0);
}

} // namespace
