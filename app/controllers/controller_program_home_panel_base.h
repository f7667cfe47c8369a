#pragma once

#include "toolkit/change_notifier.h"
#include "toolkit/navigator_key.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class RouteProgramHomeController;

// The part of a programme-home board tab's controller that keeps the attach table right:
// the board of the selected tab has its nested navigator attached; a board that is left
// returns to its first page and is detached.
class ProgramHomePanelBaseContoller : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    explicit ProgramHomePanelBaseContoller(QObject *parent = nullptr);
    // Listens to home's tab changes as the board of tab tabIndex. It does not check at once:
    // a board's navigator attaches itself after its first frame.
    ProgramHomePanelBaseContoller(RouteProgramHomeController *home, int tabIndex, QObject *parent = nullptr);

    // Every notification of a tab change: the board of the selected tab is activated, any
    // other deactivated; the header's detail controls go in both cases.
    void checkTabIsPrimary();
    int tabIndex() const { return m_tabIndex; }

    // A widget inside the tab's nested navigator (its list page hands it over when built).
    void setContext(QWidget *context) { m_context = context; }

    // The tab became the selected one: attaches its navigator. Nothing without a context or
    // a navigator yet.
    void onActive();
    // The tab stopped being selected: its navigator goes back to "/" and is detached.
    void onDeactive();

private:
    std::optional<toolkit::NavigatorKey> navigatorKey();

    QPointer<RouteProgramHomeController> m_home;
    int m_tabIndex = -1;
    QPointer<QWidget> m_context;
    std::optional<toolkit::NavigatorKey> m_navigatorKey;
};
