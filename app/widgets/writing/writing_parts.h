#pragma once

#include "app/widgets/writing/to_dj_write.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>

class CountedTextEdit;
class QObject;
class QPushButton;
class QWidget;

// Pieces shared by the pages of the writing sheet.
namespace writing_parts {

// White bold text on a dark rounded box ("보내기", "곡선택").
QPushButton *darkButton(const QString &text, QWidget *parent = nullptr);
// A field in a rounded grey box.
QWidget *boxed(QWidget *field);
// A boxed text field of at most maxLength characters, showing text at first; whatever it then
// holds (also text cut to maxLength) goes to keep, at once and on every change while keeper
// lives.
CountedTextEdit *boxedTextField(int maxLength, const QString &placeholder, const QString &text, QObject *keeper,
                                std::function<void(const QString &)> keep, QWidget *parent);

} // namespace writing_parts
