#pragma once

#include <QCoroTask>
#include <QUrl>

// What an advertisement's page does beyond drawing: its reports to the advertising server
// (the view when it shows, the click on its web link) and the wait while that link is open in
// the browser.
class RouteAdController
{
public:
    explicit RouteAdController(int adverID);

    // Reports that the advertisement is shown.
    void reportShown() const;

    // From a web link's opening until the page has closed after the listener came back.
    bool isExternalWorkPending() const { return m_externalWorkPending; }
    // Reports the click and opens url in the browser; completes when the listener comes back
    // to the application (the page may be gone by then).
    QCoro::Task<void> followWebLink(const QUrl &url);
    // The page closed after the listener came back.
    void endExternalWork() { m_externalWorkPending = false; }

private:
    int m_adverID;
    bool m_externalWorkPending = false;
};
