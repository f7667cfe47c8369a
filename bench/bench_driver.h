#pragma once

#include "testkit/app_process.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// Waits until pred holds or timeoutMs pass (stretched like the tests' waits), looking every
// pollMs and whenever wake has something to read; asleep in between, so that the waiting
// costs the machine next to nothing beside what it measures.
bool waitGently(const std::function<bool()> &pred, int timeoutMs, int pollMs = 25, QIODevice *wake = nullptr);

// The benchmarks' hold on a running application: started against the stand-in with the
// end-to-end test driver plug-in loaded, driven through its own widgets by the driver's
// commands (see tests/e2e_driver/e2e_driver_plugin.cpp).
class BenchDriver
{
public:
    explicit BenchDriver(apprun::AppRun &run);

    // Marks the first-use guide as seen before in the run's home, so that nothing lies over the
    // screen; false (with the reason in error) when the preferences cannot be written.
    bool markGuideSeen(QString *error);
    // Fills the application's picture cache in the run's home with count fresh pictures (of
    // addresses no screen shows), as a listener's cache is after a while; false (with the
    // reason in error) when they cannot be written.
    bool fillPictureCache(int count, QString *error);
    // Starts the application with the driver and waits for the driver to connect; false (with
    // the reason in error) when it did not.
    bool startApp(QString *error);
    bool connected() const { return m_app != nullptr; }

    // Sends a driver command and answers its reply ("no reply" when none came in time).
    QString ask(const QString &command);
    // Clicks a widget, retrying for a while when something lies over it; answers the last reply.
    QString click(const QString &name);
    // Types the text into a widget once it takes the keyboard (a page still coming in does
    // not); answers the last reply.
    QString type(const QString &name, const QString &text);
    bool becomesVisible(const QString &name, int timeoutMs = 5000);
    bool becomesHidden(const QString &name, int timeoutMs = 5000);
    // A click on a tab strip at a share of its width, once the strip takes it: the live panel's
    // icons float over its right part now and then. Answers the last reply.
    QString clickTabs(const QString &strip, double share);

private:
    apprun::AppRun &m_run;
    QLocalServer m_server;
    std::unique_ptr<QLocalSocket> m_app;
    int m_owed = 0; // replies the driver has yet to send
};
