/*
 * Checks how PagedLoader turns requests, answers and failures into rows, a page number, a load
 * state and an end flag, and how AsyncContent shows them. Pages stands in for the server: it keeps
 * each request pending until the test answers or fails it by index, so replies can come in any
 * order. A table of step sequences covers the loader, and pagedList is checked for what counts as
 * an empty page and what as a failure. The last tests click the retry buttons of AsyncContent,
 * with a loader bound and without one.
 */
#include "app/apis/api_paged_list.h"
#include "app/controllers/paged_loader.h"
#include "app/widgets/kit/async_content.h"
#include "testkit/fake_time.h"
#include "toolkit/completer.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <map>

namespace {

// A list whose pages answer when the test says: each request waits on its own completer.
struct Pages
{
    // One request, kept in the order it was made. Entries are not removed after an answer, so an
    // index stays valid for the whole test.
    struct Asked
    {
        int page;
        toolkit::Completer<QList<int>> answer;
    };
    std::vector<Asked> asked;

    PagedLoader<int>::Fetch fetch()
    {
        // The lambda keeps a pointer to this Pages, so the Pages has to outlive the loader that
        // calls it.
        return [this](int page) -> QCoro::Task<QList<int>> {
            asked.push_back({page, {}});
            // The future is taken into the coroutine before it suspends. A later request may grow
            // the vector and move its entries, so no reference into asked may be held across the
            // wait.
            auto waiting = asked.back().answer.future();
            co_return co_await std::move(waiting);
        };
    }
    // Answers the i-th request (rows of the page number, n of them).
    void answer(size_t i, int rows)
    {
        // Row values carry their page: three rows of page 2 are 200, 201 and 202.
        QList<int> list;
        for (int r = 0; r < rows; ++r)
            list << asked.at(i).page * 100 + r;
        asked.at(i).answer.complete(list);
    }
    // Fails with PageFailed, the same exception type pagedList throws for a failed call.
    void fail(size_t i) { asked.at(i).answer.completeError(std::make_exception_ptr(PageFailed(APIErrorType::timeout))); }
    std::vector<int> pagesAsked() const
    {
        std::vector<int> out;
        for (const Asked &a : asked)
            out.push_back(a.page);
        return out;
    }
};

// A page of 3 rows may have a next page; fewer rows was the last.
bool fullPage(const QList<int> &rows, int)
{
    // Three rows is the page size of these tests, so answer3 leaves the end open while answer1 and
    // answer0 reach it.
    return rows.size() == 3;
}

TEST(PagedLoader, FollowsTheOneRuleOfPagedLists)
{
    // The answer steps and failIt act on the newest request, answerOlder3 on the one before it.
    // listA and listB reload under a list name, which lets the loader tell a refresh from a change
    // of list.
    enum Step {
        reload,
        more,
        retry,
        answer3,
        answer1,
        answer0,
        failIt,
        answerOlder3,
        listA,
        listB
    };
    // The steps of one case, followed by what the loader must show after the last of them; nothing
    // is checked in between.
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        std::vector<int> pagesAsked;
        int rows;
        int page;
        PagedLoaderBase::Failure failure;
        LoadState state;
        bool atEnd;
    };
    using F = PagedLoaderBase::Failure;
    // For example, the short page case loads 3 rows, then 1 more from page 2, giving 4 rows on
    // page 2 with the end reached; its final end trigger adds no request, so the pages asked stay
    // 1 and 2. Where a request is still pending at the end, as after retry, the failure is already
    // cleared and the rows are the ones held before.
    const Case cases[] = {
        {"end trigger while the first page runs is ignored", {reload, more, more}, {1}, 0, 0, F::none, LoadState::loading, false},
        {"end trigger while a further page runs is ignored", {reload, answer3, more, more}, {1, 2}, 3, 1, F::none, LoadState::ready, false},
        // The older page 2 answers after the reload's page 1: it is dropped.
        // clang-format off
        {"reload mid-page drops the older answer", {reload, answer3, more, reload, answer3, answerOlder3}, {1, 2, 1}, 3, 1, F::none,
         LoadState::ready, false},
        {"failed further page keeps rows and is asked again at the next end", {reload, answer3, more, failIt, more, answer3},
         {1, 2, 2}, 6, 2, F::none, LoadState::ready, false},
        {"failed further page keeps rows and its page", {reload, answer3, more, failIt}, {1, 2}, 3, 1, F::more, LoadState::ready,
         false},
        {"retry asks the failed further page again", {reload, answer3, more, failIt, retry}, {1, 2, 2}, 3, 1, F::none,
         LoadState::ready, false},
        // clang-format on
        {"failed reload keeps the rows", {reload, answer3, reload, failIt}, {1, 1}, 3, 1, F::reload, LoadState::ready, false},
        {"failed first load is the error state", {reload, failIt}, {1}, 0, 0, F::reload, LoadState::error, false},
        {"retry after a failed reload asks page 1", {reload, failIt, retry, answer1}, {1, 1}, 1, 1, F::none, LoadState::ready, true},
        // clang-format off
        {"a short page is the last: no further request", {reload, answer3, more, answer1, more}, {1, 2}, 4, 2, F::none,
         LoadState::ready, true},
        {"an empty first page is the empty state", {reload, answer0, more}, {1}, 0, 1, F::none, LoadState::empty, true},
        {"a reload of the same list keeps its rows while page 1 loads", {listA, answer3, more, answer1, listA}, {1, 2, 1}, 4, 2,
         F::none, LoadState::ready, true},
        {"a reload of another list drops the rows at once", {listA, answer3, listB}, {1, 1}, 0, 0, F::none, LoadState::loading,
         false},
        {"another list that fails is the error, not the old rows", {listA, answer3, listB, failIt}, {1, 1}, 0, 0, F::reload,
         LoadState::error, false},
        {"back to the first list after another starts it empty", {listA, answer3, listB, answer1, listA}, {1, 1, 1}, 0, 0,
         F::none, LoadState::loading, false},
        // clang-format on
    };
    for (const Case &c : cases) {
        fakes::VirtualTime time;
        Pages pages;
        PagedLoader<int> loader(pages.fetch(), fullPage);
        for (Step step : c.steps) {
            switch (step) {
            case reload: loader.reload(); break;
            case more: loader.loadMore(); break;
            case retry: loader.retry(); break;
            case answer3: pages.answer(pages.asked.size() - 1, 3); break;
            case answer1: pages.answer(pages.asked.size() - 1, 1); break;
            case answer0: pages.answer(pages.asked.size() - 1, 0); break;
            case failIt: pages.fail(pages.asked.size() - 1); break;
            // With pages 1, 2, 1 asked, the preceding answer3 went to index 2, so this one reaches
            // index 1, the page 2 request that the reload overtook.
            case answerOlder3: pages.answer(pages.asked.size() - 2, 3); break;
            case listA: loader.reloadList(QStringLiteral("A")); break;
            case listB: loader.reloadList(QStringLiteral("B")); break;
            }
            // Lets work that is already due run before the next step, without moving the clock
            // forward.
            time.advance(0);
        }
        EXPECT_EQ(pages.pagesAsked(), c.pagesAsked) << c.name;
        EXPECT_EQ(loader.count(), c.rows) << c.name;
        EXPECT_EQ(loader.page(), c.page) << c.name;
        EXPECT_EQ(loader.failure(), c.failure) << c.name;
        EXPECT_EQ(loader.state(), c.state) << c.name;
        EXPECT_EQ(loader.atEnd(), c.atEnd) << c.name;
    }
}

