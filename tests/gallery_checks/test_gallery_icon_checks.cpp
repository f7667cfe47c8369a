// The gallery's icon check on planted buttons: an icon drawn at another size than its slot,
// or scaled up from its files, at ratio 1 or 2, fails; one drawn from files of its slot's
// size and twice it passes.
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/controls/control_player_icon_button.h"
#include "app/widgets/controls/live_panel.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "tests/gallery/gallery_icon_checks.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A 16 × 16 icon with a 32 × 32 file beside it: its files' sizes at ratio 1 and 2.
constexpr auto kSixteen = "assets/images/ic_live/ic_refresh.png";

// Wraps a single image as an icon, so no second file stands behind it: for a 16 × 16 slot at ratio
// 2, which needs 32 × 32 pixels, it has only 16 × 16 to draw from.
QIcon oneFile(const QString &path)
{
    return QIcon(QPixmap::fromImage(assetImage(path)));
}

} // namespace

TEST(GalleryIconChecks, AnIconDrawnOtherThanAtItsSlotFromItsFilesFails)
{
    const QString sixteen = QString::fromLatin1(kSixteen);
    // The expected results below rest on this size, so the test stops here if the asset changes.
    ASSERT_EQ(assetSize(sixteen), QSize(16, 16));
    struct Case
    {
        const char *name;
        // Creates the widget as a child of the given window, which then owns and deletes it.
        std::function<QWidget *(QWidget *)> plant;
        bool fails;
    };
    // The returned function is called after this one has ended, so it keeps its own copies of the
    // icon and slot.
    const auto button = [](QIcon icon, QSize slot) {
        return [icon, slot](QWidget *window) -> QWidget * {
            auto *made = new QPushButton(window);
            made->setIcon(icon);
            made->setIconSize(slot);
            return made;
        };
    };
    // With files of 16 and 32 pixels, a 12 slot needs 24 at ratio 2 and a 16 slot needs 32, so
    // both are covered; a 25 slot needs 50, more than either file has.
    const Case cases[] = {
        {"its files in its slot", button(assetIcon(sixteen), QSize(16, 16)), false},
        {"its files in a smaller slot", button(assetIcon(sixteen), QSize(12, 12)), false},
        {"a file smaller than its slot", button(assetIcon(sixteen), QSize(25, 25)), true},
        {"without a file twice its slot", button(oneFile(sixteen), QSize(16, 16)), true},
        {"a tinted icon of its files", button(assetIcon(sixteen, QColor(Qt::white)), QSize(16, 16)), false},
        {"a player icon button larger than its file",
         [&](QWidget *window) -> QWidget * { return new PlayerIconButton(sixteen, 25, QColor(), window); },
         true},
        {"a player icon button of its file's size",
         [&](QWidget *window) -> QWidget * { return new PlayerIconButton(sixteen, 16, QColor(), window); },
         false},
        {"an asset icon's box larger than its file",
         [&](QWidget *window) -> QWidget * { return new AssetIcon(sixteen, QSize(25, 25), std::nullopt, window); },
         true},
        {"an asset icon's box smaller than its file",
         [&](QWidget *window) -> QWidget * { return new AssetIcon(sixteen, QSize(12, 12), std::nullopt, window); },
         false},
        {"a bundled picture's view drawing it larger than its file",
         [&](QWidget *window) -> QWidget * { return new RoziziImageView({.path = sixteen, .fit = BoxFit::contain, .width = 25, .height = 25}, window); },
         true},
        {"a bundled picture's view drawing it at its file's size",
         [&](QWidget *window) -> QWidget * { return new RoziziImageView({.path = sixteen, .width = 16}, window); },
         false},
        {"a live icon wider than its file",
         [&](QWidget *window) -> QWidget * {
             // The constructor is given no size, so the width is set afterwards; the height stays
             // the panel's own, leaving the width as what the case changes.
             auto *icon = new LivePanel(sixteen, window);
             icon->resize(25, LivePanel::kHeight);
             return icon;
         },
         true},
    };
    // Each case gets a window of its own, so a finding can come only from the widget planted in
    // it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(100, 100);
        QWidget *planted = c.plant(&window);
        // Findings begin with the object's name, so it must be set before the check runs for the
        // test below to recognise its widget.
        planted->setObjectName(QStringLiteral("planted"));
        const QStringList faults = gallery::iconFaults(&window);
        // One bad icon must give exactly one finding, even where it is too small at both ratios.
        EXPECT_EQ(faults.size(), c.fails ? 1 : 0) << faults.join(QLatin1Char('\n')).toStdString();
        // EXPECT_EQ does not end the test when it fails, so the list may still be empty here, and
        // first() must not be called on an empty list.
        if (c.fails && !faults.isEmpty()) {
            EXPECT_TRUE(faults.first().startsWith(QLatin1String("planted"))) << faults.first().toStdString();
        }
    }
}
