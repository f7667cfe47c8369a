/*
 * Keeps the timestamp of the latest mouse button or key press event that reaches the application,
 * and compares it with a mark taken earlier. The timestamp is shared by the whole process and
 * stays empty until watch() has installed the filter and such an event has come. Key releases and
 * mouse moves leave it unchanged.
 */
#include "platform/input_clock.h"

#include "platform/platform_services.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputEvent>
#include <QStyleHints>

namespace platform {

namespace {

constexpr auto kWatcherName = "platformInputClock";

std::optional<unsigned long> g_latest;

class InputWatcher final : public QObject
{
public:
    explicit InputWatcher(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QString::fromLatin1(kWatcherName));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
            g_latest = static_cast<const QInputEvent *>(event)->timestamp();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void InputClock::watch()
{
    QCoreApplication *app = QCoreApplication::instance();
    // The watcher is found again by its name, so a repeated call adds no second filter.
    if (!qobject_cast<QGuiApplication *>(app) || app->findChild<InputWatcher *>(QString::fromLatin1(kWatcherName), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new InputWatcher(app));
}

std::optional<unsigned long> InputClock::latest()
{
    return g_latest;
}

InputClock::Mark InputClock::mark()
{
    return Mark{g_latest, clock().monotonicMsecs()};
}

bool InputClock::inputSince(const Mark &mark)
{
    return mark.input && g_latest && *g_latest != *mark.input;
}

bool InputClock::withinDoubleClick(const Mark &mark)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // With an interval of 400, a mark at 1000 and input at 1300 give 300, which is within; input
    // at 1400 is not. Without newer input, the monotonic time since the mark decides.
    if (inputSince(mark))
        return *g_latest > *mark.input && *g_latest - *mark.input < static_cast<unsigned long>(interval);
    return clock().monotonicMsecs() - mark.atMs < interval;
}

} // namespace platform
