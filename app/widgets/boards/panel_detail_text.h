#pragma once

#include "app/controllers/panel_detail_text_controller.h"

#include <QPointer>
#include <QWidget>

class FastScrollArea;
class QLabel;
class ReplyViewBase;
class TilePreviousNextBoardBar;

// The detail page of one board entry: the head (title, author, date and time; a tap on it
// reports), the picture of a photo, the body, the replies of a text or photo, and the
// previous/next bar. Its route never leaves by itself: every request to leave goes through
// the controller, which pops it once with whether the entry changed.
class PanelDetailText : public QWidget
{
    Q_OBJECT
public:
    PanelDetailText(const toolkit::AppContext &context, RouteProgramHomeController *home, DetailTextValues values,
                    QWidget *parent = nullptr);

    PanelDetailTextController &controller() const { return *m_controller; }
    QWidget *head() const { return m_head; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *bodyLabel() const { return m_body; }
    QLabel *dateLabel() const { return m_date; }
    ReplyViewBase *replies() const { return m_replies; }
    TilePreviousNextBoardBar *bar() const { return m_bar; }
    FastScrollArea *scrollArea() const { return m_scroll; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void firstFrame();
    // The pinned reply field keeps clear of the floating panel over the page's bottom.
    void keepClearOfBottomPanel();
    void refresh();

    PanelDetailTextController *m_controller;
    FastScrollArea *m_scroll;
    QWidget *m_head;
    QLabel *m_title;
    QLabel *m_date;
    QLabel *m_body;
    ReplyViewBase *m_replies = nullptr;
    TilePreviousNextBoardBar *m_bar;
    bool m_followsBottomPanel = false;
};
