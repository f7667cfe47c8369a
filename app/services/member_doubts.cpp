/*
 * Keeps one table for the whole process, from member to key to recheck. It has no lock, so calls
 * must not overlap across threads.
 */
#include "app/services/member_doubts.h"

#include <QHash>

namespace {

using Doubts = QHash<QString, std::shared_ptr<const PostRecheck>>;

QHash<int, Doubts> &doubts()
{
    static QHash<int, Doubts> byMember;
    return byMember;
}

} // namespace

void MemberDoubts::keep(int member, const QString &key, std::shared_ptr<const PostRecheck> recheck)
{
    // Filing the same key again replaces its recheck. A null recheck is a valid entry, so only
    // holds() tells whether a doubt exists.
    doubts()[member].insert(key, std::move(recheck));
}

bool MemberDoubts::holds(int member, const QString &key)
{
    // constFind() adds nothing, whereas operator[] would leave an empty entry for the member.
    const auto it = doubts().constFind(member);
    return it != doubts().cend() && it->contains(key);
}

std::shared_ptr<const PostRecheck> MemberDoubts::recheckOf(int member, const QString &key)
{
    const auto it = doubts().constFind(member);
    return it == doubts().cend() ? nullptr : it->value(key);
}

void MemberDoubts::settle(int member, const QString &key)
{
    const auto it = doubts().find(member);
    if (it == doubts().end())
        return;
    it->remove(key);
    if (it->isEmpty())
        doubts().erase(it);
}

void MemberDoubts::forgetMember(int member)
{
    doubts().remove(member);
}

void MemberDoubts::resetForTesting()
{
    doubts().clear();
}
