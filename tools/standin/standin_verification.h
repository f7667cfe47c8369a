#pragma once

#include "tools/standin/standin_member_service.h"

#include <QJsonObject>
#include <QString>

#include <functional>

// The identity verification by mobile phone as the stand-in plays it: the member service's
// start page ("/mobile/sms.asp", posted with appType, reqType and userNo), one step of the
// verification service ("/kmcis/mobile_v2/kmcisSms00.jsp") and the return page
// ("/mobile/ret.asp") whose body is the result as JSON. The phone belongs to the member of
// the posted number, or to the demo member when that number is nobody's. Its identity
// numbers are "standin-DI-<member number>" and "standin-CI-<member number>", which the
// identity-number operations know.
namespace standin_verification {

// The record of a member by number (as text); an empty object for nobody.
using MemberByNumber = std::function<QJsonObject(const QString &userNo)>;

void install(const standin_member_service::RouteTable &server, MemberByNumber member, QString demoUserNo);

} // namespace standin_verification
