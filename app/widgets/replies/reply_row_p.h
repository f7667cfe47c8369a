#pragma once

#include <QString>

class QLabel;
class QWidget;

// A small grey line of a reply row or a reply list's header.
QLabel *replyGreyLabel(const QString &text, QWidget *parent);
