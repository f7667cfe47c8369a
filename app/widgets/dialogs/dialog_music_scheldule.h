#pragma once

#include "app/widgets/dialogs/bottom_sheet.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

class PanelTabMusicSchedule;
class QLabel;
class QPushButton;

// The songs of the programme on air in a bottom sheet: the programme's name centred above
// its music schedule, a close symbol at the right.
class MusicSchelduleDialog : public BottomSheet
{
    Q_OBJECT
public:
    static constexpr auto kCloseIcon = ":/assets/images/ic_dialog/ic_sheet_close.png";
    // The sheet's share of the window's height.
    static constexpr double kHeightShare = 0.9;

    MusicSchelduleDialog(int pid, const QString &programName, const toolkit::AppContext &services = {}, QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    QPushButton *closeButton() const { return m_close; }
    PanelTabMusicSchedule *schedule() const { return m_schedule; }

Q_SIGNALS:
    void closeTapped();

private:
    QLabel *m_title;
    QPushButton *m_close;
    PanelTabMusicSchedule *m_schedule;
};

// Shows the sheet on the root navigator; a tap outside it, a downward drag or the close
// symbol closes it. Completes when it has closed.
// services: the screen's, for the schedule's report and song rows.
QCoro::Task<void> showMusicSchelduleDialog(QPointer<QWidget> context, int pid, QString programName,
                                           toolkit::AppContext services = {});
