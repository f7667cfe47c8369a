#pragma once

#include <QString>

class QFrame;

class QWidget;

// The thin light-grey line between the rows of a list, made in its parent when one is given.
QFrame *listDivider(const QString &objectName, QWidget *parent = nullptr);
