#include "account/src/presentation/presenter/state_leave.h"

#include "account/src/core/api_exception.h"
#include "account/src/core/dev_log.h"
#include "account/src/domain/usecase/usecase.h"

namespace vav_auth {

namespace {

constexpr auto kTag = "StateLeavePage";

} // namespace

StateLeavePage::StateLeavePage(QWidget *context)
    : StatePage(context)
{
}

void StateLeavePage::agreeChanged(bool value)
{
    m_agreed = value;
    notifyListeners();
}

int StateLeavePage::appType() const
{
    return auth().loginQuery().reqAppType;
}

QString StateLeavePage::appName(int appType)
{
    switch (appType) {
    case 1: return QStringLiteral("VAV dod");
    case 2: return QStringLiteral("VAV 다온");
    case 4: return QStringLiteral("VAV 온새");
    case 8: return QStringLiteral("VAV 하람");
    default: return {};
    }
}

VAVUserData StateLeavePage::signedOutRecord() const
{
    VAVUserData record;
    record.Result = QStringLiteral("New");
    record.userDeviceID = auth().loginQuery().devID;
    return record;
}

QCoro::Task<void> StateLeavePage::tryLeave()
{
    QPointer<StateLeavePage> self(this);
    if (!m_agreed) {
        auto shown = showMessage(QStringLiteral("내용 확인후 체크해주세요."));
        co_await std::move(shown);
        co_return;
    }
    auto asked = ask(QStringLiteral("정말 탈퇴하시겠습니까?"), DialogChoice{QStringLiteral("탈퇴"), true, true},
                     DialogChoice{QStringLiteral("뒤로"), false});
    const std::optional<bool> answer = co_await std::move(asked);
    if (!self || answer != true)
        co_return;

    // A leave that fails without an answer deleted nothing as far as anyone knows: the
    // member stays signed in.
    auto leaving = busyRequest(auth().leave());
    const std::optional<QJsonObject> reply = co_await std::move(leaving);
    if (!self || !reply)
        co_return;
    const QJsonValue result = reply->value(QStringLiteral("UserInfo_Leave")).toObject().value(QStringLiteral("Result"));
    if (result.toString() != QLatin1String("SUC")) {
        auto shown = showMessage(QStringLiteral("탈퇴에 실패하였습니다. 나중에 다시 시도하세요."));
        co_await std::move(shown);
        co_return;
    }

    auto done = showMessage(QStringLiteral("정상적으로 탈퇴되었습니다."));
    co_await std::move(done);
    if (!self)
        co_return;
    const toolkit::Completer<> busy = beginBusy();
    std::optional<VAVUserData> record;
    try {
        auto check = auth().userInfoCheckAfterLeave();
        record = co_await std::move(check);
    } catch (const std::exception &e) {
        DevLog::log(kTag, QStringLiteral("userInfoCheckAfterLeave failed : ") + failureText(e));
    }
    if (!self)
        co_return;
    endBusy(busy);
    closePage(QVariant::fromValue(record.value_or(signedOutRecord())));
}

} // namespace vav_auth
