#include "app/main/app_look.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/focus_ring.h"
#include "toolkit/second_press_guard.h"
#include "toolkit/toolkit_palette.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

namespace {

constexpr int kFontPixelSize = RoziziTheme::textStyle(ThemeText::small).pixelSize;
constexpr int kScrollBarThickness = 6;

QString scrollBarStyleSheet()
{
    const QString handle = QColor(RoziziTheme::grey).name();
    return QStringLiteral("QScrollBar:vertical { background: transparent; border: none; margin: 0px; width: %1px; }"
                          "QScrollBar:horizontal { background: transparent; border: none; margin: 0px; height: %1px; }"
                          "QScrollBar::handle { background: %2; border-radius: %3px; }"
                          "QScrollBar::handle:vertical { min-height: 24px; }"
                          "QScrollBar::handle:horizontal { min-width: 24px; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { border: none; background: none; width: 0px; height: 0px; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(kScrollBarThickness)
        .arg(handle)
        .arg(kScrollBarThickness / 2);
}

} // namespace

void setUpAppLook(QApplication &app)
{
    // One style everywhere: the screens draw their own controls, and the few stock ones left
    // look the same on every system.
    // The keyboard's focus shows as the theme's ring around a button, never as Qt's own box.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(FocusRing::withoutFocusMarks(style));
    FocusRing::install();
    // Light, whatever the desktop's colour scheme: the theme's ground under every page, sheet
    // and list, and its colours for selections.
    QApplication::setPalette(RoziziTheme().palette(QApplication::style()->standardPalette()));
    // Texts keep the sizes the screens give them whatever the system's text scale: the font is
    // set in pixels.
    QFont font(QStringLiteral("Noto Sans CJK KR"));
    font.setPixelSize(kFontPixelSize);
    QApplication::setFont(font);
    app.setStyleSheet(scrollBarStyleSheet());
    // Every dialog, sheet and card dims the page behind it with the theme's one barrier.
    toolkit::installPalette({.barrier = RoziziTheme::color(ThemeColor::barrier)});
    // A double click is one click on every control of every window, the account pages too.
    toolkit::SecondPressGuard::install();
}
