/*
 * Walks the signed-in demo member through the two boards of one programme in a single window and
 * saves a picture at each stop. The programme's home is opened on the main screen, and pages
 * opened from a board go onto that board's own navigator, so each visit is undone there before the
 * next begins. Rows are chosen by what their text is, not by position, and waits let the answers
 * and pictures arrive before a picture is taken. The failing photo list comes last, because its
 * route stays broken for the rest of the run.
 */
#include "tests/gallery/gallery_boards.h"

#include "app/controllers/controller_route_main.h"
#include "app/controllers/panel_music_request_controller.h"
#include "app/controllers/panel_to_dj_board_controller.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_main.h"
#include "app/routes/route_program_home.h"
#include "app/widgets/boards/panel_from_dj_board.h"
#include "app/widgets/boards/panel_to_dj_board.h"
#include "app/widgets/boards/panel_to_dj_board_p.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/writing/song_request.h"
#include "app/widgets/writing/to_dj_write.h"
#include "app/widgets/writing/to_dj_write_p.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_demo_member.h"
#include "tests/gallery/gallery_state.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace gallery {

namespace {

// Both visits open this programme, the second one with its photo list failing.
constexpr int kProgramme = 1008;

// Lets the board's answers and pictures arrive.
void arrive(GalleryAppShell &shell, QWidget *within)
{
    // Looks again and again for an image view that is still loading, for at most 3 seconds. Only
    // loading holds it up: a picture that failed counts as arrived, and running out of time does
    // not stop the gallery.
    testing_support::waitUntil(
        [&] {
            shell.settle(0);
            for (RoziziImageView *view : within->findChildren<RoziziImageView *>()) {
                if (view->state() == RoziziImageView::State::loading)
                    return false;
            }
            return true;
        },
        3000);
    // Without any image view the wait above ends at its first look, so this is the time that page
    // changes and late answers can count on.
    shell.settle(700);
}

// Opens the programme's home and answers it once it can be used, or null when none appeared, on
// which the callers skip what depends on it.
RouteProgramHome *openHome(GalleryAppShell &shell, RouteMain *main)
{
    toolkit::fireAndForget(shell.manager.pushNamed(QStringLiteral("/home?programID=%1").arg(kProgramme)), QStringLiteral("gallery"));
    RouteProgramHome *home = nullptr;
    testing_support::waitUntil([&] {
        shell.settle(0);
        // More than one home may be found under the main screen, so the last in the list is taken.
        const auto homes = main->findChildren<RouteProgramHome *>();
        home = homes.isEmpty() ? nullptr : homes.constLast();
        // The widget alone is not enough: the callers use the controller and the boards at once,
        // so both the content and the controller must be there.
        return home && home->content() && home->controller();
    });
    if (home)
        arrive(shell, home);
    return home;
}

// Board 0 is From DJ and board 1 is To DJ. Null when the home has no such board.
toolkit::Navigator *boardNavigator(RouteProgramHome *home, int which)
{
    ProgramHomeBoard *board = home->board(which);
    return board ? board->navigatorState()->navigator() : nullptr;
}

// The page on top of a board's navigator.
QWidget *topPage(toolkit::Navigator *navigator)
{
    return navigator && navigator->currentRoute() ? navigator->currentRoute()->host() : nullptr;
}

// Pops one page and lets the change run out, so that the next lookup of the top page finds the one
// beneath. The navigator must not be null.
void back(GalleryAppShell &shell, toolkit::Navigator *navigator)
{
    navigator->maybePop();
    shell.settle(700);
}

// A null widget is passed over, so the result of a findChild() can be handed in directly.
void click(GalleryAppShell &shell, QWidget *widget)
{
    if (!widget)
        return;
    // Near the top left corner instead of the centre, which QTest takes by default. The widget
    // must be larger than 5 pixels each way for the point to lie on it.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    shell.settle(100);
}

// The writing sheet the board's write button opens, on each of its tabs, and the song
// request's stages.
void renderWritingSheet(GalleryAppShell &shell, PanelToDJBoard *toDj)
{
    click(shell, toDj->findChild<QWidget *>(QStringLiteral("toDjWriteButton")));
    shell.settle(1000);
    // Looked up in the whole window, as the sheet opens over it and not inside the board.
    auto *sheet = shell.manager.findChild<ToDJWriteDialog *>();
    if (!sheet) {
        noteMissingState(QStringLiteral("replies-sheet_text"), QStringLiteral("the writing sheet"));
        return;
    }
    if (auto *text = qobject_cast<PanelTextWrite *>(sheet->tabs()->page(0)))
        text->titleField()->setText(QStringLiteral("출근길 신청합니다"));
    shell.settle(200);
    shell.shoot(QStringLiteral("replies"), QStringLiteral("sheet_text"));
    // The tabs are 0 for text, 1 for the song and 2 for the secret text. The song comes last
    // because it goes through several stages.
    sheet->tabs()->setCurrentIndex(2);
    shell.settle(500);
    shell.shoot(QStringLiteral("replies"), QStringLiteral("sheet_secret"));
    sheet->tabs()->setCurrentIndex(1);
    shell.settle(500);
    shell.shoot(QStringLiteral("replies"), QStringLiteral("song_empty"));
    if (auto *songs = qobject_cast<PanelMusicRequest *>(sheet->tabs()->page(1))) {
        // The search is run on the controller to its end, so the results can be read on the next
        // line without a wait.
        testing_support::runTask(songs->controller().doSearch(QStringLiteral("밤")));
        // The first result is selected before the picture, so that the list is shown with a choice
        // made. With no results nothing is selected.
        if (!songs->controller().results().isEmpty())
            songs->controller().onTempMusicSelected(SelectedMusic::of(songs->controller().results().first()));
        shell.settle(500);
        shell.shoot(QStringLiteral("replies"), QStringLiteral("song_results"));
        // Moves on from the list with the song selected above, so it must come after the selection
        // and after the picture of the results.
        songs->controller().searchItemCallBack();
        songs->storyField()->setPlainText(QStringLiteral("출근길에 듣고 싶어요."));
        shell.settle(500);
        shell.shoot(QStringLiteral("replies"), QStringLiteral("song_selected"));
    }
    // The sheet is closed on the root navigator; the board's own navigator is untouched and still
    // shows its list.
    shell.root->maybePop();
    shell.settle(1000);
}

} // namespace

