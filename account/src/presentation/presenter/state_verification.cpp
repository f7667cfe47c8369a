/*
 * Closes a verification page with the account state's certified flag, asks before giving up, and
 * derives the content height from a single kept measurement of the body.
 */
#include "account/src/presentation/presenter/state_verification.h"

#include "account/src/domain/usecase/usecase.h"

#include <algorithm>

namespace vav_auth {

namespace {

constexpr double kBodyMargins = 48;
constexpr double kNextButtonHeight = 50;
constexpr double kHeightBeforeLayout = 100;

} // namespace

bool StateVerificationPage::isCertified() const
{
    return auth().isCertified();
}

bool StateVerificationPage::goBackModify()
{
    return closePage(isCertified());
}

double StateVerificationPage::contentViewportHeight() const
{
    if (!m_measuredHeight)
        return kHeightBeforeLayout;
    // A body of 400 by 800 was kept as 800, which gives 752, or 702 once certified.
    return *m_measuredHeight - kBodyMargins - (isCertified() ? kNextButtonHeight : 0);
}

void StateVerificationPage::measureBody(const QSize &size)
{
    // An empty size is passed over, so a call before the layout does not use up the one
    // measurement.
    if (m_measuredHeight || size.isEmpty())
        return;
    m_measuredHeight = std::max(size.width(), size.height());
    notifyListeners();
}

QCoro::Task<bool> StateVerificationPage::askToGiveUp(QString question)
{
    QPointer<StateVerificationPage> self(this);
    auto asked = ask(std::move(question), DialogChoice{QStringLiteral("재개"), false}, DialogChoice{QStringLiteral("뒤로"), true, true});
    const std::optional<bool> answer = co_await std::move(asked);
    // An empty answer also differs from true and keeps the page open.
    if (!self || answer != true)
        co_return false;
    co_return goBackModify();
}

} // namespace vav_auth
