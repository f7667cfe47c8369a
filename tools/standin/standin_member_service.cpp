/*
 * Answers the member requests of a client from accounts held in memory: sign-in, finding an ID,
 * mail certification, changes, leaving and a country lookup. install() builds one MemberService
 * from the settings and hands it to each group of member routes, so what one route changes,
 * another sees in its next answer. Most handlers read form fields, look up an account with
 * byNumber() or find(), and wrap a "Result" text or the account's record in an object named after
 * the request. Nothing is written back to the settings, so changes last only as long as the
 * service does.
 */
#include "tools/standin/standin_member_service.h"

#include "tools/standin/standin_common.h"
#include "tools/standin/standin_verification.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QSet>
#include <QTextStream>

#include <memory>
#include <utility>

namespace standin_member_service {

namespace {

using standin::formValue;

// Tells a field that was sent empty from one that was not sent at all, which matters where an
// empty value is meant to overwrite or counts as an answer.
bool hasFormValue(const fakes::RecordedRequest &request, const QString &name)
{
    for (const auto &pair : fakes::parseQuery(request.body, true)) {
        if (pair.first == name)
            return true;
    }
    return false;
}

fakes::FakeReply objectReply(const QJsonObject &object)
{
    return fakes::FakeReply::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Puts the content under a single outer key, for example {"UserInfo_Leave":{"Result":"ERR"}}.
fakes::FakeReply enveloped(const QString &envelope, const QJsonObject &content)
{
    return objectReply(QJsonObject{{envelope, content}});
}

QJsonObject result(const QString &text)
{
    return QJsonObject{{QStringLiteral("Result"), text}};
}

// One member. The record is what routes send back and what field() and userNo() read, while the
// password and loginResult are kept beside it for the login route.
struct Account
{
    QString password;
    QString loginResult; // "SUC" unless the account cannot sign in
    QJsonObject record;

    // Gives 0 when the record has no number or holds it as text; byNumber() never matches such an
    // account.
    int userNo() const { return record.value(QStringLiteral("userNo")).toInt(); }
    // Gives an empty string for a missing key and also for a value that is not text, so numeric
    // fields cannot be compared through it.
    QString field(const char *key) const { return record.value(QLatin1String(key)).toString(); }
};

// The latest certification mail asked for by a member, and whether its link has been opened.
struct Certification
{
    QString email;
    bool confirmed = false;
};

// The accounts and what the run has changed.
class MemberService
{
public:
    explicit MemberService(const QJsonObject &settings)
        : m_device(settings.value(QStringLiteral("deviceRecord")).toObject())
    {
        // The demo member comes first and can always sign in. Searches run in list order, so it
        // also wins over a later account with the same data.
        m_accounts.append(Account{settings.value(QStringLiteral("demoPassword")).toString(), QStringLiteral("SUC"),
                                  settings.value(QStringLiteral("demoMember")).toObject()});
        for (const QJsonValue &value : settings.value(QStringLiteral("otherMembers")).toArray()) {
            const QJsonObject entry = value.toObject();
            // An entry without a loginResult can sign in; any other text than "SUC" is what the
            // login route reports instead of the record.
            m_accounts.append(Account{entry.value(QStringLiteral("password")).toString(),
                                      entry.value(QStringLiteral("loginResult")).toString(QStringLiteral("SUC")),
                                      entry.value(QStringLiteral("record")).toObject()});
        }
    }

    // An account that has not left, by member number (given as text).
    const Account *byNumber(const QString &userNo) const
    {
        bool ok = false;
        const int number = userNo.toInt(&ok);
        // 0 is refused because it is also what userNo() gives for a record without a number.
        if (!ok || number == 0)
            return nullptr;
        for (const Account &account : m_accounts) {
            if (account.userNo() == number && !m_left.contains(number))
                return &account;
        }
        return nullptr;
    }

    // Reuses the const search for callers that change the account. The cast is allowed since this
    // overload runs on a non-const object, and the pointer stays valid because the list is filled
    // in the constructor and never resized afterwards.
    Account *byNumber(const QString &userNo)
    {
        return const_cast<Account *>(std::as_const(*this).byNumber(userNo));
    }

    // Gives the first account in list order that has not left and meets the predicate, or null.
    // Predicates therefore need no check of their own for members who have left.
    template<typename Predicate>
    const Account *find(Predicate predicate) const
    {
        for (const Account &account : m_accounts) {
            if (!m_left.contains(account.userNo()) && predicate(account))
                return &account;
        }
        return nullptr;
    }

    // Works on a copy of the device's record and replaces its "Result", so a refused request still
    // gets the other device fields along with the reason.
    QJsonObject deviceRecord(const QString &resultText) const
    {
        QJsonObject record = m_device;
        record.insert(QStringLiteral("Result"), resultText);
        return record;
    }

    // Only marks the number: the account stays in the list, so pointers to it remain valid, but
    // byNumber() and find() pass over it from now on.
    void leave(int userNo) { m_left.insert(userNo); }

    // Keyed by member number, with one entry each. The mail route creates an entry, the confirm
    // route marks it and the certificate check reads it.
    QHash<int, Certification> certifications;

private:
    QJsonObject m_device;
    QList<Account> m_accounts;
    QSet<int> m_left;
};

void log(const QString &line)
{
    QTextStream(stdout) << "[standin memberService] " << line << Qt::endl;
}

void installMemberRoutes(const RouteTable &server, const std::shared_ptr<MemberService> &service)
{
    // A device that sends its stored member number gets that member back while the account
    // exists; a check without a number registers the device afresh ("New").
    server.route(QStringLiteral("/UserInfo_01_Check2.asp"), [service](const fakes::RecordedRequest &request) {
        // This value stands only when a number was sent but names no current account, be it
        // unknown, unreadable or left. A field sent empty counts as sent, so it ends here and not
        // at "New".
        QJsonObject record = service->deviceRecord(QStringLiteral("SUC"));
        if (!hasFormValue(request, QStringLiteral("userNo_PC")))
            record = service->deviceRecord(QStringLiteral("New"));
        else if (const Account *account = service->byNumber(formValue(request, QStringLiteral("userNo_PC"))))
            record = account->record;
        return enveloped(QStringLiteral("UserInfo_Check"), record);
    });
    server.route(QStringLiteral("/UserInfo_06_Login2.asp"), [service](const fakes::RecordedRequest &request) {
        const QString id = formValue(request, QStringLiteral("userID"));
        const QString password = formValue(request, QStringLiteral("userPWD"));
        // An account without a password can never sign in, even if the request sends none. ID and
        // password must both match exactly, including case.
        const Account *account = service->find([&](const Account &a) {
            return !a.password.isEmpty() && a.field("userID") == id && a.password == password;
        });
        // An unknown ID, a wrong password and a member who has left all get this same answer. An
        // account's own loginResult is told only once its password has matched.
        QJsonObject record = service->deviceRecord(QStringLiteral("Mismatched"));
        if (account && account->loginResult == QLatin1String("SUC"))
            record = account->record;
        else if (account)
            record = service->deviceRecord(account->loginResult);
        return enveloped(QStringLiteral("UserInfo_Login"), record);
    });
    server.route(QStringLiteral("/UserInfo_16_Find2.asp"), [service](const fakes::RecordedRequest &request) {
        const Account *account = service->byNumber(formValue(request, QStringLiteral("userNo")));
        return enveloped(QStringLiteral("UserInfo_Find"), account ? account->record : service->deviceRecord(QStringLiteral("NoUser")));
    });
    server.route(QStringLiteral("/UserInfo_11_Leave.asp"), [service](const fakes::RecordedRequest &request) {
        const Account *account = service->byNumber(formValue(request, QStringLiteral("userNo")));
        // Leaving twice gives "ERR" the second time, since byNumber() no longer finds the member.
        if (!account)
            return enveloped(QStringLiteral("UserInfo_Leave"), result(QStringLiteral("ERR")));
        service->leave(account->userNo());
        return enveloped(QStringLiteral("UserInfo_Leave"), result(QStringLiteral("SUC")));
    });

    // Builds the handlers for both ways of finding an ID, which differ in envelope, form field and
    // record key. The inner lambda copies what it captures, as it outlives this call; contactKey
    // is copied as a bare pointer, so pass a string literal.
    const auto findID = [service](const QString &envelope, const QString &contactParam, const char *contactKey) {
        return [=](const fakes::RecordedRequest &request) {
            const QString name = formValue(request, QStringLiteral("userName"));
            const QString contact = formValue(request, contactParam);
            const Account *account = service->find([&](const Account &a) {
                // The name has to be given, since a record without one reads as empty and would
                // otherwise match an empty field.
                return !name.isEmpty() && a.field("userName") == name && a.field(contactKey) == contact;
            });
            if (!account)
                return enveloped(envelope, result(QStringLiteral("NoUser")));
            QJsonObject content = result(QStringLiteral("SUC"));
            content.insert(QStringLiteral("userID"), account->field("userID"));
            content.insert(QStringLiteral("userNo"), account->userNo());
            return enveloped(envelope, content);
        };
    };
    server.route(QStringLiteral("/UserInfo_12_Find_ID_ByPhone.asp"),
                 findID(QStringLiteral("UserInfo_FindID_ByPhone"), QStringLiteral("userPhone"), "phoneNo"));
    server.route(QStringLiteral("/UserInfo_13_Find_ID_ByEmail.asp"),
                 findID(QStringLiteral("UserInfo_FindID_ByEmail"), QStringLiteral("userEmail"), "eMail"));
}

void installCertificationRoutes(const RouteTable &server, const std::shared_ptr<MemberService> &service)
{
    server.route(QStringLiteral("/UserInfo_03_Email_DupCheck.asp"), [service](const fakes::RecordedRequest &request) {
        const QString email = formValue(request, QStringLiteral("eMail"));
        QString answer = QStringLiteral("NoUser");
        if (email.isEmpty())
            answer = QStringLiteral("NeedParam");
        else if (service->find([&](const Account &a) { return a.field("eMail").compare(email, Qt::CaseInsensitive) == 0; }))
            answer = QStringLiteral("Exist");
        return enveloped(QStringLiteral("UserInfo_Email_DupCheck"), result(answer));
    });
    // The mail is not sent; its link is logged instead.
    server.route(QStringLiteral("/mobile/send_email.asp"), [service, server](const fakes::RecordedRequest &request) {
        const QString userNo = formValue(request, QStringLiteral("userNo"));
        const QString email = formValue(request, QStringLiteral("email"));
        // Text that is not a number becomes 0 and is refused below together with an address that
        // lacks an "@".
        const int number = userNo.toInt();
        if (number == 0 || !email.contains(QLatin1Char('@'))) {
            return objectReply(QJsonObject{
                {QStringLiteral("Result"), QStringLiteral("ERR")},
                {QStringLiteral("SendEmailInfo"),
                 QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("desc"), QStringLiteral("메일 주소를 확인해 주세요.")}}},
            });
        }
        // Replaces an earlier entry, so asking for another mail takes back a confirmation already
        // given.
        service->certifications.insert(number, Certification{email, false});
        // Both places marked %1 take the member number, and %2 takes the server's origin.
        log(QStringLiteral("certification mail for member %1: open %2/standin/confirm-email?userNo=%1 to confirm it")
                .arg(number)
                .arg(server.origin().toString()));
        return objectReply(QJsonObject{
            {QStringLiteral("Result"), QStringLiteral("SUC")},
            {QStringLiteral("SendEmailInfo"), QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("desc"), QString()}}},
        });
    });
    server.route(QStringLiteral("/standin/confirm-email"), [service](const fakes::RecordedRequest &request) {
        // The number comes from the query and not from a form, because this link is opened in a
        // browser. The entry is kept after confirming, so opening the link again gives the same
        // page.
        const auto it = service->certifications.find(request.queryValue(QStringLiteral("userNo")).toInt());
        if (it == service->certifications.end())
            return fakes::FakeReply::text("no certification mail is pending for this member", 404);
        it->confirmed = true;
        return fakes::FakeReply::text(QStringLiteral("이메일 인증이 완료되었습니다.").toUtf8());
    });
    server.route(QStringLiteral("/UserInfo_05_Check_UserCert.asp"), [service](const fakes::RecordedRequest &request) {
        const auto it = service->certifications.constFind(formValue(request, QStringLiteral("userNo")).toInt());
        QJsonObject content = result(QStringLiteral("SUC"));
        // "Result" is "SUC" in either case; a client has to read certConfirm, which is 0 both for
        // an unopened link and for a member who never asked for a mail.
        content.insert(QStringLiteral("certConfirm"), it != service->certifications.constEnd() && it->confirmed ? 1 : 0);
        return enveloped(QStringLiteral("UserInfo_Check_UserCert"), content);
    });
}

