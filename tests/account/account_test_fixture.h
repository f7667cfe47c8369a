#pragma once

#include "account/src/core/api_exception.h"
#include "account/src/core/dev_log.h"
#include "account/src/domain/usecase/usecase.h"
#include "platform/app_config.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_time.h"
#include "tests/support/test_helpers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

namespace account_testing {

// An 88-character lookup key with every character that needs encoding in a query.
inline const QString kServiceKey =
    QStringLiteral("+/+/+/+/+/+/KCkqKywtLi8wMTIzNDU2Nzg5Ojs8PT4/QEFCQ0RFRkdISUpLTE1OT1BRUlNUVVZXWFlaW1xdXg==");
// A piece of the key that no encoding changes: no line may ever contain it.
inline const QString kServiceKeyPiece = QStringLiteral("KCkqKywtLi8wMTIz");
inline const QString kWhoisPath = QStringLiteral("/B551505/whois/ipas_country_code");
inline const QString kDupPath = QStringLiteral("/UserInfo_03_Email_DupCheck.asp");
inline const QString kCheckPath = QStringLiteral("/UserInfo_01_Check2.asp");
inline const QString kLoginPath = QStringLiteral("/UserInfo_06_Login2.asp");

// Captures the account package's developer log for one test.
class DevLogCapture
{
public:
    DevLogCapture()
    {
        vav_auth::DevLog::setSink([this](const QString &name, const QString &message) {
            lines.append(name + QStringLiteral(": ") + message);
        });
    }
    ~DevLogCapture() { vav_auth::DevLog::resetSink(); }
    DevLogCapture(const DevLogCapture &) = delete;
    DevLogCapture &operator=(const DevLogCapture &) = delete;

    int count(const QString &fragment) const
    {
        int n = 0;
        for (const QString &line : lines)
            n += line.contains(fragment) ? 1 : 0;
        return n;
    }
    bool contains(const QString &fragment) const { return count(fragment) > 0; }

    QStringList lines;
};

// A fake member service (which also answers the country lookup) on virtual time, with the
// configuration pointing at it and a fresh account state.
class AccountTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        platform::AppConfig config;
        config.memberServiceOrigin = server.origin();
        config.ipLookupUrl = platform::AppConfig::join(server.origin(), kWhoisPath);
        config.ipLookupServiceKey = kServiceKey;
        platform::setConfig(config);
        vav_auth::VAVAuthUsecase::resetForTesting();
    }
    void TearDown() override
    {
        vav_auth::VAVAuthUsecase::resetForTesting();
        vav_auth::DevLog::clearSecrets();
    }

    QUrl url(const QString &path) const { return platform::AppConfig::join(server.origin(), path); }

    // Every request's form body as name-value pairs in order.
    static QList<std::pair<QString, QString>> form(const fakes::RecordedRequest &request)
    {
        return fakes::parseQuery(request.body, true);
    }
    static QStringList keys(const QList<std::pair<QString, QString>> &pairs)
    {
        QStringList out;
        for (const auto &pair : pairs)
            out.append(pair.first);
        return out;
    }

    void expectNoSecretLogged(const QString &secret = kServiceKeyPiece) const
    {
        for (const QString &line : log.lines)
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }

    fakes::VirtualTime time;
    fakes::FakeHttpServer server;
    DevLogCapture log;
};

// How a task ends: its result shown by show, or the text form of its failure.
template<typename T, typename Show>
QString outcomeOf(QCoro::Task<T> task, Show show)
{
    try {
        return show(testing_support::runTask(std::move(task)));
    } catch (const vav_auth::AuthFailure &failure) {
        return failure.text();
    }
}

// The text form of the failure a task ends with, or "no failure".
template<typename T>
QString failureOf(QCoro::Task<T> task)
{
    return outcomeOf(std::move(task), [](const T &) { return QStringLiteral("no failure"); });
}

// A member abroad changes the nickname only.
inline vav_auth::EntityModifyQuery nicknameChange(const QString &dispName)
{
    vav_auth::EntityModifyQuery query;
    query.userNo = 10001;
    query.userID = QStringLiteral("demo");
    query.reqAppType = 1;
    query.dispName = dispName;
    query.certType = 2;
    return query;
}

inline QByteArray jsonText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A member record as the member service sends it.
inline QJsonObject memberRecord(const QJsonObject &overrides = {}, const QStringList &removed = {})
{
    QJsonObject record{
        {"Result", "SUC"},
        {"userNo", 10001},
        {"birthYear", 1990},
        {"birthMonth", 5},
        {"birthDay", 17},
        {"gender", 1},
        {"userName", "홍길동"},
        {"dispName", "길동"},
        {"certType", 1},
        {"phoneNo", "01012345678"},
        {"eMail", "demo@example.com"},
        {"church", "서울교회"},
        {"userGrade", 2},
        {"permitStatus", 1},
        {"userID", "demo"},
        {"resiZone", 1},
        {"userDeviceID", 5001},
        {"favorite", 0},
    };
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        record.insert(it.key(), it.value());
    for (const QString &key : removed)
        record.remove(key);
    return record;
}

} // namespace account_testing
