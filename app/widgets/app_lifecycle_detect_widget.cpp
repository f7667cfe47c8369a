/*
 * Translates Qt's application state signals into AppLifecycleState values and passes them to one
 * callback. Four states come from applicationStateChanged through fromApplicationState; the fifth,
 * detached, has no Qt state and comes from aboutToQuit. Only changes are reported, so the state at
 * construction is not announced.
 */
#include "app/widgets/app_lifecycle_detect_widget.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QVBoxLayout>

QString toString(AppLifecycleState state)
{
    // No default label, so the compiler can warn when an enumerator is added without its text. A
    // value outside the enum gives an empty string.
    switch (state) {
    case AppLifecycleState::detached: return QStringLiteral("AppLifecycleState.detached");
    case AppLifecycleState::resumed: return QStringLiteral("AppLifecycleState.resumed");
    case AppLifecycleState::inactive: return QStringLiteral("AppLifecycleState.inactive");
    case AppLifecycleState::hidden: return QStringLiteral("AppLifecycleState.hidden");
    case AppLifecycleState::paused: return QStringLiteral("AppLifecycleState.paused");
    }
    return {};
}

AppLifecycleState AppLifecycleDetectWidget::fromApplicationState(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive: return AppLifecycleState::resumed;
    case Qt::ApplicationInactive: return AppLifecycleState::inactive;
    case Qt::ApplicationHidden: return AppLifecycleState::hidden;
    case Qt::ApplicationSuspended: return AppLifecycleState::paused;
    }
    // Reached only by a value that is none of the four states above.
    return AppLifecycleState::inactive;
}

AppLifecycleDetectWidget::AppLifecycleDetectWidget(QWidget *child, Callback onLifecycleStateChanged, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_onLifecycleStateChanged(std::move(onLifecycleStateChanged))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The child may be null, leaving an empty widget; otherwise the layout makes this widget its
    // parent.
    if (m_child)
        layout->addWidget(m_child);

    // Connected with this widget as the context: the reports end when it goes.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // An empty std::function would throw when called.
            if (m_onLifecycleStateChanged)
                m_onLifecycleStateChanged(fromApplicationState(state));
        });
    }
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        if (m_onLifecycleStateChanged)
            m_onLifecycleStateChanged(AppLifecycleState::detached);
    });
}
