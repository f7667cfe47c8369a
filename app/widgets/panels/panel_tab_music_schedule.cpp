#include "app/widgets/panels/panel_tab_music_schedule.h"

#include <QLabel>
#include <QVBoxLayout>

PanelTabMusicSchedule::PanelTabMusicSchedule(int pid, QString tag, bool showDayArrows, QWidget *parent)
    : QWidget(parent)
    , m_pid(pid)
    , m_tag(std::move(tag))
    , m_showDayArrows(showDayArrows)
{
    auto *title = new QLabel(QStringLiteral("선곡표"));
    title->setObjectName(QStringLiteral("placeholderTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 15px;"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addStretch(1);
}
