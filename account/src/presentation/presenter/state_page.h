#pragma once

#include "account/src/presentation/view/dialog_simple.h"
#include "toolkit/change_notifier.h"
#include "toolkit/completer.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace vav_auth {

class VAVAuthUsecase;

// The base of every page's presenter ("State" and the page's name). The page creates its
// presenter with itself as the context and redraws on every notification; the presenter
// lives as long as the page. Its coroutines hold a QPointer to the presenter and stop after
// any wait that outlived the page.
//
// Pages stand as page routes on the application's root navigator: a page opened from a
// page is pushed there, its result awaited; messages and questions are dialog routes
// there. A page closes by taking its own route off with a result, once.
class StatePage : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    explicit StatePage(QWidget *context);

    // The page; nothing once it has gone.
    QWidget *context() const { return m_context.data(); }
    VAVAuthUsecase &auth() const { return *m_auth; }

    // While true the page's busy layer covers it and takes all input.
    bool busy() const { return !m_busy.isCompleted(); }

    // The back action: answers whether the page closed. By default it closes with nothing.
    virtual QCoro::Task<bool> onWillPop();

    // Takes the page's route off its navigator with result. Only the first call closes;
    // false for later ones and when the page stands on no navigator.
    bool closePage(QVariant result = {});
    bool isClosed() const { return m_closed; }

    // How long a page waits before it reads the server's state a second time, after a write
    // whose answer never came was not found there at the first read.
    static constexpr qint64 kSecondLookMs = 2000;

    // "오류가 발생하였습니다:\n" and what a listener is told of the failure (listenerText: no
    // internal name of its kind).
    static QString errorMessage(const std::exception &e);

protected:
    // Makes a new pending busy signal current and tells the listeners; complete it with
    // endBusy. A signal completed late (after a newer one began) leaves the newer one.
    toolkit::Completer<> beginBusy();
    void endBusy(toolkit::Completer<> signal);

    // Waits for a request under the busy layer. Its value; or, when it failed, nothing once
    // the failure's message has been shown and closed (nothing at once when the page went
    // meanwhile: the caller checks its own pointer after the wait as always).
    template<typename T>
    QCoro::Task<std::optional<T>> busyRequest(QCoro::Task<T> request)
    {
        return request_(std::move(request), true);
    }
    // The same without the busy layer.
    template<typename T>
    QCoro::Task<std::optional<T>> quietRequest(QCoro::Task<T> request)
    {
        return request_(std::move(request), false);
    }
    // Whether a reply's "Result" is "SUC"; otherwise shows "오류가 발생하였습니다:\n" and the
    // result, and answers false once the message is closed.
    QCoro::Task<bool> succeeded(QJsonObject reply);

    // Pushes the page that build makes on the root navigator and completes with the result
    // it closes with (nothing when there is no navigator).
    QCoro::Task<QVariant> openPage(std::function<QWidget *()> build);
    // The package's one-button message; completes when it is closed.
    QCoro::Task<void> showMessage(QString message);
    QCoro::Task<std::optional<bool>> ask(QString message, DialogChoice first, DialogChoice second);
    // Takes the keyboard focus from whichever field of the page holds it.
    void unfocus();

private:
    template<typename T>
    QCoro::Task<std::optional<T>> request_(QCoro::Task<T> request, bool busy)
    {
        QPointer<StatePage> self(this);
        toolkit::Completer<> signal;
        if (busy)
            signal = beginBusy();
        std::optional<T> value;
        QString error;
        try {
            value = co_await std::move(request);
        } catch (const std::exception &e) {
            error = errorMessage(e);
        }
        if (!self)
            co_return std::nullopt;
        if (busy)
            endBusy(signal);
        if (!value) {
            auto shown = showMessage(error);
            co_await std::move(shown);
        }
        co_return value;
    }

    QPointer<QWidget> m_context;
    VAVAuthUsecase *m_auth;
    toolkit::Completer<> m_busy;
    bool m_closed = false;
};

} // namespace vav_auth