// A change of member data lasts for the run: what a later login or re-read answers.
void installChangeRoutes(const RouteTable &server, const std::shared_ptr<MemberService> &service)
{
    server.route(QStringLiteral("/UserInfo_09_Modify.asp"), [service](const fakes::RecordedRequest &request) {
        Account *account = service->byNumber(formValue(request, QStringLiteral("userNo")));
        // Number and ID must name the same account, so a mismatched pair changes nothing. The ID
        // is compared with its case here, unlike in the password reset.
        if (!account || account->field("userID") != formValue(request, QStringLiteral("userID")))
            return enveloped(QStringLiteral("UserInfo_Modify"), result(QStringLiteral("ERR")));
        // Each name is both the form field and the record key. The two lists are apart so that the
        // record keeps its JSON types: field() reads only text, and the second group is stored as
        // numbers.
        static const char *const texts[] = {"dispName", "church", "eMail", "userName", "phoneNo"};
        static const char *const numbers[] = {"resiZone", "birthYear", "birthMonth", "birthDay", "gender"};
        for (const char *key : texts) {
            // A field that is absent keeps its old value, while one sent empty clears it:
            // "church=" stores an empty church.
            if (hasFormValue(request, QLatin1String(key)))
                account->record.insert(QLatin1String(key), formValue(request, QLatin1String(key)));
        }
        for (const char *key : numbers) {
            // An empty or unreadable number is stored as 0.
            if (hasFormValue(request, QLatin1String(key)))
                account->record.insert(QLatin1String(key), formValue(request, QLatin1String(key)).toInt());
        }
        // An empty password means no change; storing it would lock the member out, as the login
        // route refuses accounts without one.
        if (!formValue(request, QStringLiteral("userPWD")).isEmpty())
            account->password = formValue(request, QStringLiteral("userPWD"));
        log(QStringLiteral("member %1 changed").arg(account->userNo()));
        return enveloped(QStringLiteral("UserInfo_Modify"), result(QStringLiteral("SUC")));
    });
    server.route(QStringLiteral("/UserInfo_15_Check_UserNo_ByEmail.asp"), [service](const fakes::RecordedRequest &request) {
        const QString id = formValue(request, QStringLiteral("userID"));
        const QString name = formValue(request, QStringLiteral("userName"));
        const QString email = formValue(request, QStringLiteral("userEmail"));
        const QString envelope = QStringLiteral("UserInfo_UserNo_ByEmail");
        if (id.isEmpty() || name.isEmpty() || email.isEmpty())
            return enveloped(envelope, result(QStringLiteral("NeedParam")));
        // ID and mail are compared without case, the name exactly. The number given back is what
        // the reset route below looks the account up by.
        const Account *account = service->find([&](const Account &a) {
            return a.field("userID").compare(id, Qt::CaseInsensitive) == 0 && a.field("userName") == name
                   && a.field("eMail").compare(email, Qt::CaseInsensitive) == 0;
        });
        if (!account)
            return enveloped(envelope, result(QStringLiteral("NoUser")));
        QJsonObject content = result(QStringLiteral("SUC"));
        content.insert(QStringLiteral("userNo"), account->userNo());
        return enveloped(envelope, content);
    });
    server.route(QStringLiteral("/userinfo_10_resetPWD.asp"), [service](const fakes::RecordedRequest &request) {
        Account *account = service->byNumber(formValue(request, QStringLiteral("userNo")));
        const QString password = formValue(request, QStringLiteral("userPWD"));
        // An empty new password is refused for the same reason as in the change route: the account
        // could not sign in any more.
        if (!account || account->field("userID").compare(formValue(request, QStringLiteral("userID")), Qt::CaseInsensitive) != 0
            || password.isEmpty())
            return enveloped(QStringLiteral("UserInfo_ResetPWD"), result(QStringLiteral("ERR")));
        account->password = password;
        log(QStringLiteral("member %1 has a new password").arg(account->userNo()));
        return enveloped(QStringLiteral("UserInfo_ResetPWD"), result(QStringLiteral("SUC")));
    });
}

