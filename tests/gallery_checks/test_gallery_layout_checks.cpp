// The gallery's layout checks on planted pictures: each check must fail the fault it is for.
#include "app/models/model_cs_question.h"
#include "app/navigation/route_wrong_page.h"
#include "app/routes/route_tips_list_p.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/desk_top_window_title_bar.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "testkit/fake_http_server.h"
#include "tests/app/widgets/picture_host.h"
#include "tests/gallery/gallery_layout_checks.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_images.h"
#include "tests/support/toolkit_grey.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

// A picture server with a 20 × 10 and a 600 × 300 picture, the application's cache in a
// temporary folder.
struct PictureServer
{
    fakes::FakeHttpServer server;
    std::optional<picture_testing::PictureHost> host;

    PictureServer()
    {
        server.listen();
        server.route(QStringLiteral("/upload/img_new/small.png"),
                     fakes::FakeReply::bytes(testing_support::pngBytes(Qt::red, QSize(20, 10)), "image/png"));
        server.route(QStringLiteral("/upload/img_new/large.png"),
                     fakes::FakeReply::bytes(testing_support::pngBytes(Qt::blue, QSize(600, 300)), "image/png"));
        host.emplace(server.origin());
    }

    QString at(const char *name) const { return server.origin().toString() + QStringLiteral("/upload/img_new/") + QLatin1String(name); }
};

bool mentionsStretch(const QStringList &faults)
{
    return std::any_of(faults.cbegin(), faults.cend(), [](const QString &fault) { return fault.contains(QLatin1String("stretched")); });
}

