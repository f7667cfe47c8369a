#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QUrl>

class DialogPresenter;
class QWidget;

// What an advertisement's page does beyond drawing: its reports to the advertising server
// (the view when it shows, the click on its web link) and the wait while that link is open in
// the browser.
class RouteAdController
{
public:
    explicit RouteAdController(qint64 adverID);

    // Reports that the advertisement is shown.
    void reportShown() const;
    // A video advertisement plays at the listener's volume (0 to 1).
    double videoVolume() const;

    // From a web link's opening until the page has closed after the listener came back.
    bool isExternalWorkPending() const { return m_externalWorkPending; }
    // Reports the click and opens url in the browser; completes when the listener comes back
    // to the application (true; the page may be gone by then), or when nothing could open the
    // page and dialogs has told so, from the page (false: the listener never left).
    QCoro::Task<bool> followWebLink(DialogPresenter &dialogs, QPointer<QWidget> from, QUrl url);
    // The page closed after the listener came back.
    void endExternalWork() { m_externalWorkPending = false; }

private:
    qint64 m_adverID;
    bool m_externalWorkPending = false;
};
