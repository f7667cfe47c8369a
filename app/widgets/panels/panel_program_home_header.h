#pragma once

#include "app/models/model_program.h"

#include <QCoroTask>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class RoziziImageView;
class RouteProgramHomeController;
class TabStrip;
class OnairProgramProvider;

// The programme home's collapsing header: the programme's pictures with the three buttons
// (information, subscribe, attendance) and the title picture while expanded; the air time
// and name with the round person picture while collapsed; the back button, the detail
// controls of an open detail page, and the tab strip along its bottom edge.
class PanelProgramHomeHeader : public QWidget
{
    Q_OBJECT
public:
    PanelProgramHomeHeader(RouteProgramHomeController &controller, TabStrip *tabs, QWidget *parent = nullptr);

    // Decodes the programme's background and decoration on a worker thread and keeps them,
    // so that a header made for the programme afterwards finds them ready (a header without
    // them decodes them itself, holding the window for a while).
    static QCoro::Task<void> preparePictures(ModelProgram program);

    QToolButton *backButton() const { return m_back; }
    QPushButton *infoButton() const { return m_info; }
    QPushButton *subscribeButton() const { return m_subscribe; }
    QPushButton *attendButton() const { return m_attend; }
    QWidget *collapsedTitle() const { return m_collapsedTitle; }
    QWidget *detailControls() const { return m_controls; }

    // Lays the children out for the controller's current offset and look.
    void relayout();
    // Keeps the row of buttons clear of what lies over the header's right-hand side (the
    // main screen's live icons).
    void setRightRoom(int room);

Q_SIGNALS:
    void backTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void rebuildControls();

    RouteProgramHomeController &m_controller;
    TabStrip *m_tabs;
    QPixmap m_background;
    QPixmap m_decoration;
    QToolButton *m_back;
    QWidget *m_buttonRow;
    QPushButton *m_info;
    QPushButton *m_subscribe;
    QPushButton *m_attend;
    RoziziImageView *m_person = nullptr;
    RoziziImageView *m_titlePicture = nullptr;
    // The programme's name in the title's place while no title picture is drawn there.
    QLabel *m_titleName = nullptr;
    QWidget *m_collapsedTitle;
    QWidget *m_controls;
    double m_rowScale = 1.0;
    int m_rightRoom = 0;
};
