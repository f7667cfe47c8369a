#pragma once

#include <QList>
#include <QString>

class AsyncContent;
class CommonAppBar;
class FastScrollArea;
class QVBoxLayout;
class QWidget;

namespace settingspage {

// Lays screen out as the settings screens are: the common app bar with its back button and
// title on top, body under it on white. Answers the app bar.
CommonAppBar *build(QWidget *screen, const QString &title, QWidget *body, QList<QWidget *> actions = {});

// Lays a bottom tab's screen out: on white, the common app bar with the title and no back
// button on top. Answers the column for what goes under it.
QVBoxLayout *tabColumn(QWidget *screen, const QString &title);

// content in a frameless list area whose wheel steps move step more, made in parent when one
// is given (a list put in place before it is filled is not styled twice).
FastScrollArea *scrolling(QWidget *content, int step, QWidget *parent = nullptr);

// Makes rows the scrolled content of body; answers the rows' column.
QVBoxLayout *rowList(AsyncContent *body, QWidget *rows, int step);
// Deletes every row of column.
void clearRows(QVBoxLayout *column);

} // namespace settingspage
