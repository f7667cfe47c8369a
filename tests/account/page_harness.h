#pragma once

#include "account/src/presentation/view/auth_page.h"
#include "account/src/presentation/view/busy_layer.h"
#include "account/src/presentation/view/dialog_simple.h"
#include "testkit/fake_time.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

namespace account_testing {

// The account pages as the application shows them: pushed as page routes on a root
// navigator in a window of the application's size, on virtual time. Requests to the fake
// member service (or the stand-in) are answered in real time, so waits for them let real
// events run. The tests and the gallery use it.
class PageHarness
{
public:
    explicit PageHarness(fakes::VirtualTime &time)
        : m_time(time)
    {
        toolkit::Navigator::Options options;
        options.onGenerateRoute = [](const toolkit::RouteSettings &) {
            return new toolkit::PageRoute([] { return new QWidget; });
        };
        navigator = std::make_unique<toolkit::Navigator>(options);
        navigator->resize(432, 768);
        navigator->show();
        m_root = navigator.get();
        settle();
    }
    // The pages on the root navigator of a window shown by someone else (the gallery's, under
    // the window's title bar); navigator stays empty.
    PageHarness(fakes::VirtualTime &time, toolkit::Navigator *root)
        : m_time(time)
        , m_root(root)
    {
    }

    // Pushes the page that build makes and lets it slide in; closedWith holds its result
    // once its route has closed.
    template<typename Page>
    Page *open(std::function<Page *()> build)
    {
        auto result = std::make_shared<std::optional<QVariant>>();
        closedWith = result;
        toolkit::fireAndForget(
            [](QCoro::Task<QVariant> pushed, std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
                const QVariant value = co_await std::move(pushed);
                *out = value;
            }(m_root->push(new toolkit::PageRoute([build] { return build(); })), result),
            QStringLiteral("PageHarness"));
        settle();
        return top<Page>();
    }

    // The page on top, as Page; nullptr when another kind of route is on top.
    template<typename Page>
    Page *top() const
    {
        auto *route = qobject_cast<toolkit::PageRoute *>(m_root->currentRoute());
        return route ? qobject_cast<Page *>(route->page()) : nullptr;
    }

    // Lets transitions, timers due meanwhile and posted work run.
    void settle(qint64 ms = 400) { m_time.advance(ms); }
    // Lets real events (the fake server's answers) run until pred holds; time stands still.
    bool waitFor(const std::function<bool()> &pred, int timeoutMs = 5000)
    {
        return testing_support::waitUntil(
            [&] {
                m_time.advance(0);
                return pred();
            },
            timeoutMs);
    }

    vav_auth::SimpleDialog *dialog() const
    {
        auto *route = qobject_cast<toolkit::ModalRoute *>(m_root->currentRoute());
        return route ? qobject_cast<vav_auth::SimpleDialog *>(route->content()) : nullptr;
    }
    QString dialogMessage() const { return dialog() ? dialog()->message() : QString(); }
    // Waits for a dialog and answers it (the one-button dialog answers true); false when no
    // dialog came or it has no such button.
    bool answer(bool yes)
    {
        if (!waitFor([&] { return dialog() != nullptr; }))
            return false;
        settle(200);
        QPushButton *button = dialog()->button(yes);
        if (!button)
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        return true;
    }
    // Waits for the one-button message and closes it; answers its text.
    QString closeMessage()
    {
        if (!waitFor([&] { return dialog() != nullptr; }))
            return QStringLiteral("(no message)");
        const QString shown = dialogMessage();
        return answer(true) ? shown : QStringLiteral("(no button)");
    }
    bool closed() const { return closedWith && closedWith->has_value(); }

    // A tap where the listener sees target, delivered through the window to whatever lies
    // on top there.
    static void tapThroughWindow(QWidget *target)
    {
        QWidget *window = target->window();
        const QPoint at = target->mapTo(window, target->rect().center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Types text key by key, Hangul and other non-Latin characters included.
    static void type(QLineEdit *field, const QString &text)
    {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, field, ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
    }

    template<typename W = QWidget>
    static W *child(const QWidget *page, const char *name)
    {
        return page->findChild<W *>(QString::fromLatin1(name));
    }
    static void tap(const QWidget *page, const char *button)
    {
        QTest::mouseClick(child<QAbstractButton>(page, button), Qt::LeftButton);
    }
    // Closes every page and dialog down to the empty first page.
    void reset()
    {
        m_root->popUntil([](const toolkit::Route &route) { return route.isFirst(); });
        settle();
    }

    std::unique_ptr<toolkit::Navigator> navigator;
    std::shared_ptr<std::optional<QVariant>> closedWith;

private:
    fakes::VirtualTime &m_time;
    QPointer<toolkit::Navigator> m_root;
};

} // namespace account_testing
