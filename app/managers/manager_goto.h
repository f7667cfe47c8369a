#pragma once

#include "app/models/model_goto_link.h"
#include "app/navigation/route_main_controller_interface.h"
#include "app/navigation/route_onair_controller_interface.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class AppSettingManager;
class GotoScreens;
class QWidget;

// Follows in-app links ("goto:?screen=" + a screen value, optionally "id", "category" and
// "prog", each an integer). A link is parsed into the pending target, which stays set until
// the screen the link opened has used it (that screen clears it) or the next link is parsed.
// goto_ switches the main screen's bottom tab and opens the screen of the link in the main
// screen's navigator. The service also keeps whether the first-run guide was shown
// ("guide_shown").
//
// One instance for the run. The main screen hands it its controller and the on-air
// screen's controller each time it builds; the screen layer installs the screens links
// open (setScreens).
class GotoManager : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // The notice shown when a link is followed in simple mode, which it leaves.
    static const QString kSimpleModeNotice;

    explicit GotoManager(AppSettingManager &settings, QObject *parent = nullptr);

    void setScreens(GotoScreens *screens) { m_screens = screens; }
    // A controller that is a QObject is forgotten when it is destroyed.
    void setRouteMainController(IRouteMainController *controller);
    void setRouteOnairController(IRouteOnairController *controller);
    IRouteMainController *routeMainController() const;
    IRouteOnairController *routeOnairController() const;

    // The pending target.
    const QString &link() const { return m_link; }
    const QString &screen() const { return m_screen; }
    std::optional<qint64> id() const { return m_id; }
    std::optional<int> category() const { return m_category; }
    std::optional<int> prog() const { return m_prog; }

    // A text that starts with "goto" replaces the pending target: the text becomes link, a
    // non-empty "screen" becomes screen, and non-empty "id", "category" and "prog" are read
    // as integers, in that order. A value that is not an integer stops the parse there
    // (what was read before it stays) and answers false. Any other text changes nothing.
    bool gotoParse(const QString &text);
    // "event" 0, "replay" 2, "cstips", "faq" and "settings" 4; none for anything else.
    static std::optional<int> getBottomTabIndex(const QString &screen);
    void clear();

    // Follows a link from a screen inside the main screen: leaves simple mode (with the
    // notice), returns the main screen's navigator to its tab page, parses the link's target,
    // switches the bottom tab and opens the link's screen. Completes when the opened screen
    // has been closed, or at once for links that open none. ("goto" is a C++ keyword.)
    QCoro::Task<void> goto_(QWidget *context, ModelGotoLink link);

    // "guide_shown", false when absent.
    bool isGuideShown() const;
    void setGuideShown();

private:
    template<typename T>
    struct Held
    {
        T *controller = nullptr;
        QPointer<QObject> lifetime; // set when the controller is a QObject
        bool tracked = false;

        void set(T *value)
        {
            controller = value;
            lifetime = dynamic_cast<QObject *>(value);
            tracked = !lifetime.isNull();
        }
        T *get() const { return tracked && !lifetime ? nullptr : controller; }
    };

    static std::optional<int> tabOfLinkType(GotoLinkType type);

    AppSettingManager &m_settings;
    GotoScreens *m_screens = nullptr;
    Held<IRouteMainController> m_routeMainController;
    Held<IRouteOnairController> m_routeOnairController;

    QString m_link;
    QString m_screen;
    std::optional<qint64> m_id;
    std::optional<int> m_category;
    std::optional<int> m_prog;
};
