#pragma once

#include <QString>

#include <optional>

class GotoManager;

// The in-app link kept while its screen builds. A screen takes it once its list has arrived.
class PendingLink
{
public:
    PendingLink() = delete;

    struct Target
    {
        QString screen;
        std::optional<qint64> id; // the entry the link names
        std::optional<int> category;
        std::optional<int> prog;
    };

    // The pending link when it names screen, which then clears it; a link naming another
    // screen stays pending for that screen.
    static std::optional<Target> take(GotoManager &links, const QString &screen);
};
