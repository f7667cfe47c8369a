#pragma once

#include "app/controllers/controller_program_home_opener.h"
#include "app/navigation/screen_pages.h"

// The screens widgets and controllers open, as the application builds them.
class ScreenPageFactory : public ScreenPages
{
public:
    QWidget *eventDetail(const toolkit::AppContext &context, const ModelVavEvent &event) override;
    QWidget *podcastEpisodeList(const toolkit::AppContext &context, int progID) override;
    QWidget *oneToOneAsk() override;
    QWidget *visibleRadio(const toolkit::AppContext &context, VisibleRadio radio) override;
    QCoro::Task<void> openProgramHome(QPointer<QWidget> page, toolkit::AppContext context, int pid) override;

private:
    // Opens the homes that rows ask for.
    ProgramHomeOpenerController m_programHomes;
};
