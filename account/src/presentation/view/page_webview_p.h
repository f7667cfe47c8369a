#pragma once

#include "account/src/presentation/view/page_webview.h"

#include <QWidget>

namespace vav_auth {

class StateWebviewPage;

// The web view at the height the presenter gives, or "본인 인증이 완료되었습니다." once
// certified.
class WebviewSubpage : public QWidget
{
    Q_OBJECT
public:
    WebviewSubpage(StateWebviewPage *state, QWidget *view, QWidget *parent = nullptr);

    void refresh();

private:
    StateWebviewPage *m_state;
    QWidget *m_view;
    QWidget *m_done;
};

} // namespace vav_auth