// A picture drawn more than 1.5 times its own pixels in either direction fails; one drawn at
// its size, smaller, or just 1.5 times, passes. The large picture is decoded down to its box,
// so only its own size tells how it is drawn.
TEST(GalleryLayoutChecks, APictureDrawnLargerThanOneAndAHalfTimesItsSourceFails)
{
    PictureServer pictures;
    struct Case
    {
        const char *what;
        const char *picture;
        BoxFit fit;
        QSize box;
        bool stretched;
    };
    const Case cases[] = {
        {"a thumbnail on a wide card", "small.png", BoxFit::cover, QSize(400, 200), true},
        {"covering a square four times its height", "small.png", BoxFit::cover, QSize(40, 40), true},
        {"filled higher only", "small.png", BoxFit::fill, QSize(20, 16), true},
        {"filled wider only", "small.png", BoxFit::fill, QSize(31, 10), true},
        {"just one and a half times", "small.png", BoxFit::fill, QSize(30, 15), false},
        {"at its own size", "small.png", BoxFit::cover, QSize(20, 10), false},
        {"contained in a large box", "small.png", BoxFit::scaleDown, QSize(400, 200), false},
        {"a large picture on a small card", "large.png", BoxFit::cover, QSize(50, 50), false},
        {"a large picture at its size", "large.png", BoxFit::cover, QSize(432, 216), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(432, 768);
        auto *view = new RoziziImageView({.path = pictures.at(c.picture), .fit = c.fit, .width = c.box.width(), .height = c.box.height()},
                                         &window);
        window.show();
        ASSERT_TRUE(testing_support::waitUntil([&] { return view->state() != RoziziImageView::State::loading; }));
        ASSERT_EQ(view->state(), RoziziImageView::State::picture);
        const QStringList faults = gallery::layoutFaults(&window);
        EXPECT_EQ(mentionsStretch(faults), c.stretched) << qPrintable(faults.join(QLatin1Char('\n')));
    }
}

// Qt's own window grey fails a picture wherever it shows. The planted page paints its own
// ground white and holds a list; under an application style sheet (as the application has) a
// page's palette does not reach its children, so the list's rows paint the application's
// palette: the toolkit's grey fails, the theme's ground passes.
TEST(GalleryLayoutChecks, QtsWindowGreyShowingAnywhereFails)
{
    const QPalette toolkit = QApplication::style()->standardPalette();
    const testing_support::StyledApplication styled(toolkit);
    struct Case
    {
        const char *what;
        QPalette palette;
        bool grey;
    };
    const Case cases[] = {
        {"the toolkit's palette", toolkit, true},
        {"the theme's palette", RoziziTheme().palette(toolkit), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::setPalette(c.palette);
        QWidget window;
        window.resize(432, 768);
        auto *page = new QWidget(&window);
        page->setAutoFillBackground(true);
        QPalette white = page->palette();
        white.setColor(QPalette::Window, Qt::white);
        page->setPalette(white);
        auto *list = new FastScrollArea(100);
        auto *rows = new QWidget;
        (new QVBoxLayout(rows))->addWidget(new QLabel(QStringLiteral("첫 줄")));
        list->setWidget(rows);
        (new QVBoxLayout(page))->addWidget(list);
        page->resize(window.size());
        window.show();
        const QStringList faults = gallery::layoutFaults(&window);
        const bool grey = std::any_of(faults.cbegin(), faults.cend(), [](const QString &fault) { return fault.contains(QLatin1String("#EFEFEF")); });
        EXPECT_EQ(grey, c.grey) << qPrintable(faults.join(QLatin1Char('\n')));
    }
}

// A bundled picture in a label is shown whole: a page lower than the picture (a map laid
// out for the larger window in the smaller one) cuts it and fails, wherever the cut lies; a
// list's viewport cuts it on purpose as it scrolls and passes.
TEST(GalleryLayoutChecks, ALabelsPictureCutByWhatHoldsItFails)
{
    enum class Holder {
        page,   // a page of the room's height, the label at the top of a body as high as the picture
        scroll, // a list as high as the room, scrolled by half the picture
    };
    struct Case
    {
        const char *what;
        Holder holder;
        int room;
        bool cut;
    };
    const Case cases[] = {
        {"a page higher than the picture", Holder::page, 300, false},
        {"a page just as high", Holder::page, 200, false},
        {"a page lower than the picture", Holder::page, 150, true},
        {"a list lower than the picture, scrolled", Holder::scroll, 150, false},
    };
    QPixmap picture(100, 200);
    picture.fill(Qt::darkGreen);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(300, 400);
        auto *label = new QLabel;
        label->setObjectName(QStringLiteral("plantedMap"));
        label->setPixmap(picture);
        label->resize(picture.size());
        if (c.holder == Holder::page) {
            auto *page = new QWidget(&window);
            page->setGeometry(0, 0, 300, c.room);
            auto *body = new QWidget(page);
            body->setGeometry(0, 0, 300, picture.height());
            label->setParent(body);
        } else {
            auto *list = new QScrollArea(&window);
            list->setGeometry(0, 0, 300, c.room);
            list->setWidget(label);
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
        }
        window.show();
        QCoreApplication::sendPostedEvents();
        const QStringList faults = gallery::layoutFaults(&window);
        const bool found = std::any_of(faults.cbegin(), faults.cend(), [](const QString &fault) {
            return fault.contains(QLatin1String("plantedMap")) && fault.contains(QLatin1String("is cut to"));
        });
        EXPECT_EQ(found, c.cut) << qPrintable(faults.join(QLatin1Char('\n')));
    }
}

// The listener sees every page inside the window's title bar: a picture of a bare page, of a
// part of a window, or of a window the bar does not fill fails; the window as the application
// builds it (at any of its sizes) passes.
TEST(GalleryLayoutChecks, APictureWithoutTheWindowsTitleBarFails)
{
    enum class Drawn {
        window,         // the title bar as the window
        holder,         // a window holding the title bar as its one child
        barePage,       // a page without it
        pageUnderTheBar // the page under the bar, taken on its own
    };
    struct Case
    {
        const char *what;
        Drawn drawn;
        QSize size;
        QRect chrome;      // where a holder places the title bar
        const char *fault; // the start of the finding, empty when it passes
    };
    const Case cases[] = {
        {"the window with its title bar", Drawn::window, QSize(432, 768), {}, ""},
        {"simple mode's smallest window", Drawn::window, QSize(200, 300), {}, ""},
        {"the window holding the title bar across it", Drawn::holder, QSize(432, 768), QRect(0, 0, 432, 768), ""},
        {"a bare page", Drawn::barePage, QSize(432, 768), {}, "drawn without the window's title bar"},
        {"the page under the bar, taken on its own", Drawn::pageUnderTheBar, QSize(432, 768), {}, "drawn as a part of a window"},
        {"a title bar over part of the picture", Drawn::holder, QSize(432, 768), QRect(0, 30, 432, 738),
         "the title bar's window fills 432 × 738 at (0, 30)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bool bare = c.drawn == Drawn::barePage || c.drawn == Drawn::holder;
        std::unique_ptr<QWidget> window(bare ? new QWidget : new DeskTopWindowTitleBar(new QWidget, {}));
        if (c.drawn == Drawn::holder)
            (new DeskTopWindowTitleBar(new QWidget, {}, window.get()))->setGeometry(c.chrome);
        window->resize(c.size);
        window->show();
        QCoreApplication::sendPostedEvents();
        QWidget *shown = c.drawn == Drawn::pageUnderTheBar ? static_cast<DeskTopWindowTitleBar *>(window.get())->page() : window.get();
        const QString fault = gallery::windowChromeFault(shown);
        if (*c.fault == '\0')
            EXPECT_TRUE(fault.isEmpty()) << qPrintable(fault);
        else
            EXPECT_TRUE(fault.startsWith(QString::fromUtf8(c.fault))) << qPrintable(fault);
    }
}

// A bottom tab's page (a tab's own page or one opened over it) is met between the player bar
// and the bottom tabs: drawn in the window without them it fails, wherever it lies in the
// window; a page shown over the whole window passes, and so does a tab's page
// out of sight.
TEST(GalleryLayoutChecks, ABottomTabsPageDrawnWithoutTheBottomTabsFails)
{
    struct Case
    {
        const char *what;
        std::function<QWidget *()> page;
        const char *fault; // the start of the finding, empty when it passes
    };
    const Case cases[] = {
        {"a usage tip, opened over the all-menu tab, as the window's page", [] { return new RouteOneTip(ModelCSQuestion{}); }, "RouteOneTip, a bottom tab's page"},
        {"a usage tip inside a page of its own",
         [] {
             auto *holder = new QWidget;
             (new QVBoxLayout(holder))->addWidget(new RouteOneTip(ModelCSQuestion{}));
             return holder;
         },
         "RouteOneTip, a bottom tab's page"},
        {"a usage tip hidden under the page",
         [] {
             auto *holder = new QWidget;
             (new RouteOneTip(ModelCSQuestion{}, holder))->hide();
             return holder;
         },
         ""},
        {"a page the application shows over the whole window", [] { return new QWidget; }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DeskTopWindowTitleBar window(c.page(), {});
        window.resize(432, 768);
        window.show();
        QCoreApplication::sendPostedEvents();
        const QString fault = gallery::bottomTabFault(&window);
        if (*c.fault == '\0')
            EXPECT_TRUE(fault.isEmpty()) << qPrintable(fault);
        else
            EXPECT_TRUE(fault.startsWith(QString::fromUtf8(c.fault))) << qPrintable(fault);
    }
}

// A panel or a sheet is met over the screen that opens it: drawn over a bare page (a window
// with nothing under the part) it fails, unless the picture is marked a fixture; the same
// part over one of the application's screens passes.
TEST(GalleryLayoutChecks, APanelOrSheetDrawnOverNothingFailsUnlessAFixture)
{
    enum class Part {
        panel, // a panel laid on the page
        sheet  // a sheet pushed over it
    };
    struct Case
    {
        const char *what;
        bool overAScreen;
        Part part;
        const char *picture;
        const char *fault; // what the finding says, empty when it passes
    };
    const Case cases[] = {
        {"a panel on a bare page", false, Part::panel, "planted-panel", "plantedPanel drawn on no page"},
        {"a sheet over a bare page", false, Part::sheet, "planted-sheet", "plantedSheet drawn over no page"},
        {"a panel on a bare page, marked a fixture", false, Part::panel, "kit-panel", ""},
        {"a sheet over a bare page, marked a fixture", false, Part::sheet, "kit-sheet", ""},
        {"a panel over a screen", true, Part::panel, "planted-panel", ""},
        {"a sheet over a screen", true, Part::sheet, "planted-sheet", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        toolkit::Navigator::Options options;
        options.onGenerateRoute = [&c](const toolkit::RouteSettings &settings) -> toolkit::Route * {
            return new toolkit::PageRoute(
                [&c] {
                    QWidget *page = c.overAScreen ? new RouteWrongPage : new QWidget;
                    if (c.part == Part::panel) {
                        auto *panel = new QFrame(page);
                        panel->setObjectName(QStringLiteral("plantedPanel"));
                        panel->setGeometry(0, 120, 432, 400);
                    }
                    return page;
                },
                settings);
        };
        auto *navigator = new toolkit::Navigator(options);
        DeskTopWindowTitleBar window(navigator, {});
        window.resize(432, 768);
        window.show();
        if (c.part == Part::sheet) {
            toolkit::ModalRoute::Options below;
            below.placement = toolkit::ModalRoute::Placement::bottom;
            auto *sheet = new toolkit::ModalRoute(
                [] {
                    auto *content = new QLabel(QStringLiteral("시트"));
                    content->setObjectName(QStringLiteral("plantedSheet"));
                    return content;
                },
                below);
            toolkit::fireAndForget(navigator->push(sheet), QStringLiteral("planted"));
            ASSERT_TRUE(testing_support::waitUntil([sheet] { return sheet->content() != nullptr; }));
        }
        QCoreApplication::sendPostedEvents();
        const QStringList faults = gallery::windowFaults(&window, QString::fromUtf8(c.picture));
        if (*c.fault == '\0')
            EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
        else
            EXPECT_TRUE(faults.size() == 1 && faults.constFirst().startsWith(QString::fromUtf8(c.fault))) << qPrintable(faults.join(QLatin1Char('\n')));
    }
}

} // namespace

// No page is wider than its window: a row that asks for the width of a run that cannot break
// widens its list's page and fails, wherever it stands; the bounded label breaks the run and
// passes.
TEST(GalleryLayoutChecks, APageWiderThanItsWindowFails)
{
    enum class Shown {
        plainLabelInList,   // a one-line label of the run in a list's row
        boundedLabelInList, // the bounded label of the run in a list's row
        widePartInPage,     // a part at least 500 px wide in a page's layout
    };
    struct Case
    {
        const char *what;
        Shown shown;
        bool wide;
    };
    const Case cases[] = {
        {"a plain label in a list", Shown::plainLabelInList, true},
        {"a bounded label in a list", Shown::boundedLabelInList, false},
        {"a part wider than its page", Shown::widePartInPage, true},
    };
    const QString run(120, QLatin1Char('x'));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(360, 640);
        auto *page = new QWidget(&window);
        page->setGeometry(window.rect());
        auto *column = new QVBoxLayout(page);
        if (c.shown == Shown::widePartInPage) {
            auto *part = new QWidget;
            part->setObjectName(QStringLiteral("plantedPart"));
            part->setMinimumWidth(500);
            column->addWidget(part);
        } else {
            auto *list = new QScrollArea;
            list->setWidgetResizable(true);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto *rows = new QWidget;
            rows->setObjectName(QStringLiteral("plantedRows"));
            auto *rowColumn = new QVBoxLayout(rows);
            if (c.shown == Shown::plainLabelInList)
                rowColumn->addWidget(new QLabel(run));
            else
                rowColumn->addWidget(new toolkit::BoundedLabel(run, 3));
            list->setWidget(rows);
            column->addWidget(list);
        }
        window.show();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QStringList faults = gallery::layoutFaults(&window);
        const bool found = std::any_of(faults.cbegin(), faults.cend(), [](const QString &fault) {
            return fault.contains(QLatin1String("a page")) || fault.contains(QLatin1String("in what holds it"));
        });
        EXPECT_EQ(found, c.wide) << qPrintable(faults.join(QLatin1Char('\n')));
    }
}
