#pragma once

#include <QScrollArea>

// The vertical list area of the screens: each wheel step moves the platform's amount plus
// the list's own step; reachedEnd only when the list stands exactly at its end (a page
// loader's trigger); scrollToRow brings a row of the content's layout to the top; with
// pull-to-refresh on, wheeling further up while at the top asks for a refresh. Inside the
// main screen its viewport ends where the bottom bar and the floating panel begin, so the
// last rows can always be scrolled into sight; an area within another's content leaves that
// to the outer one.
class FastScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    // The wheel travel (in wheel units, 120 a notch) beyond the top that asks for a refresh.
    static constexpr int kPullToRefresh = 240;

    explicit FastScrollArea(int step, QWidget *parent = nullptr);

    int step() const { return m_step; }
    void setPullToRefresh(bool on) { m_pullToRefresh = on; }
    // For an area whose page keeps clear of the floating panel itself (a row pinned under
    // the list, above the panel): the viewport then reaches the area's bottom.
    void leaveBottomPanelToPage() { m_pageKeepsClear = true; }
    // Scrolls so that item row of the content widget's layout is at the top (as far as the
    // range goes). False when there is no such row.
    bool scrollToRow(int row);

    // Whether a list at value in [0, maximum] stands at its end: only exactly at it, and only
    // when it scrolls at all.
    static bool isAtEnd(int value, int maximum) { return maximum > 0 && value == maximum; }

Q_SIGNALS:
    void reachedEnd();
    void refreshRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void checkEnd();

    int m_step;
    bool m_pullToRefresh = false;
    bool m_wasAtEnd = false;
    bool m_followsBottomPanel = false;
    bool m_pageKeepsClear = false;
    int m_pulled = 0;
};
