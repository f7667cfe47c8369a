#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class RouteOnairController;

// The transparent tab bar of the on-air screen: the names of the three channels and
// "팟캐스트 ", each in an equal cell 56 high, shrunk to fit on one line. The chosen label is
// white, 16 px, bold, with a soft dark shadow; the others white at 60 %. The labels follow
// the pages as they move; a tap on a label moves the pages there.
class ControlOnairAppbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static constexpr int kFontPixelSize = 16;
    static const QString kPodcastLabel; // "팟캐스트 "

    explicit ControlOnairAppbar(RouteOnairController &controller, QWidget *parent = nullptr);

    static QStringList labels();
    // How much label i is the chosen one, 1 at the page's position, 0 a page away or more.
    static double selectedness(int index, double position);
    QAbstractButton *tab(int index) const { return m_tabs.value(index).data(); }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow(double position);

    RouteOnairController &m_controller;
    QList<QPointer<QAbstractButton>> m_tabs;
};
