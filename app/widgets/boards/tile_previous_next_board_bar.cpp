/*
 * Shows up to two rows leading from a detail page to its neighbouring entries. A click hands the
 * row's shortcut to a static coroutine, which closes the page holding the bar and then works from
 * the navigator, because the bar itself may not survive that step.
 */
#include "app/widgets/boards/tile_previous_next_board_bar.h"

#include "app/navigation/rozizi_navigator.h"
#include "app/utils/rozizi_theme.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/others_text.h"
#include "toolkit/route.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "TilePreviousNextBoardBar";

} // namespace

TilePreviousNextBoardBar::TilePreviousNextBoardBar(std::optional<BoardShortcutInfo> previous, std::optional<BoardShortcutInfo> next,
                                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("boardShortcutBar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The divider belongs to the previous row, so it is there even when no next row follows, and a
    // next row alone has none. A missing side leaves its pointer null, so callers of previousRow()
    // and nextRow() must check.
    if (previous) {
        m_previous = row(*previous, true);
        layout->addWidget(m_previous);
        auto *divider = new QFrame;
        divider->setFixedHeight(1);
        divider->setStyleSheet(RoziziTheme::sheet(u"QFrame { background: @lineLight; }"));
        layout->addWidget(divider);
    }
    if (next) {
        m_next = row(*next, false);
        layout->addWidget(m_next);
    }
}

QPushButton *TilePreviousNextBoardBar::row(const BoardShortcutInfo &shortcut, bool previous)
{
    auto *button = new QPushButton;
    button->setObjectName(previous ? QStringLiteral("boardPrevious") : QStringLiteral("boardNext"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // A push button takes its size hint from its own text and icon, both unset here, and not from
    // the labels laid out inside it; the minimum height gives them room.
    button->setMinimumHeight(48);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; background: white; }"));
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(8);
    auto *arrow = new QLabel(previous ? QStringLiteral("▲") : QStringLiteral("▼"));
    arrow->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @tiny; }"));
    auto *word = new QLabel(previous ? QStringLiteral("이전글") : QStringLiteral("다음글"));
    word->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @small; }"));
    QLabel *title = toolkit::others_text::label(shortcut.title, 1);
    title->setObjectName(QStringLiteral("boardShortcutTitle"));
    title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textStrong; @small; }"));
    // Without this the labels would lie over the button and take the presses meant for it.
    for (QLabel *label : {arrow, word, title})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(arrow);
    layout->addWidget(word);
    layout->addWidget(title, 1);
    QPointer<QWidget> self(this);
    // The shortcut is copied into the handler, and open gets its own copy, so neither needs the
    // bar to live on.
    connect(button, &QPushButton::clicked, this,
            [self, shortcut] { toolkit::fireAndForget(open(self, shortcut), QString::fromLatin1(kTag)); });
    return button;
}

// Static, so that it can go on without the bar. The order matters: find the navigator, pop the
// page, then push from the page that has come to the top.
QCoro::Task<void> TilePreviousNextBoardBar::open(QPointer<QWidget> bar, BoardShortcutInfo shortcut)
{
    if (!bar)
        co_return;
    // Looked up before the pop, while the bar is still inside the navigator; afterwards it may be
    // gone.
    QPointer<toolkit::Navigator> navigator = toolkit::Navigator::of(bar);
    // The page answers its opener through its own pop handling.
    RoziziNavigator::pop(bar);
    const QString link = shortcut.link();
    // The page has already been left here, so a shortcut without a link just closes it. A todj
    // shortcut also goes no further unless the bar outlived the pop.
    if (!navigator || link.isEmpty() || (shortcut.kind == DetailTextType::todj && !bar))
        co_return;
    // After the pop this is the route that lay under the detail page; its host serves as the
    // context for the push in place of the bar.
    toolkit::Route *below = navigator->currentRoute();
    if (!below || !below->host())
        co_return;
    auto pushing = RoziziNavigator::pushNamed(below->host(), link);
    const QVariant result = co_await std::move(pushing);
    // Runs only after a push was made and its page returned; a page that closes without a result
    // gives false.
    if (shortcut.callback)
        shortcut.callback(result.toBool());
}
