#include "toolkit/bounded_line_edit.h"

#include "toolkit/plain_text_input.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>

namespace {

using toolkit::plain_text_input::Lines;

// A menu entry's text with its shortcut, as Qt's own menus of a text field show it.
QString withShortcut(const QString &label, QKeySequence::StandardKey key)
{
    if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) || !QGuiApplication::styleHints()->showShortcutsInContextMenus())
        return label;
    return label + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

} // namespace

BoundedLineEdit::BoundedLineEdit(int maxLength, QWidget *parent)
    : QLineEdit(parent)
{
    setMaxLength(maxLength);
}

void BoundedLineEdit::pastePlainText(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString text = toolkit::plain_text_input::clipboardText(mode);
    if (text.isEmpty() && !hasSelectedText())
        return;
    insert(toolkit::plain_text_input::entering(text, Lines::one, roomLeft()));
}

int BoundedLineEdit::roomLeft() const
{
    return toolkit::plain_text_input::roomLeft(maxLength(), int(text().size()), int(selectedText().size()));
}

void BoundedLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        // Qt's paste would ask the clipboard for its text as often as it has formats to try.
        pastePlainText();
        event->accept();
        return;
    }
    if (!isReadOnly()) {
        if (auto typed = toolkit::plain_text_input::enteringKeyEvent(*event, Lines::one, roomLeft())) {
            if (!typed->text().isEmpty())
                QLineEdit::keyPressEvent(typed.get());
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void BoundedLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
        // The selection's middle-click paste.
        deselect();
        pastePlainText(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void BoundedLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (auto cut = toolkit::plain_text_input::enteringInputMethodEvent(*event, Lines::one, roomLeft())) {
        QLineEdit::inputMethodEvent(cut.get());
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void BoundedLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (isReadOnly()) {
        // A read-only field's menu has no paste and does not read the clipboard.
        QLineEdit::contextMenuEvent(event);
        return;
    }
    // Qt's own menu reads the clipboard's whole text, as often as it has formats to try, only
    // to enable its paste entry; this one asks for the formats once and pastes as the keys do.
    QMenu *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool selected = hasSelectedText();
    const bool shown = echoMode() == QLineEdit::Normal;
    QAction *action = menu->addAction(withShortcut(QLineEdit::tr("&Undo"), QKeySequence::Undo), this, &QLineEdit::undo);
    action->setEnabled(isUndoAvailable());
    action = menu->addAction(withShortcut(QLineEdit::tr("&Redo"), QKeySequence::Redo), this, &QLineEdit::redo);
    action->setEnabled(isRedoAvailable());
    menu->addSeparator();
    action = menu->addAction(withShortcut(QLineEdit::tr("Cu&t"), QKeySequence::Cut), this, &QLineEdit::cut);
    action->setEnabled(selected && shown);
    action = menu->addAction(withShortcut(QLineEdit::tr("&Copy"), QKeySequence::Copy), this, &QLineEdit::copy);
    action->setEnabled(selected && shown);
    action = menu->addAction(withShortcut(QLineEdit::tr("&Paste"), QKeySequence::Paste), this, [this] { pastePlainText(); });
    action->setEnabled(toolkit::plain_text_input::clipboardOffersText(QClipboard::Clipboard));
    action = menu->addAction(QLineEdit::tr("Delete"), this, [this] {
        if (hasSelectedText())
            del();
    });
    action->setEnabled(selected);
    menu->addSeparator();
    action = menu->addAction(withShortcut(QLineEdit::tr("Select All"), QKeySequence::SelectAll), this, &QLineEdit::selectAll);
    action->setEnabled(!text().isEmpty() && selectedText().size() != text().size());
    menu->popup(event->globalPos());
    event->accept();
}

void BoundedLineEdit::dropEvent(QDropEvent *event)
{
    if (isReadOnly())
        return QLineEdit::dropEvent(event);
    // The line edit places the text where it was dropped (and moves it when it came from
    // this field); it gets the text cleaned, in data of its own.
    const QString text = toolkit::plain_text_input::cleaned(toolkit::plain_text_input::plainTextOf(event->mimeData()), Lines::one);
    if (text.isEmpty()) {
        event->ignore();
        return;
    }
    QMimeData clean;
    clean.setText(text);
    QDropEvent cleaned(event->position(), event->possibleActions(), &clean, event->buttons(), event->modifiers(), event->type());
    cleaned.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&cleaned);
    event->setDropAction(cleaned.dropAction());
    event->setAccepted(cleaned.isAccepted());
}
