// The list kit in the gallery, each control at the window's size on a white page.
#include "tests/gallery/gallery_kit.h"

#include "app/controllers/board_date.h"
#include "app/controllers/paged_loader.h"
#include "app/models/page_failed.h"
#include "app/widgets/dialogs/bottom_sheet.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/kit/expandable_row.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/horizontal_strip.h"
#include "app/widgets/kit/tab_strip.h"
#include "testkit/fake_time.h"
#include "tests/gallery/gallery_picture.h"
#include "tests/gallery/gallery_variant.h"
#include "toolkit/completer.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace gallery {

namespace {

// The window's size in the variant drawn.
QSize windowSize()
{
    return currentVariant().window;
}

// Has no parent, so the caller deletes it. The white is set in the palette, which lets the sheet's
// page below swap it for grey in the same way.
QWidget *whitePage()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    page->resize(windowSize());
    return page;
}

// Sizes the widget itself, since a bare AsyncContent comes without the window's size. The events
// are processed between showing and saving so that pending layout work is done before the picture
// is taken. The widget stays the caller's to delete.
void saveKit(QWidget *widget, const QString &outDir, const QString &name, gallery::Shows meant = gallery::Shows::loaded)
{
    widget->resize(windowSize());
    widget->show();
    QApplication::processEvents();
    gallery::savePicture(widget, QDir(outDir).filePath(QStringLiteral("kit-") + name + QStringLiteral(".png")), meant);
}

// Made without a parent; the control it is handed to takes it in. The date is a fixed one, not
// today's, so the input is the same on each run.
QWidget *rows(int count)
{
    auto *list = new QWidget;
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(16, 8, 16, 8);
    for (int i = 0; i < count; ++i) {
        auto *row = new QLabel(QStringLiteral("%1번째 글 · %2 %3")
                                   .arg(i + 1)
                                   .arg(BoardDate::date(QStringLiteral("2026-12-15 15:20:00")),
                                        BoardDate::time(QStringLiteral("2026-12-15 15:20:00"))));
        row->setFixedHeight(56);
        row->setStyleSheet(QStringLiteral("border-bottom: 1px solid #EEEEEE; font-size: 14px;"));
        layout->addWidget(row);
    }
    // Takes up the spare height, so that a few rows stay at the top instead of spreading over the
    // window.
    layout->addStretch(1);
    return list;
}

} // namespace

