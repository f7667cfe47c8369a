#pragma once

#include <QString>

class QFrame;

// The thin light-grey line between the rows of a list.
QFrame *listDivider(const QString &objectName);
