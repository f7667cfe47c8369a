#pragma once

#include "account/src/presentation/presenter/state_page.h"

namespace vav_auth {

// The find-result page's presenter. The page only shows what it was given; the back action
// returns to the find page.
class StateFindResultPage : public StatePage
{
    Q_OBJECT
public:
    using StatePage::StatePage;
};

} // namespace vav_auth
