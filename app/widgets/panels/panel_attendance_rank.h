#pragma once

#include "toolkit/app_context.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AsyncContent;
class BannerRotator;
class BannerStrip;
class FastScrollArea;
class PanelAttendacneRankController;
class QPushButton;
class QVBoxLayout;
class RouteProgramHomeController;

// The programme home's "출석랭킹" tab: the attendance ranking's banners, the listener's own
// count above the programme's top hundred, and the round attend button while the programme
// is on air (grey once attended). Not kept: the home makes it anew whenever it is shown
// again and after each attendance, each time with its report, banners and ranking; the
// list's scroll offset lives in savedOffset, which the home keeps.
class PanelAttendanceRank : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kScreenCode = 7;
    static constexpr int kBannerKind = 9;
    static constexpr int kButtonSize = 50;
    static constexpr auto kAttendIcon = "assets/images/rank.png";

    PanelAttendanceRank(const toolkit::AppContext &context, int pid, QPointer<RouteProgramHomeController> home = {},
                        std::shared_ptr<int> savedOffset = {}, QWidget *parent = nullptr);
    ~PanelAttendanceRank() override;

    int pid() const { return m_pid; }
    PanelAttendacneRankController *controller() const { return m_controller; }
    BannerRotator *rotator() const { return m_rotator; }
    BannerStrip *bannerStrip() const { return m_strip; }
    AsyncContent *content() const { return m_content; }
    FastScrollArea *scrollArea() const { return m_scroll; }
    // The listener's own row, when shown.
    QWidget *myRow() const { return m_myRow.data(); }
    QPushButton *attendButton() const { return m_attend; }
    bool attendShown() const;
    bool attendGrey() const;

    // The own row: "<name>(<masked ID>)", the region, "<n>회".
    static QWidget *buildMyRow(const QString &name, const QString &userID, const QString &area, int count);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void rebuildRows();
    void refreshButton();
    void onAttendPressed();
    void placeButton();
    int coveredBottom() const;

    toolkit::AppContext m_context;
    int m_pid;
    QPointer<RouteProgramHomeController> m_home;
    std::shared_ptr<int> m_savedOffset;
    BannerRotator *m_rotator;
    PanelAttendacneRankController *m_controller;
    BannerStrip *m_strip = nullptr;
    AsyncContent *m_content = nullptr;
    FastScrollArea *m_scroll = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QPointer<QWidget> m_myRow;
    QPushButton *m_attend = nullptr;
    bool m_rowsBuilt = false;
    bool m_restoring = false;
};
