#pragma once

#include "app/utils/rozizi_theme.h"

#include <QAbstractButton>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPainter;
class QRectF;
class RouteOnairController;

// The transparent tab bar of the on-air screen: the names of the three channels and
// "팟캐스트 ", each in an equal cell 56 high, shrunk to fit on one line. The chosen label is
// white, 16 px, bold; the others white at 60 %; every label has a soft dark shadow, so it
// stays legible over light pages too. The labels follow the pages as they move; a tap on a
// label moves the pages there.
class ControlOnairAppbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static constexpr int kFontPixelSize = RoziziTheme::textStyle(ThemeText::title).pixelSize;
    static const QString kPodcastLabel; // "팟캐스트 "

    explicit ControlOnairAppbar(RouteOnairController &controller, QWidget *parent = nullptr);

    static QStringList labels();
    // How much label i is the chosen one, 1 at the page's position, 0 a page away or more.
    static double selectedness(int index, double position);
    // Paints one label centred in cell, as chosen as selectedness says, in font's family.
    static void paintLabel(QPainter &painter, const QRectF &cell, const QString &text, double selectedness, QFont font);
    QAbstractButton *tab(int index) const { return m_tabs.value(index).data(); }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow(double position);

    RouteOnairController &m_controller;
    QList<QPointer<QAbstractButton>> m_tabs;
};
