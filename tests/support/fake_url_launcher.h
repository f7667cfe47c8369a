#pragma once

#include "platform/url_launcher.h"

#include <QList>
#include <QUrl>

namespace fakes {

// A browser that opens nothing: it records every address it was asked to open. Installed
// as the platform's while it lives.
class FakeUrlLauncher final : public platform::IUrlLauncher
{
public:
    FakeUrlLauncher();
    ~FakeUrlLauncher() override;
    FakeUrlLauncher(const FakeUrlLauncher &) = delete;
    FakeUrlLauncher &operator=(const FakeUrlLauncher &) = delete;

    bool launch(const QUrl &url) override;

    QList<QUrl> launched;
};

} // namespace fakes