// The difference matters to the loader: an empty page ends the list, while a thrown PageFailed
// leaves it open to a retry. A successful reply whose list is absent or of the wrong type
// therefore counts as empty, and only an unsuccessful call throws.
TEST(PagedLoader, AReplyWithoutTheListIsEmptyAndAFailedCallIsAFailure)
{
    QJsonObject withList{{QStringLiteral("list"), QJsonArray{1, 2}}};
    APIResponse<QJsonObject> ok{true, APIErrorType::none, withList};
    APIResponse<QJsonObject> noList{true, APIErrorType::none, QJsonObject{{QStringLiteral("result"), QStringLiteral("SUC")}}};
    APIResponse<QJsonObject> wrongKind{true, APIErrorType::none, QJsonObject{{QStringLiteral("list"), QStringLiteral("x")}}};
    APIResponse<QJsonObject> failed{false, APIErrorType::httpError, std::nullopt};
    EXPECT_EQ(pagedList(ok, QStringLiteral("list")).size(), 2);
    EXPECT_TRUE(pagedList(noList, QStringLiteral("list")).isEmpty());
    EXPECT_TRUE(pagedList(wrongKind, QStringLiteral("list")).isEmpty());
    EXPECT_THROW(pagedList(failed, QStringLiteral("list")), PageFailed);
    APIResponse<QJsonArray> unreadable{false, APIErrorType::invalidResponse, std::nullopt};
    EXPECT_THROW(pagedList(unreadable), PageFailed);
}

TEST(AsyncContent, FollowsItsLoaderAndItsRetryAsksAgain)
{
    fakes::VirtualTime time;
    Pages pages;
    PagedLoader<int> loader(pages.fetch(), fullPage);
    AsyncContent content(new QWidget);
    content.bind(&loader);
    loader.reload();
    EXPECT_EQ(content.state(), LoadState::loading);
    pages.fail(0);
    // Read straight after the failure with no time.advance(), so the change has to arrive within
    // the call itself.
    EXPECT_EQ(content.state(), LoadState::error);
    content.retryButton()->click();
    // Must hold before going on, as answer(1, 3) needs a second request to exist.
    ASSERT_EQ(pages.pagesAsked(), (std::vector<int>{1, 1}));
    pages.answer(1, 3);
    EXPECT_EQ(content.state(), LoadState::ready);
    EXPECT_TRUE(content.retryLine()->isHidden());

    // A further page that fails: the rows stay with a retry line under them.
    content.show();
    // The first page was full, so this asks page 2, which is index 2 after the two requests for
    // page 1.
    loader.loadMore();
    pages.fail(2);
    EXPECT_EQ(content.state(), LoadState::ready);
    // isVisible() is true only when the parents are shown too, hence the show() above; the
    // isHidden() check before it did not need that.
    EXPECT_TRUE(content.retryLine()->isVisible());
    content.findChild<QPushButton *>(QStringLiteral("asyncLineRetry"))->click();
    EXPECT_EQ(pages.pagesAsked(), (std::vector<int>{1, 1, 2, 2}));
}

// With no loader bound, the retry button has nothing to ask again itself and emits retryRequested,
// leaving the retry to whoever listens.
TEST(AsyncContent, WithoutALoaderItsRetryIsTheScreens)
{
    AsyncContent content;
    int retries = 0;
    QObject::connect(&content, &AsyncContent::retryRequested, [&retries] { ++retries; });
    content.setState(LoadState::error);
    content.retryButton()->click();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(content.retryButton()->text(), QStringLiteral("다시 시도"));
}

} // namespace
