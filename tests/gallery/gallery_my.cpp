// The my page and the screens it opens in the gallery, as the window shows them over the
// stand-in.
#include "tests/gallery/gallery_my.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/routes/route_my.h"
#include "app/routes/route_my_history.h"
#include "app/routes/route_my_like.h"
#include "app/widgets/dialogs/bottom_sheet.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/my/my_text_reply_dialog.h"
#include "app/widgets/my/my_tiles.h"
#include "app/widgets/my/tile_my_text.h"
#include "platform/platform_services.h"
#include "tests/gallery/gallery_app_shell.h"
#include "toolkit/fire_and_forget.h"

#include <QPushButton>

namespace gallery {

namespace {

constexpr int kDemoMember = 10001;
constexpr int kMemberWithNothing = 10999;

using ::showScreen;

void asMember(GalleryAppShell &shell, int userNo)
{
    AuthManager::setUserNo(userNo);
    toolkit::fireAndForget(shell.context().get<MyDataManager>().reset(), QStringLiteral("gallery"));
    shell.settle(0);
}

} // namespace

void renderMyGallery(const QString &outDir)
{
    const QString screen = QStringLiteral("my");
    GalleryAppShell shell(outDir);
    const GallerySignInState signInState;
    platform::preferences().setBool(QStringLiteral("signOut"), false);

    asMember(shell, kMemberWithNothing);
    showScreen<RouteMy>(shell, [](const toolkit::AppContext &context) { return new RouteMy(context); });
    shell.shoot(screen, QStringLiteral("page-empty"));

    asMember(shell, kDemoMember);
    auto *page = showScreen<RouteMy>(shell, [](const toolkit::AppContext &context) { return new RouteMy(context); });
    shell.shoot(screen, QStringLiteral("page-full"));

    if (page) {
        toolkit::fireAndForget(page->openHistory(), QStringLiteral("gallery"));
        shell.settle(800);
        if (auto *history = page->window()->findChild<RouteMyHistory *>()) {
            const char *states[] = {"history-chats", "history-texts", "history-replies"};
            for (int tab = 0; tab < 3; ++tab) {
                history->tabs()->setCurrentIndex(tab);
                shell.settle(400);
                shell.shoot(screen, QString::fromLatin1(states[tab]));
            }
            history->tabs()->setCurrentIndex(1);
            shell.settle(400);
            const QList<TileMyText *> texts = history->findChildren<TileMyText *>();
            // The text with replies from others, when the demo member has one.
            TileMyText *shown = texts.isEmpty() ? nullptr : texts.first();
            for (TileMyText *text : texts) {
                if (text->text().cntReply > 0)
                    shown = text;
            }
            if (shown) {
                ModelMyText opened = shown->text();
                toolkit::fireAndForget(
                    [](QPointer<QWidget> context, ModelMyText text) -> QCoro::Task<void> {
                        co_await showMyTextReplyDialog(context, text);
                    }(shown, opened),
                    QStringLiteral("gallery"));
                shell.settle(1500);
                shell.shoot(screen, QStringLiteral("dialog-viewing"));
                if (auto *dialog = page->window()->findChild<MyTextReplyDialog *>()) {
                    dialog->modifyButton()->click();
                    shell.settle(400);
                    shell.shoot(screen, QStringLiteral("dialog-editing"));
                    dialog->closeButton()->click();
                    shell.settle(800);
                }
            }
        }
    }

    auto *likes = showScreen<RouteMyLike>(shell, [](const toolkit::AppContext &context) { return new RouteMyLike(context); });
    shell.shoot(screen, QStringLiteral("likes-music"));
    if (likes) {
        likes->tabs()->setCurrentIndex(1);
        shell.settle(1500);
    }
    shell.shoot(screen, QStringLiteral("likes-podcasts"));
    AuthManager::setUserNo(0);
}

} // namespace gallery
