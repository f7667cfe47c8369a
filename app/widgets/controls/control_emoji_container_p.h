#pragma once

#include "app/widgets/controls/control_emoji_container.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ControlEmojiContainerMessenger;
class QStackedWidget;
class QPushButton;

// One page of the emoji picker: the pictures of one class in a grid of five columns, 5
// apart, with 10 around; a tap on a picture chooses it for the next line.
class EmojiGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    static constexpr int kSpacing = 5;
    static constexpr int kPadding = 10;

    EmojiGrid(int emoClass, ControlEmojiContainerMessenger &messenger, QWidget *parent = nullptr);

    int emoClass() const { return m_emoClass; }
    int cellCount() const { return m_count; }
    // The side of a square cell in a grid of width.
    static int cellSide(int width);
    // The code (from 1) of the cell at point in a grid of width with count cells; 0 for a
    // point between cells or beyond the last.
    static int cellAt(QPoint point, int width, int count);
    // The rectangle of the cell of code (from 1).
    static QRect cellRect(int code, int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_emoClass;
    int m_count;
    ControlEmojiContainerMessenger *m_messenger;
};

// The emoji picker: two pages (stills, animated) switched by the tab bar below them, in a
// white box as high as the keyboard height. Made anew each time it opens (the first tab
// shows).
class EmojiPicker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTabBarHeight = 40;

    explicit EmojiPicker(ControlEmojiContainerMessenger &messenger, QWidget *parent = nullptr);

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    EmojiGrid *page(int index) const;
    QPushButton *tab(int index) const { return index == 0 ? m_firstTab : m_secondTab; }

private:
    void updateTabs();

    QStackedWidget *m_pages;
    QPushButton *m_firstTab;
    QPushButton *m_secondTab;
    int m_tabIndex = 0;
};
