#pragma once

#include "app/models/board_shortcut.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QPushButton;

// The bar under a detail page: "이전글" and "다음글" with the entries' titles, each only where
// the list has one. A tap leaves the page (which answers its opener), opens the shortcut's
// entry on the same navigator and, when that page returns, runs the shortcut's callback.
class TilePreviousNextBoardBar : public QWidget
{
    Q_OBJECT
public:
    TilePreviousNextBoardBar(std::optional<BoardShortcutInfo> previous, std::optional<BoardShortcutInfo> next,
                             QWidget *parent = nullptr);

    QPushButton *previousRow() const { return m_previous; }
    QPushButton *nextRow() const { return m_next; }

    static QCoro::Task<void> open(QPointer<QWidget> bar, BoardShortcutInfo shortcut);

private:
    QPushButton *row(const BoardShortcutInfo &shortcut, bool previous);

    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
};
