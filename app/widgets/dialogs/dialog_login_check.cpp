#include "app/widgets/dialogs/dialog_login_check.h"

#include "app/managers/sign_in_service.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "platform/platform_services.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QPointer>

#include <optional>

namespace {
constexpr int kDefaultExitMs = 300;
}

QCoro::Task<bool> showLoginCheckDialog(QPointer<QWidget> context, SignInService *signIn)
{
    if (signIn->isSignin())
        co_return true;

    QPointer<QWidget> root = context ? RoziziNavigator::getRootNavigatorContext(context.data(), true) : nullptr;
    TwobuttonDialogOptions options;
    options.barrierDismissible = true;
    auto question = showTwobuttonDialog(root, QStringLiteral("확인"), QStringLiteral("취소"),
                                        QStringLiteral("로그인이 필요합니다.\n로그인하시겠습니까?"), options);
    // Consent is "확인" (0); "취소", the barrier and the back action are not.
    const std::optional<int> answer = co_await question;
    // Once the root navigator is gone the window is closing, and the services it was given
    // (signIn among them) may be going with it: after every wait, return before touching one.
    if (answer != 0 || !root)
        co_return false;

    // Let the question leave the screen before the login page comes.
    int exitMs = kDefaultExitMs;
    if (const toolkit::Route *enclosing = toolkit::Route::of(root))
        exitMs = enclosing->transitionDuration();
    auto leaving = platform::scheduler().sleep(exitMs);
    co_await leaving;
    if (!root)
        co_return false;

    auto *navigator = qobject_cast<toolkit::Navigator *>(root.data());
    if (!navigator)
        co_return signIn->isSignin();
    auto login = navigator->push(new toolkit::PageRoute([signIn] { return signIn->loginPage(); }));
    const QVariant record = co_await login;
    if (!root)
        co_return false;
    if (signIn->resultOf(record) == QLatin1String("SUC")) {
        auto signingIn = signIn->signIn(record);
        co_await signingIn;
        if (!root)
            co_return false;
    }
    co_return signIn->isSignin();
}
