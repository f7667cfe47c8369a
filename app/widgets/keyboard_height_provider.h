#pragma once

#include <QWidget>

// Shows its child and hands the height an on-screen keyboard takes at the bottom of the
// screen to AppManager::setKeyboardHeight, when built and whenever that height changes.
// (AppManager keeps only heights above its default, so the desktop's 0 changes nothing.)
class KeyboardHeightProvider : public QWidget
{
    Q_OBJECT
public:
    explicit KeyboardHeightProvider(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

private:
    void reportInset();

    QWidget *m_child;
};
