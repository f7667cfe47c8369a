#pragma once

#include "account/src/data/model/model_enums.h"
#include "account/src/presentation/view/auth_page.h"

namespace vav_auth {

class StateFindPage;

// The find page in its mode: the mode's description, its fields and its button. Its route
// closes with nothing.
class FindPage : public AuthPage
{
    Q_OBJECT
public:
    explicit FindPage(FindMode mode, QWidget *parent = nullptr);

    StateFindPage *presenter() const { return m_state; }

private:
    StateFindPage *m_state;
};

} // namespace vav_auth
