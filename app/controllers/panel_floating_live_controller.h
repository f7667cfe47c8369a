#pragma once

#include "app/models/model_notice.h"
#include "app/models/model_visible_radio.h"
#include "toolkit/app_context.h"
#include "toolkit/change_notifier.h"
#include "toolkit/route_transition.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include <optional>

class ProgramInfoDataManager;
class QWidget;

// The floating live panel's logic: which of its three icons (visible radio, live poll, new
// notice) have data in the live data of ProgramInfoDataManager, and what a tap on each
// opens. It notifies on every change of the manager.
class PanelFloatingLiveController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 200;

    // The visible radio's time window on the Korea clock.
    struct Window
    {
        QDateTime start;
        QDateTime end;
    };

    // context: the run's services and the main screen's providers.
    explicit PanelFloatingLiveController(const toolkit::AppContext &context, QObject *parent = nullptr);
    ~PanelFloatingLiveController() override;

    bool visibleRadioIsEmpty() const;
    bool pollIsEmpty() const;
    bool noticeIsEmpty() const;
    std::optional<ModelNotice> noticeInfo() const;

    void openLivePanle();
    void closeLivePanel();

    // Each of the three openers is refused while one of them, opened from the same context,
    // has not finished.
    // A tap on the visible-radio icon: pushes the visible-radio page on the main screen's
    // navigator; completes when it is popped.
    QCoro::Task<void> openVisibleRadio(QWidget *context);
    // A tap on the poll icon: the live poll dialog on the root navigator.
    QCoro::Task<void> pollViewDialog(QWidget *context);
    // A tap on the new-notice icon: back to the tab page, then the programme home at the
    // notice's photo.
    QCoro::Task<void> openNotice(QWidget *context);

    // start and end (HHMM) on the Korea day of now; an end earlier than the time of day
    // now is the next day's (2400 added).
    static Window visibleRadioWindow(const ModelVisibleRadio &record, const QDateTime &koreaNow);
    // "/home?programID=<PID>&boardID=<photoID>&redirect="/programHomePhoto"".
    static QString noticeRoute(const ModelNotice &notice);

    void dispose();

private:
    toolkit::AppContext m_context;
    QPointer<ProgramInfoDataManager> m_programs;
    toolkit::RouteTransition m_animation;
};
