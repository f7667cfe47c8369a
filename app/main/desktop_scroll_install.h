#pragma once

#include <QObject>

// The application's scroll behaviour: every list (an item view or a scroll area) gets a
// DesktopScrollBehavior when it is first shown, unless it brought a behaviour of its own
// (the lists that the mouse drags too make theirs when they are built). Text editors keep
// their own dragging, which selects text. Installed once on the application; lives as long.
class DesktopScrollInstall : public QObject
{
    Q_OBJECT
public:
    explicit DesktopScrollInstall(QObject *parent = nullptr);
    ~DesktopScrollInstall() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
