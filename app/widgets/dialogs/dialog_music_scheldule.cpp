/*
 * Shows a programme's music schedule in a bottom sheet under a header with its name and a close
 * button. The sheet only signals the tap on that button; showMusicSchelduleDialog builds the sheet
 * on demand and connects the signal to closing it.
 */
#include "app/widgets/dialogs/dialog_music_scheldule.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/panels/panel_tab_music_schedule.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MusicSchelduleDialog::MusicSchelduleDialog(int pid, const QString &programName, const toolkit::AppContext &services, QWidget *parent)
    : BottomSheet(kHeightShare, parent)
    , m_title(new QLabel(programName))
    , m_close(new QPushButton)
    , m_schedule(new PanelTabMusicSchedule(services, pid, u"main"_s, false))
{
    m_title->setObjectName(u"musicScheduleTitle"_s);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @displayHeavy; }"));
    m_close->setObjectName(u"musicScheduleClose"_s);
    m_close->setIcon(assetIcon(QString::fromLatin1(kCloseIcon)));
    m_close->setIconSize(QSize(24, 24));
    // The button is larger than its 24 pixel icon, which gives the tap more room than the symbol
    // itself.
    m_close->setFixedSize(44, 44);
    m_close->setFlat(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(u"QPushButton { border: none; background: transparent; }"_s);

    auto *header = new QGridLayout;
    header->setContentsMargins(10, 0, 10, 0);
    header->addWidget(m_title, 0, 0, Qt::AlignCenter);
    // Shares the title's grid cell, so the title is centred on the full header width and not on
    // what the button leaves free.
    header->addWidget(m_close, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(0);
    layout->addLayout(header);
    // The stretch gives the schedule all the height left under the header.
    layout->addWidget(m_schedule, 1);
    connect(m_close, &QPushButton::clicked, this, &MusicSchelduleDialog::closeTapped);
}

QCoro::Task<void> showMusicSchelduleDialog(QPointer<QWidget> context, int pid, QString programName, toolkit::AppContext services)
{
    // Hands on the task from show without being a coroutine itself. Its own parameters end with
    // this return, so the builder captures copies of what the sheet will need.
    return bottom_sheet::show(
        context,
        [pid, programName, services]() -> BottomSheet * {
            auto *sheet = new MusicSchelduleDialog(pid, programName, services);
            QObject::connect(sheet, &MusicSchelduleDialog::closeTapped, sheet, [sheet] { bottom_sheet::closeSheet(sheet); });
            return sheet;
        },
        u"MusicSchelduleDialog"_s);
}