void renderBoardsGallery(const QString &outDir)
{
    // Declared before the member, so the member's sign-in ends while the shell it was given still
    // exists.
    GalleryAppShell shell(outDir);
    // The demo member, signed in: its own text shows the writer's controls.
    const DemoMemberSignedIn member(shell);
    RouteMain *main = showMainScreen(shell);
    if (!main)
        return;
    RouteProgramHome *home = openHome(shell, main);
    if (!home)
        return;

    // From DJ: the board, a photo by its link, the see-all pages and a notice.
    home->controller()->collapseAppBar();
    shell.settle(400);
    shell.shoot(QStringLiteral("boards"), QStringLiteral("fromDj"));
    toolkit::Navigator *fromDj = boardNavigator(home, 0);
    if (fromDj) {
        // The page on top is handed over as the place to push from, so that the photo opens on the
        // board's navigator, where back() can close it.
        toolkit::fireAndForget(RoziziNavigator::pushNamed(topPage(fromDj), QStringLiteral("/programHomePhoto?boardID=503")), QStringLiteral("gallery"));
        arrive(shell, home);
        shell.shoot(QStringLiteral("boards"), QStringLiteral("photoDetail"));
        back(shell, fromDj);
        for (const auto &[button, state] : {std::pair{"fromDjSeeAllPhoto", "photos"}, std::pair{"fromDjSeeAllPoll", "polls"},
                                            std::pair{"fromDjSeeAllNotice", "notices"}}) {
            // Looked up anew each time, after back() has returned to the board's first page. A
            // section without this button is left out.
            auto *header = topPage(fromDj)->findChild<QPushButton *>(QString::fromLatin1(button));
            if (!header)
                continue;
            header->click();
            arrive(shell, home);
            shell.shoot(QStringLiteral("boards"), QString::fromLatin1(state));
            // The notices go two pages deep: the back() in here leaves the notice, the one after
            // it leaves the list.
            if (QString::fromLatin1(state) == QLatin1String("notices")) {
                click(shell, topPage(fromDj)->findChild<QWidget *>(QStringLiteral("fromDjNoticeRow")));
                arrive(shell, home);
                shell.shoot(QStringLiteral("boards"), QStringLiteral("noticeDetail"));
                back(shell, fromDj);
            }
            back(shell, fromDj);
        }
    }

    // To DJ: every kind of row, the song requests, and the details with the header's controls.
    home->selectTab(1);
    arrive(shell, home);
    auto *toDj = qobject_cast<PanelToDJBoard *>(home->board(1));
    if (toDj && toDj->list()) {
        shell.shoot(QStringLiteral("boards"), QStringLiteral("toDj"));
        click(shell, toDj->list()->songFilter());
        arrive(shell, home);
        shell.shoot(QStringLiteral("boards"), QStringLiteral("toDjSongs"));
        // Leaves the song filter again, because the rows looked for below are texts of the normal
        // list.
        click(shell, toDj->list()->normalFilter());
        arrive(shell, home);
        // The first row that pred takes, once the list (reloaded by the filter) shows one.
        const auto rowFor = [&](const std::function<bool(const ModelToDJText &)> &pred, const QString &picture, const QString &what) {
            ToDJBoardRow *found = nullptr;
            // The rows are read afresh at each look, since the reload may replace them and an
            // older pointer would dangle. If no row fits in time, the missing state is noted under
            // the picture's name and the answer is null.
            waitForState(shell, picture, what, [&] {
                const QList<ToDJBoardRow *> rows = toDj->list()->rows();
                const auto it = std::find_if(rows.cbegin(), rows.cend(), [&](const ToDJBoardRow *row) { return pred(row->text()); });
                found = it == rows.cend() ? nullptr : *it;
                return found != nullptr;
            });
            return found;
        };
        // Opens the first row that fits and takes the picture only when the given control is
        // visible. The page is closed either way, so that the next search starts from the list.
        const auto open = [&](const std::function<bool(const ModelToDJText &)> &pred, const QString &state, const QString &control) {
            const QString picture = QStringLiteral("boards-") + state;
            ToDJBoardRow *row = rowFor(pred, picture, QStringLiteral("a row to open"));
            if (!row)
                return;
            click(shell, row);
            arrive(shell, home);
            // The header's controls for the text: the writer's "수정 | 삭제", or a report.
            if (waitForState(shell, picture, QStringLiteral("the header's ") + control, [&] {
                    // Searched in the whole home, as the header lies outside the board. It must
                    // also be visible, because the control may exist while hidden.
                    const auto *shown = home->findChild<QWidget *>(control);
                    return shown && shown->isVisible();
                }))
                shell.shoot(QStringLiteral("boards"), state);
            back(shell, toDj->navigatorState()->navigator());
        };
        // The member's own secret text: the user number matches and the type is 2, so the header
        // has to offer the edit control.
        open([](const ModelToDJText &text) { return text.userNo == DemoMemberSignedIn::kUserNo && text.textType == 2; }, QStringLiteral("detailMy"),
             QStringLiteral("homeEdit"));
        // Somebody else's ordinary text, type 1 and not blocked, has to offer the report instead.
        open([](const ModelToDJText &text) { return text.userNo != DemoMemberSignedIn::kUserNo && text.textType == 1 && text.blocked == 0; },
             QStringLiteral("detailNormal"), QStringLiteral("homeReport"));
        // Another listener's secret text: it is not opened, the secret refusal shows instead.
        const QString secretPicture = QStringLiteral("boards-secretRefused");
        if (ToDJBoardRow *secret = rowFor(
                [](const ModelToDJText &text) { return text.textType == 2 && text.userNo != DemoMemberSignedIn::kUserNo && text.blocked == 0; },
                secretPicture, QStringLiteral("another listener's secret text"))) {
            click(shell, secret);
            const QString refusal = PanelToDJBoardController::kSecretRefusal;
            if (waitForState(shell, secretPicture, QStringLiteral("the secret refusal"), [&] {
                    // The refusal is recognised by its exact wording on any visible label of the
                    // window.
                    const QList<QLabel *> labels = shell.manager.findChildren<QLabel *>();
                    return std::any_of(labels.cbegin(), labels.cend(),
                                       [&](const QLabel *label) { return label->isVisible() && label->text() == refusal; });
                }))
                shell.shoot(QStringLiteral("boards"), QStringLiteral("secretRefused"));
            // No page was opened, so there is nothing to pop. Time is moved on instead, before the
            // writing sheet is opened over the same window.
            shell.settle(2500);
        }
        renderWritingSheet(shell, toDj);
    }
    // Closes the home as a whole, so that the next openHome() builds a new one, which asks for its
    // lists again.
    main->navigator()->navigator()->maybePop();
    shell.settle(700);

    // A section whose list failed shows the error with its retry, the others as they are.
    shell.graph.standin.server(QStringLiteral("appData")).route(QStringLiteral("/50/06/GetInfo_FromDJ_Photo_List.asp"), fakes::FakeReply::text("down", 500));
    if ((home = openHome(shell, main))) {
        home->controller()->collapseAppBar();
        shell.settle(400);
        // An error is what this picture is meant to show, so it is not taken as a loaded page like
        // the others.
        shell.shoot(QStringLiteral("boards"), QStringLiteral("sectionError"), gallery::Shows::error);
    }
    main->navigator()->navigator()->maybePop();
    shell.settle(700);
}

} // namespace gallery
