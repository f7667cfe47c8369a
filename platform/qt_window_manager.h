#pragma once

#include "platform/window_manager.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

namespace platform {

// The window manager over one top-level Qt widget. Without a window every operation does
// nothing and the queries answer the defaults.
class QtWindowManager final : public IWindowManager
{
    Q_OBJECT
public:
    explicit QtWindowManager(QWidget *window = nullptr, QObject *parent = nullptr);
    ~QtWindowManager() override;

    void attach(QWidget *window);
    QWidget *window() const { return m_window; }

    void ensureInitialized() override;
    std::optional<ScreenInfo> currentScreen() const override;

    QSize size() const override;
    void setSize(QSize size) override;
    void setMinimumSize(QSize size) override;
    void setMaximumSize(QSize size) override;
    void setFixedSize(QSize size) override;
    bool isResizable() const override { return m_resizable; }
    void setResizable(bool resizable) override;
    void setAlignment(WindowAlignment alignment) override;

    double opacity() const override;
    void setOpacity(double opacity) override;

    void setTitle(const QString &title) override;
    void setTitleBarStyle(TitleBarStyle style, bool windowButtonVisibility) override;
    void setBackgroundColor(const QColor &color) override;
    void setSkipTaskbar(bool skip) override;

    void startDragging() override;

    bool isFullScreen() const override;
    void setFullScreen(bool fullScreen) override;

    bool isVisible() const override;
    void show() override;
    bool isFocused() const override;
    void focus() override;
    bool isMinimized() const override;
    void minimize() override;
    bool isMaximized() const override;
    void maximize() override;
    void unmaximize() override;
    void restore() override;
    void close() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyLimits();
    void setFlag(Qt::WindowType flag, bool on);

    QPointer<QWidget> m_window;
    bool m_resizable = true;
    std::optional<QSize> m_minimumSize;
    std::optional<QSize> m_maximumSize;
};

} // namespace platform
