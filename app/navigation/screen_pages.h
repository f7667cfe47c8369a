#pragma once

#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>

class ModelVavEvent;
class QWidget;

// The screens that widgets and controllers open, built by the screen layer so that neither
// names a screen of its own: the application provides one in the screens' context. Each
// page builder answers a new page for a page route; the caller owns it.
class ScreenPages
{
public:
    // The visible radio's broadcast: its address and title, and the hours it is on.
    struct VisibleRadio
    {
        QString url;
        QString title;
        QDateTime start;
        QDateTime end;
    };

    virtual ~ScreenPages() = default;

    virtual QWidget *eventDetail(const toolkit::AppContext &context, const ModelVavEvent &event) = 0;
    virtual QWidget *podcastEpisodeList(const toolkit::AppContext &context, int progID) = 0;
    // The form of a one-to-one question.
    virtual QWidget *oneToOneAsk() = 0;
    // Played by the player of context, under the main screen's controller and floating
    // bottom panel of context.
    virtual QWidget *visibleRadio(const toolkit::AppContext &context, VisibleRadio radio) = 0;
    // Fetches the programme and pushes its home on the navigator that holds page, or says
    // why there is none.
    virtual QCoro::Task<void> openProgramHome(QPointer<QWidget> page, toolkit::AppContext context, int pid) = 0;
};
