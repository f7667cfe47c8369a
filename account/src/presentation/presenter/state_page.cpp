/*
 * Carries what every presenter needs: closing the page's route once with a result, marking waits
 * as busy, and opening pages or dialogs whose end a coroutine awaits. beginBusy and endBusy frame
 * a wait and notify the listeners, who can then read busy() again. The page is held by a weak
 * pointer, so closePage and openPage test it first and answer false or an empty value once it has
 * gone.
 */
#include "account/src/presentation/presenter/state_page.h"

#include "account/src/core/api_exception.h"
#include "account/src/domain/usecase/usecase.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QApplication>

namespace vav_auth {

StatePage::StatePage(QWidget *context)
    : toolkit::ChangeNotifier(context)
    , m_context(context)
    , m_auth(&VAVAuthUsecase::instance())
{
    // A fresh Completer is pending, which busy() reads as busy; completing it here makes the page
    // start idle.
    m_busy.complete();
}

QCoro::Task<bool> StatePage::onWillPop()
{
    co_return closePage();
}

bool StatePage::closePage(QVariant result)
{
    if (m_closed || !m_context)
        return false;
    toolkit::Route *route = toolkit::Route::of(m_context);
    toolkit::Navigator *navigator = route ? route->navigator() : nullptr;
    if (!navigator || !route->isActive())
        return false;
    // Set before the removal, so that a call made while the route comes off is refused. The early
    // returns above leave it unset: a page whose route is not active now can still close later.
    m_closed = true;
    return navigator->removeRoute(route, std::move(result));
}

QString StatePage::errorMessage(const std::exception &e)
{
    return QStringLiteral("오류가 발생하였습니다:\n") + listenerText(e);
}

toolkit::Completer<> StatePage::beginBusy()
{
    m_busy = toolkit::Completer<>();
    notifyListeners();
    return m_busy;
}

void StatePage::endBusy(toolkit::Completer<> signal)
{
    // Completes the caller's own signal and not m_busy: if A began and then B, ending A leaves
    // busy() true until B ends.
    signal.complete();
    notifyListeners();
}

QCoro::Task<QVariant> StatePage::openPage(std::function<QWidget *()> build)
{
    toolkit::Navigator *navigator = m_context ? toolkit::Navigator::rootOf(m_context) : nullptr;
    if (!navigator)
        co_return QVariant();
    auto closed = navigator->push(new toolkit::PageRoute(std::move(build)));
    const QVariant result = co_await std::move(closed);
    co_return result;
}

QCoro::Task<void> StatePage::showMessage(QString message)
{
    auto shown = showSimpleDialog(m_context.data(), std::move(message));
    co_await std::move(shown);
}

QCoro::Task<std::optional<bool>> StatePage::ask(QString message, DialogChoice first, DialogChoice second)
{
    auto asked = showChoiceDialog(m_context.data(), std::move(message), std::move(first), std::move(second));
    const std::optional<bool> answer = co_await std::move(asked);
    co_return answer;
}

QCoro::Task<bool> StatePage::succeeded(QJsonObject reply)
{
    // A missing or non-string "Result" reads as an empty text and so counts as a failure.
    const QString result = reply.value(QStringLiteral("Result")).toString();
    if (result == QLatin1String("SUC"))
        co_return true;
    auto shown = showMessage(QStringLiteral("오류가 발생하였습니다:\n") + result);
    co_await std::move(shown);
    co_return false;
}

void StatePage::unfocus()
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && m_context && m_context->isAncestorOf(focused))
        focused->clearFocus();
}

} // namespace vav_auth
