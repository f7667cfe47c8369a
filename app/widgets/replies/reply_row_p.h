#pragma once

// Also included by: tile_reply_normal_view.cpp

#include <QString>

class QLabel;
class QWidget;

// A small grey line of a reply row or a reply list's header.
QLabel *replyGreyLabel(const QString &text, QWidget *parent);
