/*
 * Builds a KeyboardHeightProvider around a label and checks that a height of 300 stored earlier in
 * AppManager survives, resetting that static state before and after.
 */
#include "app/managers/manager_app.h"
#include "app/widgets/keyboard_height_provider.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(KeyboardHeightProvider, TheDesktopsZeroInsetLeavesTheHeightAlone)
{
    AppManager::resetForTesting();
    AppManager::setKeyboardHeight(300);
    KeyboardHeightProvider provider(new QLabel(QStringLiteral("chat")));
    EXPECT_EQ(AppManager::keyboardHeight(), 300);
    EXPECT_NE(provider.child(), nullptr);
    AppManager::resetForTesting();
}

} // namespace
