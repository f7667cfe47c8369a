/*
 * Draws a series of dialogs one after another over a single main screen and takes a picture of
 * each. A table pairs each picture's name with a function that opens its dialog; the loop opens,
 * settles, shoots and pops, so the next dialog starts from the bare main screen again. The
 * dialogs' answers are dropped, as only their look matters here.
 */
#include "app/controllers/controller_route_main.h"
#include "app/managers/sign_in_service.h"
#include "app/routes/route_main.h"
#include "app/widgets/dialogs/dialog_connectivity.h"
#include "app/widgets/dialogs/dialog_nobutton.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_radio.h"
#include "app/widgets/dialogs/dialog_sleep_stop.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/dialogs/dialog_twobutton_popup.h"
#include "tests/gallery/gallery_app_screens.h"
#include "tests/gallery/gallery_app_shell.h"
#include "toolkit/fire_and_forget.h"

#include <functional>

namespace {

// A listener who is signed in, for the dialogs that ask first.
class AlwaysSignedIn final : public SignInService
{
public:
    // Fixed answers that need no account or server: signed in, not signed out, and a sign-in that
    // finishes at once.
    bool isSignin() const override { return true; }
    bool isSignOut() const override { return false; }
    QWidget *loginPage() override { return new QWidget; }
    QString resultOf(const QVariant &) const override { return {}; }
    QCoro::Task<void> signIn(QVariant) override { co_return; }
};

// Takes a task of whatever result type a dialog returns and lets it run unawaited, so the loop can
// shoot and pop the dialog while it is still open.
template<typename T>
void open(QCoro::Task<T> shown)
{
    toolkit::fireAndForget(std::move(shown), QStringLiteral("gallery"));
}

} // namespace

void renderDialogGallery(const QString &outDir)
{
    GalleryAppShell shell(outDir);
    // Set before the main screen is built, so that it starts with its guide already seen.
    shell.graph.env.prefs.setBool(QStringLiteral("guide_shown"), true);
    shell.show([](const toolkit::AppContext &context) { return new RouteMain(context); });
    shell.settle(RouteMainController::kIntroDelayMs + RouteMainController::kIntroMs + 400);
    QPointer<QWidget> root = shell.root;
    // The radio dialog gets a pointer to this, so it has to live until that dialog is popped.
    AlwaysSignedIn signIn;

    const struct
    {
        // The state part of the picture's name, so it must be unique among the "dialog" pictures:
        // "radio" gives "dialog-radio.png".
        const char *kind;
        std::function<void()> show;
    } dialogs[] = {
        {"onebutton",
         [&] {
             OnebuttonDialogOptions options;
             options.icon = DialogIcon::redCheck;
             open(showOnebuttonDialog(root, QStringLiteral("신청이 완료되었습니다."), options));
         }},
        {"twobutton",
         [&] {
             TwobuttonDialogOptions options;
             options.icon = DialogIcon::question;
             open(showTwobuttonDialog(root, QStringLiteral("확인"), QStringLiteral("취소"),
                                      QStringLiteral("녹음을 멈추고\n다른 채널을 들으시겠습니까?"), options));
         }},
        {"nobutton", [&] { open(showNobuttonDialog(root, QStringLiteral("잠시 후 다시 시도해 주세요."), DialogIcon::exclamation)); }},
        // The sheet a board row's "..." opens over another listener's text.
        {"reportOrHide", [&] { open(showTwobuttonPopup(root, QStringLiteral("신고하기"), {}, {}, QStringLiteral("가리기"))); }},
        {"radio", [&] { open(showRadioDialog(root, &signIn)); }},
        {"sleepStop", [&] { open(showSleepStopDialog(root, QStringLiteral("설정한 시간이 되어 라디오를 멈췄습니다."))); }},
        {"connectivity", [&] { open(showConnectivityDialog(root, true)); }},
    };
    for (const auto &dialog : dialogs) {
        dialog.show();
        shell.settle();
        shell.shoot(QStringLiteral("dialog"), QString::fromLatin1(dialog.kind));
        // One pop per entry: an entry that opened nothing would cost the main screen under it.
        shell.root->pop();
        shell.settle();
    }
}
