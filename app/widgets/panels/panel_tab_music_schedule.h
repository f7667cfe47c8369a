#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// Stands in for the programme home's music-schedule tab until it is built: the songs of the
// programme (pid) would show here. tag names where it is shown ("main": the player bar's
// sheet); showDayArrows whether it offers the day-to-day arrows.
class PanelTabMusicSchedule : public QWidget
{
    Q_OBJECT
public:
    PanelTabMusicSchedule(int pid, QString tag, bool showDayArrows, QWidget *parent = nullptr);

    int pid() const { return m_pid; }
    const QString &tag() const { return m_tag; }
    bool showsDayArrows() const { return m_showDayArrows; }

private:
    int m_pid;
    QString m_tag;
    bool m_showDayArrows;
};
