#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// The application's lifecycle as the screens see it.
enum class AppLifecycleState {
    detached,
    resumed,
    inactive,
    hidden,
    paused
};

QString toString(AppLifecycleState state);

// Shows its child unchanged and reports every change of the application's lifecycle to
// onLifecycleStateChanged while it exists: the application becoming active is "resumed",
// losing the focus "inactive", hidden "hidden", suspended "paused", and quitting "detached".
class AppLifecycleDetectWidget : public QWidget
{
    Q_OBJECT
public:
    using Callback = std::function<void(AppLifecycleState)>;

    AppLifecycleDetectWidget(QWidget *child, Callback onLifecycleStateChanged, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

    static AppLifecycleState fromApplicationState(Qt::ApplicationState state);

private:
    QWidget *m_child;
    Callback m_onLifecycleStateChanged;
};
