#pragma once

#include "toolkit/app_context.h"

#include <QString>

#include <functional>

class QWidget;

// The pages of the application's root navigator by route name. "/main" builds the main
// screen and ends the first start; "/splash" builds the start-up screen only during the
// first start (a later request means the application was driven wrongly and gets an empty
// page); any other name gets an empty page. The caller owns the page. Pages are built with
// the services of the run (context).
class AppRouteGenerator
{
public:
    using PageBuilder = std::function<QWidget *(const toolkit::AppContext &context)>;

    static const QString kSplash; // "/splash", the initial route
    static const QString kMain;   // "/main"

    // Until the start-up and main screens exist, named placeholder pages stand in for them.
    explicit AppRouteGenerator(PageBuilder splashPage = {}, PageBuilder mainPage = {});

    QWidget *generate(const QString &name, const toolkit::AppContext &context = toolkit::AppContext()) const;

    // A page without content.
    static QWidget *emptyPage();

private:
    PageBuilder m_splashPage;
    PageBuilder m_mainPage;
};
