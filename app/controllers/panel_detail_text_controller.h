#pragma once

#include "app/controllers/controller_route_program_home.h"
#include "app/models/board_shortcut.h"
#include "toolkit/app_context.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class DialogPresenter;
class MyDataManager;
class SignInService;

// What a board entry's detail page shows: a listener's "to DJ" text, a DJ photo or a DJ
// notice. A text has its type and author's number; a photo its picture; a notice neither an
// ID nor replies.
struct DetailTextValues
{
    int pid = 0;
    int ch = 0;
    int station = 0;
    QString programName;
    QString title;
    QString author;
    QString date; // "yyyy-MM-dd HH:mm:ss" as the server wrote it
    QString body;
    std::optional<QString> photo;
    std::optional<qint64> id;
    bool showReplies = false;
    std::optional<int> textType;
    std::optional<int> authorUserNo;
    std::optional<BoardShortcutInfo> previous;
    std::optional<BoardShortcutInfo> next;
};

// The logic of a detail page: the header controls it asks the programme home for, every way
// of leaving it (once, with whether the entry changed), and the report, delete and edit of a
// "to DJ" text.
class PanelDetailTextController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 100;

    // page: the detail page, for dialogs and its pop. home may be absent (a page on its own).
    PanelDetailTextController(const toolkit::AppContext &context, RouteProgramHomeController *home, DetailTextValues values,
                              QWidget *page, QObject *parent = nullptr);

    const DetailTextValues &values() const { return m_values; }
    const QString &title() const { return m_values.title; }
    const QString &body() const { return m_values.body; }
    bool isPopped() const { return m_popped; }

    // The header controls for an entry: none without an author's number, "수정"/"삭제" for
    // the signed-in listener's own text, "신고" otherwise.
    static TextDetailControlType controlTypeFor(std::optional<int> authorUserNo, bool signedIn, int userNo);
    TextDetailControlType controlType() const;

    // Once the page's first frame is drawn: hands the controls and their actions to the home.
    void showControls();
    // Every request to leave the page: the first pops it with the changed flag; later ones
    // do nothing.
    void onPopInvoked();

    QCoro::Task<void> onReport();
    // Asks first; once deleted (also when its answer was lost but the member's texts no longer
    // hold it) says so and pops with true; otherwise says why, or that it is not sure, and stays.
    QCoro::Task<void> onDelete();
    // The writing sheet with the text's values; a sent edit shows its title and body.
    QCoro::Task<void> onEdit(QPointer<QWidget> context);

private:
    bool isSignedIn() const;

    DetailTextValues m_values;
    QPointer<RouteProgramHomeController> m_home;
    QPointer<QWidget> m_page;
    SignInService *m_signIn;
    MyDataManager *m_myData;
    DialogPresenter *m_dialogs;
    bool m_changed = false;
    bool m_popped = false;
};
