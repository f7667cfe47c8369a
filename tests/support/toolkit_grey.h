#pragma once

#include <QPalette>
#include <QPoint>
#include <QRgb>
#include <QString>

#include <optional>

class QImage;

namespace testing_support {

// Qt's own window grey: the Fusion style's window and button colour, which shows wherever a
// page, sheet or list leaves its ground unpainted under the toolkit's palette. No colour of
// the application's theme is this grey.
inline constexpr QRgb kToolkitGrey = 0xFFEFEFEF;

// The top left of the first patch of 3 x 3 pixels of that grey in image, row by row from the
// top; none where it shows nowhere. A pixel or a line of it alone (where an edge is smoothed
// between two colours) is no patch.
std::optional<QPoint> toolkitGreyPatch(const QImage &image);

// For one test: the application styled by a style sheet, as the application is (which keeps a
// widget's palette from reaching its children), over the palette given; the application's own
// palette and style sheet come back at its end.
class StyledApplication
{
public:
    explicit StyledApplication(const QPalette &palette);
    ~StyledApplication();
    StyledApplication(const StyledApplication &) = delete;
    StyledApplication &operator=(const StyledApplication &) = delete;

private:
    QPalette m_palette;
    QString m_styleSheet;
};

} // namespace testing_support
