// The my page and the screens it opens in the gallery, as the window shows them over the
// stand-in: the main screen's "MY" tab, each screen opened over it from the page.
#include "tests/gallery/gallery_my.h"

#include "app/controllers/controller_control_slide_chat.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/setting_register.h"
#include "app/managers/sign_in_service.h"
#include "app/routes/route_my.h"
#include "app/routes/route_my_history.h"
#include "app/routes/route_my_like.h"
#include "app/widgets/dialogs/bottom_sheet.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/my/my_text_reply_dialog.h"
#include "app/widgets/my/my_tiles.h"
#include "app/widgets/my/tile_my_text.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_demo_member.h"
#include "tests/gallery/gallery_main_tabs.h"
#include "tests/gallery/gallery_state.h"
#include "tests/support/long_texts.h"
#include "toolkit/fire_and_forget.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace gallery {

namespace {

constexpr int kMemberWithNothing = 10999;

void asMember(GalleryAppShell &shell, int userNo)
{
    AuthManager::setUserNo(userNo);
    toolkit::fireAndForget(shell.context().get<MyDataManager>().reset(), QStringLiteral("gallery"));
    shell.settle(0);
}

int storedChats()
{
    return int(SettingRegister::sentChats.value().size());
}

// The demo member chats on the main screen as a listener does: types a line into the chat's
// field and sends it; the application keeps each line it sent (the history's chats are
// those of this machine, nowhere on a server).
void chatOnTheMainScreen(GalleryAppShell &shell)
{
    RouteMain *main = showMainScreen(shell);
    if (!main)
        return;
    main->controlSlideChatController().panelController().open();
    shell.settle(1000);
    // The most common line of all among them: a laugh of forty "ㅋ", which has no place to
    // break, and a run of Latin letters; each stays inside its row.
    QString letters;
    for (int i = 0; i < 120; ++i)
        letters += QChar(u'a' + i % 26);
    const QStringList lines{QStringLiteral("출근길에 듣는 커피 한 잔의 수다, 오늘도 잘 듣고 있어요!"), QStringLiteral("신청곡 부탁드려요~ 비 오는 날 어울리는 노래로요"),
                            QStringLiteral("DJ님 목소리 덕분에 힘이 나요"), letters, testing_support::long_texts::laughter()};
    for (const QString &line : lines) {
        auto *field = main->findChild<QPlainTextEdit *>(QStringLiteral("chatField"));
        auto *send = main->findChild<QPushButton *>(QStringLiteral("sendButton"));
        if (!field || !send) {
            waitForState(
                shell, QStringLiteral("my-history-chats"), QStringLiteral("the chat's field and send button"), [] { return false; }, 0);
            break;
        }
        const int before = storedChats();
        field->setPlainText(line);
        send->click();
        if (!waitForState(shell, QStringLiteral("my-history-chats"), QStringLiteral("the chat line sent from the main screen"),
                          [before] { return storedChats() > before; }))
            break;
        // A line within two seconds of the one before is refused as repeated.
        shell.settle(5000);
    }
}

} // namespace

