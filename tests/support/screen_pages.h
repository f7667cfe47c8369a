#pragma once

#include "app/managers/root_providers.h"
#include "app/routes/screen_page_factory.h"
#include "app/widgets/dialogs/screen_dialogs.h"

#include <memory>

namespace testing_support {

// Lets the screens of root's context open the application's own pages and show its dialogs,
// as the window's root does (root has no other screen hooks).
inline void provideScreenPages(RootProviders &root)
{
    RootProviders::ScreenHooks hooks;
    hooks.screenPages = std::make_shared<ScreenPageFactory>();
    hooks.dialogs = std::make_shared<ScreenDialogs>();
    root.setScreenHooks(std::move(hooks));
}

} // namespace testing_support
