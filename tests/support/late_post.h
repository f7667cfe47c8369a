#pragma once

#include <utility>

namespace testing_support {

// How a server meets a post whose answer never comes in time, as the tables of the screens that
// post go through them: the post carried out at once, after the application stopped waiting
// (between its two looks at the list), or never; or carried out at once with the list not to
// be read back.
enum class LateCommit {
    atOnce,
    afterTheWait,
    never,
    unreadable
};

inline constexpr std::pair<LateCommit, const char *> kLateCommits[] = {
    {LateCommit::atOnce, "made, typed on meanwhile"},
    {LateCommit::afterTheWait, "made after the wait"},
    {LateCommit::never, "never carried out"},
    {LateCommit::unreadable, "not read back"},
};

} // namespace testing_support