void renderMyGallery(const QString &outDir)
{
    const QString screen = QStringLiteral("my");
    GalleryAppShell shell(outDir);
    const DemoMemberPreferences preferences(shell);
    const GallerySignInState signInState;

    asMember(shell, kMemberWithNothing);
    showMainTab(shell, RouteMainController::kMyTab);
    shell.shoot(screen, QStringLiteral("page-empty"));

    asMember(shell, DemoMemberSignedIn::kUserNo);
    AuthManager::setUserID(QStringLiteral("demo"));
    AuthManager::setDispName(QStringLiteral("데모청취자"));
    chatOnTheMainScreen(shell);
    RouteMain *main = showMainTab(shell, RouteMainController::kMyTab);
    // Found anew at each use: the tab's page is made anew at each entry.
    const auto myPage = [main]() -> RouteMy * { return main ? main->findChild<RouteMy *>() : nullptr; };
    shell.shoot(screen, QStringLiteral("page-full"));

    if (RouteMy *page = myPage()) {
        // Further down: the activity and the attendance.
        if (const QPointer<QScrollArea> scroll = page->findChild<QScrollArea *>()) {
            waitForState(shell, QStringLiteral("my-page-activity"), QStringLiteral("the activity rows"),
                         [page] { return !page->activityRecords().isEmpty() && !page->isLoading(); });
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            shell.settle(400);
            shell.shoot(screen, QStringLiteral("page-activity"));
            if (scroll)
                scroll->verticalScrollBar()->setValue(0);
            shell.settle(400);
        }
    }
    // The subscribed programmes and podcasts, each from its header's "모두보기".
    for (const auto &[programs, state] : {std::pair{true, "subPrograms"}, std::pair{false, "subPodcasts"}}) {
        RouteMy *page = myPage();
        QPushButton *seeAll = !page ? nullptr : programs ? page->programs().seeAll
                                                         : page->podcasts().seeAll;
        if (openListPage(shell, seeAll, screen + QLatin1Char('-') + QString::fromLatin1(state)))
            shell.shoot(screen, QString::fromLatin1(state));
        backToTab(shell, main);
    }

    // The history from the activity's "모두보기".
    RouteMy *page = myPage();
    // Held weakly: what a picture's checks do to the window may take a page away.
    if (const QPointer<RouteMyHistory> history = openFromTab<RouteMyHistory>(shell, main, page ? page->activity().seeAll : nullptr, QStringLiteral("my-history-chats"))) {
        const char *states[] = {"history-chats", "history-texts", "history-replies"};
        waitForState(shell, QStringLiteral("my-history-chats"), QStringLiteral("the chats sent from this machine"),
                     [history] { return history && !history->chats().isEmpty(); });
        for (int tab = 0; tab < 3 && history; ++tab) {
            history->tabs()->setCurrentIndex(tab);
            shell.settle(400);
            shell.shoot(screen, QString::fromLatin1(states[tab]));
        }
        if (history)
            history->tabs()->setCurrentIndex(1);
        shell.settle(400);
        const QList<TileMyText *> texts = history ? history->findChildren<TileMyText *>() : QList<TileMyText *>();
        // The text with replies from others, when the demo member has one.
        TileMyText *shown = texts.isEmpty() ? nullptr : texts.first();
        for (TileMyText *text : texts) {
            if (text->text().cntReply > 0)
                shown = text;
        }
        if (shown) {
            ModelMyText opened = shown->text();
            toolkit::fireAndForget(
                [](QPointer<QWidget> context, ModelMyText text, SignInService *members) -> QCoro::Task<void> {
                    co_await showMyTextReplyDialog(context, text, members);
                }(shown, opened, &shell.context().get<SignInService>()),
                QStringLiteral("gallery"));
            shell.shoot(screen, QStringLiteral("dialog-viewing"));
            if (auto *dialog = shell.manager.findChild<MyTextReplyDialog *>()) {
                dialog->modifyButton()->click();
                shell.settle(400);
                shell.shoot(screen, QStringLiteral("dialog-editing"));
                dialog->closeButton()->click();
                shell.settle(800);
            }
        }
    }
    backToTab(shell, main);

    // The likes from the liked songs' "모두보기".
    page = myPage();
    const QPointer<RouteMyLike> likes = openFromTab<RouteMyLike>(shell, main, page ? page->songs().seeAll : nullptr, QStringLiteral("my-likes-music"));
    shell.shoot(screen, QStringLiteral("likes-music"));
    if (likes) {
        likes->tabs()->setCurrentIndex(1);
    }
    shell.shoot(screen, QStringLiteral("likes-podcasts"));
    backToTab(shell, main);
    AuthManager::setUserNo(0);
}

} // namespace gallery
