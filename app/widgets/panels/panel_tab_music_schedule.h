#pragma once

#include "toolkit/app_context.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class AsyncContent;
class BannerRotator;
class BannerStrip;
class FastScrollArea;
class PanelTabMusicScheduleController;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ModelSong;
class SlicedRows;
class TileSong;

// The songs a programme played on one day: the day bar (the day, a refresh button and, in
// the programme home, the arrows to the day before and after), the music schedule's banners,
// and one song row per song. Source "home" is the programme home's "선곡표" tab; "main" is
// the player bar's sheet, which shows the current day without arrows.
class PanelTabMusicSchedule : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kScreenCode = 5;
    static constexpr int kBannerKind = 8;
    static constexpr int kDayBarHeight = 56;
    static constexpr auto kBackwardIcon = "assets/images/arrow_backward.png";
    static constexpr auto kForwardIcon = "assets/images/arrow_forward.png";
    static constexpr auto kRefreshIcon = "assets/images/ic_schedule/ic_refresh.png";
    static const QString kNoSongs; // "현재 선곡된 곡이 없습니다."

    PanelTabMusicSchedule(const toolkit::AppContext &context, int pid, QString source, bool showDayArrows,
                          QWidget *parent = nullptr);
    ~PanelTabMusicSchedule() override;

    int pid() const { return m_pid; }
    const QString &tag() const { return m_source; }
    bool showsDayArrows() const { return m_showDayArrows; }

    PanelTabMusicScheduleController *controller() const { return m_controller; }
    BannerRotator *rotator() const { return m_rotator; }
    BannerStrip *bannerStrip() const { return m_strip; }
    AsyncContent *content() const { return m_content; }
    QLabel *dayLabel() const { return m_day; }
    QPushButton *backwardButton() const { return m_backward; }
    QPushButton *forwardButton() const { return m_forward; }
    QPushButton *refreshButton() const { return m_refresh; }
    QList<TileSong *> rows() const;

private:
    QWidget *buildDayBar();
    void rebuild();
    void rebuildRows();
    void addShownRow(QWidget *row);
    void layOutSlice();

    toolkit::AppContext m_context;
    int m_pid;
    QString m_source;
    bool m_showDayArrows;
    PanelTabMusicScheduleController *m_controller;
    BannerRotator *m_rotator;
    FastScrollArea *m_scroll = nullptr;
    BannerStrip *m_strip = nullptr;
    AsyncContent *m_content = nullptr;
    QWidget *m_rowsBox = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QLabel *m_day = nullptr;
    QPushButton *m_backward = nullptr;
    QPushButton *m_forward = nullptr;
    QPushButton *m_refresh = nullptr;
    const ModelSong *m_rowsOf = nullptr;
    SlicedRows *m_slices = nullptr;
};
