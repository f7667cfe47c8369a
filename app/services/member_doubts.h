#pragma once

#include <QString>

#include <memory>

struct PostRecheck;

// The writes and posts whose outcome stayed unknown, one place per member for the run: a
// doubt is filed under the member who wrote (whoever is signed in when its answer comes),
// outlives the screen that wrote it, and goes with that member's sign-out. A key names what
// was written: a write of the member's state by what it changes ("write/subscribe/1008"), a
// post by its kind, place and text as sent (PostReadBack::doubtKey), which also keeps how to
// read that post back.
class MemberDoubts
{
public:
    MemberDoubts() = delete;

    static void keep(int member, const QString &key, std::shared_ptr<const PostRecheck> recheck = {});
    static bool holds(int member, const QString &key);
    // How to read the post of key back; none for a write or when nothing is in doubt.
    static std::shared_ptr<const PostRecheck> recheckOf(int member, const QString &key);
    static void settle(int member, const QString &key);
    // The member signed out: their doubts go.
    static void forgetMember(int member);
    static void resetForTesting();
};