// Each block builds its control, saves it and deletes it before the next one starts, so no picture
// depends on the widgets of another.
void renderKitGallery(const QString &outDir)
{
    // Declared first and so destroyed last, after the loader and the answers below.
    fakes::VirtualTime time;
    for (LoadState state : {LoadState::loading, LoadState::error, LoadState::empty}) {
        auto *content = new AsyncContent(rows(3));
        content->setEmptyText(QStringLiteral("등록된 글이 없습니다."));
        // Set by hand, with no loader behind it, which holds the control in the state for as long
        // as the picture takes.
        content->setState(state);
        const QString name = state == LoadState::loading ? QStringLiteral("loading")
                             : state == LoadState::error ? QStringLiteral("error")
                                                         : QStringLiteral("empty");
        // The empty text is passed as loaded, being the result of a load that has ended; only
        // loading and error are announced as such.
        saveKit(content, outDir, name,
                state == LoadState::loading ? gallery::Shows::loading
                : state == LoadState::error ? gallery::Shows::error
                                            : gallery::Shows::loaded);
        delete content;
    }

    // Rows with a failed further page under them.
    {
        // One completer for each page asked for, the newest at the back. Declared before the
        // loader, whose function holds a reference to it, so that it outlives the loader.
        std::vector<toolkit::Completer<QList<int>>> answers;
        // Answers nothing by itself: each page waits until the code below completes it or fails
        // it.
        PagedLoader<int> loader([&answers](int) -> QCoro::Task<QList<int>> {
            answers.emplace_back();
            // Taken into the coroutine's own variable before waiting, because a later page grows
            // the vector and may move the completers.
            auto waiting = answers.back().future();
            co_return co_await std::move(waiting);
        });
        auto *area = new FastScrollArea(80);
        // These twelve rows are fixed. The loader's numbers are not drawn; it is there to drive
        // the state of the content around them.
        area->setWidget(rows(12));
        auto *content = new AsyncContent(area);
        content->bind(&loader);
        loader.reload();
        // Relies on reload() having asked for its page by now, as back() needs an entry. The first
        // page has to be answered before the next is asked for, since back() then means the newer
        // one.
        answers.back().complete({1, 2, 3});
        loader.loadMore();
        // By now back() is the further page, so the first page stays loaded and only the one after
        // it fails.
        answers.back().completeError(std::make_exception_ptr(PageFailed(APIErrorType::timeout)));
        saveKit(content, outDir, QStringLiteral("retry-line"), gallery::Shows::error);
        // Deleted while the loader it is bound to still exists; the loader goes at the end of the
        // block.
        delete content;
    }

    // The tab strip over its pages, counted fields, expandable rows and a strip of tiles.
    {
        QWidget *page = whitePage();
        auto *layout = new QVBoxLayout(page);
        auto *tabs = new TabStrip;
        for (const QString &title : {QStringLiteral("From DJ"), QStringLiteral("게시판"), QStringLiteral("선곡표"),
                                     QStringLiteral("팟캐스트"), QStringLiteral("출석랭킹")})
            tabs->addTab(title, [title] { return new QLabel(title); });
        layout->addWidget(tabs);
        // The strip does not place its pages itself: they are a widget of their own, put under it
        // here and kept low to leave room for the other controls.
        layout->addWidget(tabs->pages(), 0);
        tabs->pages()->setFixedHeight(40);
        auto *line = new CountedLineEdit(20);
        line->setObjectName(QStringLiteral("title"));
        line->setText(QStringLiteral("신청곡 제목"));
        layout->addWidget(line);
        // The counter is likewise laid out by whoever uses the field, here at the right under it.
        layout->addWidget(line->counterLabel(), 0, Qt::AlignRight);
        auto *text = new CountedTextEdit(600);
        text->setObjectName(QStringLiteral("text"));
        text->setPlainText(QStringLiteral("오늘도 좋은 방송 감사합니다."));
        text->setFixedHeight(100);
        layout->addWidget(text);
        layout->addWidget(text->counterLabel(), 0, Qt::AlignRight);
        // One row open and the next left closed, so that the picture shows both looks.
        auto *open = new ExpandableRow(QStringLiteral("로그인이 되지 않아요."), new QLabel(QStringLiteral("아이디와 비밀번호를 확인해 주세요.")));
        open->setExpanded(true);
        layout->addWidget(open);
        layout->addWidget(new ExpandableRow(QStringLiteral("녹음 파일은 어디에 있나요?"), new QLabel(QStringLiteral("문서 폴더"))));
        auto *strip = new HorizontalStrip;
        auto *tiles = new QWidget;
        auto *tileRow = new QHBoxLayout(tiles);
        // Eight tiles of 100 pixels make a row of at least 800, before the spacing between them.
        for (int i = 0; i < 8; ++i) {
            auto *tile = new QLabel(QString::number(i + 1));
            tile->setAlignment(Qt::AlignCenter);
            tile->setFixedSize(100, 80);
            tile->setStyleSheet(QStringLiteral("background: #7B31EB; color: white; border-radius: 8px; font-size: 18px;"));
            tileRow->addWidget(tile);
        }
        // The row has not been shown yet, so it is brought to its layout's size before the strip
        // receives it.
        tiles->adjustSize();
        strip->setStripWidget(tiles);
        strip->setFixedHeight(100);
        layout->addWidget(strip);
        layout->addStretch(1);
        saveKit(page, outDir, QStringLiteral("controls"));
        delete page;
    }

    // A writing sheet: 90 % of the window over a dimmed page.
    {
        QWidget *page = whitePage();
        // Grey by its palette: a style sheet would grey every label on the sheet as well.
        QPalette grey = page->palette();
        grey.setColor(QPalette::Window, QColor(0x8A, 0x8A, 0x8A));
        page->setPalette(grey);
        // The same share is used again for the height below; change both together.
        auto *sheet = new BottomSheet(0.9, page);
        auto *sheetLayout = new QVBoxLayout(sheet);
        auto *title = new QLabel(QStringLiteral("글쓰기"));
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; background: transparent;"));
        sheetLayout->addWidget(title);
        auto *field = new CountedTextEdit(600);
        field->setObjectName(QStringLiteral("sheetText"));
        field->setStyleSheet(QStringLiteral("background: #F2F2F2; border: none;"));
        sheetLayout->addWidget(field, 1);
        // Under the field as the writing sheets place it, out of the field's style.
        QLabel *counter = field->counterLabel();
        counter->setParent(sheet);
        sheetLayout->addWidget(counter, 0, Qt::AlignRight);
        const QSize window = windowSize();
        // The fraction is cut off: a window 655 high gives 589. The top is then worked out from
        // that whole number, 655 - 589 = 66, so the sheet ends exactly at the window's lower edge.
        const int height = int(window.height() * 0.9);
        // The page has no layout, so the place set here holds when saveKit resizes the page to the
        // same size.
        sheet->setGeometry(0, window.height() - height, window.width(), height);
        saveKit(page, outDir, QStringLiteral("sheet"));
        // Takes the sheet and everything on it along, as they are the page's children.
        delete page;
    }
}

} // namespace gallery
