/*
 * Plays a phone identity check as three linked pages, then answers member lookups by the identity
 * number that the check hands out. The start page opens a session for a member, the code page
 * passes the session number on in its link, and the return page turns it back into that member's
 * record. The start and return pages share the session table, while the code page and the lookups
 * keep no state. Member data is fetched through the callback at each request, so a change between
 * two steps shows in the later one.
 */
#include "tools/standin/standin_verification.h"

#include "tools/standin/standin_common.h"

#include <QHash>
#include <QJsonDocument>
#include <QUrlQuery>

#include <memory>

namespace standin_verification {

namespace {

using standin::formValue;

// Shared by kmcInfo(), which builds the number, and numberOfDI(), which takes it apart; the two
// must keep agreeing on it.
constexpr auto kDiPrefix = "standin-DI-";

// Sessions are numbered from 1 in the order the start page is requested. Entries are not removed,
// so loading the return page again with the same session finds the same member.
struct Sessions
{
    QHash<QString, QString> memberOf; // session → member number of the phone's owner
    int next = 1;
};

fakes::FakeReply html(const QString &title, const QString &body)
{
    const QString page = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + title
                         + QStringLiteral("</title></head><body style=\"font-family: sans-serif; padding: 16px\">") + body
                         + QStringLiteral("</body></html>");
    return fakes::FakeReply::bytes(page.toUtf8(), "text/html; charset=utf-8");
}

// Wraps the content under a single outer key, the operation's name, giving for example
// {"UserInfo_Exist_UserDI":{"Result":"Exist",...}}.
fakes::FakeReply enveloped(const QString &envelope, const QJsonObject &content)
{
    return fakes::FakeReply::json(QJsonDocument(QJsonObject{{envelope, content}}).toJson(QJsonDocument::Compact));
}

// Builds the verified person's details from the member record. toInt() gives 0 for a field that is
// missing or not stored as a number, so the record must hold userNo as a JSON number: it also ends
// both identity numbers, and member 7 gets "standin-DI-7".
QJsonObject kmcInfo(const QJsonObject &record)
{
    const QString number = QString::number(record.value(QStringLiteral("userNo")).toInt());
    QJsonObject info;
    for (const char *key : {"userNo", "birthYear", "birthMonth", "birthDay", "gender"})
        info.insert(QLatin1String(key), record.value(QLatin1String(key)).toInt());
    info.insert(QStringLiteral("carrier"), QStringLiteral("SKT"));
    info.insert(QStringLiteral("userName"), record.value(QStringLiteral("userName")).toString());
    info.insert(QStringLiteral("phoneNo"), record.value(QStringLiteral("phoneNo")).toString());
    info.insert(QStringLiteral("userDI"), QLatin1String(kDiPrefix) + number);
    info.insert(QStringLiteral("userCI"), QStringLiteral("standin-CI-") + number);
    return info;
}

// The member an identity number stands for.
QString numberOfDI(const QString &di)
{
    // "standin-DI-7" gives "7". Text without the prefix gives an empty number, which the lookups
    // then pass to the member callback like any other.
    return di.startsWith(QLatin1String(kDiPrefix)) ? di.mid(int(qstrlen(kDiPrefix))) : QString();
}

} // namespace

void install(const standin_member_service::RouteTable &server, MemberByNumber member, QString demoUserNo)
{
    // The handlers run after install() has returned, so they hold the table through a shared
    // pointer. Each lambda copies the pointer, not the table, which lets the return page see what
    // the start page stored.
    const auto sessions = std::make_shared<Sessions>();
    server.route(QStringLiteral("/mobile/sms.asp"), [sessions, member, demoUserNo](const fakes::RecordedRequest &request) {
        QString owner = formValue(request, QStringLiteral("userNo"));
        // An unknown number is replaced before the session is stored, so the later pages need no
        // fallback of their own.
        if (member(owner).isEmpty())
            owner = demoUserNo;
        const QString session = QString::number(sessions->next++);
        sessions->memberOf.insert(session, owner);
        // The name is record data going into markup, so it is escaped; the session number is made
        // here from an integer and needs none.
        const QString name = member(owner).value(QStringLiteral("userName")).toString().toHtmlEscaped();
        return html(QStringLiteral("본인 인증"),
                    QStringLiteral("<h3>휴대폰 본인 인증</h3><p>") + name
                        + QStringLiteral(" 님의 휴대폰으로 인증합니다.</p><p><a id=\"next\" href=\"/kmcis/mobile_v2/kmcisSms00.jsp?session=")
                        + session + QStringLiteral("\">인증번호 받기</a></p>"));
    });
    server.route(QStringLiteral("/kmcis/mobile_v2/kmcisSms00.jsp"), [](const fakes::RecordedRequest &request) {
        // The session comes back from the query string, so it is escaped before it goes into the
        // link.
        const QString session = request.queryValue(QStringLiteral("session")).toHtmlEscaped();
        return html(QStringLiteral("인증번호 입력"),
                    QStringLiteral("<h3>인증번호 입력</h3><p>인증번호 123456 이 발송되었습니다.</p><p><a id=\"next\" href=\"/mobile/ret.asp?session=")
                        + session + QStringLiteral("\">확인</a></p>"));
    });
    // The body is the result itself, as the member service's return page has it.
    server.route(QStringLiteral("/mobile/ret.asp"), [sessions, member](const fakes::RecordedRequest &request) {
        // A missing or unknown session yields an empty owner, and the reply stays "ERR" without
        // asking for a record.
        const QString owner = sessions->memberOf.value(request.queryValue(QStringLiteral("session")));
        const QJsonObject record = owner.isEmpty() ? QJsonObject() : member(owner);
        QJsonObject reply{{QStringLiteral("Result"), QStringLiteral("ERR")}};
        if (!record.isEmpty())
            reply = QJsonObject{{QStringLiteral("Result"), QStringLiteral("SUC")}, {QStringLiteral("KMCInfo"), kmcInfo(record)}};
        const QByteArray json = QJsonDocument(reply).toJson(QJsonDocument::Compact);
        return fakes::FakeReply::bytes("<html><head><meta charset=\"utf-8\"></head><body>" + json + "</body></html>",
                                       "text/html; charset=utf-8");
    });

    server.route(QStringLiteral("/UserInfo_13_Find_ID_ByUserDI.asp"), [member](const fakes::RecordedRequest &request) {
        // The identity number is turned back into a member number and looked up; nothing is stored
        // per identity number.
        const QJsonObject record = member(numberOfDI(formValue(request, QStringLiteral("userDI"))));
        if (record.isEmpty())
            return enveloped(QStringLiteral("UserInfo_FindID_ByUserDI"), QJsonObject{{QStringLiteral("Result"), QStringLiteral("NoUserID")}});
        return enveloped(QStringLiteral("UserInfo_FindID_ByUserDI"),
                         QJsonObject{{QStringLiteral("Result"), QStringLiteral("SUC")},
                                     {QStringLiteral("userID"), record.value(QStringLiteral("userID"))},
                                     {QStringLiteral("userNo"), record.value(QStringLiteral("userNo"))}});
    });
    server.route(QStringLiteral("/UserInfo_15_Exist_UserDI.asp"), [member](const fakes::RecordedRequest &request) {
        const QJsonObject record = member(numberOfDI(formValue(request, QStringLiteral("userDI"))));
        // Unlike the search above, this answer has the same fields either way: for "NoUser" the
        // empty record gives userNo 0 and an empty userID.
        return enveloped(QStringLiteral("UserInfo_Exist_UserDI"),
                         QJsonObject{{QStringLiteral("Result"), record.isEmpty() ? QStringLiteral("NoUser") : QStringLiteral("Exist")},
                                     {QStringLiteral("userNo"), record.value(QStringLiteral("userNo")).toInt()},
                                     {QStringLiteral("userID"), record.value(QStringLiteral("userID")).toString()}});
    });
    server.route(QStringLiteral("/UserInfo_15_Update_UserDI.asp"), [member](const fakes::RecordedRequest &request) {
        // Only checks that the member exists. The record is left as it is, since the identity
        // number follows from the member number.
        const bool known = !member(formValue(request, QStringLiteral("userNo"))).isEmpty();
        return enveloped(QStringLiteral("UserInfo_Update_UserDI"),
                         QJsonObject{{QStringLiteral("Result"), known ? QStringLiteral("SUC") : QStringLiteral("ERR")}});
    });
}

} // namespace standin_verification
