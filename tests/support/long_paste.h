#pragma once

#include "testkit/wait.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace testing_support {

// What a listener pastes by mistake: one line of a megabyte.
inline QString megabyteLine()
{
    return QString(1 << 20, QLatin1Char('x'));
}

inline QString textOf(const QWidget *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    if (const auto *area = qobject_cast<const QPlainTextEdit *>(field))
        return area->toPlainText();
    ADD_FAILURE() << "not a text field: " << field->metaObject()->className();
    return {};
}

// Gives field the text "abcd" with the cursor between "b" and "c".
inline void holdFourWithTheCursorInTheMiddle(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->setText(QStringLiteral("abcd"));
        line->setCursorPosition(2);
    } else if (auto *area = qobject_cast<QPlainTextEdit *>(field)) {
        area->setPlainText(QStringLiteral("abcd"));
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(2);
        area->setTextCursor(cursor);
    }
}

// Checks that field, holding "abcd" with the cursor after "ab", came out of a megabyte paste
// with the line cut at the cursor to exactly maxLength characters, "cd" kept after it.
inline void expectCutAtTheCursor(const QWidget *field, int maxLength)
{
    const QString text = textOf(field);
    ASSERT_EQ(text.size(), maxLength);
    EXPECT_EQ(text, QStringLiteral("ab") + QString(maxLength - 4, QLatin1Char('x')) + QStringLiteral("cd"));
}

// Ctrl+V pressed in field's window with a megabyte line on the clipboard, field holding
// "abcd" with the cursor after "ab": the key returns within a second of real time (a paste laid
// out whole held the window for seconds; a busy machine stretches the bounded one) and field
// holds maxLength characters, the pasted line cut at the cursor and "cd" after it. A further
// key then inserts nothing.
inline void expectLongPasteBounded(QWidget *field, int maxLength)
{
    QWidget *top = field->window();
    QApplication::setActiveWindow(top);
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(field->hasFocus());
    holdFourWithTheCursorInTheMiddle(field);
    QGuiApplication::clipboard()->setText(megabyteLine());
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(top->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    const qint64 elapsedMs = timer.elapsed();
    QGuiApplication::clipboard()->clear();
    EXPECT_LE(elapsedMs, scaledWaitMs(1000));
    expectCutAtTheCursor(field, maxLength);
    QTest::keyClick(top->windowHandle(), Qt::Key_Z);
    EXPECT_EQ(textOf(field).size(), maxLength);
    EXPECT_FALSE(textOf(field).contains(QLatin1Char('z')));
}

// A megabyte line dropped on field between "b" and "c" of its "abcd": the drop returns
// within a second of real time and leaves maxLength characters, "cd" after the dropped text.
inline void expectLongDropBounded(QWidget *field, int maxLength)
{
    holdFourWithTheCursorInTheMiddle(field);
    // A text area takes drops on its viewport; the point is where the cursor stands.
    QWidget *target = field;
    QPoint at;
    if (auto *area = qobject_cast<QPlainTextEdit *>(field)) {
        target = area->viewport();
        at = area->cursorRect().center();
    } else if (auto *line = qobject_cast<QLineEdit *>(field)) {
        for (int x = 0; x < line->width(); ++x) {
            if (line->cursorPositionAt(QPoint(x, line->height() / 2)) == 2) {
                at = QPoint(x, line->height() / 2);
                break;
            }
        }
    }
    QMimeData data;
    data.setText(megabyteLine());
    QElapsedTimer timer;
    timer.start();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    const qint64 elapsedMs = timer.elapsed();
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_LE(elapsedMs, scaledWaitMs(1000));
    expectCutAtTheCursor(field, maxLength);
}

} // namespace testing_support
