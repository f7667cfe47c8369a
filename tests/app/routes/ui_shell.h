#pragma once

#include "app/managers/manager_navigator.h"
#include "app/models/model_program.h"
#include "testkit/fake_time.h"
#include "tests/support/fake_sign_in.h"

#include <QCoroTask>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class RoziziNavigatorState;
class QWidget;

namespace toolkit {
class Navigator;
}

namespace testing_support {

// The application's navigation as the main screen sets it up, on virtual time: the
// navigator manager, the root navigator, and as its first page the main screen's nested
// navigator (a tab page at "/", the programme home at "/home"), attached. With a title bar's
// height, the pages lie that much below the window's top, as under the window's own title bar.
class UiShell
{
public:
    explicit UiShell(QSize size = QSize(432, 768), int titleBarHeight = 0);
    ~UiShell();

    fakes::VirtualTime time;
    // The sign-in service of the programme homes "/home" opens.
    FakeSignIn signIn;
    // How "/home" fetches the programme its link names: by default a programme of that
    // number with a home, at once; empty: the app-data server's.
    std::function<QCoro::Task<ModelProgram>(int programID)> programFetch = [](int programID) -> QCoro::Task<ModelProgram> {
        ModelProgram program;
        program.pid = programID;
        program.pName = QStringLiteral("프로그램 %1").arg(programID);
        program.useHome = 1;
        co_return program;
    };
    NavigatorManager manager;
    toolkit::Navigator *root = nullptr;
    RoziziNavigatorState *main = nullptr;

    // Lets transitions and posted work finish.
    void settle(int ms = 400) { time.advance(ms); }

    // The content of the modal route on top of the root navigator (a dialog or a sheet),
    // once its entrance has finished; nullptr when the top route is no such Content.
    template<typename Content>
    Content *shownModal()
    {
        settle();
        return qobject_cast<Content *>(modalContent());
    }
    // A tap on the barrier of the modal route on top (false: there is none).
    bool tapBarrier();
    QWidget *tabPage() const;
    QWidget *modalContent() const;

    static QStringList routeNames(const toolkit::Navigator *navigator);
    // Saves what widget shows as <build>/tests/screenshots/<name>.png; answers the path.
    static QString saveGrab(QWidget *widget, const QString &name);
};

// The dialog on top of the root navigator, once its entrance has finished.
template<typename Dialog>
Dialog *shown(UiShell &shell)
{
    return shell.shownModal<Dialog>();
}

// Whether a label under widget shows exactly text.
bool showsText(const QWidget *widget, const QString &text);

// The route message that opens programme programID.
QVariant messageFor(int programID);

} // namespace testing_support
