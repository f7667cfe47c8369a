// The gallery's check of a layer over the whole window: a control of it that lies where the
// layer lets the page show through fails, one on the layer's own ground passes.
#include "tests/gallery/gallery_layer_checks.h"

#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A guide over a page: a light shade over its top and bottom 60 px, its own black ground
// between them.
class PlantedGuide final : public QWidget
{
public:
    explicit PlantedGuide(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("mainGuide"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 191));
        painter.fillRect(rect().adjusted(0, 60, 0, -60), Qt::black);
    }
};

} // namespace

TEST(GalleryLayerChecks, AGuidesControlOverTheShadeFailsAndOneOnItsGroundPasses)
{
    struct Case
    {
        const char *name;
        QRect button;
        bool fails;
    };
    const Case cases[] = {
        {"on the ground", QRect(200, 100, 120, 40), false},
        {"on the ground's last row", QRect(200, 300, 120, 40), false},
        {"over the bottom bar", QRect(200, 330, 120, 40), true},
        {"touching the bottom bar by a row", QRect(200, 301, 120, 40), true},
        {"over the top tabs", QRect(300, 30, 40, 40), true},
        {"past the window's edge", QRect(380, 100, 40, 40), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(400, 400);
        auto *page = new QPushButton(QStringLiteral("전체"), &window);
        page->setGeometry(0, 340, 400, 60);
        auto *guide = new PlantedGuide(&window);
        guide->setGeometry(window.rect());
        auto *button = new QPushButton(QStringLiteral("다시 보지 않기"), guide);
        button->setObjectName(QStringLiteral("guideClose"));
        button->setGeometry(c.button);
        window.show();
        const QStringList faults = gallery::coveringLayerFaults(&window);
        if (c.fails) {
            ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(faults.constFirst().startsWith(QStringLiteral("guideClose: lies where mainGuide lets the page show through")))
                << faults.constFirst().toStdString();
        } else {
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
}
