#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>

class DialogPresenter;
class QWidget;

// What the listener opens outside the application: a web page in the browser, a folder of
// the application's own in the file explorer. Both go through the system's one opener
// (platform::urlLauncher(), which logs a failure in one line) and, when nothing could open
// the target, tell the listener so through dialogs, from the page asked from. Each completes
// when the system has answered (and a failure has been told): whether it was opened. Neither
// holds the window meanwhile.
namespace outside {

inline const QString kPageNotOpened = QStringLiteral("웹 페이지를 열지 못하였습니다.\n기본 웹 브라우저 설정을 확인해 주십시오.");
inline const QString kFolderNotOpened = QStringLiteral("폴더를 열지 못하였습니다.\n기본 파일 탐색기 설정을 확인해 주십시오.");

// An address that is no web page is refused at once and not told: the screens check the
// links the servers send before they offer them, and log what they refuse.
QCoro::Task<bool> openPage(DialogPresenter &dialogs, QPointer<QWidget> from, QUrl page);
QCoro::Task<bool> openFolder(DialogPresenter &dialogs, QPointer<QWidget> from, QString folder);

} // namespace outside
