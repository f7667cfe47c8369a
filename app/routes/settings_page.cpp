/*
 * Puts together the common layout of the settings screens and bottom tabs from an app bar, a white
 * background and a column without margins. build() and tabColumn() share underBar(), while
 * rowList() puts its rows into a body through scrolling().
 */
#include "app/routes/settings_page.h"

#include "app/widgets/controls/common_app_bar.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"

#include <QVBoxLayout>

namespace settingspage {

namespace {

// screen on white with a column of its own, bar on top.
QVBoxLayout *underBar(QWidget *screen, CommonAppBar *bar)
{
    // A plain child widget does not paint its palette's Window colour unless this is on.
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, Qt::white);
    screen->setPalette(palette);
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    return column;
}

} // namespace

CommonAppBar *build(QWidget *screen, const QString &title, QWidget *body, QList<QWidget *> actions)
{
    auto *bar = new CommonAppBar(true, title, std::move(actions));
    // Stretch 1 gives body all the height the bar leaves.
    underBar(screen, bar)->addWidget(body, 1);
    return bar;
}

QVBoxLayout *tabColumn(QWidget *screen, const QString &title)
{
    return underBar(screen, new CommonAppBar(false, title));
}

FastScrollArea *scrolling(QWidget *content, int step, QWidget *parent)
{
    auto *scroll = new FastScrollArea(step, parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QVBoxLayout *rowList(AsyncContent *body, QWidget *rows, int step)
{
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    body->setContent(scrolling(rows, step));
    return column;
}

void clearRows(QVBoxLayout *column)
{
    // takeAt() answers null once the column is empty. A layout item does not own its widget, so
    // both are deleted, and at once: a row must not call this from its own signal handler.
    while (QLayoutItem *item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace settingspage
