/*
 * Takes a member out of the service and keeps track of a leave whose outcome is not known.
 * tryLeave needs the agreement and a confirmation, sends the leave and, once it is done, closes
 * the page with a member record. Where a leave's outcome is unknown, readBackLeave looks at the
 * member record instead. m_leaveInDoubt carries an unsettled outcome to the next press, which then
 * reads the record before it sends anything.
 */
#include "account/src/presentation/presenter/state_leave.h"

#include "account/src/core/api_exception.h"
#include "account/src/core/dev_log.h"
#include "account/src/domain/usecase/usecase.h"
#include "platform/platform_services.h"
#include "platform/scheduler.h"
#include "toolkit/completer.h"

namespace vav_auth {

namespace {

constexpr auto kTag = "StateLeavePage";

} // namespace

const QString StateLeavePage::kUnsureLeave =
    QStringLiteral("서버의 응답이 없어 탈퇴가 처리되었는지 확인하지 못했습니다.\n다시 누르면 먼저 처리 여부를 확인합니다.");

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
    // Only these single values have a name; another number, 3 for instance, gives an empty text.
    switch (appType) {
    case 1: return QStringLiteral("VAV dod");
    case 2: return QStringLiteral("VAV 다온");
    case 4: return QStringLiteral("VAV 온새");
    case 8: return QStringLiteral("VAV 하람");
    default: return {};
    }
}

// True means the member is gone, false still there, and no value that the record could not be read
// or the page closed. The loop goes on only after false: with two looks, a first "still there"
// waits kSecondLookMs and asks again, while true or an unreadable record stops at once.
QCoro::Task<std::optional<bool>> StateLeavePage::readBackLeave(int looks)
{
    QPointer<StateLeavePage> self(this);
    std::optional<bool> left = false;
    for (int look = 0; look < looks && self && left == false; ++look) {
        // Read once more, a moment later, before the leave is taken as not made.
        if (look > 0) {
            co_await platform::scheduler().sleep(kSecondLookMs);
            // The page may have closed meanwhile: nothing of it is read then.
            if (!self)
                break;
        }
        // Cleared first, so that an exception leaves no answer rather than the false of the look
        // before.
        left.reset();
        try {
            auto checking = auth().isStillMember();
            const bool member = co_await std::move(checking);
            left = !member;
        } catch (const std::exception &e) {
            DevLog::log(kTag, QStringLiteral("the member record could not be read back : ") + failureText(e));
        }
    }
    co_return self ? left : std::nullopt;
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
    // An empty answer differs from true as well and ends here.
    if (!self || answer != true)
        co_return;

    const toolkit::Completer<> busy = beginBusy();
    // After a leave whose outcome stayed unknown the member record decides first: a second
    // leave of an account that is gone would be refused.
    std::optional<bool> left;
    if (m_leaveInDoubt) {
        auto checking = readBackLeave(1);
        left = co_await std::move(checking);
        if (!self)
            co_return;
    }
    std::optional<QJsonObject> reply;
    QString error;
    // Still unreadable after an unknown outcome: nothing is sent that could be told wrongly.
    if (left == false || !m_leaveInDoubt) {
        bool unknown = false;
        try {
            auto leaving = auth().leave();
            reply = co_await std::move(leaving);
        } catch (const std::exception &e) {
            DevLog::log(kTag, QStringLiteral("leave failed : ") + failureText(e));
            error = errorMessage(e);
            unknown = outcomeUnknown(e);
        }
        if (!self)
            co_return;
        // An answer from before this leave says nothing about it: a false kept here would settle
        // the doubt while the new outcome is still unknown.
        left.reset();
        // Without a readable answer the account may be gone all the same: the member record
        // says whether it still is.
        if (!reply && unknown) {
            auto checking = readBackLeave(2);
            left = co_await std::move(checking);
            if (!self)
                co_return;
        }
    }
    // !left asks whether there is an answer, not whether it is false. After two looks that both
    // found the member, left holds false, the doubt ends and the request's own error is shown.
    m_leaveInDoubt = !reply && !left;
    if (m_leaveInDoubt)
        error = kUnsureLeave;
    endBusy(busy);
    // Tested before the reply, which is empty on this path and would otherwise lead to the error
    // branch.
    if (left == true) {
        auth().forgetLeftMember();
    } else if (!reply) {
        auto shown = showMessage(error);
        co_await std::move(shown);
        co_return;
    } else if (reply->value(QStringLiteral("UserInfo_Leave")).toObject().value(QStringLiteral("Result")).toString() != QLatin1String("SUC")) {
        auto shown = showMessage(QStringLiteral("탈퇴에 실패하였습니다. 나중에 다시 시도하세요."));
        co_await std::move(shown);
        co_return;
    }

    auto done = showMessage(QStringLiteral("정상적으로 탈퇴되었습니다."));
    co_await std::move(done);
    if (!self)
        co_return;
    const toolkit::Completer<> checking = beginBusy();
    std::optional<VAVUserData> record;
    try {
        auto check = auth().userInfoCheckAfterLeave();
        record = co_await std::move(check);
    } catch (const std::exception &e) {
        DevLog::log(kTag, QStringLiteral("userInfoCheckAfterLeave failed : ") + failureText(e));
    }
    if (!self)
        co_return;
    endBusy(checking);
    // A failed record check does not undo the leave, so the page closes with a record either way;
    // the fallback has Result "New" and keeps the device number.
    closePage(QVariant::fromValue(record.value_or(signedOutRecord())));
}

} // namespace vav_auth
