#pragma once

#include "app/controllers/main_check_sequence.h"
#include "toolkit/app_context.h"

#include <QColor>
#include <QCoroTask>
#include <QWidget>

#include <memory>

class RouteSplashController;

// The first page: the splash logo on the brand colour while its controller runs the start-up
// checks one after the other. Their end leads through the intro advertisements to "/main"; a stop at
// the application information while the internet is reachable leads to the safe-mode
// screen; any other stop leaves the network dialog without a way out.
class RouteSplash : public QWidget
{
    Q_OBJECT
public:
    static const QColor kBackground;
    static constexpr auto kLogoAsset = "assets/images/img_splash/splash_logo.gif";

    explicit RouteSplash(const toolkit::AppContext &context, QWidget *parent = nullptr);

    // Runs the checks; started after the first frame.
    QCoro::Task<void> startState();
    // The running state becomes safe and the safe-mode screen replaces every page.
    void goToSafeMain();
    // The page of the intro advertisements replaces every page; completes when it goes.
    QCoro::Task<void> goToAdPage();

    // The step running, or the one the checks stopped at.
    MainCheckSequence currentStep() const;

private:
    toolkit::AppContext m_context;
    // Runs the checks; shared with the running step and with the page of the intro
    // advertisements.
    std::shared_ptr<RouteSplashController> m_controller;
};
