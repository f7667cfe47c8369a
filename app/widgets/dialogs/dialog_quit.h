#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

// "dod 앱을 종료하시겠습니까?" with "앱 종료" and "취소" and the question icon, on the root
// navigator of context; true only for "앱 종료".
QCoro::Task<bool> askToQuitApp(QPointer<QWidget> context, bool barrierDismissible);
