#pragma once

#include <QWidget>

class QToolButton;
class TabStrip;

// The white bar of the listener's own lists: a back arrow that closes the screen and the
// screen's tabs in the title's place. The tabs' pages are the strip's, laid out by the screen.
class MyTabBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 80;

    explicit MyTabBar(QWidget *parent = nullptr);

    TabStrip *tabs() const { return m_tabs; }
    QToolButton *backButton() const { return m_back; }

private:
    QToolButton *m_back;
    TabStrip *m_tabs;
};
