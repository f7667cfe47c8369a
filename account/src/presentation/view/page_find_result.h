#pragma once

#include "account/src/presentation/view/auth_page.h"

namespace vav_auth {

class StateFindResultPage;

// The ID that was found, under the find page's title. Its route closes with nothing.
class FindResultPage : public AuthPage
{
    Q_OBJECT
public:
    FindResultPage(const QString &title, const QString &userID, QWidget *parent = nullptr);

    QString userID() const { return m_userID; }

private:
    QString m_userID;
    StateFindResultPage *m_state;
};

} // namespace vav_auth
