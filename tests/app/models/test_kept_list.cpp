#include "app/models/kept_list.h"
#include "toolkit/completer.h"
#include "toolkit/fire_and_forget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using Answer = std::optional<QList<int>>;

// A list whose every load waits for the test to answer it.
struct Fixture
{
    QList<toolkit::Completer<Answer>> pending;
    KeptList<int> list{"KeptListTest", QStringLiteral("the numbers"), [this] {
                           pending.append(toolkit::Completer<Answer>());
                           return pending.last().future();
                       }};
    int told = 0;

    Fixture()
    {
        QObject::connect(&list, &toolkit::ChangeNotifier::changed, [this] { ++told; });
    }
};

// Starts a load; what it answered, once it has.
std::shared_ptr<std::optional<Answer>> started(QCoro::Task<Answer> task)
{
    auto answer = std::make_shared<std::optional<Answer>>();
    toolkit::fireAndForget(
        [](QCoro::Task<Answer> inner, std::shared_ptr<std::optional<Answer>> out) -> QCoro::Task<void> {
            Answer value = co_await std::move(inner);
            *out = std::move(value);
        }(std::move(task), answer),
        QStringLiteral("test"));
    return answer;
}

} // namespace

// Of two loads the later one's answer is kept, whichever comes first; each caller still gets
// its own answer.
TEST(KeptList, TheNewestLoadWins)
{
    Fixture f;
    const auto first = started(f.list.load());
    const auto second = started(f.list.load());
    ASSERT_EQ(f.pending.size(), 2);
    EXPECT_TRUE(f.list.isLoading());
    f.pending[1].complete(QList<int>{2});
    EXPECT_EQ(f.list.items(), QList<int>{2});
    f.pending[0].complete(QList<int>{1});
    EXPECT_EQ(f.list.items(), QList<int>{2});
    EXPECT_EQ(f.told, 1);
    EXPECT_EQ(**first, QList<int>{1});
    EXPECT_EQ(**second, QList<int>{2});
    EXPECT_FALSE(f.list.isLoading());
    EXPECT_TRUE(f.list.isLoaded());

    // Once loaded, loadOnce asks nothing.
    EXPECT_EQ(**started(f.list.loadOnce()), QList<int>{2});
    EXPECT_EQ(f.pending.size(), 2);
}

// A load that throws or answers nothing keeps the list and tells nothing.
TEST(KeptList, AFailedLoadKeepsTheList)
{
    Fixture f;
    started(f.list.load());
    f.pending[0].complete(QList<int>{1, 2});
    const auto thrown = started(f.list.load());
    f.pending[1].completeError(std::make_exception_ptr(std::runtime_error("no answer")));
    const auto none = started(f.list.load());
    f.pending[2].complete(std::nullopt);
    for (const auto &failed : {thrown, none}) {
        ASSERT_TRUE(failed->has_value());
        EXPECT_FALSE(failed->value().has_value());
    }
    EXPECT_EQ(f.list.items(), (QList<int>{1, 2}));
    EXPECT_EQ(f.told, 1);
}

// What a load started before a clear() brings is neither kept nor handed out; edits tell
// their change but leave the list unloaded.
TEST(KeptList, AClearDropsTheLoadsUnderWay)
{
    Fixture f;
    const auto given = started(f.list.load());
    f.list.clear();
    f.pending[0].complete(QList<int>{7});
    EXPECT_EQ(**given, QList<int>());
    EXPECT_TRUE(f.list.items().isEmpty());
    EXPECT_FALSE(f.list.isLoaded());
    EXPECT_EQ(f.told, 0);

    f.list.prepend(3, [](int n) { return n == 3; });
    EXPECT_FALSE(f.list.takeFirst([](int n) { return n == 4; }).has_value());
    EXPECT_EQ(f.list.takeFirst([](int n) { return n == 3; }), 3);
    EXPECT_EQ(f.told, 2);
    EXPECT_FALSE(f.list.isLoaded());
    started(f.list.loadOnce());
    EXPECT_EQ(f.pending.size(), 2);
}

// An edit made while a load runs is made again over its answer, whether the server read the
// list before the write the edit follows or after it: the edit is kept, once. The caller of
// the load gets the list as kept.
TEST(KeptList, AnEditDuringALoadIsKeptOverItsAnswer)
{
    const auto same = [](int wanted) { return [wanted](int n) { return n == wanted; }; };
    struct Case
    {
        const char *name;
        std::function<void(KeptList<int> &)> edit;
        QList<int> readBefore;
        QList<int> readAfter;
        QList<int> kept;
    };
    const Case cases[] = {
        {"taken out", [&](KeptList<int> &list) { list.takeFirst(same(2)); }, {1, 2, 3}, {1, 3}, {1, 3}},
        {"put in front", [&](KeptList<int> &list) { list.prepend(4, same(4)); }, {1, 2}, {4, 1, 2}, {4, 1, 2}},
        {"changed in place",
         [](KeptList<int> &list) {
             list.edit([](QList<int> &held) {
                 for (int &n : held) {
                     if (n == 3)
                         n = 30;
                 }
             });
         },
         {1, 3},
         {1, 30},
         {1, 30}},
    };
    for (const Case &c : cases) {
        for (const bool after : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (after ? ", read after the write" : ", read before the write"));
            Fixture f;
            const auto given = started(f.list.load());
            c.edit(f.list);
            f.pending[0].complete(after ? c.readAfter : c.readBefore);
            EXPECT_EQ(f.list.items(), c.kept);
            EXPECT_EQ(**given, c.kept);
            EXPECT_TRUE(f.list.isLoaded());

            // Once kept, the edit is not made again over a later answer.
            started(f.list.load());
            f.pending[1].complete(c.readBefore);
            EXPECT_EQ(f.list.items(), c.readBefore);
        }
    }
}

// An edit made before a load started is in what the server answers: it is not made again,
// also when an older load, superseded, ran while it was made. A failed load keeps the list
// with its edits and says so until an answer is kept.
TEST(KeptList, OnlyTheEditsMadeDuringTheKeptLoadAreMadeAgain)
{
    Fixture f;
    started(f.list.load());
    f.list.takeFirst([](int n) { return n == 1; });
    started(f.list.load());
    f.list.prepend(5, [](int n) { return n == 5; });
    f.pending[1].complete(QList<int>{1, 2});
    EXPECT_EQ(f.list.items(), (QList<int>{5, 1, 2}));
    f.pending[0].complete(QList<int>{1, 2, 3});
    EXPECT_EQ(f.list.items(), (QList<int>{5, 1, 2}));

    started(f.list.load());
    f.list.takeFirst([](int n) { return n == 2; });
    f.pending[2].complete(std::nullopt);
    EXPECT_EQ(f.list.items(), (QList<int>{5, 1}));
    EXPECT_TRUE(f.list.hasFailed());
    started(f.list.load());
    f.pending[3].complete(QList<int>{2});
    EXPECT_EQ(f.list.items(), QList<int>{2});
    EXPECT_FALSE(f.list.hasFailed());
}
