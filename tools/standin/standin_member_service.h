#pragma once

#include "testkit/fake_http_server.h"

#include <QJsonObject>
#include <QUrl>

#include <functional>

// The member service of the stand-in: its accounts come from the settings file
// ("<data>/settings/memberService.json", never served). The demo member ("demoMember" with
// "demoPassword") signs in normally; "otherMembers" lists further accounts, each with its
// password, its record and, for an account that cannot sign in, the result a login gives
// ("loginResult"). What the run changes (a member who left, a pending or confirmed e-mail
// certification, changed member data, a reset password) lasts until the stand-in stops.
//
// A certification mail is not sent: the stand-in logs the address of its link instead, and
// a GET of "/standin/confirm-email?userNo=<member number>" stands for clicking it.
//
// The client-IP page and the country lookup (with the configured key) say "KR".
namespace standin_member_service {

// Where the routes go: the stand-in's own route table for the member service, so that the
// fault options apply to these paths too.
struct RouteTable
{
    std::function<void(const QString &path, fakes::FakeHandler handler)> add;
    std::function<QUrl()> origin;

    void route(const QString &path, fakes::FakeHandler handler) const { add(path, std::move(handler)); }
    void route(const QString &path, const fakes::FakeReply &reply) const
    {
        add(path, [reply](const fakes::RecordedRequest &) { return reply; });
    }
};

void install(const RouteTable &server, const QJsonObject &settings);

} // namespace standin_member_service
