#pragma once

#include "account/src/presentation/view/auth_page.h"

#include <memory>

class QPushButton;

namespace vav_auth {

class StateWebviewPage;
class WebView;
class WebviewSubpage;

// "본인 인증": the identity verification in a web view and, once certified, "다음으로
// 진행". Its route closes with a bool, the account state's certified flag.
class WebviewPage : public AuthPage
{
    Q_OBJECT
public:
    // The request types: the password find, and the phone re-verification of the member data.
    static constexpr int kPasswordFind = 2;
    static constexpr int kPhoneReverification = 3;

    explicit WebviewPage(int requestType, QWidget *parent = nullptr);
    ~WebviewPage() override;

    StateWebviewPage *presenter() const { return m_state; }
    WebviewSubpage *subpage() const { return m_subpage; }

protected:
    void refresh() override;

private:
    StateWebviewPage *m_state;
    std::unique_ptr<WebView> m_view;
    WebviewSubpage *m_subpage;
    QPushButton *m_next;
};

} // namespace vav_auth
