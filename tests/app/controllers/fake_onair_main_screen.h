#pragma once

#include "app/controllers/onair_main_screen.h"

#include <QStringList>

#include <functional>

namespace onair_testing {

// The main screen around the on-air screen: the selected tab is set by the test, the calls
// are recorded.
class FakeMainScreen : public IOnairMainScreen
{
public:
    int selectedPage() const override { return selected; }
    void showPanels() override { calls.append(QStringLiteral("showPanels")); }
    void hidePanels() override { calls.append(QStringLiteral("hidePanels")); }
    void closeChatPanel() override { calls.append(QStringLiteral("closeChatPanel")); }
    void setOnClickOnair(std::function<void()> action) override { onClickOnair = std::move(action); }
    void removeOnClickOnair() override { onClickOnair = nullptr; }

    int selected = kOnairTab;
    QStringList calls;
    std::function<void()> onClickOnair;
};

} // namespace onair_testing