void installCountryRoutes(const RouteTable &server, const QString &serviceKey)
{
    server.route(QStringLiteral("/mobile/get_client_ip.asp"), fakes::FakeReply::text("127.0.0.1"));
    server.route(QStringLiteral("/B551505/whois/ipas_country_code"), [serviceKey](const fakes::RecordedRequest &request) {
        // Without a key in the settings every lookup fails, whatever the request sends.
        if (serviceKey.isEmpty() || request.queryValue(QStringLiteral("serviceKey")) != serviceKey) {
            const QJsonObject failure{{QStringLiteral("result_code"), QStringLiteral("031")},
                                      {QStringLiteral("result_msg"), QStringLiteral("unregistered service key")}};
            // A failure sits under "result" inside "response" and a success under "whois", so the
            // key that is present tells a client which one it got.
            return objectReply(QJsonObject{{QStringLiteral("response"), QJsonObject{{QStringLiteral("result"), failure}}}});
        }
        // The address asked about is echoed back unchecked, and the country is "KR" for every
        // query.
        const QJsonObject whois{{QStringLiteral("query"), request.queryValue(QStringLiteral("query"))},
                                {QStringLiteral("queryType"), QStringLiteral("IPv4")},
                                {QStringLiteral("registry"), QStringLiteral("APNIC")},
                                {QStringLiteral("countryCode"), QStringLiteral("KR")}};
        return objectReply(QJsonObject{{QStringLiteral("response"), QJsonObject{{QStringLiteral("whois"), whois}}}});
    });
}

} // namespace

void install(const RouteTable &server, const QJsonObject &settings)
{
    // The handlers hold copies of this shared pointer, which keep the service alive after
    // install() returns.
    const auto service = std::make_shared<MemberService>(settings);
    installMemberRoutes(server, service);
    installCertificationRoutes(server, service);
    installChangeRoutes(server, service);
    standin_verification::install(
        server, [service](const QString &userNo) {
            // The lookup runs at each call, so the verification routes see changed records and get
            // an empty object for a member who has left.
            const Account *account = service->byNumber(userNo);
            return account ? account->record : QJsonObject();
        },
        QString::number(settings.value(QStringLiteral("demoMember")).toObject().value(QStringLiteral("userNo")).toInt()));
    installCountryRoutes(server, settings.value(QStringLiteral("ipLookupServiceKey")).toString());
}

} // namespace standin_member_service
